#pragma once
// Menus: an entry of the form's menu bar (made with the form as parent) or an item under one
// (made with that entry as parent). "&" in a caption gives the access key.

#include <forms/control.h>

#include <memory>
#include <string>

namespace forms {

namespace detail {
class MenuCore;
}

class Menu : public Component {
    std::unique_ptr<detail::MenuCore> core_; // first, since the properties stand on it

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
    ~Menu() override;

    Property<std::string> Caption;
    Property<bool> Checked; // only code changes the check mark
    Property<bool> Enabled;
    Property<bool> Visible;
    Event<> Click{form()};

    detail::MenuCore& core() const { return *core_; }
};

} // namespace forms
