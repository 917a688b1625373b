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
    QString shows;       // a few words, beside its name
    QString about;       // what it demonstrates
    QString tryThis;     // what to try in it
    QStringList sources; // its form and module files, absolute
    QString path;        // its executable, absolute
};

// The programs that have both a description and an executable in folder, by group in order and
// by name within a group. A description that lacks a name or a group is no program.
std::vector<Program> findPrograms(const QString& folder);

} // namespace gallery
