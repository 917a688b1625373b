#include "catalogue.h"

#include <QStandardPaths>

#include <array>

namespace gallery {

namespace {

constexpr std::array<Subsystem, 4> subsystemTable{{
    {2, "Picture and window demos"},
    {3, "Control demos"},
    {4, "Drawing demos"},
    {5, "Dialog and language demos"},
}};

constexpr std::array<Program, 26> programTable{{
    {"Glintor", 2, "picture click"},
    {"Plumora", 2, "picture double-click"},
    {"Fetchly", 2, "picture loading"},
    {"Trivane", 2, "several windows"},
    {"Listora", 3, "combo box"},
    {"Radivo", 3, "option buttons"},
    {"Tickwen", 3, "check boxes"},
    {"Contora", 3, "shape control"},
    {"Slidehue", 3, "scroll bar colours"},
    {"Tooldeck", 3, "menu and toolbar"},
    {"Beeptick", 3, "timer"},
    {"Dotspray", 4, "random points"},
    {"Lullwheel", 4, "idle-time circles"},
    {"Scrawlo", 4, "mouse pencil"},
    {"Clickrim", 4, "click circles"},
    {"Tallyvo", 4, "counting loop"},
    {"Streakle", 4, "random line"},
    {"Huecycle", 4, "colour cycling"},
    {"Askalo", 5, "message boxes"},
    {"Numquery", 5, "input box"},
    {"Varlume", 5, "variable lifetime"},
    {"Slotvec", 5, "dynamic array"},
    {"Sumvoke", 5, "function"},
    {"Mulvoke", 5, "procedure"},
    {"Plainsum", 5, "implicit variable"},
    {"Haltera", 5, "interruptible loop"},
}};

}  // namespace

std::span<const Subsystem> subsystems() { return subsystemTable; }

std::span<const Program> programs() { return programTable; }

std::vector<BuiltProgram> builtPrograms(const QString &folder) {
    std::vector<BuiltProgram> built;
    for (const Program &program : programTable) {
        // findExecutable accepts only executable regular files and adds the platform's suffix where
        // there is one, so a stray data file or folder of the same name is not taken for a program.
        const QString path = QStandardPaths::findExecutable(QString::fromLatin1(program.name), {folder});
        if (!path.isEmpty()) {
            built.push_back({&program, path});
        }
    }
    return built;
}

}  // namespace gallery
