#pragma once
// What a screen reader must be told of a program's shown forms, from their layouts and the
// controls' properties: one row for the window, each visible control and each entry of the menu
// bar. The program's own test reads the rows through Qt's accessibility in its process; the
// session test reads the same rows over AT-SPI, as a screen reader does.

#include <forms/forms.h>

#include <QAccessible>
#include <QJsonObject>
#include <QString>

#include <optional>
#include <string>
#include <vector>

class QObject;
class QWidget;

struct Told {
    // What shows it: the widget, or the menu bar's entry, which the menu bar holds.
    QObject* object = nullptr;
    QWidget* holder = nullptr;
    std::string control;
    // The roles it may show as, through Qt and over AT-SPI (a picture box docked as a toolbar is one).
    std::vector<QAccessible::Role> roles;
    std::vector<std::string> busRoles;
    QString name;
    // Its access key as a screen reader gives it, "alt+x"; empty for none.
    QString shortcut;
    // Whether the state below is told: a control's is; the window's and a menu entry's are not.
    bool stated = false;
    bool focusable = false;
    bool focused = false;
    bool enabled = true;
    std::optional<bool> checked;
    std::optional<bool> readOnly;
    struct Range {
        int value;
        int minimum;
        int maximum;
    };
    std::optional<Range> range;
};

// The rows of the form, shown now, with the control named focused holding the focus. On the
// program's thread.
std::vector<Told> toldOf(const forms::Form& form, const std::string& focused);

// The accessible object that tells the row's object, or none.
QAccessibleInterface* accessibleOf(const Told& row);

// A row as the session test reads it, with the way from the window's accessible object down to
// the row's through the children's indices.
QJsonObject toJson(const Told& row, const std::vector<int>& path);
