/*
 * Drives the gallery window from outside: it finds widgets by object name, sends keys and mouse
 * events, and compares what the window then shows. The base fixture writes programs as shell
 * scripts beside their .program descriptions in a temporary folder, and opens the window with a
 * starter callback that either records a launch or really starts the program. Other tests open the
 * window over the built programs, and a few use the trace model and the trace channel directly.
 * Much of what the window shows arrives through the event loop, so tests poll for it with waitFor
 * or waitLong. main must redirect the settings and choose the offscreen platform before it
 * constructs QApplication.
 */
#include "catalogue.h"
#include "gallery_window.h"
#include "launcher.h"
#include "source_view.h"
#include "trace_channel.h"
#include "trace_model.h"

#include <QAbstractButton>
#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

using gallery::GalleryWindow;
using gallery::LaunchOutcome;

namespace {

// One program row as the user sees it: the heading above it, its name, what it shows.
struct Row {
    // Filled by GalleryTest::rows(): the heading is the parent item's text, the name is column 0
    // of the row and shows is column 1.
    QString heading;
    QString name;
    QString shows;
    // Member by member, so that whole vectors of rows can be compared in one EXPECT_EQ.
    bool operator==(const Row&) const = default;
};

// GoogleTest finds this by the namespace of its argument, so it has to stay in the same namespace
// as Row. Without it a failed comparison would print the bytes of the struct instead of its texts.
void PrintTo(const Row& row, std::ostream* out) {
    *out << '{' << row.heading.toStdString() << " / " << row.name.toStdString() << " / " << row.shows.toStdString()
         << '}';
}

// Polls the condition for up to ten seconds while the event loop runs. A condition that holds at
// the start returns true at once, without a turn of the loop; the result is false only when the
// time is up and the condition still fails.
bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        // Looked at only after the condition has failed, so a change that came during the last
        // wait still counts as success.
        if (deadline.hasExpired()) {
            return false;
        }
        // Runs the event loop while it waits. A plain sleep would hold up the timers, paints and
        // sockets whose effect the condition is waiting for.
        QTest::qWait(10);
    }
    return true;
}

// Answers the next message box with Return once it shows, keeping what it said.
class BoxAnswerer {
public:
    // Must be constructed before the key or click that opens the box. A modal box runs an event
    // loop of its own, inside which the test's call stands still; this timer goes on firing in
    // that loop and is what answers it.
    BoxAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            // The cast gives null both when nothing is modal and when the modal widget is of
            // another kind; the tick then does nothing and the next one, 10 ms later, looks again.
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            // Stopped before the key is sent, so that one object answers one box, and no further
            // tick can find the same box while it closes.
            timer_.stop();
            seen = true;
            // The texts are copied out before Return closes the box, as the box need not outlive
            // its closing.
            title = box->windowTitle();
            text = box->text();
            informativeText = box->informativeText();
            QTest::keyClick(box, Qt::Key_Return);
        });
        timer_.start();
    }

    bool seen = false;
    QString title;
    QString text;
    QString informativeText;

private:
    // The connection's lambda captures this. As the timer is a member, it goes with the object,
    // and the connection goes with the timer.
    QTimer timer_;
};

// Programs started as the gallery starts them, but as the test's own children, each ended when the
// test ends however it ends: a test that the run's deadline kills leaves none of them running, nor
// holding the run's output open.
class TestsPrograms {
public:
    TestsPrograms() = default;
    TestsPrograms(const TestsPrograms&) = delete;
    TestsPrograms& operator=(const TestsPrograms&) = delete;
    // Ends the programs one after another: SIGTERM, then up to ten seconds for that one before the
    // next is asked. Three programs that ignored the signal would therefore take about thirty
    // seconds.
    ~TestsPrograms() {
        for (const auto& process : started_) {
            process->terminate();
            // What has not ended by then, QProcess kills as it goes.
            process->waitForFinished(10000);
        }
    }

    // The callable holds a pointer to this object, so it may be called only while the object
    // lives. The gallery may keep it longer, as long as it starts nothing more with it.
    gallery::Starter starter() {
        return [this](const gallery::Launch& launch) { return start(launch); };
    }
    // Counts the programs that did start. One that failed to start is not added, and one that has
    // ended since stays in the count, so the indexes given to end() do not shift.
    std::size_t count() const { return started_.size(); }
    // Ends one as a user's kill would; the gallery sees it go.
    void end(std::size_t which) const {
        // The index is the order of starting, from 0; at() throws for one out of range. The
        // program must still be running, because QProcess gives 0 as the id of a process it has
        // seen end.
        ASSERT_EQ(::kill(static_cast<pid_t>(started_.at(which)->processId()), SIGTERM), 0);
    }

private:
    // Does what the gallery's starter is asked for, and gives back the outcome: success, the
    // error's text and the process id. prepareProgram sets the process up from the launch first;
    // what concerns the test, the output and the tie to its parent, is added after.
    LaunchOutcome start(const gallery::Launch& launch) {
        auto process = std::make_unique<QProcess>();
        gallery::prepareProgram(launch, *process);
        // The program's output goes straight to the test's own, so there is no pipe that someone
        // would have to keep reading.
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        // Runs in the child between fork and exec, where only calls as plain as these are allowed.
        // The parent's id is captured before the fork, since getpid() in the child would give the
        // child's own; comparing it with getppid() shows whether the parent had gone before the
        // death signal was asked for.
        process->setChildProcessModifier([parent = ::getpid()] {
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The test may have ended before the program asked for that.
            if (::getppid() != parent) ::_exit(1);
        });
        process->start();
        // On failure the process object goes out of scope here without being recorded, so count()
        // stays as it was and the caller gets Qt's reason.
        if (!process->waitForStarted()) return {false, process->errorString()};
        // Read before the move below, which leaves process null.
        const qint64 id = process->processId();
        started_.push_back(std::move(process));
        return {true, {}, id};
    }

    // In the order of starting, which is what the index of end() means. The vector owns the
    // processes, so its destruction is the last step of ending them.
    std::vector<std::unique_ptr<QProcess>> started_;
};

// The four headings in the order the list is expected to show them. headings() returns them in
// this order and describe() writes each one's index as its GroupOrder, from 0 for pictures to 3
// for dialogs.
const QString pictures = QStringLiteral("Picture and window demos");
const QString controls = QStringLiteral("Control demos");
const QString drawing = QStringLiteral("Drawing demos");
const QString dialogs = QStringLiteral("Dialog and language demos");

// The base of the window tests. Each test gets a new program folder and a new cache folder, fills
// the first with makeFile, describe and makeProgram, and only then opens the gallery, as the tests
// expect the list to be there once the window shows. Afterwards list(), rows(), currentName() and
// find() read the window back.
class GalleryTest : public ::testing::Test {
protected:
    // Each test starts from a gallery that remembers nothing.
    void SetUp() override {
        // A fatal failure in SetUp keeps the test's body from running, so nothing is written to a
        // path that was never made.
        ASSERT_TRUE(folder_.isValid());
        // The same organisation and application names that the tests use elsewhere for what the
        // gallery remembers. The clearing touches the run's own folder only because main has
        // called setPath before any test runs.
        QSettings(QStringLiteral("forms-suite"), QStringLiteral("gallery")).clear();
    }

    QString pathOf(const QString& name) const { return QDir(folder_.path()).absoluteFilePath(name); }

    // Writes a file below the test's folder and returns its absolute path. An existing file is
    // overwritten, and a subfolder in the name must exist already, since opening a file makes no
    // folders.
    QString makeFile(const QString& name, const QByteArray& content, bool executable) const {
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        // The permissions are set outright rather than added to, so the file ends up with the
        // owner's bits alone, whatever the umask is. Without the execute bit it stands for
        // something that is not a program.
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) {
            permissions |= QFile::ExeOwner;
        }
        EXPECT_TRUE(file.setPermissions(permissions));
        return file.fileName();
    }

    // A description as the build writes it beside a program.
    void describe(const QString& name, const QString& group = {}, const QByteArray& more = {}) const {
        // An empty group stands for the one groupOf() knows. For example describe("Listora")
        // writes Group=Control demos with GroupOrder=1, while the group Weather demos gets 9.
        const QString heading = group.isEmpty() ? groupOf(name) : group;
        // A group of no list comes after the suite's own.
        const qsizetype order = headings().contains(heading) ? headings().indexOf(heading) : 9;
        // The text in more goes after the fixed lines, for further keys such as Source= or Step=.
        // It has to bring its own line ends.
        makeFile(name + QStringLiteral(".program"),
                 "# a comment\nName=" + name.toUtf8() + "\nGroup=" + heading.toUtf8() +
                     "\nGroupOrder=" + QByteArray::number(order) + "\nShows=shows of " + name.toUtf8() +
                     "\nAbout=About " + name.toUtf8() + ".\nTry=Try " + name.toUtf8() + ".\n" + more,
                 false);
    }

    // Writes both halves of a listed program, the description and the executable. The script given
    // by default exits with 0 and writes nothing, so it also leaves no picture when the gallery
    // runs it for one.
    QString makeProgram(const QString& name, const QByteArray& script = "#!/bin/sh\nexit 0\n") const {
        describe(name);
        return makeFile(name, script, true);
    }

    static QStringList headings() { return {pictures, controls, drawing, dialogs}; }
    // A name found in none of the three lists falls to the dialogs group, and so do names made up
    // by a test, such as Evil.
    static QString groupOf(const QString& name) {
        static const QStringList inPictures{"Glintor", "Plumora", "Fetchly", "Trivane"};
        static const QStringList inControls{"Listora",  "Radivo",   "Tickwen", "Contora",
                                            "Slidehue", "Tooldeck", "Beeptick"};
        static const QStringList inDrawing{"Dotspray", "Lullwheel", "Scrawlo", "Clickrim",
                                           "Tallyvo",  "Streakle",  "Huecycle"};
        if (inPictures.contains(name)) return pictures;
        if (inControls.contains(name)) return controls;
        if (inDrawing.contains(name)) return drawing;
        return dialogs;
    }

    GalleryWindow& openGallery(gallery::Starter start) { return openGalleryOn(folder_.path(), std::move(start)); }

    // The gallery over the programs the build has made.
    void openBuiltGallery(gallery::Starter start) { openGalleryOn(QStringLiteral(BUILT_PROGRAMS), std::move(start)); }

    // Opens the gallery and waits until it shows, with the source and the picture of the program
    // chosen, which come after its first paint.
    GalleryWindow& openGalleryOn(const QString& programFolder, gallery::Starter start) {
        // The new window is constructed before the assignment destroys the one held until now. A
        // test that opens the gallery twice therefore has to close the first window itself, so
        // that what it remembers is written before the second one reads it.
        window_ = std::make_unique<GalleryWindow>(programFolder, std::move(start), cache_.path());
        window_->show();
        // Until the window is active QApplication::focusWidget() may be null, and many tests send
        // their keys there.
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        auto* preview = find<QLabel>("preview");
        // The wait is over when the list has no current row, as in an empty gallery, or when the
        // preview holds either a picture or a text that says why there is none. Tests may then
        // read the source tabs without waiting again.
        EXPECT_TRUE(waitFor([&] {
            return list()->currentItem() == nullptr || !preview->text().isEmpty() || !preview->pixmap().isNull();
        })) << "the chosen program's details never came";
        return *window_;
    }

    // Puts the list's cursor on the program of that name; false when it is not listed.
    bool choose(const QString& name) const {
        // Moves the cursor without a click or a key, so it suits tests that are not about input. A
        // name that is missing or listed twice leaves the cursor where it is.
        QTreeWidgetItem* row = rowNamed(name);
        if (row != nullptr) list()->setCurrentItem(row);
        return row != nullptr;
    }

    // Opens the gallery with a starter that runs nothing: it notes the program's path and the
    // trace channel, and reports success. The two vectors grow together, so the same index in both
    // belongs to the same start.
    GalleryWindow& openRecordingGallery() {
        return openGallery([this](const gallery::Launch& launch) {
            started_.push_back(launch.programPath);
            traceChannels_.push_back(launch.traceChannel);
            return LaunchOutcome{true, {}};
        });
    }

    QTreeWidget* list() const { return window_->findChild<QTreeWidget*>(QStringLiteral("programList")); }
    QLabel* emptyNotice() const { return window_->findChild<QLabel*>(QStringLiteral("emptyNotice")); }

    QTreeWidgetItem* rowNamed(const QString& name) const {
        // Recursive because the programs are children of the headings. Two rows of the same name
        // count as none, so a program listed twice makes a test fail rather than pass on the first
        // of them.
        const QList<QTreeWidgetItem*> found = list()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.front() : nullptr;
    }

    // Reads the tree in the order of its items, heading by heading, so that comparing the result
    // checks the grouping and the sorting together. Rows hidden by a search are included;
    // namesShown() leaves those out.
    std::vector<Row> rows() const {
        std::vector<Row> shown;
        for (int h = 0; h < list()->topLevelItemCount(); ++h) {
            const QTreeWidgetItem* heading = list()->topLevelItem(h);
            for (int r = 0; r < heading->childCount(); ++r) {
                shown.push_back({heading->text(0), heading->child(r)->text(0), heading->child(r)->text(1)});
            }
        }
        return shown;
    }

    // Empty when no row is current.
    QString currentName() const { return list()->currentItem() ? list()->currentItem()->text(0) : QString(); }

    // Looks the whole window through for a child of that type and object name, and returns null
    // when there is none. Asking for QWidget finds a part whatever its class.
    template <class T> T* find(const char* name) const { return window_->findChild<T*>(QString::fromLatin1(name)); }

    // The names of both folders hold spaces, so the paths of programs, sources and pictures do
    // too, and code that split a path at a space would fail in these tests. The X's are replaced
    // by characters that make the name unique.
    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/gallery test XXXXXX")};
    QTemporaryDir cache_{QDir::tempPath() + QStringLiteral("/gallery cache XXXXXX")};
    // Declared after the two folders, so it is destroyed before them and the window does not
    // outlive the files it was opened over.
    std::unique_ptr<GalleryWindow> window_;
    std::vector<QString> started_;
    // One entry for each start that a recording starter saw; the entry is empty when the program
    // was started without a trace.
    std::vector<QString> traceChannels_;
};

TEST_F(GalleryTest, ListsEachProgramThatHasADescriptionAndAnExecutable) {
    makeProgram(QStringLiteral("Glintor"));
    makeProgram(QStringLiteral("Haltera"));
    // A program of no list the gallery knows, in a group of its own: it is listed all the same.
    describe(QStringLiteral("Zephyro"), QStringLiteral("Weather demos"));
    makeFile(QStringLiteral("Zephyro"), "#!/bin/sh\n", true);
    // Three that must be left out, each for a reason of its own: Listora's file may not be
    // executed, Radivo is a folder, and Notes is executable but has no description.
    describe(QStringLiteral("Listora"));
    makeFile(QStringLiteral("Listora"), "not a program", false);
    describe(QStringLiteral("Radivo"));
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("Radivo")));
    makeFile(QStringLiteral("Notes"), "#!/bin/sh\n", true);

    openRecordingGallery();

    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Forms Suite Gallery"));
    EXPECT_EQ(list()->headerItem()->text(0), QStringLiteral("Program"));
    EXPECT_EQ(list()->headerItem()->text(1), QStringLiteral("Shows"));
    // Weather demos comes last because describe() gives a heading that is not one of the four the
    // order 9.
    const std::vector<Row> expected{
        {pictures, QStringLiteral("Glintor"), QStringLiteral("shows of Glintor")},
        {dialogs, QStringLiteral("Haltera"), QStringLiteral("shows of Haltera")},
        {QStringLiteral("Weather demos"), QStringLiteral("Zephyro"), QStringLiteral("shows of Zephyro")},
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(list()->topLevelItemCount(), 3);
    for (int h = 0; h < list()->topLevelItemCount(); ++h) {
        EXPECT_TRUE(list()->topLevelItem(h)->isExpanded());
        // The headings cannot be selected, which keeps them from being taken for a program that
        // could be started.
        EXPECT_FALSE(list()->topLevelItem(h)->flags() & Qt::ItemIsSelectable);
    }
    EXPECT_TRUE(list()->isVisible());
    EXPECT_FALSE(emptyNotice()->isVisible());
}

TEST_F(GalleryTest, ListsTheGroupsInTheirOrderAndTheProgramsByName) {
    const std::vector<Row> suite{
        {pictures, "Fetchly", "shows of Fetchly"}, {pictures, "Glintor", "shows of Glintor"},
        {pictures, "Plumora", "shows of Plumora"}, {controls, "Beeptick", "shows of Beeptick"},
        {controls, "Listora", "shows of Listora"}, {drawing, "Dotspray", "shows of Dotspray"},
        {drawing, "Tallyvo", "shows of Tallyvo"},  {dialogs, "Askalo", "shows of Askalo"},
        {dialogs, "Haltera", "shows of Haltera"},  {dialogs, "Varlume", "shows of Varlume"},
    };
    // Made in reverse so that the order shown cannot come from the order the files were made in.
    for (auto row = suite.rbegin(); row != suite.rend(); ++row) {
        makeProgram(row->name);
    }

    openRecordingGallery();

    // Compares headings and names in one go: the groups in their order, and inside each group the
    // names alphabetically.
    EXPECT_EQ(rows(), suite);
    // Ten programs under four headings: programs of the same group share one heading.
    EXPECT_EQ(list()->topLevelItemCount(), 4);
}

struct EmptyFolderCase {
    const char* label;
    std::vector<const char*> dataFiles;       // described like programs, not executable
    std::vector<const char*> foreignPrograms; // executable, without a description
};

// Joins the fixture's folder and window with a value from the table; the test body reads it with
// GetParam().
class EmptyGalleryTest : public GalleryTest, public ::testing::WithParamInterface<EmptyFolderCase> {};

TEST_P(EmptyGalleryTest, SaysThatNothingIsBuilt) {
    for (const char* name : GetParam().dataFiles) {
        // Described in full, but the file beside the description has no execute permission, so
        // this is not a built program.
        describe(QString::fromLatin1(name));
        makeFile(QString::fromLatin1(name), "data", false);
    }
    for (const char* name : GetParam().foreignPrograms) {
        makeFile(QString::fromLatin1(name), "#!/bin/sh\n", true);
    }
    // A description without a name describes no program.
    makeFile(QStringLiteral("Nameless.program"), "Group=Control demos\nShows=nothing\n", false);
    // An executable that shares the description's base name. The list must stay empty all the
    // same, so the name is not guessed from the file's name.
    makeFile(QStringLiteral("Nameless"), "#!/bin/sh\n", true);

    openRecordingGallery();

    EXPECT_TRUE(emptyNotice()->isVisible());
    EXPECT_TRUE(emptyNotice()->text().contains(QStringLiteral("No programs have been built yet")));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    // With the list hidden nothing may have the focus, and the key then goes to the window itself.
    // Return must not find anything to start.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_Return);
    EXPECT_TRUE(started_.empty());
}

// In OnlyStrangers each half of a program is there, but never both for the same name: Glintor and
// Haltera have descriptions only, gallery and Notes are executables only.
INSTANTIATE_TEST_SUITE_P(Folders, EmptyGalleryTest,
                         ::testing::Values(EmptyFolderCase{"Nothing", {}, {}}, EmptyFolderCase{"OnlyStrangers",
                                                                                               {"Glintor", "Haltera"},
                                                                                               {"gallery", "Notes"}}),
                         [](const auto& info) { return std::string(info.param.label); });

struct FirstProgramCase {
    const char* label;
    std::vector<const char*> built;
    const char* first;
};

// Each case gives the programs to build and the one the gallery is expected to open on.
class FirstProgramTest : public GalleryTest, public ::testing::WithParamInterface<FirstProgramCase> {};

TEST_P(FirstProgramTest, ListHasTheFocusWithTheFirstProgramSelected) {
    for (const char* name : GetParam().built) {
        makeProgram(QString::fromLatin1(name));
    }

    openRecordingGallery();

    // The list must have the keyboard from the start, so that the arrow keys and Return work
    // without a click.
    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_EQ(currentName(), QString::fromLatin1(GetParam().first));
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems().front(), list()->currentItem());
    // Opening on a program selects it and does not start it.
    EXPECT_TRUE(started_.empty());
}

// Haltera, Numquery and Plainsum are in none of groupOf()'s lists and so fall to the dialogs
// group. Glintor wins over Haltera by its group, Haltera over Numquery by its name.
INSTANTIATE_TEST_SUITE_P(Folders, FirstProgramTest,
                         ::testing::Values(FirstProgramCase{"FirstSubsystem", {"Haltera", "Glintor"}, "Glintor"},
                                           FirstProgramCase{"ByNameWithinTheGroup", {"Numquery", "Haltera"}, "Haltera"},
                                           FirstProgramCase{"OnlyLastSubsystem", {"Plainsum"}, "Plainsum"}),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GalleryTest, ArrowKeysMoveOverProgramsAndStepPastHeadings) {
    for (const char* name : {"Glintor", "Fetchly", "Listora", "Beeptick", "Haltera"}) {
        makeProgram(QString::fromLatin1(name));
    }
    openRecordingGallery();

    struct Step {
        Qt::Key key;
        const char* current;
    };
    // The list reads Fetchly, Glintor, then Beeptick, Listora, then Haltera, under three headings,
    // and starts on Fetchly. Down from Glintor passes a heading and reaches Beeptick; Down at the
    // last program and Up at the first stay where they are, though a heading is above the first;
    // Left and Right neither fold the group nor leave the row.
    const Step steps[] = {
        {Qt::Key_Down, "Glintor"}, {Qt::Key_Down, "Beeptick"}, {Qt::Key_Down, "Listora"},  {Qt::Key_Down, "Haltera"},
        {Qt::Key_Down, "Haltera"}, {Qt::Key_Up, "Listora"},    {Qt::Key_Up, "Beeptick"},   {Qt::Key_Up, "Glintor"},
        {Qt::Key_Up, "Fetchly"},   {Qt::Key_Up, "Fetchly"},    {Qt::Key_End, "Haltera"},   {Qt::Key_Home, "Fetchly"},
        {Qt::Key_Down, "Glintor"}, {Qt::Key_Left, "Glintor"},  {Qt::Key_Right, "Glintor"},
    };
    for (const Step& step : steps) {
        // QTest::toString returns an array made with new[] that the caller has to free, which the
        // unique_ptr does.
        SCOPED_TRACE(testing::Message() << "key " << std::unique_ptr<char[]>(QTest::toString(step.key)).get()
                                        << ", expecting " << step.current);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(currentName(), QString::fromLatin1(step.current));
        // The selection has to move along with the cursor: one row selected, and the same one that
        // is current.
        ASSERT_EQ(list()->selectedItems().size(), 1);
        EXPECT_EQ(list()->selectedItems().front(), list()->currentItem());
    }
    EXPECT_TRUE(started_.empty());
}

// The parameter is the key together with its modifiers, because the keypad's Enter arrives with
// KeypadModifier set.
class StartKeyTest : public GalleryTest,
                     public ::testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifiers>> {};

TEST_P(StartKeyTest, StartsTheSelectedProgram) {
    makeProgram(QStringLiteral("Glintor"));
    const QString haltera = makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();

    // One step down first, so that the recorded path shows that the selected program is started
    // and not simply the first one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(currentName(), QStringLiteral("Haltera"));
    QTest::keyClick(QApplication::focusWidget(), GetParam().first, GetParam().second);

    EXPECT_EQ(started_, std::vector<QString>{haltera});
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKeyTest,
                         ::testing::Values(std::pair{Qt::Key_Return, Qt::KeyboardModifiers{}},
                                           std::pair{Qt::Key_Enter, Qt::KeyboardModifiers{Qt::KeypadModifier}}),
                         [](const auto& info) { return info.param.first == Qt::Key_Return ? "Return" : "Enter"; });

TEST_F(GalleryTest, DoubleClickStartsTheProgramOfThatRowOnce) {
    makeProgram(QStringLiteral("Glintor"));
    const QString haltera = makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();
    QWidget* viewport = list()->viewport();
    // visualItemRect gives coordinates of the viewport, so the mouse events have to be sent to the
    // viewport rather than to the list.
    const QPoint onHaltera = list()->visualItemRect(rowNamed(QStringLiteral("Haltera"))).center();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, onHaltera);
    EXPECT_EQ(currentName(), QStringLiteral("Haltera"));
    EXPECT_TRUE(started_.empty()) << "a single click only selects";

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onHaltera);
    // The double click comes with presses and releases of its own, yet exactly one start may be
    // recorded, for the row under the mouse.
    EXPECT_EQ(started_, std::vector<QString>{haltera});
}

TEST_F(GalleryTest, DoubleClickOnAHeadingStartsNothing) {
    makeProgram(QStringLiteral("Glintor"));
    openRecordingGallery();
    const QPoint onHeading = list()->visualItemRect(list()->topLevelItem(0)).center();

    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, onHeading);

    EXPECT_TRUE(started_.empty());
    // A double click on a tree's item folds it by default, which would hide the programs of the
    // group.
    EXPECT_TRUE(list()->topLevelItem(0)->isExpanded());
}

TEST_F(GalleryTest, EscapeKeepsTheGalleryOpen) {
    makeProgram(QStringLiteral("Glintor"));
    makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();

    for (const char* where : {"programList", "startButton"}) {
        QWidget* widget = find<QWidget>(where);
        widget->setFocus();
        // The key is sent once the widget really has the focus, as it would be for a user who
        // tabbed there.
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == widget; })) << where;
        QTest::keyClick(widget, Qt::Key_Escape);
        EXPECT_TRUE(window_->isVisible()) << "Escape in " << where;
    }
    EXPECT_TRUE(started_.empty());
}

TEST_F(GalleryTest, RealStartRunsTheProgramInItsOwnFolder) {
    // The script writes where it runs into a file named relative to that place.
    // The script writes where it runs into a file named relative to that place; the gallery's own
    // run for the picture of its window does not count.
    makeProgram(QStringLiteral("Glintor"), "#!/bin/sh\ncase \"$1\" in --snapshot=*) exit 1;; esac\n"
                                           "pwd > started.txt.part && mv started.txt.part started.txt\n");
    openGallery(gallery::startDetachedProgram);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(find<QLabel>("status")->text(), QStringLiteral("Glintor started."));

    // The script writes to a .part file and renames it when the text is complete, so as soon as
    // the marker exists its content can be read whole.
    const QString marker = pathOf(QStringLiteral("started.txt"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(marker); })) << "the program never ran";
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Both sides are made canonical, since pwd may print the path with links resolved where the
    // temporary folder is reached through one.
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(file.readAll().trimmed())).canonicalFilePath(),
              QFileInfo(folder_.path()).canonicalFilePath());
    // The starter reported success, so no box may be open.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a started program must not be reported as failed";
}

// What the program demonstrates and what to try in it can be selected with the mouse, to be copied,
// for the program the gallery opens on and for the next one chosen.
TEST_F(GalleryTest, TheDescriptionIsSelectedByDraggingTheMouseOverIt) {
    makeProgram(QStringLiteral("Glintor"));
    makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();
    for (const QString& chosen : {QStringLiteral("Glintor"), QStringLiteral("Haltera")}) {
        ASSERT_TRUE(choose(chosen));
        for (const char* name : {"about", "tryThis"}) {
            auto* text = find<QLabel>(name);
            // Half the height of the font, which is inside the first row of the text; end is the
            // text's width in the label's font. The drag runs from the left edge over the middle
            // to that end and so covers the text from its first character to its last.
            const int line = text->fontMetrics().height() / 2;
            const int end = text->fontMetrics().horizontalAdvance(text->text());
            QTest::mousePress(text, Qt::LeftButton, {}, QPoint(0, line));
            QTest::mouseMove(text, QPoint(end / 2, line));
            QTest::mouseMove(text, QPoint(end, line));
            QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(end, line));
            EXPECT_EQ(text->selectedText(), text->text()) << name << " of " << chosen.toStdString();
        }
    }
}

TEST_F(GalleryTest, TheDetailsFollowTheListsCursor) {
    makeProgram(QStringLiteral("Glintor"));
    makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();

    struct Shown {
        const char *title, *about, *tryThis;
    };
    // Compares the three labels with texts that describe() wrote. The window joins Name and Shows
    // with a colon for the title and puts "Try this: " before Try.
    const auto expectShown = [this](const Shown& shown) {
        EXPECT_EQ(find<QLabel>("title")->text(), QString::fromUtf8(shown.title));
        EXPECT_EQ(find<QLabel>("about")->text(), QString::fromUtf8(shown.about));
        EXPECT_EQ(find<QLabel>("tryThis")->text(), QString::fromUtf8(shown.tryThis));
    };
    expectShown({"Glintor: shows of Glintor", "About Glintor.", "Try this: Try Glintor."});
    QTest::keyClick(list(), Qt::Key_Down);
    expectShown({"Haltera: shows of Haltera", "About Haltera.", "Try this: Try Haltera."});
    QTest::keyClick(list(), Qt::Key_Up);
    expectShown({"Glintor: shows of Glintor", "About Glintor.", "Try this: Try Glintor."});
}

TEST_F(GalleryTest, StartingSaysThatTheProgramStarted) {
    makeProgram(QStringLiteral("Glintor"));
    openRecordingGallery();
    // Empty before the first start, so the text checked below can only come from the click.
    EXPECT_TRUE(find<QLabel>("status")->text().isEmpty());

    QTest::mouseClick(find<QPushButton>("startButton"), Qt::LeftButton);

    EXPECT_EQ(started_, std::vector<QString>{pathOf(QStringLiteral("Glintor"))});
    EXPECT_EQ(find<QLabel>("status")->text(), QStringLiteral("Glintor started."));
    EXPECT_TRUE(window_->isVisible());
}

// The tabs of the source view: each file's name and text, in order.
std::vector<std::pair<QString, QString>> tabsOf(QTabWidget* sources) {
    std::vector<std::pair<QString, QString>> tabs;
    for (int i = 0; i < sources->count(); ++i) {
        auto* view = qobject_cast<QPlainTextEdit*>(sources->widget(i));
        // A tab whose widget is no text view gets a text of its own, so that the comparison in the
        // test fails readably instead of following a null pointer. The failure recorded below does
        // not end the loop, so one call tells of more than one bad tab.
        tabs.emplace_back(sources->tabText(i), view ? view->toPlainText() : QStringLiteral("(no text view)"));
        EXPECT_TRUE(view && view->isReadOnly()) << sources->tabText(i).toStdString() << " is not read-only";
    }
    return tabs;
}

TEST_F(GalleryTest, TheSourceShownIsTheProgramsOwnFilesHeadersFirst) {
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("sources/Glintor")));
    makeFile(QStringLiteral("sources/Glintor/frmGlintor.cpp"), "// the handlers\nvoid f() {}\n", false);
    makeFile(QStringLiteral("sources/Glintor/frmGlintor.h"), "#pragma once\n// the layout\n", false);
    makeFile(QStringLiteral("sources/Glintor/Module1.cpp"), "int gCount;\n", false);
    // Named in the description but not made. It has to keep its tab, with the reason in place of
    // the text.
    const QString missing = pathOf(QStringLiteral("sources/Glintor/Gone.h"));
    // The header is listed third but shown first, since a header goes directly before the source
    // of the same base name. Module1.cpp is given by an absolute path and the others by paths
    // relative to the description, so both ways are read.
    describe(QStringLiteral("Glintor"), {},
             "Source=sources/Glintor/frmGlintor.cpp\nSource=" +
                 pathOf(QStringLiteral("sources/Glintor/Module1.cpp")).toUtf8() +
                 "\nSource=sources/Glintor/frmGlintor.h\nSource=" + missing.toUtf8() + "\n");
    // makeFile rather than makeProgram, which would write the description again without its Source
    // lines.
    makeFile(QStringLiteral("Glintor"), "#!/bin/sh\n", true);
    makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();

    // Each form or module in the order listed, its header before its source.
    auto* sources = find<QTabWidget>("sources");
    const auto tabs = tabsOf(sources);
    ASSERT_EQ(tabs.size(), 4u);
    EXPECT_EQ(tabs[0].first, QStringLiteral("frmGlintor.h"));
    EXPECT_EQ(tabs[0].second, QStringLiteral("#pragma once\n// the layout\n"));
    EXPECT_EQ(tabs[1].first, QStringLiteral("frmGlintor.cpp"));
    EXPECT_EQ(tabs[1].second, QStringLiteral("// the handlers\nvoid f() {}\n"));
    EXPECT_EQ(tabs[2].first, QStringLiteral("Module1.cpp"));
    EXPECT_EQ(tabs[2].second, QStringLiteral("int gCount;\n"));
    EXPECT_EQ(tabs[3].first, QStringLiteral("Gone.h"));
    EXPECT_TRUE(tabs[3].second.startsWith(QStringLiteral("This file cannot be read: ") + missing))
        << tabs[3].second.toStdString();

    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_TRUE(tabsOf(sources).empty()) << "Haltera's description names no source";
}

// The picture in the preview, as it shows.
QImage previewShown(QLabel* preview) { return preview->pixmap().toImage().convertToFormat(QImage::Format_RGB32); }

TEST_F(GalleryTest, EachPreviewIsDrawnByItsProgramOnceWhenFirstShown) {
    // Each program draws its window in a colour of its own, and notes that it was asked.
    const std::vector<std::pair<const char*, QColor>> programs{
        {"Glintor", QColor(200, 30, 30)}, {"Haltera", QColor(30, 200, 30)}, {"Varlume", QColor(30, 30, 200)}};
    for (const auto& [name, colour] : programs) {
        // Each picture is 120 x 90 in one colour, so its size and a single pixel are enough to
        // tell whose it is.
        QImage window(120, 90, QImage::Format_RGB32);
        window.fill(colour);
        ASSERT_TRUE(window.save(pathOf(QString::fromLatin1(name) + QStringLiteral(".png"))));
        // The script adds its path and arguments to asked.log, then copies its picture to the path
        // that follows --snapshot=. Called in any other way it exits with 1, so a wrong argument
        // shows as a missing picture.
        makeProgram(QString::fromLatin1(name),
                    "#!/bin/sh\necho \"$0 $*\" >> \"$(dirname \"$0\")/asked.log\"\n"
                    "case \"$1\" in --snapshot=*) cp \"$0.png\" \"${1#--snapshot=}\";; *) exit 1;; esac\n");
    }
    // One entry for each time a program was run for its picture; no log yet gives an empty list.
    const auto asked = [this] {
        QFile log(pathOf(QStringLiteral("asked.log")));
        return log.open(QIODevice::ReadOnly)
                   ? QString::fromLocal8Bit(log.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                   : QStringList();
    };
    openRecordingGallery();
    auto* preview = find<QLabel>("preview");
    const auto showsColour = [&](const QColor& colour) {
        return waitFor([&] {
            // The size is tested before the pixel, because the point (60, 45), the middle of the
            // expected picture, may not exist in another one.
            const QImage shown = previewShown(preview);
            return shown.size() == QSize(120, 90) && shown.pixelColor(60, 45) == colour;
        });
    };

    EXPECT_TRUE(showsColour(programs[0].second)) << "Glintor's window is not shown";
    EXPECT_EQ(asked().size(), 1) << asked().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(asked().value(0).startsWith(pathOf(QStringLiteral("Glintor")) + QStringLiteral(" --snapshot=")));

    QTest::keyClick(list(), Qt::Key_Down);
    EXPECT_TRUE(showsColour(programs[1].second)) << "Haltera's window is not shown";
    QTest::keyClick(list(), Qt::Key_Up);
    EXPECT_TRUE(showsColour(programs[0].second)) << "Glintor's window is not shown again";
    // Two runs for three choices, one for Glintor and one for Haltera: going back to Glintor has
    // to use the picture that was already made.
    EXPECT_EQ(asked().size(), 2) << "Varlume was never chosen, and Glintor's picture was made already: "
                                 << asked().join(QLatin1Char('|')).toStdString();
}

TEST_F(GalleryTest, APreviewThatCannotBeDrawnSaysWhy) {
    makeProgram(QStringLiteral("Glintor"), "#!/bin/sh\necho 'Glintor: no window today' >&2\nexit 1\n");
    openRecordingGallery();

    auto* preview = find<QLabel>("preview");
    // The script writes its reason to the standard error stream, and the preview has to show that
    // text in place of a picture.
    EXPECT_TRUE(waitFor([&] { return preview->text().contains(QStringLiteral("no window today")); }))
        << preview->text().toStdString();
    EXPECT_TRUE(preview->pixmap().isNull());
}

// The gallery over the programs the build has made: Glintor's own source and its own window.
TEST_F(GalleryTest, ShowsABuiltProgramsSourceAndThePictureOfItsWindow) {
    // The starter does nothing, since choosing a program is enough for its source and its picture.
    openBuiltGallery([](const gallery::Launch&) { return LaunchOutcome{true, {}}; });
    ASSERT_TRUE(choose(QStringLiteral("Glintor")));

    QFile header(QStringLiteral(PROGRAMS_SOURCE "/Glintor/frmGlintor.h"));
    ASSERT_TRUE(header.open(QIODevice::ReadOnly | QIODevice::Text));
    const auto tabs = tabsOf(find<QTabWidget>("sources"));
    ASSERT_EQ(tabs.size(), 2u);
    EXPECT_EQ(tabs[0].first, QStringLiteral("frmGlintor.h"));
    EXPECT_EQ(tabs[0].second, QString::fromUtf8(header.readAll()));
    EXPECT_EQ(tabs[1].first, QStringLiteral("frmGlintor.cpp"));

    // The window is the form's client area, 3765 x 3105 twips; the crane stands inside Image1's
    // border, at (960, 480) twips plus two pixels.
    auto* preview = find<QLabel>("preview");
    ASSERT_TRUE(waitFor([&] { return !preview->pixmap().isNull(); })) << preview->text().toStdString();
    const QImage shown = previewShown(preview);
    EXPECT_EQ(shown.size(), QSize(251, 207));
    const QImage crane = QImage(QStringLiteral(CRANE_BMP)).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(crane.size(), QSize(109, 107));
    // At 15 twips to the pixel, 3765 x 3105 twips are 251 x 207 pixels, and the crane's corner is
    // at 960 / 15 + 2 = 66 and 480 / 15 + 2 = 34. Pixels that differ are counted, so that a
    // failure says how much is wrong instead of reporting each one.
    int wrong = 0;
    for (int y = 0; y < crane.height(); ++y)
        for (int x = 0; x < crane.width(); ++x)
            if (shown.pixel(66 + x, 34 + y) != crane.pixel(x, y)) ++wrong;
    EXPECT_EQ(wrong, 0) << "pixels of the crane that the preview does not show";
}

TEST_F(GalleryTest, StartWithTraceOpensAChannelForTheProgramAndStartOpensNone) {
    makeProgram(QStringLiteral("Glintor"));
    openRecordingGallery();

    QTest::mouseClick(find<QPushButton>("traceButton"), Qt::LeftButton);
    ASSERT_EQ(traceChannels_.size(), 1u);
    EXPECT_EQ(find<QLabel>("status")->text(), QStringLiteral("Glintor started, with its trace."));
    EXPECT_EQ(find<QLabel>("traceHeading")->text(), QStringLiteral("Trace of Glintor"));
    // The channel is a local socket that only this user may reach.
    const QFileInfo channel(traceChannels_[0]);
    EXPECT_TRUE(channel.exists()) << traceChannels_[0].toStdString();
    // The mask keeps the read and write bits of group and others; none of them may be set.
    EXPECT_EQ(channel.permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup),
              QFile::Permissions{});

    // Sent to the window's handle and not to a widget, because Qt looks for access keys when an
    // event arrives at the window, as it does from the platform.
    QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), Qt::Key_S, 's', Qt::AltModifier);
    ASSERT_TRUE(waitFor([this] { return traceChannels_.size() == 2; })) << "Alt+S started nothing";
    // A start without trace still passes a launch, with an empty channel.
    EXPECT_TRUE(traceChannels_[1].isEmpty());
}

// The trace of the run whose tab is shown.
QListView* traceView(const QWidget& window) {
    // Null when there is no run, so callers either have to know that a run exists or go through
    // traceShown(), which accepts null.
    auto* runs = window.findChild<QTabWidget*>(QStringLiteral("traceRuns"));
    return runs && runs->currentWidget() ? runs->currentWidget()->findChild<QListView*>(QStringLiteral("trace"))
                                         : nullptr;
}

// The lines of a trace as the user reads them, each after the place a fold's mark takes.
QStringList traceShown(const QListView* trace) {
    // The first two characters of a row are the place of the fold's mark and are dropped.
    // Indentation that belongs to the line itself stays, as in tickwenOpening(). A null trace
    // gives an empty list.
    QStringList lines;
    for (int row = 0; trace && row < trace->model()->rowCount(); ++row)
        lines.append(trace->model()->index(row, 0).data().toString().mid(2));
    return lines;
}
QStringList traceShown(const QWidget& window) { return traceShown(traceView(window)); }
// Tickwen's trace as it starts: its form loaded, a Value set at load raising Click, the form shown.
QStringList tickwenOpening() {
    // Two spaces stand for one level of nesting: what Form_Load does is indented once, and what
    // the Click raised inside it does is indented twice.
    return {
        QStringLiteral("frmTickwen loaded"),
        QStringLiteral("frmTickwen.Form_Load"),
        QStringLiteral("  frmTickwen.chkColors.Value = 1"),
        QStringLiteral("  frmTickwen.chkColors_Click"),
        QStringLiteral("    frmTickwen.txtResult.Text = \"Yes, give me colors\""),
        QStringLiteral("end of frmTickwen.Form_Load"),
        QStringLiteral("frmTickwen shown"),
    };
}

// The trace as one string, for the message of a failed expectation.
std::string traceText(const QWidget& window) { return traceShown(window).join(QLatin1Char('\n')).toStdString(); }

TEST_F(GalleryTest, ShowsTheTraceOfAStartedProgramLiveAndInOrder) {
    // Local to the test, so the program is ended when the body is left, also by an ASSERT that
    // returns early.
    TestsPrograms programs;
    openBuiltGallery(programs.starter());
    ASSERT_TRUE(choose(QStringLiteral("Tickwen")));

    QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), Qt::Key_T, 't', Qt::AltModifier);
    ASSERT_TRUE(waitFor([&programs] { return programs.count() == 1; })) << find<QLabel>("status")->text().toStdString();
    const QStringList opening = tickwenOpening();
    // While Tickwen runs, its start is there line by line.
    EXPECT_TRUE(waitFor([&] { return traceShown(*window_) == opening; })) << traceText(*window_);

    // Ending the program from outside must add one last line to the trace and leave the lines
    // before it as they were.
    programs.end(0);
    EXPECT_TRUE(waitFor([&] {
        return traceShown(*window_) == opening + QStringList{QStringLiteral("(Tickwen has ended)")};
    })) << traceText(*window_);
}

// Runs the test going on again in a child process, so that a hang or a signal fails the test
// instead of ending the run; true only in the child, which does the test's work.
bool inChild() {
    // Callers return at once on false. The parent starts its own executable with the mark in the
    // environment and a filter for just this test, then judges the result; the child finds the
    // mark, gets true and does the work. In a parameterised test the names include the instance
    // and the case, so the child runs that one case.
    const QString childMark = QStringLiteral("GALLERY_TESTS_CHILD");
    if (qEnvironmentVariableIsSet(qPrintable(childMark))) return true;
    const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(childMark, QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    // Output and errors go into one stream, so that what the child printed can be quoted whole in
    // the parent's message.
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QString::fromUtf8(test->test_suite_name()), QString::fromUtf8(test->name()))});
    // Generous, for the sanitizers' build: a gallery that has not opened by then never will.
    if (!child.waitForFinished(180000)) {
        child.kill();
        // Waits for the killed child to be gone, so that what it wrote before is there to be read.
        child.waitForFinished();
        ADD_FAILURE() << "The gallery hung:\n" << child.readAll().toStdString();
        return false;
    }
    const std::string said = child.readAll().toStdString();
    // A signal shows as an exit that is not normal. A failed expectation in the child shows as a
    // non-zero code, which is what RUN_ALL_TESTS returns to main.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "The gallery died of a signal:\n" << said;
    EXPECT_EQ(child.exitCode(), 0) << said;
    return false;
}

// Declared ahead because the functions in HostileCase take the fixture as their argument, while
// the fixture's own parameter is a HostileCase.
class HostileDescriptionTest;

// A description that breaks a rule of the gallery's, beside a program that keeps them all.
struct HostileCase {
    const char* label;
    // Writes the hostile description (and whatever it names) into the folder.
    std::function<void(HostileDescriptionTest& test)> write;
    // The hostile description's program is listed after all (its texts cut or shown as written),
    // skipped with a line in the status bar that holds the reason, or not seen at all.
    enum class Outcome { Listed, Skipped, Unseen } outcome;
    // A part of the text the status line must hold. Only read for Skipped; the other cases leave
    // it empty.
    const char* reason;
    // What else the user must see.
    std::function<void(HostileDescriptionTest& test)> check = {};
};

// Prints the label, which names the case better than the bytes of a struct that holds functions.
void PrintTo(const HostileCase& hostile, std::ostream* out) { *out << hostile.label; }

// The cases are free functions in a table and not members, so the using declarations make the
// base's protected helpers public for them. Each case writes the description Evil.program; the
// test itself adds Glintor, which must stay listed whatever Evil does.
class HostileDescriptionTest : public GalleryTest, public ::testing::WithParamInterface<HostileCase> {
public:
    using GalleryTest::choose;
    using GalleryTest::describe;
    using GalleryTest::find;
    using GalleryTest::makeFile;
    using GalleryTest::pathOf;
    using GalleryTest::rowNamed;
    // A program of the gallery's folder, which it may run for the picture of its window.
    void evilProgram() const { makeFile(QStringLiteral("Evil"), "#!/bin/sh\nexit 1\n", true); }
    // Evil, described with one source, which makeSource makes at the path it is given.
    void evilWithSource(const std::function<void(const QString& path)>& makeSource) const {
        // Makes the source's folder, lets the case put whatever it likes at the source's path, and
        // only then writes the description and the program. The path is the same for each case, so
        // a case differs only in what lies there.
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("src/Evil")));
        makeSource(pathOf(QStringLiteral("src/Evil/frmEvil.cpp")));
        describe(QStringLiteral("Evil"), {}, "Source=src/Evil/frmEvil.cpp\n");
        evilProgram();
    }
    // A plain open of a FIFO for reading waits until someone opens it for writing. Nobody does
    // here, so code that opened it that way would hang.
    static void makeFifo(const QString& path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); }
    // A program outside the gallery's folder, which marks that it ran.
    void outsideProgram() const {
        // Lies in a folder x below the gallery's folder, so not directly beside the descriptions.
        // When it runs it creates the file "ran", which markWritten() looks for.
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("x")));
        makeFile(QStringLiteral("x/outside.sh"),
                 "#!/bin/sh\ntouch \"" + pathOf(QStringLiteral("ran")).toUtf8() + "\"\n", true);
    }
    bool markWritten() const { return QFileInfo::exists(pathOf(QStringLiteral("ran"))); }
};

TEST_P(HostileDescriptionTest, NeitherHangsNorRunsNorBloatsTheGallery) {
    // First, because a gallery that hangs on the description cannot be stopped from inside the
    // same process. In the parent there is nothing more to do.
    if (!inChild()) return;
    // Glintor keeps the rules, so that the list is there to look at.
    makeProgram(QStringLiteral("Glintor"));
    // Written before the gallery opens, as the list is filled from what is in the folder then.
    GetParam().write(*this);

    openRecordingGallery();

    EXPECT_NE(rowNamed(QStringLiteral("Glintor")), nullptr);
    auto* skipped = find<QLabel>("skipped");
    if (GetParam().outcome != HostileCase::Outcome::Skipped) {
        // One comparison for two outcomes: Listed wants the row to be there, Unseen wants it
        // absent. Neither may put anything in the line of skipped descriptions.
        EXPECT_EQ(rowNamed(QStringLiteral("Evil")) != nullptr, GetParam().outcome == HostileCase::Outcome::Listed);
        EXPECT_FALSE(skipped->isVisible()) << skipped->text().toStdString();
    } else {
        EXPECT_EQ(rowNamed(QStringLiteral("Evil")), nullptr);
        // No row may carry the outside program's name either, for instance with its folder cut
        // off.
        EXPECT_EQ(list()->findItems(QStringLiteral("outside"), Qt::MatchContains | Qt::MatchRecursive).size(), 0);
        EXPECT_TRUE(skipped->isVisible());
        EXPECT_TRUE(skipped->text().startsWith(QStringLiteral("Not listed: ")) &&
                    skipped->text().contains(QStringLiteral("Evil.program: ")))
            << skipped->text().toStdString();
        EXPECT_TRUE(skipped->text().contains(QString::fromUtf8(GetParam().reason))) << skipped->text().toStdString();
        // The reason quotes text from the description, so the label has to show markup as it is
        // written.
        EXPECT_EQ(skipped->textFormat(), Qt::PlainText);
    }
    if (GetParam().check) GetParam().check(*this);
    // Whatever a description names, nothing but the gallery's own programs ran.
    for (const char* name : {"Glintor", "Evil"})
        if (choose(QString::fromLatin1(name))) QTest::qWait(200);
    // Choosing a program makes the gallery run it for its picture. The 200 ms after each choice
    // give such a run time to leave its mark before the mark is looked for.
    EXPECT_FALSE(markWritten()) << "a program outside the gallery's ran";
}

// Counts the pixels of the colour on the label as it renders.
int pixelsOf(QLabel* label, QColor colour) {
    // Works on the label as it is painted, so it finds a picture drawn from rich text, which the
    // label's text alone would not reveal.
    const QImage shown = label->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int found = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            if (shown.pixelColor(x, y) == colour) ++found;
    return found;
}

// Each row gives a label, the function that writes the description, the outcome, the reason and,
// for some, a further check. Where the check is left out the std::function is empty, which the
// test asks before calling it.
const HostileCase hostileCases[] = {
    {"SourceIsDevZero",
     [](HostileDescriptionTest& t) {
         // A device that gives bytes without end: reading it to its end would never return.
         t.describe(QStringLiteral("Evil"), {}, "Source=/dev/zero\n");
         t.evilProgram();
     },
     HostileCase::Outcome::Skipped, "its Source \"/dev/zero\" is not in the source folder"},
    {"SourceIsAFifo", [](HostileDescriptionTest& t) { t.evilWithSource(HostileDescriptionTest::makeFifo); },
     HostileCase::Outcome::Skipped, "cannot be shown: it is not a regular file"},
    {"SourceTooLarge",
     [](HostileDescriptionTest& t) {
         t.evilWithSource([&t](const QString&) {
             // One byte more than the gallery's own limit, so the case follows the constant if
             // that changes.
             t.makeFile(QStringLiteral("src/Evil/frmEvil.cpp"), QByteArray(gallery::maxSourceBytes + 1, 'x'), false);
         });
     },
     HostileCase::Outcome::Skipped, "cannot be shown: it is larger than"},
    // A source regular when listed, a FIFO by the time it is shown: the tab says so, and nothing waits.
    {"SourceBecomesAFifo",
     [](HostileDescriptionTest& t) {
         // An ordinary source at first, so the description passes the check made when the folder
         // is listed.
         t.evilWithSource(
             [&t](const QString&) { t.makeFile(QStringLiteral("src/Evil/frmEvil.cpp"), "int x;\n", false); });
     },
     HostileCase::Outcome::Listed, "",
     [](HostileDescriptionTest& t) {
         const QString source = t.pathOf(QStringLiteral("src/Evil/frmEvil.cpp"));
         // Removed first, because mkfifo fails when the path exists. The gallery has opened on
         // Glintor, whose group comes first, so Evil's source is read only when it is chosen
         // below.
         ASSERT_TRUE(QFile::remove(source));
         HostileDescriptionTest::makeFifo(source);
         ASSERT_TRUE(t.choose(QStringLiteral("Evil")));
         const auto tabs = tabsOf(t.find<QTabWidget>("sources"));
         ASSERT_EQ(tabs.size(), 1u);
         EXPECT_TRUE(tabs[0].second.contains(QStringLiteral("it is not a regular file")))
             << tabs[0].second.toStdString();
     }},
    {"RichText",
     [](HostileDescriptionTest& t) {
         // The picture really exists at the path that the description names, so a label that took
         // its text for HTML would show it and the count of red pixels would not be 0.
         QImage red(200, 200, QImage::Format_RGB32);
         red.fill(Qt::red);
         ASSERT_TRUE(red.save(t.pathOf(QStringLiteral("red.png"))));
         // Written by hand rather than by describe(), so that each text the window shows, the
         // heading included, carries markup.
         t.makeFile(QStringLiteral("Evil.program"),
                    "Name=Evil\nGroup=<b>Control demos</b>\nShows=<i>shows</i>\nAbout=<h1>Heading</h1><img src=\"" +
                        t.pathOf(QStringLiteral("red.png")).toUtf8() + "\">\nTry=<a href=\"x\">link</a>\n",
                    false);
         t.evilProgram();
     },
     HostileCase::Outcome::Listed, "",
     [](HostileDescriptionTest& t) {
         ASSERT_TRUE(t.choose(QStringLiteral("Evil")));
         auto* about = t.find<QLabel>("about");
         EXPECT_TRUE(about->text().startsWith(QStringLiteral("<h1>Heading</h1><img src=")))
             << about->text().toStdString();
         EXPECT_EQ(t.find<QLabel>("title")->text(), QStringLiteral("Evil: <i>shows</i>"));
         EXPECT_EQ(t.find<QLabel>("tryThis")->text(), QStringLiteral("Try this: <a href=\"x\">link</a>"));
         EXPECT_EQ(pixelsOf(about, Qt::red), 0) << "the picture the description names shows";
         // The picture is 200 pixels high, so a label that made room for it would ask for more
         // than 100.
         EXPECT_LT(about->sizeHint().height(), 100) << "the heading or the picture takes room";
         // The heading in the list shows the tag as text as well.
         EXPECT_NE(t.rowNamed(QStringLiteral("Evil"))->parent()->text(0).indexOf(QStringLiteral("<b>")), -1);
     }},
    {"NameWithDotDot",
     [](HostileDescriptionTest& t) {
         t.outsideProgram();
         // Two descriptions reach for the same outside program, one with .. in the name and one
         // through a subfolder. Neither may be listed, and the status line has to quote the reason
         // for Evil.program.
         t.makeFile(QStringLiteral("Evil.program"), "Name=../x/outside.sh\nGroup=Control demos\n", false);
         t.makeFile(QStringLiteral("Inner.program"), "Name=x/outside.sh\nGroup=Control demos\n", false);
     },
     HostileCase::Outcome::Skipped, "its Name \"../x/outside.sh\" is not a file name in its folder"},
    {"AbsoluteName",
     [](HostileDescriptionTest& t) {
         t.outsideProgram();
         // The path is a real executable, so only the form of the name can be what refuses it.
         t.makeFile(QStringLiteral("Evil.program"),
                    "Name=" + t.pathOf(QStringLiteral("x/outside.sh")).toUtf8() + "\nGroup=Control demos\n", false);
     },
     HostileCase::Outcome::Skipped, "is not a file name in its folder"},
    {"NameLinksOutside",
     [](HostileDescriptionTest& t) {
         t.outsideProgram();
         // The link has a plain name and lies beside the description, and its target may be
         // executed; what rules it out is that it leads to a file elsewhere.
         ASSERT_TRUE(QFile::link(t.pathOf(QStringLiteral("x/outside.sh")), t.pathOf(QStringLiteral("Evil"))));
         t.describe(QStringLiteral("Evil"));
     },
     HostileCase::Outcome::Skipped, "\"Evil\" is not an executable program file beside it"},
    {"ATwentyMegabyteLine",
     [](HostileDescriptionTest& t) {
         ASSERT_TRUE(QDir(t.pathOf({})).mkpath(QStringLiteral("src/Evil")));
         t.makeFile(QStringLiteral("src/Evil/frmEvil.cpp"), "int x;\n", false);
         // The Source line comes after two lines of 20 MB each. It still has to be read, so
         // cutting a long line must not end the reading of the description.
         t.makeFile(QStringLiteral("Evil.program"),
                    "Name=Evil\nGroup=Control demos\nAbout=" + QByteArray(20 * 1024 * 1024, 'a') +
                        "\nTry=" + QByteArray(20 * 1024 * 1024, 'b') + "\nSource=src/Evil/frmEvil.cpp\n",
                    false);
         t.evilProgram();
     },
     HostileCase::Outcome::Listed, "",
     [](HostileDescriptionTest& t) {
         ASSERT_TRUE(t.choose(QStringLiteral("Evil")));
         const QString about = t.find<QLabel>("about")->text();
         // The limit includes the ellipsis that marks the cut.
         EXPECT_LE(about.size(), 1000);
         EXPECT_TRUE(about.startsWith(QStringLiteral("aaaa")));
         EXPECT_TRUE(about.endsWith(QChar(0x2026))) << "the cut is not marked";
         EXPECT_TRUE(t.find<QLabel>("tryThis")->text().endsWith(QChar(0x2026)));
         // The lines after the long ones are read all the same.
         const auto tabs = tabsOf(t.find<QTabWidget>("sources"));
         ASSERT_EQ(tabs.size(), 1u);
         EXPECT_EQ(tabs[0].second, QStringLiteral("int x;\n"));
     }},
    {"ADescriptionThatIsAFifo",
     [](HostileDescriptionTest& t) {
         // The description itself is the FIFO. It must be passed over without being opened and
         // without a word in the status line, which is what Unseen asks for.
         HostileDescriptionTest::makeFifo(t.pathOf(QStringLiteral("Evil.program")));
         t.evilProgram();
     },
     HostileCase::Outcome::Unseen, ""},
};

INSTANTIATE_TEST_SUITE_P(Descriptions, HostileDescriptionTest, ::testing::ValuesIn(hostileCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(GalleryTest, ListsNothingFromAFolderOthersMayWriteTo) {
    makeProgram(QStringLiteral("Glintor"));
    // Only the folder's permissions change, and the program in it keeps the rules, so an empty
    // list can come from nothing but the folder.
    ASSERT_TRUE(QFile::setPermissions(folder_.path(), QFile::permissions(folder_.path()) | QFile::WriteOther));

    openRecordingGallery();

    EXPECT_EQ(list()->topLevelItemCount(), 0);
    EXPECT_TRUE(emptyNotice()->isVisible());
    auto* skipped = find<QLabel>("skipped");
    EXPECT_TRUE(skipped->isVisible());
    // The empty notice alone would suggest that nothing was built; this line has to give the real
    // reason, with the folder's path.
    EXPECT_EQ(skipped->text(),
              QStringLiteral("Not listed: Nothing is listed from %1: other users may write to it").arg(folder_.path()));
}

TEST_F(GalleryTest, OneLineTellsOfEveryDescriptionNotListed) {
    makeProgram(QStringLiteral("Glintor"));
    // Two descriptions that cannot be listed, for different reasons: one has no Name, the other
    // names a program that has not been made.
    makeFile(QStringLiteral("Nameless.program"), "Group=Control demos\n", false);
    describe(QStringLiteral("Unbuilt"));

    openRecordingGallery();

    auto* skipped = find<QLabel>("skipped");
    // The line counts them, tells the first in full and sums up the others, here "and 1 more". The
    // tool tip holds what the line leaves out.
    EXPECT_EQ(skipped->text(),
              QStringLiteral("Not listed: 2 descriptions, Nameless.program: it names no program; and 1 more"));
    // The tool tip has no-break spaces in it, which are turned into plain ones so that the
    // sentence can be looked for.
    const QString told = QString(skipped->toolTip()).replace(QChar::Nbsp, QLatin1Char(' '));
    EXPECT_TRUE(
        told.contains(QStringLiteral("Unbuilt.program: \"Unbuilt\" is not an executable program file beside it")))
        << told.toStdString();
    EXPECT_TRUE(find<QLabel>("status")->text().isEmpty()) << "the line of the program chosen says nothing of them";
}

// A trace channel that the panel shows what a program writes to.
void expectTraced(const QString& channel, const QWidget& window, const QByteArray& line) {
    // Plays the part of a traced program: it connects to the channel, writes one line and waits
    // until the shown trace has it. The connection succeeds before the gallery's loop has turned,
    // because the system queues it for a listening socket.
    QLocalSocket program;
    program.connectToServer(channel);
    ASSERT_TRUE(program.waitForConnected(5000)) << program.errorString().toStdString();
    // The line end is part of the protocol: lines are told apart by it.
    program.write(line + "\n");
    ASSERT_TRUE(program.waitForBytesWritten(5000));
    EXPECT_TRUE(waitFor([&] { return traceShown(window).contains(QString::fromUtf8(line)); })) << traceText(window);
}

// Another user who binds the names a trace channel might have denies nothing: the channels are
// made in a folder of this user's alone, under names that cannot be guessed.
TEST_F(GalleryTest, ATraceNameTakenAlreadyDeniesNoTrace) {
    if (!inChild()) return;
    // Servers that already listen under names made of this process's id and a number. They live to
    // the end of the test, so the names stay taken throughout.
    std::vector<std::unique_ptr<QLocalServer>> squatters;
    for (int n = 1; n <= 4; ++n) {
        squatters.push_back(std::make_unique<QLocalServer>());
        ASSERT_TRUE(squatters.back()->listen(
            QStringLiteral("forms-trace-%1-%2").arg(QCoreApplication::applicationPid()).arg(n)));
    }
    makeProgram(QStringLiteral("Glintor"));
    openRecordingGallery();
    QTest::mouseClick(find<QPushButton>("traceButton"), Qt::LeftButton);
    ASSERT_EQ(traceChannels_.size(), 1u);
    ASSERT_FALSE(traceChannels_[0].isEmpty()) << traceText(*window_);
    EXPECT_EQ(find<QLabel>("status")->text(), QStringLiteral("Glintor started, with its trace."));
    const QFileInfo folder{QFileInfo(traceChannels_[0]).absolutePath()};
    // The channel must lie in a folder of its own below the temporary folder, not in the temporary
    // folder itself, where other users may make names too.
    EXPECT_NE(folder.absoluteFilePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    EXPECT_EQ(folder.ownerId(), ::getuid());
    // Qt reports the rights of the current user in bits of their own, beside the owner's. Those
    // are masked off, and what is left has to be the owner's three bits, with nothing for group or
    // others.
    EXPECT_EQ(folder.permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    expectTraced(traceChannels_[0], *window_, "frmGlintor loaded");

    // A name taken in that folder all the same is passed over, or taken back.
    const QString next = QFileInfo(traceChannels_[0]).absolutePath() + QStringLiteral("/trace-2");
    squatters.push_back(std::make_unique<QLocalServer>());
    ASSERT_TRUE(squatters.back()->listen(next));
    QTest::mouseClick(find<QPushButton>("traceButton"), Qt::LeftButton);
    ASSERT_EQ(traceChannels_.size(), 2u);
    ASSERT_FALSE(traceChannels_[1].isEmpty()) << traceText(*window_);
    expectTraced(traceChannels_[1], *window_, "frmGlintor shown");
    // Had the line gone to one of the servers that took the names, that server would have a
    // connection waiting.
    for (const auto& squatter : squatters) EXPECT_FALSE(squatter->hasPendingConnections());
}

// Two galleries never share a channels' folder, nor does its name tell whose it is.
TEST_F(GalleryTest, EachGalleryHasAChannelsFolderOfItsOwn) {
    makeProgram(QStringLiteral("Glintor"));
    openRecordingGallery();
    std::vector<QString> otherChannels;
    // A second gallery in the same process, over the same programs and the same cache, so that
    // only the channels' folders can keep the two apart. It is not shown; the click is sent
    // straight to its button.
    GalleryWindow other(
        folder_.path(),
        [&otherChannels](const gallery::Launch& launch) {
            otherChannels.push_back(launch.traceChannel);
            return LaunchOutcome{true, {}};
        },
        cache_.path());
    QTest::mouseClick(find<QPushButton>("traceButton"), Qt::LeftButton);
    QTest::mouseClick(other.findChild<QPushButton*>(QStringLiteral("traceButton")), Qt::LeftButton);

    ASSERT_EQ(traceChannels_.size(), 1u);
    ASSERT_EQ(otherChannels.size(), 1u);
    const QString folder = QFileInfo(traceChannels_[0]).absolutePath();
    const QString otherFolder = QFileInfo(otherChannels[0]).absolutePath();
    EXPECT_NE(folder, otherFolder);
    // The two folders' names must not contain the process id, which anyone could look up.
    for (const QString& channel : {folder, otherFolder})
        EXPECT_FALSE(channel.contains(QString::number(QCoreApplication::applicationPid()))) << channel.toStdString();
}

struct SpoiledProgramCase {
    const char* label;
    std::function<void(const QString& path)> spoil; // what happened to the file after it was listed
};

class FailedStartTest : public GalleryTest, public ::testing::WithParamInterface<SpoiledProgramCase> {};

TEST_P(FailedStartTest, SaysClearlyThatTheProgramDidNotStart) {
    const QString glintor = makeProgram(QStringLiteral("Glintor"));
    openGallery(gallery::startDetachedProgram);
    // Spoiled after the gallery has listed the program, so the checks made on listing have passed
    // and the failure comes from the start itself.
    GetParam().spoil(glintor);

    // Made before the key is sent, since the key's call does not return until the message box has
    // been answered.
    BoxAnswerer answerer;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    ASSERT_TRUE(waitFor([&] { return answerer.seen; })) << "no message box";
    EXPECT_EQ(answerer.title, QStringLiteral("Forms Suite Gallery"));
    EXPECT_EQ(answerer.text, QStringLiteral("Glintor could not be started."));
    EXPECT_TRUE(answerer.informativeText.contains(glintor)) << answerer.informativeText.toStdString();
    EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(window_->isVisible());
    // When the box closes the focus has to go back to the list, and with it the row that was
    // chosen.
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == list(); })) << "the keyboard is lost";
    EXPECT_EQ(currentName(), QStringLiteral("Glintor"));
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, FailedStartTest,
    ::testing::Values(SpoiledProgramCase{"Removed", [](const QString& path) { ASSERT_TRUE(QFile::remove(path)); }},
                      SpoiledProgramCase{"NoLongerExecutable",
                                         [](const QString& path) {
                                             ASSERT_TRUE(
                                                 QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner));
                                         }},
                      SpoiledProgramCase{"NotAProgram",
                                         [](const QString& path) {
                                             QFile file(path);
                                             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                             // Truncating keeps the file's execute permission, but
                                             // what is left is neither a binary nor a script that
                                             // names its interpreter.
                                             file.write("just some words\n");
                                         }}),
    [](const auto& info) { return std::string(info.param.label); });

// The gallery with the programs the build has made, started for real; each is ended when the test is.
class LiveTraceTest : public GalleryTest {
protected:
    // Programs started through this are children of the test, counted and ended by programs_.
    gallery::Starter realStart() { return programs_.starter(); }

    // Starts the program of that name with its trace, as the user would, and waits for its first line.
    void startTraced(const QString& name) {
        ASSERT_TRUE(choose(name)) << name.toStdString();
        // The starter runs inside the click and waits for the program to start, so the count has
        // gone up by one as soon as the click returns. A start that failed would leave it as it
        // was.
        const std::size_t before = programs_.count();
        QTest::mouseClick(find<QPushButton>("traceButton"), Qt::LeftButton);
        ASSERT_EQ(programs_.count(), before + 1) << find<QLabel>("status")->text().toStdString();
        // Reads the tab that is shown, so the start has to bring the new run's tab to the front.
        ASSERT_TRUE(waitLong([this] { return !traceShown(*window_).isEmpty(); })) << name.toStdString();
    }

    void endProgram(std::size_t started) const { programs_.end(started); }

    // A wait for what a loaded machine, or the sanitizers' build, may take long to show.
    static bool waitLong(const std::function<bool()>& condition) {
        // Two minutes instead of waitFor's ten seconds; otherwise the same loop, with the
        // condition looked at before the deadline.
        QDeadlineTimer deadline(120000);
        while (!condition()) {
            if (deadline.hasExpired()) return false;
            QTest::qWait(20);
        }
        return true;
    }

    QToolButton* control(const char* name) const { return find<QToolButton>(name); }
    QString heading() const { return find<QLabel>("traceHeading")->text(); }
    // The lines that wait while the trace is paused, as its heading says.
    qint64 waiting() const {
        // The number is written in the user's locale, so its groups may be split by a comma, a dot
        // or one of several spaces; what is not a digit is removed before it is read, and "20,000"
        // becomes 20000. A heading that does not say paused gives 0.
        static const QRegularExpression said(QStringLiteral("paused: ([\\d,.\\s\u00A0\u202F]+) lines wait"));
        const QRegularExpressionMatch match = said.match(heading());
        return match.hasMatch() ? match.captured(1).remove(QRegularExpression(QStringLiteral("\\D"))).toLongLong() : 0;
    }
    // The model behind the view, which may be a filter over the trace's own. Row numbers are
    // therefore those of the lines shown. A run must be open.
    QAbstractItemModel* lines() const { return traceView(*window_)->model(); }
    QModelIndex line(int row) const { return lines()->index(row, 0); }
    // Clicks a line of the trace, or goes to it with the arrow keys and presses Enter.
    void chooseLine(int row, bool byKeyboard) const {
        QListView* view = traceView(*window_);
        // Brought into view first, as the rectangle of a row out of sight lies outside the
        // viewport and the click would miss it.
        view->scrollTo(line(row));
        if (!byKeyboard) {
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(line(row)).center());
            return;
        }
        // Steps one row at a time, as a user does. With no current row the index is -1, so the
        // first loop begins at the top.
        view->setFocus();
        while (view->currentIndex().row() < row) QTest::keyClick(view, Qt::Key_Down);
        while (view->currentIndex().row() > row) QTest::keyClick(view, Qt::Key_Up);
        QTest::keyClick(view, Qt::Key_Return);
    }

    // Belongs to the derived fixture, so it goes before the window does, and the programs are
    // ended while the gallery still exists.
    TestsPrograms programs_;
};

// Fetchly's image grows 100 twips a tick, and springs back to 1455 once it reaches 3000: the
// heights in the order the trace wrote them, and whether each follows the one before.
std::vector<int> heightsIn(const QStringList& trace) {
    // Takes the number after the equals sign whatever the indentation, so "  Form1.Image1.Height =
    // 1555" gives 1555. Other lines are passed over and the order is kept.
    std::vector<int> heights;
    for (const QString& line : trace)
        if (line.trimmed().startsWith(QStringLiteral("Form1.Image1.Height = ")))
            heights.push_back(line.section(QLatin1Char('='), 1).trimmed().toInt());
    return heights;
}

// Every line the run's trace keeps, its repeats unfolded: how many ticks a batch brings, and so
// what folds on screen, depends on the machine's load.
QStringList traceKept(const QListView* trace) {
    // The view may show the model through the filter of kinds or directly, so the filter is taken
    // off when there is one. With a model of another class the result is empty. The trace itself
    // must not be null.
    const auto* filter = qobject_cast<const QSortFilterProxyModel*>(trace->model());
    const auto* model = qobject_cast<const gallery::TraceModel*>(filter ? filter->sourceModel() : trace->model());
    if (model == nullptr) return {};
    QString text;
    QTextStream out(&text);
    model->write(out);
    // The stream buffers, so text is complete only after the flush.
    out.flush();
    return text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// Each height is 100 more than the one before, or 1455 after one of at least 3000: 2955, 3055,
// 1455, 1555 passes, and leaving out 3055 makes it fail. A list with fewer than two heights
// passes, so callers check separately that there are any.
bool eachFollows(const std::vector<int>& heights) {
    for (std::size_t i = 1; i < heights.size(); ++i)
        if (heights[i] != heights[i - 1] + 100 && !(heights[i - 1] >= 3000 && heights[i] == 1455)) return false;
    return true;
}

// Answers the next save dialog with the path once it shows, and presses Enter in it.
class SaveAnswerer {
public:
    // Works like BoxAnswerer and also has to exist before the click that opens the dialog. It
    // finds the name field by the object name that Qt's own dialog gives it, which is why main
    // turns native dialogs off.
    explicit SaveAnswerer(const QString& path) {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this, path] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || !dialog->isVisible()) return;
            timer_.stop();
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            ASSERT_NE(name, nullptr);
            // Set rather than typed, so that no completion pops up over the dialog.
            name->setText(path);
            // The dialog closes and the gallery writes the file after this key; the click that
            // opened the dialog returns only then.
            QTest::keyClick(name, Qt::Key_Return);
            seen = true;
        });
        timer_.start();
    }
    bool seen = false;

private:
    QTimer timer_;
};

TEST_F(LiveTraceTest, PauseHoldsTheTraceShownAndKeepsEveryLineThatComesMeanwhile) {
    openBuiltGallery(realStart());
    startTraced(QStringLiteral("Fetchly"));
    ASSERT_TRUE(waitLong([this] { return heightsIn(traceKept(traceView(*window_))).size() >= 3; }))
        << traceText(*window_);

    QTest::mouseClick(control("tracePause"), Qt::LeftButton);
    EXPECT_TRUE(control("tracePause")->isChecked());
    // Both are taken after the click with no turn of the event loop in between, so they describe
    // the same moment: held is what the user sees, heldHeights how many ticks are kept.
    const QStringList held = traceShown(*window_);
    const std::size_t heldHeights = heightsIn(traceKept(traceView(*window_))).size();
    // Fetchly goes on: its lines wait, and the trace shown stays as it was.
    ASSERT_TRUE(waitLong([this] { return waiting() >= 60; })) << heading().toStdString();
    EXPECT_EQ(traceShown(*window_), held);
    // At least 60 lines. A tick writes three, the handler's and the two sizes, so 60 lines hold
    // about 20 heights; that is where the division by 3 below comes from.
    const qint64 waited = waiting();

    QTest::mouseClick(control("tracePause"), Qt::LeftButton);
    EXPECT_TRUE(waitFor([this] { return !heading().contains(QStringLiteral("paused")); })) << heading().toStdString();
    // Ended before saving, so that the file has a definite last line.
    endProgram(0);
    ASSERT_TRUE(waitLong([this] { return traceShown(*window_).endsWith(QStringLiteral("(Fetchly has ended)")); }));

    // The whole trace, saved with its repeats unfolded, has every tick: none is missing around the pause.
    const QString saved = pathOf(QStringLiteral("Fetchly trace.txt"));
    SaveAnswerer answerer(saved);
    QTest::mouseClick(control("traceSave"), Qt::LeftButton);
    ASSERT_TRUE(answerer.seen) << "no save dialog";
    QFile file(saved);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList written = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const std::vector<int> heights = heightsIn(written);
    // Counts the ticks from before the pause and those that waited during it. With 3 heights held
    // and 60 lines waiting there must be at least 23 in the file. Lines that came after waited was
    // read only add to them.
    EXPECT_GE(static_cast<qint64>(heights.size()), static_cast<qint64>(heldHeights) + waited / 3)
        << written.join(QLatin1Char('\n')).toStdString();
    ASSERT_FALSE(heights.empty());
    // The image starts at 1455, so the first tick writes 1555; the file has to begin with the
    // first tick.
    EXPECT_EQ(heights.front(), 1555);
    EXPECT_TRUE(eachFollows(heights)) << written.join(QLatin1Char('\n')).toStdString();
    // These words are in the line that tells of old lines dropped. If it were there, the heights
    // could not be complete.
    EXPECT_FALSE(written.join(QLatin1Char('\n')).contains(QStringLiteral("let go")));
    EXPECT_EQ(written.front(), QStringLiteral("Form1 loaded"));
    EXPECT_EQ(written.back(), QStringLiteral("(Fetchly has ended)"));
}

TEST_F(LiveTraceTest, ATickThatRepeatsFoldsIntoOneLineWhoseCountGoesUpAndOpens) {
    openBuiltGallery(realStart());
    startTraced(QStringLiteral("Fetchly"));
    // The last folded tick, and the number of ticks it stands for.
    const auto fold = [this]() -> std::pair<int, int> {
        // Searches from the end for a fold whose own first line is the timer's handler. FoldRole
        // gives how often the line repeats and LineRole the line without the mark and the count;
        // {-1, 0} means there is no such fold yet.
        for (int row = lines()->rowCount() - 1; row >= 0; --row)
            if (const int count = line(row).data(gallery::TraceModel::FoldRole).toInt();
                count > 0 && line(row).data(gallery::TraceModel::LineRole) == QStringLiteral("Form1.Timer1_Timer"))
                return {row, count};
        return {-1, 0};
    };
    ASSERT_TRUE(waitLong([&] { return fold().second >= 3; })) << traceText(*window_);
    // The same line counts on (once the image springs back, a new fold begins, and is watched instead).
    auto [row, count] = fold();
    // True when the same row shows a higher count than before, and the text ends in that very
    // count. If the last fold is now in another row, row and count start over from there, and the
    // next poll compares with the new one.
    ASSERT_TRUE(waitLong([&] {
        const auto [now, counted] = fold();
        if (now != row) std::tie(row, count) = std::pair{now, counted};
        return now == row && counted > count &&
               line(row).data().toString().endsWith(QStringLiteral("\u00D7 %1").arg(counted));
    })) << traceText(*window_);

    // Paused so that neither the fold nor the number of rows changes while they are read.
    QTest::mouseClick(control("tracePause"), Qt::LeftButton);
    const auto [held, repeats] = fold();
    const int shown = lines()->rowCount();
    // Chosen with the arrow keys, which leaves the view with the focus and the fold as its current
    // row; Right then opens it.
    chooseLine(held, true);
    QTest::keyClick(traceView(*window_), Qt::Key_Right);
    // Open, the fold shows each tick with its lines, indented under it, the heights one after another.
    ASSERT_EQ(lines()->rowCount(), shown + 3 * repeats) << traceText(*window_);
    QStringList inside;
    // Opening a fold of n ticks adds 3 * n rows directly under it, so 4 ticks add 12. Each is
    // indented by two spaces after the two that are the mark's place, hence the four before the
    // line's own text.
    for (int i = 0; i < 3 * repeats; ++i) {
        const QModelIndex under = line(held + 1 + i);
        inside.append(under.data(gallery::TraceModel::LineRole).toString());
        EXPECT_EQ(under.data().toString(), QStringLiteral("    ") + inside.back());
    }
    // Within a tick the rows come as handler, height, width, at 3i, 3i + 1 and 3i + 2. The heights
    // are checked together below.
    for (int i = 0; i < repeats; ++i) {
        EXPECT_EQ(inside[3 * i], QStringLiteral("Form1.Timer1_Timer"));
        EXPECT_TRUE(inside[3 * i + 2].startsWith(QStringLiteral("  Form1.Image1.Width = ")))
            << inside[3 * i + 2].toStdString();
    }
    const std::vector<int> heights = heightsIn(inside);
    EXPECT_EQ(static_cast<int>(heights.size()), repeats);
    EXPECT_TRUE(eachFollows(heights)) << inside.join(QLatin1Char('\n')).toStdString();
    // Left closes the fold again and the trace has as many rows as before.
    QTest::keyClick(traceView(*window_), Qt::Key_Left);
    EXPECT_EQ(lines()->rowCount(), shown);
}

TEST_F(LiveTraceTest, FindGoesToTheNextLineThatHoldsTheTextAndToTheOneBefore) {
    openBuiltGallery(realStart());
    startTraced(QStringLiteral("Tickwen"));
    ASSERT_TRUE(waitLong([this] { return traceShown(*window_).size() == 7; })) << traceText(*window_);
    // Puts the cursor on the first line, so that the rows found below do not depend on where it
    // was.
    chooseLine(0, true);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    ASSERT_EQ(QApplication::focusWidget(), find<QLineEdit>("traceFind"));
    // In capitals, while the trace has chkColors: the search does not mind the case.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("CHK"));
    struct Step {
        int key;
        Qt::KeyboardModifiers modifiers;
        int row; // the line found
    };
    // Lines 2 and 3 name chkColors; the search goes round at either end.
    const Step steps[] = {{Qt::Key_Return, {}, 2},
                          {Qt::Key_F3, {}, 3},
                          {Qt::Key_F3, {}, 2},
                          {Qt::Key_F3, Qt::ShiftModifier, 3},
                          {Qt::Key_Return, Qt::ShiftModifier, 2}};
    // The first Return finds row 2, the first line with the text after row 0, so typing alone has
    // not moved the cursor. The third step goes from row 3 round to row 2, and the fourth back
    // round to row 3.
    for (const Step& step : steps) {
        QTest::keyClick(find<QLineEdit>("traceFind"), static_cast<Qt::Key>(step.key), step.modifiers);
        EXPECT_EQ(traceView(*window_)->currentIndex().row(), step.row) << step.key;
        EXPECT_TRUE(find<QLabel>("traceFindState")->text().isEmpty());
    }
    QTest::keyClicks(find<QLineEdit>("traceFind"), QStringLiteral("nowhere"));
    QTest::keyClick(find<QLineEdit>("traceFind"), Qt::Key_Return);
    // A search that finds nothing leaves the cursor on the last line found.
    EXPECT_EQ(traceView(*window_)->currentIndex().row(), 2);
    EXPECT_EQ(find<QLabel>("traceFindState")->text(), QStringLiteral("Not found"));
}

TEST_F(LiveTraceTest, TheKindsChosenAreTheLinesShown) {
    openBuiltGallery(realStart());
    startTraced(QStringLiteral("Tickwen"));
    ASSERT_TRUE(waitLong([this] { return traceShown(*window_).size() == 7; })) << traceText(*window_);
    const QStringList whole = traceShown(*window_);
    // Each choice from the menu, by its access key, as the keyboard makes it.
    const auto chooseKind = [this](Qt::Key key) {
        // Queued before the click, because the click opens the menu and does not return until it
        // is closed. The key is then sent from the menu's own event loop.
        QTimer::singleShot(0, [key] { QTest::keyClick(QApplication::activePopupWidget(), key); });
        QTest::mouseClick(control("traceKinds"), Qt::LeftButton);
    };
    chooseKind(Qt::Key_E);
    // Each key turns one kind off. E takes out the handlers' lines, rows 1, 3 and 5; P then takes
    // the property lines, rows 2 and 4; F takes the form's own, rows 0 and 6, and nothing is left.
    EXPECT_EQ(traceShown(*window_), (QStringList{whole[0], whole[2], whole[4], whole[6]}));
    chooseKind(Qt::Key_P);
    EXPECT_EQ(traceShown(*window_), (QStringList{whole[0], whole[6]}));
    chooseKind(Qt::Key_F);
    EXPECT_TRUE(traceShown(*window_).isEmpty()) << traceText(*window_);
    // The same keys again turn the kinds on, and the trace has to come back whole and in its
    // order: hiding a line does not drop it.
    for (const Qt::Key key : {Qt::Key_E, Qt::Key_P, Qt::Key_F}) chooseKind(key);
    EXPECT_EQ(traceShown(*window_), whole);
}

TEST_F(LiveTraceTest, TwoTracedProgramsKeepTwoWholeTracesInTabsOfTheirOwn) {
    openBuiltGallery(realStart());
    startTraced(QStringLiteral("Tickwen"));
    const QStringList tickwen = tickwenOpening();
    ASSERT_TRUE(waitLong([&] { return traceShown(*window_) == tickwen; })) << traceText(*window_);
    startTraced(QStringLiteral("Glintor"));
    const QStringList glintor{QStringLiteral("frmGlintor loaded"), QStringLiteral("frmGlintor shown")};
    // The second start brings its own tab to the front, and none of Tickwen's lines may be in it.
    ASSERT_TRUE(waitLong([&] { return traceShown(*window_) == glintor; })) << traceText(*window_);
    auto* runs = find<QTabWidget>("traceRuns");
    ASSERT_EQ(runs->count(), 2);
    EXPECT_EQ(runs->tabText(0), QStringLiteral("Tickwen"));
    EXPECT_EQ(runs->tabText(1), QStringLiteral("Glintor"));

    endProgram(0);
    // The program in the tab behind ends: the tab's title tells it, while the tab shown stays the
    // same.
    ASSERT_TRUE(waitLong([&] { return runs->tabText(0) == QStringLiteral("Tickwen (ended)"); }));
    EXPECT_EQ(traceShown(*window_), glintor) << "the tab shown stays Glintor's";
    endProgram(1);
    ASSERT_TRUE(waitLong([&] { return runs->tabText(1) == QStringLiteral("Glintor (ended)"); }));
    const auto showTab = [runs](int index) {
        // tabRect is in the tab bar's coordinates, so the click goes to the bar and not to the tab
        // widget.
        QTest::mouseClick(runs->tabBar(), Qt::LeftButton, {}, runs->tabBar()->tabRect(index).center());
    };
    showTab(0);
    EXPECT_EQ(heading(), QStringLiteral("Trace of Tickwen"));
    EXPECT_EQ(traceShown(*window_), tickwen + QStringList{QStringLiteral("(Tickwen has ended)")});
    showTab(1);
    EXPECT_EQ(heading(), QStringLiteral("Trace of Glintor"));
    EXPECT_EQ(traceShown(*window_), glintor + QStringList{QStringLiteral("(Glintor has ended)")});
    // A tab closes from its close button, or with Ctrl+W; the other stays.
    QTest::mouseClick(runs->tabBar()->tabButton(0, QTabBar::RightSide), Qt::LeftButton);
    ASSERT_EQ(runs->count(), 1);
    EXPECT_EQ(heading(), QStringLiteral("Trace of Glintor"));
    // The trace is given the focus so that Ctrl+W arrives where a user's key would. Closing the
    // last tab brings back the plain heading and the notice for an empty panel.
    traceView(*window_)->setFocus();
    QTest::keyClick(traceView(*window_), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(runs->count(), 0);
    EXPECT_EQ(heading(), QStringLiteral("Trace"));
    EXPECT_TRUE(find<QLabel>("tracePlaceholder")->isVisible());
}

TEST_F(LiveTraceTest, ClearEmptiesTheTraceShownAndTheProgramsLinesGoOnComing) {
    openBuiltGallery(realStart());
    startTraced(QStringLiteral("Fetchly"));
    ASSERT_TRUE(waitLong([this] { return heightsIn(traceKept(traceView(*window_))).size() >= 2; }))
        << traceText(*window_);
    ASSERT_EQ(traceShown(*window_).value(0), QStringLiteral("Form1 loaded"));
    QTest::mouseClick(control("traceClear"), Qt::LeftButton);
    // Checked straight after the click with no turn of the event loop in between, so no new line
    // can have come yet.
    EXPECT_EQ(lines()->rowCount(), 0);
    ASSERT_TRUE(waitLong([this] { return heightsIn(traceKept(traceView(*window_))).size() >= 2; }))
        << traceText(*window_);
    const QStringList kept = traceKept(traceView(*window_));
    // Read from the model and not from the view: the old lines must be gone, not merely hidden.
    // The heights that follow must still have no gap among them.
    EXPECT_FALSE(kept.contains(QStringLiteral("Form1 loaded"))) << traceText(*window_);
    EXPECT_TRUE(eachFollows(heightsIn(kept))) << kept.join(QLatin1Char('\n')).toStdString();
}

// The last count a line of the flood's shows.
qint64 lastCount(const QAbstractItemModel* lines) {
    // Looks from the end for a line that sets a Caption and takes what stands between its quotes,
    // so Caption = "20000" gives 20000. Without such a line the result is 0, which the waits read
    // as not there yet.
    for (int row = lines->rowCount() - 1; row >= 0; --row) {
        const QString line = lines->index(row, 0).data(gallery::TraceModel::LineRole).toString();
        if (line.contains(QStringLiteral(".Caption = \""))) return line.section(QLatin1Char('"'), 1, 1).toLongLong();
    }
    return 0;
}

TEST_F(LiveTraceTest, AFloodOfTenThousandLinesASecondHoldsUpNeitherTheProgramNorTheGallery) {
    // Copied next to a description in the test's folder, since the gallery lists only programs
    // that lie beside theirs. The copy keeps the permission to execute.
    ASSERT_TRUE(QFile::copy(QStringLiteral(FLOOD_PROGRAM), pathOf(QStringLiteral("Flood"))));
    describe(QStringLiteral("Flood"));
    openGallery(realStart());
    // The gallery's own event loop, watched: a timer's turns, and the longest wait between two.
    QElapsedTimer clock;
    clock.start();
    qint64 lastTurn = 0, longestWait = 0, turns = 0;
    QTimer watch;
    watch.setInterval(10);
    // Measures how long the event loop was busy with other things. Turns at 0, 10 and 250 ms give
    // a longest wait of 240 ms. The watch starts before the program does, so the start is measured
    // as well.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        longestWait = std::max(longestWait, clock.elapsed() - lastTurn);
        lastTurn = clock.elapsed();
        ++turns;
    });
    watch.start();
    startTraced(QStringLiteral("Flood"));

    // The program's own count advances as the trace shows it.
    ASSERT_TRUE(waitLong([this] { return lastCount(lines()) >= 20000; })) << traceText(*window_);
    // Count and time are read together here and again at the end; the rate printed below is their
    // difference.
    const qint64 startCount = lastCount(lines());
    const qint64 startTime = clock.elapsed();
    // The gallery answers the user meanwhile: Pause holds the trace shown, and the program goes on.
    QTest::mouseClick(control("tracePause"), Qt::LeftButton);
    ASSERT_TRUE(waitFor([this] { return heading().contains(QStringLiteral("paused")); })) << heading().toStdString();
    const qint64 heldCount = lastCount(lines());
    ASSERT_TRUE(waitLong([this] { return waiting() >= 20000; })) << heading().toStdString();
    // While 20000 lines or more wait, the trace shown must not have moved on.
    EXPECT_EQ(lastCount(lines()), heldCount);
    QTest::mouseClick(control("tracePause"), Qt::LeftButton);
    ASSERT_TRUE(waitLong([&] { return lastCount(lines()) > heldCount + 40000; })) << traceText(*window_);
    // The count reached is at least 40000 beyond the one held, so the lines that waited have been
    // taken in and others after them.
    const qint64 endCount = lastCount(lines());
    const qint64 endTime = clock.elapsed();
    // A find answers too, over the many lines shown.
    find<QLineEdit>("traceFind")->setFocus();
    QTest::keyClicks(find<QLineEdit>("traceFind"), QStringLiteral("lblEven"));
    QTest::keyClick(find<QLineEdit>("traceFind"), Qt::Key_Return);
    EXPECT_TRUE(traceView(*window_)
                    ->currentIndex()
                    .data(gallery::TraceModel::LineRole)
                    .toString()
                    .contains(QStringLiteral("lblEven")));
    // What is kept stays bounded, and the first line says that the oldest went.
    ASSERT_TRUE(waitLong([this] { return line(0).data().toString().contains(QStringLiteral("earlier lines let go")); }))
        << line(0).data().toString().toStdString();
    // An upper bound on the rows shown, however many lines have come by now. The row that says
    // what was let go is one of them.
    EXPECT_LE(lines()->rowCount(), 50000 + 5000 + 1);
    const double seconds = static_cast<double>(endTime - startTime) / 1000;
    std::cout << "The flood's count went on at "
              << static_cast<qint64>(static_cast<double>(endCount - startCount) / seconds)
              << " lines a second, pause included; the gallery's loop turned " << turns
              << " times at 10 ms, its longest wait " << longestWait << " ms" << std::endl;
    // The speed and the longest wait go into GoogleTest's report and the output. They are not
    // compared with a limit, as they depend on the machine.
    RecordProperty("linesPerSecond", static_cast<int>(static_cast<double>(endCount - startCount) / seconds));
    RecordProperty("longestWaitMs", static_cast<int>(longestWait));
}

// Each handler that a program wires in its layout: the form, the control (Form for the form's own
// events), the event, and the class and function that the wiring names, with its parameters.
struct Handler {
    QString program;
    QString form;
    QString control;
    QString event;
    QString formClass;
    QString function;
    QStringList parameters;
    // The trace's line for it, as the runtime writes it, with a value for each argument.
    QString line() const {
        // A Timer event of Timer1 on Form1 gives "Form1.Timer1_Timer", and a parameter called
        // Index would add " Index=1". For the form's own events the control is the word Form, as
        // in "frmTickwen.Form_Load".
        QString text = form + QLatin1Char('.') + control + QLatin1Char('_') + event;
        for (const QString& parameter : parameters) text += QStringLiteral(" %1=1").arg(parameter);
        return text;
    }
};

QString readText(const QString& path) {
    QFile file(path);
    // A file that cannot be read gives an empty text, in which the searches below find nothing.
    return file.open(QIODevice::ReadOnly | QIODevice::Text) ? QString::fromUtf8(file.readAll()) : QString();
}

// Reads the handlers out of the program's headers rather than keeping a list of them, so a program
// that gains a handler is covered without a change here.
std::vector<Handler> handlersOf(const QString& program) {
    std::vector<Handler> found;
    const QDir folder(QStringLiteral(PROGRAMS_SOURCE "/") + program);
    for (const QString& header : folder.entryList({QStringLiteral("*.h")}, QDir::Files, QDir::Name)) {
        const QString text = readText(folder.filePath(header));
        // Takes the class derived from forms::Form and the first quoted text after it, which has
        // to be its .Name. That name, not the class's, begins the trace's lines. A header without
        // such a class is passed over.
        const QRegularExpressionMatch form =
            QRegularExpression(
                QStringLiteral("class\\s+(\\w+)\\s*:\\s*public\\s+forms::Form[^\"]*\\.Name\\s*=\\s*\"(\\w+)\""))
                .match(text);
        if (!form.hasMatch()) continue;
        // Matches assignments such as "Timer1.Timer = &Form1::Timer1_Timer;": control, event,
        // class and function. Without a control and its dot the event is the form's own, and the
        // control becomes Form.
        static const QRegularExpression wiring(QStringLiteral("(?:\\b(\\w+)\\.)?\\b(\\w+) = &(\\w+)::(\\w+);"));
        for (auto match = wiring.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch wired = match.next();
            Handler handler{program,
                            form.captured(2),
                            wired.captured(1).isEmpty() ? QStringLiteral("Form") : wired.captured(1),
                            wired.captured(2),
                            wired.captured(3),
                            wired.captured(4),
                            {}};
            // The names of the parameters are in the function's declaration, so that is searched
            // for in the same header. Without a match the list of parameters stays empty.
            const QRegularExpressionMatch declared =
                QRegularExpression(QStringLiteral("\\b%1\\(([^)]*)\\);").arg(handler.function)).match(text);
            // The last word of each parameter is its name: from "int& Cancel" the split at spaces,
            // & and * leaves Cancel.
            for (const QString& parameter : declared.captured(1).split(QLatin1Char(','), Qt::SkipEmptyParts))
                handler.parameters.append(
                    parameter.trimmed().section(QRegularExpression(QStringLiteral("[\\s&*]+")), -1));
            found.push_back(handler);
        }
    }
    return found;
}

// The file shown in the source and the lines marked in it, and whether the first of them shows.
struct Marked {
    QString file;
    QString lines;
    bool firstShows = false;
};

Marked markedIn(QTabWidget* sources) {
    auto* page = qobject_cast<QPlainTextEdit*>(sources->currentWidget());
    // The name of the tab is filled in even when the page has no marks, so a caller can tell which
    // file is shown.
    Marked marked{sources->tabText(sources->currentIndex()), {}};
    if (page == nullptr) return marked;
    for (const QTextEdit::ExtraSelection& selection : page->extraSelections()) {
        // A page may have selections for other reasons; only those that carry the property of the
        // handler's mark count.
        if (!selection.format.hasProperty(gallery::shownLinesMark)) continue;
        // A QTextCursor gives line breaks as paragraph separators, which are turned back so that
        // the first and the last line can be picked out.
        marked.lines = selection.cursor.selectedText().replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
        QTextCursor first(page->document());
        first.setPosition(selection.cursor.selectionStart());
        // Both rectangles are in the viewport's coordinates. The middle of the first marked line
        // has to be inside, so a line of which only the edge shows does not count.
        marked.firstShows = page->viewport()->rect().contains(page->cursorRect(first).center());
    }
    return marked;
}

// Every handler of every program: its trace line, clicked or chosen with Enter, and the line a
// handler's code wrote under it, lead to the handler's definition, marked and scrolled into view.
TEST_F(LiveTraceTest, EveryHandlerOfEveryProgramIsFoundFromItsTraceLine) {
    // None of the programs is run. The test keeps the channel of each start and writes the trace
    // lines itself, so handlers are covered that would need particular input to run.
    openBuiltGallery([this](const gallery::Launch& launch) {
        traceChannels_.push_back(launch.traceChannel);
        return LaunchOutcome{true, {}};
    });
    // Each program is a folder of its own with its CMake call.
    QStringList programs;
    for (const QString& folder :
         QDir(QStringLiteral(PROGRAMS_SOURCE)).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo::exists(QStringLiteral(PROGRAMS_SOURCE "/%1/CMakeLists.txt").arg(folder)))
            programs.append(folder);
    ASSERT_EQ(programs.size(), 26) << programs.join(QLatin1Char(' ')).toStdString();
    auto* sources = find<QTabWidget>("sources");
    int handlers = 0;
    for (const QString& program : programs) {
        SCOPED_TRACE(program.toStdString());
        // An empty table would let the loop below pass without checking anything, hence the
        // assertion after it.
        const std::vector<Handler> table = handlersOf(program);
        ASSERT_FALSE(table.empty()) << "no handlers found in the source of " << program.toStdString();
        // A program of another's chosen first, so that the line must bring its program's source.
        ASSERT_TRUE(choose(program));
        QTest::mouseClick(find<QPushButton>("traceButton"), Qt::LeftButton);
        // The program next to it in the argument is the first of the folder, or the last when the
        // first is being tested.
        ASSERT_TRUE(choose(program == programs.front() ? programs.back() : programs.front()));
        QLocalSocket writer;
        writer.connectToServer(traceChannels_.back());
        ASSERT_TRUE(writer.waitForConnected(5000));
        for (const Handler& handler : table)
            writer.write((handler.line() + QStringLiteral("\n  %1.Tag = \"set\"\n").arg(handler.form)).toUtf8());
        ASSERT_TRUE(writer.waitForBytesWritten(5000));
        // Two rows for each handler, its own line and the one written inside it: handler i has the
        // rows 2i and 2i + 1. Both have to lead to the same definition.
        ASSERT_TRUE(waitFor([&] { return lines()->rowCount() == static_cast<int>(2 * table.size()); }))
            << traceText(*window_);
        for (std::size_t i = 0; i < table.size(); ++i) {
            const Handler& handler = table[i];
            SCOPED_TRACE(handler.line().toStdString());
            // The file that holds "Class::function(", searched in the source files themselves,
            // gives an expected answer that does not depend on the gallery.
            QString definedIn;
            const QString signature = handler.formClass + QStringLiteral("::") + handler.function + QLatin1Char('(');
            for (const QString& file :
                 QDir(QStringLiteral(PROGRAMS_SOURCE "/") + program).entryList({QStringLiteral("*.cpp")}))
                if (readText(QStringLiteral(PROGRAMS_SOURCE "/") + program + QLatin1Char('/') + file)
                        .contains(signature))
                    definedIn = file;
            for (const int row : {static_cast<int>(2 * i), static_cast<int>(2 * i + 1)}) {
                for (const bool byKeyboard : {false, true}) {
                    // Back to the first tab before each choice, so that a file left open by the
                    // last one is not taken for a result.
                    sources->setCurrentIndex(0);
                    chooseLine(row, byKeyboard);
                    const Marked marked = markedIn(sources);
                    EXPECT_EQ(currentName(), program);
                    EXPECT_EQ(marked.file, definedIn);
                    EXPECT_TRUE(marked.lines.section(QLatin1Char('\n'), 0, 0).contains(signature))
                        << marked.lines.toStdString();
                    EXPECT_TRUE(marked.lines.endsWith(QLatin1Char('}'))) << marked.lines.toStdString();
                    EXPECT_TRUE(marked.firstShows);
                }
            }
            ++handlers;
        }
    }
    // A lower bound over the whole suite, in case the patterns in handlersOf() stop matching some
    // of the wirings.
    EXPECT_GE(handlers, 70);
}

// A line written outside any handler leads to the program's start-up procedure when it has one;
// in a program that starts from a form such a line is the runtime's, and leads nowhere.
TEST_F(LiveTraceTest, ALineOutsideAnyHandlerLeadsToTheStartUpProcedure) {
    openBuiltGallery([this](const gallery::Launch& launch) {
        traceChannels_.push_back(launch.traceChannel);
        return LaunchOutcome{true, {}};
    });
    auto* sources = find<QTabWidget>("sources");
    // The lines are written by the test through the channel, as above; file is null where no code
    // is to be shown.
    struct Case {
        const char* program;
        QByteArray lines;
        const char* file; // where the line leads, or none
    };
    const Case cases[] = {
        {"Lullwheel", "Form1 loaded\nForm1 shown\nForm1.Circle(3345, 1515, 1200, 0x00C0FF10)\n", "Module1.cpp"},
        {"Glintor", "frmGlintor loaded\nfrmGlintor shown\nfrmGlintor.Refresh()\n", nullptr},
    };
    for (const Case& given : cases) {
        SCOPED_TRACE(given.program);
        ASSERT_TRUE(choose(QString::fromLatin1(given.program)));
        QTest::mouseClick(find<QPushButton>("traceButton"), Qt::LeftButton);
        QLocalSocket writer;
        writer.connectToServer(traceChannels_.back());
        ASSERT_TRUE(writer.waitForConnected(5000));
        writer.write(given.lines);
        ASSERT_TRUE(writer.waitForBytesWritten(5000));
        // Three lines, of which the first and the last are tried: row 0 with the mouse, row 2 with
        // the keyboard.
        ASSERT_TRUE(waitFor([&] { return lines()->rowCount() == 3; })) << traceText(*window_);
        for (const int row : {0, 2}) {
            sources->setCurrentIndex(0);
            chooseLine(row, row == 2);
            const Marked marked = markedIn(sources);
            if (given.file == nullptr) {
                EXPECT_TRUE(marked.lines.isEmpty()) << marked.lines.toStdString();
                // A line that leads nowhere must leave the status of the start as it was.
                EXPECT_TRUE(find<QLabel>("status")->text().endsWith(QStringLiteral("started, with its trace.")))
                    << find<QLabel>("status")->text().toStdString();
                continue;
            }
            EXPECT_EQ(marked.file, QString::fromLatin1(given.file));
            // The mark has to cover Main from its first line to its closing brace, with the first
            // line in view.
            EXPECT_TRUE(marked.lines.startsWith(QStringLiteral("void Main() {"))) << marked.lines.toStdString();
            EXPECT_TRUE(marked.lines.endsWith(QLatin1Char('}')));
            EXPECT_TRUE(marked.firstShows);
        }
    }
}

// Step with no program running starts the chosen one held before its first handler, whose code
// the source shows; each Step lets one handler run and holds the program before the next, and Run
// lets it go on. The speed chosen goes to the program too, whose trace says so at its start.
TEST_F(LiveTraceTest, StepHoldsTheProgramBeforeEachHandlerAndShowsItInTheSource) {
    openBuiltGallery(realStart());
    ASSERT_TRUE(choose(QStringLiteral("Tickwen")));
    auto* speed = find<QComboBox>("speed");
    // Chosen by the item's data rather than its text, so that a new wording of the speeds does not
    // matter.
    speed->setCurrentIndex(speed->findData(10));
    auto* sources = find<QTabWidget>("sources");
    // Waits for two things to be true in one poll: the trace has the line that tells of the hold,
    // and the source shows the definition, marked and in view. The line is trimmed because a
    // handler that runs inside another has it indented.
    const auto heldIn = [&](const QString& handler, const QString& definition) {
        return waitLong([&] {
            const Marked marked = markedIn(sources);
            const QString held =
                QStringLiteral("held before %1 (Step runs it, Run lets the program go on)").arg(handler);
            const QStringList lines = traceShown(*window_);
            return std::any_of(lines.begin(), lines.end(),
                               [&](const QString& line) { return line.trimmed() == held; }) &&
                   marked.lines.startsWith(definition) && marked.firstShows;
        });
    };
    QTest::mouseClick(find<QPushButton>("stepButton"), Qt::LeftButton);
    ASSERT_EQ(programs_.count(), 1u) << find<QLabel>("status")->text().toStdString();
    ASSERT_TRUE(heldIn(QStringLiteral("frmTickwen.Form_Load"), QStringLiteral("void frmTickwen::Form_Load() {")))
        << traceText(*window_);
    const QStringList opening = traceShown(*window_);
    // Fatal, since the first line is read by its index next.
    ASSERT_GE(opening.size(), 2);
    EXPECT_TRUE(opening[0].startsWith(QStringLiteral("slow motion: "))) << traceText(*window_);
    // The program is held inside the loading of its form, so the form cannot have been shown yet.
    EXPECT_FALSE(traceShown(*window_).contains(QStringLiteral("frmTickwen shown")));
    // Load sets a check box's Value, whose Click runs inside it and waits in turn.
    QTest::mouseClick(find<QPushButton>("stepButton"), Qt::LeftButton);
    ASSERT_TRUE(
        heldIn(QStringLiteral("frmTickwen.chkColors_Click"), QStringLiteral("void frmTickwen::chkColors_Click() {")))
        << traceText(*window_);
    EXPECT_FALSE(traceShown(*window_).contains(QStringLiteral("frmTickwen shown")));
    // Alt+R is Run. Without it the program would stay held before the Click, and "frmTickwen
    // shown" would not come.
    QTest::sendKeyEvent(QTest::Click, window_->windowHandle(), Qt::Key_R, 'r', Qt::AltModifier);
    EXPECT_TRUE(waitLong([this] { return traceShown(*window_).contains(QStringLiteral("frmTickwen shown")); }))
        << traceText(*window_);
    const QStringList lines = traceShown(*window_);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const QString& line) {
        return line.trimmed() == QStringLiteral("stepping: off, the program runs on");
    })) << traceText(*window_);
}

TEST_F(LiveTraceTest, FollowShowsTheHandlerThatRunsNow) {
    openBuiltGallery(realStart());
    startTraced(QStringLiteral("Fetchly"));
    // No line of the trace is chosen in this test, so the handler that is marked can only come
    // from following the program as it runs.
    QTest::mouseClick(control("traceFollow"), Qt::LeftButton);
    auto* sources = find<QTabWidget>("sources");
    EXPECT_TRUE(waitLong([&] {
        const Marked marked = markedIn(sources);
        return marked.file == QStringLiteral("Form1.cpp") &&
               marked.lines.startsWith(QStringLiteral("void Form1::Timer1_Timer() {")) && marked.firstShows;
    })) << markedIn(sources).file.toStdString()
        << ": " << markedIn(sources).lines.toStdString() << (markedIn(sources).firstShows ? "" : " (not in view)");
}

// --- Finding a program, and the suggested order ---------------------------------------------------

// The names of the program rows the list shows, alphabetically.
std::vector<QString> namesShown(QTreeWidget* list) {
    // A program counts as shown only when neither its row nor its heading is hidden, since hiding
    // a heading does not set the hidden flag of its children.
    std::vector<QString> names;
    for (int h = 0; h < list->topLevelItemCount(); ++h) {
        const QTreeWidgetItem* heading = list->topLevelItem(h);
        for (int r = 0; r < heading->childCount(); ++r)
            if (!heading->isHidden() && !heading->child(r)->isHidden()) names.push_back(heading->child(r)->text(0));
    }
    // Sorted so that tests can compare the names without knowing the groups they are in.
    std::sort(names.begin(), names.end());
    return names;
}

void pressAlt(QWidget* window, Qt::Key key) {
    // Sent to the window's handle, where access keys are looked for. Qt's codes for the letter
    // keys are those of the capital letters, so Key_H becomes the character h; the function is
    // meant for letters only.
    QTest::sendKeyEvent(QTest::Click, window->windowHandle(), key, QChar(key).toLower(), Qt::AltModifier);
}

struct SearchCase {
    const char* label;
    const char* typed;
    // Has to be in alphabetical order, as that is how namesShown() returns the names it is
    // compared with.
    std::vector<QString> found; // alphabetically
};

void PrintTo(const SearchCase& search, std::ostream* out) { *out << search.label; }

class SearchTest : public GalleryTest, public ::testing::WithParamInterface<SearchCase> {};

// Typed after Alt+H, the words filter the suite's own list by name and by what each program shows
// and demonstrates; from the search, Down goes on to the list and Enter there starts the program
// chosen; Escape in the search brings back every program.
TEST_P(SearchTest, ListsTheProgramsWhoseNameOrDescriptionHasEveryWord) {
    openBuiltGallery([this](const gallery::Launch& launch) {
        started_.push_back(launch.programPath);
        return LaunchOutcome{true, {}};
    });
    // Taken before anything is typed, to compare with what Escape brings back at the end.
    const std::vector<QString> all = namesShown(list());
    ASSERT_GE(all.size(), 26u);
    auto* search = find<QLineEdit>("programSearch");
    pressAlt(window_.get(), Qt::Key_H);
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == search; }));

    QTest::keyClicks(search, QString::fromUtf8(GetParam().typed));

    EXPECT_EQ(namesShown(list()), GetParam().found);
    EXPECT_EQ(find<QLabel>("noMatch")->isVisible(), GetParam().found.empty());
    if (!GetParam().found.empty()) {
        // The cursor has to move to one of the programs found, otherwise Enter in the list would
        // start a program that is out of sight.
        const QString chosen = currentName();
        EXPECT_NE(std::find(GetParam().found.begin(), GetParam().found.end(), chosen), GetParam().found.end())
            << chosen.toStdString() << " is chosen, and is not found";
        QTest::keyClick(search, Qt::Key_Down);
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == list(); }));
        QTest::keyClick(list(), Qt::Key_Return);
        EXPECT_EQ(started_, std::vector<QString>{QStringLiteral(BUILT_PROGRAMS "/") + chosen});
        // The focus went to the list above, and Escape is to be tried in the search itself.
        search->setFocus();
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == search; }));
    }
    QTest::keyClick(search, Qt::Key_Escape);
    EXPECT_TRUE(search->text().isEmpty());
    EXPECT_EQ(namesShown(list()), all);
}

// "scroll  bar" has two spaces: the empty piece between them must not count as a word. Both words
// have to be found, though not necessarily next to each other.
INSTANTIATE_TEST_SUITE_P(Words, SearchTest,
                         ::testing::Values(SearchCase{"Timer", "timer", {"Beeptick", "Dotspray", "Fetchly"}},
                                           SearchCase{"MouseInAnyCase", "Mouse", {"Clickrim", "Scrawlo"}},
                                           SearchCase{"EveryWord", "scroll  bar", {"Beeptick", "Contora", "Slidehue"}},
                                           SearchCase{"PartOfAName", "GLINT", {"Glintor"}},
                                           SearchCase{"Nothing", "xylophone", {}}),
                         [](const auto& info) { return std::string(info.param.label); });

// Every program of the suite has a place of its own in the suggested order, which the list shows in
// its first column.
TEST_F(GalleryTest, NumbersEveryProgramOfTheSuiteInTheSuggestedOrder) {
    openBuiltGallery([](const gallery::Launch&) { return LaunchOutcome{true, {}}; });
    // The third column of the tree, counted from 0, that the header moves to the front: the
    // logical index stays 2 while it is the first on the screen.
    constexpr int stepColumn = 2;
    EXPECT_EQ(list()->header()->logicalIndex(0), stepColumn) << "the step is not the first column on the screen";
    std::vector<int> steps;
    for (int h = 0; h < list()->topLevelItemCount(); ++h)
        for (int r = 0; r < list()->topLevelItem(h)->childCount(); ++r)
            steps.push_back(list()->topLevelItem(h)->child(r)->text(stepColumn).toInt());
    std::sort(steps.begin(), steps.end());
    ASSERT_EQ(steps.size(), 26u);
    // Sorted, the 26 steps must be 1 to 26. A number given twice or left out would shift one of
    // them away from its place.
    for (std::size_t i = 0; i < steps.size(); ++i) EXPECT_EQ(steps[i], static_cast<int>(i) + 1);
}

// A description's step is a number from 1 on; any other is no step.
TEST_F(GalleryTest, ShowsOnlyAStepThatIsAPlaceInTheOrder) {
    // Listora has no Step line at all. Step=1000 is refused too, so there is a bound above as well
    // as below.
    const std::vector<std::pair<const char*, const char*>> described{
        {"Glintor", "Step=3\n"},  {"Fetchly", "Step=0\n"}, {"Plumora", "Step=x\n"},
        {"Trivane", "Step=-2\n"}, {"Listora", ""},         {"Radivo", "Step=1000\n"}};
    for (const auto& [name, step] : described) {
        describe(QString::fromLatin1(name), {}, step);
        makeFile(QString::fromLatin1(name), "#!/bin/sh\n", true);
    }
    openRecordingGallery();
    for (const auto& [name, step] : described)
        EXPECT_EQ(rowNamed(QString::fromLatin1(name))->text(2), QString::fromLatin1(name) == "Glintor" ? "3" : "")
            << name;
}

// --- What the gallery remembers ------------------------------------------------------------------

TEST_F(GalleryTest, RemembersItsSizeItsSplittersTheProgramAndTheZoom) {
    makeProgram(QStringLiteral("Glintor"));
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("sources/Haltera")));
    makeFile(QStringLiteral("sources/Haltera/Form1.cpp"), "int count;\n", false);
    describe(QStringLiteral("Haltera"), {}, "Source=sources/Haltera/Form1.cpp\n");
    makeFile(QStringLiteral("Haltera"), "#!/bin/sh\n", true);
    openRecordingGallery();

    window_->resize(1100, 640);
    QTest::keyClick(list(), Qt::Key_Down);
    ASSERT_EQ(currentName(), QStringLiteral("Haltera"));
    // The list's side made wider by a drag of the splitter's handle.
    auto* browser = find<QSplitter>("browser");
    // Handle 0 of a QSplitter is hidden; handle 1 is the one between the first two parts.
    QSplitterHandle* handle = browser->handle(1);
    const QList<int> before = browser->sizes();
    QTest::mousePress(handle, Qt::LeftButton, {}, handle->rect().center());
    QTest::mouseMove(handle, handle->rect().center() + QPoint(80, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, handle->rect().center() + QPoint(80, 0));
    // Without this the test could pass with sizes that were never changed from their defaults.
    ASSERT_NE(browser->sizes(), before) << "the drag moved nothing";
    auto* page = find<QPlainTextEdit>("Form1.cpp");
    // Gives the page the focus, so that the two Ctrl+= that follow enlarge the text of the source
    // by two steps.
    QTest::mouseClick(page->viewport(), Qt::LeftButton);
    QTest::keyClick(page, Qt::Key_Equal, Qt::ControlModifier);
    QTest::keyClick(page, Qt::Key_Equal, Qt::ControlModifier);
    // Read after the drag and the zoom, so these are sizes that only a remembered state can bring
    // back.
    const QSize size = window_->size();
    const QList<int> browserSizes = browser->sizes();
    const QList<int> readingSizes = find<QSplitter>("reading")->sizes();
    // The source given more room, by a drag of the splitter above it.
    auto* details = find<QSplitter>("details");
    QSplitterHandle* above = details->handle(1);
    const QList<int> detailsBefore = details->sizes();
    QTest::mousePress(above, Qt::LeftButton, {}, above->rect().center());
    // Upwards by 60 pixels, which makes the lower part, the source, larger.
    QTest::mouseMove(above, above->rect().center() - QPoint(0, 60));
    QTest::mouseRelease(above, Qt::LeftButton, {}, above->rect().center() - QPoint(0, 60));
    ASSERT_NE(details->sizes(), detailsBefore) << "the drag moved nothing";
    const QList<int> detailsSizes = details->sizes();
    const qreal points = page->font().pointSizeF();
    // Closed before the gallery is opened again, because the new window is constructed while this
    // one still exists.
    window_->close();

    // Opening again destroys the first window, so browser, details and page must not be used from
    // here on; each part is looked up anew.
    openRecordingGallery();
    EXPECT_EQ(window_->size(), size);
    EXPECT_EQ(find<QSplitter>("browser")->sizes(), browserSizes);
    EXPECT_EQ(find<QSplitter>("reading")->sizes(), readingSizes);
    EXPECT_EQ(find<QSplitter>("details")->sizes(), detailsSizes);
    EXPECT_EQ(currentName(), QStringLiteral("Haltera"));
    ASSERT_NE(find<QPlainTextEdit>("Form1.cpp"), nullptr);
    EXPECT_EQ(find<QPlainTextEdit>("Form1.cpp")->font().pointSizeF(), points);
}

// A size remembered from a larger screen, or a program no longer there, does no harm.
TEST_F(GalleryTest, OpensWithinTheScreenWhateverItRemembers) {
    makeProgram(QStringLiteral("Glintor"));
    makeProgram(QStringLiteral("Haltera"));
    {
        // In a block of its own: the object's end writes the values out before the gallery reads
        // them.
        QSettings settings(QStringLiteral("forms-suite"), QStringLiteral("gallery"));
        settings.setValue(QStringLiteral("window/size"), QSize(5000, 4000));
        settings.setValue(QStringLiteral("program"), QStringLiteral("Vanished"));
    }
    openRecordingGallery();
    // The remembered 5000 x 4000 is larger than the 1366 x 768 screen that main sets up, so the
    // window has to be cut down to the room there is.
    const QRect room = window_->screen()->availableGeometry();
    EXPECT_LE(window_->width(), room.width());
    EXPECT_LE(window_->height(), room.height());
    // A program that is no longer listed gives way to the first one in the list.
    EXPECT_EQ(currentName(), QStringLiteral("Glintor"));
}

// The window shows first: the source and the picture of its window are read only after.
TEST_F(GalleryTest, ReadsTheSourceAndMakesThePictureOnlyAfterTheFirstPaint) {
    ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("sources/Glintor")));
    makeFile(QStringLiteral("sources/Glintor/frmGlintor.cpp"), "int x;\n", false);
    describe(QStringLiteral("Glintor"), {}, "Source=sources/Glintor/frmGlintor.cpp\n");
    // The script leaves the file "asked" when the gallery runs it for its picture, which shows
    // when that happens.
    makeFile(QStringLiteral("Glintor"), "#!/bin/sh\ntouch \"$(dirname \"$0\")/asked\"\nexit 1\n", true);

    // Constructed here and not by openGallery(), which shows the window at once and waits for the
    // details.
    GalleryWindow window(
        folder_.path(),
        [](const gallery::Launch&) {
            return LaunchOutcome{true, {}};
        },
        cache_.path());
    // Gives anything queued by the constructor the chance to run before the window is shown; there
    // must be no source tab even then.
    QCoreApplication::processEvents();
    auto* sources = window.findChild<QTabWidget*>(QStringLiteral("sources"));
    EXPECT_EQ(sources->count(), 0);
    window.show();
    EXPECT_TRUE(waitFor([&] { return sources->count() == 1; }));
    EXPECT_TRUE(waitFor([&] { return QFileInfo::exists(pathOf(QStringLiteral("asked"))); }));
}

// --- The source view -----------------------------------------------------------------------------

// Glintor with a header and a source of known lines.
class SourceViewTest : public GalleryTest {
protected:
    // Opens the gallery on Glintor with the header in tab 0 and the source in tab 1. The program
    // exits with 1, so the preview shows a reason instead of a picture. Positions in the tests are
    // counted in exactly the text given here.
    void openWithSources(const QByteArray& header, const QByteArray& source) {
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("sources/Glintor")));
        makeFile(QStringLiteral("sources/Glintor/frmGlintor.h"), header, false);
        makeFile(QStringLiteral("sources/Glintor/frmGlintor.cpp"), source, false);
        describe(QStringLiteral("Glintor"), {},
                 "Source=sources/Glintor/frmGlintor.h\nSource=sources/Glintor/frmGlintor.cpp\n");
        makeFile(QStringLiteral("Glintor"), "#!/bin/sh\nexit 1\n", true);
        openRecordingGallery();
        ASSERT_EQ(sources()->count(), 2);
    }
    QTabWidget* sources() const { return find<QTabWidget>("sources"); }
    // Null when the index has no tab or the tab is not a source page.
    gallery::SourcePage* page(int index) const { return qobject_cast<gallery::SourcePage*>(sources()->widget(index)); }
    gallery::SourcePage* shownPage() const { return page(sources()->currentIndex()); }
};

// Whether any pixel of the rows of the image, within the columns, is not of the colour.
bool inkIn(const QImage& image, int left, int right, int top, int bottom, QColor background) {
    // The rows are cut to the image, and bottom and right are not included. The columns are not
    // cut, so the caller keeps them within the image's width. An empty range has no ink.
    for (int y = std::max(0, top); y < std::min(bottom, image.height()); ++y)
        for (int x = left; x < right; ++x)
            if (image.pixelColor(x, y) != background) return true;
    return false;
}

// A line wider than the view wraps, its number shown once beside its first row.
TEST_F(SourceViewTest, WrapsLongLinesAndNumbersEachLineOnce) {
    // 300 digits without a space, so the line can only be wrapped in the middle of a word.
    const QByteArray longLine = "int longest = " + QByteArray(300, '1') + ";";
    openWithSources("int first;\n" + longLine + "\nint last;\n", "int x;\n");
    gallery::SourcePage* shown = shownPage();
    // Lets the layout take place at the width that the window really has, before the rows are
    // counted.
    QCoreApplication::processEvents();
    const QTextBlock wrapped = shown->document()->findBlockByNumber(1);
    ASSERT_GE(wrapped.layout()->lineCount(), 2);
    EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0) << "a line goes beyond the view";

    const QImage drawn = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The margin is what lies between the edge of the page's contents and its viewport, in the
    // coordinates of the page and of the grabbed image.
    const int marginLeft = shown->contentsRect().left(), marginRight = shown->viewport()->x();
    ASSERT_GT(marginRight, marginLeft) << "no margin for the numbers";
    const auto rowAt = [&](int position) {
        QTextCursor cursor(shown->document());
        // cursorRect is in the viewport's coordinates, while the image is of the whole page;
        // moving it by the viewport's position makes the two agree.
        cursor.setPosition(position);
        return shown->cursorRect(cursor).translated(shown->viewport()->pos());
    };
    const QColor margin = shown->marginColour();
    for (int line : {0, 1, 2}) {
        const QRect row = rowAt(shown->document()->findBlockByNumber(line).position());
        EXPECT_TRUE(inkIn(drawn, marginLeft, marginRight, row.top(), row.bottom(), margin)) << "line " << line + 1;
    }
    const QRect second = rowAt(wrapped.position() + wrapped.layout()->lineAt(1).textStart());
    EXPECT_FALSE(inkIn(drawn, marginLeft, marginRight, second.top() + 1, second.bottom() - 1, margin))
        << "the wrapped line's second row has a number";
}

// Every file of every program the build has made fits the source view of a window on a laptop's
// screen: no line goes beyond it.
TEST_F(GalleryTest, NoLineOfAnyProgramIsCutOff) {
    openBuiltGallery([](const gallery::Launch&) { return LaunchOutcome{true, {}}; });
    auto* sources = find<QTabWidget>("sources");
    int pages = 0;
    for (int h = 0; h < list()->topLevelItemCount(); ++h)
        for (int r = 0; r < list()->topLevelItem(h)->childCount(); ++r) {
            // Brings the program's files into the tabs, with no trace or start involved.
            list()->setCurrentItem(list()->topLevelItem(h)->child(r));
            for (int i = 0; i < sources->count(); ++i) {
                sources->setCurrentIndex(i);
                auto* shown = qobject_cast<QPlainTextEdit*>(sources->widget(i));
                // The width of the viewport is settled only after the page has become the current
                // tab.
                QCoreApplication::processEvents();
                const int width = shown->viewport()->width();
                for (QTextBlock block = shown->document()->begin(); block.isValid(); block = block.next()) {
                    // Called for what it does and not for its result: a plain text document lays
                    // out a block when its rectangle is asked for, and without that the lines of
                    // blocks out of sight might not exist yet.
                    shown->document()->documentLayout()->blockBoundingRect(block);
                    for (int l = 0; l < block.layout()->lineCount(); ++l)
                        EXPECT_LE(block.layout()->lineAt(l).naturalTextWidth(), width)
                            << sources->tabText(i).toStdString() << " line " << block.blockNumber() + 1;
                }
                EXPECT_EQ(shown->horizontalScrollBar()->maximum(), 0) << sources->tabText(i).toStdString();
                ++pages;
            }
        }
    // Two files for each of the 26 programs make 52, a lower bound that fails if the sources are
    // not found.
    EXPECT_GE(pages, 52);
}

// Ctrl+F, then Enter or F3 for the next place and Shift with it for the one before, through both
// files and round.
TEST_F(SourceViewTest, FindsEachPlaceInTurnThroughTheFiles) {
    openWithSources("int count;\n// the count\n", "void f() { ++count; }\n");
    QTest::mouseClick(shownPage()->viewport(), Qt::LeftButton);
    // Ctrl+Home puts the cursor at the start of the header, from where the first search has to
    // begin.
    QTest::keyClick(shownPage(), Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(shownPage(), Qt::Key_F, Qt::ControlModifier);
    auto* field = find<QLineEdit>("sourceFind");
    ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == field; }));

    struct Step {
        const char* what;
        std::function<void()> act;
        int tab;
        int at; // where the selection starts
    };
    // Takes the address of a pointer, not the pointer: the steps are listed before Escape has been
    // pressed, and focused is null until the step that presses it has run. The widget is looked up
    // when the step acts.
    const auto key = [](QWidget* const* where, Qt::Key k, Qt::KeyboardModifiers m = {}) {
        return [where, k, m] { QTest::keyClick(*where, k, m); };
    };
    QWidget* fieldWidget = field;
    QWidget* focused = nullptr;
    // The places are character offsets. In the header "count" is at 4 and, after a first line of
    // 11 characters and "// the ", at 18; in the source it follows "void f() { ++" at 13. The
    // steps go through the three and round in both directions.
    const std::vector<Step> steps{
        {"typed", [&] { QTest::keyClicks(field, QStringLiteral("count")); }, 0, 4},
        {"Enter", key(&fieldWidget, Qt::Key_Return), 0, 18},
        {"Enter again", key(&fieldWidget, Qt::Key_Return), 1, 13},
        {"Enter round", key(&fieldWidget, Qt::Key_Return), 0, 4},
        {"Shift+Enter", key(&fieldWidget, Qt::Key_Return, Qt::ShiftModifier), 1, 13},
        {"Escape, then F3 in the source",
         [&] {
             QTest::keyClick(field, Qt::Key_Escape);
             // Remembers where Escape left the keyboard, for the Shift+F3 that follows and for the
             // check after the loop.
             focused = QApplication::focusWidget();
             QTest::keyClick(focused, Qt::Key_F3);
         },
         0, 4},
        {"Shift+F3", key(&focused, Qt::Key_F3, Qt::ShiftModifier), 1, 13},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(sources()->currentIndex(), step.tab);
        EXPECT_EQ(shownPage()->textCursor().selectionStart(), step.at);
        EXPECT_EQ(shownPage()->textCursor().selectedText(), QStringLiteral("count"));
    }
    EXPECT_EQ(focused, shownPage()) << "Escape does not give the source the keyboard";
    field->setFocus();
    field->selectAll();
    // No Enter is pressed: the field has to say that nothing is found as the words are typed.
    QTest::keyClicks(field, QStringLiteral("nowhere"));
    EXPECT_EQ(find<QLabel>("sourceFindState")->text(), QStringLiteral("Not found"));
}

// Ctrl with +, = , - and the wheel zooms every file's text, Ctrl+0 goes back; a wheel alone scrolls.
TEST_F(SourceViewTest, ZoomsWithTheKeysAndTheWheel) {
    QByteArray many;
    // Many more lines than the view can hold, so that there is something to scroll at the end.
    for (int i = 0; i < 200; ++i) many += "int line" + QByteArray::number(i) + ";\n";
    openWithSources(many, "int x;\n");
    gallery::SourcePage* shown = shownPage();
    QTest::mouseClick(shown->viewport(), Qt::LeftButton, {}, QPoint(40, 5));
    const qreal standard = shown->font().pointSizeF();
    // Makes a wheel event over the middle of the page. A turn of 120 is one notch of an ordinary
    // wheel, and positive is away from the user.
    const auto wheel = [shown](int turn, Qt::KeyboardModifiers modifiers) {
        const QPointF at = shown->viewport()->rect().center();
        QWheelEvent event(at, shown->viewport()->mapToGlobal(at), {}, {0, turn}, Qt::NoButton, modifiers,
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(shown->viewport(), &event);
    };
    struct Step {
        const char* what;
        std::function<void()> act;
        int points; // above the standard
    };
    // The points are above the standard size after that step, so the rows add up from one to the
    // next. Two halves of -60 make one notch: the first must change nothing, the second takes off
    // one point.
    const std::vector<Step> steps{
        {"Ctrl+=", [&] { QTest::keyClick(shown, Qt::Key_Equal, Qt::ControlModifier); }, 1},
        {"Ctrl++", [&] { QTest::keyClick(shown, Qt::Key_Plus, Qt::ControlModifier); }, 2},
        {"Ctrl+wheel up", [&] { wheel(120, Qt::ControlModifier); }, 3},
        {"Ctrl+half a notch down", [&] { wheel(-60, Qt::ControlModifier); }, 3},
        {"Ctrl+the other half", [&] { wheel(-60, Qt::ControlModifier); }, 2},
        {"Ctrl+-", [&] { QTest::keyClick(shown, Qt::Key_Minus, Qt::ControlModifier); }, 1},
        {"Ctrl+0", [&] { QTest::keyClick(shown, Qt::Key_0, Qt::ControlModifier); }, 0},
    };
    // The height of the text cursor follows the font that is really drawn, so it shows that the
    // zoom reached the text and not just the property.
    int lineHeight = shown->cursorRect().height();
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const qreal before = shown->font().pointSizeF();
        step.act();
        EXPECT_EQ(shown->font().pointSizeF(), standard + step.points);
        // The zoom belongs to the whole source view: the page that is not shown has to follow as
        // well.
        EXPECT_EQ(page(1)->font().pointSizeF(), standard + step.points) << "the other file keeps its size";
        // What shows grows and shrinks with it.
        const int height = shown->cursorRect().height();
        if (shown->font().pointSizeF() > before) {
            EXPECT_GT(height, lineHeight);
        }
        if (shown->font().pointSizeF() < before) {
            EXPECT_LT(height, lineHeight);
        }
        lineHeight = height;
    }
    const int scrolled = shown->verticalScrollBar()->value();
    // Without Ctrl the same wheel must leave the size alone and move the page down.
    wheel(-120, {});
    EXPECT_EQ(shown->font().pointSizeF(), standard);
    EXPECT_GT(shown->verticalScrollBar()->value(), scrolled) << "a wheel alone does not scroll";
}

// A palette of dark backgrounds, as a dark desktop gives.
QPalette darkPalette() {
    QPalette dark;
    const std::pair<QPalette::ColorRole, QColor> roles[] = {
        {QPalette::Window, QColor(0x2b, 0x2b, 0x2b)},     {QPalette::WindowText, QColor(0xe0, 0xe0, 0xe0)},
        {QPalette::Base, QColor(0x1e, 0x1e, 0x1e)},       {QPalette::AlternateBase, QColor(0x26, 0x26, 0x26)},
        {QPalette::Text, QColor(0xdc, 0xdc, 0xdc)},       {QPalette::Button, QColor(0x35, 0x35, 0x35)},
        {QPalette::ButtonText, QColor(0xe0, 0xe0, 0xe0)}, {QPalette::Highlight, QColor(0x2a, 0x82, 0xda)},
        {QPalette::HighlightedText, Qt::white},           {QPalette::PlaceholderText, QColor(0x90, 0x90, 0x90)},
    };
    // Given without a colour group, each colour holds for active, inactive and disabled widgets
    // alike.
    for (const auto& [role, colour] : roles) dark.setColor(role, colour);
    return dark;
}

class SourceContrastTest : public SourceViewTest, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        SourceViewTest::SetUp();
        // Set before the test opens the window, so that the pages choose their colours for it from
        // the start.
        if (GetParam()) QApplication::setPalette(darkPalette());
    }
    void TearDown() override {
        // The window goes first, then the application gets the standard palette back. The palette
        // belongs to the whole application and would otherwise stay dark for the tests that
        // follow.
        window_.reset();
        QApplication::setPalette(QPalette());
    }
};

// Each kind of token, and the line numbers, at a contrast of at least 4.5 to what they are drawn on,
// under the standard palette and a dark one.
TEST_P(SourceContrastTest, EveryKindOfTokenReadsOnItsBackground) {
    // Has two places where a simple highlighter goes wrong: a block comment that goes on into the
    // next line, and a string with // inside it.
    const QByteArray header = "#include <forms/forms.h>\n"
                              "namespace demo {\n"
                              "forms::Form shown;\n"
                              "int answer = 42; /* a block\n"
                              "comment */ const char* said = \"words // not a comment\";\n"
                              "// a line comment\n"
                              "}\n";
    openWithSources(header, "int x;\n");
    gallery::SourcePage* shown = shownPage();
    const QColor base = shown->palette().color(QPalette::Base);
    // A lightness under 128 counts as dark. This keeps the test from passing twice with the same
    // palette.
    EXPECT_EQ(GetParam(), base.lightness() < 128) << "the palette is not the one asked for";

    struct Token {
        const char* kind;
        const char* text;
    };
    const Token tokens[] = {
        {"preprocessor", "#include"}, {"keyword", "namespace"},  {"type", "forms::Form"}, {"number", "42"},
        {"comment", "/* a block"},    {"comment", "comment */"}, {"string", "\"words"},   {"comment", "// a line"},
        {"plain", "answer"}};
    const QString text = shown->toPlainText();
    std::map<std::string, QColor> kinds;
    for (const Token& token : tokens) {
        SCOPED_TRACE(token.text);
        // The first place where the text occurs; each token's text is chosen so that this is the
        // place meant.
        const int at = static_cast<int>(text.indexOf(QString::fromUtf8(token.text)));
        ASSERT_GE(at, 0);
        const QTextBlock block = shown->document()->findBlock(at);
        // Text that no format covers is drawn in the palette's colour, which is what a plain name
        // is expected to have.
        QColor colour = shown->palette().color(QPalette::Text);
        // The formats' ranges count from the start of their block, so the position is made
        // relative to it. Of the ranges that cover the token and set a foreground, the last one
        // decides.
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.start <= at - block.position() && at - block.position() < range.start + range.length &&
                range.format.hasProperty(QTextFormat::ForegroundBrush))
                colour = range.format.foreground().color();
        EXPECT_GE(gallery::contrastOf(colour, base), 4.5)
            << token.kind << " in " << colour.name().toStdString() << " on " << base.name().toStdString();
        // Three of the tokens are comments, one of them in the second line of a block; they must
        // have the same colour.
        if (kinds.count(token.kind)) {
            EXPECT_EQ(kinds[token.kind], colour) << token.kind << " in two colours";
        }
        kinds[token.kind] = colour;
    }
    // As many colours as kinds: two kinds that share one would make the set smaller than the map.
    std::set<QRgb> distinct;
    for (const auto& [kind, colour] : kinds) distinct.insert(colour.rgb());
    EXPECT_EQ(distinct.size(), kinds.size()) << "two kinds of token look the same";

    // What is drawn: the page's background, and the numbers in their margin.
    const QImage drawn = shown->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Four pixels in from the lower right corner of the viewport, where the short text given above
    // does not reach.
    const QPoint empty = shown->viewport()->geometry().bottomRight() - QPoint(4, 4);
    EXPECT_EQ(drawn.pixelColor(empty), base);
    const QColor margin = shown->marginColour(), numbers = shown->numberColour();
    EXPECT_GE(gallery::contrastOf(numbers, margin), 4.5);
    const int marginLeft = shown->contentsRect().left();
    EXPECT_EQ(drawn.pixelColor(marginLeft, drawn.height() - 4), margin);
    // Smoothed digits are mostly mixtures of two colours, so the margin is searched for the pixel
    // closest to the numbers' colour. It starts from the background and ends at exactly that
    // colour if at least one pixel is drawn in it.
    QColor nearest = margin;
    // The sum of the differences in red, green and blue: 0 for equal colours.
    const auto distance = [](QColor a, QColor b) {
        return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
    };
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = marginLeft; x < shown->viewport()->x(); ++x)
            if (distance(drawn.pixelColor(x, y), numbers) < distance(nearest, numbers))
                nearest = drawn.pixelColor(x, y);
    EXPECT_EQ(nearest.rgb(), numbers.rgb()) << "no line number is drawn in " << numbers.name().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Palettes, SourceContrastTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Standard"; });

// --- For assistive technology, and by keyboard alone ---------------------------------------------

TEST_F(SourceViewTest, NamesEachPartForAssistiveTechnology) {
    openWithSources("int x;\n", "int y;\n");
    // The preview gets its name along with the chosen program's details, which come after the
    // first paint.
    ASSERT_TRUE(waitFor([&] { return !find<QLabel>("preview")->accessibleName().isEmpty(); }));
    struct Part {
        const char* objectName;
        QAccessible::Role role;
        const char* name;
        bool described;
    };
    // A source page carries its file's name as object name, which is how frmGlintor.h is found.
    // Where described is false the test asks for no description, and would not mind one.
    const Part parts[] = {
        {"programList", QAccessible::Tree, "Programs", true},
        {"programSearch", QAccessible::EditableText, "Search the programs", true},
        {"startButton", QAccessible::Button, "Start", true},
        {"traceButton", QAccessible::Button, "Start with trace", true},
        {"sources", QAccessible::Client, "Source", true},
        {"frmGlintor.h", QAccessible::EditableText, "Source of frmGlintor.h", false},
        {"sourceFind", QAccessible::EditableText, "Find in the source", true},
        {"preview", QAccessible::StaticText, "Picture of the window of Glintor", false},
        {"tracePanel", QAccessible::Client, "Trace", false},
    };
    for (const Part& part : parts) {
        SCOPED_TRACE(part.objectName);
        auto* widget = find<QWidget>(part.objectName);
        ASSERT_NE(widget, nullptr);
        // Asks for what Qt hands to a screen reader, so a name that a widget's class works out by
        // itself counts as well as one that was set.
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(told, nullptr);
        EXPECT_EQ(told->role(), part.role);
        EXPECT_EQ(told->text(QAccessible::Name), QString::fromUtf8(part.name));
        if (part.described) {
            EXPECT_FALSE(told->text(QAccessible::Description).isEmpty());
        }
    }
}

// No two parts of the window share an access key, which would make the key reach neither at once.
TEST_F(SourceViewTest, EachAccessKeyBelongsToOnePart) {
    openWithSources("int x;\n", "int y;\n");
    std::map<QChar, QString> owners;
    for (QWidget* part : window_->findChildren<QWidget*>()) {
        // A part that is hidden now cannot take a key, so it does not compete for one.
        if (!part->isVisibleTo(window_.get())) continue;
        QString text;
        if (auto* button = qobject_cast<QAbstractButton*>(part)) text = button->text();
        // In a label an ampersand means an access key only when the label has a buddy to pass the
        // focus to.
        if (auto* label = qobject_cast<QLabel*>(part); label && label->buddy()) text = label->text();
        // "&&" stands for an ampersand to be shown. It is replaced by two spaces, the same length,
        // so that the position found fits the original text: in "A && &B" it is 5.
        const qsizetype at =
            QString(text).replace(QStringLiteral("&&"), QStringLiteral("  ")).indexOf(QLatin1Char('&'));
        // No ampersand, or one at the very end with no letter after it.
        if (at < 0 || at + 1 >= text.size()) continue;
        const QChar key = text[at + 1].toLower();
        EXPECT_FALSE(owners.count(key)) << "Alt+" << QString(key).toStdString() << " is both "
                                        << owners[key].toStdString() << " and " << text.toStdString();
        owners[key] = text;
    }
    // A lower bound, so that the test does not pass because no key was found at all.
    EXPECT_GE(owners.size(), 6u) << "the access keys are not found";
}

// Each access key takes the keyboard to its part, which shows that it has it.
TEST_F(SourceViewTest, AccessKeysReachEachPartAndTheFocusShows) {
    openWithSources("int x;\n", "int y;\n");
    const std::pair<Qt::Key, const char*> keys[] = {{Qt::Key_H, "programSearch"},
                                                    {Qt::Key_G, "programList"},
                                                    {Qt::Key_U, "frmGlintor.h"},
                                                    {Qt::Key_N, "sourceFind"}};
    for (const auto& [key, where] : keys) {
        SCOPED_TRACE(where);
        auto* start = find<QPushButton>("startButton");
        // The focus goes back to Start before each key, so that the picture taken of the target
        // shows it without the focus.
        start->setFocus();
        ASSERT_TRUE(waitFor([&] { return QApplication::focusWidget() == start; }));
        auto* target = find<QWidget>(where);
        const QImage unfocused = target->grab().toImage();
        pressAlt(window_.get(), key);
        EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == target; }));
        // Compares the part as painted before and after; an unchanged picture would mean that a
        // user cannot see where the keyboard is.
        EXPECT_NE(target->grab().toImage(), unfocused) << "the focus does not show";
    }
    EXPECT_TRUE(started_.empty());
}

// What a model of the trace shows for lines that come: each row's text after its fold's mark.
struct FoldCase {
    const char* label;
    // A function rather than a list, so the many lines are made when the test runs and not while
    // the table is set up.
    std::function<QStringList()> lines;
    QStringList shown;
};

void PrintTo(const FoldCase& fold, std::ostream* out) { *out << fold.label; }

class FoldTest : public ::testing::TestWithParam<FoldCase> {};

// Calls the function with 1 up to times and joins what it returns, so that a repeated group can
// have values that change from turn to turn.
QStringList repeated(int times, const std::function<QStringList(int)>& lines) {
    QStringList all;
    for (int i = 1; i <= times; ++i) all += lines(i);
    return all;
}

TEST_P(FoldTest, RepeatsFoldIntoOneLineThatCountsThem) {
    // The model is used by itself, without a window or a program, with the lines given in one
    // batch.
    gallery::TraceModel model(50000);
    model.append(GetParam().lines());
    model.finish();
    QStringList shown;
    // Drops the two characters where the mark of a fold stands, as traceShown() does.
    for (int row = 0; row < model.rowCount(); ++row) shown.append(model.index(row).data().toString().mid(2));
    EXPECT_EQ(shown.join(QLatin1Char('\n')).toStdString(), GetParam().shown.join(QLatin1Char('\n')).toStdString());
}

// The texts between a fold's lines and before its count. They stand above foldCases, which uses
// them while it is initialised: such objects of one file are initialised in the order in which
// they are written.
const QString times = QStringLiteral("   \u00D7 ");
const QString turn = QStringLiteral("  \u00B7  ");

// Each row gives lines as a program would write them and the rows the model has to make of them. A
// fold shows the lines of its group from the latest turn, joined by the dot, and then how often
// the group came.
const FoldCase foldCases[] = {
    {"ACountThatPumps",
     [] {
         // One line, a thousand pairs and a last line, 2002 in all, become three rows. The count
         // is written in the user's locale, so the expected text is made with QLocale and not
         // spelled out.
         return QStringList{QStringLiteral("Form1.cmdStart_Click")} +
                repeated(1000,
                         [](int i) {
                             return QStringList{QStringLiteral("  Form1.lblProgress.Caption = \"%1\"").arg(i),
                                                QStringLiteral("  Form1.Refresh()")};
                         }) +
                QStringList{QStringLiteral("Form1 closed from its close box")};
     },
     {QStringLiteral("Form1.cmdStart_Click"),
      QStringLiteral("  Form1.lblProgress.Caption = \"1000\"") + turn + QStringLiteral("Form1.Refresh()") + times +
          QLocale().toString(1000),
      QStringLiteral("Form1 closed from its close box")}},
    {"FourLinesInTurn",
     [] {
         // Four lines in turn fold into one row with the values of the fiftieth turn: 50 * 7 = 350
         // and 50 * 3 = 150.
         return repeated(50, [](int i) {
             return QStringList{QStringLiteral("Form1.lblCounter.Caption = \"%1\"").arg(i),
                                QStringLiteral("Form1.Line1.X2 = %1").arg(i * 7),
                                QStringLiteral("Form1.Line1.Y2 = %1").arg(i * 3), QStringLiteral("Form1.Refresh()")};
         });
     },
     {QStringLiteral("Form1.lblCounter.Caption = \"50\"") + turn + QStringLiteral("Form1.Line1.X2 = 350") + turn +
      QStringLiteral("Form1.Line1.Y2 = 150") + turn + QStringLiteral("Form1.Refresh()") + times +
      QStringLiteral("50")}},
    {"TicksThatDrawPoints",
     [] {
         // Each tick is a handler's line with a hundred lines inside it. The row names and counts
         // the ticks only; what they drew is left to be seen when the fold is opened.
         return repeated(3, [](int tick) {
             return QStringList{QStringLiteral("Form1.Timer1_Timer")} + repeated(100, [tick](int i) {
                        return QStringList{QStringLiteral("  Form1.PSet(%1, %2, 0x00%3)").arg(i).arg(tick).arg(i * 99)};
                    });
         });
     },
     {QStringLiteral("Form1.Timer1_Timer") + times + QStringLiteral("3")}},
    {"CyclesOfTicks",
     [] {
         // A cycle is fifteen like ticks, with heights from 1555 to 2955, then one longer tick
         // that writes 3055 and springs back. The three cycles fold as a whole, into one row that
         // names both kinds of tick and counts to 3.
         return repeated(3, [](int) {
             return repeated(15,
                             [](int i) {
                                 return QStringList{QStringLiteral("Form1.Timer1_Timer"),
                                                    QStringLiteral("  Form1.Image1.Height = %1").arg(1455 + 100 * i),
                                                    QStringLiteral("  Form1.Image1.Width = %1").arg(1935 + 100 * i)};
                             }) +
                    QStringList{QStringLiteral("Form1.Timer1_Timer"), QStringLiteral("  Form1.Image1.Height = 3055"),
                                QStringLiteral("  Form1.Image1.Width = 3535"),
                                QStringLiteral("  Form1.Image1.Height = 1455"),
                                QStringLiteral("  Form1.Image1.Width = 1935")};
         });
     },
     {QStringLiteral("Form1.Timer1_Timer") + turn + QStringLiteral("Form1.Timer1_Timer") + times +
      QStringLiteral("3")}},
    {"LinesThatDoNotRepeat",
     [] {
         // a.x comes back in every other line, but what stands between differs, so no group of
         // lines comes twice in a row and the six stay as they are.
         return QStringList{QStringLiteral("a.x = 1"), QStringLiteral("a.y = 1"), QStringLiteral("a.x = 2"),
                            QStringLiteral("a.z = 2"), QStringLiteral("a.x = 3"), QStringLiteral("a.y(3)")};
     },
     {QStringLiteral("a.x = 1"), QStringLiteral("a.y = 1"), QStringLiteral("a.x = 2"), QStringLiteral("a.z = 2"),
      QStringLiteral("a.x = 3"), QStringLiteral("a.y(3)")}},
    {"AHandlerThatEndsAfterOthersRanInIt",
     [] {
         // The closing line "end of" belongs to its handler, so it folds with it. Two turns are
         // enough to make a fold.
         return repeated(2, [](int i) {
             return QStringList{QStringLiteral("Form1.cmdPump_Click"), QStringLiteral("  Form1.cmdFill_Click"),
                                QStringLiteral("    Form1.Combo1.AddItem(\"Item %1\")").arg(i),
                                QStringLiteral("  pumpEvents() -> 1"), QStringLiteral("end of Form1.cmdPump_Click")};
         });
     },
     {QStringLiteral("Form1.cmdPump_Click") + times + QStringLiteral("2")}},
};

INSTANTIATE_TEST_SUITE_P(Traces, FoldTest, ::testing::ValuesIn(foldCases),
                         [](const auto& info) { return std::string(info.param.label); });

// A session by keyboard alone, each key sent where the focus is: a search finds Tickwen, Alt+T
// starts it with its trace, the trace's find goes to a line of a handler's, and Enter on it shows that
// handler's definition in the source, which Alt+U then reaches.
TEST_F(LiveTraceTest, AKeyboardAloneStartsAProgramFindsATraceLineAndShowsItsHandler) {
    openBuiltGallery(realStart());
    // type and press look up the focus at the moment of each key, so a step that leaves the focus
    // in the wrong place makes the following ones fail.
    const auto type = [](const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); };
    const auto press = [](Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); };
    // Waits for the focus by object name, and allows for none at all while it is moving.
    const auto focusIs = [](const char* name) {
        return waitFor([name] {
            return QApplication::focusWidget() && QApplication::focusWidget()->objectName() == QLatin1String(name);
        });
    };

    pressAlt(window_.get(), Qt::Key_H);
    ASSERT_TRUE(focusIs("programSearch"));
    type(QStringLiteral("check boxes"));
    // Down goes from the search to the list without moving on from the program that the search has
    // chosen.
    press(Qt::Key_Down);
    ASSERT_TRUE(focusIs("programList"));
    ASSERT_EQ(currentName(), QStringLiteral("Tickwen"));
    pressAlt(window_.get(), Qt::Key_T);
    ASSERT_TRUE(waitFor([this] { return programs_.count() == 1; })) << find<QLabel>("status")->text().toStdString();
    ASSERT_TRUE(waitLong([this] { return traceShown(*window_).contains(QStringLiteral("frmTickwen shown")); }));

    pressAlt(window_.get(), Qt::Key_I);
    ASSERT_TRUE(focusIs("traceFind"));
    type(QStringLiteral("chkColors_Click"));
    press(Qt::Key_Return);
    // Escape in the trace's find field gives the keyboard to the trace, with the line found as its
    // current one.
    press(Qt::Key_Escape);
    ASSERT_TRUE(focusIs("trace"));
    // Trimmed, because the Click ran inside Form_Load and its line is indented.
    EXPECT_EQ(traceView(*window_)->currentIndex().data(gallery::TraceModel::LineRole).toString().trimmed(),
              QStringLiteral("frmTickwen.chkColors_Click"));
    press(Qt::Key_Return);

    auto* sources = find<QTabWidget>("sources");
    ASSERT_TRUE(waitFor([&] { return !markedIn(sources).lines.isEmpty(); })) << "no handler is shown";
    const Marked marked = markedIn(sources);
    EXPECT_EQ(marked.file, QStringLiteral("frmTickwen.cpp"));
    EXPECT_TRUE(marked.lines.startsWith(QStringLiteral("void frmTickwen::chkColors_Click() {")))
        << marked.lines.toStdString();
    EXPECT_TRUE(marked.firstShows);
    pressAlt(window_.get(), Qt::Key_U);
    // The page has its file's name as object name, so this also tells that the right file was
    // reached.
    EXPECT_TRUE(focusIs("frmTickwen.cpp"));
}

// The channel goes both ways: what the gallery sends, before the program connects or after, the
// program reads in order; the program's lines come to the gallery meanwhile.
TEST(TraceChannel, CarriesLinesFromTheProgramAndWhatTheGallerySendsBack) {
    // Declared before the channel that is opened in it, so it is destroyed after it.
    gallery::ChannelFolder folder;
    QString fault;
    // Null on failure, with the reason in fault.
    const std::unique_ptr<gallery::TraceChannel> channel = gallery::TraceChannel::open(folder, fault);
    ASSERT_TRUE(channel) << fault.toStdString();
    QByteArray came;
    QObject::connect(channel.get(), &gallery::TraceChannel::received,
                     [&came](const QByteArray& bytes) { came += bytes; });
    // Sent while nobody is connected: the channel has to take it and keep it until the program
    // comes.
    EXPECT_TRUE(channel->send("early\n"));
    QLocalSocket program;
    program.connectToServer(channel->path());
    ASSERT_TRUE(program.waitForConnected(5000)) << program.errorString().toStdString();
    // The program's side counts as connected before the gallery's side has accepted it, which
    // takes a turn of the event loop.
    ASSERT_TRUE(waitFor([&] { return channel->connected(); }));
    EXPECT_FALSE(QFileInfo::exists(channel->path())) << "the name stays for another to take";
    EXPECT_TRUE(channel->send("step\n"));
    program.write("Form1 loaded\n");
    QByteArray read;
    EXPECT_TRUE(waitFor([&] {
        // What arrives may come in pieces, so it is collected over the polls. The exact comparison
        // checks the order as well: the early line before the later one.
        read += program.readAll();
        return read == "early\nstep\n" && came == "Form1 loaded\n";
    })) << read.toStdString()
        << came.toStdString();
    bool ended = false;
    QObject::connect(channel.get(), &gallery::TraceChannel::ended, [&ended] { ended = true; });
    program.disconnectFromServer();
    EXPECT_TRUE(waitFor([&] { return ended; }));
    // Once the program has gone there is nobody to read, and send() has to say so.
    EXPECT_FALSE(channel->send("late\n"));
}

} // namespace

int main(int argc, char* argv[]) {
    // What the gallery remembers goes to a folder of the run's own, never to the user's settings.
    const QTemporaryDir settings;
    // setPath holds for QSettings objects made after it, so it comes before the application and
    // the tests. The temporary folder lives until main returns, which is after the last test.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    // No display is needed, nor wanted: windows open on Qt's offscreen platform, on a screen of a
    // common laptop's size.
    const QString screen = settings.filePath(QStringLiteral("screen.json"));
    QFile screenFile(screen);
    // Without the description of the screen, tests that depend on its size would mean nothing, so
    // the run ends here with an error.
    if (!screenFile.open(QIODevice::WriteOnly) ||
        screenFile.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366, "height": 768,
                                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") < 0)
        return 1;
    // Closed so that the text is really in the file when Qt's platform plugin reads it.
    screenFile.close();
    // Has to be set before QApplication is constructed, as that is when the platform is chosen.
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(screen));
    // With Qt's own dialogs the file dialog is made of ordinary widgets, and SaveAnswerer can find
    // its name field and press Return in it.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    // The result becomes the exit code, which inChild() reads when this program was started by
    // another run of itself.
    return RUN_ALL_TESTS();
}
