#pragma once

#include "launcher.h"

#include <QWidget>

class QLabel;
class QTreeWidgetItem;

namespace gallery {

class ProgramList;

// The suite's launcher: lists the programs built into one folder, grouped by subsystem, and starts
// the one the user picks.
class GalleryWindow : public QWidget {
    Q_OBJECT

public:
    GalleryWindow(const QString &programFolder, Starter start, QWidget *parent = nullptr);

private:
    void fillList(const QString &programFolder);
    void startProgramOf(const QTreeWidgetItem *item);

    Starter start_;
    ProgramList *list_;
    QLabel *hint_;
    QLabel *emptyNotice_;
};

}  // namespace gallery
