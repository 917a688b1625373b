#pragma once

// The dynamically typed value that handlers compute with, and the error that the runtime reports.

#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// A run-time error with its number, so that the report for unhandled errors can name it. The
// runtime raises each error through one of the factories below, whose message names the value at
// fault, and the bounds it broke where there are some.
class Error : public std::runtime_error {
public:
    int number() const;

    // 5: an argument no function or method takes, or one outside the bounds it takes.
    static Error invalidArgument(std::string_view argument, double value);
    static Error invalidArgument(std::string_view argument, double value, double low, double high);
    // 6: a number that the type it must become cannot hold ("an Integer", "a Double").
    static Error overflow(double value, std::string_view type);
    // 9: an index outside an array's bounds (none when last is below first), or bounds that run
    // downward.
    static Error subscriptOutOfRange(double index, double first, double last);
    static Error boundsOutOfOrder(double first, double last);
    // 11
    static Error divisionByZero(double dividend);
    // 13: a text where a number is needed.
    static Error typeMismatch(std::string_view text);
    // 53, 75 and 481: a picture file that is missing, cannot be read, or holds no picture.
    static Error pictureNotFound(std::string_view path, std::string_view reason);
    static Error pictureUnreadable(std::string_view path, std::string_view reason);
    static Error invalidPicture(std::string_view path, std::string_view reason);
    // 380: a property set to a value outside the bounds it takes.
    static Error invalidPropertyValue(std::string_view property, double value, double low, double high);
    // 381: an index into a list property outside its entries (none when last is below first).
    static Error invalidPropertyIndex(std::string_view property, double index, double first, double last);
    // 383: a property that code can read but not set.
    static Error readOnlyProperty(std::string_view property, double value);

private:
    Error(int number, const std::string& description);

    int number_;
};

// 0x00BBGGRR: red in the low byte.
using Color = std::int32_t;

// Truth values as the runtime stores and compares them.
inline constexpr std::int16_t True = -1;
inline constexpr std::int16_t False = 0;

class Variant;

namespace detail {
// Error 6 for a number that the type cannot hold, kept out of the callers' way.
[[noreturn]] void overflowed(double value, const char* type);
struct Fitting;
} // namespace detail

// What the runtime's properties look like from here: a value type and a getter, of a value that
// makes a variant (a number, a truth value or a text; not a font or a picture).
template <class P>
concept PropertyValue = requires(const P& p) {
    typename P::value_type;
    { p.get() } -> std::convertible_to<typename P::value_type>;
}
&&std::constructible_from<Variant, typename P::value_type>;

// Whole numbers that make a variant; characters are left out so that 'x' cannot slip in as a number.
template <class T>
concept WholeNumber =
    std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
    !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t>;

class Variant {
public:
    // The order is the order of the alternatives below.
    enum class Type { Empty, Integer, Long, Single, Double, Text };

    Variant() noexcept : number_(0) {}
    Variant(const Variant& other) : type_(other.type_) {
        if (type_ == Type::Text)
            new (&text_) std::string(other.text_);
        else
            number_ = other.number_;
    }
    Variant(Variant&& other) noexcept : type_(other.type_) {
        if (type_ == Type::Text)
            new (&text_) std::string(std::move(other.text_));
        else
            number_ = other.number_;
    }
    Variant& operator=(const Variant& other) {
        if (type_ == Type::Text && other.type_ == Type::Text) {
            text_ = other.text_;
        } else if (other.type_ == Type::Text) {
            new (&text_) std::string(other.text_); // may throw: this stays as it was
            type_ = Type::Text;
        } else {
            becomeNumber(other.type_, other.number_);
        }
        return *this;
    }
    Variant& operator=(Variant&& other) noexcept {
        if (type_ == Type::Text && other.type_ == Type::Text) {
            text_ = std::move(other.text_);
        } else if (other.type_ == Type::Text) {
            new (&text_) std::string(std::move(other.text_));
            type_ = Type::Text;
        } else {
            becomeNumber(other.type_, other.number_);
        }
        return *this;
    }
    ~Variant() {
        if (type_ == Type::Text) text_.~basic_string();
    }

    // Types of up to 32 bits start as Integer, wider ones as Long; a value that does not fit
    // moves on to Long, then Double.
    template <WholeNumber T> Variant(T number) {
        if (sizeof(T) <= sizeof(std::int32_t) && std::in_range<std::int16_t>(number)) {
            type_ = Type::Integer;
        } else if (std::in_range<std::int32_t>(number)) {
            type_ = Type::Long;
        } else {
            type_ = Type::Double;
        }
        number_ = static_cast<double>(number);
    }
    // Truth values are -1 and 0. A template, so that pointers do not turn into truth values.
    template <std::same_as<bool> B> Variant(B truth) : type_(Type::Integer), number_(truth ? -1 : 0) {}
    // Error 6 for an infinity or NaN.
    Variant(float number) : type_(Type::Single), number_(number) {
        if (!std::isfinite(number)) [[unlikely]]
            detail::overflowed(number, "a Single");
    }
    Variant(double number) : type_(Type::Double), number_(number) {
        if (!std::isfinite(number)) [[unlikely]]
            detail::overflowed(number, "a Double");
    }
    Variant(const char* text) : type_(Type::Text), text_(text) {}
    Variant(std::string text) : type_(Type::Text), text_(std::move(text)) {}
    template <PropertyValue P> Variant(const P& p) : Variant(p.get()) {}

    // When the type must be forced rather than chosen from the value.
    static Variant integer(std::int16_t number) { return Variant(number); }
    // Forced: the constructor would pick Integer for a small value.
    static Variant longValue(std::int32_t number) { return Variant(Type::Long, number); }
    static Variant single(float number) { return Variant(number); }
    static Variant doubleValue(double number) { return Variant(number); }
    static Variant text(std::string text) { return Variant(std::move(text)); }

    Type type() const { return type_; }
    bool isEmpty() const { return type() == Type::Empty; }
    // A number, empty, or a text that reads wholly as a number.
    bool isNumeric() const;

    // Empty 0; a text that is no number is Error 13
    double toNumber() const { return type_ == Type::Text ? textNumber() : number_; }
    std::string toText() const;                                   // Empty ""; numbers without a blank in front
    Variant toInteger() const { return integer(integerValue()); } // halves to even; Error 6 outside 16 bits
    Variant toLong() const { return longValue(longNumber()); }    // halves to even; Error 6 outside 32 bits
    Variant toSingle() const { return single(singleNumber()); }   // Error 6 beyond the range of a float
    Variant toDouble() const { return doubleValue(toNumber()); }

    std::int16_t integerValue() const;
    std::int32_t longNumber() const;
    float singleNumber() const {
        if (type_ == Type::Single) return static_cast<float>(number_);
        const double number = toNumber();
        if (std::abs(number) > std::numeric_limits<float>::max()) [[unlikely]]
            detail::overflowed(number, "a Single");
        return static_cast<float>(number);
    }

private:
    friend struct detail::Fitting;
    // A number that fits its type already.
    Variant(Type type, double number) noexcept : type_(type), number_(number) {}

    // A number of any of the four types is exact as a double; Empty keeps 0.
    void becomeNumber(Type type, double number) noexcept {
        if (type_ == Type::Text) text_.~basic_string();
        type_ = type;
        number_ = number;
    }
    double textNumber() const;

    Type type_ = Type::Empty;
    union {
        double number_;
        std::string text_;
    };
};

namespace detail {

// Rounds halves to even without depending on the floating-point environment's rounding mode, and
// without a call: every conversion to a whole number rounds so.
[[gnu::always_inline]] inline double roundHalfEven(double number) {
    // From 2 to the 52 on every double is whole, and so are infinities; NaN stays NaN.
    constexpr double allWhole = 4503599627370496.0;
    if (!(std::abs(number) < allWhole)) return number;
    // Both exact below 2 to the 52: the whole part toward zero, and what is left, within (-1, 1).
    const auto whole = static_cast<std::int64_t>(number);
    const double rest = number - static_cast<double>(whole);
    // Whole already, as most numbers rounded are (a zero keeps its sign).
    if (rest == 0) return number;
    const bool odd = (whole & 1) != 0;
    std::int64_t nearest = whole;
    if (rest > 0.5 || (rest == 0.5 && odd))
        ++nearest;
    else if (rest < -0.5 || (rest == -0.5 && odd))
        --nearest;
    // A number that rounds to zero keeps its sign, as -0.4 gives -0.
    return nearest == 0 ? std::copysign(0.0, number) : static_cast<double>(nearest);
}

// A variant of a number known to fit its type, without the public constructors' checks: the
// results of arithmetic and the runtime's own numbers.
struct Fitting {
    static Variant number(Variant::Type type, double number) noexcept { return Variant(type, number); }
};

// Arithmetic and comparison on numbers are written here, inline, since handlers compute with them
// in every pass of their loops; only texts go out to the runtime.

// A value as arithmetic takes it: Empty counts as Integer 0, a text as the Double it reads as.
struct Operand {
    Variant::Type type;
    double number; // exact for every type, whole for Integer and Long
};

[[gnu::always_inline]] inline Operand operandOf(const Variant& v) {
    switch (v.type()) {
    case Variant::Type::Empty:
        return {Variant::Type::Integer, 0};
    case Variant::Type::Text:
        return {Variant::Type::Double, v.toNumber()};
    default:
        return {v.type(), v.toNumber()};
    }
}

// The wider of the two in the order Integer, Long, Single, Double; a Single cannot hold every
// Long, so the two together make a Double.
[[gnu::always_inline]] inline Variant::Type widerType(Variant::Type a, Variant::Type b) {
    using Type = Variant::Type;
    if ((a == Type::Long && b == Type::Single) || (a == Type::Single && b == Type::Long)) return Type::Double;
    return a < b ? b : a;
}

// Results widen instead of wrapping: Integer to Long to Double.
[[gnu::always_inline]] inline Variant wholeResult(std::int64_t result, Variant::Type type) {
    if (type == Variant::Type::Integer && std::in_range<std::int16_t>(result))
        return Fitting::number(Variant::Type::Integer, static_cast<double>(result));
    if (std::in_range<std::int32_t>(result)) return Fitting::number(Variant::Type::Long, static_cast<double>(result));
    return Fitting::number(Variant::Type::Double, static_cast<double>(result)); // whole numbers of 64 bits at most
}

// Computed in double, which rounds a float operation's result exactly as float arithmetic would;
// a result beyond the float range widens to Double.
[[gnu::always_inline]] inline Variant singleResult(double result) {
    if (std::abs(result) <= std::numeric_limits<float>::max())
        return Fitting::number(Variant::Type::Single, static_cast<float>(result));
    return Variant::doubleValue(result);
}

template <class Operation>
[[gnu::always_inline]] inline Variant arithmetic(const Variant& a, const Variant& b, Operation operation) {
    const Operand x = operandOf(a);
    const Operand y = operandOf(b);
    const Variant::Type type = widerType(x.type, y.type);
    if (type == Variant::Type::Integer || type == Variant::Type::Long)
        return wholeResult(operation(static_cast<std::int64_t>(x.number), static_cast<std::int64_t>(y.number)), type);
    if (type == Variant::Type::Single) return singleResult(operation(x.number, y.number));
    return Variant::doubleValue(operation(x.number, y.number)); // Error 6 on overflow
}

// "+" joins, and comparisons compare bytes, when a text meets a text or an empty value.
[[gnu::always_inline]] inline bool textual(const Variant& a, const Variant& b) {
    using Type = Variant::Type;
    const auto textOrEmpty = [](const Variant& v) { return v.type() == Type::Text || v.isEmpty(); };
    return (a.type() == Type::Text || b.type() == Type::Text) && textOrEmpty(a) && textOrEmpty(b);
}
Variant joined(const Variant& a, const Variant& b);
int compareTexts(const Variant& a, const Variant& b);

// -1, 0 or 1 as a lies below, at or above b.
[[gnu::always_inline]] inline int compare(const Variant& a, const Variant& b) {
    if (textual(a, b)) [[unlikely]]
        return compareTexts(a, b);
    const double x = a.toNumber();
    const double y = b.toNumber();
    return (x > y) - (x < y);
}

} // namespace detail

[[gnu::always_inline]] inline Variant operator+(const Variant& a, const Variant& b) {
    if (detail::textual(a, b)) [[unlikely]]
        return detail::joined(a, b);
    return detail::arithmetic(a, b, [](auto x, auto y) { return x + y; });
}
[[gnu::always_inline]] inline Variant operator-(const Variant& a, const Variant& b) {
    return detail::arithmetic(a, b, [](auto x, auto y) { return x - y; });
}
[[gnu::always_inline]] inline Variant operator*(const Variant& a, const Variant& b) {
    return detail::arithmetic(a, b, [](auto x, auto y) { return x * y; });
}
[[gnu::always_inline]] inline Variant operator/(const Variant& a, const Variant& b) {
    const detail::Operand x = detail::operandOf(a);
    const detail::Operand y = detail::operandOf(b);
    if (y.number == 0) [[unlikely]]
        throw Error::divisionByZero(x.number);
    const double quotient = x.number / y.number;
    // Single precision is kept only where neither side brought more.
    using Type = Variant::Type;
    const auto narrow = [](Type t) { return t == Type::Integer || t == Type::Single; };
    if (narrow(x.type) && narrow(y.type) && (x.type == Type::Single || y.type == Type::Single))
        return detail::singleResult(quotient);
    return Variant::doubleValue(quotient); // Error 6 on overflow
}
Variant operator-(const Variant& a);

[[gnu::always_inline]] inline bool operator==(const Variant& a, const Variant& b) { return detail::compare(a, b) == 0; }
[[gnu::always_inline]] inline bool operator!=(const Variant& a, const Variant& b) { return detail::compare(a, b) != 0; }
[[gnu::always_inline]] inline bool operator<(const Variant& a, const Variant& b) { return detail::compare(a, b) < 0; }
[[gnu::always_inline]] inline bool operator>(const Variant& a, const Variant& b) { return detail::compare(a, b) > 0; }
[[gnu::always_inline]] inline bool operator<=(const Variant& a, const Variant& b) { return detail::compare(a, b) <= 0; }
[[gnu::always_inline]] inline bool operator>=(const Variant& a, const Variant& b) { return detail::compare(a, b) >= 0; }

namespace detail {

// The number rounded to a whole one (halves to even) within Whole's bounds, else Error 6 naming
// the type.
template <class Whole> [[gnu::always_inline]] inline Whole roundedWithin(const Variant& v, const char* type) {
    // Integer and Long values are whole already.
    if (v.type() == Variant::Type::Integer ||
        (v.type() == Variant::Type::Long && sizeof(Whole) == sizeof(std::int32_t)))
        return static_cast<Whole>(v.toNumber());
    const double rounded = roundHalfEven(v.toNumber());
    if (rounded < std::numeric_limits<Whole>::min() || rounded > std::numeric_limits<Whole>::max()) [[unlikely]]
        overflowed(rounded, type);
    return static_cast<Whole>(rounded);
}

} // namespace detail

[[gnu::always_inline]] inline std::int16_t Variant::integerValue() const {
    return detail::roundedWithin<std::int16_t>(*this, "an Integer");
}
[[gnu::always_inline]] inline std::int32_t Variant::longNumber() const {
    return detail::roundedWithin<std::int32_t>(*this, "a Long");
}

namespace detail {
// v as arithmetic takes it: Empty counts as Integer 0 and a text as the Double it reads as.
Variant numericOperand(const Variant& v);
// v converted as a property of type kind takes it (Integer, Long, Single, Double or Text).
Variant toType(const Variant& v, Variant::Type kind);
} // namespace detail

// A variable of one fixed type, as a handler declares it. What it is given converts by the rules
// of a property of that type: a number stored in an Integer or a Long is rounded, halves to even,
// and one out of range is Error 6; a text must read as a number. It starts as 0 or as empty text,
// and reads as a variant of its type.
template <Variant::Type Kind> class TypedVariable {
    static_assert(Kind != Variant::Type::Empty, "a typed variable has a type");

public:
    TypedVariable() : value_(detail::toType(Variant(), Kind)) {}
    template <class U>
    requires std::constructible_from<Variant, const U&> TypedVariable(const U& value)
        : value_(detail::toType(Variant(value), Kind)) {}

    template <class U>
    requires std::constructible_from<Variant, const U&> TypedVariable& operator=(const U& value) {
        value_ = detail::toType(Variant(value), Kind);
        return *this;
    }

    operator const Variant&() const { return value_; }

private:
    Variant value_;
};

using Integer = TypedVariable<Variant::Type::Integer>; // 16 bits
using Long = TypedVariable<Variant::Type::Long>;       // 32 bits
using Single = TypedVariable<Variant::Type::Single>;
using Double = TypedVariable<Variant::Type::Double>;
using String = TypedVariable<Variant::Type::Text>;

namespace detail {

// The number written at the start of text, after any blanks (spaces, tabs): an optional sign,
// digits with an optional decimal point, and an exponent only when digits follow the E. Shared by
// the variant's conversions and the text value function. length counts the blanks too, and is 0
// when there is no number. Digits and exponent may run to any length. A number beyond the range
// of a double gives an infinite value (the caller reports the overflow), one too small to tell
// from 0 gives 0, and one up to the largest double's number text, 1.79769313486232E+308, the
// largest double.
struct LeadingNumber {
    double value = 0;
    std::size_t length = 0;
};
LeadingNumber leadingNumber(std::string_view text);

} // namespace detail

} // namespace forms

#pragma GCC visibility pop
