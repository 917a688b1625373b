// Frames: captioned boxes that hold controls.

#include "core.h"

#include <forms/frame.h>

#include <QGroupBox>

namespace forms {

using namespace detail;

namespace {
class FrameCore : public ControlCore, public ContainerCore {
public:
    FrameCore(Container& parent, QGroupBox* box, int tabIndex) : ControlCore(parent, box, tabIndex) { childParent_ = box; }
};

ControlCore* makeFrameCore(Container& parent, const Frame::Layout& layout) {
    auto* box = new QGroupBox(parent.containerCore().childParent());
    auto* core = new FrameCore(parent, box, layout.TabIndex);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    box->setVisible(layout.Visible);
    return core;
}
} // namespace

Frame::Frame(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeFrameCore(parent, layout)),
      Caption([this] { return fromQString(widgetOf<QGroupBox>(*this).title()); },
              [this](const std::string& text) { widgetOf<QGroupBox>(*this).setTitle(toQString(text)); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Window)); },
                [this](Color c) { applyColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::WindowText)); },
                [this](Color c) { applyColors(*core().widget, BackColor, c); }) {
    auto& box = widgetOf<QGroupBox>(*this);
    box.setTitle(toQString(layout.Caption));
    applyColors(box, layout.BackColor, layout.ForeColor);
    applyFont(box, layout.Font);
    attachContainer(Component::form(), static_cast<FrameCore&>(core()));
}

} // namespace forms
