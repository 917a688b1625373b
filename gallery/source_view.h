#pragma once

#include <QStringList>
#include <QTabWidget>
#include <QTextFormat>

namespace gallery {

// The property of the mark that showLines puts behind the lines it shows.
inline constexpr int shownLinesMark = QTextFormat::UserProperty + 1;

// A program's form and module files, one read-only tab each, in the program's order with each
// header before its source, with C++ highlighting. The files are read when they are shown, not before.
class SourceView : public QTabWidget {
    Q_OBJECT

public:
    explicit SourceView(QWidget* parent = nullptr);

    void showFiles(const QStringList& files);

    // The text shown for that file, or a null string when it is not shown.
    QString textOf(const QString& path) const;
    // Makes that file's tab current and marks its lines from first to last (counted from 0), scrolled
    // so that they show, with the cursor at the first; false when the file is not shown.
    bool showLines(const QString& path, int first, int last);
};

} // namespace gallery
