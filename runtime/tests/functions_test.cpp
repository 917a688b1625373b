/*
 * Checks the runtime's value functions: numbers to text and back, last characters, whole parts,
 * rounding, colours, random numbers and counted loops. Most tests walk a table of Variant inputs
 * and compare the result's type as well as its value, since a right number in the wrong type would
 * change later arithmetic. Inputs that must fail go through errorOf, which gives the error's
 * number, or 0 when nothing was raised. The random tests draw from one generator whose state
 * outlasts a test, so each restarts it before relying on its sequence.
 */
#include "forms/functions.h"

#include <forms/seam.h>
#include <forms/testing.h>

#include "variant_testing.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

namespace {

using forms::Color;
using forms::Error;
using forms::Variant;
using Type = Variant::Type;

// The input is a Variant so that one table can mix whole numbers, Singles, Doubles, texts, truth
// values and the empty value.
struct TextCase {
    Variant input;
    std::string expected;
};

// The blank stands where a minus sign would: 5 gives " 5" and -4 gives "-4". At most 15
// significant digits are shown, so 12345678901234567 becomes " 1.23456789012346E+16", while
// 123456789012345 is written out in full. A Single shows its own short form, 0.1 and not the
// digits of its nearest double. Negative zero loses its sign, true counts as -1, and a text is
// converted to a number first, so " -2.50 " gives "-2.5".
TEST(NumberText, BlankInFrontOfZeroAndPositiveNumbers) {
    const std::vector<TextCase> cases = {
        {0, " 0"},
        {5, " 5"},
        {-4, "-4"},
        {10, " 10"},
        {2.5, " 2.5"},
        {-2.5, "-2.5"},
        {0.5, " 0.5"},
        {-0.0, " 0"},
        {0.1f, " 0.1"},
        {32768, " 32768"},
        {Variant::longValue(-2147483647 - 1), "-2147483648"},
        {123456789012345.0, " 123456789012345"},
        {1e16, " 1E+16"},
        {12345678901234567.0, " 1.23456789012346E+16"},
        {-1.5e-7, "-1.5E-07"},
        {Variant(), " 0"},
        {true, "-1"},
        {"7", " 7"},
        {" -2.50 ", "-2.5"},
    };
    for (const TextCase& c : cases) {
        const Variant text = forms::numberText(c.input);
        // The type is checked separately because toText also gives a text for a Variant that holds
        // a number.
        EXPECT_EQ(text.type(), Type::Text) << c.expected;
        EXPECT_EQ(text.toText(), c.expected);
    }
    EXPECT_EQ(errorOf([] { forms::numberText("abc"); }), 13);
}

// Shared by the text value tests and the rounding test; the NaN marker is used only in the table
// of extreme exponents.
struct ValueCase {
    Variant input;
    double expected; // a NaN marks a number beyond a double
};

// NaN equals nothing, itself included, so a row marked with it must be recognised with std::isnan
// and must not reach an equality check.
constexpr double overflows = std::numeric_limits<double>::quiet_NaN();

// Reading takes the longest start of the text that forms a number and ignores the rest: "1.5.5"
// gives 1.5, "12 34" gives 12, and "2e+" gives 2 because an exponent without digits doesn't count.
// A text with no digits at its start, such as "-" or "word", gives 0 and no error.
TEST(TextValue, NumberAtTheStartAfterBlanks) {
    const std::vector<ValueCase> cases = {
        {"3", 3},       {"  4", 4},    {"\t 8", 8},   {"7abc", 7},       {"word", 0},  {"", 0},
        {"-4", -4},     {"+5", 5},     {"0.5", 0.5},  {"9.5", 9.5},      {"2.5", 2.5}, {".5", 0.5},
        {"1e3", 1000},  {"2e", 2},     {"2e+", 2},    {"1.5E-1x", 0.15}, {"-", 0},     {".", 0},
        {"1.5.5", 1.5}, {"12 34", 12}, {"1e-400", 0}, {Variant(), 0},    {42, 42},     {2.5f, 2.5},
    };
    for (const ValueCase& c : cases) {
        const Variant value = forms::textValue(c.input);
        // The result is a Double whatever went in, even for the whole number 42 or the empty
        // value.
        EXPECT_EQ(value.type(), Type::Double) << '"' << c.input.toText() << '"';
        EXPECT_EQ(value.toNumber(), c.expected) << '"' << c.input.toText() << '"';
    }
    // Beyond a Double: the largest of its sign, never an error.
    EXPECT_EQ(forms::textValue("1e400").toNumber(), std::numeric_limits<double>::max());
    EXPECT_EQ(forms::textValue(" -1e400x").toNumber(), -std::numeric_limits<double>::max());
}

// The text value and a text's conversion to a number read the same way, whatever the exponent's
// length: 0 where the number is too small, and the number itself where the mantissa makes up for
// the exponent. Beyond a double, the conversion is the overflow error and the text value the
// largest double of the number's sign.
TEST(TextValue, ExponentsOfAnyLengthAndTheEndsOfTheRange) {
    constexpr double largest = std::numeric_limits<double>::max();
    // With 400 zeros the mantissa alone is far outside a double's range, yet the number isn't: in
    // "0." + zeros + "1e401" the 1 stands at the 401st decimal place, so the value is 10 to the
    // -401 times 10 to the 401, which is 1. Judging by the exponent alone would go wrong here.
    const std::string zeros(400, '0');
    // 9007199254740993 is 2 to the 53 plus 1, halfway between two neighbouring doubles. The extra
    // 1 after 900 zeros puts the number just above the middle, so it must round up to
    // 9007199254740994; a reader that drops distant digits would round to the even neighbour
    // below.
    const std::string hundredsOfDigits = "9007199254740993." + std::string(900, '0') + "1";
    // 9223372036854775807 is the largest signed 64-bit number, so these exponents would wrap if
    // counted carelessly. At the top, texts up to 1.79769313486232E+308 read as the largest double
    // although that text lies slightly above it, because it is that double's own 15-digit form;
    // anything greater overflows. At the bottom, the smallest double is about 4.94E-324 and half
    // of it about 2.47E-324, so 2.5E-324 rounds up to it and 2.4E-324 rounds to 0.
    const std::vector<ValueCase> cases = {
        {"308e9223372036854775807", overflows},
        {"10e9223372036854775807", overflows},
        {"1e9223372036854775808", overflows},
        {"1e" + std::string(30, '9'), overflows},
        {"-2e+9223372036854775807", overflows},
        {"0.01e-9223372036854775807", 0},
        {"1e-9223372036854775808", 0},
        {"-5e-" + std::string(30, '9'), 0},
        {"0e9223372036854775807", 0},
        {"0." + zeros + "1e401", 1},
        {"1" + zeros + "e-400", 1},
        {"0." + zeros + "25e+9223372036854775807", overflows},
        {"179769313486232e294", largest},
        {" 1.79769313486232E+308", largest},
        {"-1.79769313486232E+308", -largest},
        {"1.7976931348623157E+308", largest},
        {"1.7976931348623158E+308", largest},
        {"1.797693134862316E+308", largest},
        {"1.79769313486233E+308", overflows},
        {"1.797693134862320000001E+308", overflows},
        {"1.8E+308", overflows},
        {"4.94065645841247E-324", std::numeric_limits<double>::denorm_min()},
        {"2.5E-324", std::numeric_limits<double>::denorm_min()},
        {"2.4E-324", 0},
        {"9007199254740993", 9007199254740992}, // halfway: to the even neighbour
        {hundredsOfDigits, 9007199254740994},   // a digit far out tips it up
    };
    for (const ValueCase& c : cases) {
        const std::string text = c.input.toText();
        // Some of these texts run to hundreds of characters, so failure messages show only the
        // first 40.
        const std::string shown = '"' + text.substr(0, 40) + (text.size() > 40 ? "...\"" : "\"");
        if (std::isnan(c.expected)) {
            // The sign is taken from the first character, so a row marked as overflowing must not
            // begin with a blank.
            const double saturated = text.front() == '-' ? -largest : largest;
            // The value is compared inside errorOf and the outer check wants 0. If textValue
            // raised an error the inner comparison would be skipped, but the outer one would still
            // fail.
            EXPECT_EQ(errorOf([&] { EXPECT_EQ(forms::textValue(c.input).toNumber(), saturated) << shown; }), 0)
                << shown;
            // The same text converted directly must raise the overflow error, where the text value
            // above settles for the largest double.
            EXPECT_EQ(errorOf([&] { Variant::text(text).toNumber(); }), 6) << shown;
        } else {
            EXPECT_EQ(errorOf([&] { EXPECT_EQ(forms::textValue(c.input).toNumber(), c.expected) << shown; }), 0)
                << shown;
            EXPECT_EQ(errorOf([&] { EXPECT_EQ(Variant::text(text).toNumber(), c.expected) << shown; }), 0) << shown;
        }
    }
}

// The largest double is written as 1.79769313486232E+308, which is above its real value, so
// reading it back strictly would overflow. Texts are compared instead of numbers because 15 digits
// don't identify a double: the neighbour just below the largest gives the same text and reads back
// as the largest.
TEST(TextValue, TheNumberTextOfTheLargestNumbersReadsBack) {
    for (const double number : {std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                                std::nextafter(std::numeric_limits<double>::max(), 0.0), 1.7976931348623e308}) {
        const Variant text = forms::numberText(number);
        EXPECT_EQ(errorOf([&] { EXPECT_EQ(forms::numberText(forms::textValue(text)).toText(), text.toText()); }), 0)
            << text.toText();
    }
}

struct LastCharsCase {
    Variant text;
    Variant count;
    std::string expected;
};

// The bytes are UTF-8 and the count is in code points: the third-but-last letter of the
// five-letter word is two bytes long, so its last 3 characters take 5 bytes. The literals are
// split because a hex escape swallows every hex digit after it, and "e" or "5" would join the byte
// before. A count beyond the length gives the whole text, and 2.5 is rounded to 2.
TEST(LastChars, CountsCodePointsFromTheEnd) {
    const std::vector<LastCharsCase> cases = {
        {"Hello", 2, "lo"},
        {"Hello", 0, ""},
        {"Hello", 5, "Hello"},
        {"Hello", 10, "Hello"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e",
         3,
         "\xC3\xBC\xC3\x9F"
         "e"},
        {"\xE2\x82\xAC"
         "5",
         2,
         "\xE2\x82\xAC"
         "5"},
        {"", 3, ""},
        {Variant(), 2, ""},
        {12345, 2, "45"},
        {"Hello", 2.5, "lo"},
        {"Hello", "3", "llo"},
    };
    for (const LastCharsCase& c : cases) {
        const Variant last = forms::lastChars(c.text, c.count);
        EXPECT_EQ(last.type(), Type::Text);
        EXPECT_EQ(last.toText(), c.expected) << c.text.toText() << ", " << c.count.toText();
    }
    // A negative count is an invalid argument, while a count that isn't a number is a type
    // mismatch.
    EXPECT_EQ(errorOf([] { forms::lastChars("Hello", -1); }), 5);
    EXPECT_EQ(errorOf([] { forms::lastChars("Hello", "x"); }), 13);
}

struct WholeCase {
    Variant input;
    Type type;
    std::string expected;
};

// Goes down and not towards zero: -2.5 gives -3 and -0.5 gives -1. The Single 255.99998 must stay
// 255, which a rounding on the way would turn into 256. Number types are kept, a text becomes a
// Double and the empty value an Integer 0.
TEST(WholePart, GreatestWholeNumberNotAboveKeepingTheType) {
    const std::vector<WholeCase> cases = {
        {7, Type::Integer, "7"},       {-7, Type::Integer, "-7"},   {40000, Type::Long, "40000"},
        {2.5f, Type::Single, "2"},     {-2.5f, Type::Single, "-3"}, {255.99998f, Type::Single, "255"},
        {-2.5, Type::Double, "-3"},    {3.999, Type::Double, "3"},  {-0.5, Type::Double, "-1"},
        {1e20, Type::Double, "1E+20"}, {"4.7", Type::Double, "4"},  {Variant(), Type::Integer, "0"},
    };
    for (const WholeCase& c : cases) {
        const Variant whole = forms::wholePart(c.input);
        EXPECT_EQ(whole.type(), c.type) << c.input.toText();
        EXPECT_EQ(whole.toText(), c.expected) << c.input.toText();
    }
    EXPECT_EQ(errorOf([] { forms::wholePart("x"); }), 13);
}

// The numbers where whole and fractional ones meet: zeros of both signs, the smallest numbers,
// each power of two from 2 to the -30 up to beyond every fraction of the type with its neighbours
// above and below, halves and the largest numbers; positive and negative.
template <class Number> std::vector<Number> wholePartEdges() {
    std::vector<Number> edges = {Number(0),
                                 Number(0.5),
                                 Number(1.5),
                                 std::numeric_limits<Number>::denorm_min(),
                                 std::numeric_limits<Number>::min(),
                                 std::numeric_limits<Number>::max()};
    // digits is 24 for a float and 53 for a double, so the exponents end at 26 and 55, past the
    // point where the type can still hold a fraction.
    for (int exponent = -30; exponent <= std::numeric_limits<Number>::digits + 2; ++exponent) {
        const Number power = std::ldexp(Number(1), exponent);
        const Number infinity = std::numeric_limits<Number>::infinity();
        edges.insert(edges.end(), {std::nextafter(power, Number(0)), power, std::nextafter(power, infinity),
                                   power + Number(0.5), power - Number(0.5)});
    }
    // The count is fixed before the loop appends to the same vector; comparing with the growing
    // size would never end. Negating Number(0) adds the negative zero.
    const std::size_t positive = edges.size();
    for (std::size_t i = 0; i < positive; ++i) edges.push_back(-edges[i]);
    return edges;
}

// A Single's or a Double's whole part is worked out inline without the C library; it agrees with
// the C library's floor bit for bit, the sign of a zero included.
TEST(WholePart, AgreesWithTheCLibrarysFloorBitForBit) {
    // Bits are compared because == treats 0.0 and -0.0 as equal, and floor(-0.0) is -0.0. The 9
    // digits printed here, and 17 for a double below, are enough to tell any two different values
    // apart.
    for (const float x : wholePartEdges<float>()) {
        const Variant whole = forms::wholePart(x);
        // An ASSERT, so that a result of the wrong type ends the test before its number is read as
        // a Single.
        ASSERT_EQ(whole.type(), Type::Single) << x;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(whole.singleNumber()), std::bit_cast<std::uint32_t>(std::floor(x)))
            << std::setprecision(9) << x << " gave " << whole.singleNumber();
    }
    for (const double x : wholePartEdges<double>()) {
        const Variant whole = forms::wholePart(x);
        ASSERT_EQ(whole.type(), Type::Double) << x;
        EXPECT_EQ(std::bit_cast<std::uint64_t>(whole.toNumber()), std::bit_cast<std::uint64_t>(std::floor(x)))
            << std::setprecision(17) << x << " gave " << whole.toNumber();
    }
}

// A half goes to the even neighbour: 0.5 gives 0, 1.5 gives 2 and 2.5 gives 2 again. The range is
// judged after rounding, so -32768.5 is accepted as -32768.
TEST(RoundToInteger, NearestHalvesToEvenWithin16Bits) {
    const std::vector<ValueCase> cases = {
        {0.5, 0}, {1.5, 2},   {2.5, 2},      {3.5, 4},       {-0.5, 0}, {-1.5, -2},       {-2.5, -2},         {2.4, 2},
        {2.6, 3}, {"6.5", 6}, {127.5f, 128}, {Variant(), 0}, {7, 7},    {32767.4, 32767}, {-32768.5, -32768},
    };
    for (const ValueCase& c : cases) {
        const Variant rounded = forms::roundToInteger(c.input);
        EXPECT_EQ(rounded.type(), Type::Integer) << c.input.toText();
        EXPECT_EQ(rounded.toNumber(), c.expected) << c.input.toText();
    }
    // 32767.5 rounds to 32768 and -32768.6 to -32769, each one past the end of the 16 bits.
    for (const Variant& outside : {Variant(32767.5), Variant(-32768.6), Variant(32768), Variant(1e10)}) {
        EXPECT_EQ(errorOf([&] { forms::roundToInteger(outside); }), 6) << outside.toText();
    }
}

TEST(PaletteColor, TheSixteenColours) {
    const auto& expected = forms::testing::Palette;
    for (int number = 0; number < 16; ++number) {
        EXPECT_EQ(forms::paletteColor(number), expected[number]) << number;
        EXPECT_EQ(forms::paletteColor(number).type(), Type::Long) << number;
    }
    EXPECT_EQ(forms::paletteColor(14.5), expected[14]); // rounded, halves to even
    EXPECT_EQ(forms::paletteColor(Variant::single(15)), expected[15]);
    EXPECT_EQ(forms::paletteColor(Variant()), expected[0]);
}

// The bounds apply to the rounded number: 15.6 becomes 16 and -0.6 becomes -1, both outside 0 to
// 15. Even 1e10, too large for a Long, must give error 5 and not the overflow error.
TEST(PaletteColor, NumbersOutsideTheRangeAreInvalid) {
    for (const Variant& outside : {Variant(-1), Variant(16), Variant(15.6), Variant(-0.6), Variant(1e10)}) {
        EXPECT_EQ(errorOf([&] { forms::paletteColor(outside); }), 5) << outside.toText();
    }
    EXPECT_EQ(errorOf([] { forms::paletteColor("x"); }), 13);
}

struct RgbCase {
    Variant red;
    Variant green;
    Variant blue;
    Color expected;
};

// The colour is red + 256 * green + 65536 * blue, so 1, 2, 3 gives 0x00030201. In the last row
// 127.5 rounds to 128, which is 0x80, 0.5 to 0 and the text "2.5" to 2, giving 0x00020080.
TEST(RgbColor, RedInTheLowByte) {
    const std::vector<RgbCase> cases = {
        {255, 0, 0, 0x000000FF},          {0, 255, 0, 0x0000FF00},
        {0, 0, 255, 0x00FF0000},          {1, 2, 3, 0x00030201},
        {255, 255, 255, 0x00FFFFFF},      {0, 0, 0, 0},
        {127.5, 0.5f, "2.5", 0x00020080}, // each rounded, halves to even
    };
    for (const RgbCase& c : cases) {
        EXPECT_EQ(forms::rgbColor(c.red, c.green, c.blue), c.expected);
        EXPECT_EQ(forms::rgbColor(c.red, c.green, c.blue).type(), Type::Long);
    }
    // The expected colour of these rows is a filler that isn't read. 255.5 fails because it rounds
    // to the even 256, and 70000 must give error 5 although it also exceeds an Integer.
    const std::vector<RgbCase> outside = {{256, 0, 0, 0}, {0, -1, 0, 0}, {0, 0, 255.5, 0}, {0, 0, 70000, 0}};
    for (const RgbCase& c : outside) {
        EXPECT_EQ(errorOf([&] { forms::rgbColor(c.red, c.green, c.blue); }), 5);
    }
}

// Takes the next numbers from the shared generator, so each call moves the sequence on. The type
// check is an EXPECT because GoogleTest's ASSERT can't be used in a function that returns a value.
std::vector<float> draw(int count) {
    std::vector<float> numbers(static_cast<std::size_t>(count));
    for (float& number : numbers) {
        const Variant next = forms::nextRandom();
        EXPECT_EQ(next.type(), Type::Single);
        number = next.singleNumber();
    }
    return numbers;
}

TEST(RandomNumbers, RestartRepeatsTheSequence) {
    forms::seam::restartRandom();
    const std::vector<float> first = draw(1000);
    forms::seam::restartRandom();
    EXPECT_EQ(draw(1000), first);
    EXPECT_NE(draw(1000), first); // the sequence goes on rather than cycling back
}

TEST(RandomNumbers, ReseedChangesTheSequence) {
    forms::seam::restartRandom();
    const std::vector<float> fixed = draw(8);
    forms::reseedRandom();
    const std::vector<float> reseeded = draw(8);
    // Whole runs of eight numbers are compared, so one number that happens to agree doesn't fail
    // the test.
    EXPECT_NE(reseeded, fixed);
    forms::reseedRandom(); // at once, most likely within the same tick of the clock
    EXPECT_NE(draw(8), reseeded);
}

// Restarting first makes the run the same each time, so the limits on the buckets can't fail by
// chance on some runs only.
TEST(RandomNumbers, LongRunStaysInTheUnitIntervalAndSpreadsEvenly) {
    forms::seam::restartRandom();
    constexpr int count = 100000;
    int buckets[16] = {};
    bool sawFirstComponent = false;
    bool sawLastComponent = false;
    for (int i = 0; i < count; ++i) {
        const float number = forms::nextRandom().singleNumber();
        // These two checks must come before the bucket is chosen: a number of 1.0 would give index
        // 16, past the end of the array.
        ASSERT_GE(number, 0.0f) << i;
        ASSERT_LT(number, 1.0f) << i;
        // 16777216 is 2 to the 24. Multiplying a float by a power of two is exact here, so a whole
        // product proves that the number is a multiple of 2 to the -24.
        ASSERT_EQ(std::floor(number * 16777216.0f), number * 16777216.0f) << i; // 24 bits, exactly
        ++buckets[static_cast<int>(number * 16)];
        // Scales the number to a colour component from 0 to 255. Each component should come up
        // about 390 times in 100000 draws, so missing the first or the last one points to a range
        // that is cut short.
        const int component = static_cast<int>(std::floor(256 * number));
        sawFirstComponent = sawFirstComponent || component == 0;
        sawLastComponent = sawLastComponent || component == 255;
    }
    // Integer arithmetic gives limits of 5625 and 6875, both excluded.
    for (int bucket : buckets) {
        EXPECT_GT(bucket, count / 16 * 9 / 10); // 6250 expected; a bias of 10% is a broken generator
        EXPECT_LT(bucket, count / 16 * 11 / 10);
    }
    EXPECT_TRUE(sawFirstComponent);
    EXPECT_TRUE(sawLastComponent);
}

// A loop that has run this often has run away; the test leaves it and fails instead of hanging.
constexpr std::size_t runaway = 100;

// Runs a counted loop and tells the counter's text on every pass.
std::vector<std::string> passes(const Variant& first, const Variant& last, const Variant& step) {
    std::vector<std::string> seen;
    for (Variant& counter : forms::fromTo(first, last, step)) {
        seen.push_back(counter.toText());
        // A loop cut off here has 100 entries, more than any row of the table expects, so the
        // comparison fails.
        if (seen.size() == runaway) break;
    }
    return seen;
}

struct LoopCase {
    Variant first;
    Variant last;
    Variant step;
    std::vector<std::string> seen;
};

// The counter is tested before each pass, in the direction of the step: 5 to 1 by 1 runs no pass,
// and 1 to 2.5 ends after 2 because 3 is too far. The step 0.25 is exact in binary, so the counter
// meets 1 exactly and that pass still runs. As texts, "9" would sort after "10" and the loop would
// not run at all.
TEST(CountedLoop, RunsFromFirstToLastInclusive) {
    const std::vector<LoopCase> cases = {
        {1, 5, 1, {"1", "2", "3", "4", "5"}},
        {1, 1, 1, {"1"}},
        {5, 1, 1, {}},
        {10, 1, -3, {"10", "7", "4", "1"}},
        {1, 5, -1, {}},
        {0, 1, 0.25, {"0", "0.25", "0.5", "0.75", "1"}},
        {1, 2.5, 1, {"1", "2"}},
        {"1", 3, 1, {"1", "2", "3"}},
        {Variant(), "2", "1", {"0", "1", "2"}}, // empty counts as 0, texts as their numbers
        {"9", "10", 1, {"9", "10"}},            // compared as numbers, not as texts
    };
    for (const LoopCase& c : cases) {
        EXPECT_EQ(passes(c.first, c.last, c.step), c.seen) << c.first.toText() << " to " << c.last.toText();
    }
}

TEST(CountedLoop, StepOneWhenLeftOut) {
    std::vector<std::string> seen;
    for (Variant& counter : forms::fromTo(-1, 1)) seen.push_back(counter.toText());
    EXPECT_EQ(seen, (std::vector<std::string>{"-1", "0", "1"}));
}

// The body changes both variables on the first pass; three passes show that the loop works with
// the values it was given at the start.
TEST(CountedLoop, TakesItsBoundsOnce) {
    Variant last = 3;
    Variant step = 1;
    std::size_t passCount = 0;
    for (Variant& counter : forms::fromTo(1, last, step)) {
        ++passCount;
        last = 100;
        step = -1;
        if (passCount == runaway) break;
        EXPECT_EQ(counter, passCount);
    }
    EXPECT_EQ(passCount, 3u);
}

// Works because the counter is a reference to the loop's own: the body turns 1 into 4 and the step
// makes it 5, then 8 becomes 9, then 12 becomes 13, which is past 10.
TEST(CountedLoop, BodyMayMoveTheCounter) {
    std::vector<std::string> seen;
    for (Variant& counter : forms::fromTo(1, 10)) {
        seen.push_back(counter.toText());
        counter = counter + 3;
        if (seen.size() == runaway) break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "5", "9"}));
}

TEST(CountedLoop, BreakLeavesAtOnceWithoutTheFinalStep) {
    std::vector<std::string> seen;
    for (Variant& counter : forms::fromTo(1, 1000)) {
        seen.push_back(counter.toText());
        if (counter == 3) break;
        if (seen.size() == runaway) break;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

// Adding 1 to the Integer 32767 widens the counter to a Long instead of raising an overflow. With
// a step of 0.5f the first pass still has the Integer 1, and the first addition makes a Single,
// which it stays even at 2.
TEST(CountedLoop, CounterKeepsVariantTyping) {
    std::vector<Type> types;
    for (Variant& counter : forms::fromTo(32766, 32768)) types.push_back(counter.type());
    EXPECT_EQ(types, (std::vector<Type>{Type::Integer, Type::Integer, Type::Long}));

    types.clear();
    for (Variant& counter : forms::fromTo(1, 2, 0.5f)) types.push_back(counter.type());
    EXPECT_EQ(types, (std::vector<Type>{Type::Integer, Type::Single, Type::Single}));
}

// A step of 0 would never reach the end, so it is refused before the body runs; the empty value
// counts as 0 here too. The break keeps the test from hanging should such a loop run after all.
TEST(CountedLoop, StepZeroIsInvalidAndRunsNothing) {
    for (const Variant& step : {Variant(0), Variant(0.0), Variant()}) {
        int passCount = 0;
        EXPECT_EQ(errorOf([&] {
                      for (Variant& counter : forms::fromTo(1, 10, step)) {
                          ++passCount;
                          if (counter == 1) break;
                      }
                  }),
                  5);
        EXPECT_EQ(passCount, 0);
    }
    // No pass is needed for this error: the call alone raises it, since "one" isn't a number.
    EXPECT_EQ(errorOf([] { forms::fromTo("one", 10); }), 13);
}

} // namespace
