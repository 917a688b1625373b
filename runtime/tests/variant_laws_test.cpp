// The variant's laws under a long run of random operations on random values of every type:
// arithmetic, joining, comparison, conversion to and from text, and storing into each type of
// property. The seeds are fixed, so every run does the same operations; a failure names the seed
// and the number of the operation, and the sanitizer build turns any undefined behaviour on the
// way into a failure of its own.

#include "forms/functions.h"
#include "forms/held_property.h"
#include "forms/property.h"
#include "forms/variant.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <iomanip>
#include <limits>
#include <locale.h>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using forms::Error;
using forms::Variant;
using Type = Variant::Type;

constexpr std::uint64_t seeds[] = {13, 1313, 131313};
constexpr int operationsPerSeed = 100000;

constexpr double largestDouble = std::numeric_limits<double>::max();
constexpr double largestSingle = std::numeric_limits<float>::max();

std::string shown(const Variant& v) {
    static const char* const names[] = {"Empty", "Integer", "Long", "Single", "Double", "Text"};
    std::ostringstream out;
    out << names[static_cast<int>(v.type())];
    if (v.type() == Type::Text) {
        const std::string text = v.toText();
        out << " \"" << text.substr(0, 60) << (text.size() > 60 ? "...\"" : "\"");
    } else if (!v.isEmpty()) {
        out << ' ' << std::setprecision(17) << v.toNumber();
    }
    return out.str();
}

// What an operation gave: a value, or the number of the error it raised.
struct Outcome {
    std::optional<Variant> value;
    int error = 0;
};

Outcome outcomeOf(const std::function<Variant()>& operation) {
    try {
        return {operation(), 0};
    } catch (const Error& error) {
        return {std::nullopt, error.number()};
    }
}

std::string shown(const Outcome& outcome) {
    return outcome.value ? shown(*outcome.value) : "error " + std::to_string(outcome.error);
}

// The law's side: what an operation must give, worked out without the variant's own code where
// the C library can tell (reading numbers, rounding halves to even).
Outcome value(Variant v) { return {std::move(v), 0}; }
Outcome error(int number) { return {std::nullopt, number}; }

// The number at the start of a text after blanks, read by the C library in the C locale, whatever
// locale the process runs in. length 0: there is none.
struct Reading {
    std::size_t length = 0;
    double number = 0; // infinite beyond the range of the number text of the largest double
};

Reading readByTheCLibrary(const std::string& text) {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", nullptr);
    const auto digitAt = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
    std::size_t at = text.find_first_not_of(" \t");
    if (at == std::string::npos) return {};
    const std::size_t start = at;
    if (text[at] == '+' || text[at] == '-') ++at;
    std::size_t digits = 0;
    for (; digitAt(at); ++at) ++digits;
    if (at < text.size() && text[at] == '.') {
        for (++at; digitAt(at); ++at) ++digits;
    }
    if (digits == 0) return {};
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponent = at + 1;
        if (exponent < text.size() && (text[exponent] == '+' || text[exponent] == '-')) ++exponent;
        if (digitAt(exponent)) {
            for (at = exponent; digitAt(at);) ++at;
        }
    }
    const std::string number = text.substr(start, at - start);
    double read = strtod_l(number.c_str(), nullptr, c);
    if (std::isinf(read)) {
        // Up to the number text of the largest double, 1.79769313486232E+308, a text still reads
        // as the largest double.
        const long double extended = strtold_l(number.c_str(), nullptr, c);
        if (std::abs(extended) <= strtold_l("1.79769313486232e308", nullptr, c))
            read = std::copysign(largestDouble, read);
    }
    return {at, read};
}

// What a value counts as in arithmetic: Empty as Integer 0, a text as the Double it reads as.
struct Operand {
    double number = 0;
    Type type = Type::Integer;
    int error = 0;
};

Operand operand(const Variant& v) {
    if (v.isEmpty()) return {0, Type::Integer, 0};
    if (v.type() != Type::Text) return {v.toNumber(), v.type(), 0};
    const std::string text = v.toText();
    const Reading reading = readByTheCLibrary(text);
    if (reading.length == 0 || text.find_first_not_of(" \t", reading.length) != std::string::npos)
        return {0, Type::Text, 13};
    if (std::isinf(reading.number)) return {0, Type::Text, 6};
    return {reading.number, Type::Double, 0};
}

bool whole(Type t) { return t == Type::Integer || t == Type::Long; }

// Whole numbers widen instead of overflowing: Integer to Long to Double, never narrower than the
// wider operand.
Outcome wholeOutcome(std::int64_t exact, bool startsAsLong) {
    if (!startsAsLong && std::in_range<std::int16_t>(exact))
        return value(Variant::integer(static_cast<std::int16_t>(exact)));
    if (std::in_range<std::int32_t>(exact)) return value(Variant::longValue(static_cast<std::int32_t>(exact)));
    return value(Variant::doubleValue(static_cast<double>(exact)));
}

// A Single result beyond the range of a float widens to Double; a Double result beyond the range
// of a double is the overflow error.
Outcome floatingOutcome(double result, bool single) {
    if (!std::isfinite(result)) return error(6);
    if (single && std::abs(result) <= largestSingle) return value(Variant::single(static_cast<float>(result)));
    return value(Variant::doubleValue(result));
}

bool textual(const Variant& a, const Variant& b) {
    const auto textOrEmpty = [](const Variant& v) { return v.type() == Type::Text || v.isEmpty(); };
    return (a.type() == Type::Text || b.type() == Type::Text) && textOrEmpty(a) && textOrEmpty(b);
}

Outcome expectedArithmetic(const Variant& a, char operation, const Variant& b) {
    if (operation == '+' && textual(a, b)) return value(Variant::text(a.toText() + b.toText()));
    const Operand x = operand(a);
    const Operand y = operand(b);
    if (x.error != 0) return error(x.error);
    if (y.error != 0) return error(y.error);
    if (operation == '/') {
        if (y.number == 0) return error(11);
        const auto narrow = [](Type t) { return t == Type::Integer || t == Type::Single; };
        const bool single = narrow(x.type) && narrow(y.type) && (x.type == Type::Single || y.type == Type::Single);
        return floatingOutcome(x.number / y.number, single);
    }
    if (whole(x.type) && whole(y.type)) {
        const auto i = static_cast<std::int64_t>(x.number);
        const auto j = static_cast<std::int64_t>(y.number);
        const std::int64_t exact = operation == '+' ? i + j : operation == '-' ? i - j : i * j;
        return wholeOutcome(exact, x.type == Type::Long || y.type == Type::Long);
    }
    const double result = operation == '+'   ? x.number + y.number
                          : operation == '-' ? x.number - y.number
                                             : x.number * y.number;
    const bool single =
        (x.type == Type::Single || x.type == Type::Integer) && (y.type == Type::Single || y.type == Type::Integer);
    return floatingOutcome(result, single);
}

Outcome expectedNegation(const Variant& a) {
    const Operand x = operand(a);
    if (x.error != 0) return error(x.error);
    if (whole(x.type)) return wholeOutcome(-static_cast<std::int64_t>(x.number), x.type == Type::Long);
    return floatingOutcome(-x.number, x.type == Type::Single);
}

// The whole number nearest to x, halves to even (the C library's rounding in its default mode),
// or the overflow error where it leaves the whole type W.
template <class W> Outcome nearestWhole(double x, Variant (*make)(W)) {
    const double rounded = std::nearbyint(x);
    if (rounded < std::numeric_limits<W>::min() || rounded > std::numeric_limits<W>::max()) return error(6);
    return value(make(static_cast<W>(rounded)));
}

// A value converted to a type, as a conversion or a property of that type takes it.
Outcome expectedConversion(const Variant& v, Type to) {
    if (to == Type::Text) return value(Variant::text(v.toText()));
    if (to == Type::Integer && v.type() == Type::Integer) return value(v);
    const Operand x = operand(v);
    if (x.error != 0) return error(x.error);
    switch (to) {
    case Type::Integer:
        return nearestWhole<std::int16_t>(x.number, Variant::integer);
    case Type::Long:
        return nearestWhole<std::int32_t>(x.number, Variant::longValue);
    case Type::Single:
        if (std::abs(x.number) > largestSingle) return error(6);
        return value(Variant::single(static_cast<float>(x.number)));
    default:
        return value(Variant::doubleValue(x.number));
    }
}

bool same(const Outcome& got, const Outcome& expected) {
    if (got.value.has_value() != expected.value.has_value()) return false;
    if (!got.value) return got.error == expected.error;
    const Variant& g = *got.value;
    const Variant& e = *expected.value;
    if (g.type() != e.type()) return false;
    if (g.type() == Type::Text || g.isEmpty()) return g.toText() == e.toText();
    return g.toNumber() == e.toNumber();
}

class RandomValues {
public:
    explicit RandomValues(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t below(std::uint64_t n) { return engine_() % n; }
    bool chance(std::uint64_t percent) { return below(100) < percent; }
    template <class T> T pick(const std::vector<T>& from) { return from[below(from.size())]; }

    double anyDouble() {
        if (chance(25)) {
            return pick<double>({0.0,
                                 -0.0,
                                 0.5,
                                 -0.5,
                                 1.5,
                                 2.5,
                                 -2.5,
                                 32767.4,
                                 32767.5,
                                 -32768.5,
                                 -32768.6,
                                 32768,
                                 2147483647.5,
                                 -2147483648.5,
                                 -2147483649.0,
                                 9007199254740993.0,
                                 largestDouble,
                                 -largestDouble,
                                 std::nextafter(largestDouble, 0.0),
                                 1e308,
                                 1.7976931348623e308,
                                 std::numeric_limits<double>::denorm_min(),
                                 std::numeric_limits<double>::min(),
                                 largestSingle,
                                 std::nextafter(largestSingle, 1e300),
                                 3.4028235677973366e38,
                                 std::numeric_limits<float>::denorm_min()});
        }
        if (chance(35)) return static_cast<double>(static_cast<std::int64_t>(below(1ULL << 34)) - (1LL << 33)) / 2;
        const double mantissa = 1 + static_cast<double>(below(1ULL << 52)) / static_cast<double>(1ULL << 52);
        const double number = std::ldexp(mantissa, static_cast<int>(below(2098)) - 1074);
        return chance(50) ? -number : number;
    }

    float anySingle() {
        if (chance(25)) {
            return pick<float>({0.0f, -0.0f, 0.5f, 2.5f, -2.5f, 0.1f, 32767.5f, -32768.5f, 16777217.0f,
                                static_cast<float>(largestSingle), -static_cast<float>(largestSingle),
                                std::numeric_limits<float>::min(), std::numeric_limits<float>::denorm_min(),
                                2147483648.0f});
        }
        if (chance(35)) return static_cast<float>(static_cast<std::int32_t>(below(1ULL << 26)) - (1 << 25)) / 2;
        const float mantissa = 1 + static_cast<float>(below(1U << 23)) / static_cast<float>(1U << 23);
        const float number = std::ldexp(mantissa, static_cast<int>(below(277)) - 149);
        return chance(50) ? -number : number;
    }

    Variant anyNumber() {
        switch (below(5)) {
        case 0:
            return Variant::integer(chance(40)
                                        ? pick<std::int16_t>({-32768, -32767, -1, 0, 1, 2, 181, 182, 32766, 32767})
                                        : static_cast<std::int16_t>(below(65536) - 32768));
        case 1:
            return Variant::longValue(chance(40) ? pick<std::int32_t>({-2147483647 - 1, -2147483647, -32769, -32768,
                                                                       32767, 32768, 46340, 46341, 65536, 2147483647})
                                                 : static_cast<std::int32_t>(below(1ULL << 32) - (1ULL << 31)));
        case 2:
            return Variant::single(anySingle());
        case 3:
            return Variant::doubleValue(anyDouble());
        default:
            return Variant(chance(50));
        }
    }

    std::string digits(std::size_t count) {
        std::string text;
        for (std::size_t i = 0; i < count; ++i) text += static_cast<char>('0' + below(10));
        return text;
    }

    // Texts that are numbers, that are not, and that push the reading of numbers to its ends.
    std::string anyText() {
        switch (below(7)) {
        case 0:
            return anyNumber().toText();
        case 1:
            return forms::numberText(anyNumber()).toText();
        case 2:
            return pick<std::string>({"", " ", "\t", " ", "  "}) + anyNumber().toText() +
                   pick<std::string>({"", " ", "\t"});
        case 3:
            return pick<std::string>({"",    " ",     "abc",  "1 2",  "1e",  "2e+",    "-",
                                      ".",   "+.",    "0x10", "inf",  "nan", "12abc",  "\xC3\xA9",
                                      "--1", "1.5.5", "E5",   "\t7x", "-0",  "+0.0e-0"});
        case 4: { // an exponent of any length
            std::string text = pick<std::string>({"", "-", "+", " "}) + digits(1 + below(3));
            if (chance(50)) text += "." + digits(below(4));
            return text + pick<std::string>({"e", "E", "e+", "e-", "E-"}) + digits(1 + below(30));
        }
        case 5: { // digits that make up for the exponent
            const std::size_t zeros = 300 + below(200);
            if (chance(50)) {
                return "0." + std::string(zeros, '0') + digits(1 + below(20)) + "e" + std::to_string(zeros + below(20));
            }
            return digits(1) + std::string(zeros, '0') + "e-" + std::to_string(zeros + below(20));
        }
        default: { // about the largest double
            return pick<std::string>({"", "-", " "}) + "1.79769313486" + digits(below(5)) + "E+308";
        }
        }
    }

    Variant anyValue() {
        const std::uint64_t kind = below(8);
        if (kind == 0) return Variant();
        if (kind <= 5) return anyNumber();
        return Variant::text(anyText());
    }

private:
    std::mt19937_64 engine_;
};

// One law broken: what the operation was, what it gave and what the law asks.
struct Broken {
    std::string message;
};

// The description is written only for a broken law: most of the run's time would go into it.
template <class What> void expectSame(const What& what, const Outcome& got, const Outcome& expected) {
    if (!same(got, expected)) throw Broken{what() + " gave " + shown(got) + ", the law asks " + shown(expected)};
}

template <class What> void expectThat(bool holds, const What& what) {
    if (!holds) throw Broken{what()};
}

void arithmeticLaws(RandomValues& random) {
    const Variant a = random.anyValue();
    const Variant b = random.anyValue();
    const char operation = random.pick<char>({'+', '-', '*', '/'});
    const Outcome got = outcomeOf([&]() -> Variant {
        switch (operation) {
        case '+':
            return a + b;
        case '-':
            return a - b;
        case '*':
            return a * b;
        default:
            return a / b;
        }
    });
    expectSame([&] { return shown(a) + ' ' + operation + ' ' + shown(b); }, got, expectedArithmetic(a, operation, b));
}

void negationLaws(RandomValues& random) {
    const Variant a = random.anyValue();
    expectSame([&] { return "-(" + shown(a) + ")"; }, outcomeOf([&] { return -a; }), expectedNegation(a));
}

// Comparisons are one order: exactly one of below, equal and above holds, the six operators and
// the swapped operands agree with it, and it is the byte order of texts or the order of numbers.
void comparisonLaws(RandomValues& random) {
    const Variant a = random.anyValue();
    // Often a value against itself in another type, where equality is the question.
    const Variant shownAsNumber = a.type() == Type::Text ? a : forms::numberText(a);
    const Variant b =
        random.chance(30) ? random.pick<Variant>({a, Variant::text(a.toText()), shownAsNumber}) : random.anyValue();
    const auto what = [&] { return shown(a) + " against " + shown(b); };
    int expected = 0;
    int expectedError = 0;
    if (textual(a, b)) {
        const int order = a.toText().compare(b.toText());
        expected = (order > 0) - (order < 0);
    } else {
        const Operand x = operand(a);
        const Operand y = operand(b);
        expectedError = x.error != 0 ? x.error : y.error;
        expected = (x.number > y.number) - (x.number < y.number);
    }
    const auto result = [](bool truth) { return Variant(truth); };
    const std::vector<std::pair<const char*, std::function<bool()>>> operators = {
        {"<", [&] { return a < b; }},         {"==", [&] { return a == b; }},       {">", [&] { return a > b; }},
        {"<=", [&] { return a <= b; }},       {">=", [&] { return a >= b; }},       {"!=", [&] { return a != b; }},
        {"swapped >", [&] { return b > a; }}, {"swapped <", [&] { return b < a; }},
    };
    const bool truths[] = {expected<0, expected == 0, expected> 0, expected <= 0, expected >= 0, expected != 0,
                           expected<0, expected> 0};
    for (std::size_t i = 0; i < operators.size(); ++i) {
        const Outcome got = outcomeOf([&] { return result(operators[i].second()); });
        expectSame([&] { return what() + ", " + operators[i].first; }, got,
                   expectedError != 0 ? error(expectedError) : value(result(truths[i])));
    }
}

// The number text of any number reads back as a number near it, whose number text is the same;
// each type's own text converts back to the same text.
void roundTripLaws(RandomValues& random) {
    const Variant x = random.chance(5) ? Variant() : random.anyNumber();
    const Outcome text = outcomeOf([&] { return forms::numberText(x); });
    expectThat(text.value && text.value->type() == Type::Text,
               [&] { return "the number text of " + shown(x) + " gave " + shown(text); });
    const std::string digits = text.value->toText();
    expectThat(digits.front() == (x.toNumber() < 0 ? '-' : ' '),
               [&] { return "the number text of " + shown(x) + " is \"" + digits + '"'; });
    const Outcome back = outcomeOf([&] { return forms::textValue(*text.value); });
    expectThat(back.value && back.value->type() == Type::Double,
               [&] { return "the text value of \"" + digits + "\" gave " + shown(back); });
    const double number = back.value->toNumber();
    const double tolerance = whole(x.type()) || x.isEmpty() ? 0 : x.type() == Type::Single ? 1e-6 : 1e-14;
    expectThat(std::abs(number - x.toNumber()) <= tolerance * std::abs(x.toNumber()),
               [&] { return "the text value of \"" + digits + "\" gave " + shown(back) + " for " + shown(x); });
    // A Single's text has 7 digits, which the Double read from it shows as more.
    const Outcome again = outcomeOf([&] { return forms::numberText(*back.value); });
    if (x.type() != Type::Single) {
        expectSame([&] { return "the number text of the text value of \"" + digits + '"'; }, again, value(*text.value));
    }
    expectSame([&] { return "the text value of the number text of the text value of \"" + digits + '"'; },
               outcomeOf([&] { return forms::textValue(*again.value); }), back);
    if (!x.isEmpty()) {
        const Outcome own = outcomeOf([&] {
            const Variant read = Variant::text(x.toText());
            switch (x.type()) {
            case Type::Integer:
                return read.toInteger();
            case Type::Long:
                return read.toLong();
            case Type::Single:
                return read.toSingle();
            default:
                return read.toDouble();
            }
        });
        expectThat(own.value && own.value->type() == x.type() && own.value->toText() == x.toText(), [&] {
            return "the text \"" + x.toText() + "\" of " + shown(x) + " converted back to " + shown(own);
        });
    }
}

// A text's conversion to a number and its text value read the number the C library reads; beyond
// a double the conversion is the overflow error.
void readingLaws(RandomValues& random) {
    const std::string text = random.anyText();
    const Reading reading = readByTheCLibrary(text);
    const Outcome expectedNumber = std::isinf(reading.number) ? error(6) : value(Variant::doubleValue(reading.number));
    // The text value never fails: beyond a double it is the largest double of the number's sign.
    const Outcome expectedValue =
        std::isinf(reading.number)
            ? value(Variant::doubleValue(std::copysign(std::numeric_limits<double>::max(), reading.number)))
            : expectedNumber;
    expectSame([&] { return "the text value of \"" + text.substr(0, 60) + '"'; },
               outcomeOf([&] { return forms::textValue(text); }), expectedValue);
    const bool wholly = reading.length > 0 && text.find_first_not_of(" \t", reading.length) == std::string::npos;
    expectThat(Variant::text(text).isNumeric() == wholly,
               [&] { return "\"" + text.substr(0, 60) + "\" counts as a number or not"; });
    expectSame([&] { return "the number of \"" + text.substr(0, 60) + '"'; },
               outcomeOf([&] { return Variant::doubleValue(Variant::text(text).toNumber()); }),
               wholly ? expectedNumber : error(13));
}

// A property of a type holds what the conversion to that type gives, from a variant or from a
// plain number alike: the overflow error exactly where the value leaves the type.
template <class T> Outcome stored(const Variant& v, bool plain) {
    forms::seam::HeldProperty<T> held;
    forms::Property<T>& property = held.property;
    return outcomeOf([&] {
        if constexpr (std::is_arithmetic_v<T>) {
            if (plain) {
                property = v.toNumber();
                return Variant(property);
            }
        }
        property = v;
        return Variant(property);
    });
}

void conversionLaws(RandomValues& random) {
    const Variant v = random.anyValue();
    const auto what = [&](const char* how) { return shown(v) + how; };
    const Type to = random.pick<Type>({Type::Integer, Type::Long, Type::Single, Type::Double, Type::Text});
    const Outcome expected = expectedConversion(v, to);
    switch (to) {
    case Type::Integer:
        expectSame([&] { return what(" to Integer"); }, outcomeOf([&] { return v.toInteger(); }), expected);
        break;
    case Type::Long:
        expectSame([&] { return what(" to Long"); }, outcomeOf([&] { return v.toLong(); }), expected);
        break;
    case Type::Single:
        expectSame([&] { return what(" to Single"); }, outcomeOf([&] { return v.toSingle(); }), expected);
        break;
    case Type::Double:
        expectSame([&] { return what(" to Double"); }, outcomeOf([&] { return v.toDouble(); }), expected);
        break;
    default:
        expectSame([&] { return what(" to text"); }, outcomeOf([&] { return Variant::text(v.toText()); }), expected);
        break;
    }
    expectSame([&] { return "the whole part of " + what(""); }, outcomeOf([&] { return forms::wholePart(v); }),
               [&] {
                   const Operand x = operand(v);
                   if (x.error != 0) return error(x.error);
                   if (whole(x.type)) return value(v.isEmpty() ? Variant::integer(0) : v);
                   return floatingOutcome(std::floor(x.number), x.type == Type::Single);
               }());

    // A plain number is a double here; a text or Empty has no plain number to store.
    const bool plain = v.type() != Type::Text && !v.isEmpty() && random.chance(50);
    const auto in = [&](const char* property) {
        return [&, property] { return what(plain ? " stored as a plain number" : " stored") + " in a " + property; };
    };
    const Outcome number = expectedConversion(v, Type::Double);
    const auto truth = [&] { return number.value ? value(Variant(number.value->toNumber() != 0)) : number; };
    const auto asStored = [](Outcome o) { // a property gives back a plain value, whose type follows it
        if (o.value && o.value->type() == Type::Long) o.value = Variant(o.value->longNumber());
        return o;
    };
    expectSame(in("16-bit property"), stored<std::int16_t>(v, plain), expectedConversion(v, Type::Integer));
    expectSame(in("32-bit property"), stored<std::int32_t>(v, plain), asStored(expectedConversion(v, Type::Long)));
    expectSame(in("colour property"), stored<forms::Color>(v, plain), asStored(expectedConversion(v, Type::Long)));
    expectSame(in("Single property"), stored<float>(v, plain), expectedConversion(v, Type::Single));
    expectSame(in("truth property"), stored<bool>(v, plain), truth());
    if (!plain) expectSame(in("text property"), stored<std::string>(v, false), expectedConversion(v, Type::Text));
}

TEST(VariantLaws, HoldUnderRandomOperations) {
    const std::vector<void (*)(RandomValues&)> laws = {arithmeticLaws, arithmeticLaws, negationLaws,  comparisonLaws,
                                                       roundTripLaws,  readingLaws,    conversionLaws};
    for (const std::uint64_t seed : seeds) {
        RandomValues random(seed);
        for (int operation = 1; operation <= operationsPerSeed; ++operation) {
            try {
                laws[random.below(laws.size())](random);
            } catch (const Broken& broken) {
                ADD_FAILURE() << "seed " << seed << ", operation " << operation << ": " << broken.message;
                break;
            } catch (const std::exception& unexpected) {
                ADD_FAILURE() << "seed " << seed << ", operation " << operation << ": " << unexpected.what();
                break;
            }
        }
    }
}

} // namespace
