#pragma once

#include <QColor>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTabWidget>
#include <QTextFormat>

class QLabel;
class QLineEdit;

namespace gallery {

// The property of the mark that showLines puts behind the lines it shows.
inline constexpr int shownLinesMark = QTextFormat::UserProperty + 1;

class CppHighlighter;

// How far apart two colours are to the eye, as the web's accessibility guidelines measure it:
// from 1 (the same) to 21 (black on white). Text reads well from 4.5.
double contrastOf(QColor a, QColor b);

// One source file as the gallery shows it: read-only, its lines numbered in the margin and wrapped
// at the view's width, so that no line is cut off, in the palette's colours.
class SourcePage : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit SourcePage(QWidget* parent = nullptr);

    // The colour and background of the line numbers.
    QColor numberColour() const;
    QColor marginColour() const;

signals:
    // Ctrl with the wheel: steps up (positive) or down.
    void zoomAsked(int steps);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    friend class LineNumbers;
    int marginWidth() const;
    void paintMargin(QPaintEvent* event);
    void placeMargin();

    QWidget* margin_;
    CppHighlighter* highlighter_;
    int wheelTurn_ = 0; // a part of a wheel step, from a fine-grained wheel or a touchpad
};

// A program's form and module files, one tab each, in the program's order with each header before
// its source, with C++ highlighting. The files are read when they are shown, not before. Ctrl+F
// finds in them (Enter and F3 for the next, with Shift for the one before); Ctrl with +, - or the
// wheel zooms them, and Ctrl+0 goes back to the standard size.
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

    // Points above or below the standard size of the source's font.
    int zoom() const { return zoom_; }
    void setZoom(int points);

    // Goes to the next (or, backward, the one before) place where the find field's text is, from the
    // cursor on, on through the other files and round; false when it is nowhere.
    bool findNext(bool backward = false);

signals:
    void zoomChanged(int points);

private:
    SourcePage* page(int index) const;
    void applyFont(SourcePage* page) const;
    void startFinding();

    int zoom_ = 0;
    QLineEdit* findField_;
    QLabel* findState_;
};

} // namespace gallery
