#pragma once
// A dynamic array of variants, indexed from a lower to an upper bound.

#include <forms/variant.h>

#include <cstdint>
#include <vector>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

// Sized to a range of indexes (0 to 4, say), each element empty; without one it has no elements
// until it is resized. An index outside the bounds is Error 9, and a fractional index is rounded,
// halves to even.
class VariantArray {
public:
    VariantArray() = default;
    VariantArray(const Variant& first, const Variant& last);

    // New bounds, every element empty again.
    void resize(const Variant& first, const Variant& last);
    // New bounds; the elements whose indexes remain keep their contents, new ones are empty.
    void resizeKeeping(const Variant& first, const Variant& last);

    Variant& operator[](const Variant& index);
    const Variant& operator[](const Variant& index) const;

private:
    std::size_t offsetOf(const Variant& index) const;

    std::int32_t first_ = 0;
    std::vector<Variant> elements_;
};

} // namespace forms

#pragma GCC visibility pop
