#pragma once
// Properties and events: the two ways a handler meets a control.

#include <forms/variant.h>

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>

namespace forms {

namespace detail {

// Runs one handler under the runtime's care: errors are reported, ending at once unwinds.
void dispatch(const std::function<void()>& handler);

template <class T> struct IsProperty : std::false_type {};

// Assignments read like the handlers' own language: a number stored where a whole number is
// taken is rounded (halves to even), and a variant converts to the property's type.
template <class T, class U> T convertTo(const U& value) {
    if constexpr (std::is_same_v<U, Variant>) {
        if constexpr (std::is_same_v<T, std::string>) return value.toText();
        else if constexpr (std::is_same_v<T, bool>) return value.toNumber() != 0;
        else if constexpr (std::is_same_v<T, std::int16_t>) return value.integerValue();
        else if constexpr (std::is_same_v<T, std::int32_t>) return value.longNumber();
        else if constexpr (std::is_same_v<T, float>) return value.singleNumber();
        else if constexpr (std::is_same_v<T, double>) return value.toNumber();
        else return T(value);
    } else if constexpr (PropertyValue<U>) {
        return convertTo<T>(value.get());
    } else if constexpr (std::is_same_v<T, bool> && std::is_arithmetic_v<U>) {
        return value != 0;
    } else if constexpr (std::is_integral_v<T> && std::is_arithmetic_v<U> && !std::is_same_v<U, bool>) {
        return convertTo<T>(Variant(value));
    } else {
        return T(value);
    }
}

} // namespace detail

// A value of a form or control. Reading gives the current value; assigning sets it and, where the
// control says so, raises its event (a check box's Value, a scroll bar's Value).
template <class T> class Property {
public:
    using value_type = T;

    Property(std::function<T()> getter, std::function<void(const T&)> setter)
        : get_(std::move(getter)), set_(std::move(setter)) {}
    Property(const Property&) = delete;

    T get() const { return get_(); }
    operator T() const { return get_(); }

    Property& operator=(const Property& other) {
        set_(other.get());
        return *this;
    }
    template <class U> Property& operator=(const U& value) {
        set_(detail::convertTo<T>(value));
        return *this;
    }

private:
    std::function<T()> get_;
    std::function<void(const T&)> set_;
};

// An event of a form or control. The form binds a handler to it in its constructor; the runtime
// raises it, one handler at a time, and nothing a handler throws ever reaches the window system.
template <class... Args> class Event {
public:
    Event() = default;
    Event(const Event&) = delete;

    Event& operator=(std::function<void(Args...)> handler) {
        handler_ = std::move(handler);
        return *this;
    }

    void raise(Args... args) const {
        if (handler_) detail::dispatch([&] { handler_(args...); });
    }

private:
    std::function<void(Args...)> handler_;
};

} // namespace forms
