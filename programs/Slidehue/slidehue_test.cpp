#include "frmSlidehue.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

using forms::testing::BarPart;
using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::LightGrey;
using forms::testing::Palette;
using forms::testing::PixelArea;
using forms::testing::runProgram;
using forms::testing::Snapshot;
using forms::testing::twips;
using Slidehue::frmSlidehue;

// What the user sees: the form's colour beside the controls, and the label's and the Exit button's
// own faces, which never change with it.
struct Look {
    forms::Color form;
    forms::Color label;
    std::string caption;
};

Look lookOf(Driver& d, frmSlidehue& form) {
    const Snapshot shot = d.render(form);
    const PixelArea label = d.area(form.lblResult);
    return {shot.pixel(5, 5), shot.pixel(label.left + 5, label.top + label.height - 5), d.get(form.lblResult.Caption)};
}

TEST(Slidehue, StartsGreyWithTheLayoutsZero) {
    runProgram(Slidehue::program, [](Driver& d) {
        auto& form = d.form<frmSlidehue>();
        EXPECT_EQ(d.get(form.Caption), "The Slidehue Program");
        EXPECT_EQ(d.get(form.hsbSet.Value), 0);
        const Look look = lookOf(d, form);
        EXPECT_EQ(look.caption, "0") << "the layout's text, not the number text of 0";
        EXPECT_EQ(look.form, LightGrey);
        EXPECT_EQ(look.label, forms::DefaultBackColor);
        EXPECT_EQ(d.focused(), "cmdExit");
        const forms::Font exitFont = d.get(form.cmdExit.Font);
        EXPECT_EQ(exitFont.Size, 9.75);
        EXPECT_TRUE(exitFont.Bold);
    });
}

struct ValueCase {
    int rights; // clicks on the right arrow
    int lefts;  // then on the left arrow
    int value;
    const char* caption;
};

class SlidehueValues : public ::testing::TestWithParam<ValueCase> {};

// The label shows the value's number text, the form takes its palette colour; the label keeps its own.
TEST_P(SlidehueValues, ShowTheNumberAndThePaletteColour) {
    runProgram(Slidehue::program, [](Driver& d) {
        auto& form = d.form<frmSlidehue>();
        for (int i = 0; i < GetParam().rights; ++i) d.click(form.hsbSet, BarPart::ArrowToMax);
        for (int i = 0; i < GetParam().lefts; ++i) d.click(form.hsbSet, BarPart::ArrowToMin);
        EXPECT_EQ(d.get(form.hsbSet.Value), GetParam().value);
        const Look look = lookOf(d, form);
        EXPECT_EQ(look.caption, GetParam().caption);
        EXPECT_EQ(look.form, Palette[GetParam().value]);
        EXPECT_EQ(d.get(form.BackColor), Palette[GetParam().value]);
        EXPECT_EQ(look.label, forms::DefaultBackColor);
    });
}

INSTANTIATE_TEST_SUITE_P(Slidehue, SlidehueValues,
                         ::testing::Values(ValueCase{1, 0, 1, " 1"}, ValueCase{1, 1, 0, " 0"}, ValueCase{7, 0, 7, " 7"},
                                           ValueCase{9, 0, 9, " 9"}, ValueCase{12, 0, 12, " 12"},
                                           ValueCase{15, 0, 15, " 15"}, ValueCase{15, 1, 14, " 14"},
                                           ValueCase{17, 0, 15, " 15"}, ValueCase{3, 5, 0, " 0"}),
                         [](const auto& info) {
                             return "Right" + std::to_string(info.param.rights) + "Left" +
                                    std::to_string(info.param.lefts);
                         });

// Taken just right of the left arrow, where it stands at the start, and drawn to the right end.
TEST(Slidehue, DraggingTheThumbRunsThroughTheValuesWhileHeld) {
    runProgram(Slidehue::program, [](Driver& d) {
        auto& form = d.form<frmSlidehue>();
        const PixelArea bar = d.area(form.hsbSet);
        const float y = twips<float>(bar.top + bar.height / 2);
        const float left = twips<float>(bar.left + bar.height + 3);
        d.press(form, left, y);
        // Value 0 is where the thumb starts: it raises nothing until the thumb leaves it.
        std::set<int> shown{0};
        for (int dx = 2; dx <= bar.width; dx += 2) {
            d.moveTo(form, left + twips<float>(dx), y);
            const int value = d.get(form.hsbSet.Value);
            if (!shown.insert(value).second) continue;
            const Look look = lookOf(d, form);
            EXPECT_EQ(look.caption, std::string(" ") + std::to_string(value)) << "while held";
            EXPECT_EQ(look.form, Palette[value]) << "while held at " << value;
        }
        EXPECT_EQ(shown.size(), 16u);
        d.release(form, left + twips<float>(bar.width), y);
        EXPECT_EQ(d.get(form.hsbSet.Value), 15);
        EXPECT_EQ(lookOf(d, form).form, Palette[15]);
    });
}

TEST(Slidehue, TheRightArrowAt15ChangesNothing) {
    runProgram(Slidehue::program, [](Driver& d) {
        auto& form = d.form<frmSlidehue>();
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "hsbSet");
        d.key(Key::End);
        EXPECT_EQ(d.get(form.hsbSet.Value), 15);
        // Code writes the label a value it never shows by itself; a Change would write over it.
        d.call([&] { form.lblResult.Caption = "kept"; });
        d.click(form.hsbSet, BarPart::ArrowToMax);
        d.key(Key::Right);
        EXPECT_EQ(d.get(form.hsbSet.Value), 15);
        EXPECT_EQ(d.get(form.lblResult.Caption), "kept");
    });
}

// A click on the track moves by LargeChange, 1, as an arrow does; so do the keys.
TEST(Slidehue, TrackClicksAndKeysMoveOneStep) {
    runProgram(Slidehue::program, [](Driver& d) {
        auto& form = d.form<frmSlidehue>();
        d.click(form.hsbSet, BarPart::TrackToMax);
        EXPECT_EQ(d.get(form.hsbSet.Value), 1);
        d.click(form.hsbSet, BarPart::TrackToMax);
        EXPECT_EQ(lookOf(d, form).caption, " 2");
        // The click gave the bar the focus.
        EXPECT_EQ(d.focused(), "hsbSet");
        d.key(Key::Right);
        EXPECT_EQ(lookOf(d, form).caption, " 3");
        d.key(Key::Left);
        d.key(Key::Left);
        EXPECT_EQ(lookOf(d, form).caption, " 1");
        EXPECT_EQ(lookOf(d, form).form, Palette[1]);
    });
}

// The label and the form show the bar's value, or still the layout's "0" and grey.
TEST(Slidehue, ARandomUserFindsNoFault) {
    forms::testing::useAtRandom(
        Slidehue::program,
        {
            .endings = {forms::testing::working("cmdExit"), forms::testing::closing("frmSlidehue")},
            .invariants = [](Driver& d) -> std::string {
                auto& form = d.form<frmSlidehue>();
                return d.read([&]() -> std::string {
                    const std::int16_t value = form.hsbSet.Value;
                    const std::string caption = form.lblResult.Caption;
                    if (caption == "0" && form.BackColor == LightGrey) return "";
                    if (caption == forms::numberText(value).toText() && form.BackColor == Palette[value]) return "";
                    return "the label reads \"" + caption + "\" at value " + std::to_string(value);
                });
            },
        });
}

FORMS_ENDINGS_TEST(Slidehue, SlidehueEnds, frmSlidehue, forms::testing::exitEndings(&frmSlidehue::cmdExit));

} // namespace
