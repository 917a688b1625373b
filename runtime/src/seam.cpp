// The driver's seam, on the runtime's own side.

#include <forms/seam.h>

#include "core.h"
#include "random_state.h"
#include "runtime.h"
#include "sound_state.h"
#include "timer_core.h"

namespace forms::seam {

QWidget& widgetOf(const Control& control) { return *control.core().widget; }

QWidget& windowOf(const Form& form) { return *form.formCore().window; }

QWidget& clientOf(const Form& form) { return *form.formCore().client; }

int menuBarHeight(const Form& form) { return form.formCore().menuHeight(); }

Form* findForm(std::type_index type) { return detail::findForm(type); }

std::vector<Form*> loadedForms() { return detail::loadedForms(); }

std::vector<const Control*> controlsOf(const Form& form) {
    std::vector<const Control*> controls;
    for (const Component* component : form.formCore().components)
        if (auto* control = dynamic_cast<const Control*>(component)) controls.push_back(control);
    return controls;
}

void tick(const TimerControl& timer) { timer.core().tick(); }

void endProgram(int status) { detail::beginEnding(status); }

void reportErrorsWithoutBox() { detail::reportErrorsWithoutBox(); }

void restartRandom() { detail::restartRandom(); }

std::uint64_t randomNumbersTaken() { return detail::randomNumbersTaken(); }

std::uint64_t beepsAsked() { return detail::beepsAsked(); }

int toPixels(double twips) { return detail::toPixels(twips); }

QColor toQColor(Color color) { return detail::toQColor(color); }

Color fromQColor(const QColor& color) { return detail::fromQColor(color); }

} // namespace forms::seam
