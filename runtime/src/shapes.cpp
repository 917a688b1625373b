// The shape and line controls, and the widgets that draw them over the drawing and under the other
// controls. They take no input.

#include "accessible.h"
#include "state.h"

#include <forms/form.h>
#include <forms/shapes.h>

#include <QPainter>

#include <algorithm>

namespace forms::detail {

namespace {

// Shapes and lines are painted by widgets that keep no figures of their own: each reads its state
// object by reference at every paint. A property in the constructors at the end names a state
// field, the method that shows a change and, for some, a range check. Changes of look only ask for
// a repaint, while a line's end points and width also recompute its widget's geometry. The state
// must therefore outlive its widget.
Qt::BrushStyle brushFor(std::int16_t fillStyle) {
    switch (fillStyle) {
    case Solid:
        return Qt::SolidPattern;
    case HorizontalLines:
        return Qt::HorPattern;
    case VerticalLines:
        return Qt::VerPattern;
    // Qt calls lines that rise to the right backward diagonals, hence BDiag for upward.
    case UpwardDiagonal:
        return Qt::BDiagPattern;
    case DownwardDiagonal:
        return Qt::FDiagPattern;
    case Cross:
        return Qt::CrossPattern;
    case DiagonalCross:
        return Qt::DiagCrossPattern;
    // Any other style leaves the inside unpainted; the outline does not depend on it.
    default:
        return Qt::NoBrush;
    }
}

void checkBorderWidth(const std::int16_t& width) { checkRange(width, 1, 8192, "BorderWidth"); }

// A figure's widget paints it from its state, and lies under the controls made after it.
template <class W> class FigureState : public ViewedBy<W> {
public:
    using ViewedBy<W>::ViewedBy;

    // The cast holds only if W::State derives from this class, as both states below do. Lowering
    // puts the new widget beneath the siblings that exist at that moment, earlier figures
    // included.
    QWidget* makeWidget(QWidget* parent) override {
        auto* figure = new W(parent, static_cast<const typename W::State&>(*this));
        figure->setAttribute(Qt::WA_TransparentForMouseEvents);
        describeAs(*figure, QAccessible::Graphic);
        // Over the drawing, under the other controls.
        figure->lower();
        return figure;
    }
    // A repaint is enough because the widget holds no copy of the colours; the shape, fill style
    // and a shape's border width use it too.
    void showColors() override { this->widget->update(); }
};

// The state names its widget as a template argument and the widget reads the state, so one must be
// declared ahead.
class ShapeWidget;

class ShapeState : public FigureState<ShapeWidget> {
public:
    ShapeState(Container& parent, const ShapeControl::Layout& layout)
        : FigureState(parent, layout), shape(layout.Shape), borderWidth(layout.BorderWidth),
          borderColor(layout.BorderColor), borderStyle(layout.BorderStyle), fillColor(layout.FillColor),
          fillStyle(layout.FillStyle), backStyle(layout.BackStyle) {}

    std::int16_t shape;
    std::int16_t borderWidth;
    Color borderColor;
    std::int16_t borderStyle; // 0: no outline
    Color fillColor;
    std::int16_t fillStyle;
    std::int16_t backStyle; // 0: transparent, 1: BackColor under the fill

    // The check relies on Rectangle and RoundedSquare being the lowest and highest shape values; a
    // new shape outside them needs a new bound.
    static void checkShape(const std::int16_t& shape) { checkRange(shape, Rectangle, RoundedSquare, "Shape"); }
    static void checkFillStyle(const std::int16_t& style) { checkRange(style, Solid, DiagonalCross, "FillStyle"); }
};

class ShapeWidget : public QWidget {
public:
    using State = ShapeState;
    ShapeWidget(QWidget* parent, const ShapeState& state) : QWidget(parent), state_(state) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Square, circle and rounded square take the smaller side, centred in the box.
        QRectF box = rect();
        const std::int16_t shape = state_.shape;
        if (shape == Square || shape == CircleShape || shape == RoundedSquare) {
            // A box of 100 by 60 gives side 60 and a square from (20, 0) to (80, 60).
            const double side = std::min(box.width(), box.height());
            box = QRectF(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
        }
        // The outline lies inside the box, however wide it is.
        const double width = std::max<int>(1, state_.borderWidth);
        // The pen is centred on the figure's edge, so half its width is taken off each side: a
        // 60-pixel square with a border of 6 draws a figure of 54. The inset stays even when no
        // outline is drawn.
        const QRectF figure = box.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        // Measured on the box, not the inset figure, so the border width does not change the
        // rounding: 60 pixels give a radius of 10.
        const double corner = std::min(box.width(), box.height()) / 6;
        // Uses whatever pen and brush are set, so the background and the fill get exactly the same
        // outline. Rectangle and Square take the last branch.
        auto draw = [&] {
            if (shape == Oval || shape == CircleShape)
                painter.drawEllipse(figure);
            else if (shape == RoundedRectangle || shape == RoundedSquare)
                painter.drawRoundedRect(figure, corner, corner);
            else
                painter.drawRect(figure);
        };
        // The background must not draw an outline, and with border style 0 the fill keeps this
        // empty pen too.
        painter.setPen(Qt::NoPen);
        // A separate pass, because a hatched brush paints only its lines and leaves this colour
        // visible between them.
        if (state_.backStyle == 1) {
            painter.setBrush(toQColor(state_.backColor));
            draw();
        }
        painter.setBrush(QBrush(toQColor(state_.fillColor), brushFor(state_.fillStyle)));
        if (state_.borderStyle != 0)
            painter.setPen(QPen(toQColor(state_.borderColor), width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        draw();
    }

private:
    const ShapeState& state_;
};

class LineWidget;

// A line's place is its end points; its widget covers their box and a margin for its width.
class LineState : public FigureState<LineWidget> {
public:
    // Passes only the name to the base, not the whole layout, since a line is placed by its end
    // points.
    LineState(Container& parent, const Line::Layout& layout)
        : FigureState(parent, layout.Name), x1(layout.X1), y1(layout.Y1), x2(layout.X2), y2(layout.Y2),
          borderWidth(layout.BorderWidth), borderColor(layout.BorderColor) {}

    float x1, y1, x2, y2;
    std::int16_t borderWidth;
    Color borderColor;

    // In the parent's coordinates, with fractions of a pixel kept.
    QPointF from() const { return QPointF(toPixelsExact(x1), toPixelsExact(y1)); }
    QPointF to() const { return QPointF(toPixelsExact(x2), toPixelsExact(y2)); }
    // With a border of 5 the margin is 4, room for half the pen and its round caps. Ends at (10,
    // 40) and (50, 20) pixels give a widget at (6, 16), 48 by 28. Normalizing is needed because a
    // line may run up or left, which makes the raw rectangle's size negative.
    void showPlace() override {
        const int margin = borderWidth / 2 + 2;
        widget->setGeometry(
            QRectF(from(), to()).normalized().toAlignedRect().adjusted(-margin, -margin, margin, margin));
        // The geometry can stay the same while the line changes, as when the border goes from 2 to
        // 3 (margin 3 both times) or the diagonal flips, so the repaint is asked for explicitly.
        widget->update();
    }
};

class LineWidget : public QWidget {
public:
    using State = LineState;
    LineWidget(QWidget* parent, const LineState& state) : QWidget(parent), state_(state) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The end points are in the parent's coordinates and the painter in the widget's, so the
        // widget's position is subtracted: (10, 40) in a widget at (6, 16) is drawn at (4, 24).
        const QPointF origin = pos();
        painter.setPen(
            QPen(toQColor(state_.borderColor), std::max<int>(1, state_.borderWidth), Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(state_.from() - origin, state_.to() - origin);
    }

private:
    const LineState& state_;
};

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

ShapeControl::ShapeControl(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<ShapeControl, ShapeState>(layout, parent)),
      Shape(stateOf(*this), kept<"Shape", &ShapeState::shape, &ShapeState::showColors, &ShapeState::checkShape>),
      BorderWidth(stateOf(*this),
                  kept<"BorderWidth", &ShapeState::borderWidth, &ShapeState::showColors, &checkBorderWidth>),
      BorderColor(stateOf(*this), kept<"BorderColor", &ShapeState::borderColor, &ShapeState::showColors>),
      FillColor(stateOf(*this), kept<"FillColor", &ShapeState::fillColor, &ShapeState::showColors>),
      FillStyle(stateOf(*this),
                kept<"FillStyle", &ShapeState::fillStyle, &ShapeState::showColors, &ShapeState::checkFillStyle>),
      BackColor(stateOf(*this), BackColorProperty) {}

// BorderWidth goes through showPlace, not showColors, because the widget's margin depends on it;
// BorderColor needs only a repaint.
Line::Line(Container& parent, const Layout& layout)
    : Component(parent.owner(), layout.Name, build<Line, LineState>(layout, parent)),
      X1(stateOf(*this), kept<"X1", &LineState::x1, &LineState::showPlace>),
      Y1(stateOf(*this), kept<"Y1", &LineState::y1, &LineState::showPlace>),
      X2(stateOf(*this), kept<"X2", &LineState::x2, &LineState::showPlace>),
      Y2(stateOf(*this), kept<"Y2", &LineState::y2, &LineState::showPlace>),
      BorderWidth(stateOf(*this),
                  kept<"BorderWidth", &LineState::borderWidth, &LineState::showPlace, &checkBorderWidth>),
      BorderColor(stateOf(*this), kept<"BorderColor", &LineState::borderColor, &LineState::showColors>),
      Visible(stateOf(*this), VisibleProperty) {}

} // namespace forms
