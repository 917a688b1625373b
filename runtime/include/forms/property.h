#pragma once
// Properties and events: the two ways a handler meets a control.

#include <forms/variant.h>

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

class Form;
class Component;
struct Font;
class Picture;

namespace detail {

class State;

// How a property reaches its value on its owner's state: its name, as the trace and the errors
// give it, how to read it, and how to check, keep and show a new one (none: it can only be read).
// One accessor serves the property on every form or control of its kind.
template <class T> struct Accessor {
    const char* name;
    T (*get)(const State&);
    void (*set)(State&, const T&) = nullptr;
};

// Sets a property as a handler's assignment does: traced, then set; defined by the runtime for
// every type a property has, and seen outside the runtime as its explicit instances are.
template <class T>
[[gnu::visibility("default")]] void assign(const Accessor<T>& accessor, State& owner, const T& value);

// What a variant converts to when a property of type T takes it.
template <class T> T fromVariant(const Variant& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value.toText();
    else if constexpr (std::is_same_v<T, bool>)
        return value.toNumber() != 0;
    else if constexpr (std::is_same_v<T, std::int16_t>)
        return value.integerValue();
    else if constexpr (std::is_same_v<T, std::int32_t>)
        return value.longNumber();
    else if constexpr (std::is_same_v<T, float>)
        return value.singleNumber();
    else
        return value.toNumber();
}

template <class T>
concept VariantKind = std::is_same_v<T, std::string> || std::is_same_v<T, bool> || std::is_same_v<T, std::int16_t> ||
    std::is_same_v<T, std::int32_t> || std::is_same_v<T, float> || std::is_same_v<T, double>;

// Assignments read like the handlers' own language: whatever makes a variant converts as the
// variant would (a number stored where a whole number is taken is rounded, halves to even; one out
// of range is Error 6), and another property gives its value.
template <class T, class U> T convertTo(const U& value) {
    if constexpr (std::is_same_v<T, U>)
        return value;
    else if constexpr (PropertyValue<U>)
        return convertTo<T>(value.get());
    else if constexpr (VariantKind<T> && std::constructible_from<Variant, const U&>)
        return fromVariant<T>(Variant(value));
    else
        return T(value);
}

} // namespace detail

// A value of a form or control. Reading gives the current value; assigning sets it and, where the
// control says so, raises its event (a check box's Value, a scroll bar's Value).
template <class T> class Property {
public:
    using value_type = T;

    Property(detail::State& owner, const detail::Accessor<T>& accessor) : owner_(&owner), accessor_(&accessor) {}
    Property(const Property&) = delete;

    T get() const { return accessor_->get(*owner_); }
    operator T() const { return get(); }

    Property& operator=(const Property& other) {
        detail::assign(*accessor_, *owner_, other.get());
        return *this;
    }
    template <class U> Property& operator=(const U& value) {
        detail::assign(*accessor_, *owner_, detail::convertTo<T>(value));
        return *this;
    }

private:
    detail::State* owner_;
    const detail::Accessor<T>* accessor_;
};

namespace detail {
template <class T> inline constexpr bool isProperty = false;
template <class T> inline constexpr bool isProperty<Property<T>> = true;
} // namespace detail

// A property meets a variant, a number, a text or another property as a variant would: the
// operators below compute in variant arithmetic, so Enabled == True compares -1 with -1 and
// ScaleWidth / 2 keeps Single precision.
template <class A, class B>
concept PropertyOperands =
    (detail::isProperty<A> ||
     detail::isProperty<B>)&&std::constructible_from<Variant, const A&>&& std::constructible_from<Variant, const B&>;

namespace detail {
// An operand as a variant: a variant itself is read where it stands, without a copy.
template <class T> [[gnu::always_inline]] inline decltype(auto) asVariant(const T& value) {
    if constexpr (std::is_same_v<T, Variant>)
        return (value);
    else
        return Variant(value);
}
} // namespace detail

template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline Variant operator+(const A& a, const B& b) {
    return detail::asVariant(a) + detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline Variant operator-(const A& a, const B& b) {
    return detail::asVariant(a) - detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline Variant operator*(const A& a, const B& b) {
    return detail::asVariant(a) * detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline Variant operator/(const A& a, const B& b) {
    return detail::asVariant(a) / detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline bool operator==(const A& a, const B& b) {
    return detail::asVariant(a) == detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline bool operator!=(const A& a, const B& b) {
    return detail::asVariant(a) != detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline bool operator<(const A& a, const B& b) {
    return detail::asVariant(a) < detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline bool operator>(const A& a, const B& b) {
    return detail::asVariant(a) > detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline bool operator<=(const A& a, const B& b) {
    return detail::asVariant(a) <= detail::asVariant(b);
}
template <class A, class B>
requires PropertyOperands<A, B>
[[gnu::always_inline]] inline bool operator>=(const A& a, const B& b) {
    return detail::asVariant(a) >= detail::asVariant(b);
}

// The arguments of the mouse events, by name.
inline constexpr std::array<const char*, 4> MouseArguments{"Button", "Shift", "X", "Y"};

namespace detail {
// A callable borrowed for the length of one call, without the copy and the indirections of a
// std::function: raising an event is on the path of every timer tick.
template <class Signature> class Callback;
template <class R> class Callback<R()> {
public:
    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Callback> && std::is_invocable_r_v<R, F&>)
        Callback(F&& callable) // NOLINT: taken as a std::function would be
        : callable_(const_cast<void*>(static_cast<const void*>(&callable))),
          call_([](void* c) -> R { return (*static_cast<std::remove_reference_t<F>*>(c))(); }) {}

    R operator()() const { return call_(callable_); }

private:
    void* callable_;
    R (*call_)(void*);
};

// Where an event comes from, as the trace names it: Form1.cmdExit_Click, Form1.Form_Unload Cancel=0.
struct EventSource {
    Form* form;
    const Component* control; // none: the form's own event
    const char* name;
    const char* const* argumentNames;
};
// Runs the handler under the runtime's care (errors are reported, ending at once unwinds), after
// tracing the event with the arguments, which are only worked out when a trace is on.
void raise(const EventSource& source, Callback<std::vector<Variant>()> arguments, Callback<void()> handler);
} // namespace detail

// An event of a form or control, owned by its form. The form binds a handler to it in its
// constructor by naming the member function (cmdExit.Click = &Form1::cmdExit_Click); the runtime
// raises it, one handler at a time, and nothing a handler throws ever reaches the window system.
template <class... Args> class Event {
public:
    using ArgumentNames = std::array<const char*, sizeof...(Args)>;

    // An event of the form itself (Form_Load).
    Event(Form& owner, const char* name, ArgumentNames argumentNames = {})
        : owner_(&owner), name_(name), argumentNames_(argumentNames) {}
    // An event of one of its controls (cmdExit_Click); defined beside Component.
    Event(const Component& control, const char* name, ArgumentNames argumentNames = {});
    Event(const Event&) = delete;

    // A member function of the owning form. Its parameters may be of other types that the
    // event's arguments convert to (a typed variable for a number).
    template <class F, class... Parameters>
    requires(sizeof...(Parameters) == sizeof...(Args)) Event& operator=(void (F::*handler)(Parameters...)) {
        static_assert(std::is_base_of_v<Form, F>, "a handler is a member function of a form");
        F* form = dynamic_cast<F*>(owner_);
        if (!form) throw std::logic_error("a handler of one form bound to an event of another");
        handler_ = [form, handler](Args... args) { (form->*handler)(std::forward<Args>(args)...); };
        return *this;
    }
    Event& operator=(std::function<void(Args...)> handler) {
        handler_ = std::move(handler);
        return *this;
    }

    void raise(Args... args) const {
        if (!handler_) return;
        detail::raise(
            {owner_, control_, name_, argumentNames_.data()}, [&] { return std::vector<Variant>{Variant(args)...}; },
            [&] { handler_(args...); });
    }

private:
    Form* owner_;
    const Component* control_ = nullptr;
    const char* name_;
    ArgumentNames argumentNames_;
    std::function<void(Args...)> handler_;
};

} // namespace forms

#pragma GCC visibility pop
