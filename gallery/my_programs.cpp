/*
 * Lets the user copy a listed program, build the copy with cmake, and start or edit it. The
 * projects that hold copies are remembered in QSettings, and programs() reads their folders again
 * at each call, so its result follows the disk. One QProcess serves one build at a time: build()
 * queues cmake steps in build_, runNextStep() starts them in turn, and finishBuild() ends the
 * build, whether it worked or not. Results leave through listChanged and startRequested. The
 * buttons act on the program last given to showProgram().
 */
#include "my_programs.h"

#include "copy_program.h"

#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace gallery {

namespace {

// The project folders ever copied into, and the one the next copy dialog offers first.
const QString projectsKey = QStringLiteral("myPrograms/projects");
const QString lastFolderKey = QStringLiteral("myPrograms/lastFolder");
// After the suite's own groups.
constexpr int ownGroupOrder = 2000;
constexpr int maxMessageLines = 5000;

QString buildFolderOf(const QString& project) { return QDir(project).absoluteFilePath(QStringLiteral("build")); }

// projectOf() undoes this path by climbing two folders, so the two must change together: project
// /w/mine and name MyClock give /w/mine/build/bin/MyClock, from which projectOf() gets /w/mine
// again.
QString programPathIn(const QString& project, const QString& name) {
    return QDir(buildFolderOf(project)).absoluteFilePath(QStringLiteral("bin/") + name);
}

// The project a program of the user's belongs to: its program lands in <project>/build/bin.
QString projectOf(const Program& program) {
    return QDir::cleanPath(QFileInfo(program.path).absolutePath() + QStringLiteral("/../.."));
}

QStringList knownProjects() { return QSettings().value(projectsKey).toStringList(); }

void rememberProject(const QString& project) {
    QSettings settings;
    QStringList projects = settings.value(projectsKey).toStringList();
    // A second copy into the same project adds no second entry, which would list its programs
    // twice.
    if (!projects.contains(project)) projects.append(project);
    settings.setValue(projectsKey, projects);
    settings.setValue(lastFolderKey, project);
}

// A program folder of the project that is not built yet, listed so that it can be built.
Program unbuilt(const QString& project, const QString& name) {
    Program program{};
    program.name = name;
    program.shows = MyPrograms::tr("not built yet");
    program.about = MyPrograms::tr("Your copy in %1, not built yet.").arg(QDir::toNativeSeparators(project));
    program.tryThis = MyPrograms::tr("Rebuild and start builds it; the compiler's messages show here if it fails.");
    const QDir folder(QDir(project).absoluteFilePath(name));
    // Only the folder's own headers and code count as sources; a file such as MyClock_test.cpp is
    // left out, so it is neither shown nor opened as the main source.
    for (const QString& file : folder.entryList({QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files))
        if (!file.endsWith(QLatin1String("_test.cpp"))) program.sources.append(folder.absoluteFilePath(file));
    // The path is where the build will put the program, though no file is there yet; isOwn() and
    // projectOf() work from it and so accept an unbuilt program too.
    program.path = programPathIn(project, name);
    return program;
}

// The form and module file a learner changes first: the first source file of code.
QString mainSourceOf(const Program& program) {
    // With no .cpp file the first source of any kind is taken, and with no sources value(0) gives
    // an empty string, which the callers test for.
    const auto code = std::find_if(program.sources.begin(), program.sources.end(),
                                   [](const QString& file) { return file.endsWith(QLatin1String(".cpp")); });
    return code != program.sources.end() ? *code : program.sources.value(0);
}

// Asks for the copy's name and folder, and makes the copy when both will do; otherwise it says
// why and stays open.
class CopyDialog : public QDialog {
public:
    CopyDialog(const Program& original, QStringList taken, const QString& folder, QWidget* parent)
        : QDialog(parent), original_(original), taken_(std::move(taken)), name_(new QLineEdit),
          folder_(new QLineEdit(QDir::toNativeSeparators(folder))), message_(new QLabel) {
        setObjectName(QStringLiteral("copyDialog"));
        setWindowTitle(tr("Copy %1").arg(original.name));
        auto* intro = new QLabel(tr("A copy of %1 to make your own: written to the folder, renamed throughout, "
                                    "and built, then listed under %2.")
                                     .arg(original.name, MyPrograms::heading()));
        intro->setTextFormat(Qt::PlainText);
        intro->setWordWrap(true);
        name_->setObjectName(QStringLiteral("copyName"));
        name_->setAccessibleName(tr("Name of the copy"));
        name_->setText(QStringLiteral("My") + original.name);
        name_->selectAll();
        folder_->setObjectName(QStringLiteral("copyFolder"));
        folder_->setAccessibleName(tr("Folder of your programs"));
        auto* browse = new QPushButton(tr("&Browse…"));
        browse->setObjectName(QStringLiteral("copyBrowse"));
        // A dialog's buttons otherwise take the Return key while they have the focus; without
        // this, Return on Browse would open the folder chooser instead of confirming the copy.
        browse->setAutoDefault(false);
        message_->setObjectName(QStringLiteral("copyMessage"));
        message_->setTextFormat(Qt::PlainText);
        message_->setWordWrap(true);
        message_->setAccessibleName(tr("Why the copy cannot be made"));
        message_->hide();
        auto* buttons = new QDialogButtonBox;
        QPushButton* copy = buttons->addButton(tr("&Copy"), QDialogButtonBox::AcceptRole);
        copy->setObjectName(QStringLiteral("copyConfirm"));
        copy->setDefault(true);
        buttons->addButton(QDialogButtonBox::Cancel);

        auto* folderRow = new QHBoxLayout;
        folderRow->addWidget(folder_, 1);
        folderRow->addWidget(browse);
        auto* fields = new QFormLayout;
        auto* nameLabel = new QLabel(tr("&Name:"));
        nameLabel->setBuddy(name_);
        auto* folderLabel = new QLabel(tr("&Folder:"));
        folderLabel->setBuddy(folder_);
        fields->addRow(nameLabel, name_);
        fields->addRow(folderLabel, folderRow);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(intro);
        layout->addLayout(fields);
        layout->addWidget(message_);
        layout->addWidget(buttons);
        resize(520, sizeHint().height());

        connect(browse, &QPushButton::clicked, this, [this] {
            const QString chosen = QFileDialog::getExistingDirectory(this, tr("Folder of your programs"),
                                                                     QDir::fromNativeSeparators(folder_->text()));
            // A cancelled chooser returns an empty string, and the folder already entered stays.
            if (!chosen.isEmpty()) folder_->setText(QDir::toNativeSeparators(chosen));
        });
        // The Copy button leads to tryCopy() and not straight to accept(), so the dialog's
        // accepted signal means that the copy has been written.
        connect(buttons, &QDialogButtonBox::accepted, this, &CopyDialog::tryCopy);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    }

    QString name() const { return name_->text().trimmed(); }
    // Brought to one form, with / between folders and none at the end, because isOwn() later
    // compares projects and paths as text: /w/mine/ is stored as /w/mine.
    QString project() const { return QDir::cleanPath(QDir::fromNativeSeparators(folder_->text().trimmed())); }

private:
    void tryCopy() {
        // The folder of the first source stands for the whole program, so the original must have
        // at least one source; copyShownProgram() checks that before it opens the dialog.
        const QString sourceFolder = QFileInfo(original_.sources.value(0)).absolutePath();
        const CopyOutcome outcome = copyProgram(sourceFolder, original_.name, name(), project(), taken_);
        if (outcome.folder.isEmpty()) {
            message_->setText(outcome.refusal);
            message_->show();
            // A refusal keeps what was typed and selects the name, so that typing replaces it at
            // once.
            name_->setFocus();
            name_->selectAll();
            return;
        }
        accept();
    }

    Program original_;
    QStringList taken_;
    QLineEdit* name_;
    QLineEdit* folder_;
    QLabel* message_;
};

} // namespace

QString MyPrograms::heading() { return tr("My programs"); }

MyPrograms::MyPrograms(const QString& programFolder, QWidget* parent)
    : QWidget(parent), programFolder_(programFolder), copyButton_(new QPushButton(tr("Cop&y this program…"))),
      rebuildButton_(new QPushButton(tr("Re&build and start"))), editButton_(new QPushButton(tr("&Edit"))),
      status_(new QLabel), process_(new QProcess(this)) {
    copyButton_->setObjectName(QStringLiteral("copyButton"));
    copyButton_->setToolTip(tr("Makes a copy of this program of your own, to change and build"));
    rebuildButton_->setObjectName(QStringLiteral("rebuildButton"));
    rebuildButton_->setToolTip(tr("Builds your program again and starts it"));
    editButton_->setObjectName(QStringLiteral("editButton"));
    editButton_->setToolTip(tr("Opens the program's source in your editor"));
    status_->setObjectName(QStringLiteral("buildStatus"));
    status_->setTextFormat(Qt::PlainText);
    status_->setWordWrap(true);

    auto* commands = new QHBoxLayout;
    commands->addWidget(copyButton_);
    commands->addWidget(rebuildButton_);
    commands->addWidget(editButton_);
    commands->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(commands);
    layout->addWidget(status_);
    // The commands stay at the top while there are no messages.
    layout->addStretch();

    // The compiler's errors come on the error channel; merged, they arrive in order with the rest
    // of the output, and the one handler below reads both.
    process_->setProcessChannelMode(QProcess::MergedChannels);
    connect(process_, &QProcess::readyReadStandardOutput, this, [this] {
        // Output arrives in pieces that may end in the middle of a line, so each piece is inserted
        // at the end as it is; appendPlainText() would begin a new line for each one.
        messages()->moveCursor(QTextCursor::End);
        messages()->insertPlainText(QString::fromLocal8Bit(process_->readAllStandardOutput()));
        messages()->verticalScrollBar()->setValue(messages()->verticalScrollBar()->maximum());
    });
    // This signal drives the queue: status 0 starts the next step, and anything else ends the
    // build, leaving the remaining steps unrun.
    connect(process_, &QProcess::finished, this, [this](int status, QProcess::ExitStatus how) {
        if (how == QProcess::NormalExit && status == 0) {
            runNextStep();
        } else {
            finishBuild(false, how == QProcess::NormalExit ? tr("cmake ended with status %1").arg(status)
                                                           : tr("cmake ended abnormally"));
        }
    });
    connect(process_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        // A crash of cmake is reported here and by finished as well, so only a failed start, after
        // which finished never comes, is dealt with here; otherwise a crash would end the build
        // twice.
        if (error == QProcess::FailedToStart)
            finishBuild(false, tr("cmake could not be started: %1").arg(process_->errorString()));
    });
    connect(copyButton_, &QPushButton::clicked, this, &MyPrograms::copyShownProgram);
    connect(rebuildButton_, &QPushButton::clicked, this, [this] {
        if (shownIsOwn_) build(shown_.name, projectOf(shown_), true);
    });
    connect(editButton_, &QPushButton::clicked, this, &MyPrograms::editShownProgram);
    // Sets the buttons for the state with no program chosen: Copy disabled, Rebuild and Edit
    // hidden.
    showProgram(nullptr, {});
}

MyPrograms::~MyPrograms() {
    // A build still running ends with the gallery.
    process_->disconnect(this);
    // The connections are cut before this, because waitForFinished() can deliver finished, which
    // would run finishBuild() on a panel that is being destroyed.
    process_->kill();
    process_->waitForFinished();
}

// Collects the programs of the remembered projects that still are project folders. The subfolders
// decide what is listed, not the binaries: a subfolder with a fitting name and a CMakeLists.txt is
// a program, so MyClock can qualify while my-notes cannot, and a binary left in build/bin without
// its subfolder is passed over.
std::vector<Program> MyPrograms::programs() const {
    static const QRegularExpression programName(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    std::vector<Program> own;
    for (const QString& project : knownProjects()) {
        if (!isProjectFolder(project)) continue;
        const Catalogue built = findPrograms(QDir(buildFolderOf(project)).absoluteFilePath(QStringLiteral("bin")));
        for (const QString& name : QDir(project).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            if (!programName.match(name).hasMatch() ||
                !QFileInfo::exists(QDir(project).absoluteFilePath(name + QStringLiteral("/CMakeLists.txt"))))
                continue;
            const auto found = std::find_if(built.programs.begin(), built.programs.end(),
                                            [&](const Program& program) { return program.name == name; });
            own.push_back(found != built.programs.end() ? *found : unbuilt(project, name));
            own.back().group = heading();
            own.back().groupOrder = ownGroupOrder;
            own.back().step = 0; // the suggested order is the suite's
        }
    }
    // The projects were read one after another; sorting here mixes their programs into one list by
    // name.
    std::sort(own.begin(), own.end(), [](const Program& a, const Program& b) { return a.name < b.name; });
    return own;
}

// Both tests are needed. projectOf() climbs two folders whatever they are called, so
// /w/mine/out/bin/MyClock also leads to the known project /w/mine; only the comparison with the
// full path, /w/mine/build/bin/MyClock, turns it down.
bool MyPrograms::isOwn(const Program& program) const {
    const QString project = projectOf(program);
    return knownProjects().contains(project) && program.path == programPathIn(project, program.name);
}

void MyPrograms::showProgram(const Program* program, const QStringList& listedNames) {
    listedNames_ = listedNames;
    // A copy is kept, so the caller's pointer need only be valid during this call, even if the
    // list is filled anew later.
    shown_ = program != nullptr ? *program : Program{};
    shownIsOwn_ = program != nullptr && isOwn(*program);
    const bool building = process_->state() != QProcess::NotRunning;
    const bool canCopy = program != nullptr && !program->sources.isEmpty();
    // Copying ends in a build, and there is one process for all builds, so Copy waits for the
    // running one just as Rebuild does.
    copyButton_->setEnabled(canCopy && !building);
    rebuildButton_->setVisible(shownIsOwn_);
    editButton_->setVisible(shownIsOwn_);
    rebuildButton_->setEnabled(!building);
    editButton_->setEnabled(!mainSourceOf(shown_).isEmpty());
    // What a build said belongs to its program.
    const bool ofThisBuild =
        program != nullptr && program->name == build_.name && projectOf(*program) == build_.project;
    status_->setVisible(ofThisBuild);
    // The message view is tested for and not fetched through messages(), which would create it
    // merely because a program was chosen. It shows while the build runs and after a failure;
    // after a success only the status line remains.
    if (messages_ != nullptr) messages_->setVisible(ofThisBuild && (building || buildFailed_));
}

// Creates the message view on first use and returns the same one afterwards. It goes through the
// layout to find its place after the status, so the constructor must have added the status first.
QPlainTextEdit* MyPrograms::messages() {
    if (messages_ != nullptr) return messages_;
    messages_ = new QPlainTextEdit;
    messages_->setObjectName(QStringLiteral("buildMessages"));
    messages_->setAccessibleName(tr("The build's messages"));
    messages_->setReadOnly(true);
    // The compiler's lines are long and the room narrow: each is read whole.
    messages_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    messages_->setMaximumBlockCount(maxMessageLines);
    messages_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    messages_->setMinimumHeight(8 * messages_->fontMetrics().lineSpacing());
    messages_->hide();
    // Below the build's status, taking the room the commands leave.
    static_cast<QVBoxLayout*>(layout())->insertWidget(layout()->indexOf(status_) + 1, messages_, 1);
    return messages_;
}

void MyPrograms::copyShownProgram() {
    if (shown_.sources.isEmpty()) return;
    // The default folder is offered until a first copy has been made; from then on it is the
    // project of the latest copy.
    const QString folder = QSettings().value(lastFolderKey, defaultProjectFolder()).toString();
    auto* dialog = new CopyDialog(shown_, listedNames_, folder, this);
    // The dialog deletes itself once closed, but only when control is back in the event loop, so
    // the accepted handler below can still read its name and project.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Without a window manager nobody hands the focus back once the dialog is gone.
    connect(dialog, &QDialog::finished, this, [this] { window()->activateWindow(); });
    connect(dialog, &QDialog::accepted, this, [this, dialog] {
        // The order matters: programs() reads the remembered projects, so the project must be
        // stored before listChanged makes anyone read the list again. The copy is then built but
        // not started.
        rememberProject(dialog->project());
        emit listChanged(programPathIn(dialog->project(), dialog->name()));
        build(dialog->name(), dialog->project(), false);
    });
    // open() returns at once, without waiting for an answer; whatever depends on the answer
    // belongs in the handlers above.
    dialog->open();
}

// Tries the installed layout first and then the build tree's, both relative to the program folder,
// and takes the first that holds FormsConfig.cmake. The result is empty when neither does; build()
// then stops with a message.
QString MyPrograms::packageFolder() const {
    const QDir programs(programFolder_);
    for (const char* relative : {FORMS_INSTALLED_PACKAGE_FROM_PROGRAMS, FORMS_BUILT_PACKAGE_FROM_PROGRAMS}) {
        const QString folder = QDir::cleanPath(programs.absoluteFilePath(QString::fromUtf8(relative)));
        if (QFileInfo::exists(folder + QStringLiteral("/FormsConfig.cmake"))) return folder;
    }
    return {};
}

// Starts a build and returns before it is done. A call during a running build is ignored, since
// build_, the messages and the process all belong to that one.
void MyPrograms::build(const QString& name, const QString& project, bool startAfter) {
    if (process_->state() != QProcess::NotRunning) return;
    build_ = {name, project, startAfter, {}};
    buildFailed_ = false;
    messages()->clear();
    const QString package = packageFolder();
    if (package.isEmpty()) {
        finishBuild(false, tr("the runtime's CMake package is not beside the gallery in %1: install the suite with "
                              "its development files")
                               .arg(QDir::toNativeSeparators(programFolder_)));
        return;
    }
    const QString buildFolder = buildFolderOf(project);
    // Configured once, and again only when the runtime it is built on has moved; the build itself
    // runs cmake again when the project changes.
    QFile cache(QDir(buildFolder).absoluteFilePath(QStringLiteral("CMakeCache.txt")));
    // In a project never configured the file does not open, the package read from it stays empty,
    // and so the comparison below asks for a configure step.
    const bool configured = cache.open(QIODevice::ReadOnly);
    // The cache keeps entries as name, type and value: from Forms_DIR:PATH=/opt/forms the capture
    // is /opt/forms. The type is matched loosely because it can differ with how the value was set.
    static const QRegularExpression packageLine(QStringLiteral("^Forms_DIR:[A-Z]+=(.*)$"),
                                                QRegularExpression::MultilineOption);
    const QString configuredPackage =
        configured ? packageLine.match(QString::fromUtf8(cache.readAll())).captured(1).trimmed() : QString();
    if (configuredPackage != package) {
        QStringList configure{QStringLiteral("-S"), project, QStringLiteral("-B"), buildFolder,
                              QStringLiteral("-DForms_DIR=") + package};
        // The generator is chosen only for a fresh build folder, as cmake refuses to configure an
        // existing one with a different generator. Without ninja cmake uses its default.
        if (!configured && !QStandardPaths::findExecutable(QStringLiteral("ninja")).isEmpty())
            configure << QStringLiteral("-G") << QStringLiteral("Ninja");
        build_.steps.append(configure);
    }
    // Only the named program is built, so an error in another program of the same project does not
    // stop this one.
    build_.steps.append({QStringLiteral("--build"), buildFolder, QStringLiteral("--target"), name});
    status_->setText(tr("Building %1…").arg(name));
    status_->show();
    // Both stay disabled through all the steps, until finishBuild() enables them again.
    copyButton_->setEnabled(false);
    rebuildButton_->setEnabled(false);
    runNextStep();
}

// Takes one step off the queue and starts it; finished calls this again. A fresh project has two
// steps, configure and build, so the third call finds the queue empty and reports success.
void MyPrograms::runNextStep() {
    if (build_.steps.isEmpty()) {
        finishBuild(true, {});
        return;
    }
    const QString cmake = QStandardPaths::findExecutable(QStringLiteral("cmake"));
    if (cmake.isEmpty()) {
        finishBuild(false, tr("cmake is not installed; a program of one's own is built with cmake, a C++ compiler and "
                              "the development files of Qt 6 and GoogleTest"));
        return;
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Whatever the build runs does not inherit a trace channel that the gallery itself was started
    // with.
    environment.remove(QStringLiteral("FORMS_TRACE"));
    process_->setProcessEnvironment(environment);
    const QStringList arguments = build_.steps.takeFirst();
    // The joined line is only for reading. The process gets the arguments as a list, so a folder
    // with spaces in its name needs no quotes.
    messages()->appendPlainText(QStringLiteral("$ cmake %1\n").arg(arguments.join(QLatin1Char(' '))));
    process_->start(cmake, arguments);
}

// Every build that ends while the panel lives comes through here, including one that stopped
// before any process ran because the package or cmake was not found.
void MyPrograms::finishBuild(bool built, const QString& why) {
    const QString path = programPathIn(build_.project, build_.name);
    // The user may have chosen another program during the build, so Copy follows the program shown
    // now and not the one built.
    copyButton_->setEnabled(!shown_.sources.isEmpty());
    rebuildButton_->setEnabled(true);
    buildFailed_ = !built;
    if (!built) {
        status_->setText(tr("%1 did not build (%2); the messages are below.").arg(build_.name, why));
        messages()->show();
        // After a failure the list is left as it is and nothing is started, even if a start was
        // asked for.
        return;
    }
    status_->setText(tr("%1 is built.").arg(build_.name));
    messages()->hide();
    // The list is told first, so that a receiver can replace the unbuilt entry with the built
    // program before it is asked to start that path.
    emit listChanged(path);
    if (build_.startAfter) emit startRequested(path);
}

void MyPrograms::editShownProgram() {
    const QString file = mainSourceOf(shown_);
    if (file.isEmpty()) return;
    // The user's editor, started as a program with its arguments, never through a shell.
    for (const char* variable : {"VISUAL", "EDITOR"}) {
        // The variable may hold arguments as well: "code --wait" gives the program code with
        // --wait and then the file. An unset or blank variable gives an empty list, and the next
        // one is tried.
        QStringList command = QProcess::splitCommand(qEnvironmentVariable(variable));
        if (command.isEmpty()) continue;
        const QString editor = command.takeFirst();
        if (!QProcess::startDetached(editor, command << file, QFileInfo(file).absolutePath()))
            status_->setText(tr("%1 names %2, which could not be started.").arg(QString::fromLatin1(variable), editor));
        else
            status_->setText(tr("%1 is open in %2.").arg(QFileInfo(file).fileName(), editor));
        status_->show();
        // The first variable that names an editor settles it: when that editor does not start, the
        // status says so and neither EDITOR nor the desktop is tried.
        return;
    }
    // With neither variable set, the desktop opens the file with the application it has for that
    // type; the status changes only when this fails.
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(file))) {
        status_->setText(tr("No editor opens %1: set VISUAL or EDITOR.").arg(QFileInfo(file).fileName()));
        status_->show();
    }
}

} // namespace gallery
