// Where the program stands on disk.

#include "convert.h"

#include <forms/program.h>

#include <QCoreApplication>
#include <QDir>

namespace forms {

using namespace detail;

Variant programFolder() {
    // Native separators; Qt's path has no separator at its end except at the root.
    return Variant(fromQString(QDir::toNativeSeparators(QCoreApplication::applicationDirPath())));
}

Variant pathSeparator() { return Variant(fromQString(QString(QDir::separator()))); }

} // namespace forms
