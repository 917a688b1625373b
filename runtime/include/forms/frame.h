#pragma once
// A frame: a captioned box that holds controls; its option buttons form a group of their own.

#include <forms/control.h>

#include <string>

#pragma GCC visibility push(default) // seen outside the runtime, which hides the rest

namespace forms {

class Frame : public Control, public Container {
public:
    using Component::owner; // the form it sits on, whether reached as a control or as a container
    struct Layout {
        std::string Name{};
        std::string Caption{};
        float Left = 0;
        float Top = 0;
        float Width = 0;
        float Height = 0;
        Color BackColor = DefaultBackColor;
        Color ForeColor = DefaultForeColor;
        forms::Font Font{};
        bool Visible = true;
        int TabIndex = -1;
    };
    Frame(Container& parent, const Layout& layout);

    Property<std::string> Caption;
    Property<Color> BackColor;
    Property<Color> ForeColor;
    Property<forms::Font> Font;
};

} // namespace forms

#pragma GCC visibility pop
