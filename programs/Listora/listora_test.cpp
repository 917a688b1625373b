/*
 * Drives the Listora window as a user would and checks that pressing >> copies the combo box's
 * text to the label unchanged, while the list stays as loaded. The tests run the program through
 * runProgram and act through its Driver, which clicks, types and reads properties. Shared helpers
 * read the list, put the focus into the edit field and find the label's text in a rendered
 * picture. Further tests cover tab order, access key, centring and font height, and the last one
 * uses the program at random.
 */
#include "Form1.h"
#include "program.h"

#include <forms/testing.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::pixels;
using forms::testing::runProgram;
using forms::testing::White;
using Listora::Form1;

// Must match, in text and order, what Form_Load adds.
const std::vector<std::string> Entries{"Item 0", "Item 1", "Item 2", "Item 3", "Item 4", "Item 5"};

// Copies the whole list out within one read, so that callers compare a plain vector and not the
// live control.
std::vector<std::string> entries(Driver& d, Form1& form) {
    return d.read([&form] {
        std::vector<std::string> list;
        for (int k = 0; k < form.Combo1.ListCount; ++k) list.push_back(form.Combo1.List(k));
        return list;
    });
}

// Puts the focus into the combo box's edit field, as a user clicking into it does.
void clickIntoField(Driver& d, Form1& form) {
    d.click(form.Combo1, 300, 150);
    // A failed ASSERT leaves only this helper; the calling test still goes on.
    ASSERT_EQ(d.focused(), "Combo1");
}

// The columns of the label's inside where its text stands (anything not white), in pixels.
struct Columns {
    // Both stay -1 when the label shows no text; otherwise both are set, and last is inclusive.
    int first = -1;
    int last = -1;
};

// The numbers repeat lblChoice's Left, Top, Width and Height from the form's layout, so moving or
// resizing the label means changing them here too.
Columns inkInLabel(Driver& d, Form1& form) {
    const auto shot = d.render(form);
    const int left = pixels(4200);
    const int top = pixels(960);
    // Inside the two-pixel border.
    Columns ink;
    // A column holds text when fewer than all of its pixels between the borders are white. Text in
    // pure white would go unnoticed.
    for (int x = left + 2; x < left + pixels(1935) - 2; ++x)
        if (shot.count(White, x, top + 2, 1, pixels(375) - 4) < pixels(375) - 4) {
            // The first hit fixes the left edge, while last moves on with every hit, so gaps
            // between letters don't matter.
            if (ink.first < 0) ink.first = x;
            ink.last = x;
        }
    return ink;
}

TEST(Listora, AtStartTheListIsFilledAndTheFieldIsEmpty) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        EXPECT_EQ(entries(d, form), Entries);
        EXPECT_EQ(d.get(form.Combo1.Text), "");
        EXPECT_EQ(d.get(form.lblChoice.Caption), "");
        EXPECT_EQ(d.focused(), "cmdExit");
        // Copying an empty field must leave the label empty too.
        d.click(form.cmdTransfer);
        EXPECT_EQ(d.get(form.lblChoice.Caption), "");
        EXPECT_EQ(inkInLabel(d, form).first, -1) << "the label shows something";
    });
}

// No entry is chosen at start: the first step down the list reaches the first entry.
TEST(Listora, StepsDownTheListChooseEachEntryInTurn) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        clickIntoField(d, form);
        for (const std::string& entry : Entries) {
            d.key(Key::Down);
            EXPECT_EQ(d.get(form.Combo1.Text), entry);
            d.click(form.cmdTransfer);
            EXPECT_EQ(d.get(form.lblChoice.Caption), entry);
            // Pressing >> took the focus, so the field needs it back before the next Down can
            // reach the list.
            clickIntoField(d, form);
        }
        EXPECT_EQ(entries(d, form), Entries);
    });
}

class ListoraTyped : public ::testing::TestWithParam<std::string> {};

// Typed text is copied exactly as typed, also when it begins like an entry; the list stays as it was.
TEST_P(ListoraTyped, IsCopiedExactlyAndNotAdded) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        clickIntoField(d, form);
        d.type(GetParam());
        EXPECT_EQ(d.get(form.Combo1.Text), GetParam());
        EXPECT_EQ(d.get(form.lblChoice.Caption), "") << "copied before >> was pressed";
        // Enter in the field must neither alter the text nor add it to the list; the checks below
        // would show either.
        d.key(Key::Enter);
        d.click(form.cmdTransfer);
        EXPECT_EQ(d.get(form.lblChoice.Caption), GetParam());
        EXPECT_EQ(entries(d, form), Entries);
    });
}

// The values probe near matches: "Ite" begins every entry, "item 3" differs from one only in case,
// "Item 33" runs past one, and "two  words" has a double blank. Test names can't hold blanks, so
// the index names the cases, Case0 to Case6.
INSTANTIATE_TEST_SUITE_P(Listora, ListoraTyped,
                         ::testing::Values("Hello", "Ite", "item 3", "Item 7", "Item 33", "two  words", "5"),
                         [](const auto& info) { return "Case" + std::to_string(info.index); });

TEST(Listora, ChosenEntryEditedByTypingIsCopiedAsEdited) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        clickIntoField(d, form);
        // With nothing chosen, the first Down reaches Item 0, so the fourth reaches Item 3.
        for (int step = 0; step < 4; ++step) d.key(Key::Down);
        EXPECT_EQ(d.get(form.Combo1.Text), "Item 3");
        d.type("x");
        d.click(form.cmdTransfer);
        EXPECT_EQ(d.get(form.lblChoice.Caption), "Item 3x");
        EXPECT_EQ(entries(d, form), Entries);
    });
}

TEST(Listora, ChoosingAnotherEntryLeavesTheLabelUntilCopied) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        clickIntoField(d, form);
        d.key(Key::Down);
        d.click(form.cmdTransfer);
        EXPECT_EQ(d.get(form.lblChoice.Caption), "Item 0");
        clickIntoField(d, form);
        // Two steps from Item 0 lead to Item 2, while the label must keep the earlier copy.
        d.key(Key::Down);
        d.key(Key::Down);
        EXPECT_EQ(d.get(form.Combo1.Text), "Item 2");
        EXPECT_EQ(d.get(form.lblChoice.Caption), "Item 0");
        d.click(form.cmdTransfer);
        EXPECT_EQ(d.get(form.lblChoice.Caption), "Item 2");
    });
}

TEST(Listora, EmptyFieldAfterACopyClearsTheLabel) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        clickIntoField(d, form);
        d.type("abc");
        d.click(form.cmdTransfer);
        EXPECT_EQ(d.get(form.lblChoice.Caption), "abc");
        EXPECT_GE(inkInLabel(d, form).first, 0) << "the label shows nothing";
        clickIntoField(d, form);
        // The click may leave the caret inside the text; from the end, three Backspaces remove all
        // of "abc".
        d.key(Key::End);
        for (int i = 0; i < 3; ++i) d.key(Key::Backspace);
        EXPECT_EQ(d.get(form.Combo1.Text), "");
        d.click(form.cmdTransfer);
        EXPECT_EQ(d.get(form.lblChoice.Caption), "");
        EXPECT_EQ(inkInLabel(d, form).first, -1) << "the label still shows something";
    });
}

// Alt with ">" presses ">>", wherever the focus is.
TEST(Listora, TheGreaterThanAccessKeyActsAsAClick) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        clickIntoField(d, form);
        d.type("typed");
        d.accessKey('>');
        EXPECT_EQ(d.get(form.lblChoice.Caption), "typed");
        EXPECT_EQ(d.focused(), "cmdTransfer") << "the access key takes the focus to its button";
        // The typed text is no entry, so Down starts at the first one, Item 0.
        clickIntoField(d, form);
        d.key(Key::Down);
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdTransfer");
        d.key(Key::Tab);
        EXPECT_EQ(d.focused(), "cmdExit");
        // Exit has the focus here, yet the key must press >> and leave the program running.
        d.accessKey('>');
        EXPECT_EQ(d.get(form.lblChoice.Caption), "Item 0");
        EXPECT_FALSE(d.ended());
    });
}

TEST(Listora, TheLabelShowsTheCopyCentred) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        // In layout units the centre is 4200 + 967 = 5167, the halving being integer division.
        const int middle = pixels(4200 + 1935 / 2);
        for (const char* text : {"Item 3", "W", "a longer text"}) {
            clickIntoField(d, form);
            d.key(Key::End);
            // Twenty presses outnumber the longest text, 13 characters, so the field is empty
            // before typing; surplus presses do nothing.
            for (int i = 0; i < 20; ++i) d.key(Key::Backspace);
            d.type(text);
            d.click(form.cmdTransfer);
            const Columns ink = inkInLabel(d, form);
            ASSERT_GE(ink.first, 0) << text;
            EXPECT_NEAR((ink.first + ink.last) / 2.0, middle, 2.0) << text;
        }
    });
}

TEST(Listora, TheComboBoxHeightFollowsItsFont) {
    runProgram(Listora::program, [](Driver& d) {
        auto& form = d.form<Form1>();
        const forms::Font font = d.get(form.Combo1.Font);
        EXPECT_EQ(font.Size, 12);
        EXPECT_TRUE(font.Bold);
        const float height = d.get(form.Combo1.Height);
        // The same box in a small plain font is lower: the height comes from the font, not the layout.
        const float smaller = d.read([&] {
            // The font is swapped, measured and restored within one read; the height check below
            // confirms that the restore took effect.
            form.Combo1.Font = forms::Font{.Name = "Sans Serif", .Size = 8};
            const float small = form.Combo1.Height;
            form.Combo1.Font = font;
            return small;
        });
        EXPECT_LT(smaller, height);
        EXPECT_EQ(d.get(form.Combo1.Height), height);
        // Combo box, >> and label share their top edge, left to right.
        EXPECT_EQ(d.get(form.Combo1.Top), 960);
        EXPECT_EQ(d.get(form.cmdTransfer.Top), 960);
        EXPECT_EQ(d.get(form.lblChoice.Top), 960);
    });
}

TEST(Listora, TabRunsExitComboBoxTransfer) {
    runProgram(Listora::program, [](Driver& d) {
        // Focus starts on Exit, which has TabIndex 0. The label is passed over despite its
        // TabIndex 3, and the second cmdExit proves that the order wraps.
        for (const char* name : {"cmdExit", "Combo1", "cmdTransfer", "cmdExit"}) {
            EXPECT_EQ(d.focused(), name);
            d.key(Key::Tab);
        }
    });
}

FORMS_ENDINGS_TEST(Listora, ListoraEnds, Form1, forms::testing::exitEndings(&Form1::cmdExit));

// The list keeps its six items, in their order, whatever is chosen, typed or copied.
TEST(Listora, ARandomUserFindsNoFault) {
    using namespace forms::testing;
    useAtRandom(Listora::program,
                {
                    .endings = {working("cmdExit"), closing("Form1")},
                    .invariants = [](Driver& d) -> std::string {
                        auto& form = d.form<Form1>();
                        return d.read([&form]() -> std::string {
                            // The count is checked first, so that the loop below asks only for
                            // items that exist.
                            if (form.Combo1.ListCount != 6)
                                return "the list holds " + std::to_string(form.Combo1.ListCount) + " items";
                            for (int item = 0; item < 6; ++item)
                                if (form.Combo1.List(item) != "Item " + std::to_string(item))
                                    return "item " + std::to_string(item) + " is \"" + form.Combo1.List(item) + "\"";
                            // An empty result means the rule holds; otherwise the text describes
                            // the first mismatch.
                            return "";
                        });
                    },
                });
}

} // namespace
