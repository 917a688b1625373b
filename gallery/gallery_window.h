#pragma once

#include "catalogue.h"
#include "launcher.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSplitter;
class QStatusBar;
class QTreeWidgetItem;

namespace gallery {

class MyPrograms;
class PreviewMaker;
class ProgramList;
class SourceView;
class TracePanel;

// The suite's gallery: lists the programs it finds in one folder, grouped, and shows for the chosen
// one what it demonstrates and what to try, a picture of its window and its source; it starts the
// program the user picks, with or without its trace beside the source. It opens within the screen's
// room, and remembers its size, its splitters, the program last chosen and the source's zoom.
class GalleryWindow : public QWidget {
    Q_OBJECT

public:
    // Previews are kept in cacheFolder.
    GalleryWindow(const QString& programFolder, Starter start, const QString& cacheFolder, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void fillList(const QString& programFolder);
    void showSkipped(const QStringList& skipped);
    const Program* programOf(const QTreeWidgetItem* item) const;
    QTreeWidgetItem* rowOf(const QString& programPath) const;
    void showProgram(const QTreeWidgetItem* item);
    void readProgram(const QTreeWidgetItem* item);
    void filterList(const QString& text);
    void restoreSettings();
    void keepOnScreen();
    void showPreview(const QString& programPath, const QImage& picture);
    void startProgramOf(const QTreeWidgetItem* item, bool traced, bool stepping = false);
    void step();
    void runOn();
    // Shows in the source the definition of a handler of that program, named as the trace names it.
    void showHandler(const QString& programPath, const QString& handler);

    Starter start_;
    std::vector<Program> programs_;
    QLineEdit* search_;
    QLabel* noMatch_;
    ProgramList* list_;
    QSplitter* browser_; // the list beside the details, hidden while there is nothing to list
    QSplitter* reading_; // the source beside the trace
    QLabel* hint_;
    QLabel* emptyNotice_;
    QSplitter* details_; // what the program is, above its source and trace
    QLabel* title_;
    QLabel* about_;
    QLabel* tryThis_;
    QPushButton* startButton_;
    QPushButton* traceButton_;
    QComboBox* speed_;
    QPushButton* stepButton_;
    QPushButton* runButton_;
    QLabel* status_;
    QStatusBar* statusBar_;
    QLabel* skipped_; // the descriptions not listed, and why
    QLabel* preview_;
    SourceView* sources_;
    TracePanel* trace_;
    PreviewMaker* previews_;
    bool painted_ = false; // the sources and the pictures wait for the first paint
    bool framed_ = false;  // the window manager has told the frame it puts round the window
    QString programFolder_;
    MyPrograms* myPrograms_; // the user's own programs, copies of the suite's
};

} // namespace gallery
