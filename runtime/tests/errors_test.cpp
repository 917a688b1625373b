// The errors the runtime raises: each one's number, and a message that names the value at fault
// and the bounds it broke, so that the report of an untrapped error tells the learner what went
// wrong where.

#include <forms/forms.h>
#include <forms/testing.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using forms::Variant;
using forms::testing::Driver;
using forms::testing::runProgram;

// Number 0 with an empty message stands for "nothing raised". An action that should fail but
// doesn't therefore misses both the expected number and the expected message.
struct Raised {
    int number = 0;
    std::string message;
};

// Runs the action and turns a forms::Error into plain data. The message is copied into the
// returned string before the handler ends, so it outlives the exception. An exception of another
// type is not caught here and reaches GoogleTest as a failure.
Raised raisedBy(const std::function<void()>& action) {
    try {
        action();
    } catch (const forms::Error& error) {
        return {error.number(), error.what()};
    }
    return {};
}

// The action is stored, not run, when the table is built; it runs inside raisedBy, where its error
// can be caught. The plain char pointers are fine because they are filled from string literals,
// which live as long as the program.
struct ErrorCase {
    const char* name;
    std::function<void()> action;
    int number;
    const char* message;
};

class LanguageError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(LanguageError, NamesTheValueAtFault) {
    const Raised raised = raisedBy(GetParam().action);
    // Two separate expectations, so a wrong number and a wrong message are both reported in one
    // run. The message is compared whole, wording and bounds included.
    EXPECT_EQ(raised.number, GetParam().number);
    EXPECT_EQ(raised.message, GetParam().message);
}

// A message names the value as it stands after conversion, not as it was passed: 255.6 is reported
// as green 256, 40000.4 as 40000. The product 1e308 * 10 is beyond a Double, so infinity is what
// gets named. An empty Variant used as divisor counts as 0 and is shown as 0.
INSTANTIATE_TEST_SUITE_P(
    Errors, LanguageError,
    ::testing::Values(
        ErrorCase{"PaletteColour", [] { forms::paletteColor(16); }, 5,
                  "Invalid procedure call or argument: palette colour 16 is outside 0 to 15"},
        ErrorCase{"RgbColour", [] { forms::rgbColor(0, 255.6, 0); }, 5,
                  "Invalid procedure call or argument: green 256 is outside 0 to 255"},
        ErrorCase{"LastChars", [] { forms::lastChars("Hello", -2); }, 5,
                  "Invalid procedure call or argument: count of last characters -2 is outside 0 to 2147483647"},
        ErrorCase{"LoopStep", [] { forms::fromTo(1, 10, 0); }, 5,
                  "Invalid procedure call or argument: counted loop's step 0"},
        ErrorCase{"Integer", [] { forms::roundToInteger(40000.4); }, 6, "Overflow: 40000 does not fit an Integer"},
        ErrorCase{"Long", [] { forms::Long wide = 3e9; }, 6, "Overflow: 3000000000 does not fit a Long"},
        ErrorCase{"Single", [] { forms::Single narrow = 1e39; }, 6, "Overflow: 1E+39 does not fit a Single"},
        ErrorCase{"Double", [] { Variant::doubleValue(1e308) * Variant(10); }, 6,
                  "Overflow: infinity does not fit a Double"},
        ErrorCase{"Subscript",
                  [] {
                      // Creating the array with bounds 1 to 3 is valid, so the error comes from
                      // the subscript: 3.5 is rounded to 4, one past the upper bound.
                      forms::VariantArray slots(1, 3);
                      slots[3.5];
                  },
                  9, "Subscript out of range: 4 is outside the bounds 1 to 3"},
        ErrorCase{"UnsizedArray", [] { forms::VariantArray()[0]; }, 9,
                  "Subscript out of range: 0 is outside an array with no elements"},
        ErrorCase{"Bounds", [] { forms::VariantArray(3, 1); }, 9,
                  "Subscript out of range: the bounds 3 to 1 run downward"},
        ErrorCase{"Division", [] { Variant(7.5) / Variant(); }, 11, "Division by zero: 7.5 / 0"},
        ErrorCase{"TypeMismatch", [] { Variant("one") * Variant(2); }, 13, "Type mismatch: \"one\" is not a number"}),
    forms::testing::CaseName{});

// A form with one control of each kind whose properties take bounded values.
// clang-format off
class frmBounds : public forms::Form {
public:
    // The Form base is built before the members below, as C++ orders it, so each control is handed
    // a form whose base part already exists.
    frmBounds()
        : Form({.Name = "frmBounds", .Caption = "Bounds",
                .Left = 1140, .Top = 1665, .Width = 6000, .Height = 4500}) {}
    // A scroll bar in the ordinary direction; its case sets 11, one above Max.
    forms::HScrollBar hsbLevel{*this, {.Name = "hsbLevel", .Left = 120, .Top = 120, .Width = 2400, .Height = 255,
                                       .Min = 0, .Max = 10, .TabIndex = 0}};
    // Min lies above Max here. The message still gives the bounds in rising order, -50 to 50, so
    // the check has to sort the two before comparing and reporting.
    forms::VScrollBar vsbDown{*this, {.Name = "vsbDown", .Left = 2640, .Top = 120, .Width = 255, .Height = 1800,
                                      .Min = 50, .Max = -50, .TabIndex = 1}};
    forms::CheckBox chkSound{*this, {.Name = "chkSound", .Caption = "&Sound", .Left = 120, .Top = 600, .Width = 1215,
                                     .Height = 375, .TabIndex = 2}};
    // Starts with no entries, which the case for an empty list depends on.
    forms::ComboBox Combo1{*this, {.Name = "Combo1", .Left = 120, .Top = 1080, .Width = 2400, .TabIndex = 3}};
    forms::ShapeControl shpFigure{*this, {.Name = "shpFigure", .Left = 3000, .Top = 120, .Width = 1200,
                                          .Height = 1200}};
    forms::TimerControl Timer1{*this, {.Name = "Timer1", .Interval = 0}};
};
// clang-format on

const forms::Program boundsProgram{.Title = "Bounds", .StartUpForm = forms::startUpForm<frmBounds>};

// The action takes the form as an argument because no form exists yet when the table is built; the
// test passes in the one belonging to the running program.
struct PropertyCase {
    const char* name;
    std::function<void(frmBounds&)> action;
    int number;
    const char* message;
};

class PropertyError : public ::testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyError, NamesThePropertyItsValueAndItsBounds) {
    // Each case makes its own runProgram call. The callback captures nothing and can still call
    // GetParam, which is a static member in GoogleTest.
    runProgram(boundsProgram, [](Driver& d) {
        auto& form = d.form<frmBounds>();
        // raisedBy sits inside the callable handed to read, so the runtime's error is caught there
        // and does not have to travel through the driver. Only the resulting Raised comes back
        // out.
        const Raised raised = d.read([&] { return raisedBy([&] { GetParam().action(form); }); });
        EXPECT_EQ(raised.number, GetParam().number);
        EXPECT_EQ(raised.message, GetParam().message);
    });
}

// Error 380 is for a value outside its bounds, 381 for a list index and 383 for a property that
// can't be set. The bounded cases sit one step outside the limit, such as BorderWidth 0 against 1
// to 8192, so a bound that is off by one shows up. Assigning to ListCount or ScaleWidth compiles;
// the refusal comes at run time.
INSTANTIATE_TEST_SUITE_P(
    Errors, PropertyError,
    ::testing::Values(PropertyCase{"ScrollBarValue", [](frmBounds& f) { f.hsbLevel.Value = 11; }, 380,
                                   "Invalid property value: Value 11 is outside 0 to 10"},
                      PropertyCase{"ScrollBarValueMinAboveMax", [](frmBounds& f) { f.vsbDown.Value = -51; }, 380,
                                   "Invalid property value: Value -51 is outside -50 to 50"},
                      PropertyCase{"CheckBoxValue", [](frmBounds& f) { f.chkSound.Value = 3; }, 380,
                                   "Invalid property value: Value 3 is outside 0 to 2"},
                      PropertyCase{"Shape", [](frmBounds& f) { f.shpFigure.Shape = 6; }, 380,
                                   "Invalid property value: Shape 6 is outside 0 to 5"},
                      PropertyCase{"FillStyle", [](frmBounds& f) { f.shpFigure.FillStyle = -1; }, 380,
                                   "Invalid property value: FillStyle -1 is outside 0 to 7"},
                      PropertyCase{"BorderWidth", [](frmBounds& f) { f.shpFigure.BorderWidth = 0; }, 380,
                                   "Invalid property value: BorderWidth 0 is outside 1 to 8192"},
                      PropertyCase{"Interval", [](frmBounds& f) { f.Timer1.Interval = -1; }, 380,
                                   "Invalid property value: Interval -1 is outside 0 to 2147483647"},
                      PropertyCase{"DrawWidth", [](frmBounds& f) { f.DrawWidth = 0; }, 380,
                                   "Invalid property value: DrawWidth 0 is outside 1 to 32767"},
                      PropertyCase{"ListOfAnEmptyList", [](frmBounds& f) { f.Combo1.List(0); }, 381,
                                   "Invalid property array index: List 0 is outside an empty list"},
                      PropertyCase{"List",
                                   [](frmBounds& f) {
                                       // Two entries have the indexes 0 and 1, so 2, equal to the
                                       // count, is the first index that fails. The entries are
                                       // added within the action because the list starts empty.
                                       f.Combo1.AddItem("one");
                                       f.Combo1.AddItem("two");
                                       f.Combo1.List(2);
                                   },
                                   381, "Invalid property array index: List 2 is outside the entries 0 to 1"},
                      PropertyCase{"ListCount", [](frmBounds& f) { f.Combo1.ListCount = 5; }, 383,
                                   "Property is read-only: ListCount cannot be set to 5"},
                      PropertyCase{"ScaleWidth", [](frmBounds& f) { f.ScaleWidth = 300; }, 383,
                                   "Property is read-only: ScaleWidth cannot be set to 300"}),
    forms::testing::CaseName{});

} // namespace
