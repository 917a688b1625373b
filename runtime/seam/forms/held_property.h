#pragma once
// Part of the driver's seam without Qt: a property that no control holds.

#include <forms/property.h>

#include <memory>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms::seam {

// A property over a value of its own, as a control holds one: for tests of the handlers' language
// without a form. Assigning to property converts, checks and traces as any property does.
template <class T> class [[gnu::visibility("default")]] HeldProperty {
    std::unique_ptr<detail::State> state_;

public:
    HeldProperty();
    ~HeldProperty();
    HeldProperty(const HeldProperty&) = delete;
    HeldProperty& operator=(const HeldProperty&) = delete;

    T value{};
    Property<T> property;
};

} // namespace forms::seam

#pragma GCC visibility pop
