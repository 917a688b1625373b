#pragma once

// The run-time functions that compute with variants: number and text conversion, colours, random
// numbers and the counted loop. Each gives a variant, so its result takes part in variant
// arithmetic directly.

#include "forms/variant.h"

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <type_traits>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// Decimal, after a blank for 0 or more and after "-" for a negative number: " 5", "-4", " 2.5".
Variant numberText(const Variant& x);

// The number at the start of s after blanks, 0 if there is none, as a Double: "7abc" gives 7. It
// never fails: a number beyond the range of a Double gives the largest Double of its sign.
Variant textValue(const Variant& s);

// The last n characters of s (counted in code points); all of it when n is at least its length.
Variant lastChars(const Variant& s, const Variant& n);

namespace detail {

// The greatest whole number not above x, without a call into the C library: handlers take whole
// parts in their inner loops. A number as large as 2 to the power of the mantissa's width is whole
// already; a zero keeps its sign.
template <std::floating_point Number> [[gnu::always_inline]] inline Number wholeBelow(Number x) {
    constexpr Number allWhole = Number(std::uint64_t{1} << (std::numeric_limits<Number>::digits - 1));
    using Whole = std::conditional_t<sizeof(Number) == sizeof(float), std::int32_t, std::int64_t>;
    if (!(std::abs(x) < allWhole) || x == 0) return x;
    const auto truncated = static_cast<Number>(static_cast<Whole>(x)); // toward zero
    return truncated > x ? truncated - 1 : truncated;
}

// The argument x rounded to a whole number (halves to even), which must lie from low to high;
// Error 5 names the argument otherwise.
[[gnu::always_inline]] inline int wholeWithin(const Variant& x, int low, int high, const char* argument) {
    // Integer and Long values are whole already.
    const bool whole = x.type() == Variant::Type::Integer || x.type() == Variant::Type::Long;
    const double rounded = whole ? x.toNumber() : roundHalfEven(x.toNumber());
    if (rounded < low || rounded > high) [[unlikely]]
        throw Error::invalidArgument(argument, rounded, low, high);
    return static_cast<int>(rounded);
}

} // namespace detail

// The greatest whole number not above x, in x's own number type (a text gives a Double).
[[gnu::always_inline]] inline Variant wholePart(const Variant& x) {
    switch (x.type()) {
    case Variant::Type::Empty:
        return Variant::integer(0);
    case Variant::Type::Integer:
    case Variant::Type::Long:
        return x;
    case Variant::Type::Single: // exact: a Single's own value
        return detail::Fitting::number(Variant::Type::Single, detail::wholeBelow(static_cast<float>(x.toNumber())));
    default: // a Double, or the Double a text reads as
        return Variant::doubleValue(detail::wholeBelow(x.toNumber()));
    }
}

// The nearest 16-bit Integer, halves to even; Error 6 out of range.
[[gnu::always_inline]] inline Variant roundToInteger(const Variant& x) { return x.toInteger(); }

// One of the sixteen standard VGA colours, by its number 0 to 15, as a Long.
Variant paletteColor(const Variant& n);

// r + 256 g + 65536 b, each from 0 to 255, as a Long.
[[gnu::always_inline]] inline Variant rgbColor(const Variant& r, const Variant& g, const Variant& b) {
    const int red = detail::wholeWithin(r, 0, 255, "red");
    const int green = detail::wholeWithin(g, 0, 255, "green");
    const int blue = detail::wholeWithin(b, 0, 255, "blue");
    return Variant::longValue(red | green << 8 | blue << 16);
}

// The next number of the runtime's generator, a Single in [0, 1). Without a reseed every run gives
// the same sequence.
Variant nextRandom();

// Seeds the generator from the clock; two reseeds within one tick of the clock still differ.
void reseedRandom();

// A counted loop from first to last inclusive by step, as a range for a plain for loop:
//
//     for (Variant& Counter : fromTo(0, 5)) { ... }
//
// The bounds and the step are taken once, when the loop starts; a text among them counts as the
// number it reads as. The counter keeps variant typing, so an Integer count that passes 32767
// widens to Long; the body may change it. break leaves at once, before the counter moves on. A step
// of 0 is Error 5: the loop could never end.
class CountedLoop {
public:
    CountedLoop(const Variant& first, const Variant& last, const Variant& step);

    struct End {};
    class Pass {
    public:
        explicit Pass(CountedLoop& loop) : loop_(&loop) {}
        Variant& operator*() const { return loop_->counter_; }
        Pass& operator++() {
            loop_->counter_ = loop_->counter_ + loop_->step_;
            return *this;
        }
        bool operator!=(End) const {
            return loop_->up_ ? loop_->counter_ <= loop_->last_ : loop_->counter_ >= loop_->last_;
        }

    private:
        CountedLoop* loop_;
    };

    Pass begin() { return Pass(*this); }
    End end() const { return {}; }

private:
    Variant counter_;
    Variant last_;
    Variant step_;
    bool up_;
};

inline CountedLoop fromTo(const Variant& first, const Variant& last, const Variant& step = Variant::integer(1)) {
    return CountedLoop(first, last, step);
}

} // namespace forms

#pragma GCC visibility pop
