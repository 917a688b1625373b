#include "catalogue.h"

#include "plain_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <optional>
#include <variant>

namespace gallery {

namespace {

// A group without an order of its own comes after those with one.
constexpr int unorderedGroup = 1000;
constexpr int lastStep = 999;
// Bounds on what a description may make the gallery read, keep and show.
constexpr qint64 maxDescriptionBytes = 64 * 1024 * 1024;
constexpr qint64 maxLineBytes = 8192;
constexpr qsizetype maxNameChars = 64;
constexpr qsizetype maxHeadingChars = 80;   // Group, Shows
constexpr qsizetype maxSentenceChars = 600; // About, Try
constexpr qsizetype maxQuotedChars = 80;    // a value quoted in a reason
constexpr qsizetype maxSources = 32;

QString tr(const char* text) { return QCoreApplication::translate("gallery", text); }

// A value as the gallery shows it: control characters become blanks, and a long one is cut with a mark.
QString shownValue(QString value, qsizetype maxChars) {
    for (QChar& c : value)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return cutToLength(std::move(value), maxChars);
}

QString quoted(const QString& value) { return QLatin1Char('"') + shownValue(value, maxQuotedChars) + QLatin1Char('"'); }

// The next line, of at most maxLineBytes: the rest of a longer one is read past, never kept.
QByteArray nextLine(QIODevice& in, bool& cut) {
    QByteArray line = in.readLine(maxLineBytes);
    cut = false;
    while (!line.endsWith('\n') && !in.atEnd()) {
        cut = true;
        if (in.readLine(64 * 1024).endsWith('\n')) break;
    }
    return line;
}

bool isFileName(const QString& name) {
    return !name.isEmpty() && name.size() <= maxNameChars && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\')) && !name.contains(QLatin1String("..")) && name != QLatin1String(".") &&
           std::none_of(name.begin(), name.end(), [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Why the program's file is not one the gallery may run: an executable regular file of the folder,
// which only the user may change.
std::optional<QString> programRefusal(const QString& name, const QDir& beside) {
    const QString path = beside.absoluteFilePath(name);
    const QFileInfo file(path);
    if (file.isSymLink() || !file.isFile() || !file.isExecutable())
        return tr("%1 is not an executable program file beside it").arg(quoted(name));
    if (QString why; !keptByUser(path, why))
        return tr("the program %1 is not the user's alone: %2").arg(quoted(name), why);
    return std::nullopt;
}

// Why the source is not one the gallery may show: a regular file of bounded size in the program's
// source folder, where its link leads too. A source not there at all is shown as one that cannot be read.
std::optional<QString> sourceRefusal(const QString& source, const QString& name) {
    const QFileInfo file(source);
    const QString real = file.canonicalFilePath();
    if (file.dir().dirName() != name || (!real.isEmpty() && QFileInfo(real).dir().dirName() != name))
        return tr("its Source %1 is not in the source folder of %2").arg(quoted(source), quoted(name));
    if (const std::optional<QString> why = refusalOf(source, maxSourceBytes))
        return tr("its Source %1 cannot be shown: %2").arg(quoted(source), *why);
    return std::nullopt;
}

// The program the description describes, or why it describes none.
std::variant<Program, QString> readDescription(const QFileInfo& file) {
    QString why;
    if (!keptByUser(file.absoluteFilePath(), why)) return tr("it is not the user's alone: %1").arg(why);
    const std::unique_ptr<QFile> description = openPlainFile(file.absoluteFilePath(), maxDescriptionBytes, why);
    if (!description) return tr("it cannot be read: %1").arg(why);
    Program program{};
    program.groupOrder = unorderedGroup;
    const QDir beside = file.absoluteDir();
    QStringList sources;
    while (!description->atEnd()) {
        bool cut = false;
        const QString line = QString::fromUtf8(nextLine(*description, cut)).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || equals < 0) continue;
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1) + (cut ? QString(QChar(0x2026)) : QString());
        if (key == QLatin1String("Name")) {
            if (cut || !isFileName(value)) return tr("its Name %1 is not a file name in its folder").arg(quoted(value));
            program.name = value;
        } else if (key == QLatin1String("Group")) {
            program.group = shownValue(value, maxHeadingChars);
        } else if (key == QLatin1String("GroupOrder")) {
            bool number = false;
            const int order = value.toInt(&number);
            if (number && order >= 0) program.groupOrder = std::min(order, unorderedGroup);
        } else if (key == QLatin1String("Step")) {
            bool number = false;
            const int step = value.toInt(&number);
            if (number && step > 0 && step <= lastStep) program.step = step;
        } else if (key == QLatin1String("Shows")) {
            program.shows = shownValue(value, maxHeadingChars);
        } else if (key == QLatin1String("About")) {
            program.about = shownValue(value, maxSentenceChars);
        } else if (key == QLatin1String("Try")) {
            program.tryThis = shownValue(value, maxSentenceChars);
        } else if (key == QLatin1String("Source")) {
            if (cut) return tr("its Source %1 is too long a path").arg(quoted(value));
            if (sources.size() == maxSources) return tr("it names more than %1 sources").arg(maxSources);
            sources.append(QDir::cleanPath(beside.absoluteFilePath(value)));
        }
    }
    if (program.name.isEmpty()) return tr("it names no program");
    if (program.group.isEmpty()) return tr("it names no group");
    if (const std::optional<QString> refusal = programRefusal(program.name, beside)) return *refusal;
    for (const QString& source : std::as_const(sources))
        if (const std::optional<QString> refusal = sourceRefusal(source, program.name)) return *refusal;
    program.sources = sources;
    program.path = beside.absoluteFilePath(program.name);
    return program;
}

} // namespace

Catalogue findPrograms(const QString& folder) {
    Catalogue found;
    if (QString why; !keptByUser(folder, why)) {
        found.skipped.append(tr("Nothing is listed from %1: %2").arg(folder, why));
        return found;
    }
    // Chosen by their ending rather than by a name filter, whose pattern would be compiled for it.
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& file : entries) {
        if (!file.fileName().endsWith(QLatin1String(".program"), Qt::CaseInsensitive)) continue;
        std::variant<Program, QString> read = readDescription(file);
        if (auto* program = std::get_if<Program>(&read))
            found.programs.push_back(std::move(*program));
        else
            found.skipped.append(
                tr("%1: %2").arg(shownValue(file.fileName(), maxQuotedChars), std::get<QString>(read)));
    }
    std::sort(found.programs.begin(), found.programs.end(), [](const Program& a, const Program& b) {
        if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
        if (a.group != b.group) return a.group < b.group;
        return a.name < b.name;
    });
    return found;
}

} // namespace gallery
