// Where the program stands on disk.

#include "convert.h"
#include "runtime.h"

#include <forms/program.h>

#include <QCoreApplication>
#include <QDir>

namespace forms {

using namespace detail;

namespace {
QString folderElsewhere;
} // namespace

void detail::setProgramFolder(const std::string& folder) { folderElsewhere = toQString(folder); }

Variant programFolder() {
    // Native separators; Qt's path has no separator at its end except at the root.
    const QString folder =
        folderElsewhere.isEmpty() ? QCoreApplication::applicationDirPath() : QDir::cleanPath(folderElsewhere);
    return Variant(fromQString(QDir::toNativeSeparators(folder)));
}

Variant pathSeparator() { return Variant(fromQString(QString(QDir::separator()))); }

} // namespace forms
