// Frames: captioned boxes that hold controls; the option buttons in one form a group of their own.

#include "state.h"

#include <forms/frame.h>

#include <QGroupBox>

namespace forms {

using namespace detail;

namespace {

class FrameState : public ViewedBy<QGroupBox>, public ContainerState {
public:
    using ViewedBy::ViewedBy;

    QWidget* makeWidget(QWidget* parent) override {
        childParent = new QGroupBox(parent);
        return childParent;
    }
    void showCaption() override { view().setTitle(toQString(caption)); }
    void showColors() override { showWindowColors(view(), backColor, foreColor); }
    Font childFont() const override { return shownFont(); }
};

} // namespace

Frame::Frame(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<FrameState>(parent, layout)), Caption(captionOf(stateOf(*this))),
      BackColor(backColorOf(stateOf(*this))), ForeColor(foreColorOf(stateOf(*this))) {
    attachContainer(Component::form(), stateOf<FrameState>(*this));
}

} // namespace forms
