#pragma once
// What assistive technology learns of the widgets the runtime paints itself: their role, and the
// access key that a caption gives. Qt's own controls tell it theirs.

#include <QAccessible>
#include <QString>

class QWidget;

namespace forms::detail {

void describeAs(QWidget& widget, QAccessible::Role role);
void describeAccessKey(QWidget& widget, const QString& key);
// A widget that only paints over its parent (a focus mark), which assistive technology passes over.
void describeAsDecoration(QWidget& widget);

// The text a caption shows: without the ampersand that marks its access key, "&&" as "&".
QString shownCaption(const QString& caption);

// A painted widget named by the text it shows, which assistive technology reads when it asks:
// a caption that changes on every pass of a loop is not copied into the widget's name each time.
class ShowsText {
public:
    virtual QString shownText() const = 0;

protected:
    ~ShowsText() = default;
};
// Tells assistive technology, when one listens, that the widget's name changed.
void announceNewName(QWidget& widget);

} // namespace forms::detail
