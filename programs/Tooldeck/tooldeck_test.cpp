/*
 * Tests the toolbar form through a driver that clicks, types and renders like a user, and looks at
 * properties as well as drawn pixels. The helpers come first: they count dark pixels, picture the
 * open Options menu, judge the strip where the toolbar stands and toggle it by keys. The tests
 * hand runProgram a lambda and rely on a start with the toolbar shown and checked. The last ones
 * use the program at random and go through the ways of ending it.
 */
#include "frmTooldeck.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::testing::accessKeyEnding;
using forms::testing::clickEnding;
using forms::testing::closeBoxEnding;
using forms::testing::Driver;
using forms::testing::Ending;
using forms::testing::Key;
using forms::testing::PixelArea;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Tooldeck::frmTooldeck;

// Dark pixels (the check mark's, the letters') in an area of a snapshot.
int darkIn(const Snapshot& shot, const PixelArea& area) {
    int dark = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x) {
            const forms::Color c = shot.pixel(x, y);
            // Dark means that all three colour bytes lie below 0x60, so black counts and the grey
            // C0C0C0 does not. The limit is the same for the three, so their order in the colour
            // does not matter.
            if ((c & 0xFF) < 0x60 && ((c >> 8) & 0xFF) < 0x60 && ((c >> 16) & 0xFF) < 0x60) ++dark;
        }
    return dark;
}

// What the open Options menu shows of the Toolbar item: all its dark pixels, and those at its
// left end, where a check mark stands.
struct ToolbarItem {
    int dark;
    int darkAtLeft;
};

// Opens Options with its access key, measures the item while the menu is open, then leaves with
// Escape, so the toolbar is not toggled by looking.
ToolbarItem toolbarItemShown(Driver& d, frmTooldeck& form) {
    d.accessKey('o');
    const Snapshot menu = d.renderOpenMenu();
    const PixelArea item = d.area(form.mnuToolbar);
    const ToolbarItem shown{darkIn(menu, item), darkIn(menu, {item.left, item.top, 20, item.height})};
    d.key(Key::Escape);
    d.key(Key::Escape);
    return shown;
}

// The toolbar's strip under the menu bar: the form's white when it is hidden.
bool toolbarShown(Driver& d, frmTooldeck& form) {
    const Snapshot shot = d.render(form);
    // 33 is the toolbar's height in pixels, 495 at 15 units each. At the starting width of 251
    // pixels the strip holds 8283, so the toolbar counts as shown when fewer than 4141 are white;
    // a hidden one leaves the strip white and gives false.
    return shot.count(White, 0, 0, shot.width(), 33) < shot.width() * 33 / 2;
}

// Each call toggles: Alt+O opens Options and t picks Toolbar by its access key. Two calls bring
// back the state before them.
void chooseToolbar(Driver& d) {
    d.accessKey('o');
    d.type("t");
}

TEST(Tooldeck, StartsWithTheToolbarShownAndChecked) {
    runProgram(Tooldeck::program, [](Driver& d) {
        auto& form = d.form<frmTooldeck>();
        EXPECT_EQ(d.get(form.Caption), "The Tooldeck Program");
        EXPECT_TRUE(d.get(form.mnuToolbar.Checked));
        EXPECT_TRUE(d.get(form.Picture1.Visible));
        // The picture box has TabIndex 0 and the button on it 1, so the focus begins on the
        // toolbar itself.
        EXPECT_EQ(d.focused(), "Picture1");
        // At the top of the inside, below the menu bar, as wide as it; Exit at the toolbar's left.
        const PixelArea bar = d.area(form.Picture1);
        EXPECT_EQ(bar.left, 0);
        EXPECT_EQ(bar.top, 0);
        EXPECT_EQ(bar.width, pixels(3765));
        EXPECT_EQ(bar.height, pixels(495));
        EXPECT_EQ(d.get(form.ScaleHeight), 3105) << "the menu bar stands outside the inside";
        // The button's Left counts from inside a border of 2 pixels: 120 units are 8 pixels, so it
        // starts at pixel 10.
        EXPECT_EQ(d.area(form.cmdExit).left, 2 + pixels(120)) << "inside the toolbar's border";
        EXPECT_TRUE(toolbarShown(d, form));
        const ToolbarItem item = toolbarItemShown(d, form);
        EXPECT_GT(item.darkAtLeft, 10) << "no check mark beside Toolbar";
    });
}

// The toolbar hides and shows, and the check mark follows it, however often.
TEST(Tooldeck, ToolbarAndCheckMarkStayInStep) {
    runProgram(Tooldeck::program, [](Driver& d) {
        auto& form = d.form<frmTooldeck>();
        const ToolbarItem checked = toolbarItemShown(d, form);
        for (int toggle = 1; toggle <= 5; ++toggle) {
            chooseToolbar(d);
            // The toolbar starts shown, so toggles 1, 3 and 5 hide it and 2 and 4 show it.
            const bool shown = toggle % 2 == 0;
            EXPECT_EQ(d.get(form.Picture1.Visible), shown) << "toggle " << toggle;
            EXPECT_EQ(d.get(form.mnuToolbar.Checked), shown) << "toggle " << toggle;
            EXPECT_EQ(toolbarShown(d, form), shown) << "toggle " << toggle;
            const ToolbarItem item = toolbarItemShown(d, form);
            // With the mark back, the left end must match the first picture exactly; without it,
            // the whole item must have lost more than 10 dark pixels.
            if (shown)
                EXPECT_EQ(item.darkAtLeft, checked.darkAtLeft) << "toggle " << toggle;
            else
                EXPECT_LT(item.dark + 10, checked.dark) << "the check mark stays at toggle " << toggle;
        }
        EXPECT_FALSE(d.ended());
    });
}

// With the mouse: Options, then Toolbar in its drop-down.
TEST(Tooldeck, TheMouseTogglesTheToolbarThroughTheMenu) {
    runProgram(Tooldeck::program, [](Driver& d) {
        auto& form = d.form<frmTooldeck>();
        d.click(form.mnuOptions);
        d.click(form.mnuToolbar);
        EXPECT_FALSE(d.get(form.Picture1.Visible));
        EXPECT_FALSE(d.get(form.mnuToolbar.Checked));
        d.click(form.mnuOptions);
        d.click(form.mnuToolbar);
        EXPECT_TRUE(d.get(form.Picture1.Visible));
        EXPECT_TRUE(d.get(form.mnuToolbar.Checked));
    });
}

// Hidden, its Exit button takes no click, no Tab and no access key; File, Exit still ends.
TEST(Tooldeck, TheHiddenToolbarsButtonCannotBeReached) {
    const int status = runProgram(Tooldeck::program, [](Driver& d) {
        auto& form = d.form<frmTooldeck>();
        chooseToolbar(d);
        ASSERT_FALSE(d.get(form.Picture1.Visible));
        // The click goes to the form at (427, 247), the middle of where Exit stood: the toolbar's
        // corner is the form's, so the button's own offsets serve.
        d.click(form, 120 + 615 / 2, 120 + 255 / 2);
        // On its own, Alt+X belongs to the toolbar's button; the Exit item has the same letter but
        // needs the File menu open first.
        d.accessKey('x');
        for (int tab = 0; tab < 4; ++tab) {
            d.key(Key::Tab);
            EXPECT_NE(d.focused(), "cmdExit");
        }
        EXPECT_FALSE(d.ended());
        // Shown again, it answers again.
        chooseToolbar(d);
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdExit");
        chooseToolbar(d);
        d.accessKey('f');
        d.type("x");
        EXPECT_TRUE(d.waitForEnd());
    });
    EXPECT_EQ(status, 0);
}

// The form has no resize handler: the width follows from AlignTop. 6000 units at 15 a pixel make
// 400 pixels, while the button keeps its place at the left.
TEST(Tooldeck, WideningTheWindowWidensTheToolbar) {
    runProgram(Tooldeck::program, [](Driver& d) {
        auto& form = d.form<frmTooldeck>();
        d.resize(form, 6000, 3105);
        EXPECT_EQ(d.get(form.Picture1.Width), 6000);
        EXPECT_EQ(d.area(form.Picture1).width, 400);
        EXPECT_EQ(d.area(form.Picture1).top, 0);
        EXPECT_EQ(d.get(form.cmdExit.Left), 120);
        EXPECT_EQ(d.area(form.cmdExit).left, 2 + pixels(120)) << "inside the toolbar's border";
        // Hidden and shown again at the new width.
        chooseToolbar(d);
        chooseToolbar(d);
        EXPECT_EQ(d.area(form.Picture1).width, 400);
    });
}

// The check mark is the toolbar's visibility.
TEST(Tooldeck, ARandomUserFindsNoFault) {
    // The click handler sets Visible before Checked, so both are compared inside one read instead
    // of being fetched by two separate gets.
    forms::testing::useAtRandom(Tooldeck::program,
                                {
                                    .endings = {forms::testing::working("cmdExit"), forms::testing::working("mnuExit"),
                                                forms::testing::closing("frmTooldeck")},
                                    .invariants = [](Driver& d) -> std::string {
                                        auto& form = d.form<frmTooldeck>();
                                        return d.read([&]() -> std::string {
                                            return form.mnuToolbar.Checked == form.Picture1.Visible
                                                       ? ""
                                                       : "the check mark and the toolbar differ";
                                        });
                                    },
                                });
}

// File, Exit and the toolbar's Exit end the program alike, by mouse or keys.
FORMS_ENDINGS_TEST(Tooldeck, TooldeckEnds, frmTooldeck,
                   {clickEnding("ToolbarExitClicked", &frmTooldeck::cmdExit),
                    accessKeyEnding<frmTooldeck>("ToolbarExitAltX", 'x'),
                    Ending<frmTooldeck>{"FileExitClicked",
                                        [](Driver& d, frmTooldeck& f) {
                                            d.click(f.mnuFile);
                                            d.click(f.mnuExit);
                                        }},
                    Ending<frmTooldeck>{"AltFX",
                                        [](Driver& d, frmTooldeck&) {
                                            d.accessKey('f');
                                            d.type("x");
                                        }},
                    Ending<frmTooldeck>{"FileExitWithTheToolbarHidden",
                                        [](Driver& d, frmTooldeck&) {
                                            chooseToolbar(d);
                                            d.accessKey('f');
                                            d.type("x");
                                        }},
                    closeBoxEnding<frmTooldeck>()});

} // namespace
