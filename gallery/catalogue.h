#pragma once

#include <QString>

#include <span>
#include <vector>

namespace gallery {

// A group of programs as the gallery shows it, under one heading.
struct Subsystem {
    int number;
    const char *heading;
};

// One program of the suite: its executable's name and, in a few words, what it shows.
struct Program {
    const char *name;
    int subsystem;
    const char *shows;
};

// The subsystems in the order the gallery shows them.
std::span<const Subsystem> subsystems();

// Every program of the suite, grouped by subsystem in order.
std::span<const Program> programs();

struct BuiltProgram {
    const Program *program;
    QString path;  // absolute path of its executable
};

// The programs of the catalogue that have an executable file in folder, in catalogue order.
std::vector<BuiltProgram> builtPrograms(const QString &folder);

}  // namespace gallery
