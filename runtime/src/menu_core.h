#pragma once

#include <QAction>
#include <QMenu>
#include <QPointer>

namespace forms::detail {

// An entry of the menu bar owns the drop-down it opens; an item is an action in its entry's drop-down.
class MenuCore {
public:
    QPointer<QMenu> menu;
    QPointer<QAction> action;
    bool checked = false;
};

} // namespace forms::detail
