#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace gallery {

// One program as the gallery finds it: an executable with a description file beside it, which
// the build writes from the program's CMake call (<Name>.program, lines of Key=Value).
struct Program {
    QString name;
    QString group;       // the heading it is listed under
    int groupOrder;      // the headings' order
    int step;            // its place in the suggested order of learning, from 1; 0 when it has none
    QString shows;       // a few words, beside its name
    QString about;       // what it demonstrates
    QString tryThis;     // what to try in it
    QStringList sources; // its form and module files, absolute
    QString path;        // its executable, absolute
};

struct Catalogue {
    // By group in order and by name within a group.
    std::vector<Program> programs;
    // Each description not listed, and why.
    QStringList skipped;
};

// A description is plain data, whoever wrote it: its texts are cut to a bounded length with a
// mark, its Name must be an executable program file in the same folder, and its sources regular
// files of bounded size in the program's source folder, a folder named after it. A description
// that breaks a rule, or lacks a name or a group, is no program. Nothing is listed from a folder
// that others may change.
Catalogue findPrograms(const QString& folder);

// The most a source file may hold for the gallery to show it.
inline constexpr qint64 maxSourceBytes = 512 * 1024;

} // namespace gallery
