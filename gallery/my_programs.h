#pragma once

#include "catalogue.h"

#include <QProcess>
#include <QStringList>
#include <QWidget>

#include <vector>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace gallery {

// The user's own programs: copies of the suite's programs, made, built and listed from the
// gallery. The commands act on the program the gallery shows: Copy this program… for any program,
// Rebuild and start and Edit for one of the user's own. A copy is built on the runtime the gallery
// runs on: the installed CMake package when the gallery is installed, the build's own package
// when it runs where it was built. The build runs as child processes, never holding up the window,
// and its messages are shown when it fails.
class MyPrograms : public QWidget {
    Q_OBJECT

public:
    // The heading the user's programs are listed under.
    static QString heading();

    // programFolder is where the gallery found the suite's programs, beside which the runtime's
    // package is looked for.
    explicit MyPrograms(const QString& programFolder, QWidget* parent = nullptr);
    ~MyPrograms() override;

    // The user's programs in every folder copies were made in, by name; one not built yet too.
    std::vector<Program> programs() const;

    // The program the gallery shows, and the names of every program it lists.
    void showProgram(const Program* program, const QStringList& listedNames);

signals:
    // A copy was made or built: the list is to be read again, with this program chosen.
    void listChanged(const QString& programPath);
    // A program of the user's was built to be started.
    void startRequested(const QString& programPath);

private:
    struct Build {
        QString name;
        QString project;
        bool startAfter;
        QList<QStringList> steps; // cmake's arguments, one run each
    };

    void copyShownProgram();
    void build(const QString& name, const QString& project, bool startAfter);
    void runNextStep();
    void finishBuild(bool built, const QString& why);
    void editShownProgram();
    bool isOwn(const Program& program) const;
    QString packageFolder() const;
    // The build's messages, below its status.
    QPlainTextEdit* messages();

    QString programFolder_;
    Program shown_{};
    bool shownIsOwn_ = false;
    QStringList listedNames_;
    QPushButton* copyButton_;
    QPushButton* rebuildButton_;
    QPushButton* editButton_;
    QLabel* status_;
    QPlainTextEdit* messages_ = nullptr; // made by messages() for the first build: most sessions build none
    QProcess* process_;
    Build build_{};
    bool buildFailed_ = false;
};

} // namespace gallery
