#include "source_view.h"

#include "catalogue.h"
#include "plain_file.h"

#include <QFileInfo>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSyntaxHighlighter>
#include <QTextBlock>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace gallery {

namespace {

// The file a page shows, as the program lists it.
constexpr const char* pathProperty = "sourcePath";

// Keywords, types, texts, numbers, comments and preprocessor lines of C++, in quiet colours.
class CppHighlighter : public QSyntaxHighlighter {
public:
    explicit CppHighlighter(QTextDocument* document) : QSyntaxHighlighter(document) {
        const auto format = [](QColor colour, bool bold = false, bool italic = false) {
            QTextCharFormat f;
            f.setForeground(colour);
            if (bold) f.setFontWeight(QFont::Bold);
            f.setFontItalic(italic);
            return f;
        };
        const QString keywords = QStringLiteral(
            "alignas|auto|bool|break|case|catch|char|class|const|constexpr|continue|default|delete|do|double|"
            "else|enum|explicit|extern|false|float|for|friend|if|inline|int|long|namespace|new|noexcept|"
            "nullptr|operator|override|private|protected|public|return|short|signed|sizeof|static|"
            "static_cast|struct|switch|template|this|throw|true|try|typename|unsigned|using|virtual|void|while");
        rules_.push_back(
            {QRegularExpression(QStringLiteral("\\b(%1)\\b").arg(keywords)), format(QColor(0x00, 0x00, 0xA0), true)});
        rules_.push_back(
            {QRegularExpression(QStringLiteral("\\bforms::\\w+|\\b(Variant|Integer|Long|Single|Double|String|"
                                               "VariantArray|True|False)\\b")),
             format(QColor(0x00, 0x70, 0x70))});
        rules_.push_back(
            {QRegularExpression(QStringLiteral("\\b\\d+(\\.\\d+)?([eE][-+]?\\d+)?[fFuUlL]*\\b|\\b0x[0-9A-Fa-f]+\\b")),
             format(QColor(0x90, 0x40, 0x00))});
        rules_.push_back({QRegularExpression(QStringLiteral("^\\s*#\\s*\\w+.*$")), format(QColor(0x80, 0x00, 0x80))});
        rules_.push_back({QRegularExpression(QStringLiteral("\"(\\\\.|[^\"\\\\])*\"|'(\\\\.|[^'\\\\])*'")),
                          format(QColor(0xA0, 0x10, 0x10))});
        comment_ = format(QColor(0x40, 0x80, 0x40), false, true);
    }

protected:
    void highlightBlock(const QString& text) override {
        for (const auto& [pattern, format] : rules_) {
            for (auto match = pattern.globalMatch(text); match.hasNext();) {
                const QRegularExpressionMatch found = match.next();
                setFormat(found.capturedStart(), found.capturedLength(), format);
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
                setFormat(start, text.size() - start, comment_);
                return;
            }
            const int end = text.indexOf(QStringLiteral("*/"), continuing ? start : start + 2);
            if (end < 0) {
                setFormat(start, text.size() - start, comment_);
                setCurrentBlockState(inBlockComment);
                return;
            }
            setFormat(start, end + 2 - start, comment_);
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

    std::vector<std::pair<QRegularExpression, QTextCharFormat>> rules_;
    QTextCharFormat comment_;
};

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

} // namespace

SourceView::SourceView(QWidget* parent) : QTabWidget(parent) { setDocumentMode(true); }

void SourceView::showFiles(const QStringList& files) {
    while (count() > 0) {
        QWidget* page = widget(0);
        removeTab(0);
        delete page;
    }
    for (const QString& path : inReadingOrder(files)) {
        auto* view = new QPlainTextEdit;
        view->setReadOnly(true);
        view->setLineWrapMode(QPlainTextEdit::NoWrap);
        view->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        view->setObjectName(QFileInfo(path).fileName());
        view->setProperty(pathProperty, path);
        // Read as the file is now, which need not be as it was when the program was listed.
        QString refusal;
        if (const std::unique_ptr<QFile> file = openPlainFile(path, maxSourceBytes, refusal)) {
            QString text = QString::fromUtf8(file->read(maxSourceBytes));
            text.remove(QLatin1Char('\r'));
            view->setPlainText(text);
            new CppHighlighter(view->document());
        } else {
            view->setPlainText(tr("This file cannot be read: %1\n(%2)").arg(path, refusal));
        }
        addTab(view, QFileInfo(path).fileName());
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
        // The end first and then the start, so that the start shows even when the whole does not fit.
        QTextCursor at(document);
        at.setPosition(marked.selectionEnd());
        page->setTextCursor(at);
        page->ensureCursorVisible();
        at.setPosition(marked.selectionStart());
        page->setTextCursor(at);
        page->ensureCursorVisible();
        return true;
    }
    return false;
}

} // namespace gallery
