// Where the program stands on disk.

#include "convert.h"
#include "run.h"

#include <forms/program.h>

#include <QCoreApplication>
#include <QDir>

namespace forms {

using namespace detail;

Variant programFolder() {
    // Native separators; Qt's path has no separator at its end except at the root.
    const std::string& elsewhere = currentRun().programFolder;
    const QString folder =
        elsewhere.empty() ? QCoreApplication::applicationDirPath() : QDir::cleanPath(toQString(elsewhere));
    return Variant(fromQString(QDir::toNativeSeparators(folder)));
}

Variant pathSeparator() { return Variant(fromQString(QString(QDir::separator()))); }

} // namespace forms
