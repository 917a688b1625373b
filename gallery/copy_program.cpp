/*
 * Checks a proposed name, then turns one program folder into a renamed copy inside a CMake project
 * of the user's programs. copyProgram first runs the checks that need no writing and gathers the
 * list of files, with their new relative paths, in memory. Only then does it make the project
 * folder, fill a temporary folder inside it, add the project's list if there is none, and rename
 * the temporary folder to its final name. That rename comes last, so a program folder appears
 * under its name only when its files are complete. The first line of the project's list is the
 * mark by which isProjectFolder knows the project again later.
 */
#include "copy_program.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <vector>

namespace gallery {

namespace {

constexpr qsizetype maxNameChars = 40;
// A program folder is small; anything larger is not one to copy.
constexpr qint64 maxCopyBytes = 16 * 1024 * 1024;
constexpr int maxCopyFiles = 200;

// The functions here belong to no QObject class, so they look up their texts under the fixed
// context "gallery".
QString tr(const char* text) { return QCoreApplication::translate("gallery", text); }

// Words a namespace or class cannot take: C++'s keywords and alternative tokens, the names the
// compiler or the C library define as macros, and the namespaces a program's code reaches.
const QStringList& cppReserved() {
    static const QStringList words{
        "alignas", "alignof", "and", "and_eq", "asm", "auto", "bitand", "bitor", "bool", "break", "case", "catch",
        "char", "char8_t", "char16_t", "char32_t", "class", "compl", "concept", "const", "consteval", "constexpr",
        "constinit", "const_cast", "continue", "co_await", "co_return", "co_yield", "decltype", "default", "delete",
        "do", "double", "dynamic_cast", "else", "enum", "explicit", "export", "extern", "false", "final", "float",
        "for", "friend", "goto", "if", "import", "inline", "int", "long", "module", "mutable", "namespace", "new",
        "noexcept", "not", "not_eq", "nullptr", "operator", "or", "or_eq", "override", "private", "protected", "public",
        "register", "reinterpret_cast", "requires", "return", "short", "signed", "sizeof", "static", "static_assert",
        "static_cast", "struct", "switch", "template", "this", "thread_local", "throw", "true", "try", "typedef",
        "typeid", "typename", "union", "unsigned", "using", "virtual", "void", "volatile", "wchar_t", "while", "xor",
        "xor_eq",
        // macros of the compiler (in its GNU dialect, which CMake asks for unless told otherwise) and of C
        "linux", "unix", "i386", "NULL", "EOF", "BUFSIZ", "FILENAME_MAX", "assert", "errno", "stdin", "stdout",
        "stderr", "offsetof", "setjmp", "va_arg", "va_start", "va_end", "va_copy",
        // namespaces a program's code and its tests use
        "forms", "std", "testing", "detail", "gtest", "Qt", "main"};
    return words;
}

// Targets and folder names CMake or the project of the user's programs keeps for itself; any case.
const QStringList& cmakeReserved() {
    static const QStringList words{"all",        "clean",         "help",           "install",
                                   "test",       "package",       "package_source", "depend",
                                   "edit_cache", "rebuild_cache", "ALL_BUILD",      "ZERO_CHECK",
                                   "RUN_TESTS",  "INSTALL",       "uninstall",      "list_install_components",
                                   "CMakeFiles", "build",         "Forms",          "MyPrograms"};
    return words;
}

// False for an empty list, so a caller with no names to avoid can pass one.
bool containsIgnoringCase(const QStringList& names, const QString& name) {
    return std::any_of(names.begin(), names.end(),
                       [&](const QString& taken) { return taken.compare(name, Qt::CaseInsensitive) == 0; });
}

// Files whose text names the program; the rest (pictures, icons) are copied as they are.
bool isText(const QFileInfo& file) {
    // Only the part after the last dot counts: "config.h.in" is text by its "in", and a file
    // without a suffix is copied byte for byte.
    static const QStringList suffixes{"cpp", "h", "hpp", "cc", "txt", "cmake", "md", "in"};
    return suffixes.contains(file.suffix(), Qt::CaseInsensitive);
}

// Every spelling of the old name, as written, in lower case and in capitals, becomes the new name
// spelt the same way, in one pass, so that a new name holding the old one is not renamed twice.
QString renamed(const QString& text, const QString& oldName, const QString& newName) {
    // The old name is matched inside longer words too. With Clock becoming Timer, "ClockForm",
    // "clock_test" and "CLOCK_H" turn into "TimerForm", "timer_test" and "TIMER_H", while a mixed
    // spelling such as "cLock" stays as it is.
    const QRegularExpression spellings(QStringLiteral("%1|%2|%3")
                                           .arg(QRegularExpression::escape(oldName),
                                                QRegularExpression::escape(oldName.toLower()),
                                                QRegularExpression::escape(oldName.toUpper())));
    QString result;
    qsizetype from = 0;
    for (QRegularExpressionMatchIterator it = spellings.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        // The text between matches is carried over untouched, and the replacement goes into
        // result, which is never searched. So Clock becoming ClockTwo gives "ClockTwo", not
        // "ClockTwoTwo".
        result += text.mid(from, match.capturedStart() - from);
        const QString found = match.captured();
        // The spelling as written is tested first: for an old name that is all lower case or all
        // capitals, two spellings coincide, and the new name is then used exactly as typed.
        result += found == oldName ? newName : found == oldName.toLower() ? newName.toLower() : newName.toUpper();
        from = match.capturedEnd();
    }
    return result + text.mid(from);
}

// isProjectFolder compares this line whole. Change its wording and projects made with the old
// wording are taken for foreign ones, so copyProgram refuses to add to them.
const QString projectMark =
    QStringLiteral("# Programs of one's own, made by the Forms Suite gallery's \"Copy this program\".");

// The project that holds the user's programs: every folder in it with a CMakeLists.txt is one.
QByteArray projectList() {
    // The raw string opens with a line break, which leaves the mark alone on the first line, where
    // isProjectFolder reads it.
    return (projectMark + QStringLiteral(R"(
# Build them with: cmake -S . -B build -DCMAKE_PREFIX_PATH=<the suite's install prefix>; cmake --build build
cmake_minimum_required(VERSION 3.25)
project(MyPrograms LANGUAGES CXX)

# The runtime, its test driver and forms_add_program().
find_package(Forms 1 CONFIG REQUIRED)
enable_testing()

file(GLOB program_lists RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} CONFIGURE_DEPENDS */CMakeLists.txt)
foreach(list IN LISTS program_lists)
  get_filename_component(folder ${list} DIRECTORY)
  add_subdirectory(${folder})
endforeach()
)"))
        .toUtf8();
}

// QSaveFile writes to a temporary file and puts it in place at commit, so a short write or a full
// disk leaves no half-written file at path.
bool writeFile(const QString& path, const QByteArray& content) {
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit();
}

// One file of the copy, planned before anything is written. Its target may contain subfolders,
// which copyProgram makes as it reaches them.
struct FileToCopy {
    QString from;
    QString to; // relative to the copy's folder
};

} // namespace

std::optional<QString> nameRefusal(const QString& name, const QStringList& taken) {
    if (name.isEmpty()) return tr("Give the copy a name.");
    if (name.size() > maxNameChars)
        return tr("The name is too long: a program's name has at most %1 letters and digits.").arg(maxNameChars);
    static const QRegularExpression programName(QStringLiteral("^[A-Za-z][A-Za-z0-9]*$"));
    if (!programName.match(name).hasMatch())
        return tr("\"%1\" cannot name a program: use letters and digits only, starting with a letter, since the "
                  "name is the program's folder, namespace and CMake target.")
            .arg(name);
    // C++ words are compared by case, CMake's are not: "Class" is allowed and "class" refused, but
    // "Build" is refused as well as "build".
    if (cppReserved().contains(name) || containsIgnoringCase(cmakeReserved(), name))
        return tr("\"%1\" is a word that C++ or CMake keeps for itself: choose another name.").arg(name);
    if (containsIgnoringCase(taken, name))
        return tr("There is a program called %1 already: choose another name.").arg(name);
    return std::nullopt;
}

QString defaultProjectFolder() { return QDir::home().absoluteFilePath(QStringLiteral("forms-programs")); }

// A missing or unreadable list gives false. Trimming drops the line's ending, so the comparison is
// with the mark alone.
bool isProjectFolder(const QString& projectFolder) {
    QFile list(QDir(projectFolder).absoluteFilePath(QStringLiteral("CMakeLists.txt")));
    return list.open(QIODevice::ReadOnly) && QString::fromUtf8(list.readLine()).trimmed() == projectMark;
}

CopyOutcome copyProgram(const QString& sourceFolder, const QString& oldName, const QString& newName,
                        const QString& projectFolder, const QStringList& takenNames) {
    if (const std::optional<QString> refusal = nameRefusal(newName, takenNames)) return {{}, *refusal};
    const QDir source(sourceFolder);
    QFile sourceList(source.absoluteFilePath(QStringLiteral("CMakeLists.txt")));
    const QString sourceListText =
        sourceList.open(QIODevice::ReadOnly) ? QString::fromUtf8(sourceList.read(maxCopyBytes)) : QString();
    // The space after the name ends it: a search for Clock does not accept a list that makes
    // ClockTwo. A list that could not be opened was read as empty text, and is refused here too.
    if (!sourceListText.contains(QStringLiteral("forms_add_program(%1 ").arg(oldName)))
        return {{},
                tr("%1 cannot be copied: its folder %2 holds no CMakeLists.txt that makes it.")
                    .arg(oldName, QDir::toNativeSeparators(sourceFolder))};
    // A relative path would depend on the folder the gallery happened to be started from.
    if (projectFolder.isEmpty() || QDir::isRelativePath(projectFolder))
        return {{}, tr("Choose a folder for the copy by its whole path.")};
    const QDir project(QDir::cleanPath(projectFolder));
    const QFileInfo projectInfo(project.path());
    if (projectInfo.exists() && !projectInfo.isDir())
        return {{}, tr("%1 is a file, not a folder.").arg(QDir::toNativeSeparators(project.path()))};
    // Also true when the project folder does not exist yet. An existing folder without a
    // CMakeLists.txt is accepted and becomes a project.
    const bool listWanted = !QFileInfo::exists(project.absoluteFilePath(QStringLiteral("CMakeLists.txt")));
    if (!listWanted && !isProjectFolder(project.path()))
        return {{},
                tr("%1 is a CMake project of its own: choose another folder, or an empty one.")
                    .arg(QDir::toNativeSeparators(project.path()))};
    // Case is ignored, so "clock" is refused beside "Clock", as the two would be one folder on
    // some file systems. A folder that does not exist yet lists nothing and passes.
    if (containsIgnoringCase(project.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                             newName))
        return {{},
                tr("The folder %1 holds a %2 already: choose another name or folder.")
                    .arg(QDir::toNativeSeparators(project.path()), newName)};

    // What the copy is made of, read before anything is written.
    std::vector<FileToCopy> files;
    qint64 bytes = 0;
    // Symbolic links are left out, so the walk does not bring in files from outside the program's
    // folder.
    for (QDirIterator it(source.path(), QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories); it.hasNext();) {
        const QFileInfo file(it.next());
        bytes += file.size();
        files.push_back(
            {file.absoluteFilePath(), renamed(source.relativeFilePath(file.absoluteFilePath()), oldName, newName)});
        // Tested after each file, so a huge folder is given up early instead of being walked to
        // its end. 200 files pass; the 201st refuses the copy.
        if (bytes > maxCopyBytes || files.size() > maxCopyFiles)
            return {{}, tr("%1 cannot be copied: its folder holds more than a program.").arg(oldName)};
    }
    // Pictures from the folder several programs share come into the copy's own folder.
    static const QRegularExpression sharedFile(QStringLiteral(R"(\.\./shared/([A-Za-z0-9_.-]+))"));
    for (QRegularExpressionMatchIterator it = sharedFile.globalMatch(sourceListText); it.hasNext();) {
        const QString name = it.next().captured(1);
        const QString from = QDir::cleanPath(source.absoluteFilePath(QStringLiteral("../shared/") + name));
        // The pattern also lets through a name like "..", which is a folder and so is refused
        // here.
        if (!QFileInfo(from).isFile())
            return {{}, tr("%1 cannot be copied: it shows %2, which is missing.").arg(oldName, from)};
        // A picture the list mentions twice is copied once, and a file of the program's own with
        // the same target keeps its place.
        if (std::none_of(files.begin(), files.end(), [&](const FileToCopy& f) { return f.to == name; }))
            files.push_back({from, name});
    }

    // Settled before mkpath makes the folder, since undo may delete the project folder only if
    // this call made it.
    const bool projectMade = !projectInfo.exists();
    if (projectMade && !QDir().mkpath(project.path()))
        return {{}, tr("The folder %1 cannot be made.").arg(QDir::toNativeSeparators(project.path()))};
    // Written aside first and put in place at once, so that a failure on the way leaves nothing.
    const auto undo = [&](const QString& why) -> CopyOutcome {
        // A folder that was there before may hold the user's other programs, so it stays. The
        // temporary folder in it is removed when staging goes out of scope.
        if (projectMade) QDir(project.path()).removeRecursively();
        return {{}, why};
    };
    // Made inside the project folder, so that the final rename stays within one file system and
    // moves no contents.
    QTemporaryDir staging(project.absoluteFilePath(QStringLiteral(".%1-XXXXXX").arg(newName)));
    if (!staging.isValid()) return undo(tr("Nothing can be written in %1.").arg(project.path()));
    const QDir copy(staging.path());
    for (const FileToCopy& file : files) {
        const QString to = copy.absoluteFilePath(file.to);
        // writeFile makes no folders, so the target's subfolder has to exist first.
        if (!QDir().mkpath(QFileInfo(to).absolutePath())) return undo(tr("%1 cannot be written.").arg(file.to));
        QFile from(file.from);
        if (!from.open(QIODevice::ReadOnly)) return undo(tr("%1 cannot be read.").arg(file.from));
        QByteArray content = from.readAll();
        if (isText(QFileInfo(file.from))) {
            QString text = renamed(QString::fromUtf8(content), oldName, newName);
            // The picture now lies in the copy's own folder: "../shared/dial.png" becomes
            // "dial.png".
            if (QFileInfo(file.from).fileName() == QLatin1String("CMakeLists.txt"))
                text.replace(sharedFile, QStringLiteral("\\1"));
            content = text.toUtf8();
        }
        if (!writeFile(to, content)) return undo(tr("%1 cannot be written.").arg(file.to));
    }
    const QString listPath = project.absoluteFilePath(QStringLiteral("CMakeLists.txt"));
    // Written before the rename, so that a failure here still leaves no program folder behind.
    if (listWanted && !writeFile(listPath, projectList())) return undo(tr("%1 cannot be written.").arg(listPath));
    const QString folder = project.absoluteFilePath(newName);
    if (!QDir().rename(staging.path(), folder)) {
        // In a folder that existed before, undo deletes nothing, so the list just written is taken
        // away here. A list that was there already is kept.
        if (listWanted) QFile::remove(listPath);
        return undo(tr("%1 cannot be written.").arg(folder));
    }
    // The temporary folder now lives under its final name and belongs to the user, so staging
    // gives up its claim to delete it.
    staging.setAutoRemove(false);
    return {folder, {}};
}

} // namespace gallery
