// The look of a program's windows: one standard style and palette, whatever the desktop's theme,
// and the focus shown on the controls the runtime paints itself.

#include "runtime.h"
#include "state.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionFocusRect>

namespace forms::detail {

namespace {

void keepStandardPalette() {
    const QPalette standard = QApplication::style()->standardPalette();
    if (QApplication::palette() != standard) QApplication::setPalette(standard);
}

// A desktop that changes its colour scheme while a program runs sets the application's palette
// anew; the program keeps the standard one.
class PaletteKeeper : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange) keepStandardPalette();
        return false;
    }
};

} // namespace

void useStandardLook() {
    // A desktop's style or dark colour scheme would reach only the colours a layout leaves to the
    // style: buttons would turn dark beside a form in its layout's colours. Every program shows
    // the same standard look instead, as its layout was drawn against.
    if (QApplication::style()->name() != QLatin1String("fusion")) QApplication::setStyle(QStringLiteral("Fusion"));
    keepStandardPalette();
    // One keeper for the application, whichever run made it.
    const QString keeperName = QStringLiteral("forms palette keeper");
    if (!qApp->findChild<QObject*>(keeperName, Qt::FindDirectChildrenOnly)) {
        auto* keeper = new PaletteKeeper;
        keeper->setObjectName(keeperName);
        keeper->setParent(qApp);
        qApp->installEventFilter(keeper);
    }
}

void paintFocus(QWidget& widget, QPainter& painter, const QRect& area) {
    // As the style shows the focus of its own controls: once the keyboard has moved it.
    QStyleOptionFocusRect option;
    option.initFrom(&widget);
    if (!(option.state & QStyle::State_HasFocus)) return;
    option.rect = area;
    option.backgroundColor = widget.palette().color(widget.backgroundRole());
    widget.style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, &widget);
}

} // namespace forms::detail
