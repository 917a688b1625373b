// The shape and line controls.

#include "core.h"

#include <forms/form.h>
#include <forms/shapes.h>

#include <QPainter>

#include <algorithm>

namespace forms::detail {

namespace {

Qt::BrushStyle brushFor(std::int16_t fillStyle) {
    switch (fillStyle) {
    case Solid: return Qt::SolidPattern;
    case HorizontalLines: return Qt::HorPattern;
    case VerticalLines: return Qt::VerPattern;
    case UpwardDiagonal: return Qt::BDiagPattern;
    case DownwardDiagonal: return Qt::FDiagPattern;
    case Cross: return Qt::CrossPattern;
    case DiagonalCross: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
}

class ShapeWidget : public QWidget {
public:
    explicit ShapeWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    ShapeControl::Layout look;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Square, circle and rounded square take the smaller side, centred in the box.
        QRectF box = rect();
        const bool square = look.Shape == Square || look.Shape == CircleShape || look.Shape == RoundedSquare;
        if (square) {
            const double side = std::min(box.width(), box.height());
            box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        }
        // The outline lies inside the box, however wide it is.
        const double width = std::max<int>(1, look.BorderWidth);
        const QRectF figure = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        const double corner = std::min(box.width(), box.height()) / 6;
        auto draw = [&] {
            if (look.Shape == Oval || look.Shape == CircleShape) painter.drawEllipse(figure);
            else if (look.Shape == RoundedRectangle || look.Shape == RoundedSquare) painter.drawRoundedRect(figure, corner, corner);
            else painter.drawRect(figure);
        };
        painter.setPen(Qt::NoPen);
        if (look.BackStyle == 1) {
            painter.setBrush(toQColor(look.BackColor));
            draw();
        }
        painter.setBrush(QBrush(toQColor(look.FillColor), brushFor(look.FillStyle)));
        if (look.BorderStyle != 0) painter.setPen(QPen(toQColor(look.BorderColor), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        draw();
    }
};

// A line's widget covers the line's bounding box and a margin for its width.
class LineWidget : public QWidget {
public:
    explicit LineWidget(QWidget* parent) : QWidget(parent) { setAttribute(Qt::WA_TransparentForMouseEvents); }

    Line::Layout look;

    void reshape() {
        const QPointF from(toPixelsExact(look.X1), toPixelsExact(look.Y1));
        const QPointF to(toPixelsExact(look.X2), toPixelsExact(look.Y2));
        const int margin = look.BorderWidth / 2 + 2;
        setGeometry(QRectF(from, to).normalized().toAlignedRect().adjusted(-margin, -margin, margin, margin));
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const QPointF origin = pos();
        painter.setPen(QPen(toQColor(look.BorderColor), std::max<int>(1, look.BorderWidth), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(toPixelsExact(look.X1), toPixelsExact(look.Y1)) - origin,
                         QPointF(toPixelsExact(look.X2), toPixelsExact(look.Y2)) - origin);
    }
};

ControlCore* makeShapeCore(Container& parent, const ShapeControl::Layout& layout) {
    auto* widget = new ShapeWidget(parent.containerCore().childParent());
    widget->look = layout;
    // Over the drawing, under the other controls.
    widget->lower();
    auto* core = new ControlCore(parent, widget, -1);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    widget->setVisible(layout.Visible);
    return core;
}

template <class T> void checkRange(T value, T low, T high, const char* what) {
    if (value < low || value > high) throw Error(380, std::string(what) + " is out of range");
}

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

namespace {
ShapeWidget& shapeOf(const ShapeControl& shape) { return static_cast<ShapeWidget&>(*shape.core().widget); }
LineWidget& lineOf(const Line& line) { return static_cast<LineWidget&>(*line.core().widget); }
} // namespace

ShapeControl::ShapeControl(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, -1, makeShapeCore(parent, layout)),
      Shape([this] { return shapeOf(*this).look.Shape; },
            [this](std::int16_t shape) {
                checkRange<std::int16_t>(shape, 0, 5, "Shape");
                shapeOf(*this).look.Shape = shape;
                shapeOf(*this).update();
            }),
      BorderWidth([this] { return shapeOf(*this).look.BorderWidth; },
                  [this](std::int16_t width) {
                      checkRange<std::int16_t>(width, 1, 8192, "BorderWidth");
                      shapeOf(*this).look.BorderWidth = width;
                      shapeOf(*this).update();
                  }),
      BorderColor([this] { return shapeOf(*this).look.BorderColor; },
                  [this](Color color) { shapeOf(*this).look.BorderColor = color; shapeOf(*this).update(); }),
      FillColor([this] { return shapeOf(*this).look.FillColor; },
                [this](Color color) { shapeOf(*this).look.FillColor = color; shapeOf(*this).update(); }),
      FillStyle([this] { return shapeOf(*this).look.FillStyle; },
                [this](std::int16_t style) {
                    checkRange<std::int16_t>(style, 0, 7, "FillStyle");
                    shapeOf(*this).look.FillStyle = style;
                    shapeOf(*this).update();
                }) {}

namespace {
ControlCore* makeLineCore(Container& parent, const Line::Layout& layout) {
    auto* widget = new LineWidget(parent.containerCore().childParent());
    widget->look = layout;
    widget->lower();
    widget->reshape();
    widget->setVisible(layout.Visible);
    auto* core = new ControlCore(parent, widget, -1);
    core->visible = layout.Visible;
    return core;
}

// An end point of a line: moving it reshapes the line's widget.
Property<float> endPoint(Line& line, float Line::Layout::*member) {
    return Property<float>([&line, member] { return lineOf(line).look.*member; },
                           [&line, member](float value) {
                               lineOf(line).look.*member = value;
                               lineOf(line).reshape();
                           });
}
} // namespace

Line::Line(Container& parent, const Layout& layout)
    : Component(parent.form(), layout.Name), X1(endPoint(*this, &Layout::X1)), Y1(endPoint(*this, &Layout::Y1)),
      X2(endPoint(*this, &Layout::X2)), Y2(endPoint(*this, &Layout::Y2)),
      BorderWidth([this] { return lineOf(*this).look.BorderWidth; },
                  [this](std::int16_t width) {
                      checkRange<std::int16_t>(width, 1, 8192, "BorderWidth");
                      lineOf(*this).look.BorderWidth = width;
                      lineOf(*this).reshape();
                  }),
      BorderColor([this] { return lineOf(*this).look.BorderColor; },
                  [this](Color color) { lineOf(*this).look.BorderColor = color; lineOf(*this).update(); }),
      Visible([this] { return core_->visible; },
              [this](bool visible) {
                  core_->visible = visible;
                  core_->widget->setVisible(visible);
              }),
      core_(makeLineCore(parent, layout)) {}

Line::~Line() { delete core_; }

} // namespace forms
