/*
 * Turns a Launch into a QProcess with its folder and environment set, and starts it detached from
 * the gallery.
 */
#include "launcher.h"

#include <QFileInfo>
#include <QProcess>

namespace gallery {

void prepareProgram(const Launch& launch, QProcess& process) {
    process.setProgram(launch.programPath);
    // Some programs look for files beside themselves; starting them in their own folder keeps any
    // relative path they use pointing there too.
    process.setWorkingDirectory(QFileInfo(launch.programPath).absolutePath());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (launch.traceChannel.isEmpty()) {
        environment.remove(QStringLiteral("FORMS_TRACE"));
    } else {
        environment.insert(QStringLiteral("FORMS_TRACE"), launch.traceChannel);
    }
    // The environment starts as the gallery's own, which may hold these variables; they are
    // cleared first so that a launch at full speed or without stepping does not inherit them.
    environment.remove(QStringLiteral("FORMS_SLOW"));
    environment.remove(QStringLiteral("FORMS_STEP"));
    if (launch.slowMs > 0) environment.insert(QStringLiteral("FORMS_SLOW"), QString::number(launch.slowMs));
    if (launch.stepping && !launch.traceChannel.isEmpty())
        environment.insert(QStringLiteral("FORMS_STEP"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
}

LaunchOutcome startDetachedProgram(const Launch& launch) {
    QProcess process;
    prepareProgram(launch, process);
    qint64 id = 0;
    // This overload uses the program, folder and environment set on the object; the started
    // program lives on when the local QProcess is destroyed.
    if (process.startDetached(&id)) {
        return {true, {}, id};
    }
    return {false, process.errorString()};
}

} // namespace gallery
