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

namespace forms {

class Form;
class Component;
struct Font;
class Picture;

namespace detail {

class State;

// Runs one handler under the runtime's care: errors are reported, ending at once unwinds.
void dispatch(const std::function<void()>& handler);

// The trace for learners: every event raised, every property assigned, every box answered and
// every form loaded, shown or unloaded, as lines for whoever started the program with FORMS_TRACE.
// Nothing is traced, and nothing but this flag is read, when nobody asked.
extern bool traceOn;
// A value as the trace shows it; a property or argument named ...Color shows as 0x00BBGGRR.
std::string traceValue(const char* name, const std::string& value);
std::string traceValue(const char* name, bool value);
std::string traceValue(const char* name, std::int16_t value);
std::string traceValue(const char* name, std::int32_t value);
std::string traceValue(const char* name, float value);
std::string traceValue(const char* name, double value);
std::string traceValue(const char* name, const Font& value);
std::string traceValue(const char* name, const Picture& value);
void traceAssignment(const State* owner, const char* property, const std::string& value);
void traceEvent(const Form& form, const Component* control, const char* event, const char* const* argumentNames,
                const std::vector<std::string>& arguments);

// The program changed something a user may notice: the event pump does not wait on its next call.
void noteProgramActed();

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
// control says so, raises its event (a check box's Value, a scroll bar's Value). It knows its owner
// and its name, for the trace.
template <class T> class Property {
public:
    using value_type = T;

    Property(const detail::State* owner, const char* name, std::function<T()> getter,
             std::function<void(const T&)> setter)
        : get_(std::move(getter)), set_(std::move(setter)), owner_(owner), name_(name) {}
    Property(const Property&) = delete;

    T get() const { return get_(); }
    operator T() const { return get_(); }

    Property& operator=(const Property& other) {
        set(other.get());
        return *this;
    }
    template <class U> Property& operator=(const U& value) {
        set(detail::convertTo<T>(value));
        return *this;
    }

private:
    // Traced before it is set, so that the events the new value raises follow its line.
    void set(const T& value) {
        detail::noteProgramActed();
        if (detail::traceOn) [[unlikely]]
            detail::traceAssignment(owner_, name_, detail::traceValue(name_, value));
        set_(value);
    }

    std::function<T()> get_;
    std::function<void(const T&)> set_;
    const detail::State* owner_;
    const char* name_;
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

template <class A, class B>
requires PropertyOperands<A, B> Variant operator+(const A& a, const B& b) { return Variant(a) + Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B> Variant operator-(const A& a, const B& b) { return Variant(a) - Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B> Variant operator*(const A& a, const B& b) { return Variant(a) * Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B> Variant operator/(const A& a, const B& b) { return Variant(a) / Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B>
bool operator==(const A& a, const B& b) { return Variant(a) == Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B>
bool operator!=(const A& a, const B& b) { return Variant(a) != Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B>
bool operator<(const A& a, const B& b) { return Variant(a) < Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B>
bool operator>(const A& a, const B& b) { return Variant(a) > Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B>
bool operator<=(const A& a, const B& b) { return Variant(a) <= Variant(b); }
template <class A, class B>
requires PropertyOperands<A, B>
bool operator>=(const A& a, const B& b) { return Variant(a) >= Variant(b); }

// The arguments of the mouse events, by name.
inline constexpr std::array<const char*, 4> MouseArguments{"Button", "Shift", "X", "Y"};

// An event of a form or control, owned by its form. The form binds a handler to it in its
// constructor by naming the member function (cmdExit.Click = &Form1::cmdExit_Click); the runtime
// raises it, one handler at a time, and nothing a handler throws ever reaches the window system.
// It knows its name and its arguments' names, for the trace.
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
        if (detail::traceOn) [[unlikely]]
            detail::traceEvent(*owner_, control_, name_, argumentNames_.data(),
                               {detail::traceValue(nullptr, std::decay_t<Args>(args))...});
        detail::dispatch([&] { handler_(args...); });
    }

private:
    Form* owner_;
    const Component* control_ = nullptr;
    const char* name_;
    ArgumentNames argumentNames_;
    std::function<void(Args...)> handler_;
};

} // namespace forms
