#include "forms/variant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <limits>
#include <optional>

namespace forms {

namespace {

using Type = Variant::Type;

constexpr std::string_view blanks = " \t";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The run of digits at `at`, which moves past it.
std::string_view takeDigits(std::string_view text, std::size_t& at) {
    const std::size_t first = at;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
    }
    return text.substr(first, at - first);
}

// The double nearest to d.ddd... times 10 to the power, the digits running from a nonzero one to a
// nonzero one; infinite beyond the largest double.
double nearestDouble(std::string digits, std::int64_t power) {
    // No double lies beyond 1.8E+308, and below 2.5E-324 the nearest one is 0.
    constexpr double infinity = std::numeric_limits<double>::infinity();
    if (power > 308) {
        return infinity;
    }
    if (power < -324) {
        return 0;
    }
    // The number text of the largest double rounds it up to 15 digits; that text, and any number
    // up to it, reads back as the largest double rather than as an overflow.
    constexpr std::string_view largestText = "179769313486232";
    const bool withinText = power < 308 || digits <= largestText;

    // Deciding the nearest double never takes more than 768 significant digits; one more, nonzero
    // as the digits beyond them are, keeps the rounding right and the copy short.
    constexpr std::size_t kept = 800;
    if (digits.size() > kept) {
        digits.resize(kept + 1);
        digits.back() = '1';
    }
    if (digits.size() > 1) {
        digits.insert(1, ".");
    }
    digits += 'e' + std::to_string(power);
    double value = 0;
    if (std::from_chars(digits.data(), digits.data() + digits.size(), value).ec == std::errc::result_out_of_range) {
        return power < 0 ? 0 : withinText ? std::numeric_limits<double>::max() : infinity;
    }
    return value;
}

// A text counts as a number only when it is one wholly, blanks around it aside.
std::optional<double> numberInText(std::string_view text) {
    const detail::LeadingNumber number = detail::leadingNumber(text);
    if (number.length == 0 || text.find_first_not_of(blanks, number.length) != std::string_view::npos) {
        return std::nullopt;
    }
    return number.value;
}

// Up to `significant` digits without trailing zeros. Plain digits while the decimal exponent lies
// from -4 to significant - 1; beyond that plain digits would run long or claim digits that were
// never kept, so the form is scientific (1.5E-07, 1E+16).
std::string formatFloating(double number, int significant) {
    if (number == 0) {
        return "0"; // negative zero too
    }
    char buffer[32];
    const char* end =
        std::to_chars(buffer, std::end(buffer), number, std::chars_format::scientific, significant - 1).ptr;
    const std::string_view written(buffer, static_cast<std::size_t>(end - buffer)); // -1.234560e+07
    const std::size_t e = written.find('e');
    int exponent = 0;
    std::from_chars(written.data() + e + 2, end, exponent);
    if (written[e + 1] == '-') {
        exponent = -exponent;
    }
    std::string digits;
    std::copy_if(written.begin(), written.begin() + static_cast<std::ptrdiff_t>(e), std::back_inserter(digits),
                 isDigit);
    digits.erase(digits.find_last_not_of('0') + 1);

    std::string result = number < 0 ? "-" : "";
    if (exponent >= significant || exponent < -4) {
        result += digits.front();
        if (digits.size() > 1) {
            result += '.' + digits.substr(1);
        }
        result += exponent < 0 ? "E-" : "E+";
        result += std::abs(exponent) < 10 ? "0" : "";
        result += std::to_string(std::abs(exponent));
    } else if (exponent < 0) {
        result += "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    } else {
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        digits.resize(std::max(digits.size(), whole), '0');
        result += digits.substr(0, whole);
        if (digits.size() > whole) {
            result += '.' + digits.substr(whole);
        }
    }
    return result;
}

} // namespace

Error::Error(int number, const std::string& description) : std::runtime_error(description), number_(number) {}

int Error::number() const { return number_; }

namespace {

// A number in an error's message as the program would print it; a number beyond every double too.
std::string shown(double number) {
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number > 0 ? "infinity" : "-infinity";
    return formatFloating(number, 15);
}

std::string bounds(double low, double high) { return shown(low) + " to " + shown(high); }

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string cannotLoad(std::string_view path, std::string_view reason) {
    return "The picture " + quoted(path) + " cannot be loaded: " + std::string(reason);
}

} // namespace

Error Error::invalidArgument(std::string_view argument, double value) {
    return Error(5, "Invalid procedure call or argument: " + std::string(argument) + " " + shown(value));
}

Error Error::invalidArgument(std::string_view argument, double value, double low, double high) {
    return Error(5, "Invalid procedure call or argument: " + std::string(argument) + " " + shown(value) +
                        " is outside " + bounds(low, high));
}

Error Error::overflow(double value, std::string_view type) {
    return Error(6, "Overflow: " + shown(value) + " does not fit " + std::string(type));
}

Error Error::subscriptOutOfRange(double index, double first, double last) {
    return Error(9,
                 "Subscript out of range: " + shown(index) + " is outside " +
                     (last < first ? std::string("an array with no elements") : "the bounds " + bounds(first, last)));
}

Error Error::boundsOutOfOrder(double first, double last) {
    return Error(9, "Subscript out of range: the bounds " + bounds(first, last) + " run downward");
}

Error Error::divisionByZero(double dividend) { return Error(11, "Division by zero: " + shown(dividend) + " / 0"); }

Error Error::typeMismatch(std::string_view text) {
    return Error(13, "Type mismatch: " + quoted(text) + " is not a number");
}

Error Error::pictureNotFound(std::string_view path, std::string_view reason) {
    return Error(53, cannotLoad(path, reason));
}

Error Error::pictureUnreadable(std::string_view path, std::string_view reason) {
    return Error(75, cannotLoad(path, reason));
}

Error Error::invalidPicture(std::string_view path, std::string_view reason) {
    return Error(481, cannotLoad(path, reason));
}

Error Error::invalidPropertyValue(std::string_view property, double value, double low, double high) {
    return Error(380, "Invalid property value: " + std::string(property) + " " + shown(value) + " is outside " +
                          bounds(low, high));
}

Error Error::invalidPropertyIndex(std::string_view property, double index, double first, double last) {
    return Error(381, "Invalid property array index: " + std::string(property) + " " + shown(index) + " is outside " +
                          (last < first ? std::string("an empty list") : "the entries " + bounds(first, last)));
}

Error Error::readOnlyProperty(std::string_view property, double value) {
    return Error(383, "Property is read-only: " + std::string(property) + " cannot be set to " + shown(value));
}

namespace detail {

LeadingNumber leadingNumber(std::string_view text) {
    std::size_t at = std::min(text.find_first_not_of(blanks), text.size());
    const double sign = at < text.size() && text[at] == '-' ? -1.0 : 1.0;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
        ++at;
    }
    const std::string_view whole = takeDigits(text, at);
    std::string_view fraction;
    if (at < text.size() && text[at] == '.') {
        ++at;
        fraction = takeDigits(text, at);
    }
    if (whole.empty() && fraction.empty()) {
        return {};
    }
    std::int64_t exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponentAt = at + 1;
        const bool down = exponentAt < text.size() && text[exponentAt] == '-';
        if (exponentAt < text.size() && (text[exponentAt] == '-' || text[exponentAt] == '+')) {
            ++exponentAt;
        }
        const std::string_view digits = takeDigits(text, exponentAt);
        if (!digits.empty()) {
            // Saturated: beyond the text's own length plus a double's range, no mantissa can make
            // up for the exponent, and the sums below stay far from the ends of 64 bits.
            const auto cap = static_cast<std::int64_t>(text.size()) + 400;
            for (const char digit : digits) {
                exponent = std::min(exponent * 10 + (digit - '0'), cap);
            }
            exponent = down ? -exponent : exponent;
            at = exponentAt;
        }
    }

    // The significant digits, from the first nonzero one to the last, and the decimal exponent of
    // the first.
    std::string digits;
    std::int64_t power = exponent;
    const std::size_t leading = std::min(whole.find_first_not_of('0'), whole.size());
    if (leading < whole.size()) {
        digits = std::string(whole.substr(leading)) + std::string(fraction);
        power += static_cast<std::int64_t>(whole.size() - leading) - 1;
    } else {
        const std::size_t first = fraction.find_first_not_of('0');
        if (first == std::string_view::npos) {
            return {sign * 0.0, at};
        }
        digits = fraction.substr(first);
        power -= static_cast<std::int64_t>(first) + 1;
    }
    digits.erase(digits.find_last_not_of('0') + 1);
    return {sign * nearestDouble(std::move(digits), power), at};
}

} // namespace detail

void detail::overflowed(double value, const char* type) { throw Error::overflow(value, type); }

bool Variant::isNumeric() const { return type_ != Type::Text || numberInText(text_).has_value(); }

double Variant::textNumber() const {
    const std::optional<double> number = numberInText(text_);
    if (!number) {
        throw Error::typeMismatch(text_);
    }
    if (std::isinf(*number)) {
        throw Error::overflow(*number, "a Double");
    }
    return *number;
}

std::string Variant::toText() const {
    switch (type_) {
    case Type::Empty:
        return std::string();
    case Type::Integer:
    case Type::Long:
        return std::to_string(static_cast<std::int32_t>(number_));
    case Type::Single:
        return formatFloating(number_, 7);
    case Type::Double:
        return formatFloating(number_, 15);
    default:
        return text_;
    }
}

namespace detail {

Variant numericOperand(const Variant& v) {
    const Operand x = operandOf(v);
    // A text's number is checked as any Double is; the others fit their types already.
    return v.type() == Type::Text ? Variant::doubleValue(x.number) : Fitting::number(x.type, x.number);
}

Variant toType(const Variant& v, Variant::Type kind) {
    switch (kind) {
    case Type::Integer:
        return v.toInteger();
    case Type::Long:
        return v.toLong();
    case Type::Single:
        return v.toSingle();
    case Type::Double:
        return v.toDouble();
    default:
        return Variant::text(v.toText());
    }
}

Variant joined(const Variant& a, const Variant& b) { return Variant::text(a.toText() + b.toText()); }

int compareTexts(const Variant& a, const Variant& b) {
    const int order = a.toText().compare(b.toText()); // by bytes, as unsigned chars
    return (order > 0) - (order < 0);
}

} // namespace detail

Variant operator-(const Variant& a) {
    const detail::Operand x = detail::operandOf(a);
    switch (x.type) {
    case Type::Integer:
    case Type::Long:
        return detail::wholeResult(-static_cast<std::int64_t>(x.number), x.type); // -(-32768) widens to Long
    case Type::Single:
        return Variant::single(static_cast<float>(-x.number));
    default:
        return Variant::doubleValue(-x.number);
    }
}

} // namespace forms
