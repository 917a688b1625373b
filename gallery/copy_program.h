#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace gallery {

// Why a new program may not be called name, or nothing when it may: a program's name is its
// folder, its namespace, its title and its CMake target, so it is letters and digits starting with
// a letter, no word C++ or CMake keeps for itself, and none of the names taken (compared without
// regard to case, as its desktop entry's name is).
std::optional<QString> nameRefusal(const QString& name, const QStringList& taken);

// The folder the user's own programs go in unless they choose another: ~/forms-programs.
QString defaultProjectFolder();

// What copyProgram made, or why it made nothing.
struct CopyOutcome {
    QString folder; // the copy's program folder; empty when nothing was written
    QString refusal;
};

// Copies the program folder at sourceFolder, the program oldName, into projectFolder as the program
// newName, renamed throughout: the folder, file names, namespace, title, CMake target and tests.
// Pictures it reads from a folder shared by several programs come with it. projectFolder becomes a
// CMake project of the user's programs (its CMakeLists.txt adds every program folder in it) when
// it is none yet. A name refused or taken, a folder that is another project or that holds the name
// already, or a failure on the way, writes nothing.
CopyOutcome copyProgram(const QString& sourceFolder, const QString& oldName, const QString& newName,
                        const QString& projectFolder, const QStringList& takenNames);

// Whether the folder is a project of programs that copyProgram made.
bool isProjectFolder(const QString& projectFolder);

} // namespace gallery
