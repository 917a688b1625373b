#include "source_view.h"

#include "catalogue.h"
#include "plain_file.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>
#include <QShortcut>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace gallery {

namespace {

// The file a page shows, as the program lists it.
constexpr const char* pathProperty = "sourcePath";

// Text reads well from this contrast to its background on.
constexpr double readableContrast = 4.5;
// The source's font is never made smaller than this, in points.
constexpr double smallestPoints = 5;
constexpr int largestZoom = 40;

double luminanceOf(QColor colour) {
    const auto linear = [](float channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
}

// A colour of the hue that reads on the background: dark on a light one, light on a dark one, its
// lightness moved away from the background's until the contrast is enough. Black or white always is.
QColor readableOn(QColor background, float hue, float saturation) {
    const bool onDark = contrastOf(Qt::white, background) > contrastOf(Qt::black, background);
    float lightness = onDark ? 0.72f : 0.36f;
    QColor colour = QColor::fromHslF(hue, saturation, lightness);
    while (contrastOf(colour, background) < readableContrast) {
        lightness = std::clamp(lightness + (onDark ? 0.01f : -0.01f), 0.0f, 1.0f);
        colour = QColor::fromHslF(hue, saturation, lightness);
    }
    return colour;
}

} // namespace

// Keywords, types, texts, numbers, comments and preprocessor lines of C++, each in a colour of its
// own made from the page's palette, so that each reads on the page's background, light or dark.
class CppHighlighter : public QSyntaxHighlighter {
public:
    explicit CppHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
        const QString keywords = QStringLiteral(
            "alignas|auto|bool|break|case|catch|char|class|const|constexpr|continue|default|delete|do|double|"
            "else|enum|explicit|extern|false|float|for|friend|if|inline|int|long|namespace|new|noexcept|"
            "nullptr|operator|override|private|protected|public|return|short|signed|sizeof|static|"
            "static_cast|struct|switch|template|this|throw|true|try|typename|unsigned|using|virtual|void|while");
        // Hues and saturations: blue keywords in bold, teal types, brown numbers, purple preprocessor
        // lines, red texts; the comments in a green italic.
        rules_.push_back({QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(keywords)), {0.64f, 0.9f}, true});
        rules_.push_back(
            {QRegularExpression(QStringLiteral("\\bforms::\\w+|\\b(Variant|Integer|Long|Single|Double|String|"
                                               "VariantArray|True|False)\\b")),
             {0.5f, 0.9f}});
        rules_.push_back(
            {QRegularExpression(QStringLiteral("\\b\\d+(\\.\\d+)?([eE][-+]?\\d+)?[fFuUlL]*\\b|\\b0x[0-9A-Fa-f]+\\b")),
             {0.07f, 0.9f}});
        rules_.push_back({QRegularExpression(QStringLiteral("^\\s*#\\s*\\w+.*$")), {0.8f, 0.7f}});
        rules_.push_back(
            {QRegularExpression(QStringLiteral("\"(\\\\.|[^\"\\\\])*\"|'(\\\\.|[^'\\\\])*'")), {0.0f, 0.8f}});
        comment_.hue = {0.33f, 0.6f};
        comment_.format.setFontItalic(true);
        for (Rule& rule : rules_)
            if (rule.bold) rule.format.setFontWeight(QFont::Bold);
    }

    // Colours every kind of token for the background and shows them again.
    void colourFor(QColor background) {
        for (Rule& rule : rules_) rule.format.setForeground(readableOn(background, rule.hue.hue, rule.hue.saturation));
        comment_.format.setForeground(readableOn(background, comment_.hue.hue, comment_.hue.saturation));
        rehighlight();
    }

protected:
    void highlightBlock(const QString& text) override {
        for (const Rule& rule : rules_) {
            for (auto match = rule.pattern.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                setFormat(found.capturedStart(), found.capturedLength(), rule.format);
            }
        }
        // Comments last, over anything inside them; a block comment may go on over several lines.
        bool continuing = previousBlockState() == inBlockComment;
        setCurrentBlockState(0);
        int at = 0;
        while (at < text.size()) {
            const int start = continuing ? at : nextCommentStart(text, at);
            if (start < 0) return;
            if (!continuing && text[start + 1] == QLatin1Char('/')) {
                setFormat(start, text.size() - start, comment_.format);
                return;
            }
            const int end = text.indexOf(QStringLiteral("*/"), continuing ? start : start + 2);
            if (end < 0) {
                setFormat(start, text.size() - start, comment_.format);
                setCurrentBlockState(inBlockComment);
                return;
            }
            setFormat(start, end + 2 - start, comment_.format);
            at = end + 2;
            continuing = false;
        }
    }

private:
    static constexpr int inBlockComment = 1;

    // Where the next comment begins, from position on, outside texts and characters in quotes.
    static int nextCommentStart(const QString& text, int from) {
        QChar quote;
        for (int i = from; i + 1 < text.size(); ++i) {
            const QChar c = text[i];
            if (!quote.isNull()) {
                if (c == QLatin1Char('\\'))
                    ++i;
                else if (c == quote)
                    quote = QChar();
            } else if (c == QLatin1Char('"') || c == QLatin1Char('\'')) {
                quote = c;
            } else if (c == QLatin1Char('/') && (text[i + 1] == QLatin1Char('/') || text[i + 1] == QLatin1Char('*'))) {
                return i;
            }
        }
        return -1;
    }

    struct Hue {
        float hue;
        float saturation;
    };
    struct Rule {
        QRegularExpression pattern;
        Hue hue;
        bool bold = false;
        QTextCharFormat format{};
    };
    struct Comment {
        Hue hue;
        QTextCharFormat format;
    };
    std::vector<Rule> rules_;
    Comment comment_;
};

namespace {

// One form or module after another, in the order the program lists them, each header (its layout)
// before its source (its handlers).
QStringList inReadingOrder(QStringList files) {
    QStringList units;
    for (const QString& file : files) {
        const QString unit = QFileInfo(file).completeBaseName();
        if (!units.contains(unit)) units.append(unit);
    }
    std::stable_sort(files.begin(), files.end(), [&units](const QString& a, const QString& b) {
        const QFileInfo fa(a), fb(b);
        const qsizetype ua = units.indexOf(fa.completeBaseName()), ub = units.indexOf(fb.completeBaseName());
        if (ua != ub) return ua < ub;
        return fa.suffix() == QLatin1String("h") && fb.suffix() != QLatin1String("h");
    });
    return files;
}

QFont sourceFont(int zoom) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSizeF(std::max(smallestPoints, font.pointSizeF() + zoom));
    return font;
}

} // namespace

double contrastOf(QColor a, QColor b) {
    const double first = luminanceOf(a), second = luminanceOf(b);
    return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The margin of a source page, where its line numbers are.
class LineNumbers : public QWidget {
public:
    explicit LineNumbers(SourcePage* page) : QWidget(page), page_(page) {}

protected:
    void paintEvent(QPaintEvent* event) override { page_->paintMargin(event); }

private:
    SourcePage* page_;
};

SourcePage::SourcePage(QWidget* parent)
    : QPlainTextEdit(parent), margin_(new LineNumbers(this)), highlighter_(new CppHighlighter(document())) {
    setReadOnly(true);
    // The keyboard moves a cursor through the text, to read and select it; Tab goes on to the next control.
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    setTabChangesFocus(true);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    connect(this, &QPlainTextEdit::blockCountChanged, this, &SourcePage::placeMargin);
    connect(this, &QPlainTextEdit::updateRequest, this, [this](const QRect& rect, int scrolled) {
        if (scrolled != 0)
            margin_->scroll(0, scrolled);
        else
            margin_->update(0, rect.y(), margin_->width(), rect.height());
    });
    highlighter_->colourFor(palette().color(QPalette::Base));
    placeMargin();
}

QColor SourcePage::marginColour() const { return palette().color(QPalette::Window); }

QColor SourcePage::numberColour() const { return readableOn(marginColour(), 0.0f, 0.0f); }

int SourcePage::marginWidth() const {
    int digits = 1;
    for (int lines = std::max(1, blockCount()); lines >= 10; lines /= 10) ++digits;
    const int padding = fontMetrics().horizontalAdvance(QLatin1Char('9'));
    return padding * (std::max(digits, 3) + 1);
}

void SourcePage::placeMargin() {
    setViewportMargins(marginWidth(), 0, 0, 0);
    const QRect inside = contentsRect();
    margin_->setGeometry(inside.left(), inside.top(), marginWidth(), inside.height());
    margin_->update();
}

void SourcePage::paintMargin(QPaintEvent* event) {
    QPainter painter(margin_);
    painter.fillRect(event->rect(), marginColour());
    painter.setPen(numberColour());
    painter.setFont(font());
    const int right = margin_->width() - fontMetrics().horizontalAdvance(QLatin1Char('9')) / 2;
    const int lineHeight = fontMetrics().height();
    // A wrapped line is numbered once, at its first row.
    for (QTextBlock block = firstVisibleBlock(); block.isValid(); block = block.next()) {
        const QRectF place = blockBoundingGeometry(block).translated(contentOffset());
        if (place.top() > event->rect().bottom()) break;
        if (block.isVisible() && place.bottom() >= event->rect().top())
            painter.drawText(0, qRound(place.top()), right, lineHeight, Qt::AlignRight,
                             QString::number(block.blockNumber() + 1));
    }
}

void SourcePage::resizeEvent(QResizeEvent* event) {
    QPlainTextEdit::resizeEvent(event);
    placeMargin();
}

void SourcePage::wheelEvent(QWheelEvent* event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        QPlainTextEdit::wheelEvent(event);
        return;
    }
    // One step for each notch of the wheel, however finely it reports its turn.
    constexpr int notch = 120;
    wheelTurn_ += event->angleDelta().y();
    if (const int steps = wheelTurn_ / notch; steps != 0) {
        wheelTurn_ -= steps * notch;
        emit zoomAsked(steps);
    }
    event->accept();
}

void SourcePage::changeEvent(QEvent* event) {
    QPlainTextEdit::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        highlighter_->colourFor(palette().color(QPalette::Base));
        margin_->update();
    } else if (event->type() == QEvent::FontChange) {
        placeMargin();
    }
}

SourceView::SourceView(QWidget* parent) : QTabWidget(parent), findField_(new QLineEdit), findState_(new QLabel) {
    setDocumentMode(true);
    setAccessibleName(tr("Source"));
    setAccessibleDescription(tr("The program's files, one tab each"));

    // An access key to the file shown, and the find field, in the corners of the file tabs.
    auto* heading = new QLabel(tr("So&urce:"));
    heading->setContentsMargins(4, 0, 4, 0);
    setCornerWidget(heading, Qt::TopLeftCorner);
    connect(this, &QTabWidget::currentChanged, heading, [this, heading] { heading->setBuddy(currentWidget()); });
    auto* finding = new QWidget;
    auto* findLayout = new QHBoxLayout(finding);
    findLayout->setContentsMargins(4, 0, 0, 0);
    auto* findLabel = new QLabel(tr("Fi&nd:"));
    findLabel->setBuddy(findField_);
    findField_->setObjectName(QStringLiteral("sourceFind"));
    findField_->setPlaceholderText(tr("in the source (Ctrl+F)"));
    findField_->setClearButtonEnabled(true);
    findField_->setAccessibleName(tr("Find in the source"));
    findField_->setAccessibleDescription(tr("Enter or F3 goes to the next place, Shift with it to the one before"));
    findState_->setObjectName(QStringLiteral("sourceFindState"));
    findState_->setTextFormat(Qt::PlainText);
    const auto arrow = [this](Qt::ArrowType direction, const QString& tip, bool backward) {
        auto* button = new QToolButton;
        button->setArrowType(direction);
        button->setAutoRaise(true);
        button->setToolTip(tip);
        button->setAccessibleName(tip);
        button->setFocusPolicy(Qt::NoFocus); // Enter and F3 do the same from the keyboard
        connect(button, &QToolButton::clicked, this, [this, backward] { findNext(backward); });
        return button;
    };
    findLayout->addWidget(findLabel);
    findLayout->addWidget(findField_);
    findLayout->addWidget(arrow(Qt::UpArrow, tr("Previous (Shift+F3)"), true));
    findLayout->addWidget(arrow(Qt::DownArrow, tr("Next (F3)"), false));
    findLayout->addWidget(findState_);
    setCornerWidget(finding, Qt::TopRightCorner);

    // Typing finds as it goes, from where the last find began.
    connect(findField_, &QLineEdit::textChanged, this, [this] {
        if (SourcePage* shown = page(currentIndex())) {
            QTextCursor from = shown->textCursor();
            from.setPosition(from.selectionStart());
            shown->setTextCursor(from);
        }
        findNext();
    });
    connect(findField_, &QLineEdit::returnPressed, this, [this] { findNext(); });
    const auto shortcut = [this](const QKeySequence& keys, QWidget* within, Qt::ShortcutContext context, auto act) {
        connect(new QShortcut(keys, within, nullptr, nullptr, context), &QShortcut::activated, this, act);
    };
    for (const QKeySequence& keys : {QKeySequence(Qt::SHIFT | Qt::Key_Return), QKeySequence(Qt::SHIFT | Qt::Key_Enter)})
        shortcut(keys, findField_, Qt::WidgetShortcut, [this] { findNext(true); });
    shortcut(QKeySequence(Qt::Key_Escape), findField_, Qt::WidgetShortcut, [this] {
        if (QWidget* shown = currentWidget()) shown->setFocus(Qt::ShortcutFocusReason);
    });
    // While the focus is in the source.
    constexpr auto within = Qt::WidgetWithChildrenShortcut;
    shortcut(QKeySequence::Find, this, within, [this] { startFinding(); });
    shortcut(QKeySequence::FindNext, this, within, [this] { findNext(); });
    shortcut(QKeySequence::FindPrevious, this, within, [this] { findNext(true); });
    for (const QKeySequence& keys : {QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)})
        shortcut(keys, this, within, [this] { setZoom(zoom_ + 1); });
    shortcut(QKeySequence::ZoomOut, this, within, [this] { setZoom(zoom_ - 1); });
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_0), this, within, [this] { setZoom(0); });
}

SourcePage* SourceView::page(int index) const { return qobject_cast<SourcePage*>(widget(index)); }

void SourceView::applyFont(SourcePage* page) const { page->setFont(sourceFont(zoom_)); }

void SourceView::setZoom(int points) {
    // No smaller than the smallest size, nor larger than anyone reads.
    const int smallest = static_cast<int>(std::ceil(smallestPoints - sourceFont(0).pointSizeF()));
    points = std::clamp(points, std::min(smallest, 0), largestZoom);
    if (points == zoom_) return;
    zoom_ = points;
    for (int i = 0; i < count(); ++i) applyFont(page(i));
    emit zoomChanged(zoom_);
}

void SourceView::startFinding() {
    // A word selected in the source is what to find.
    if (const SourcePage* shown = page(currentIndex())) {
        const QString selected = shown->textCursor().selectedText();
        if (!selected.isEmpty() && !selected.contains(QChar::ParagraphSeparator)) {
            const QSignalBlocker quiet(findField_);
            findField_->setText(selected);
        }
    }
    findField_->setFocus(Qt::ShortcutFocusReason);
    findField_->selectAll();
}

bool SourceView::findNext(bool backward) {
    const QString wanted = findField_->text();
    findState_->clear();
    if (wanted.isEmpty() || count() == 0) return false;
    const QTextDocument::FindFlags flags = backward ? QTextDocument::FindBackward : QTextDocument::FindFlags();
    // From the cursor to the end of this file (or its start, backward), then each other file whole,
    // then this one from the other end.
    for (int step = 0; step <= count(); ++step) {
        const int index = ((currentIndex() + (backward ? -step : step)) % count() + count()) % count();
        SourcePage* searched = page(index);
        if (searched == nullptr) continue;
        QTextCursor from = searched->textCursor();
        if (step > 0) {
            from = QTextCursor(searched->document());
            if (backward) from.movePosition(QTextCursor::End);
        }
        const QTextCursor found = searched->document()->find(wanted, from, flags);
        if (found.isNull()) continue;
        setCurrentIndex(index);
        searched->setTextCursor(found);
        searched->centerCursor();
        return true;
    }
    findState_->setText(tr("Not found"));
    return false;
}

void SourceView::showFiles(const QStringList& files) {
    while (count() > 0) {
        QWidget* shown = widget(0);
        removeTab(0);
        delete shown;
    }
    for (const QString& path : inReadingOrder(files)) {
        auto* view = new SourcePage;
        applyFont(view);
        const QString name = QFileInfo(path).fileName();
        view->setObjectName(name);
        view->setAccessibleName(tr("Source of %1").arg(name));
        connect(view, &SourcePage::zoomAsked, this, [this](int steps) { setZoom(zoom_ + steps); });
        view->setProperty(pathProperty, path);
        // Read as the file is now, which need not be as it was when the program was listed.
        QString refusal;
        if (const std::unique_ptr<QFile> file = openPlainFile(path, maxSourceBytes, refusal)) {
            QString text = QString::fromUtf8(file->read(maxSourceBytes));
            text.remove(QLatin1Char('\r'));
            view->setPlainText(text);
        } else {
            view->setPlainText(tr("This file cannot be read: %1\n(%2)").arg(path, refusal));
        }
        addTab(view, name);
        setTabToolTip(count() - 1, Qt::convertFromPlainText(path));
    }
}

QString SourceView::textOf(const QString& path) const {
    for (int i = 0; i < count(); ++i)
        if (auto* page = qobject_cast<QPlainTextEdit*>(widget(i)); page && page->property(pathProperty) == path)
            return page->toPlainText();
    return {};
}

bool SourceView::showLines(const QString& path, int first, int last) {
    for (int i = 0; i < count(); ++i) {
        auto* page = qobject_cast<QPlainTextEdit*>(widget(i));
        if (page == nullptr || page->property(pathProperty) != path) continue;
        setCurrentIndex(i);
        QTextDocument* document = page->document();
        const QTextBlock from = document->findBlockByNumber(first);
        const QTextBlock to = document->findBlockByNumber(std::max(first, last));
        if (!from.isValid()) return false;
        QTextCursor marked(from);
        marked.setPosition(to.isValid() ? to.position() + to.length() - 1 : from.position(), QTextCursor::KeepAnchor);
        // A quiet mark behind the text, in the palette's selection colour, so that every colour of the
        // source still reads on it.
        QTextEdit::ExtraSelection mark;
        mark.cursor = marked;
        QColor behind = page->palette().color(QPalette::Highlight);
        behind.setAlphaF(0.25f);
        mark.format.setBackground(behind);
        mark.format.setProperty(QTextFormat::FullWidthSelection, true);
        mark.format.setProperty(shownLinesMark, true);
        // Any other mark of the page's stays; the lines shown before do not.
        QList<QTextEdit::ExtraSelection> marks;
        for (const QTextEdit::ExtraSelection& other : page->extraSelections())
            if (!other.format.hasProperty(shownLinesMark)) marks.append(other);
        marks.append(mark);
        page->setExtraSelections(marks);
        // Near the top, a few lines of what comes before it above (its comment, often), so that as
        // much of it shows as can; once more when the page has been laid out, if it is shown only now.
        const auto scroll = [page, start = marked.selectionStart()] {
            constexpr int linesAbove = 3;
            QScrollBar* bar = page->verticalScrollBar();
            bar->setValue(bar->maximum());
            QTextCursor at(page->document());
            at.setPosition(start);
            page->setTextCursor(at);
            page->ensureCursorVisible();
            bar->setValue(std::max(bar->minimum(), bar->value() - linesAbove));
        };
        scroll();
        QTimer::singleShot(0, page, scroll);
        return true;
    }
    return false;
}

} // namespace gallery
