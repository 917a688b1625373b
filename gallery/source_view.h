#pragma once

#include <QStringList>
#include <QTabWidget>

namespace gallery {

// A program's form and module files, one read-only tab each, in the program's order with each
// header before its source, with C++ highlighting. The files are read when they are shown, not before.
class SourceView : public QTabWidget {
    Q_OBJECT

public:
    explicit SourceView(QWidget* parent = nullptr);

    void showFiles(const QStringList& files);
};

} // namespace gallery
