// The handlers' language: typed variables, properties in variant arithmetic, the dynamic array and
// handlers bound by naming a member function.

#include <forms/forms.h>
#include <forms/held_property.h>

#include "variant_testing.h"
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using forms::Error;
using forms::Variant;
using Type = Variant::Type;

// A property of the runtime's kind over a plain value, as a control would hold it.
template <class T> using Held = forms::seam::HeldProperty<T>;

// What a typed variable holds after an assignment, or the error it raised (type Empty then).
struct Stored {
    Type type = Type::Empty;
    std::string text;
    // Stays 0 when the assignment goes through, the value as() also fills in, so a success and a
    // failure cannot compare equal.
    int error = 0;
    // Compares type, text and error together: an Integer 0 and a Long 0 have the same text but
    // still count as different outcomes.
    bool operator==(const Stored&) const = default;
};

// Lets a failed EXPECT_EQ print both outcomes in readable form. The type appears as the number of
// its enumerator.
std::ostream& operator<<(std::ostream& out, const Stored& s) {
    return out << static_cast<int>(s.type) << " \"" << s.text << "\" error " << s.error;
}

// Makes the assignment inside errorOf, so a conversion that throws skips the lines that record
// type and text. They then keep their defaults, which is exactly what fails() builds for the
// comparison.
template <class Typed> Stored storedIn(const Variant& value) {
    Stored stored;
    stored.error = errorOf([&] {
        Typed variable;
        variable = value;
        // Read through a Variant, the variable shows the type it converted to, not the type of the
        // value it was given.
        const Variant& held = variable;
        stored.type = held.type();
        stored.text = held.toText();
    });
    return stored;
}

// One value and what it becomes in each kind of typed variable. The tables below fill the members
// by position, so their order matters.
struct ConversionCase {
    Variant given;
    Stored integer;
    Stored longNumber;
    Stored single;
    Stored doubleNumber;
    Stored text;
};

Stored as(Type type, std::string text) { return {type, std::move(text), 0}; }
// The empty type and text must match what storedIn leaves behind after a throw, or no failing case
// could compare equal.
Stored fails(int error) { return {Type::Empty, "", error}; }

// Whole-number types round halves to even and check the range after rounding: 32767.4 becomes
// 32767 and fits an Integer, 32767.5 becomes 32768 and raises error 6, and -32768.5 becomes -32768
// and fits.
TEST(TypedVariables, ConvertOnAssignment) {
    // The larger rows run past one type after another: 70000 is too big for an Integer, 2147483648
    // for a Long as well, and 1e39 for a Single too. Text that is no number raises error 13 in the
    // numeric types. Spaces around a number are ignored by those types but kept by a String.
    const std::vector<ConversionCase> cases = {
        {Variant(), as(Type::Integer, "0"), as(Type::Long, "0"), as(Type::Single, "0"), as(Type::Double, "0"),
         as(Type::Text, "")},
        {2.5, as(Type::Integer, "2"), as(Type::Long, "2"), as(Type::Single, "2.5"), as(Type::Double, "2.5"),
         as(Type::Text, "2.5")},
        {3.5f, as(Type::Integer, "4"), as(Type::Long, "4"), as(Type::Single, "3.5"), as(Type::Double, "3.5"),
         as(Type::Text, "3.5")},
        {-2.5, as(Type::Integer, "-2"), as(Type::Long, "-2"), as(Type::Single, "-2.5"), as(Type::Double, "-2.5"),
         as(Type::Text, "-2.5")},
        {32767.4, as(Type::Integer, "32767"), as(Type::Long, "32767"), as(Type::Single, "32767.4"),
         as(Type::Double, "32767.4"), as(Type::Text, "32767.4")},
        {32767.5, fails(6), as(Type::Long, "32768"), as(Type::Single, "32767.5"), as(Type::Double, "32767.5"),
         as(Type::Text, "32767.5")},
        {-32768.5, as(Type::Integer, "-32768"), as(Type::Long, "-32768"), as(Type::Single, "-32768.5"),
         as(Type::Double, "-32768.5"), as(Type::Text, "-32768.5")},
        {70000, fails(6), as(Type::Long, "70000"), as(Type::Single, "70000"), as(Type::Double, "70000"),
         as(Type::Text, "70000")},
        {2147483648.0, fails(6), fails(6), as(Type::Single, "2.147484E+09"), as(Type::Double, "2147483648"),
         as(Type::Text, "2147483648")},
        {1e39, fails(6), fails(6), fails(6), as(Type::Double, "1E+39"), as(Type::Text, "1E+39")},
        {true, as(Type::Integer, "-1"), as(Type::Long, "-1"), as(Type::Single, "-1"), as(Type::Double, "-1"),
         as(Type::Text, "-1")},
        {" 12 ", as(Type::Integer, "12"), as(Type::Long, "12"), as(Type::Single, "12"), as(Type::Double, "12"),
         as(Type::Text, " 12 ")},
        {"abc", fails(13), fails(13), fails(13), fails(13), as(Type::Text, "abc")},
    };
    // The given value is added to each message, because the stored results alone would not tell
    // which row failed.
    for (const ConversionCase& c : cases) {
        EXPECT_EQ(storedIn<forms::Integer>(c.given), c.integer) << c.given.toText();
        EXPECT_EQ(storedIn<forms::Long>(c.given), c.longNumber) << c.given.toText();
        EXPECT_EQ(storedIn<forms::Single>(c.given), c.single) << c.given.toText();
        EXPECT_EQ(storedIn<forms::Double>(c.given), c.doubleNumber) << c.given.toText();
        EXPECT_EQ(storedIn<forms::String>(c.given), c.text) << c.given.toText();
    }
}

// Sends the same values through a 16-bit property and through an Integer variable. Both must raise
// the same error or hold the same number, so a change to one conversion has to be made in the
// other.
TEST(TypedVariables, ConvertAsAPropertyOfTheirTypeDoes) {
    for (const Variant& given : {Variant(2.5), Variant(3.5f), Variant(-32768.5), Variant(32767.5), Variant("7"),
                                 Variant(true), Variant("x")}) {
        Held<std::int16_t> held;
        const int propertyError = errorOf([&] { held.property = given; });
        const Stored typed = storedIn<forms::Integer>(given);
        EXPECT_EQ(propertyError, typed.error) << given.toText();
        // After an error the typed text is empty, and no number prints as empty text, so the
        // values are compared only when the assignment went through.
        if (propertyError == 0) {
            EXPECT_EQ(std::to_string(held.value), typed.text) << given.toText();
        }
    }
}

// A typed variable has its type and a usable value before anything is assigned. The click counter
// of frmBound below relies on this when it adds 1 to a variable it never set.
TEST(TypedVariables, StartAtZeroOrEmptyText) {
    EXPECT_EQ(Variant(forms::Integer()).type(), Type::Integer);
    EXPECT_EQ(Variant(forms::Long()).type(), Type::Long);
    EXPECT_EQ(Variant(forms::Single()).type(), Type::Single);
    EXPECT_EQ(Variant(forms::Double()).type(), Type::Double);
    EXPECT_EQ(Variant(forms::String()), "");
    EXPECT_EQ(Variant(forms::Integer()), 0);
}

TEST(TypedVariables, ComputeAsVariantsAndConvertWhenStored) {
    forms::Integer count = 32767;
    const Variant sum = count + 1; // variant arithmetic widens...
    EXPECT_EQ(sum.type(), Type::Long);
    EXPECT_EQ(sum, 32768);
    EXPECT_EQ(errorOf([&] { count = count + 1; }), 6); // ...and the Integer cannot take the result
    // The failed store left the old value in place; the conversion has to succeed before the
    // variable changes.
    EXPECT_EQ(Variant(count), 32767);

    forms::Long wide = count;
    wide = wide + 1;
    EXPECT_EQ(Variant(wide).type(), Type::Long);
    forms::String caption = "n=";
    caption = caption + forms::numberText(wide);
    // The double gap comes from numberText, which puts a space where a minus sign would stand, so
    // 32768 is appended as " 32768".
    EXPECT_EQ(Variant(caption), "n= 32768");
    EXPECT_TRUE(count < wide);
}

// The C++ constants true and false must land on the same numbers, so a handler may mix them with
// forms::True and forms::False in assignments and comparisons.
TEST(TruthValues, AreMinusOneAndZero) {
    EXPECT_EQ(forms::True, -1);
    EXPECT_EQ(forms::False, 0);
    EXPECT_EQ(Variant(true), forms::True);
    forms::Integer flag = true;
    EXPECT_TRUE(flag == forms::True);
    flag = forms::False;
    EXPECT_TRUE(flag == false);
}

TEST(PropertyOperators, TruthPropertiesCompareAsMinusOne) {
    Held<bool> enabled;
    enabled.property = forms::True;
    EXPECT_TRUE(enabled.value);
    EXPECT_TRUE(enabled.property == forms::True);
    // The property stands on the right here, which needs an operator of its own or a conversion
    // that works from either side.
    EXPECT_TRUE(forms::True == enabled.property);
    EXPECT_TRUE(enabled.property == -1);
    EXPECT_FALSE(enabled.property == 1); // true is -1, never 1
    EXPECT_TRUE(enabled.property != forms::False);
    enabled.property = forms::False;
    EXPECT_FALSE(enabled.value);
    EXPECT_TRUE(enabled.property == forms::False);
    enabled.property = 5; // any number but 0 is true
    EXPECT_TRUE(enabled.value);

    Held<std::int16_t> value;
    value.property = true;
    // The opposite direction: a number property given a C++ true stores -1, where a plain
    // conversion to short would store 1.
    EXPECT_EQ(value.value, -1);
}

struct ArithmeticCase {
    Variant result;
    Type type;
    std::string text;
};

// The operands are set before the table is built, since each row computes its result as it is
// constructed; a value changed later would not reach the rows.
TEST(PropertyOperators, ComputeInVariantArithmetic) {
    Held<float> width;
    width.value = 4000.5f;
    Held<std::int16_t> number;
    number.value = 32767;
    Held<std::string> text;
    text.value = "Item 3";
    Held<forms::Color> color;
    color.value = 0x00FF0000;
    // The result type follows the operands and the size of the result. Dividing a Single by 2
    // stays Single, dividing two Integers gives a Double, and a Double operand makes the result
    // Double. Integer results widen only when they must: 32767 + 1 is a Long, while -1 - 32767 is
    // -32768 and still fits. The random number is multiplied by 0, so only its type counts. The
    // color is 16711680 before 1 is added.
    const std::vector<ArithmeticCase> cases = {
        {width.property / 2, Type::Single, "2000.25"},
        {2 * width.property, Type::Single, "8001"},
        {width.property - Variant(0.5), Type::Double, "4000"},
        {width.property + width.property, Type::Single, "8001"},
        {forms::nextRandom() * 0 + width.property, Type::Single, "4000.5"},
        {number.property + 1, Type::Long, "32768"}, // widens where a plain short would not
        {number.property * number.property, Type::Long, "1073676289"},
        {-1 - number.property, Type::Integer, "-32768"},
        {number.property / 2, Type::Double, "16383.5"},
        {text.property + " and more", Type::Text, "Item 3 and more"},
        {"Got " + text.property, Type::Text, "Got Item 3"},
        {color.property + 1, Type::Long, "16711681"},
        {forms::Integer(3) + number.property, Type::Long, "32770"},
    };
    for (const ArithmeticCase& c : cases) {
        EXPECT_EQ(c.result.type(), c.type) << c.text;
        EXPECT_EQ(c.result.toText(), c.text);
    }
    // Joining text with + works, but subtraction needs numbers, and "Item 3" is not one.
    EXPECT_EQ(errorOf([&] { static_cast<void>(text.property - 1); }), 13);
    // Division by zero raises error 11, where plain float division would give infinity.
    EXPECT_EQ(errorOf([&] { static_cast<void>(width.property / 0); }), 11);
}

// Properties are compared on either side of the operator and with each other. Texts compare in
// order of their characters, so "Item 3" comes before "Item 4".
TEST(PropertyOperators, CompareWithVariantsNumbersTextsAndProperties) {
    Held<float> height;
    height.value = 3000;
    Held<float> width;
    width.value = 4500;
    Held<std::string> text;
    text.value = "Item 3";
    EXPECT_TRUE(width.property > height.property);
    EXPECT_TRUE(height.property < width.property);
    EXPECT_TRUE(height.property == 3000);
    EXPECT_TRUE(height.property <= Variant("3000"));
    EXPECT_TRUE(height.property >= 2999.5);
    EXPECT_TRUE(Variant(4500) == width.property);
    EXPECT_TRUE(text.property == "Item 3");
    EXPECT_TRUE(text.property != "Item 4");
    EXPECT_TRUE(text.property < "Item 4");
    EXPECT_TRUE(forms::String("Item 3") == text.property);
}

TEST(PropertyOperators, AssignFromVariantsNumbersAndProperties) {
    Held<float> left;
    Held<std::int16_t> value;
    Held<std::string> caption;
    Held<forms::Color> color;
    left.property = Variant(1.25);
    EXPECT_EQ(left.value, 1.25f);
    value.property = 2.5; // a number where a whole number is taken is rounded, halves to even
    EXPECT_EQ(value.value, 2);
    value.property = forms::Single(3.5f);
    EXPECT_EQ(value.value, 4);
    // 40000 is above 32767, the largest 16-bit value. The next line checks that the refused
    // assignment left the earlier 4 alone.
    EXPECT_EQ(errorOf([&] { value.property = 40000; }), 6);
    EXPECT_EQ(value.value, 4);
    EXPECT_EQ(errorOf([&] { left.property = 1e39; }), 6);
    caption.property = forms::numberText(value.property);
    EXPECT_EQ(caption.value, " 4");
    // A number assigned straight to a text property gets no leading space, unlike the numberText
    // result just above.
    caption.property = 2.5;
    EXPECT_EQ(caption.value, "2.5");
    // The text "2.5" from the line before is turned back into a number on its way from one
    // property to the other.
    left.property = caption.property;
    EXPECT_EQ(left.value, 2.5f);
    // Red sits in the lowest byte of a color, so full red is 0x000000FF and not 0x00FF0000.
    color.property = forms::rgbColor(255, 0, 0);
    EXPECT_EQ(color.value, 0x000000FF);
    color.property = forms::paletteColor(15);
    EXPECT_EQ(color.value, 0x00FFFFFF);
}

// Both bounds belong to the array, so 0 to 4 gives five elements. An index may be a Variant, a
// typed variable, a floating-point number or numeric text, and all of them reach the same
// elements.
TEST(VariantArray, SizedToARangeOfIndexesEachEmpty) {
    forms::VariantArray slots(0, 4);
    for (int index = 0; index <= 4; ++index) EXPECT_TRUE(slots[index].isEmpty()) << index;
    slots[0] = "first";
    slots[Variant(4)] = 4;
    slots[forms::Integer(2)] = 2.5;
    EXPECT_EQ(slots[0], "first");
    EXPECT_EQ(slots[4.0], 4);
    EXPECT_EQ(slots["2"], 2.5);
    EXPECT_EQ(slots[1.5], 2.5); // an index is rounded, halves to even
    EXPECT_EQ(slots[2.5], 2.5);
    const forms::VariantArray& read = slots;
    EXPECT_EQ(read[0], "first");

    // The lower bound need not be 0. Elements are found by their distance from it, so -2 is the
    // first of five here.
    forms::VariantArray shifted(-2, 2);
    shifted[-2] = "low";
    shifted[2] = "high";
    EXPECT_EQ(shifted[-2], "low");
    EXPECT_EQ(shifted[2], "high");
}

TEST(VariantArray, IndexOutsideTheBoundsIsTheSubscriptError) {
    forms::VariantArray slots(1, 3);
    const forms::VariantArray& read = slots;
    // Rounding comes before the bounds check: 3.5 becomes 4 and 0.5 becomes 0, both just outside 1
    // to 3. Indexes too large for 32 bits must also give error 9 and not an overflow. The last one
    // is the smallest 32-bit int, where subtracting the lower bound in int arithmetic would
    // overflow.
    for (const Variant& outside : {Variant(0), Variant(4), Variant(-1), Variant(3.5), Variant(0.5), Variant(1e12),
                                   Variant(-1e12), Variant(-2147483647 - 1)}) {
        EXPECT_EQ(errorOf([&] { slots[outside] = "x"; }), 9) << outside.toText();
        EXPECT_EQ(errorOf([&] { static_cast<void>(read[outside]); }), 9) << outside.toText();
    }
    // Text that is no number fails in the conversion with error 13, before any bound is looked at.
    EXPECT_EQ(errorOf([&] { slots["one"]; }), 13);
    forms::VariantArray unsized;
    EXPECT_EQ(errorOf([&] { unsized[0]; }), 9);
    // errorOf reports only the number, so the message is checked by catching the error here.
    // ADD_FAILURE catches the case where nothing is thrown.
    try {
        unsized[0];
        ADD_FAILURE() << "an unsized array gave an element";
    } catch (const Error& error) {
        EXPECT_STREQ(error.what(), "Subscript out of range: 0 is outside an array with no elements");
    }
}

TEST(VariantArray, BoundsMustRunUpward) {
    EXPECT_EQ(errorOf([] { forms::VariantArray(3, 1); }), 9);
    forms::VariantArray slots(0, 2);
    slots[0] = "kept";
    EXPECT_EQ(errorOf([&] { slots.resize(2, 1); }), 9);
    EXPECT_EQ(errorOf([&] { slots.resizeKeeping(2, 1); }), 9);
    // A bound beyond the 32-bit range gives the overflow error 6, whereas an index that large
    // gives error 9.
    EXPECT_EQ(errorOf([&] { slots.resize(0, 3e9); }), 6);
    EXPECT_EQ(slots[0], "kept"); // a failed resize changes nothing
    EXPECT_EQ(errorOf([&] { slots[3]; }), 9);
    // Equal bounds are valid and make an array of one element.
    forms::VariantArray single(7, 7);
    single[7] = "only";
    EXPECT_EQ(single[7], "only");
}

// Fills indexes first to last with "Element n".
void fill(forms::VariantArray& slots, int first, int last) {
    // The range must lie within the array's bounds, or the subscript error leaves this helper and
    // fails the calling test.
    for (int index = first; index <= last; ++index) slots[index] = "Element " + std::to_string(index);
}

TEST(VariantArray, ResizeDropsTheContents) {
    forms::VariantArray slots(0, 4);
    fill(slots, 0, 4);
    slots.resize(0, 2);
    // Indexes 0 to 2 exist both before and after, and still they come back empty; resizeKeeping is
    // the call that preserves them.
    for (int index = 0; index <= 2; ++index) EXPECT_TRUE(slots[index].isEmpty()) << index;
    EXPECT_EQ(errorOf([&] { slots[3]; }), 9);
}

struct KeepingCase {
    int first;
    int last;
    std::vector<std::string> expected; // from first to last; "" for an empty element
};

TEST(VariantArray, ResizeKeepingKeepsTheIndexesThatRemain) {
    // Elements stay with their index, not their position: going from 0 to 4 over to 2 to 6 keeps
    // elements 2, 3 and 4 where they were and adds empty ones at 5 and 6. A range with no index in
    // common, such as 5 to 8, starts entirely empty.
    const std::vector<KeepingCase> cases = {
        {0, 2, {"Element 0", "Element 1", "Element 2"}},
        {0, 6, {"Element 0", "Element 1", "Element 2", "Element 3", "Element 4", "", ""}},
        {2, 6, {"Element 2", "Element 3", "Element 4", "", ""}},
        {-2, 1, {"", "", "Element 0", "Element 1"}},
        {5, 8, {"", "", "", ""}},
        {4, 4, {"Element 4"}},
    };
    for (const KeepingCase& c : cases) {
        forms::VariantArray slots(0, 4);
        fill(slots, 0, 4);
        slots.resizeKeeping(c.first, c.last);
        std::vector<std::string> seen;
        for (int index = c.first; index <= c.last; ++index) seen.push_back(slots[index].toText());
        EXPECT_EQ(seen, c.expected) << c.first << " to " << c.last;
        // One step outside either new bound must fail, which shows that the bounds moved along
        // with the contents.
        EXPECT_EQ(errorOf([&] { slots[c.first - 1]; }), 9);
        EXPECT_EQ(errorOf([&] { slots[c.last + 1]; }), 9);
    }
}

// Shrinking must really discard elements 3 and 4. If they were only hidden, growing again would
// bring their old texts back.
TEST(VariantArray, ShrinkThenGrowLeavesTheDroppedElementsEmpty) {
    forms::VariantArray slots(0, 4);
    fill(slots, 0, 4);
    slots.resizeKeeping(0, 2);
    slots.resizeKeeping(0, 4);
    EXPECT_EQ(slots[2], "Element 2");
    EXPECT_TRUE(slots[3].isEmpty());
    EXPECT_TRUE(slots[4].isEmpty());
}

// Handlers named by member function, one of them taking typed variables for the mouse's numbers.
std::vector<std::string> heard;

// clang-format off
class frmBound : public forms::Form {
public:
    frmBound()
        : Form({.Name = "frmBound", .Caption = "Bound",
                .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {
        cmdGo.Click = &frmBound::cmdGo_Click;
        MouseDown = &frmBound::Form_MouseDown;
        Unload = &frmBound::Form_Unload;
    }

    forms::CommandButton cmdGo{*this, {.Name = "cmdGo", .Caption = "&Go", .Left = 120, .Top = 120, .Width = 1215,
                                       .Height = 495, .TabIndex = 0}};
    forms::Integer Clicks;

private:
    void cmdGo_Click() {
        Clicks = Clicks + 1;
        // The literal ends in a space and numberText adds another for the sign, which is why the
        // test expects "Go  1" with two.
        heard.push_back("Go " + forms::numberText(Clicks).toText());
    }
    // Besides the numbers, this notes the type of X as its enumerator's number, to show it arrives
    // as a typed variable. The 3 in the expected text is that number, so renumbering Variant::Type
    // would change it.
    void Form_MouseDown(forms::Integer Button, forms::Integer Shift, forms::Single X, forms::Single Y) {
        heard.push_back("Down " + forms::numberText(Button).toText() + forms::numberText(Shift).toText() + " " +
                        std::to_string(static_cast<int>(Variant(X).type())) + forms::numberText(X).toText() +
                        forms::numberText(Y).toText());
    }
    // Cancel is taken by reference, so the -1 written here reaches the runtime and keeps the form
    // loaded; a copy would be lost.
    void Form_Unload(forms::Integer& Cancel) {
        heard.push_back("Unload");
        Cancel = -1;
    }
};
// clang-format on

// clang-format off
class frmOther : public forms::Form {
public:
    frmOther()
        : Form({.Name = "frmOther", .Caption = "Other",
                .Width = 3000, .Height = 2000}) {}
    void Elsewhere_Click() {}
};
// clang-format on

// Binds a handler of frmOther to a button of its own: a mistake the runtime must refuse.
// clang-format off
class frmMisbound : public forms::Form {
public:
    frmMisbound()
        : Form({.Name = "frmMisbound", .Caption = "Misbound",
                .Width = 3000, .Height = 2000}) {
        // This compiles because any form's member function is accepted here, so the mismatch can
        // be found only at run time, while the form is being made.
        cmdGo.Click = &frmOther::Elsewhere_Click;
    }
    forms::CommandButton cmdGo{*this, {.Name = "cmdGo", .Caption = "Go", .Width = 1215, .Height = 495}};
};
// clang-format on

TEST(HandlerBinding, MemberFunctionsRunOnTheirForm) {
    // The list is shared by the whole file and no fixture resets it, so it is emptied before the
    // program starts.
    heard.clear();
    const forms::Program program{.Title = "Bound", .StartUpForm = forms::startUpForm<frmBound>};
    forms::testing::runProgram(program, [](forms::testing::Driver& d) {
        auto& form = d.form<frmBound>();
        d.click(form.cmdGo);
        d.click(form.cmdGo);
        // The point lies below the button, which ends at 615, so the form itself receives the
        // click and the same coordinates appear in the note.
        d.click(form, 300, 1500, forms::testing::Button::Right);
        d.closeBox(form);
        EXPECT_EQ(d.read([] { return heard; }),
                  (std::vector<std::string>{"Go  1", "Go  2", "Down  2 0 3 300 1500", "Unload"}));
        EXPECT_TRUE(d.read([&form] { return Variant(form.Clicks) == 2; }));
        EXPECT_TRUE(d.isLoaded<frmBound>()); // Cancel, set by reference, kept it
    });
}

TEST(HandlerBinding, AHandlerOfAnotherFormIsRefused) {
    // The program starts from a form that is bound correctly. The bad one is made later inside the
    // try block, where the refusal can be caught and turned into a result.
    const forms::Program program{.Title = "Misbound", .StartUpForm = forms::startUpForm<frmBound>};
    forms::testing::runProgram(program, [](forms::testing::Driver& d) {
        const bool refused = d.read([] {
            try {
                forms::form<frmMisbound>();
            } catch (const std::logic_error&) {
                return true;
            }
            return false;
        });
        EXPECT_TRUE(refused);
        // A form whose construction was refused must not be left behind as loaded.
        EXPECT_FALSE(d.isLoaded<frmMisbound>());
    });
}

} // namespace
