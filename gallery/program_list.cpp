#include "program_list.h"

namespace gallery {

ProgramList::ProgramList(QWidget* parent) : QTreeWidget(parent) {}

bool ProgramList::isProgramRow(const QModelIndex& index) const {
    return index.isValid() && (index.flags() & Qt::ItemIsSelectable);
}

QModelIndex ProgramList::nearestProgramRow(QModelIndex from, bool downward) const {
    while (from.isValid() && !isProgramRow(from)) {
        from = downward ? indexBelow(from) : indexAbove(from);
    }
    return from;
}

QModelIndex ProgramList::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) {
    const QModelIndex target = QTreeWidget::moveCursor(cursorAction, modifiers);
    if (isProgramRow(target)) {
        return target;
    }
    bool downward = false;
    switch (cursorAction) {
    case MoveDown:
    case MoveNext:
    case MoveHome:
    case MovePageDown:
        downward = true;
        break;
    case MoveUp:
    case MovePrevious:
    case MoveEnd:
    case MovePageUp:
        downward = false;
        break;
    case MoveLeft:
    case MoveRight:
        // Sideways the tree would step out to a heading; a program row has nowhere else to go.
        return currentIndex();
    }
    // A heading was hit: go on past it, or, at the end of the list, back to the nearest program.
    if (QModelIndex row = nearestProgramRow(target, downward); row.isValid()) {
        return row;
    }
    if (QModelIndex row = nearestProgramRow(target, !downward); row.isValid()) {
        return row;
    }
    return currentIndex();
}

} // namespace gallery
