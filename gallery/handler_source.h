#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace gallery {

// Where a handler is defined: its file, and its first and last lines, counted from 0.
struct SourcePlace {
    QString path;
    int first;
    int last;
};

// Finds the definition of the handler a trace names, Form1.cmdStart_Click, among a program's
// sources, as textOf gives them: the form's class is the one whose layout gives the form that
// name, and the function is the one the class wires to that control's event (named as the event,
// unless the wiring says otherwise). An empty name stands for the code outside any handler: the
// program's start-up procedure Main, when it has one.
std::optional<SourcePlace> findHandler(const QStringList& sources, const std::function<QString(const QString&)>& textOf,
                                       const QString& handler);

} // namespace gallery
