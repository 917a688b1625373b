#include "forms/array.h"

#include <algorithm>

namespace forms {

namespace {

struct Bounds {
    std::int32_t first;
    std::size_t count;
};

// Bounds are Longs; a last bound below the first is Error 9, as no element could be reached.
Bounds boundsOf(const Variant& first, const Variant& last) {
    const std::int32_t low = first.longNumber();
    const std::int32_t high = last.longNumber();
    if (high < low) {
        throw Error::boundsOutOfOrder(low, high);
    }
    return {low, static_cast<std::size_t>(static_cast<std::int64_t>(high) - low + 1)};
}

} // namespace

VariantArray::VariantArray(const Variant& first, const Variant& last) { resize(first, last); }

void VariantArray::resize(const Variant& first, const Variant& last) {
    const Bounds bounds = boundsOf(first, last);
    std::vector<Variant>(bounds.count).swap(elements_);
    first_ = bounds.first;
}

void VariantArray::resizeKeeping(const Variant& first, const Variant& last) {
    const Bounds bounds = boundsOf(first, last);
    std::vector<Variant> kept(bounds.count);
    // The indexes both ranges share, as offsets into the old and the new elements.
    const std::int64_t oldLast = static_cast<std::int64_t>(first_) + static_cast<std::int64_t>(elements_.size()) - 1;
    const std::int64_t newLast = static_cast<std::int64_t>(bounds.first) + static_cast<std::int64_t>(bounds.count) - 1;
    for (std::int64_t index = std::max<std::int64_t>(first_, bounds.first); index <= std::min(oldLast, newLast);
         ++index) {
        kept[static_cast<std::size_t>(index - bounds.first)] =
            std::move(elements_[static_cast<std::size_t>(index - first_)]);
    }
    elements_.swap(kept);
    first_ = bounds.first;
}

// In double, so that an index beyond any Long is out of range too rather than an overflow.
std::size_t VariantArray::offsetOf(const Variant& index) const {
    const double rounded = detail::roundHalfEven(index.toNumber());
    const double offset = rounded - first_;
    if (!(offset >= 0 && offset < static_cast<double>(elements_.size()))) {
        throw Error::subscriptOutOfRange(rounded, first_, first_ + static_cast<double>(elements_.size()) - 1);
    }
    return static_cast<std::size_t>(offset);
}

Variant& VariantArray::operator[](const Variant& index) { return elements_[offsetOf(index)]; }

const Variant& VariantArray::operator[](const Variant& index) const { return elements_[offsetOf(index)]; }

} // namespace forms
