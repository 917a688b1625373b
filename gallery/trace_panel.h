#pragma once

#include <QByteArray>
#include <QString>
#include <QWidget>

#include <memory>

class QLabel;
class QLocalServer;
class QLocalSocket;
class QPlainTextEdit;
class QTemporaryDir;

namespace gallery {

// The trace of a program that the gallery started with one: a local socket the program writes its
// lines to (it finds it named in FORMS_TRACE), and the lines as they come, in order, beside the
// program's source.
class TracePanel : public QWidget {
    Q_OBJECT

public:
    explicit TracePanel(QWidget* parent = nullptr);
    ~TracePanel() override;

    // Opens a new channel for the next traced start of the program, and clears the panel; gives the
    // channel's name for FORMS_TRACE, or an empty name (and says why in the panel) when it cannot.
    // A program traced before goes on untraced.
    QString openChannel(const QString& programName);
    // The program did not start after all.
    void closeChannel();

private:
    bool listen();
    void accept();
    void readLines();
    void ended();

    QLabel* heading_;
    QPlainTextEdit* lines_;
    // The channels' folder, the user's alone, under a name nobody can guess; made when first needed.
    std::unique_ptr<QTemporaryDir> folder_;
    int opened_ = 0;
    QLocalServer* server_ = nullptr;
    QLocalSocket* program_ = nullptr;
    QByteArray partial_; // the start of a line whose end has not come yet
    QString programName_;
};

} // namespace gallery
