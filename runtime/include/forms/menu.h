#pragma once
// Menus: an entry of the form's menu bar (made with the form as parent) or an item under one
// (made with that entry as parent). "&" in a caption gives the access key.

#include <forms/control.h>

#include <memory>
#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

class Menu : public Component {
public:
    struct Layout {
        std::string Name{};
        std::string Caption{};
        bool Checked = false;
        bool Enabled = true;
        bool Visible = true;
    };
    Menu(Form& form, const Layout& layout);
    Menu(Menu& parent, const Layout& layout);

    Property<std::string> Caption;
    Property<bool> Checked; // only code changes the check mark
    Property<bool> Enabled;
    Property<bool> Visible;
    Event<> Click{*this, "Click"};

private:
    Menu(Form& form, const std::string& name, std::unique_ptr<detail::State> state);
};

} // namespace forms

#pragma GCC visibility pop
