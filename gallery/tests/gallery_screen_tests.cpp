// The gallery on a real X server under a window manager, which frames and places its window as a
// desktop does: on_screen.sh starts both, with the screen the test's GALLERY_SCREEN names
// (WIDTHxHEIGHT, in the screen's own pixels) and, for a scaled desktop, QT_SCALE_FACTOR.

#include "gallery_window.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

namespace {

bool waitFor(const std::function<bool()>& condition) {
    QDeadlineTimer deadline(10000);
    while (!condition()) {
        if (deadline.hasExpired()) return false;
        QTest::qWait(10);
    }
    return true;
}

std::string text(const QRect& r) {
    return QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()).toStdString();
}

struct Remembered {
    const char* label;
    QSize size; // the size the gallery remembers, from a screen of another size; none when empty
};

void PrintTo(const Remembered& remembered, std::ostream* out) { *out << remembered.label; }

class GalleryOnScreen : public ::testing::TestWithParam<Remembered> {};

TEST_P(GalleryOnScreen, ItsFrameLiesWithinTheScreensAvailableArea) {
    QScreen* screen = QGuiApplication::primaryScreen();
    // The screen is the one asked for, at its scale, with the panel's room at its foot kept free.
    const QStringList sides = qEnvironmentVariable("GALLERY_SCREEN").split(QLatin1Char('x'));
    ASSERT_EQ(sides.size(), 2) << "GALLERY_SCREEN names no screen";
    const QSize asked(sides[0].toInt(), sides[1].toInt());
    EXPECT_EQ(screen->geometry().size() * screen->devicePixelRatio(), asked);
    // The window manager may still be starting on a loaded machine: the room it keeps comes once it has.
    ASSERT_TRUE(waitFor([&] { return screen->availableGeometry().height() < screen->geometry().height(); }))
        << "the window manager keeps no room free: " << text(screen->availableGeometry());
    const QRect room = screen->availableGeometry();

    QSettings settings(QStringLiteral("forms-suite"), QStringLiteral("gallery"));
    settings.clear();
    if (!GetParam().size.isEmpty()) settings.setValue(QStringLiteral("window/size"), GetParam().size);
    settings.sync();

    const QTemporaryDir previews;
    gallery::GalleryWindow window(
        QStringLiteral(BUILT_PROGRAMS),
        [](const gallery::Launch&) {
            return gallery::LaunchOutcome{true, {}};
        },
        previews.path());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The window manager puts its frame round the window, and the gallery makes room for it.
    ASSERT_TRUE(waitFor([&] { return window.frameGeometry() != window.geometry(); })) << "no frame came";
    EXPECT_TRUE(waitFor([&] { return room.contains(window.frameGeometry()); }))
        << "the frame " << text(window.frameGeometry()) << " is not within " << text(room);
    // And it takes the room there is, not a corner of it.
    EXPECT_GE(window.frameGeometry().width(), room.width() * 3 / 4) << text(window.frameGeometry());
    EXPECT_GE(window.frameGeometry().height(), room.height() * 3 / 4) << text(window.frameGeometry());
}

INSTANTIATE_TEST_SUITE_P(Sizes, GalleryOnScreen,
                         ::testing::Values(Remembered{"FirstOpened", {}},
                                           Remembered{"RememberedFromALargerScreen", {3000, 2000}}),
                         [](const auto& info) { return std::string(info.param.label); });

} // namespace

int main(int argc, char* argv[]) {
    // What the gallery remembers goes to a folder of the run's own, never to the user's settings.
    const QTemporaryDir settings;
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, settings.path());
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
