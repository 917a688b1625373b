// A plugin that Qt loads into a program at its start (QT_QPA_GENERIC_PLUGINS=formsidleprobe) to
// tell the start-up benchmark the moment the program is first idle with a window shown: the event
// loop is about to wait, a window is on the screen, and no event is pending. It then writes one
// line to the file descriptor in FORMS_IDLE_FD and ends the process at once.

#include <QAbstractEventDispatcher>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QWindow>
#include <private/qobject_p.h>
#include <private/qthread_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <cstdlib>
#include <unistd.h>

namespace {

bool windowShown() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->isExposed()) return true;
    return false;
}

class IdleProbe : public QObject {
public:
    explicit IdleProbe(int fd) : fd_(fd) {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (!windowShown() || !nothingPosted() || QWindowSystemInterface::windowSystemEventsQueued() > 0) return;
            const char line[] = "idle\n";
            [[maybe_unused]] const ssize_t written = write(fd_, line, sizeof line - 1);
            _exit(0);
        });
    }

private:
    // No event is posted to the program's thread and waiting to be handled.
    bool nothingPosted() { return QObjectPrivate::get(this)->threadData.loadRelaxed()->canWaitLocked(); }

    int fd_;
};

} // namespace

class IdleProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "idle_probe.json")

public:
    QObject* create(const QString&, const QString&) override {
        const char* fd = std::getenv("FORMS_IDLE_FD");
        return fd ? new IdleProbe(std::atoi(fd)) : nullptr;
    }
};

#include "idle_probe.moc"
