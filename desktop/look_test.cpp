// Every program looks as its layout says under any desktop theme: its window, as it opens under a
// dark palette or another style, is the same to the pixel as under the standard look.

#include "suite_programs.h"

#include <forms/seam.h>
#include <forms/testing.h>

#include <QApplication>
#include <QImage>
#include <QPalette>
#include <QStyle>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <tuple>

namespace {

using forms::testing::Driver;
using forms::testing::runProgram;

// A desktop's dark colour scheme, as it reaches a program: the application's palette.
QPalette darkPalette() {
    QPalette dark;
    const QColor window(0x35, 0x35, 0x35), base(0x1e, 0x1e, 0x1e), text(0xf0, 0xf0, 0xf0);
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        dark.setColor(group, QPalette::Window, window);
        dark.setColor(group, QPalette::Button, window);
        dark.setColor(group, QPalette::Base, base);
        dark.setColor(group, QPalette::AlternateBase, window);
        dark.setColor(group, QPalette::WindowText, text);
        dark.setColor(group, QPalette::ButtonText, text);
        dark.setColor(group, QPalette::Text, text);
        dark.setColor(group, QPalette::Light, QColor(0x50, 0x50, 0x50));
        dark.setColor(group, QPalette::Midlight, QColor(0x45, 0x45, 0x45));
        dark.setColor(group, QPalette::Mid, QColor(0x25, 0x25, 0x25));
        dark.setColor(group, QPalette::Dark, QColor(0x15, 0x15, 0x15));
        dark.setColor(group, QPalette::Shadow, Qt::black);
        dark.setColor(group, QPalette::Highlight, QColor(0x2a, 0x82, 0xda));
        dark.setColor(group, QPalette::HighlightedText, Qt::black);
    }
    return dark;
}

// A desktop's theme: its style (none: the platform's own) and its palette, dark or the standard one.
struct Theme {
    std::string name;
    const char* style;
    bool dark;
    bool whileRunning; // set while the program runs, else before it starts
};

void PrintTo(const Theme& theme, std::ostream* out) { *out << theme.name; }

const Theme themes[] = {{"Dark", nullptr, true, false},
                        {"DarkFusion", "Fusion", true, false},
                        {"DarkWindows", "Windows", true, false},
                        {"DarkWhileRunning", nullptr, true, true}};

void useTheme(const char* style, bool dark) {
    QApplication::setStyle(QString::fromLatin1(style ? style : "Fusion"));
    QApplication::setPalette(dark ? darkPalette() : QApplication::style()->standardPalette());
}

QWidget* shownWindow() {
    for (forms::Form* form : forms::seam::loadedForms())
        if (QWidget& window = forms::seam::windowOf(*form); window.isVisible()) return &window;
    return nullptr;
}

// The first window the program shows, whole but for its caption bar: menu bar, client area, controls.
QImage windowImage(Driver& d) {
    return d.read([] { return shownWindow()->grab().toImage().convertToFormat(QImage::Format_RGB32); });
}

int differingPixels(const QImage& a, const QImage& b) {
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

class Look : public ::testing::TestWithParam<std::tuple<SuiteProgram, Theme>> {};

TEST_P(Look, IsTheStandardOneUnderTheDesktopsTheme) {
    const auto& [program, theme] = GetParam();
    // A caret that blinks would differ between two pictures for nothing.
    QApplication::setCursorFlashTime(0);
    useTheme(theme.whileRunning ? nullptr : theme.style, !theme.whileRunning && theme.dark);
    runProgram(*program.program, [&theme](Driver& d) {
        ASSERT_TRUE(d.waitUntil([] { return shownWindow() != nullptr; }));
        // The window stands still between the two pictures: no timer changes it meanwhile.
        d.call([] {
            for (forms::Form* form : forms::seam::loadedForms())
                for (const forms::Component* component : forms::seam::componentsOf(*form))
                    if (auto* timer = dynamic_cast<const forms::TimerControl*>(component))
                        const_cast<forms::TimerControl*>(timer)->Enabled = false;
        });
        const QImage first = windowImage(d);
        // Then the desktop's theme turns: to the one tried, or back to the standard one.
        d.act([&theme] { useTheme(theme.whileRunning ? theme.style : nullptr, theme.whileRunning && theme.dark); });
        const QImage second = windowImage(d);
        ASSERT_EQ(first.size(), second.size());
        EXPECT_EQ(differingPixels(first, second), 0) << "under the " << theme.name << " theme";
    });
}

INSTANTIATE_TEST_SUITE_P(Programs, Look,
                         ::testing::Combine(::testing::ValuesIn(suitePrograms), ::testing::ValuesIn(themes)),
                         [](const auto& info) {
                             return std::get<0>(info.param).name + "_" + std::get<1>(info.param).name;
                         });

} // namespace
