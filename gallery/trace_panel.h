#pragma once

#include <QString>
#include <QWidget>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QTabWidget;
class QToolButton;

namespace gallery {

class ChannelFolder;
class TraceRun;

// The traces of the programs that the gallery started with one, each run in a tab of its own: the
// lines as they come, beside the program's source. Each can be paused while its program goes on,
// cleared, searched, saved and filtered by kind; a line leads to the handler that wrote it.
class TracePanel : public QWidget {
    Q_OBJECT

public:
    explicit TracePanel(QWidget* parent = nullptr);
    ~TracePanel() override;

    // Opens a channel for the next traced start of the program, in a new tab; gives the channel's
    // name for FORMS_TRACE, or an empty name (and says why in the tab) when it cannot. Another run
    // traced before goes on in its own tab.
    QString openChannel(const QString& programName, const QString& programPath);
    // The program of the channel opened last did not start after all.
    void closeChannel();

    // Sends a command to the program of the trace shown: "s" for Step, "r" for Run. False when no
    // program is connected to it.
    bool tellProgram(const QByteArray& command);

    // Goes to the next line, or the one before, that holds the find field's text; false when none does.
    bool findNext(bool backward = false);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // The user chose a line of a handler's (or, with an empty name, a line written outside any
    // handler), or Follow is on and a handler runs: the program's source should show it.
    void handlerChosen(const QString& programPath, const QString& handler);

private:
    TraceRun* currentRun() const;
    void showCurrent();
    void follow(TraceRun* run);
    void save();
    void applyKinds();
    void closeRun(int index);

    QLabel* heading_;
    QLabel* placeholder_;
    QTabWidget* runs_;
    QToolButton* pause_;
    QToolButton* clear_;
    QToolButton* save_;
    QToolButton* kinds_;
    QToolButton* follow_;
    QLineEdit* findField_;
    QLabel* findState_;
    std::array<bool, 6> shownKinds_;
    std::unique_ptr<ChannelFolder> folder_;
    QString followed_; // the handler Follow showed last
};

} // namespace gallery
