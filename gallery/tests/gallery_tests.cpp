#include "catalogue.h"
#include "gallery_window.h"
#include "launcher.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <vector>

using gallery::GalleryWindow;
using gallery::LaunchOutcome;

namespace {

// One program row as the user sees it: the heading above it, its name, what it shows.
struct Row {
    QString heading;
    QString name;
    QString shows;
    bool operator==(const Row &) const = default;
};

void PrintTo(const Row &row, std::ostream *out) {
    *out << '{' << row.heading.toStdString() << " / " << row.name.toStdString() << " / "
         << row.shows.toStdString() << '}';
}

bool waitFor(const std::function<bool()> &condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QTest::qWait(10);
    }
    return true;
}

// Answers the next message box with Return once it shows, keeping what it said.
class BoxAnswerer {
public:
    BoxAnswerer() {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                return;
            }
            timer_.stop();
            seen = true;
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
    QTimer timer_;
};

class GalleryTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString pathOf(const QString &name) const { return QDir(folder_.path()).absoluteFilePath(name); }

    QString makeFile(const QString &name, const QByteArray &content, bool executable) const {
        QFile file(pathOf(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner;
        if (executable) {
            permissions |= QFile::ExeOwner;
        }
        EXPECT_TRUE(file.setPermissions(permissions));
        return file.fileName();
    }

    QString makeProgram(const QString &name, const QByteArray &script = "#!/bin/sh\nexit 0\n") const {
        return makeFile(name, script, true);
    }

    GalleryWindow &openGallery(gallery::Starter start) {
        window_ = std::make_unique<GalleryWindow>(folder_.path(), std::move(start));
        window_->show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window_.get()));
        return *window_;
    }

    GalleryWindow &openRecordingGallery() {
        return openGallery([this](const QString &path) {
            started_.push_back(path);
            return LaunchOutcome{true, {}};
        });
    }

    QTreeWidget *list() const { return window_->findChild<QTreeWidget *>(QStringLiteral("programList")); }
    QLabel *emptyNotice() const { return window_->findChild<QLabel *>(QStringLiteral("emptyNotice")); }

    QTreeWidgetItem *rowNamed(const QString &name) const {
        const QList<QTreeWidgetItem *> found = list()->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        return found.size() == 1 ? found.front() : nullptr;
    }

    std::vector<Row> rows() const {
        std::vector<Row> shown;
        for (int h = 0; h < list()->topLevelItemCount(); ++h) {
            const QTreeWidgetItem *heading = list()->topLevelItem(h);
            for (int r = 0; r < heading->childCount(); ++r) {
                shown.push_back({heading->text(0), heading->child(r)->text(0), heading->child(r)->text(1)});
            }
        }
        return shown;
    }

    QString currentName() const { return list()->currentItem() ? list()->currentItem()->text(0) : QString(); }

    QTemporaryDir folder_{QDir::tempPath() + QStringLiteral("/gallery test XXXXXX")};
    std::unique_ptr<GalleryWindow> window_;
    std::vector<QString> started_;
};

const QString pictures = QStringLiteral("Picture and window demos");
const QString controls = QStringLiteral("Control demos");
const QString drawing = QStringLiteral("Drawing demos");
const QString dialogs = QStringLiteral("Dialog and language demos");

TEST_F(GalleryTest, ListsOnlyBuiltExecutablesUnderTheirHeadings) {
    makeProgram(QStringLiteral("Glintor"));
    makeProgram(QStringLiteral("Haltera"));
    makeFile(QStringLiteral("Listora"), "not a program", false);
    ASSERT_TRUE(QDir(folder_.path()).mkdir(QStringLiteral("Radivo")));
    makeProgram(QStringLiteral("Notes"));

    openRecordingGallery();

    EXPECT_EQ(window_->windowTitle(), QStringLiteral("Forms Suite Gallery"));
    EXPECT_EQ(list()->headerItem()->text(0), QStringLiteral("Program"));
    EXPECT_EQ(list()->headerItem()->text(1), QStringLiteral("Shows"));
    const std::vector<Row> expected{
        {pictures, QStringLiteral("Glintor"), QStringLiteral("picture click")},
        {dialogs, QStringLiteral("Haltera"), QStringLiteral("interruptible loop")},
    };
    EXPECT_EQ(rows(), expected);
    EXPECT_EQ(list()->topLevelItemCount(), 2);
    for (int h = 0; h < list()->topLevelItemCount(); ++h) {
        EXPECT_TRUE(list()->topLevelItem(h)->isExpanded());
        EXPECT_FALSE(list()->topLevelItem(h)->flags() & Qt::ItemIsSelectable);
    }
    EXPECT_TRUE(list()->isVisible());
    EXPECT_FALSE(emptyNotice()->isVisible());
}

TEST_F(GalleryTest, ListsTheWholeSuiteInOrderWhenEverythingIsBuilt) {
    const std::vector<Row> suite{
        {pictures, "Glintor", "picture click"},       {pictures, "Plumora", "picture double-click"},
        {pictures, "Fetchly", "picture loading"},     {pictures, "Trivane", "several windows"},
        {controls, "Listora", "combo box"},           {controls, "Radivo", "option buttons"},
        {controls, "Tickwen", "check boxes"},         {controls, "Contora", "shape control"},
        {controls, "Slidehue", "scroll bar colours"}, {controls, "Tooldeck", "menu and toolbar"},
        {controls, "Beeptick", "timer"},              {drawing, "Dotspray", "random points"},
        {drawing, "Lullwheel", "idle-time circles"},  {drawing, "Scrawlo", "mouse pencil"},
        {drawing, "Clickrim", "click circles"},       {drawing, "Tallyvo", "counting loop"},
        {drawing, "Streakle", "random line"},         {drawing, "Huecycle", "colour cycling"},
        {dialogs, "Askalo", "message boxes"},         {dialogs, "Numquery", "input box"},
        {dialogs, "Varlume", "variable lifetime"},    {dialogs, "Slotvec", "dynamic array"},
        {dialogs, "Sumvoke", "function"},             {dialogs, "Mulvoke", "procedure"},
        {dialogs, "Plainsum", "implicit variable"},   {dialogs, "Haltera", "interruptible loop"},
    };
    // Made in reverse so that the order shown cannot come from the order the files were made in.
    for (auto row = suite.rbegin(); row != suite.rend(); ++row) {
        makeProgram(row->name);
    }

    openRecordingGallery();

    EXPECT_EQ(rows(), suite);
    EXPECT_EQ(list()->topLevelItemCount(), 4);
}

struct EmptyFolderCase {
    const char *label;
    std::vector<const char *> dataFiles;  // named like programs, not executable
    std::vector<const char *> foreignPrograms;  // executable, not in the suite
};

class EmptyGalleryTest : public GalleryTest, public ::testing::WithParamInterface<EmptyFolderCase> {};

TEST_P(EmptyGalleryTest, SaysThatNothingIsBuilt) {
    for (const char *name : GetParam().dataFiles) {
        makeFile(QString::fromLatin1(name), "data", false);
    }
    for (const char *name : GetParam().foreignPrograms) {
        makeProgram(QString::fromLatin1(name));
    }

    openRecordingGallery();

    EXPECT_TRUE(emptyNotice()->isVisible());
    EXPECT_TRUE(emptyNotice()->text().contains(QStringLiteral("No programs have been built yet")));
    EXPECT_FALSE(list()->isVisible());
    EXPECT_EQ(list()->topLevelItemCount(), 0);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_Return);
    EXPECT_TRUE(started_.empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, EmptyGalleryTest,
                         ::testing::Values(EmptyFolderCase{"Nothing", {}, {}},
                                           EmptyFolderCase{"OnlyStrangers", {"Glintor", "Haltera"}, {"gallery", "Notes"}}),
                         [](const auto &info) { return std::string(info.param.label); });

struct FirstProgramCase {
    const char *label;
    std::vector<const char *> built;
    const char *first;
};

class FirstProgramTest : public GalleryTest, public ::testing::WithParamInterface<FirstProgramCase> {};

TEST_P(FirstProgramTest, ListHasTheFocusWithTheFirstProgramSelected) {
    for (const char *name : GetParam().built) {
        makeProgram(QString::fromLatin1(name));
    }

    openRecordingGallery();

    EXPECT_EQ(QApplication::focusWidget(), list());
    EXPECT_EQ(currentName(), QString::fromLatin1(GetParam().first));
    ASSERT_EQ(list()->selectedItems().size(), 1);
    EXPECT_EQ(list()->selectedItems().front(), list()->currentItem());
    EXPECT_TRUE(started_.empty());
}

INSTANTIATE_TEST_SUITE_P(Folders, FirstProgramTest,
                         ::testing::Values(FirstProgramCase{"FirstSubsystem", {"Haltera", "Glintor"}, "Glintor"},
                                           FirstProgramCase{"CatalogueOrderNotAlphabetical",
                                                            {"Haltera", "Numquery"}, "Numquery"},
                                           FirstProgramCase{"OnlyLastSubsystem", {"Plainsum"}, "Plainsum"}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(GalleryTest, ArrowKeysMoveOverProgramsAndStepPastHeadings) {
    for (const char *name : {"Glintor", "Fetchly", "Listora", "Beeptick", "Haltera"}) {
        makeProgram(QString::fromLatin1(name));
    }
    openRecordingGallery();

    struct Step {
        Qt::Key key;
        const char *current;
    };
    const Step steps[] = {
        {Qt::Key_Down, "Fetchly"}, {Qt::Key_Down, "Listora"},  {Qt::Key_Down, "Beeptick"},
        {Qt::Key_Down, "Haltera"}, {Qt::Key_Down, "Haltera"},  {Qt::Key_Up, "Beeptick"},
        {Qt::Key_Up, "Listora"},   {Qt::Key_Up, "Fetchly"},    {Qt::Key_Up, "Glintor"},
        {Qt::Key_Up, "Glintor"},   {Qt::Key_End, "Haltera"},   {Qt::Key_Home, "Glintor"},
        {Qt::Key_Down, "Fetchly"}, {Qt::Key_Left, "Fetchly"},  {Qt::Key_Right, "Fetchly"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(testing::Message() << "key " << std::unique_ptr<char[]>(QTest::toString(step.key)).get() << ", expecting " << step.current);
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(currentName(), QString::fromLatin1(step.current));
        ASSERT_EQ(list()->selectedItems().size(), 1);
        EXPECT_EQ(list()->selectedItems().front(), list()->currentItem());
    }
    EXPECT_TRUE(started_.empty());
}

class StartKeyTest : public GalleryTest, public ::testing::WithParamInterface<std::pair<Qt::Key, Qt::KeyboardModifiers>> {};

TEST_P(StartKeyTest, StartsTheSelectedProgram) {
    makeProgram(QStringLiteral("Glintor"));
    const QString haltera = makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    ASSERT_EQ(currentName(), QStringLiteral("Haltera"));
    QTest::keyClick(QApplication::focusWidget(), GetParam().first, GetParam().second);

    EXPECT_EQ(started_, std::vector<QString>{haltera});
}

INSTANTIATE_TEST_SUITE_P(Keys, StartKeyTest,
                         ::testing::Values(std::pair{Qt::Key_Return, Qt::KeyboardModifiers{}},
                                           std::pair{Qt::Key_Enter, Qt::KeyboardModifiers{Qt::KeypadModifier}}),
                         [](const auto &info) { return info.param.first == Qt::Key_Return ? "Return" : "Enter"; });

TEST_F(GalleryTest, DoubleClickStartsTheProgramOfThatRowOnce) {
    makeProgram(QStringLiteral("Glintor"));
    const QString haltera = makeProgram(QStringLiteral("Haltera"));
    openRecordingGallery();
    QWidget *viewport = list()->viewport();
    const QPoint onHaltera = list()->visualItemRect(rowNamed(QStringLiteral("Haltera"))).center();

    QTest::mouseClick(viewport, Qt::LeftButton, {}, onHaltera);
    EXPECT_EQ(currentName(), QStringLiteral("Haltera"));
    EXPECT_TRUE(started_.empty()) << "a single click only selects";

    QTest::mouseDClick(viewport, Qt::LeftButton, {}, onHaltera);
    EXPECT_EQ(started_, std::vector<QString>{haltera});
}

TEST_F(GalleryTest, DoubleClickOnAHeadingStartsNothing) {
    makeProgram(QStringLiteral("Glintor"));
    openRecordingGallery();
    const QPoint onHeading = list()->visualItemRect(list()->topLevelItem(0)).center();

    QTest::mouseDClick(list()->viewport(), Qt::LeftButton, {}, onHeading);

    EXPECT_TRUE(started_.empty());
    EXPECT_TRUE(list()->topLevelItem(0)->isExpanded());
}

TEST_F(GalleryTest, EscapeClosesTheWindow) {
    makeProgram(QStringLiteral("Glintor"));
    openRecordingGallery();

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);

    EXPECT_FALSE(window_->isVisible());
    EXPECT_TRUE(started_.empty());
}

TEST_F(GalleryTest, RealStartRunsTheProgramInItsOwnFolder) {
    // The script writes where it runs into a file named relative to that place.
    makeProgram(QStringLiteral("Glintor"), "#!/bin/sh\npwd > started.txt.part && mv started.txt.part started.txt\n");
    openGallery(gallery::startDetachedProgram);

    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    const QString marker = pathOf(QStringLiteral("started.txt"));
    ASSERT_TRUE(waitFor([&] { return QFileInfo::exists(marker); })) << "the program never ran";
    QFile file(marker);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QFileInfo(QString::fromLocal8Bit(file.readAll().trimmed())).canonicalFilePath(),
              QFileInfo(folder_.path()).canonicalFilePath());
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a started program must not be reported as failed";
}

struct SpoiledProgramCase {
    const char *label;
    std::function<void(const QString &path)> spoil;  // what happened to the file after it was listed
};

class FailedStartTest : public GalleryTest, public ::testing::WithParamInterface<SpoiledProgramCase> {};

TEST_P(FailedStartTest, SaysClearlyThatTheProgramDidNotStart) {
    const QString glintor = makeProgram(QStringLiteral("Glintor"));
    openGallery(gallery::startDetachedProgram);
    GetParam().spoil(glintor);

    BoxAnswerer answerer;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);

    ASSERT_TRUE(waitFor([&] { return answerer.seen; })) << "no message box";
    EXPECT_EQ(answerer.title, QStringLiteral("Forms Suite Gallery"));
    EXPECT_EQ(answerer.text, QStringLiteral("Glintor could not be started."));
    EXPECT_TRUE(answerer.informativeText.contains(glintor)) << answerer.informativeText.toStdString();
    EXPECT_TRUE(waitFor([] { return QApplication::activeModalWidget() == nullptr; }));
    EXPECT_TRUE(window_->isVisible());
    EXPECT_TRUE(waitFor([&] { return QApplication::focusWidget() == list(); })) << "the keyboard is lost";
    EXPECT_EQ(currentName(), QStringLiteral("Glintor"));
}

INSTANTIATE_TEST_SUITE_P(
    Spoiled, FailedStartTest,
    ::testing::Values(SpoiledProgramCase{"Removed", [](const QString &path) { ASSERT_TRUE(QFile::remove(path)); }},
                      SpoiledProgramCase{"NoLongerExecutable",
                                         [](const QString &path) {
                                             ASSERT_TRUE(QFile::setPermissions(
                                                 path, QFile::ReadOwner | QFile::WriteOwner));
                                         }},
                      SpoiledProgramCase{"NotAProgram",
                                         [](const QString &path) {
                                             QFile file(path);
                                             ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
                                             file.write("just some words\n");
                                         }}),
    [](const auto &info) { return std::string(info.param.label); });

}  // namespace

int main(int argc, char *argv[]) {
    // No display is needed, nor wanted: windows open on Qt's offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
