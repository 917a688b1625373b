#include "handler_source.h"

#include <QRegularExpression>

namespace gallery {

namespace {

QString escaped(const QString& name) { return QRegularExpression::escape(name); }

int lineOf(const QString& text, qsizetype position) { return static_cast<int>(text.left(position).count(u'\n')); }

// Where the body that opens at the first brace from position on closes, texts, characters and
// comments passed over; -1 when it does not.
qsizetype bodyEnd(const QString& text, qsizetype position) {
    int depth = 0;
    for (qsizetype i = position; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'"' || c == u'\'') {
            for (++i; i < text.size() && text[i] != c; ++i)
                if (text[i] == u'\\') ++i;
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'/') {
            i = text.indexOf(u'\n', i);
            if (i < 0) return -1;
        } else if (c == u'/' && i + 1 < text.size() && text[i + 1] == u'*') {
            i = text.indexOf(QLatin1String("*/"), i + 2);
            if (i < 0) return -1;
            ++i;
        } else if (c == u'{') {
            ++depth;
        } else if (c == u'}' && --depth == 0) {
            return i;
        }
    }
    return -1;
}

} // namespace

// The first definition that the pattern finds, with the body that follows it.
std::optional<SourcePlace> definition(const QStringList& sources, const std::function<QString(const QString&)>& textOf,
                                      const QRegularExpression& defined) {
    for (const QString& path : sources) {
        const QString text = textOf(path);
        const QRegularExpressionMatch found = defined.match(text);
        if (!found.hasMatch()) continue;
        const qsizetype end = bodyEnd(text, found.capturedEnd());
        if (end < 0) continue;
        return SourcePlace{path, lineOf(text, found.capturedStart()), lineOf(text, end)};
    }
    return std::nullopt;
}

std::optional<SourcePlace> findHandler(const QStringList& sources, const std::function<QString(const QString&)>& textOf,
                                       const QString& handler) {
    // Outside any handler, a program that starts from a procedure of its own runs that procedure.
    if (handler.isEmpty())
        return definition(sources, textOf,
                          QRegularExpression(QStringLiteral("^[^\\n;{}()]*\\bvoid\\s+Main\\s*\\(\\s*\\)"),
                                             QRegularExpression::MultilineOption));
    const qsizetype dot = handler.indexOf(u'.');
    const qsizetype underscore = handler.lastIndexOf(u'_');
    if (dot <= 0 || underscore <= dot + 1) return std::nullopt;
    const QString form = handler.left(dot);
    const QString control = handler.mid(dot + 1, underscore - dot - 1);
    const QString event = handler.mid(underscore + 1);
    QString function = handler.mid(dot + 1);

    // The class that lays out the form of that name, and what it wires to the event.
    const QRegularExpression named(QStringLiteral("\\.Name\\s*=\\s*\"%1\"").arg(escaped(form)));
    const QRegularExpression classes(QStringLiteral("\\bclass\\s+(\\w+)\\s*(final\\s*)?:[^{;]*\\bForm\\b"));
    QString formClass = form;
    for (const QString& path : sources) {
        const QString text = textOf(path);
        const QRegularExpressionMatch name = named.match(text);
        if (!name.hasMatch()) continue;
        QString found;
        for (auto match = classes.globalMatch(text); match.hasNext();) {
            const QRegularExpressionMatch candidate = match.next();
            if (candidate.capturedStart() > name.capturedStart()) break;
            found = candidate.captured(1);
        }
        if (found.isEmpty()) continue;
        formClass = found;
        const QString source = control == QLatin1String("Form")
                                   ? QStringLiteral("(?<![\\w.])")
                                   : QStringLiteral("\\b%1\\s*\\.\\s*").arg(escaped(control));
        const QRegularExpression wired(
            QStringLiteral("%1%2\\s*=\\s*&\\s*%3::(\\w+)").arg(source, escaped(event), escaped(formClass)));
        if (const QRegularExpressionMatch wiring = wired.match(text, name.capturedStart()); wiring.hasMatch())
            function = wiring.captured(1);
        break;
    }

    // Its definition: the class's function at the start of a line, with the body that follows.
    return definition(
        sources, textOf,
        QRegularExpression(
            QStringLiteral("^[^\\n;{}()]*\\b%1\\s*::\\s*%2\\s*\\(").arg(escaped(formClass), escaped(function)),
            QRegularExpression::MultilineOption));
}

} // namespace gallery
