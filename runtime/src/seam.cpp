// The driver's seam, on the runtime's own side.

#include <forms/held_property.h>
#include <forms/seam.h>

#include "form_state.h"
#include "picture_data.h"
#include "run.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

#include <mutex>

namespace forms::seam {

// Most functions here forward from a public form, control or menu object to the runtime state
// behind it, or to the current run, and keep no state of their own. Widgets come back as
// references or pointers to the live objects, while the lists are fresh vectors of pointers. The
// lookups build on each other: a widget is traced to its control through the loaded forms and
// their controls. The last part builds a property over a plain value, with no control behind it.
QWidget& widgetOf(const Control& control) { return *detail::stateOf<detail::ControlState>(control).widget; }

QWidget& widgetOf(const Line& line) { return *detail::stateOf<detail::ControlState>(line).widget; }

QWidget& windowOf(const Form& form) { return *detail::Access::state(form).window; }

QWidget& clientOf(const Form& form) { return *detail::Access::state(form).client; }

bool drawingWaits(const Form& form) {
    const detail::FormState& state = detail::Access::state(form);
    return state.client->surface.waiting() || state.changesWait();
}
std::int64_t surfaceBytes(const Form& form) { return detail::Access::state(form).client->surface.bytes(); }

QMenuBar* menuBarOf(const Form& form) { return detail::Access::state(form).menuBar; }

int menuBarHeight(const Form& form) { return detail::Access::state(form).menuHeight(); }

Form* findForm(std::type_index type) { return detail::findForm(type); }

std::vector<Form*> loadedForms() { return detail::loadedForms(); }

// A Line derives straight from Component, so the cast to Control drops it here; componentsOf keeps
// it.
std::vector<const Control*> controlsOf(const Form& form) {
    std::vector<const Control*> controls;
    for (const Component* component : detail::Access::state(form).components)
        if (auto* control = dynamic_cast<const Control*>(component)) controls.push_back(control);
    return controls;
}

std::vector<const Component*> componentsOf(const Form& form) {
    const std::vector<Component*>& components = detail::Access::state(form).components;
    return {components.begin(), components.end()};
}

// Climbs from the widget through its parents and tests each level against every control, so the
// innermost control wins: a widget inside a control within a frame gives that control, not the
// frame. Null when no ancestor belongs to a control.
const Control* controlHolding(const QWidget& widget) {
    for (const QWidget* up = &widget; up; up = up->parentWidget())
        for (Form* form : loadedForms())
            for (const Control* control : controlsOf(*form))
                if (&widgetOf(*control) == up) return control;
    return nullptr;
}

QAction& actionOf(const Menu& item) { return detail::actionOf(item); }

std::string captionOf(const Component& component) { return detail::Access::state(component).caption; }

// Only message and input boxes count; another modal window, or none at all, gives null, as
// qobject_cast passes a null pointer through.
QDialog* openBox() {
    QWidget* modal = QApplication::activeModalWidget();
    if (qobject_cast<QMessageBox*>(modal) || qobject_cast<QInputDialog*>(modal)) return static_cast<QDialog*>(modal);
    return nullptr;
}

// Raises the event directly, without waiting for an interval to pass.
void tick(const TimerControl& timer) { timer.Timer.raise(); }

void endProgram(int status) { detail::beginEnding(status); }

bool waitsForStep() { return detail::currentRun().pace.waiting; }

void reportErrorsWithoutBox() { detail::currentRun().reportsWithoutBox = true; }

// The type inside an exception_ptr can only be tested by throwing it again. The pointer must not
// be null.
bool endsAtOnce(const std::exception_ptr& exception) {
    try {
        std::rethrow_exception(exception);
    } catch (const detail::EndRequest&) {
        return true;
    } catch (...) {
        return false;
    }
}

// The lock is held until the list is built, since the names are read from the shared events. A
// control's event reads "Click of Form1.Button1", a form's own "Load of Form1".
std::vector<RunningHandler> handlersRunning() {
    detail::RunningEvents& running = detail::currentRun().running;
    std::lock_guard lock(running.mutex);
    std::vector<RunningHandler> handlers;
    for (const auto& [form, control, name] : running.events)
        handlers.push_back({std::string(name) + " of " + form + (control.empty() ? "" : "." + control),
                            detail::handlerName(form, control, name)});
    return handlers;
}

// The former trace is closed first, so an empty path just stops tracing.
void traceTo(const std::string& path) {
    detail::closeTrace();
    if (!path.empty()) detail::openTrace(path.c_str());
}

void restartRandom() { detail::currentRun().random.restart(); }

std::uint64_t randomNumbersTaken() { return detail::currentRun().random.taken(); }

// Draws from a local generator instead of the run's own.
std::vector<float> freshRandomNumbers(std::size_t count) {
    detail::RandomGenerator generator;
    std::vector<float> numbers(count);
    for (float& number : numbers) number = generator.next();
    return numbers;
}

void setProgramFolder(const std::string& folder) { detail::currentRun().programFolder = folder; }

std::uint64_t beepsAsked() { return detail::currentRun().beepsAsked; }
std::uint64_t displayBells() { return detail::currentRun().displayBells; }

QIcon formIcon(const Picture& picture) { return detail::iconOf(picture); }

int toPixels(double twips) { return detail::toPixels(twips); }

QColor toQColor(Color color) { return detail::toQColor(color); }

Color fromQColor(const QColor& color) { return detail::fromQColor(color); }

} // namespace forms::seam

namespace forms::seam {

namespace {

template <class T> class HeldState : public detail::State {
public:
    // Keeps a reference, so the held value must outlive this state.
    explicit HeldState(T& held) : held(held) {}
    T& held;
};

template <class T>
constexpr detail::Accessor<T> heldAccessor{
    "Held", [](const detail::State& state) { return static_cast<const HeldState<T>&>(state).held; },
    [](detail::State& state, const T& value) { static_cast<HeldState<T>&>(state).held = value; }};

} // namespace

// The state refers to this object's own value, so property reads and writes it in place.
template <class T>
HeldProperty<T>::HeldProperty() : state_(new HeldState<T>(value)), property(*state_, heldAccessor<T>) {}

template <class T> HeldProperty<T>::~HeldProperty() = default;

// The member definitions are in this file alone, so a further type needs its own line here to
// link.
template class HeldProperty<bool>;
template class HeldProperty<std::int16_t>;
template class HeldProperty<std::int32_t>;
template class HeldProperty<float>;
template class HeldProperty<std::string>;

} // namespace forms::seam
