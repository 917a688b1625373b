#pragma once
// What the runtime's tests of variants share: a readable variant in failure messages, and the
// number of the error an action raised.

#include <forms/variant.h>

#include <functional>
#include <ostream>

namespace forms {

// Failure messages show a variant as its type and text.
inline void PrintTo(const Variant& v, std::ostream* out) {
    static const char* const names[] = {"Empty", "Integer", "Long", "Single", "Double", "Text"};
    *out << names[static_cast<int>(v.type())] << " \"" << v.toText() << '"';
}

} // namespace forms

// Runs action and tells the number of the error it raised, 0 when it raised none.
inline int errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const forms::Error& error) {
        return error.number();
    }
    return 0;
}
