// Copies of the suite's programs, made, built, listed, edited and rebuilt from the gallery as a
// learner does it: by keys on the real gallery window, in a home folder and settings of the test's
// own, built on this build's runtime.
#include "copy_program.h"
#include "gallery_window.h"
#include "launcher.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <ostream>
#include <vector>

// Drives a real GalleryWindow on Qt's offscreen platform by key presses, then checks what came of
// them on disk, in the window and in child processes. The CopyTest fixture points HOME, the
// settings and the cache at temporary folders before a window is made, so openGallery has to run
// before the helpers that look inside the window. A typical test goes through askForCopy and
// waitForBuild, which polls the status label while Qt's events run, and then starts the built
// copy, cmake or ctest through run. Launches asked for by the window are recorded in started_ and
// not carried out. The last test needs no window: it calls copyProgram directly and has CMake
// configure the result.
QT_BEGIN_NAMESPACE
// Failures name texts as they read.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }
// GoogleTest finds PrintTo by argument-dependent lookup, so it has to stand in the namespace
// QString lives in; the pair of macros opens and closes that one where Qt was built with a
// namespace.
QT_END_NAMESPACE

using gallery::GalleryWindow;
using gallery::LaunchOutcome;

namespace {

// A build of a program and its tests takes minutes under the sanitizers on a busy machine.
bool waitFor(const std::function<bool()>& condition, int milliseconds = 10000) {
    // The condition is tested before the deadline, so one that already holds returns at once, and
    // it is tested again after the last pause.
    QDeadlineTimer deadline(milliseconds);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        // qWait runs the event loop, which lets the window under test handle its timers, painting
        // and process signals; a plain sleep here would stall the very thing being waited for.
        QTest::qWait(20);
    }
    return true;
}
// 900,000 milliseconds, a quarter of an hour. It bounds a build in the gallery and also each child
// process started by run.
constexpr int buildPatience = 15 * 60 * 1000;

// The status is the exit code, or -1 when the process did not start, did not end in time or
// crashed, so comparing with 0 covers all of these. The output holds both standard output and
// standard error.
struct Ran {
    int status;
    QString output;
};

// Blocks until the child ends. The child inherits this process's environment: the offscreen
// platform from main and, inside a CopyTest, the temporary HOME. Without a folder it works in the
// test's own current directory.
Ran run(const QString& program, const QStringList& arguments, const QString& folder = {}) {
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(folder);
    process.start(program, arguments);
    // False for a program that could not start as well as for one that ran too long; a child still
    // running is killed when process is destroyed on return.
    if (!process.waitForFinished(buildPatience)) return {-1, QStringLiteral("did not end: ") + program};
    // After a crash exitCode means nothing, so the way it ended is looked at first.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromLocal8Bit(process.readAll())};
}

// Has the program draw itself into the picture file and loads that file. A failed run is reported
// but does not stop the caller, who then gets a null image if no file was written.
QImage snapshot(const QString& program, const QString& picture) {
    const Ran drawn = run(program, {QStringLiteral("--snapshot=") + picture});
    EXPECT_EQ(drawn.status, 0) << drawn.output.toStdString();
    // One fixed format without alpha lets two pictures be compared by their visible pixels.
    return QImage(picture).convertToFormat(QImage::Format_RGB32);
}

// Every file under the folder, with what it holds: the same before and after means nothing was written.
std::map<QString, QByteArray> contentsOf(const QString& folder) {
    // Keyed by full path, so a file that is added, removed or changed makes two of these maps
    // differ.
    std::map<QString, QByteArray> found;
    for (QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QFileInfo entry(it.next());
        QFile file(entry.filePath());
        // A folder gets a fixed word as its content, so even an empty folder left behind shows up
        // in the comparison.
        found[entry.filePath()] = entry.isFile() && file.open(QIODevice::ReadOnly) ? file.readAll() : "folder";
    }
    return found;
}

// GoogleTest makes a new fixture for each test, so every test starts with empty home, settings and
// cache folders and no window.
class CopyTest : public ::testing::Test {
protected:
    // Runs before the test body, so HOME and the settings path are in place when openGallery makes
    // the window. QSettings::setPath affects only the QSettings objects made after it.
    void SetUp() override {
        ASSERT_TRUE(home_.isValid() && settings_.isValid());
        savedHome_ = qgetenv("HOME");
        qputenv("HOME", home_.path().toLocal8Bit());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    void TearDown() override {
        // The window goes first, while HOME still names the temporary folder and the folders still
        // exist, so nothing it does on closing can reach the user's real home.
        window_.reset();
        qputenv("HOME", savedHome_);
    }

    void openGallery() {
        window_ = std::make_unique<GalleryWindow>(
            QStringLiteral(BUILT_PROGRAMS),
            [this](const gallery::Launch& launch) {
                // Nothing is started here: the path is noted and success reported, so a test can
                // tell from started_ what the window wanted to launch, and how often.
                started_.push_back(launch.programPath);
                return LaunchOutcome{true, {}};
            },
            cache_.path());
        window_->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
    }

    // Searches the whole window by object name and type, and gives null when no child matches
    // both. The callers use the result directly, so renaming a widget in the window means renaming
    // it here.
    template <class T> T* find(const char* name) const { return window_->findChild<T*>(QString::fromLatin1(name)); }
    QTreeWidget* list() const { return find<QTreeWidget>("programList"); }
    QString buildStatus() const { return find<QLabel>("buildStatus")->text(); }
    // Where the copy dialog is expected to offer to put copies: askForCopy compares the dialog's
    // folder field with this path.
    QString projectFolder() const { return QDir(home_.path()).absoluteFilePath(QStringLiteral("forms-programs")); }
    QString copyFolder(const QString& name) const { return QDir(projectFolder()).absoluteFilePath(name); }
    QString builtProgram(const QString& name) const { return projectFolder() + QStringLiteral("/build/bin/") + name; }

    void choose(const QString& name) const {
        // Recursive, because the programs are children of the headings. Asking for exactly one
        // match also catches a program that is listed twice.
        const QList<QTreeWidgetItem*> rows = list()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(rows.size(), 1) << name.toStdString() << " is not listed once";
        list()->setCurrentItem(rows.front());
    }

    // The rows under a heading, as the user sees them: name and what it shows.
    std::vector<std::pair<QString, QString>> rowsUnder(const QString& heading) const {
        // Stays empty both when the heading is missing and when it has no rows; the refused copies
        // rely on that.
        std::vector<std::pair<QString, QString>> rows;
        for (int h = 0; h < list()->topLevelItemCount(); ++h) {
            const QTreeWidgetItem* group = list()->topLevelItem(h);
            if (group->text(0) != heading) continue;
            for (int r = 0; r < group->childCount(); ++r)
                rows.emplace_back(group->child(r)->text(0), group->child(r)->text(1));
        }
        return rows;
    }

    // Alt+Y on the chosen program, the name typed over the one offered, and Return; the dialog it
    // leaves open when the copy was refused.
    QWidget* askForCopy(const QString& original, const QString& name) {
        // ASSERT macros need a function returning void, so this one, which returns the dialog,
        // reports with EXPECT and leaves early by hand when no dialog comes.
        choose(original);
        // The click has to return while the dialog is open. If the key's handler showed it in a
        // nested event loop, the steps below would not run and nobody would type the name.
        QTest::keyClick(window_.get(), Qt::Key_Y, Qt::AltModifier);
        QWidget* dialog = nullptr;
        // The condition also stores the dialog it finds, which the code below goes on to use.
        EXPECT_TRUE(waitFor([&] { return (dialog = QApplication::activeModalWidget()) != nullptr; }));
        if (dialog == nullptr) return nullptr;
        EXPECT_EQ(dialog->objectName(), QStringLiteral("copyDialog"));
        EXPECT_EQ(dialog->findChild<QLineEdit*>(QStringLiteral("copyFolder"))->text(),
                  QDir::toNativeSeparators(projectFolder()));
        // The name has the focus once the dialog is active.
        EXPECT_TRUE(waitFor([] {
            return QApplication::focusWidget() != nullptr &&
                   QApplication::focusWidget()->objectName() == QStringLiteral("copyName");
        }));
        QWidget* field = QApplication::focusWidget();
        // The name offered is selected, so typing replaces it.
        if (name.isEmpty()) QTest::keyClick(field, Qt::Key_Delete);
        // For an empty name this types nothing, which is why Delete has already cleared the name
        // on offer.
        QTest::keyClicks(field, name);
        QTest::keyClick(field, Qt::Key_Return);
        // Read straight after Return without waiting, so the dialog has to accept or refuse while
        // it handles that key. Null means it closed and the copy was taken.
        return QApplication::activeModalWidget();
    }

    // Alt+B, Rebuild and start, and the build it starts.
    void rebuild() {
        QTest::keyClick(window_.get(), Qt::Key_B, Qt::AltModifier);
        // The label may still hold the last build's result, such as "Ticked is built.", and
        // waitForBuild would take that for the new one. Waiting for "Building" first rules this
        // out.
        ASSERT_TRUE(waitFor([&] { return buildStatus().startsWith(QStringLiteral("Building")); }));
        ASSERT_TRUE(waitForBuild());
    }

    bool waitForBuild() const {
        // True for a failed build too, since it only waits for an end; callers compare the status
        // text to learn which end it was.
        return waitFor(
            [&] {
                return buildStatus().contains(QStringLiteral(" is built")) ||
                       buildStatus().contains(QStringLiteral("did not build"));
            },
            buildPatience);
    }

    // These folder names hold spaces, so the copy, the build and the editor's command line all
    // have to cope with paths that need quoting. Each folder is deleted with the fixture.
    QTemporaryDir home_{QDir::tempPath() + QStringLiteral("/copy home XXXXXX")};
    QTemporaryDir settings_{QDir::tempPath() + QStringLiteral("/copy settings XXXXXX")};
    QTemporaryDir cache_{QDir::tempPath() + QStringLiteral("/copy cache XXXXXX")};
    QByteArray savedHome_;
    std::unique_ptr<GalleryWindow> window_;
    std::vector<QString> started_;
};

// One program to copy: its name, the text in the second column of its row, and the name for the
// copy.
struct CopyCase {
    const char* original;
    const char* shows;
    const char* name; // holds the original's name in lower case, which must not be renamed twice
    bool operator==(const CopyCase&) const = default;
};

class CopyOfAProgram : public CopyTest, public ::testing::WithParamInterface<CopyCase> {};

// The parts depend on their order: the file checks need the copy, the pictures need the built
// program, and ctest needs the test program that is built just before it.
TEST_P(CopyOfAProgram, BuildsDrawsTheSameWindowPassesItsRenamedTestAndIsListed) {
    const QString original = QString::fromLatin1(GetParam().original);
    const QString name = QString::fromLatin1(GetParam().name);
    openGallery();
    ASSERT_EQ(askForCopy(original, name), nullptr) << "the dialog stayed open";
    ASSERT_TRUE(waitForBuild());
    // Compared in full, so a build that failed stops the test here, with the compiler's messages
    // in the failure.
    ASSERT_EQ(buildStatus(), name + QStringLiteral(" is built."))
        << find<QPlainTextEdit>("buildMessages")->toPlainText().toStdString();
    EXPECT_FALSE(find<QPlainTextEdit>("buildMessages")->isVisible());

    // Listed under the user's own, chosen, with what the original shows.
    using Rows = std::vector<std::pair<QString, QString>>;
    // Equality with a single row also shows that nothing else is listed under this heading.
    EXPECT_EQ(rowsUnder(QStringLiteral("My programs")), (Rows{{name, QString::fromLatin1(GetParam().shows)}}));
    ASSERT_NE(list()->currentItem(), nullptr);
    EXPECT_EQ(list()->currentItem()->text(0), name);
    EXPECT_TRUE(find<QWidget>("rebuildButton")->isVisible());

    // Renamed throughout, in every file's name and text; every file of the original, pictures too.
    const QDir from(QStringLiteral(PROGRAMS_SOURCE) + QLatin1Char('/') + original);
    const QDir copy(copyFolder(name));
    for (QDirIterator it(copy.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString file = it.next();
        QFile text(file);
        ASSERT_TRUE(text.open(QIODevice::ReadOnly));
        // The relative path and the content are joined, so one search covers both. Latin-1 turns
        // each byte into one character, so pictures can be searched like text.
        QString found = copy.relativeFilePath(file) + QLatin1Char('\n') + QString::fromLatin1(text.readAll());
        // Applies the renaming to the new name itself to get what a second pass would leave:
        // Mytickwen becomes MyMytickwen, and Fetchlytwo becomes Fetchlytwotwo.
        EXPECT_FALSE(found.contains(QString(name).replace(original, name, Qt::CaseInsensitive), Qt::CaseInsensitive))
            << file.toStdString() << " is renamed twice";
        // The new name holds the old one, so it is taken out first and whatever remains must not
        // name the original. This changes found, so it has to come after the check for double
        // renaming.
        EXPECT_FALSE(found.remove(name, Qt::CaseInsensitive).contains(original, Qt::CaseInsensitive))
            << file.toStdString() << " still names " << original.toStdString();
    }
    for (QDirIterator it(from.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString relative = from.relativeFilePath(it.next());
        QString renamed = relative;
        // Goes through placeholders so that the second replacement cannot hit the result of the
        // first. Done directly, frmTickwen.cpp would become frmMytickwen.cpp and then
        // frmMymytickwen.cpp.
        renamed.replace(original, QStringLiteral("\x01")).replace(original.toLower(), QStringLiteral("\x02"));
        renamed.replace(QStringLiteral("\x01"), name).replace(QStringLiteral("\x02"), name.toLower());
        EXPECT_TRUE(QFileInfo(copy.absoluteFilePath(renamed)).isFile()) << renamed.toStdString() << " is missing";
        // Pictures have to arrive byte for byte; the renaming of text must not touch them.
        if (QFileInfo(relative).suffix().compare(QLatin1String("bmp"), Qt::CaseInsensitive) == 0) {
            QFile a(from.absoluteFilePath(relative)), b(copy.absoluteFilePath(renamed));
            ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
            EXPECT_EQ(a.readAll(), b.readAll()) << renamed.toStdString();
        }
    }

    // It runs as its own program, titled with its name, and draws the original's window.
    const Ran help = run(builtProgram(name), {QStringLiteral("--help")});
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.output.contains(name)) << help.output.toStdString();
    const QImage mine = snapshot(builtProgram(name), home_.filePath(QStringLiteral("copy.png")));
    const QImage theirs =
        snapshot(QStringLiteral(BUILT_PROGRAMS "/") + original, home_.filePath(QStringLiteral("original.png")));
    // Two null images compare equal, so without this the next check would pass when neither
    // program drew anything.
    ASSERT_FALSE(mine.isNull());
    EXPECT_EQ(mine, theirs) << "the copy draws another window than " << original.toStdString();

    // Its renamed tests build and pass, under their new names.
    const QString build = projectFolder() + QStringLiteral("/build");
    // ctest runs what is already built and builds nothing itself, so the test program is made
    // first.
    const Ran tests = run(QStringLiteral("cmake"), {QStringLiteral("--build"), build, QStringLiteral("--target"),
                                                    name + QStringLiteral("_tests")});
    ASSERT_EQ(tests.status, 0) << tests.output.toStdString();
    // With -N ctest lists the tests without running them.
    const Ran listed = run(QStringLiteral("ctest"), {QStringLiteral("--test-dir"), build, QStringLiteral("-N")});
    // The space before and the dot after make the new name the whole suite name, as in "
    // Mytickwen.", not merely a part of one.
    EXPECT_TRUE(listed.output.contains(QStringLiteral(" %1.").arg(name))) << listed.output.toStdString();
    // The new name is removed first because Fetchlytwo contains Fetchly and would otherwise count
    // as a leftover.
    EXPECT_FALSE(QString(listed.output).remove(name).contains(original)) << listed.output.toStdString();
    const Ran passed =
        run(QStringLiteral("ctest"), {QStringLiteral("--test-dir"), build, QStringLiteral("--output-on-failure"),
                                      QStringLiteral("-j"), QStringLiteral("4")});
    EXPECT_EQ(passed.status, 0) << passed.output.toStdString();
    // ctest can also exit with 0 when it finds no tests, so its summary line is checked as well.
    EXPECT_TRUE(passed.output.contains(QStringLiteral("100% tests passed"))) << passed.output.toStdString();
}

// The two names put the original's in different places: Mytickwen ends with it in lower case,
// Fetchlytwo begins with it as written. The last argument names each case after its copy.
INSTANTIATE_TEST_SUITE_P(Copy, CopyOfAProgram,
                         ::testing::Values(CopyCase{"Tickwen", "check boxes", "Mytickwen"},
                                           // Its picture is read from the BMP folder beside it.
                                           CopyCase{"Fetchly", "picture loading", "Fetchlytwo"}),
                         [](const auto& info) { return std::string(info.param.name); });

// One copy goes through the whole round: edited, broken, mended and changed. Each step needs the
// state the one before left in the files and in the window.
TEST_F(CopyTest, EditOpensTheSourceAndRebuildShowsTheCompilersMessagesOrStartsTheProgram) {
    openGallery();
    ASSERT_EQ(askForCopy(QStringLiteral("Tickwen"), QStringLiteral("Ticked")), nullptr);
    ASSERT_TRUE(waitForBuild());
    ASSERT_EQ(buildStatus(), QStringLiteral("Ticked is built."));
    const QString source = copyFolder(QStringLiteral("Ticked")) + QStringLiteral("/frmTicked.cpp");
    const QString header = copyFolder(QStringLiteral("Ticked")) + QStringLiteral("/frmTicked.h");

    // Edit starts the editor VISUAL names, with its own arguments and the main source file.
    const QString opened = home_.filePath(QStringLiteral("opened"));
    const QString editor = home_.filePath(QStringLiteral("editor"));
    {
        QFile script(editor);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // Writes its arguments one to a line into a temporary name and then moves the file, so
        // that "opened" appears only when it is complete; the test reads it as soon as it exists.
        script.write(
            "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HOME/opened.part\" && mv \"$HOME/opened.part\" \"$HOME/opened\"\n");
        script.close();
        // The script is started as a program, so it needs the owner's execute permission.
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // The quotes keep the editor's path, which has spaces in it, in one piece, while --wait stays
    // an argument of its own.
    qputenv("VISUAL", (QLatin1Char('"') + editor + QStringLiteral("\" --wait")).toLocal8Bit());
    QTest::keyClick(window_.get(), Qt::Key_E, Qt::AltModifier);
    // The result is kept and checked only after VISUAL is unset; an ASSERT before that would leave
    // the variable set for later tests.
    const bool editorRan = waitFor([&] { return QFileInfo::exists(opened); });
    qunsetenv("VISUAL");
    ASSERT_TRUE(editorRan) << buildStatus().toStdString();
    QFile told(opened);
    ASSERT_TRUE(told.open(QIODevice::ReadOnly));
    // The path of the source has spaces too, and has to arrive as one argument after the editor's
    // own.
    EXPECT_EQ(QString::fromLocal8Bit(told.readAll()), QStringLiteral("--wait\n") + source + QLatin1Char('\n'));

    // Replaces every occurrence, and fails if there is none, so that a test cannot go on with an
    // edit that did nothing.
    const auto change = [](const QString& path, const QString& from, const QString& to) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        file.close();
        ASSERT_TRUE(text.contains(from));
        text.replace(from, to);
        // Truncating matters when the new text is shorter, or the end of the old text would stay
        // in the file.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(text.toUtf8());
    };

    // A fault in the source: the compiler's messages show in the gallery, and nothing starts.
    change(source, QStringLiteral("endProgram();"), QStringLiteral("endProgram()"));
    rebuild();
    EXPECT_TRUE(buildStatus().startsWith(QStringLiteral("Ticked did not build"))) << buildStatus().toStdString();
    const QPlainTextEdit* messages = find<QPlainTextEdit>("buildMessages");
    EXPECT_TRUE(messages->isVisible());
    // In a fixed font, where a column of the compiler's lines is one width, with room for eight
    // lines of it at least.
    EXPECT_EQ(messages->fontMetrics().horizontalAdvance(QLatin1Char('i')),
              messages->fontMetrics().horizontalAdvance(QLatin1Char('W')));
    EXPECT_GE(messages->height(), 8 * messages->fontMetrics().lineSpacing());
    // The number is the line where the compiler notices the missing semicolon, so adding or
    // removing lines above endProgram in Tickwen's source changes it.
    EXPECT_TRUE(messages->toPlainText().contains(QStringLiteral("frmTicked.cpp:29")))
        << messages->toPlainText().toStdString();
    EXPECT_TRUE(messages->toPlainText().contains(QStringLiteral("error"))) << messages->toPlainText().toStdString();
    // Covers the build after copying as well as the failed rebuild: neither may start the program.
    EXPECT_TRUE(started_.empty());

    // Mended, and a caption changed: it builds, starts, and shows the new caption.
    change(source, QStringLiteral("endProgram()"), QStringLiteral("endProgram();"));
    change(header, QStringLiteral("\"&Sound\""), QStringLiteral("\"&Music\""));
    rebuild();
    EXPECT_EQ(buildStatus(), QStringLiteral("Ticked is built.")) << messages->toPlainText().toStdString();
    EXPECT_FALSE(messages->isVisible());
    // Exactly one launch, and of the copy's own program in the project's build folder.
    EXPECT_EQ(started_, std::vector<QString>{builtProgram(QStringLiteral("Ticked"))});
    const QImage changed =
        snapshot(builtProgram(QStringLiteral("Ticked")), home_.filePath(QStringLiteral("changed.png")));
    const QImage original =
        snapshot(QStringLiteral(BUILT_PROGRAMS "/Tickwen"), home_.filePath(QStringLiteral("original.png")));
    // Images of different sizes also compare unequal, so equal sizes are needed for the next check
    // to say something about the caption.
    ASSERT_EQ(changed.size(), original.size());
    EXPECT_NE(changed, original) << "the changed caption does not show";
}

// The label only names the test, because the names under test may be empty or hold characters
// GoogleTest does not take in test names. The text in says is a part of the message expected.
struct RefusedCase {
    const char* label;
    const char* name;
    const char* says;
    // What the project folder holds beforehand: a folder by that name, or a CMakeLists.txt of its own.
    const char* present = nullptr;
};

class RefusedCopy : public CopyTest, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(RefusedCopy, SaysWhyAndWritesNothing) {
    const RefusedCase& refused = GetParam();
    if (refused.present != nullptr) {
        ASSERT_TRUE(QDir().mkpath(projectFolder()));
        const QString present = QString::fromLatin1(refused.present);
        // A name ending in .txt becomes a file in the project folder itself; any other becomes a
        // folder with a file in it, so "Checks" gives Checks/notes.txt.
        QFile file(QDir(projectFolder())
                       .absoluteFilePath(
                           present.endsWith(QLatin1String(".txt")) ? present : present + QStringLiteral("/notes.txt")));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("project(Mine)\n");
    }
    // Taken after the project folder is prepared but before the gallery opens, so opening the
    // window must not write to the home folder either.
    const std::map<QString, QByteArray> before = contentsOf(home_.path());
    openGallery();
    QWidget* dialog = askForCopy(QStringLiteral("Tickwen"), QString::fromLatin1(refused.name));
    ASSERT_NE(dialog, nullptr) << "the copy was made";
    const QLabel* message = dialog->findChild<QLabel*>(QStringLiteral("copyMessage"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_TRUE(message->text().contains(QString::fromUtf8(refused.says))) << message->text().toStdString();
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QStringLiteral("copyName")) << "the name is to be typed again";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    // Compared once the dialog has gone, so whatever it might leave behind on closing would count
    // too.
    EXPECT_EQ(contentsOf(home_.path()), before);
    EXPECT_TRUE(rowsUnder(QStringLiteral("My programs")).empty());
}

// The cases in other letter case, tickwen beside Tickwen and checks beside Checks, pin down that
// names clash regardless of case. The long name has 46 characters.
INSTANTIATE_TEST_SUITE_P(
    Copy, RefusedCopy,
    ::testing::Values(
        RefusedCase{"Empty", "", "Give the copy a name"}, RefusedCase{"Digit", "2Checks", "letters and digits only"},
        RefusedCase{"Blank", "My Checks", "letters and digits only"},
        RefusedCase{"Dash", "my-checks", "letters and digits only"},
        RefusedCase{"Underscore", "my_checks", "letters and digits only"},
        RefusedCase{"Path", "../Checks", "letters and digits only"},
        RefusedCase{"Long", "Checks1234567890123456789012345678901234567890", "too long"},
        RefusedCase{"Keyword", "class", "keeps for itself"}, RefusedCase{"Namespace", "forms", "keeps for itself"},
        RefusedCase{"Macro", "linux", "keeps for itself"}, RefusedCase{"Target", "Install", "keeps for itself"},
        RefusedCase{"Program", "Fetchly", "a program called Fetchly already"},
        RefusedCase{"ProgramInOtherCase", "tickwen", "a program called tickwen already"},
        RefusedCase{"Folder", "Checks", "holds a Checks already", "Checks"},
        RefusedCase{"FolderInOtherCase", "Checks", "holds a Checks already", "checks"},
        RefusedCase{"OtherProject", "Checks", "a CMake project of its own", "CMakeLists.txt"}),
    [](const auto& info) { return std::string(info.param.label); });

// Every program of the suite copies into one project that CMake takes: each folder renamed, every
// file it names present, the pictures several programs share brought into the copy.
TEST(CopyEveryProgram, IntoOneProjectThatConfigures) {
    // All copies go into this one project, so names or targets that clash between programs would
    // show when CMake configures it.
    QTemporaryDir project(QDir::tempPath() + QStringLiteral("/copies XXXXXX"));
    ASSERT_TRUE(project.isValid());
    const QDir programs(QStringLiteral(PROGRAMS_SOURCE));
    int copied = 0;
    for (const QString& name : programs.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        // A folder without a CMakeLists.txt is not a program and is passed over.
        if (!QFileInfo::exists(programs.absoluteFilePath(name + QStringLiteral("/CMakeLists.txt")))) continue;
        const QString newName = QStringLiteral("My") + name;
        const gallery::CopyOutcome outcome =
            gallery::copyProgram(programs.absoluteFilePath(name), name, newName, project.path(), {});
        ASSERT_EQ(outcome.refusal, QString()) << name.toStdString();
        EXPECT_EQ(outcome.folder, QDir(project.path()).absoluteFilePath(newName));
        QFile list(outcome.folder + QStringLiteral("/CMakeLists.txt"));
        ASSERT_TRUE(list.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(list.readAll());
        // The space after the name makes it the whole first argument: a list that starts with
        // "forms_add_program(MyTickwen " passes, one with a longer name does not.
        EXPECT_TRUE(text.startsWith(QStringLiteral("forms_add_program(%1 ").arg(newName))) << text.toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("../"))) << name.toStdString() << " reaches outside its folder";
        ++copied;
    }
    // Keeps the loop from passing with nothing or too little copied; the number has to change when
    // a program is added to the suite or removed.
    EXPECT_EQ(copied, 26);
    // Configures without building, which is enough for CMake to report a listed source file that
    // is not there. Forms_DIR tells it where to find the Forms package.
    const Ran configured = run(QStringLiteral("cmake"), {QStringLiteral("-S"), project.path(), QStringLiteral("-B"),
                                                         project.filePath(QStringLiteral("build")),
                                                         QStringLiteral("-DForms_DIR=" BUILT_PACKAGE)});
    EXPECT_EQ(configured.status, 0) << configured.output.toStdString();
    // Nothing is left aside from the writing.
    EXPECT_EQ(
        QDir(project.path()).entryList(QDir::Hidden | QDir::Dirs | QDir::NoDotAndDotDot).filter(QStringLiteral(".")),
        QStringList());
}

} // namespace

int main(int argc, char* argv[]) {
    // Has to be set before QApplication is made, which loads the platform plugin. The programs
    // that the tests start inherit it and need no screen either.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Keeps Qt's standard dialogs as Qt widgets, which the tests can find and send keys to.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("forms-suite"));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
