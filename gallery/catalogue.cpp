#include "catalogue.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <optional>

namespace gallery {

namespace {

// A group without an order of its own comes after those with one.
constexpr int unorderedGroup = 1000;

std::optional<Program> readDescription(const QFileInfo& file) {
    QFile description(file.absoluteFilePath());
    if (!description.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return std::nullopt;
    }
    Program program{};
    program.groupOrder = unorderedGroup;
    const QDir beside = file.absoluteDir();
    while (!description.atEnd()) {
        const QString line = QString::fromUtf8(description.readLine()).trimmed();
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (line.startsWith(QLatin1Char('#')) || equals < 0) {
            continue;
        }
        const QString key = line.left(equals);
        const QString value = line.mid(equals + 1);
        if (key == QLatin1String("Name"))
            program.name = value;
        else if (key == QLatin1String("Group"))
            program.group = value;
        else if (key == QLatin1String("GroupOrder"))
            program.groupOrder = value.toInt();
        else if (key == QLatin1String("Shows"))
            program.shows = value;
        else if (key == QLatin1String("About"))
            program.about = value;
        else if (key == QLatin1String("Try"))
            program.tryThis = value;
        else if (key == QLatin1String("Source"))
            program.sources.append(QDir::cleanPath(beside.absoluteFilePath(value)));
    }
    if (program.name.isEmpty() || program.group.isEmpty()) {
        return std::nullopt;
    }
    // findExecutable accepts only executable regular files, so a stray data file or folder of the
    // program's name is not taken for the program.
    program.path = QStandardPaths::findExecutable(program.name, {beside.absolutePath()});
    if (program.path.isEmpty()) {
        return std::nullopt;
    }
    return program;
}

} // namespace

std::vector<Program> findPrograms(const QString& folder) {
    std::vector<Program> found;
    const QFileInfoList descriptions =
        QDir(folder).entryInfoList({QStringLiteral("*.program")}, QDir::Files | QDir::Readable);
    for (const QFileInfo& file : descriptions) {
        if (std::optional<Program> program = readDescription(file)) {
            found.push_back(std::move(*program));
        }
    }
    std::sort(found.begin(), found.end(), [](const Program& a, const Program& b) {
        if (a.groupOrder != b.groupOrder) return a.groupOrder < b.groupOrder;
        if (a.group != b.group) return a.group < b.group;
        return a.name < b.name;
    });
    return found;
}

} // namespace gallery
