// The runtime's painted widgets as assistive technology sees them: a role that says what each is,
// its name (set on the widget by its kind), its state as Qt reads it from the widget, and the
// access key of a label.

#include "accessible.h"

#include <QAccessibleWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

namespace forms::detail {

namespace {

constexpr const char* RoleProperty = "formsAccessibleRole";
constexpr const char* AccessKeyProperty = "formsAccessKey";
constexpr const char* DecorationProperty = "formsDecoration";

class PaintedInterface : public QAccessibleWidget {
public:
    PaintedInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QString text(QAccessible::Text kind) const override {
        if (kind == QAccessible::Accelerator) return widget()->property(AccessKeyProperty).toString();
        if (const auto* shows = dynamic_cast<const ShowsText*>(widget()); shows && kind == QAccessible::Name)
            return shows->shownText();
        return QAccessibleWidget::text(kind);
    }
    // The children Qt lists, without the decorations painted over the widget.
    int childCount() const override { return int(children().size()); }
    QAccessibleInterface* child(int index) const override {
        const std::vector<QAccessibleInterface*> shown = children();
        return index >= 0 && index < int(shown.size()) ? shown[index] : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        const std::vector<QAccessibleInterface*> shown = children();
        const auto at = std::find(shown.begin(), shown.end(), child);
        return at == shown.end() ? -1 : int(at - shown.begin());
    }

private:
    std::vector<QAccessibleInterface*> children() const {
        std::vector<QAccessibleInterface*> shown;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            if (child && !(child->object() && child->object()->property(DecorationProperty).toBool()))
                shown.push_back(child);
        }
        return shown;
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

void announceNewName(QWidget& widget) {
    if (!QAccessible::isActive()) return;
    QAccessibleEvent event(&widget, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&event);
}

void describeAsDecoration(QWidget& widget) { widget.setProperty(DecorationProperty, true); }

QString shownCaption(const QString& caption) {
    if (!caption.contains(QLatin1Char('&'))) return caption;
    QString shown;
    shown.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size()) ++i;
        shown += caption[i];
    }
    return shown;
}

} // namespace forms::detail
