// Menus of the form's menu bar: an entry owns the drop-down it opens; an item is an action in its
// entry's drop-down.

#include "form_state.h"
#include "state.h"

#include <forms/form.h>
#include <forms/menu.h>

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace forms {

using namespace detail;

namespace {

class MenuState : public State {
public:
    // An entry of the menu bar.
    MenuState(Form& form, const Menu::Layout& layout) : checked(layout.Checked), bar_(&Access::state(form)) {}
    // An item under an entry.
    MenuState(Menu& parent, const Menu::Layout& layout)
        : checked(layout.Checked), entry_(&stateOf<MenuState>(parent)) {}
    ~MenuState() override {
        if (menu)
            delete menu.data();
        else
            delete action.data();
    }

    bool checked; // only code changes the check mark
    QPointer<QMenu> menu;
    QPointer<QAction> action;

    void makeView() override {
        if (bar_) {
            menu = bar_->ensureMenuBar().addMenu(QString());
            action = menu->menuAction();
        } else {
            action = entry_->menu->addAction(QString());
        }
    }
    void showAll() override {
        State::showAll();
        showChecked();
        if (bar_) bar_->applyPlace();
    }
    void showCaption() override {
        action->setText(toQString(caption));
        if (menu) menu->setTitle(toQString(caption));
    }
    void showEnabled() override { action->setEnabled(enabled); }
    void showVisible() override { action->setVisible(visible); }
    // The mark shows only while Checked; Qt would otherwise draw an empty box beside the item.
    void showChecked() {
        action->setCheckable(checked);
        action->setChecked(checked);
    }

private:
    FormState* bar_ = nullptr;
    MenuState* entry_ = nullptr;
};

} // namespace

Menu::Menu(Form& form, const Layout& layout) : Menu(form, layout.Name, build<Menu, MenuState>(layout, form)) {
    QObject::connect(stateOf<MenuState>(*this).menu, &QMenu::aboutToShow, [this] { Click.raise(); });
}

Menu::Menu(Menu& parent, const Layout& layout)
    : Menu(parent.owner(), layout.Name, build<Menu, MenuState>(layout, parent)) {
    MenuState& state = stateOf<MenuState>(*this);
    QObject::connect(state.action, &QAction::triggered, [this, &state] {
        // Qt toggles a checkable item itself; here only code sets the check mark.
        state.showChecked();
        Click.raise();
    });
}

QAction& detail::actionOf(const Menu& item) { return *stateOf<MenuState>(item).action; }

Menu::Menu(Form& form, const std::string& name, std::unique_ptr<State> state)
    : Component(form, name, std::move(state)), Caption(stateOf(*this), CaptionProperty),
      Checked(stateOf(*this), kept<"Checked", &MenuState::checked, &MenuState::showChecked>),
      Enabled(stateOf(*this), EnabledProperty), Visible(stateOf(*this), VisibleProperty) {}

} // namespace forms
