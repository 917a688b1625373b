#include "frmRadivo.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

using forms::testing::Driver;
using forms::testing::Ending;
using forms::testing::Key;
using forms::testing::LightGrey;
using forms::testing::Palette;
using forms::testing::PixelArea;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::White;
using Radivo::frmRadivo;

// The colours the options give the window: palette colours 12, 2 and 1.
constexpr forms::Color LightRed = Palette[12];
constexpr forms::Color Green = Palette[2];
constexpr forms::Color Blue = Palette[1];

// What the user sees of the colour options: the background right of the caption, and the caption's
// letters right of the round mark, light (near white) or dark (near black) wherever they stand out.
struct OptionLook {
    forms::Color back;
    int light;
    int dark;
};

OptionLook lookOf(const Snapshot& shot, const PixelArea& area) {
    OptionLook look{shot.pixel(area.left + area.width - 3, area.top + area.height / 2), 0, 0};
    auto channels = [](forms::Color c) { return std::array<int, 3>{c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF}; };
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left + 20; x < area.left + 60; ++x) {
            const auto rgb = channels(shot.pixel(x, y));
            if (std::ranges::all_of(rgb, [](int v) { return v >= 0xD0; })) ++look.light;
            if (std::ranges::all_of(rgb, [](int v) { return v < 0x40; })) ++look.dark;
        }
    return look;
}

struct Selection {
    bool red, green, blue, large, normal;
    bool operator==(const Selection&) const = default;
};

Selection selection(Driver& d, frmRadivo& form) {
    return d.read([&form] {
        return Selection{form.optRed.Value, form.optGreen.Value, form.optBlue.Value, form.optLarge.Value,
                         form.optNormal.Value};
    });
}

// The colours of the form and of all three colour options, the white captions, and the frame with
// its options in their grey.
void expectColors(Driver& d, frmRadivo& form, forms::Color color) {
    const Snapshot shot = d.render(form);
    EXPECT_EQ(shot.pixel(5, 5), color) << "the form";
    EXPECT_EQ(d.get(form.BackColor), color);
    for (const forms::OptionButton* option : {&form.optRed, &form.optGreen, &form.optBlue}) {
        const OptionLook look = lookOf(shot, d.area(*option));
        EXPECT_EQ(look.back, color) << option->Name;
        EXPECT_EQ(d.get(option->BackColor), color) << option->Name;
        EXPECT_GT(look.light, 10) << option->Name << ": the caption is not white";
        EXPECT_EQ(look.dark, 0) << option->Name;
        EXPECT_EQ(d.get(option->ForeColor), White) << option->Name;
    }
    const PixelArea frame = d.area(form.fraSize);
    // Between Large and Normal, inside the frame.
    EXPECT_EQ(shot.pixel(frame.left + frame.width / 2, frame.top + 60), LightGrey) << "the frame";
    for (const forms::OptionButton* option : {&form.optLarge, &form.optNormal})
        EXPECT_EQ(lookOf(shot, d.area(*option)).back, LightGrey) << option->Name;
}

TEST(Radivo, StartsRedWithRedAndNormalSelected) {
    runProgram(Radivo::program, [](Driver& d) {
        auto& form = d.form<frmRadivo>();
        EXPECT_EQ(d.get(form.Caption), "The Radivo Program");
        EXPECT_EQ(selection(d, form), (Selection{true, false, false, false, true}));
        EXPECT_EQ(d.get(form.WindowState), forms::Normal);
        EXPECT_EQ(d.focused(), "cmdExit");
        expectColors(d, form, LightRed);
        // Red, Green and Blue from the top of one column, the Exit button below it; Large above Normal.
        const PixelArea red = d.area(form.optRed), green = d.area(form.optGreen), blue = d.area(form.optBlue);
        EXPECT_LT(red.top, green.top);
        EXPECT_LT(green.top, blue.top);
        EXPECT_LT(blue.top, d.area(form.cmdExit).top);
        EXPECT_LT(d.area(form.optLarge).top, d.area(form.optNormal).top);
    });
}

struct ColorCase {
    const char* name;
    std::vector<forms::OptionButton frmRadivo::*> clicks;
    forms::Color color;
    Selection selected;
};

class RadivoColors : public ::testing::TestWithParam<ColorCase> {};

// The clicked option is selected, the other two cleared, the frame's choice kept.
TEST_P(RadivoColors, RecolourTheFormAndTheThreeOptions) {
    runProgram(Radivo::program, [](Driver& d) {
        auto& form = d.form<frmRadivo>();
        for (auto option : GetParam().clicks) d.click(form.*option);
        EXPECT_EQ(selection(d, form), GetParam().selected);
        expectColors(d, form, GetParam().color);
    });
}

INSTANTIATE_TEST_SUITE_P(
    Radivo, RadivoColors,
    ::testing::Values(
        ColorCase{"Green", {&frmRadivo::optGreen}, Green, {false, true, false, false, true}},
        ColorCase{"Blue", {&frmRadivo::optBlue}, Blue, {false, false, true, false, true}},
        ColorCase{
            "RedAfterGreen", {&frmRadivo::optGreen, &frmRadivo::optRed}, LightRed, {true, false, false, false, true}},
        ColorCase{
            "GreenAfterBlue", {&frmRadivo::optBlue, &frmRadivo::optGreen}, Green, {false, true, false, false, true}},
        ColorCase{
            "BlueWhileLarge", {&frmRadivo::optLarge, &frmRadivo::optBlue}, Blue, {false, false, true, true, false}}),
    forms::testing::CaseName{});

// The window's place and size on the screen: its client area's, in twips.
struct Place {
    float left, top, width, height;
    bool operator==(const Place&) const = default;
};

Place placeOf(Driver& d, frmRadivo& form) {
    return d.read([&form] { return Place{form.Left, form.Top, form.ScaleWidth, form.ScaleHeight}; });
}

TEST(Radivo, NormalAfterLargeGivesBackTheEarlierSizeAndPlace) {
    runProgram(Radivo::program, [](Driver& d) {
        auto& form = d.form<frmRadivo>();
        // Somewhere else than the layout put it, so that the place comes from the window, not the layout.
        d.moveWindow(form, 2400, 2100);
        const Place before = placeOf(d, form);
        EXPECT_EQ(before, (Place{2400, 2100, 3765, 3105}));
        d.click(form.optLarge);
        EXPECT_EQ(d.get(form.WindowState), forms::Maximized);
        const Place large = placeOf(d, form);
        EXPECT_GT(large.width, before.width);
        EXPECT_GT(large.height, before.height);
        EXPECT_EQ(selection(d, form), (Selection{true, false, false, true, false})) << "Red stays selected";
        // The controls keep their places from the top left corner.
        EXPECT_EQ(d.get(form.cmdExit.Left), 1200);
        EXPECT_EQ(d.get(form.fraSize.Left), 2520);
        d.click(form.optGreen);
        const Snapshot shot = d.render(form);
        EXPECT_EQ(shot.pixel(shot.width() - 5, shot.height() - 5), Green) << "the maximised window's far corner";
        d.click(form.optNormal);
        EXPECT_EQ(d.get(form.WindowState), forms::Normal);
        EXPECT_EQ(placeOf(d, form), before);
        EXPECT_EQ(selection(d, form), (Selection{false, true, false, false, true}));
        expectColors(d, form, Green);
    });
}

// The window's own maximise button is the window system's business; no option follows it.
TEST(Radivo, TheTitleBarMaximiseChangesNoOption) {
    runProgram(Radivo::program, [](Driver& d) {
        auto& form = d.form<frmRadivo>();
        const float width = d.get(form.ScaleWidth);
        d.maximizeBox(form);
        EXPECT_EQ(d.get(form.WindowState), forms::Maximized);
        EXPECT_GT(d.get(form.ScaleWidth), width);
        EXPECT_EQ(selection(d, form), (Selection{true, false, false, false, true}));
        expectColors(d, form, LightRed);
    });
}

// Alt with an option's letter selects it and runs its handler, wherever the focus is.
TEST(Radivo, AccessKeysSelectTheirOptions) {
    runProgram(Radivo::program, [](Driver& d) {
        auto& form = d.form<frmRadivo>();
        d.accessKey('g');
        EXPECT_EQ(selection(d, form), (Selection{false, true, false, false, true}));
        expectColors(d, form, Green);
        d.accessKey('l');
        EXPECT_EQ(selection(d, form), (Selection{false, true, false, true, false}));
        EXPECT_EQ(d.get(form.WindowState), forms::Maximized);
        d.accessKey('b');
        EXPECT_EQ(selection(d, form), (Selection{false, false, true, true, false}));
        expectColors(d, form, Blue);
        d.accessKey('n');
        EXPECT_EQ(selection(d, form), (Selection{false, false, true, false, true}));
        EXPECT_EQ(d.get(form.WindowState), forms::Normal);
        d.accessKey('r');
        EXPECT_EQ(selection(d, form), (Selection{true, false, false, false, true}));
        expectColors(d, form, LightRed);
        EXPECT_FALSE(d.ended());
    });
}

// Each group is one stop under Tab, at its selected option; the frame takes no focus.
TEST(Radivo, TabStopsAtExitAndAtTheSelectedOptionOfEachGroup) {
    runProgram(Radivo::program, [](Driver& d) {
        auto& form = d.form<frmRadivo>();
        for (const char* name : {"cmdExit", "optRed", "optNormal", "cmdExit"}) {
            EXPECT_EQ(d.focused(), name);
            d.key(Key::Tab);
        }
        d.click(form.optBlue);
        d.click(form.optLarge);
        for (const char* name : {"cmdExit", "optBlue", "optLarge"}) {
            d.key(Key::Tab);
            EXPECT_EQ(d.focused(), name);
        }
    });
}

// Exactly one option of each group is selected, and the form and the colour options wear the
// selected option's colour, with white captions; the frame keeps its grey.
TEST(Radivo, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Radivo::program,
        {
            .endings = {forms::testing::working("cmdExit"), forms::testing::closing("frmRadivo")},
            .invariants = [](Driver& d) -> std::string {
                auto& form = d.form<frmRadivo>();
                const Selection s = selection(d, form);
                if (s.red + s.green + s.blue != 1) return "not one colour option selected";
                if (s.large + s.normal != 1) return "not one size option selected";
                const forms::Color color = s.red ? LightRed : s.green ? Green : Blue;
                return d.read([&]() -> std::string {
                    if (form.BackColor != color) return "the form's colour is not the selected option's";
                    for (const forms::OptionButton* option : {&form.optRed, &form.optGreen, &form.optBlue})
                        if (option->BackColor != color || option->ForeColor != White)
                            return option->Name + " is not in the form's colours";
                    if (form.fraSize.BackColor != LightGrey || form.optLarge.BackColor != LightGrey ||
                        form.optNormal.BackColor != LightGrey)
                        return "the frame lost its grey";
                    return "";
                });
            },
        });
}

// Also from the maximised window.
std::vector<Ending<frmRadivo>> endings() {
    return forms::testing::exitEndings<frmRadivo>(&frmRadivo::cmdExit,
                                                  {{"ExitWhileMaximised", [](Driver& d, frmRadivo& f) {
                                                        d.accessKey('l');
                                                        d.click(f.cmdExit);
                                                    }}});
}

FORMS_ENDINGS_TEST(Radivo, RadivoEnds, frmRadivo, endings());

} // namespace
