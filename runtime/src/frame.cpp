// Frames: captioned boxes that hold controls; the option buttons in one form a group of their own.

#include "state.h"

#include <forms/frame.h>

#include <QGroupBox>
#include <QPainter>

namespace forms {

using namespace detail;

namespace {

// A frame shows its BackColor inside and out, an etched line round it and the caption in the line
// at the top left; the style's group box would shade its inside.
class FrameWidget : public QGroupBox {
public:
    using QGroupBox::QGroupBox;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QColor back = palette().color(QPalette::Window);
        painter.fillRect(rect(), back);
        const QFontMetrics metrics(font());
        const QRect line = rect().adjusted(0, metrics.height() / 2, -1, -1);
        painter.setPen(QColor(0x80, 0x80, 0x80));
        painter.drawRect(line.adjusted(0, 0, -1, -1));
        painter.setPen(Qt::white);
        painter.drawRect(line.adjusted(1, 1, 0, 0));
        if (title().isEmpty()) return;
        const int flags = Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | Qt::TextSingleLine;
        const QRect caption = metrics.boundingRect(QRect(8, 0, width() - 16, metrics.height()), flags, title());
        painter.fillRect(caption.adjusted(-2, 0, 2, 0), back);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, flags, title());
    }
};

class FrameState : public ViewedBy<QGroupBox>, public ContainerState {
public:
    using ViewedBy::ViewedBy;

    QWidget* makeWidget(QWidget* parent) override {
        childParent = new FrameWidget(parent);
        return childParent;
    }
    void showCaption() override { view().setTitle(toQString(caption)); }
    bool captioned() const override { return true; }
    void showColors() override { showWindowColors(view(), backColor, foreColor); }
    Font childFont() const override { return shownFont(); }
};

} // namespace

Frame::Frame(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<Frame, FrameState>(layout, parent)), Caption(stateOf(*this), CaptionProperty),
      BackColor(stateOf(*this), BackColorProperty), ForeColor(stateOf(*this), ForeColorProperty),
      Font(stateOf(*this), FontProperty) {
    attachContainer(owner(), stateOf<FrameState>(*this));
}

} // namespace forms
