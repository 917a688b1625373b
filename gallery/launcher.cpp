#include "launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace gallery {

LaunchOutcome startDetachedProgram(const QString &programPath) {
    QProcess process;
    process.setProgram(programPath);
    // Some programs look for files beside themselves; starting them in their own folder keeps any
    // relative path they use pointing there too.
    process.setWorkingDirectory(QFileInfo(programPath).absolutePath());
    if (process.startDetached()) {
        return {true, {}};
    }
    return {false, process.errorString()};
}

}  // namespace gallery
