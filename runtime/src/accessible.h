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

} // namespace forms::detail
