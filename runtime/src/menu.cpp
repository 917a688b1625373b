// Menus of the form's menu bar.

#include "core.h"
#include "menu_core.h"

#include <forms/form.h>
#include <forms/menu.h>

#include <QMenuBar>

namespace forms {

using namespace detail;

namespace {

// The check mark shows only while Checked; Qt would otherwise draw an empty box beside the item.
void showCheck(QAction& action, bool checked) {
    action.setCheckable(checked);
    action.setChecked(checked);
}

Property<std::string> captionOf(MenuCore& core) {
    return Property<std::string>([&core] { return fromQString(core.action->text()); },
                                 [&core](const std::string& text) {
                                     core.action->setText(toQString(text));
                                     if (core.menu) core.menu->setTitle(toQString(text));
                                 });
}

} // namespace

Menu::Menu(Form& form, const Layout& layout)
    : Component(form, layout.Name), core_(std::make_unique<MenuCore>()), Caption(captionOf(*core_)),
      Checked([this] { return core_->checked; },
              [this](bool checked) {
                  core_->checked = checked;
                  showCheck(*core_->action, checked);
              }),
      Enabled([this] { return core_->action->isEnabled(); }, [this](bool on) { core_->action->setEnabled(on); }),
      Visible([this] { return core_->action->isVisible(); }, [this](bool on) { core_->action->setVisible(on); }) {
    QMenuBar& bar = form.formCore().ensureMenuBar();
    core_->menu = bar.addMenu(toQString(layout.Caption));
    core_->action = core_->menu->menuAction();
    core_->action->setEnabled(layout.Enabled);
    core_->action->setVisible(layout.Visible);
    form.formCore().applyPlace();
    QObject::connect(core_->menu, &QMenu::aboutToShow, [this] { Click.raise(); });
}

Menu::Menu(Menu& parent, const Layout& layout)
    : Component(parent.form(), layout.Name), core_(std::make_unique<MenuCore>()), Caption(captionOf(*core_)),
      Checked([this] { return core_->checked; },
              [this](bool checked) {
                  core_->checked = checked;
                  showCheck(*core_->action, checked);
              }),
      Enabled([this] { return core_->action->isEnabled(); }, [this](bool on) { core_->action->setEnabled(on); }),
      Visible([this] { return core_->action->isVisible(); }, [this](bool on) { core_->action->setVisible(on); }) {
    core_->action = parent.core().menu->addAction(toQString(layout.Caption));
    core_->checked = layout.Checked;
    showCheck(*core_->action, layout.Checked);
    core_->action->setEnabled(layout.Enabled);
    core_->action->setVisible(layout.Visible);
    QObject::connect(core_->action, &QAction::triggered, [this] {
        // Qt toggles a checkable item itself; here only code sets the check mark.
        showCheck(*core_->action, core_->checked);
        Click.raise();
    });
}

Menu::~Menu() {
    if (core_->menu) delete core_->menu.data();
    else delete core_->action.data();
}

} // namespace forms
