/*
 * Pins down the behaviour of forms::Variant with table-driven tests: which type a value gets, how
 * it shows as text, and what conversion, arithmetic and comparison give at their limits. Most
 * tests fill a vector of case rows and hand it to a checker such as expectTyped, expectRounded,
 * expectArithmetic or expectOrder, which names the failing row in its message. Failures are
 * compared as numbers through errorOf: 6 for overflow, 11 for division by zero, 13 for a type
 * mismatch. The tests share no state, so they can run in any order. One test does not rely on
 * written-out results but compares number pairs with nativeResult, a second statement of the
 * arithmetic rules in plain C++ that has to change together with them.
 */
#include "forms/variant.h"

#include "variant_testing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace {

using forms::Error;
using forms::Variant;
using Type = Variant::Type;

// One row for expectTyped. The text is both the expected toText() result and the label printed
// when the type is wrong, so rows are easiest to tell apart when their texts differ.
struct Typed {
    Variant value;
    Type type;
    std::string text;
};

// Both checks are EXPECT, so a wrong type still lets the text be compared and the remaining rows
// run.
void expectTyped(const Typed& c) {
    EXPECT_EQ(c.value.type(), c.type) << c.text;
    EXPECT_EQ(c.value.toText(), c.text);
}

// A stand-in for the runtime's properties: a value type and a getter.
template <class T> struct FakeProperty {
    using value_type = T;
    T value;
    T get() const { return value; }
};

// An int picks its type by value, so 32767 is the last Integer and 32768 is a Long. The 64-bit
// types start at Long however small the value is (5L), and a whole number beyond 32 signed bits
// becomes a Double, as 4000000000u and 1LL << 40 do. A bool turns into Integer -1 or 0, and a
// property gives the same result as the value it holds.
TEST(VariantConstruction, TypeFollowsTheValueAndItsCppType) {
    // The smallest int is spelled -2147483647 - 1 because 2147483648 does not fit an int: negating
    // that literal would give a wider type and test another constructor.
    const std::vector<Typed> cases = {
        {Variant(), Type::Empty, ""},
        {Variant(3), Type::Integer, "3"},
        {Variant(-32768), Type::Integer, "-32768"},
        {Variant(32768), Type::Long, "32768"},
        {Variant(-2147483647 - 1), Type::Long, "-2147483648"},
        {Variant(std::int16_t{-5}), Type::Integer, "-5"},
        {Variant(short{7}), Type::Integer, "7"},
        {Variant(std::uint8_t{200}), Type::Integer, "200"},
        {Variant(3u), Type::Integer, "3"},
        {Variant(4000000000u), Type::Double, "4000000000"},
        {Variant(5L), Type::Long, "5"},
        {Variant(5LL), Type::Long, "5"},
        {Variant(1LL << 40), Type::Double, "1099511627776"},
        {Variant(std::size_t{12}), Type::Long, "12"},
        {Variant(2.5f), Type::Single, "2.5"},
        {Variant(2.5), Type::Double, "2.5"},
        {Variant(true), Type::Integer, "-1"},
        {Variant(false), Type::Integer, "0"},
        {Variant("x"), Type::Text, "x"},
        {Variant(std::string("y z")), Type::Text, "y z"},
        {Variant(FakeProperty<bool>{true}), Type::Integer, "-1"},
        {Variant(FakeProperty<float>{1.5f}), Type::Single, "1.5"},
        {Variant(FakeProperty<std::string>{"caption"}), Type::Text, "caption"},
        {Variant(FakeProperty<std::int32_t>{0x00FFFFFF}), Type::Long, "16777215"},
    };
    for (const Typed& c : cases) {
        expectTyped(c);
    }
}

// The text is "7" in every row, so only the type check tells these factories apart. Variant(7)
// would give an Integer.
TEST(VariantConstruction, FactoriesForceTheirType) {
    const std::vector<Typed> cases = {
        {Variant::integer(7), Type::Integer, "7"}, {Variant::longValue(7), Type::Long, "7"},
        {Variant::single(7), Type::Single, "7"},   {Variant::doubleValue(7), Type::Double, "7"},
        {Variant::text("7"), Type::Text, "7"},
    };
    for (const Typed& c : cases) {
        expectTyped(c);
    }
}

// The same variable changes type with each assignment, and at v = 2.5 it has to give up a text.
// The "x" row also guards against a C++ trap: a string literal converts to bool more readily than
// to std::string, so without an overload of its own it could end up as -1.
TEST(VariantConstruction, CommonLiteralsAssign) {
    Variant v;
    v = 3;
    expectTyped({v, Type::Integer, "3"});
    v = "x";
    expectTyped({v, Type::Text, "x"});
    v = 2.5;
    expectTyped({v, Type::Double, "2.5"});
    v = true;
    expectTyped({v, Type::Integer, "-1"});
}

// No Variant is built from an infinity or a NaN. Later tests lean on this: RoundCase can use NaN
// as a marker because it cannot be a real result.
TEST(VariantConstruction, InfinityAndNanAreOverflow) {
    EXPECT_EQ(errorOf([] { Variant(std::numeric_limits<double>::infinity()); }), 6);
    EXPECT_EQ(errorOf([] { Variant(-std::numeric_limits<float>::infinity()); }), 6);
    EXPECT_EQ(errorOf([] { Variant(std::numeric_limits<double>::quiet_NaN()); }), 6);
}

TEST(VariantText, NumbersShowWithoutBlankAndTrailingZeros) {
    const std::vector<Typed> cases = {
        {Variant(0.5), Type::Double, "0.5"},
        {Variant(-4.0), Type::Double, "-4"},
        {Variant(-0.0), Type::Double, "0"},
        {Variant(100.0), Type::Double, "100"},
        {Variant(0.1 + 0.2), Type::Double, "0.3"},
        {Variant(1.0 / 3), Type::Double, "0.333333333333333"},
        {Variant(2.0 / 3), Type::Double, "0.666666666666667"},
        {Variant(123456789012345.0), Type::Double, "123456789012345"},
        {Variant(99999999999999.99), Type::Double, "100000000000000"},
        {Variant(999999999999999.9), Type::Double, "1E+15"},
        {Variant(1e15), Type::Double, "1E+15"},
        {Variant(1e16), Type::Double, "1E+16"},
        {Variant(12345678901234567.0), Type::Double, "1.23456789012346E+16"},
        {Variant(1e100), Type::Double, "1E+100"},
        {Variant(0.0001), Type::Double, "0.0001"},
        {Variant(0.00001), Type::Double, "1E-05"},
        {Variant(1.5e-7), Type::Double, "1.5E-07"},
        {Variant(-1.25e-10), Type::Double, "-1.25E-10"},
        {Variant(0.1f), Type::Single, "0.1"},
        {Variant(1.0f / 3), Type::Single, "0.3333333"},
        {Variant(1234567.0f), Type::Single, "1234567"},
        {Variant(12345678.0f), Type::Single, "1.234568E+07"},
        {Variant(3.4e38f), Type::Single, "3.4E+38"},
        {Variant(-0.000123f), Type::Single, "-0.000123"},
        {Variant(0.0000123f), Type::Single, "1.23E-05"},
        {Variant::longValue(2147483647), Type::Long, "2147483647"},
    };
    for (const Typed& c : cases) {
        expectTyped(c);
    }
}

// One text and how it reads as a number. The value is looked at only when numeric is true, so the
// rows for refused texts just carry 0.
struct NumberCase {
    std::string text;
    bool numeric;
    double value;
};

// Blanks and tabs around the number are allowed, but not inside it. The C library's strtod would
// accept "inf", "nan" and "0x10", and would stop quietly after the 12 in "12abc"; all of these
// must be refused here. A number too small for a Double, such as 1e-400, is still numeric and
// reads as 0.
TEST(VariantNumber, TextMustBeWhollyANumber) {
    const std::vector<NumberCase> cases = {
        {"12", true, 12},       {" 12 ", true, 12}, {"\t-3.5", true, -3.5}, {"+4", true, 4},     {"1e3", true, 1000},
        {"2.5E-1", true, 0.25}, {".5", true, 0.5},  {"5.", true, 5},        {"1e-400", true, 0}, {"", false, 0},
        {"  ", false, 0},       {"abc", false, 0},  {"12abc", false, 0},    {"1 2", false, 0},   {"-", false, 0},
        {".", false, 0},        {"2e", false, 0},   {"inf", false, 0},      {"nan", false, 0},   {"0x10", false, 0},
    };
    for (const NumberCase& c : cases) {
        const Variant v = Variant::text(c.text);
        // The quotes in the message keep the blank texts apart, since "" and "  " would otherwise
        // look alike.
        EXPECT_EQ(v.isNumeric(), c.numeric) << '"' << c.text << '"';
        if (c.numeric) {
            EXPECT_EQ(v.toNumber(), c.value) << '"' << c.text << '"';
        } else {
            // isNumeric and toNumber have to agree: a text that the first refuses makes the second
            // raise 13 and must not read as 0.
            EXPECT_EQ(errorOf([&] { v.toNumber(); }), 13) << '"' << c.text << '"';
        }
    }
}

// An Empty counts as the number 0, unlike the empty text, which is not numeric.
TEST(VariantNumber, EmptyAndNumbersAreNumeric) {
    EXPECT_TRUE(Variant().isNumeric());
    EXPECT_EQ(Variant().toNumber(), 0);
    EXPECT_TRUE(Variant(2.5f).isNumeric());
    EXPECT_EQ(Variant(2.5f).toNumber(), 2.5);
    EXPECT_EQ(Variant(-7).toNumber(), -7);
}

// isNumeric judges only the form of a text, not its size, so it can be true where toNumber still
// raises 6. Callers cannot take it as a promise that toNumber succeeds.
TEST(VariantNumber, TextBeyondADoubleIsOverflow) {
    const Variant huge = Variant::text("1e400");
    EXPECT_TRUE(huge.isNumeric());
    EXPECT_EQ(errorOf([&] { huge.toNumber(); }), 6);
    EXPECT_EQ(errorOf([] { Variant::text(std::string(400, '9')).toNumber(); }), 6);
    // With 400 zeros after the point the value is 1e-401, which is below the smallest Double and
    // reads as 0 instead of raising an error.
    EXPECT_EQ(Variant::text("0." + std::string(400, '0') + "1").toNumber(), 0);
    const std::string hugeExponent(20, '9'); // more digits than any integer type holds
    // The sign of the exponent decides the outcome even when its digits overflow an integer: 1e
    // with twenty nines is an overflow, 1e- with the same digits is 0.
    EXPECT_EQ(errorOf([&] { Variant::text("1e" + hugeExponent).toNumber(); }), 6);
    EXPECT_EQ(Variant::text("1e-" + hugeExponent).toNumber(), 0);
}

struct RoundCase {
    Variant value;
    double expected; // a NaN marks Error 6
};

// Runs one conversion, passed as a member pointer, over all rows. The NaN marker needs std::isnan,
// because a NaN compares unequal even to itself. Only error 6 can be expressed in a row, so a type
// mismatch has to be tested outside the table.
void expectRounded(const std::vector<RoundCase>& cases, Variant (Variant::*convert)() const, Type type) {
    for (const RoundCase& c : cases) {
        if (std::isnan(c.expected)) {
            EXPECT_EQ(errorOf([&] { (c.value.*convert)(); }), 6) << c.value.toText();
        } else {
            const Variant converted = (c.value.*convert)();
            EXPECT_EQ(converted.type(), type) << c.value.toText();
            EXPECT_EQ(converted.toNumber(), c.expected) << c.value.toText();
        }
    }
}

// Gives the NaN marker a readable name in the tables.
constexpr double overflows = std::numeric_limits<double>::quiet_NaN();

// The range is checked after rounding, not before. So 32767.4 becomes 32767 and fits, while
// 32767.5 goes to the even 32768 and overflows. On the negative side -32768.5 goes to the even
// -32768 and fits, while -32768.6 becomes -32769 and overflows.
TEST(VariantConversion, ToIntegerRoundsHalvesToEvenWithin16Bits) {
    expectRounded(
        {
            {Variant(2.5), 2},
            {Variant(3.5), 4},
            {Variant(-2.5), -2},
            {Variant(0.5), 0},
            {Variant(2.4999), 2},
            {Variant(2.5001), 3},
            {Variant(7.5f), 8},
            {Variant("7.5"), 8},
            {Variant(), 0},
            {Variant(true), -1},
            {Variant(32767.4), 32767},
            {Variant(32767.5), overflows},
            {Variant(-32768.5), -32768},
            {Variant(-32768.6), overflows},
            {Variant(40000), overflows},
        },
        &Variant::toInteger, Type::Integer);
    EXPECT_EQ(errorOf([] { Variant("x").toInteger(); }), 13);
}

// Rounding as every whole-number conversion does it, bit for bit: halves to even, the sign of a
// result of zero kept, and numbers from 2 to the 52 on, infinities and NaN left as they are.
TEST(VariantConversion, RoundingHalvesToEvenKeepsEveryEdge) {
    constexpr double infinity = std::numeric_limits<double>::infinity();
    // This is 2 to the 52 less a half. Its whole part 4503599627370495 is odd, so the half rounds
    // up to 4503599627370496, which is why the table expects below2To52 + 0.5.
    constexpr double below2To52 = 4503599627370495.5; // the largest double with a half
    // Several rows catch common shortcuts. Adding 0.5 to 0.49999999999999994 and taking the floor
    // gives 1, not 0. Adding and subtracting 2 to the 52 turns 4503599627370497 into
    // 4503599627370496, because the sum is odd and no longer fits the 53 bits of a double.
    const struct {
        double number;
        double rounded;
    } cases[] = {
        {0.5, 0.0},
        {1.5, 2.0},
        {2.5, 2.0},
        {-0.5, -0.0},
        {-1.5, -2.0},
        {-2.5, -2.0},
        {0.49999999999999994, 0.0},
        {-0.49999999999999994, -0.0},
        {2.5000000000000004, 3.0},
        {-3.4999999999999996, -3.0},
        {0.0, 0.0},
        {-0.0, -0.0},
        {1e-300, 0.0},
        {-1e-300, -0.0},
        {32767.5, 32768.0},
        {-32768.5, -32768.0},
        {2147483646.5, 2147483646.0},
        {below2To52, below2To52 + 0.5},
        {-below2To52, -below2To52 - 0.5},
        {4503599627370497.0, 4503599627370497.0},
        {1e300, 1e300},
        {-1e300, -1e300},
        {infinity, infinity},
        {-infinity, -infinity},
    };
    for (const auto& c : cases) {
        const double rounded = forms::detail::roundHalfEven(c.number);
        EXPECT_EQ(rounded, c.rounded) << c.number;
        // 0.0 == -0.0 is true in C++, so the comparison above cannot see a lost sign and the sign
        // bit is checked separately.
        EXPECT_EQ(std::signbit(rounded), std::signbit(c.rounded)) << c.number;
    }
    // Kept out of the table because EXPECT_EQ on a NaN fails even when the result is right.
    EXPECT_TRUE(std::isnan(forms::detail::roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

// Copies and moves between every pair of types leave each variant with its own type and value,
// a text among them too (the sanitizer build finds one freed twice or never).
TEST(VariantConstruction, CopiesAndMovesBetweenTypesKeepTypeAndValue) {
    const std::vector<Typed> values = {
        {Variant(), Type::Empty, ""},
        {Variant(7), Type::Integer, "7"},
        {Variant::longValue(70000), Type::Long, "70000"},
        {Variant(1.5f), Type::Single, "1.5"},
        {Variant(0.25), Type::Double, "0.25"},
        {Variant("a text too long to be kept inside the string itself"), Type::Text,
         "a text too long to be kept inside the string itself"},
        {Variant("short"), Type::Text, "short"},
    };
    // Seven values give 49 pairs, each type meeting itself as well. The target starts out holding
    // another value, so an assignment has to release an old text before or while it takes the new
    // content.
    for (const Typed& from : values) {
        for (const Typed& to : values) {
            Variant copied = to.value;
            copied = from.value;
            expectTyped({copied, from.type, from.text});
            // The move takes from a copy, because emptying the table's own row would spoil the
            // pairs that follow.
            Variant source = from.value;
            Variant moved = to.value;
            moved = std::move(source);
            expectTyped({moved, from.type, from.text});
            // From here on moved may have lost its text, so it is checked before this line and not
            // used after it.
            Variant constructed(std::move(moved));
            expectTyped({constructed, from.type, from.text});
        }
        Variant self = from.value;
        const Variant& same = self;
        // Self-assignment: an operator that freed its old text before copying would read the text
        // it had just freed.
        self = same;
        expectTyped({self, from.type, from.text});
    }
}

// The same rule as for 16 bits: 2147483647.5 rounds to the even 2147483648 and overflows, while
// -2147483648.5 rounds to the even -2147483648 and is the last value that fits.
TEST(VariantConversion, ToLongRoundsHalvesToEvenWithin32Bits) {
    expectRounded(
        {
            {Variant(40000), 40000},
            {Variant(-1.5), -2},
            {Variant(2147483647.4), 2147483647},
            {Variant(2147483647.5), overflows},
            {Variant(-2147483648.5), -2147483648.0},
            {Variant(-2147483649.0), overflows},
        },
        &Variant::toLong, Type::Long);
}

// The expected numbers are written as floats where precision matters. 3e38 becomes the nearest
// Single, 3e38f, and 0.1f made a Double keeps the Single's value, slightly above 0.1, and is not
// tidied up to 0.1. 1e39 lies beyond the largest Single, about 3.4e38, and overflows.
TEST(VariantConversion, ToSingleAndToDouble) {
    expectRounded({{Variant(3), 3}, {Variant(0.5), 0.5}, {Variant(3e38), 3e38f}, {Variant(1e39), overflows}},
                  &Variant::toSingle, Type::Single);
    expectRounded({{Variant(3), 3}, {Variant("2.5"), 2.5}, {Variant(0.1f), 0.1f}, {Variant(), 0}}, &Variant::toDouble,
                  Type::Double);
}

// The extractors round and check the range like the conversions: -9.5 goes to the even -10,
// 100000.5 to the even 100000, and 70000 does not fit 16 bits.
TEST(VariantConversion, Extractors) {
    EXPECT_EQ(Variant(2.5).integerValue(), 2);
    EXPECT_EQ(Variant("-9.5").integerValue(), -10);
    EXPECT_EQ(Variant(100000.5).longNumber(), 100000);
    EXPECT_EQ(Variant(2).singleNumber(), 2.0f);
    EXPECT_EQ(errorOf([] { Variant(70000).integerValue(); }), 6);
}

// One operation with its expected outcome. A non-zero error replaces the result, and then the text
// is ignored too; rows that succeed simply leave the error out.
struct ArithmeticCase {
    Variant a;
    char operation;
    Variant b;
    Type type; // ignored when error is set
    std::string text;
    int error = 0;
};

// a and b of one type, variants or C++ numbers, with one of the four operations.
template <class Number> Number apply(const Number& a, char operation, const Number& b) {
    switch (operation) {
    case '+':
        return a + b;
    case '-':
        return a - b;
    case '*':
        return a * b;
    default:
        // Any operation character other than the three above divides. On whole C++ numbers this
        // would cut off the fraction, so nativeResult uses the 64-bit form only for the other
        // three operations.
        return a / b;
    }
}

void expectArithmetic(const std::vector<ArithmeticCase>& cases) {
    for (const ArithmeticCase& c : cases) {
        const std::string what = c.a.toText() + ' ' + c.operation + ' ' + c.b.toText();
        if (c.error != 0) {
            EXPECT_EQ(errorOf([&] { apply(c.a, c.operation, c.b); }), c.error) << what;
        } else {
            const Variant result = apply(c.a, c.operation, c.b);
            EXPECT_EQ(result.type(), c.type) << what;
            EXPECT_EQ(result.toText(), c.text) << what;
        }
    }
}

// The exception to the title is Long with Single, which gives a Double: a Single has 24
// significant bits and cannot hold every Long, for instance 16777217.
TEST(VariantArithmetic, ResultTypeIsTheWiderOne) {
    const Variant longTwo = Variant::longValue(2);
    expectArithmetic({
        {2, '+', 3, Type::Integer, "5"},
        {2, '-', 3, Type::Integer, "-1"},
        {6, '*', 7, Type::Integer, "42"},
        {1, '+', longTwo, Type::Long, "3"},
        {longTwo, '-', longTwo, Type::Long, "0"},
        {1, '+', 0.5f, Type::Single, "1.5"},
        {0.5f, '*', 0.5f, Type::Single, "0.25"},
        {longTwo, '+', 0.5f, Type::Double, "2.5"},
        {0.5f, '*', longTwo, Type::Double, "1"},
        {0.5f, '+', 0.25, Type::Double, "0.75"},
        {1, '+', 0.25, Type::Double, "1.25"},
        {longTwo, '*', 0.25, Type::Double, "0.5"},
    });
}

// Each type widens to the next one that holds the result: 32767 + 1 becomes a Long, 2147483647 + 1
// a Double, and 2 to the 127 times 4 leaves the float range and becomes a Double. A Double has
// nothing wider to go to, so 1e308 * 10 raises 6.
TEST(VariantArithmetic, OverflowWidensInsteadOfWrapping) {
    const Variant longMax = Variant::longValue(2147483647);
    const Variant largeSingle = std::ldexp(1.0f, 127); // exact, so the wider results are known digits
    expectArithmetic({
        {32767, '+', 1, Type::Long, "32768"},
        {-32768, '-', 1, Type::Long, "-32769"},
        {300, '*', 300, Type::Long, "90000"},
        {32767, '*', 32767, Type::Long, "1073676289"},
        {-32768, '*', -32768, Type::Long, "1073741824"},
        {longMax, '+', 1, Type::Double, "2147483648"},
        {Variant::longValue(-2147483647 - 1), '-', 1, Type::Double, "-2147483649"},
        {Variant::longValue(65536), '*', Variant::longValue(65536), Type::Double, "4294967296"},
        {longMax, '*', longMax, Type::Double, "4.61168601413242E+18"},
        {largeSingle, '*', 4, Type::Double, "6.80564733841877E+38"},
        {-largeSingle, '-', largeSingle, Type::Double, "-3.40282366920938E+38"},
        {1e308, '*', 10, Type::Double, "", 6},
        {-1e308, '-', 1e308, Type::Double, "", 6},
    });
}

// Going from 333 to 32768 takes 32768 - 333 = 32435 additions. The loop ends only because the type
// changes; a sum that wrapped round would stay an Integer and keep it running. The Long then stays
// a Long.
TEST(VariantArithmetic, AddingOneFrom333WidensToLongAt32768) {
    Variant value = 333;
    int additions = 0;
    while (value.type() == Type::Integer) {
        value = value + 1;
        ++additions;
    }
    EXPECT_EQ(additions, 32435);
    EXPECT_EQ(value.type(), Type::Long);
    EXPECT_EQ(value.toText(), "32768");
    value = value + 1;
    EXPECT_EQ(value.type(), Type::Long);
    EXPECT_EQ(value.toText(), "32769");
}

// Plus joins when both sides are texts, or one is a text and the other Empty; a text with a number
// is added as a Double. The other operators always want numbers, so "a" - "b" is a mismatch. Empty
// counts as Integer 0 next to a number, but the empty text does not: "" + 1 raises 13.
TEST(VariantArithmetic, PlusJoinsTextsAndAddsNumbers) {
    expectArithmetic({
        {"a", '+', "b", Type::Text, "ab"},
        {"1", '+', "2", Type::Text, "12"},
        {Variant(), '+', "a", Type::Text, "a"},
        {"a", '+', Variant(), Type::Text, "a"},
        {Variant(), '+', Variant(), Type::Integer, "0"},
        {Variant(), '+', 1, Type::Integer, "1"},
        {Variant(), '+', 2.5f, Type::Single, "2.5"},
        {Variant(), '-', 5, Type::Integer, "-5"},
        {Variant(), '*', Variant(), Type::Integer, "0"},
        {"2", '+', 3, Type::Double, "5"},
        {3, '-', " 1.5 ", Type::Double, "1.5"},
        {"4", '*', "2", Type::Double, "8"},
        {"a", '+', 1, Type::Empty, "", 13},
        {1, '+', "a", Type::Empty, "", 13},
        {"", '+', 1, Type::Empty, "", 13},
        {"a", '-', "b", Type::Empty, "", 13},
        {Variant(), '*', "x", Type::Empty, "", 13},
    });
}

// Two Integers divide into a Double even when the result is whole, as 6 / 3. Empty behaves like an
// Integer, so Empty / 2.0f stays a Single, whereas a Long or a text makes the result a Double. Any
// zero divisor raises 11, whether it is -0.0f, Empty or "0", and so does 0 / 0.
TEST(VariantArithmetic, DivisionGivesDoubleUnlessSinglesMeetSinglesOrIntegers) {
    expectArithmetic({
        {7, '/', 2, Type::Double, "3.5"},
        {6, '/', 3, Type::Double, "2"},
        {Variant::longValue(1), '/', Variant::longValue(4), Type::Double, "0.25"},
        {1.0f, '/', 3.0f, Type::Single, "0.3333333"},
        {1.0f, '/', 3, Type::Single, "0.3333333"},
        {1, '/', 3.0f, Type::Single, "0.3333333"},
        {Variant(), '/', 2.0f, Type::Single, "0"},
        {1.0f, '/', Variant::longValue(3), Type::Double, "0.333333333333333"},
        {1.0f, '/', 3.0, Type::Double, "0.333333333333333"},
        {"1", '/', 4.0f, Type::Double, "0.25"},
        {std::ldexp(1.0f, 127), '/', 0.5f, Type::Double, "3.40282366920938E+38"},
        {1e308, '/', 1e-308, Type::Double, "", 6},
        {1, '/', 0, Type::Double, "", 11},
        {0, '/', 0, Type::Double, "", 11},
        {1, '/', Variant(), Type::Double, "", 11},
        {2.5, '/', "0", Type::Double, "", 11},
        {0.5f, '/', -0.0f, Type::Double, "", 11},
        {"x", '/', 2, Type::Double, "", 13},
    });
}

// What C++'s own arithmetic gives for two numbers of the variant's types: the operation in the
// type the variant's rules choose (whole numbers in 64 bits, then widened to Long or Double by
// range; a Single beyond the float range widens to Double), or the error it raises.
struct NativeResult {
    Type type;
    double number;
    int error = 0;
};

// Meant for the four number types only. An Empty or a text counts as neither whole nor narrow here
// and would come out as a Double, which is not what the variant does with an Empty.
NativeResult nativeResult(const Variant& a, char operation, const Variant& b) {
    const Type ta = a.type();
    const Type tb = b.type();
    const double x = a.toNumber();
    const double y = b.toNumber();
    const auto whole = [](Type t) { return t == Type::Integer || t == Type::Long; };
    const auto narrow = [](Type t) { return t == Type::Integer || t == Type::Single; };
    // Has to come before the computation, which would give an infinity or a NaN. The test y == 0
    // holds for a negative zero as well.
    if (operation == '/' && y == 0) return {Type::Double, 0, 11};
    const bool single = operation == '/' ? narrow(ta) && narrow(tb) && (ta == Type::Single || tb == Type::Single)
                                         : narrow(ta) && narrow(tb) && !(ta == Type::Integer && tb == Type::Integer);
    if (operation != '/' && whole(ta) && whole(tb)) {
        // 64 bits hold every result: the largest product, -2147483648 squared, is 2 to the 62.
        // Whole numbers also have no negative zero, so 0 * -1 gives plain 0, where doubles would
        // give -0.0.
        const std::int64_t result = apply(static_cast<std::int64_t>(x), operation, static_cast<std::int64_t>(y));
        // Only two Integers can give an Integer. A Long operand keeps the result at least a Long,
        // even when it would fit 16 bits.
        if (ta == Type::Integer && tb == Type::Integer && result >= -32768 && result <= 32767)
            return {Type::Integer, static_cast<double>(result)};
        if (result >= std::numeric_limits<std::int32_t>::min() && result <= std::numeric_limits<std::int32_t>::max())
            return {Type::Long, static_cast<double>(result)};
        return {Type::Double, static_cast<double>(result)};
    }
    const double wide = apply(x, operation, y);
    // The range is judged on the double result, since a float would already have become infinite:
    // 3e38f + 3e38f is 6e38 and stays a Double. If it fits, the operation is done again in float
    // to get the rounding of a Single.
    if (single && std::abs(wide) <= std::numeric_limits<float>::max())
        return {Type::Single, apply(static_cast<float>(x), operation, static_cast<float>(y))};
    if (!std::isfinite(wide)) return {Type::Double, 0, 6};
    return {Type::Double, wide};
}

// All six comparisons of a with b, and b < a, agree with the order: -1 a below b, 0 equal, 1 a above b.
void expectOrder(const Variant& a, const Variant& b, int order) {
    const std::string what = a.toText() + " vs " + b.toText();
    EXPECT_EQ(a == b, order == 0) << what;
    EXPECT_EQ(a != b, order != 0) << what;
    EXPECT_EQ(a < b, order < 0) << what;
    EXPECT_EQ(a > b, order > 0) << what;
    EXPECT_EQ(a <= b, order <= 0) << what;
    EXPECT_EQ(a >= b, order >= 0) << what;
    EXPECT_EQ(b<a, order> 0) << what; // and the other way round
}

// Arithmetic and comparison on numbers are worked out inline where the program computes: every
// pair of number types, at the edges where a result widens or overflows, with zeros of both signs
// and the smallest numbers, agrees with C++'s own arithmetic bit for bit (a negative zero stays
// one, a whole number's zero is never negative).
TEST(VariantArithmetic, NumberPairsAgreeWithNativeArithmetic) {
    constexpr float largestSingle = std::numeric_limits<float>::max();
    // The values sit at edges. 46341 squared is 2147488281, just past the Long range; 65536
    // squared would wrap to 0 in 32 bits; and 16777216.0f is where a float stops seeing an added
    // 1.
    const std::vector<Variant> values = {
        0,
        1,
        -1,
        181,
        182,
        32767,
        -32768, // 181 * 181 fits 16 bits, 182 * 182 does not
        Variant::longValue(0),
        Variant::longValue(-7),
        Variant::longValue(46341),
        Variant::longValue(65536),
        Variant::longValue(2147483647),
        Variant::longValue(-2147483647 - 1),
        0.0f,
        -0.0f,
        0.1f,
        -2.5f,
        16777216.0f,
        3e38f,
        -largestSingle,
        std::numeric_limits<float>::denorm_min(),
        0.0,
        -0.0,
        0.1,
        -2.5,
        1e308,
        -1e308,
        std::numeric_limits<double>::denorm_min(),
    };
    for (const Variant& a : values) {
        for (const Variant& b : values) {
            for (const char operation : {'+', '-', '*', '/'}) {
                // The type numbers are needed in the message because the text hides differences: 0
                // and -0.0f both show as 0, and 0.1 looks the same as Single and Double.
                const std::string what = a.toText() + ' ' + operation + ' ' + b.toText() + " of types " +
                                         std::to_string(static_cast<int>(a.type())) + ", " +
                                         std::to_string(static_cast<int>(b.type()));
                const NativeResult expected = nativeResult(a, operation, b);
                if (expected.error != 0) {
                    EXPECT_EQ(errorOf([&] { apply(a, operation, b); }), expected.error) << what;
                    // Skips only this operation; the comparisons after the inner loop still run
                    // for the pair.
                    continue;
                }
                const Variant result = apply(a, operation, b);
                EXPECT_EQ(result.type(), expected.type) << what;
                // Comparing the bits catches a wrong sign of zero, which comparing the numbers
                // would let through.
                EXPECT_EQ(std::bit_cast<std::uint64_t>(result.toNumber()),
                          std::bit_cast<std::uint64_t>(expected.number))
                    << what << " gave " << result.toNumber() << ", not " << expected.number;
            }
            const double x = a.toNumber();
            const double y = b.toNumber();
            // Yields -1, 0 or 1; for 1 and 2 it is 0 - 1 = -1. Zeros of either sign count as
            // equal, and the table holds no NaN, which would wrongly come out as 0.
            expectOrder(a, b, (x > y) - (x < y));
        }
    }
}

// The smallest value of a whole type has no positive partner in that type, so -32768 negates to a
// Long and -2147483648 to a Double. Empty negates as Integer 0 and a numeric text as a Double.
TEST(VariantArithmetic, Negation) {
    const std::vector<Typed> cases = {
        {-Variant(5), Type::Integer, "-5"},      {-Variant(-32767), Type::Integer, "32767"},
        {-Variant(-32768), Type::Long, "32768"}, {-Variant::longValue(-2147483647 - 1), Type::Double, "2147483648"},
        {-Variant(2.5f), Type::Single, "-2.5"},  {-Variant(2.5), Type::Double, "-2.5"},
        {-Variant(), Type::Integer, "0"},        {-Variant("3"), Type::Double, "-3"},
    };
    for (const Typed& c : cases) {
        expectTyped(c);
    }
    EXPECT_EQ(errorOf([] { -Variant("x"); }), 13);
}

struct ComparisonCase {
    Variant a;
    Variant b;
    int order; // -1 a below b, 0 equal, 1 a above b
};

// Two texts compare byte by byte, so "10" is below "9" and "B" below "a", but a text next to a
// number is read as a number, which puts "10" above 9. Empty acts as 0 against a number and as ""
// against a text. The first UTF-8 byte 0xC3 is 195, above 122 for z; as a signed char it would be
// negative and sort first.
TEST(VariantComparison, AllSixOperatorsAgreeWithTheOrder) {
    const std::vector<ComparisonCase> cases = {
        {1, 2, -1},
        {2, 2, 0},
        {2, 2.0, 0},
        {0.5f, 0.5, 0},
        {0.1f, 0.1, 1}, // the Single is a little above a tenth
        {40000, 3, 1},
        {-1, Variant::longValue(-1), 0},
        {Variant(), 0, 0},
        {Variant(), -1, 1},
        {Variant(), 0.5f, -1},
        {Variant(), Variant(), 0},
        {Variant(), "", 0},
        {Variant(), "a", -1},
        {"a", "b", -1},
        {"B", "a", -1},
        {"abc", "ab", 1},
        {"10", "9", -1},
        {"10", 9, 1},
        {" 3 ", 3, 0},
        {"2.5", 2.5f, 0},
        {true, -1, 0},
        {false, 0, 0},
        {"\xC3\xA9", "z", 1}, // bytes compare unsigned: UTF-8 letters sort after ASCII
    };
    for (const ComparisonCase& c : cases) {
        expectOrder(c.a, c.b, c.order);
    }
}

// Equality raises the error as well instead of answering false. The empty text also fails here,
// although it equals Empty and Empty equals 0, so equality does not carry over from one pair to
// the next.
TEST(VariantComparison, TextThatIsNoNumberAgainstANumberIsTypeMismatch) {
    EXPECT_EQ(errorOf([] { (void)(Variant("a") < Variant(1)); }), 13);
    EXPECT_EQ(errorOf([] { (void)(Variant(1) == Variant("x")); }), 13);
    EXPECT_EQ(errorOf([] { (void)(Variant("") >= Variant(0.5f)); }), 13);
}

// The plain value may stand on either side. Variant(true) == true holds because both sides become
// -1.
TEST(VariantComparison, PlainValuesCompareWithoutSpellingOutVariant) {
    const Variant count = 5;
    EXPECT_TRUE(count == 5);
    EXPECT_TRUE(5 == count);
    EXPECT_TRUE(count < 5.5);
    EXPECT_TRUE(Variant(true) == true);
    EXPECT_TRUE(Variant("a") != "b");
}

} // namespace
