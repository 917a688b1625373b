#pragma once

#include <QTreeWidget>

namespace gallery {

// The list of programs under their subsystem headings. The headings cannot be selected, so the
// keyboard cursor steps over them and always rests on a program.
class ProgramList : public QTreeWidget {
    Q_OBJECT

public:
    explicit ProgramList(QWidget* parent = nullptr);

protected:
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;

private:
    bool isProgramRow(const QModelIndex& index) const;
    QModelIndex nearestProgramRow(QModelIndex from, bool downward) const;
};

} // namespace gallery
