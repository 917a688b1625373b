#pragma once
// Widgets the runtime paints itself, where Qt's own would not look or behave as the controls must.

#include "core.h"

#include <QWidget>

namespace forms::detail {

// The single-line border of labels, images and picture boxes: two pixels, sunken.
inline constexpr int BorderPixels = 2;
void paintBorder(QPainter& painter, const QRect& outer);

class LabelWidget : public QWidget {
public:
    explicit LabelWidget(QWidget* parent) : QWidget(parent) {}

    QString text;
    Color backColor = DefaultBackColor;
    Color foreColor = DefaultForeColor;
    bool border = false;
    std::int16_t alignment = 0;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace forms::detail
