// The runtime's painted widgets as assistive technology sees them: a role that says what each is,
// its name (set on the widget by its kind), its state as Qt reads it from the widget, and the
// access key of a label.

#include "accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

namespace forms::detail {

namespace {

constexpr const char* RoleProperty = "formsAccessibleRole";
constexpr const char* AccessKeyProperty = "formsAccessKey";

class PaintedInterface : public QAccessibleWidget {
public:
    PaintedInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Accelerator) return widget()->property(AccessKeyProperty).toString();
        return QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* paintedInterface(const QString&, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    const QVariant role = widget ? widget->property(RoleProperty) : QVariant();
    if (!role.isValid()) return nullptr;
    return new PaintedInterface(widget, static_cast<QAccessible::Role>(role.toInt()));
}

} // namespace

void describeAs(QWidget& widget, QAccessible::Role role) {
    // Installed with the first widget that needs it; Qt asks the newest factory first.
    static const bool installed = [] {
        QAccessible::installFactory(paintedInterface);
        return true;
    }();
    (void)installed;
    widget.setProperty(RoleProperty, static_cast<int>(role));
}

void describeAccessKey(QWidget& widget, const QString& key) { widget.setProperty(AccessKeyProperty, key); }

QString shownCaption(const QString& caption) {
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

} // namespace forms::detail
