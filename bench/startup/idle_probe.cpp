// A plugin that Qt loads into a program at its start (QT_QPA_GENERIC_PLUGINS=formsidleprobe) to
// tell the start-up benchmark one moment of the program's start, by one line written to the file
// descriptor in FORMS_IDLE_FD, and then end the process at once:
// - by default, the program is first idle with a window shown: the event loop is about to wait, a
//   window is on the screen, and no event is pending;
// - with FORMS_PROBE_AT=painted, the first frame of a window is on the screen: the pass that painted
//   a shown top-level window for the first time has ended, which flushes its backing store, and on
//   an X server the server has taken that picture (one round trip after it).
// Given FORMS_IDLE_SHOT as well, the idle probe first saves what the window system shows of that
// window into that PNG file, so that the benchmark can hold a program's window against its plain
// replica's.

#include <QAbstractEventDispatcher>
#include <QGenericPlugin>
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <private/qobject_p.h>
#include <private/qthread_p.h>
#include <qpa/qwindowsysteminterface.h>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include <utility>

namespace {

QWindow* shownWindow() {
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (window->isVisible() && window->isExposed()) return window;
    return nullptr;
}

class Probe : public QObject {
public:
    explicit Probe(int fd) : fd_(fd) {}

protected:
    [[noreturn]] void tell(const char* moment) {
        [[maybe_unused]] const ssize_t written = write(fd_, moment, std::strlen(moment));
        _exit(0);
    }

    QThreadData* threadData() const { return QObjectPrivate::get(this)->threadData.loadRelaxed(); }

private:
    int fd_;
};

class IdleProbe : public Probe {
public:
    IdleProbe(int fd, QString shot) : Probe(fd), shot_(std::move(shot)) {
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            // canWaitLocked: no event is posted to the program's thread and waiting to be handled.
            QWindow* window = shownWindow();
            if (!window || !threadData()->canWaitLocked() || QWindowSystemInterface::windowSystemEventsQueued() > 0)
                return;
            // A picture left unwritten tells the benchmark that the window could not be read.
            if (!shot_.isEmpty()) window->screen()->grabWindow(window->winId()).save(shot_, "PNG");
            tell("idle\n");
        });
    }

private:
    QString shot_;
};

// A paint pass is one event's handling (an expose, an update request) that sends a paint event to
// each widget to draw and then flushes the window. Every event is sent one level deeper than the
// event whose handling sends it, so once an event comes at a shallower level than the first paint
// event, or the loop is about to wait there, the pass that sent that paint has ended.
class PaintProbe : public Probe {
public:
    explicit PaintProbe(int fd) : Probe(fd) {
        qApp->installEventFilter(this);
        connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
            if (paintLevel_ > 0 && threadData()->scopeLevel < paintLevel_ - 1) painted();
        });
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        const int level = threadData()->scopeLevel;
        if (paintLevel_ == 0 && event->type() == QEvent::Paint && receiver->isWidgetType()) {
            const QWidget* window = static_cast<QWidget*>(receiver)->window();
            if (window->isVisible() && window->windowHandle() && window->windowHandle()->isExposed())
                paintLevel_ = level;
        } else if (paintLevel_ > 0 && level < paintLevel_) {
            painted();
        }
        return false;
    }

private:
    [[noreturn]] void painted() {
        // What the window system has been sent has been drawn once it answers a later request.
        if (QGuiApplication::platformName() == QLatin1String("xcb"))
            if (auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
                std::free(
                    xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
        tell("painted\n");
    }

    int paintLevel_ = 0; // the level of the first paint event of a shown window, once it came
};

} // namespace

class IdleProbePlugin : public QGenericPlugin {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID QGenericPluginFactoryInterface_iid FILE "idle_probe.json")

public:
    QObject* create(const QString&, const QString&) override {
        const char* fd = std::getenv("FORMS_IDLE_FD");
        if (fd == nullptr) return nullptr;
        const char* moment = std::getenv("FORMS_PROBE_AT");
        if (moment != nullptr && std::strcmp(moment, "painted") == 0) return new PaintProbe(std::atoi(fd));
        return new IdleProbe(std::atoi(fd), qEnvironmentVariable("FORMS_IDLE_SHOT"));
    }
};

#include "idle_probe.moc"
