#pragma once

// The run-time functions that compute with variants: number and text conversion, colours, random
// numbers and the counted loop.

#include "forms/variant.h"

#include <type_traits>

namespace forms {

// Decimal, after a blank for 0 or more and after "-" for a negative number: " 5", "-4", " 2.5".
Variant numberText(const Variant& x);

// The number at the start of s after blanks, 0 if there is none, as a Double: "7abc" gives 7.
Variant textValue(const Variant& s);

// The last n characters of s (counted in code points); all of it when n is at least its length.
Variant lastChars(const Variant& s, const Variant& n);

// The greatest whole number not above x, in x's own number type (a text gives a Double).
Variant wholePart(const Variant& x);

// The nearest 16-bit Integer, halves to even; Error 6 out of range.
Variant roundToInteger(const Variant& x);

// One of the sixteen standard VGA colours, by its number 0 to 15.
Color paletteColor(const Variant& n);

// r + 256 g + 65536 b, each from 0 to 255.
Color rgbColor(const Variant& r, const Variant& g, const Variant& b);

// The next number of the runtime's generator, in [0, 1). Without a reseed every run gives the
// same sequence.
float nextRandom();

// Seeds the generator from the clock; two reseeds within one tick of the clock still differ.
void reseedRandom();

// A counted loop: counter runs from first to last inclusive by step, the bounds and the step
// taken once at the start. The body returns void, or bool where false leaves the loop at once,
// before the counter moves on. The counter keeps variant typing, so an Integer count that passes
// 32767 widens to Long. A step of 0 is Error 5: the loop could never end.
template <class Body>
void countedLoop(Variant& counter, const Variant& first, const Variant& last, const Variant& step, Body body) {
    // Copies: the body may change the variables that gave the bounds, or counter may be one of them.
    const Variant limit = last;
    const Variant increment = step;
    if (increment == Variant::integer(0)) {
        throw Error::invalidArgument();
    }
    const bool up = increment > Variant::integer(0);
    counter = first;
    while (up ? counter <= limit : counter >= limit) {
        if constexpr (std::is_same_v<decltype(body()), bool>) {
            if (!body()) {
                return;
            }
        } else {
            static_assert(std::is_void_v<decltype(body())>, "a loop body returns void or bool");
            body();
        }
        counter = counter + increment;
    }
}

}  // namespace forms
