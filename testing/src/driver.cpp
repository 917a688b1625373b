// The test driver's work on the program's thread.

#include <forms/testing.h>

#include "session.h"
#include "snapshot_data.h"

#include <forms/seam.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QInputDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QStyleHints>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <algorithm>
#include <stdexcept>
#include <thread>

namespace forms::testing {

namespace {

using namespace std::chrono_literals;
using detail::patience;
using detail::ScriptAbort;
using detail::Session;
using seam::clientOf;
using seam::openBox;
using seam::widgetOf;
using seam::windowOf;

// The form, control or timer while its form is loaded. A test that holds on to one past its
// form's unload fails here, before anything reaches into the memory the form had.
const Form& loaded(const Form* form) {
    // Only addresses are compared, so a stale pointer is never followed; the reference returned
    // comes from the list of loaded forms, not from the pointer the test held.
    for (Form* candidate : seam::loadedForms())
        if (candidate == form) return *candidate;
    throw std::runtime_error("The test acted on a form that is no longer loaded");
}

// The cast is made on the live candidate, never on the pointer the test holds, which may be stale.
// The comparison comes after the cast because the C part of an object can have another address
// than its Component part. A control, menu or timer is found only through a form that is still
// loaded.
template <class C> const C& loaded(const C* component) {
    for (Form* form : seam::loadedForms())
        for (const Component* candidate : seam::componentsOf(*form))
            if (auto* live = dynamic_cast<const C*>(candidate); live && live == component) return *live;
    throw std::runtime_error("The test acted on a control of a form that is no longer loaded");
}

// --- Mouse ---------------------------------------------------------------------------------------

QPoint pixelPoint(float x, float y) { return QPoint(seam::toPixels(x), seam::toPixels(y)); }

// A point of a widget in the coordinates of its window, and that window.
struct WindowPoint {
    // Null while the widget's top level has no native window yet; mouseEvent then sends nothing.
    QWindow* window;
    QPoint point;
};

// Nested parents are folded into one offset: the point (3, 4) of a widget that stands at (10, 20)
// in its window becomes (13, 24).
WindowPoint windowPoint(QWidget& widget, QPoint local) {
    QWidget* top = widget.window();
    return {top->windowHandle(), widget.mapTo(top, local)};
}

Qt::MouseButton qtButton(Button button) {
    switch (button) {
    case Button::Right:
        return Qt::RightButton;
    case Button::Middle:
        return Qt::MiddleButton;
    case Button::Left:
        break;
    }
    return Qt::LeftButton;
}

Qt::KeyboardModifiers qtModifiers(Modifiers modifiers) {
    // The modifiers are flags tested one by one, so a combination of Shift and Ctrl gives both Qt
    // flags, and no flag set gives none.
    const int held = static_cast<int>(modifiers);
    Qt::KeyboardModifiers qt;
    if (held & static_cast<int>(Modifiers::Shift)) qt |= Qt::ShiftModifier;
    if (held & static_cast<int>(Modifiers::Ctrl)) qt |= Qt::ControlModifier;
    if (held & static_cast<int>(Modifiers::Alt)) qt |= Qt::AltModifier;
    return qt;
}

// Mouse events as the window system delivers them: at once, or queued until the program next takes
// events. While a button is held they go to the window it went down in, as the window system's
// grab does; a press that should not make a double-click with the one before comes later than the
// double-click interval.
enum class Delivery { AtOnce, Queued };

void mouseEvent(Session& session, WindowPoint at, QEvent::Type type, Qt::MouseButton button,
                Qt::KeyboardModifiers modifiers, bool pairsWithLastPress = false,
                Delivery delivery = Delivery::AtOnce) {
    // The held buttons, their window and the clock live in the session, since a press, the moves
    // after it and the release arrive as separate jobs and must see each other's state.
    detail::MouseState& mouse = session.mouse;
    // The window the buttons went down in is gone, and the window system forgets them with it.
    if (!mouse.window) mouse.held = Qt::NoButton;
    if (mouse.held != Qt::NoButton && mouse.window != at.window) {
        // The point is carried over by its place on the screen and may fall outside the window
        // that holds the mouse. With that window at (100, 100) and the aimed one at (300, 100),
        // the aimed point (5, 5) becomes (205, 5).
        at.point = mouse.window->mapFromGlobal(at.window->mapToGlobal(at.point));
        at.window = mouse.window;
    }
    if (!at.window) return;
    if (type == QEvent::MouseButtonPress) {
        // The clock is made up, so no real time passes. With an interval of 400 ms, a press comes
        // 401 ms after the last event and stands alone; one that pairs comes 1 ms after the
        // release before it, which is 2 ms after the first press, and makes a double-click.
        mouse.time += pairsWithLastPress ? 1 : QGuiApplication::styleHints()->mouseDoubleClickInterval() + 1;
        // The first button down chooses the window. A second button pressed meanwhile leaves it as
        // it is, so both releases go to the same place.
        if (mouse.held == Qt::NoButton) mouse.window = at.window;
        // Qt expects the buttons as they are after the event: a press already counts its own
        // button, and a release, below, no longer does. That is why the state changes before the
        // event is sent.
        mouse.held |= button;
    } else {
        mouse.time += 1;
        if (type == QEvent::MouseButtonRelease) mouse.held &= ~button;
    }
    const QPointF global = at.window->mapToGlobal(QPointF(at.point));
    // At once means that the program's handlers run inside this call, and one that opens a modal
    // box keeps it from returning until the box closes. Queued, the call returns before any
    // handler runs.
    if (delivery == Delivery::Queued)
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            at.window, mouse.time, QPointF(at.point), global, mouse.held, button, type, modifiers);
    else
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::SynchronousDelivery>(
            at.window, mouse.time, QPointF(at.point), global, mouse.held, button, type, modifiers);
}

void clickAt(Session& session, WindowPoint at, Qt::MouseButton button, Qt::KeyboardModifiers modifiers,
             bool pairsWithLastPress = false, Delivery delivery = Delivery::AtOnce) {
    // The place was worked out before the press, so the release lands on the same point of the
    // window even when the handler of the press moves the control. Only the press can pair with an
    // earlier one; the release just moves the clock on.
    mouseEvent(session, at, QEvent::MouseButtonPress, button, modifiers, pairsWithLastPress, delivery);
    mouseEvent(session, at, QEvent::MouseButtonRelease, button, modifiers, false, delivery);
}

// --- Keyboard ------------------------------------------------------------------------------------

// The focus stays with a drop-down that closed as another opened, but a window that no longer
// shows takes no keys.
QWindow* focusTarget() {
    // A modal window comes first because it blocks input to the others. After it come the focus
    // window and then the first visible top level. Null means that nothing can take keys, and the
    // callers then send none.
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->windowHandle();
    if (QWindow* focus = QGuiApplication::focusWindow(); focus && focus->isVisible()) return focus;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) return top->windowHandle();
    return nullptr;
}

// Key events go to the focus window; a user would have it active first.
void activate(QWindow* window) {
    // This only asks for the focus, which arrives later as an event. Callers therefore wait for an
    // idle program between this and the first key.
    if (window && QGuiApplication::focusWindow() != window) window->requestActivate();
}

Qt::Key qtKey(Key key) {
    switch (key) {
    case Key::Tab:
        return Qt::Key_Tab;
    case Key::BackTab:
        return Qt::Key_Backtab;
    case Key::Space:
        return Qt::Key_Space;
    case Key::Enter:
        return Qt::Key_Return;
    case Key::Escape:
        return Qt::Key_Escape;
    case Key::Up:
        return Qt::Key_Up;
    case Key::Down:
        return Qt::Key_Down;
    case Key::Left:
        return Qt::Key_Left;
    case Key::Right:
        return Qt::Key_Right;
    case Key::Home:
        return Qt::Key_Home;
    case Key::End:
        return Qt::Key_End;
    case Key::PageUp:
        return Qt::Key_PageUp;
    case Key::PageDown:
        return Qt::Key_PageDown;
    case Key::Backspace:
        return Qt::Key_Backspace;
    case Key::Delete:
        return Qt::Key_Delete;
    }
    return Qt::Key_unknown;
}

// A key click as the window system delivers it, modifier keys included. QTest's own click processes
// events after every key, which lets the script read on while only part of a text is in.
void keyClick(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, QString text = {}) {
    static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    // A key sent without text gets the character that QTest has for it, such as a blank for Space;
    // a key it has none for goes without text.
    if (text.isEmpty() && QTest::keyToAscii(key)) text = QString(QChar::fromLatin1(QTest::keyToAscii(key)));
    // The handler of a key may close and delete the window, as Escape does to a dialog. The events
    // that remain are then dropped instead of being sent to a window that is gone.
    const QPointer<QWindow> alive(window);
    // A modifier's own press carries the modifiers that were down before it, and its release still
    // counts itself. Shift and Ctrl with A gives: Shift down with none, Ctrl down with Shift, A
    // down and up with both, Ctrl up with both, Shift up with Shift.
    Qt::KeyboardModifiers held;
    for (const auto& [modifier, modifierKey] : modifierKeys) {
        if (!(modifiers & modifier)) continue;
        qt_handleKeyEvent(window, QEvent::KeyPress, modifierKey, held);
        held |= modifier;
    }
    if (alive) qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, text);
    if (alive) qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, text);
    for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys) && alive; ++it) {
        if (!(modifiers & it->first)) continue;
        qt_handleKeyEvent(window, QEvent::KeyRelease, it->second, held);
        held &= ~it->first;
    }
}

// Typed one key at a time, each with its character, as a keyboard sends them.
void typeInto(QWindow* window, const std::string& text) {
    const QPointer<QWindow> alive(window);
    // Each char goes as one Latin-1 character. When a character makes the window go away, the rest
    // of the text is dropped.
    for (char c : text)
        if (alive) keyClick(window, QTest::asciiToKey(c), {}, QString(QChar::fromLatin1(c)));
}

// --- Boxes ---------------------------------------------------------------------------------------

// Buttons Qt is still animating: an access key in a message or input box clicks a moment later.
// A button held down by the test's own mouse is not animating.
bool buttonsAnimating(const Session& session) {
    if (session.mouse.held != Qt::NoButton) return false;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isDown()) return true;
    return false;
}

// Idle means: what was posted before has run, twice over, and no button is still animating.
void probe(Session* session, std::shared_ptr<bool> idle, int round) {
    const bool busy = buttonsAnimating(*session);
    // From round 0 with no button animating, the probe posts itself anew after rounds 0 and 1 and
    // reports in round 2. While a button animates it looks again every 10 ms; those looks count as
    // rounds too, so a long animation is followed by the report at the first quiet look.
    if (busy || round < 2) {
        QTimer::singleShot(busy ? 10 : 0, session->context.get(),
                           [session, idle, round] { probe(session, idle, round + 1); });
        return;
    }
    // waitUntilIdle reads the flag under this mutex, so setting it and notifying under the lock
    // leaves no gap in which the wake-up could be missed.
    std::lock_guard lock(session->mutex);
    *idle = true;
    session->changed.notify_all();
}

std::string withoutMnemonic(QString text) {
    // This takes out the last ampersand of each run, and the next line halves what pairs remain:
    // "&Yes" becomes "Yes", "R&&D" becomes "R&D" here already, and "&&&x" becomes "&&x" and then
    // "&x".
    text.remove(QRegularExpression("&(?!&)"));
    text.replace("&&", "&");
    return text.toStdString();
}

BoxIcon boxIconOf(const QMessageBox& box) {
    switch (box.icon()) {
    case QMessageBox::Critical:
        return BoxIcon::Stop;
    case QMessageBox::Question:
        return BoxIcon::Question;
    case QMessageBox::Warning:
        return BoxIcon::Exclamation;
    case QMessageBox::Information:
        return BoxIcon::Information;
    default:
        return BoxIcon::None;
    }
}

std::vector<QAbstractButton*> buttonsLeftToRight(QDialog& box) {
    std::vector<QAbstractButton*> buttons;
    // Hidden buttons are left out, so a box that does not show yet gives an empty list.
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->isVisible()) buttons.push_back(button);
    // The children come in no promised order on screen, and buttons may sit in nested widgets, so
    // they are compared by their place in the box itself.
    std::sort(buttons.begin(), buttons.end(), [&box](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
    });
    return buttons;
}

// Expects a fresh Box, since the button names are appended to what is there. A dialog that is
// neither a message nor an input box gives its title and buttons only. The dialog must still be
// alive, so closeOpenBox calls this before it closes the box.
void describe(QDialog& dialog, Box& box) {
    box.title = dialog.windowTitle().toStdString();
    if (auto* message = qobject_cast<QMessageBox*>(&dialog)) {
        box.text = message->text().toStdString();
        box.icon = boxIconOf(*message);
        if (message->defaultButton()) box.defaultButton = withoutMnemonic(message->defaultButton()->text());
    } else if (auto* input = qobject_cast<QInputDialog*>(&dialog)) {
        box.input = true;
        box.text = input->labelText().toStdString();
        box.field = input->textValue().toStdString();
        for (QPushButton* button : input->findChildren<QPushButton*>())
            if (button->isDefault()) box.defaultButton = withoutMnemonic(button->text());
    }
    for (QAbstractButton* button : buttonsLeftToRight(dialog)) box.buttons.push_back(withoutMnemonic(button->text()));
}

// Closes the box that is open, if any, and tells what it said.
std::string closeOpenBox() {
    QDialog* box = openBox();
    // An empty result means that no box was open. A box without title or text still gives quotes
    // and a colon, so the callers can tell the two apart by emptiness.
    if (!box) return {};
    Box described;
    describe(*box, described);
    // Ends the box with the result 0 without pressing one of its buttons.
    box->done(0);
    return "\"" + described.title + "\": " + described.text;
}

QDialog* claimedBox(Session& session, int id) {
    // An entry stays in the map after its box has gone, with its pointer cleared. An unknown id
    // and a closed box therefore end in the same error.
    auto found = session.boxes.find(id);
    if (found == session.boxes.end() || !found->second) throw std::runtime_error("The box the test holds has closed");
    return found->second.data();
}

Snapshot snapshotOf(const QImage& image) {
    auto data = std::make_shared<detail::SnapshotData>();
    // One format without alpha for pictures of the screen, of widgets and of icons, so that a
    // snapshot's pixels do not depend on where it came from.
    data->image = image.convertToFormat(QImage::Format_RGB32);
    return Snapshot(std::move(data));
}

Snapshot screenOf(const Form& form) {
    QWidget& window = windowOf(form);
    const QWidget& client = clientOf(form);
    // The grab is cut to the client area, so the menu bar is not in the picture. What is read is
    // what the screen shows now; nothing is painted for it, unlike in Driver::render.
    return snapshotOf(
        window.screen()->grabWindow(window.winId(), client.x(), client.y(), client.width(), client.height()).toImage());
}

// Sees each paint of a form's client area as it begins, while the screen still shows the last one.
class RepaintWatcher : public QObject {
public:
    // The client area owns the watcher as its child, so it needs no other owner and goes when the
    // client area goes.
    RepaintWatcher(const Form& form, std::function<void(const Snapshot&)> watch)
        : QObject(&clientOf(form)), form_(form), watch_(std::move(watch)) {
        clientOf(form).installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // An event filter runs before the widget gets the event, so at this moment the new paint
        // has not begun. Returning false here and below lets the event go on, and the form paints
        // as it would unwatched.
        if (event->type() != QEvent::Paint) return false;
        // Nothing the watch throws may cross Qt's event loop.
        if (const std::string failure = detail::failureOf([this] { watch_(screenOf(form_)); }); !failure.empty())
            ADD_FAILURE() << "A watch of repaints threw: " << failure;
        return false;
    }

private:
    const Form& form_;
    std::function<void(const Snapshot&)> watch_;
};

// The run in progress, for input queued from the program's own thread.
Session* running = nullptr;

// Where the part of the bar stands on it, in its own pixels, as its style draws it.
QRect barPart(QScrollBar& scroll, QStyle::SubControl part) {
    // The option is filled by hand because the bar's own way to fill one is protected in Qt. The
    // thumb's place follows from the range, the page and the position, so each has to be copied
    // for the rectangle to match what is drawn.
    QStyleOptionSlider option;
    option.initFrom(&scroll);
    option.orientation = scroll.orientation();
    option.minimum = scroll.minimum();
    option.maximum = scroll.maximum();
    option.sliderPosition = scroll.sliderPosition();
    option.sliderValue = scroll.value();
    option.singleStep = scroll.singleStep();
    option.pageStep = scroll.pageStep();
    option.upsideDown = scroll.invertedAppearance();
    return scroll.style()->subControlRect(QStyle::CC_ScrollBar, &option, part, &scroll);
}

QPoint thumbMiddle(QScrollBar& scroll) { return barPart(scroll, QStyle::SC_ScrollBarSlider).center(); }

// The point a user clicks on the part: an arrow's middle, or the track two pixels inside its arrow.
QPoint barPartPoint(QScrollBar& scroll, BarPart part) {
    // The style calls the arrow at the low end SubLine and the one at the high end AddLine. A
    // point on the track is measured from the arrow at the same end.
    const bool toMin = part == BarPart::ArrowToMin || part == BarPart::TrackToMin;
    const QRect arrow = barPart(scroll, toMin ? QStyle::SC_ScrollBarSubLine : QStyle::SC_ScrollBarAddLine);
    if (part == BarPart::ArrowToMin || part == BarPart::ArrowToMax) return arrow.center();
    const int inside = toMin ? 2 : -2;
    const bool vertical = scroll.orientation() == Qt::Vertical;
    // The corner that faces the track. On a vertical bar 200 pixels high with arrows of 16 by 16,
    // the top arrow ends at y 15, so TrackToMin gives (7, 17); the bottom arrow starts at y 184,
    // so TrackToMax gives (7, 182).
    const QPoint edge = toMin ? arrow.bottomRight() : arrow.topLeft();
    return vertical ? QPoint(arrow.center().x(), edge.y() + inside) : QPoint(edge.x() + inside, arrow.center().y());
}

QMenu& openMenu() {
    // The cast gives null both when nothing is popped up and when the popup is something else than
    // a menu, such as the list of a drop-down; both end in the error.
    if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) return *menu;
    throw std::runtime_error("No menu is open");
}

} // namespace

// Where the mouse goes: a point on a form's client area, or on a control (its middle when no
// point is given).
struct Driver::Aim {
    // Either the form or the control is set, and the control wins. The middle counts for a control
    // only, and x and y are then ignored.
    const Form* form = nullptr;
    const Control* control = nullptr;
    bool middle = false;
    float x = 0;
    float y = 0;

    // Runs on the program's thread when the input is delivered, not when the script asks for it,
    // so a control that has moved is hit where it stands by then, and one whose form has unloaded
    // is reported.
    WindowPoint resolve() const {
        if (control) {
            QWidget& widget = widgetOf(loaded(control));
            return windowPoint(widget, middle ? widget.rect().center() : pixelPoint(x, y));
        }
        return windowPoint(clientOf(loaded(form)), pixelPoint(x, y));
    }
};

Driver::Driver(std::shared_ptr<detail::Session> session) : session_(std::move(session)) {}

bool Driver::ended() { return session_->hasEnded(); }

bool Driver::waitForEnd() {
    std::unique_lock lock(session_->mutex);
    // False means that the patience ran out; no failure is recorded here, so the caller has to
    // look at the result.
    return session_->changed.wait_for(lock, patience(), [this] { return session_->ended; });
}

void Driver::call(const std::function<void()>& f) {
    // The script stays here until the job is done, which is what lets jobs write to the script's
    // local variables by reference. The failure is recorded before the throw, because runProgram
    // lets ScriptAbort through without a further report.
    if (!session_->await(session_->post(f))) {
        ADD_FAILURE() << "The program ended before the test could look at it";
        throw ScriptAbort{};
    }
}

void Driver::waitUntilIdle() {
    // Shared with the probe, which may still be under way on the program's thread after this wait
    // has given up.
    auto idle = std::make_shared<bool>(false);
    Session* session = session_.get();
    session_->post([session, idle] { probe(session, idle, 0); });
    std::unique_lock lock(session_->mutex);
    // The end of the program also ends the wait, without a failure. Callers for which that matters
    // ask ended() themselves.
    if (!session_->changed.wait_for(lock, patience(), [&] { return *idle || session_->ended; })) {
        lock.unlock();
        ADD_FAILURE() << "The program did not become idle within " << patience().count() << " s" << detail::heldBy();
        throw ScriptAbort{};
    }
}

void Driver::act(std::function<void()> input) {
    if (ended()) {
        ADD_FAILURE() << "The program has ended; there is nothing left to act on";
        throw ScriptAbort{};
    }
    // Unlike call, this waits for an idle program and not for the job. Input that opens a modal
    // box runs the box's loop inside the job, which finishes only when the box closes; the probe
    // runs in that loop, so the script can go on and answer the box.
    const auto job = session_->post(std::move(input));
    waitUntilIdle();
    session_->detach(job);
}

void Driver::keyboard(std::function<void()> input) {
    checkNoUnexpectedBox();
    // The focus is asked for in one job and the keys go in a later one, with an idle program in
    // between, so that the change of focus has arrived before the first key.
    call([] { activate(focusTarget()); });
    waitUntilIdle();
    act(std::move(input));
}

void Driver::checkNoUnexpectedBox() {
    std::string unexpected;
    call([&] {
        QDialog* box = openBox();
        if (!box) return;
        // A box that Driver::box handed to the test is expected and stays open. Entries of boxes
        // that have closed hold null and cannot match the open one.
        for (const auto& [id, claimed] : session_->boxes)
            if (claimed == box) return;
        unexpected = closeOpenBox();
    });
    if (!unexpected.empty()) {
        ADD_FAILURE() << "The program opened a box the test did not expect: " << unexpected;
        // Lets the code that opened the box go on after it, so that the next input meets the
        // program in its usual loop.
        waitUntilIdle();
    }
}

void Driver::closeLeftoverBox() {
    std::string leftover;
    // Here a box that the test has claimed counts as well, unlike in checkNoUnexpectedBox: at the
    // end of a script no box may be open.
    call([&] { leftover = closeOpenBox(); });
    if (!leftover.empty()) ADD_FAILURE() << "The test ended with a box still open: " << leftover;
}

PixelArea Driver::area(const Control& control) {
    return read([&control] {
        // The check comes before the control's owner is read below, since a control of an unloaded
        // form must not be touched.
        QWidget& widget = widgetOf(loaded(&control));
        const QPoint at = widget.mapTo(&clientOf(control.owner()), QPoint(0, 0));
        return PixelArea{at.x(), at.y(), widget.width(), widget.height()};
    });
}

std::vector<PixelArea> Driver::controlAreas(const Form& form) {
    return read([&form] {
        std::vector<PixelArea> areas;
        QWidget& client = clientOf(loaded(&form));
        for (const Control* control : seam::controlsOf(form)) {
            QWidget& widget = widgetOf(*control);
            // Hidden controls are skipped, so the result can be shorter than the form's list of
            // controls, and an index into it does not name a control.
            if (!widget.isVisible()) continue;
            const QPoint at = widget.mapTo(&client, QPoint(0, 0));
            areas.push_back(PixelArea{at.x(), at.y(), widget.width(), widget.height()});
        }
        return areas;
    });
}

bool Driver::waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience();
    // The condition runs on the program's thread and is read at least once. Between reads the
    // program gets time to work off its events. False tells that the patience ran out and leaves
    // the report to the caller.
    while (!read(condition)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        waitUntilIdle();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

namespace detail {

// Guarded by the session's mutex.
struct HoldState {
    // The timer moves Watching to Held when the condition holds, or to Over when it throws. The
    // script moves Held to Released, or Watching to Over when it gives up. The timer's handler
    // then moves Released to Over once its pump has ended.
    enum class Stage { Watching, Held, Released, Over };
    Stage stage = Stage::Watching;
    // Stays true after the stage has moved on, so Hold::wait can still tell a hold that took from
    // one that was given up.
    bool reached = false;
    std::string failure; // what the condition or the held pump threw
};

} // namespace detail

namespace {

using detail::HoldState;

// Reads the condition each time the program takes events, until it holds; then pumps events on
// the program's thread in its place until released. Ending the program unwinds that pump as it
// would the program's own. A timer carries it, not a posted event: events posted while it holds
// must still come through the pump it runs.
void armHold(Session* session, std::shared_ptr<HoldState> hold, std::function<bool()> condition) {
    // A QTimer must be created and started on the thread that runs it, and armHold is called from
    // the script's, so the set-up itself is queued to the program.
    QMetaObject::invokeMethod(
        session->context.get(),
        [session, hold, condition] {
            auto* timer = new QTimer(session->context.get());
            QObject::connect(timer, &QTimer::timeout, timer, [session, hold, condition, timer] {
                {
                    std::lock_guard lock(session->mutex);
                    // Read under the lock: once the script gives the hold up, the condition and what
                    // it reaches of the script's are never touched again.
                    bool holds = false;
                    // When the script has already given the hold up, the condition is skipped and
                    // holds stays false, so the timer is stopped and deleted below. A condition
                    // that threw takes the same way out. One that is merely false yet returns
                    // early and leaves the timer running.
                    if (hold->stage == HoldState::Stage::Watching) {
                        hold->failure = detail::failureOf([&] { holds = condition(); });
                        if (!holds && hold->failure.empty()) return;
                        hold->stage = hold->failure.empty() ? HoldState::Stage::Held : HoldState::Stage::Over;
                        hold->reached = hold->failure.empty();
                        session->changed.notify_all();
                    }
                    // Must come before the pump below, which would otherwise fire this timer again
                    // inside its own handler.
                    timer->stop();
                    if (!holds) {
                        timer->deleteLater();
                        return;
                    }
                }
                // Takes the mutex for a moment only. The lock of the block above has ended by now,
                // since the script needs the mutex to release the hold, and jobs it posts must be
                // able to run inside the pump.
                const auto released = [&] {
                    std::lock_guard lock(session->mutex);
                    return hold->stage == HoldState::Stage::Released;
                };
                std::string failure = detail::failureOf([&] {
                    while (!released()) pumpEvents();
                });
                // letGo waits for this stage, so the script goes on only after the pump has ended.
                std::lock_guard lock(session->mutex);
                hold->stage = HoldState::Stage::Over;
                hold->failure = std::move(failure);
                session->changed.notify_all();
                // Only now: a pump that ran while it held could have taken the timer's deletion.
                timer->deleteLater();
            });
            // With an interval of 0 the timer fires each time the program takes events, which is
            // when the condition is read.
            timer->start(0);
        },
        Qt::QueuedConnection);
}

} // namespace

Hold Driver::holdWhen(std::function<bool()> condition) {
    // Shared by the timer's handler and the Hold, since either may be done with it first. The call
    // returns without waiting, so the script can send the input that leads to the condition and
    // then call Hold::wait.
    auto state = std::make_shared<HoldState>();
    armHold(session_.get(), state, std::move(condition));
    return Hold(*this, std::move(state));
}

Hold::Hold(Driver& driver, std::shared_ptr<detail::HoldState> state) : driver_(&driver), state_(std::move(state)) {}

bool Hold::wait() {
    Session& session = *driver_->session_;
    std::unique_lock lock(session.mutex);
    session.changed.wait_for(lock, patience(),
                             [&] { return state_->stage != HoldState::Stage::Watching || session.ended; });
    // Nothing came within the patience, or the program ended. The hold is given up, so that a
    // condition which refers to the script's variables is not read after they are gone.
    if (state_->stage == HoldState::Stage::Watching) state_->stage = HoldState::Stage::Over;
    // Copied under the lock, because the program's thread may still write them. A hold that was
    // never reached gives false without a recorded failure; a condition that threw gives false
    // with one.
    const std::string failure = state_->failure;
    const bool reached = state_->reached;
    lock.unlock();
    if (!failure.empty()) ADD_FAILURE() << "A hold on the program threw: " << failure;
    return reached && failure.empty();
}

void Hold::release() {
    letGo();
    // Waits until the program has worked off what came up while it was held. An ended program has
    // nothing left to wait for.
    if (!driver_->ended()) driver_->waitUntilIdle();
}

void Hold::letGo() {
    if (!state_) return;
    Session& session = *driver_->session_;
    std::unique_lock lock(session.mutex);
    // Nothing is being held: a condition still being watched is given up here, and a hold that is
    // already over stays so. Neither has a pump to wait for.
    if (state_->stage != HoldState::Stage::Held) {
        state_->stage = HoldState::Stage::Over;
        return;
    }
    state_->stage = HoldState::Stage::Released;
    lock.unlock();
    // The held pump may be waiting for an event: this is one.
    session.post([] {});
    lock.lock();
    // The end of the program counts as well, since the pump may be unwound by it.
    const auto over = [&] { return state_->stage == HoldState::Stage::Over || session.ended; };
    if (!session.changed.wait_for(lock, patience(), over)) {
        lock.unlock();
        ADD_FAILURE() << "The program held by the test did not go on within " << patience().count() << " s";
        return;
    }
    const std::string failure = state_->failure;
    lock.unlock();
    if (!failure.empty()) ADD_FAILURE() << "A hold on the program threw: " << failure;
}

bool Driver::isLoaded(std::type_index type) {
    return read([type] { return seam::findForm(type) != nullptr; });
}

Form& Driver::loadedOrFail(std::type_index type) {
    // Only the search runs on the program's thread; the failure and the throw belong to the
    // script's. The form may unload after this returns, which is why methods such as resize look
    // it up again through loaded.
    Form* found = read([type] { return seam::findForm(type); });
    if (!found) {
        ADD_FAILURE() << "The form " << type.name() << " is not loaded";
        throw ScriptAbort{};
    }
    return *found;
}

void Driver::mouse(const Aim& aim, Gesture gesture, Button button, Modifiers modifiers) {
    checkNoUnexpectedBox();
    Session* session = session_.get();
    // The aim is copied into the job and resolved there, so the position is taken on the program's
    // thread right before the event.
    act([session, aim, gesture, button = qtButton(button), modifiers = qtModifiers(modifiers)] {
        const WindowPoint at = aim.resolve();
        switch (gesture) {
        case Gesture::Click:
            clickAt(*session, at, button, modifiers);
            break;
        case Gesture::DoubleClick:
            // Queued, as the window system sends them: a handler of the second press (DblClick) that
            // opens a box gets the release inside the box's loop, not after the box has gone.
            clickAt(*session, at, button, modifiers, false, Delivery::Queued);
            // The second press pairs with the first click, coming 1 ms after its release on the
            // session's clock, so Qt takes the two as a double-click.
            clickAt(*session, at, button, modifiers, true, Delivery::Queued);
            break;
        case Gesture::Press:
            mouseEvent(*session, at, QEvent::MouseButtonPress, button, modifiers);
            break;
        case Gesture::Move:
            // No button causes a move, so it names none; the buttons held since an earlier press
            // are added from the session, which makes the move a drag.
            mouseEvent(*session, at, QEvent::MouseMove, Qt::NoButton, modifiers);
            break;
        case Gesture::Release:
            mouseEvent(*session, at, QEvent::MouseButtonRelease, button, modifiers);
            break;
        }
    });
}

void Driver::click(const Control& control, Button button, Modifiers modifiers) {
    mouse({.control = &control, .middle = true}, Gesture::Click, button, modifiers);
}

void Driver::click(const Menu& menu) {
    checkNoUnexpectedBox();
    Session* session = session_.get();
    act([session, &menu] {
        QAction& action = seam::actionOf(loaded(&menu));
        // An open menu is searched first and the menu bar second. Clicking a menu in the bar opens
        // it, and a click on one of its items then finds the item in the popup. An item of a menu
        // that is not open is in neither and is an error.
        QWidget* host = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!host || !host->actions().contains(&action)) host = seam::menuBarOf(loaded(&menu.owner()));
        if (!host || !host->actions().contains(&action))
            throw std::runtime_error("The menu " + menu.Name + " is neither in the menu bar nor in the open menu");
        const QRect place = qobject_cast<QMenu*>(host) ? static_cast<QMenu*>(host)->actionGeometry(&action)
                                                       : static_cast<QMenuBar*>(host)->actionGeometry(&action);
        clickAt(*session, windowPoint(*host, place.center()), Qt::LeftButton, {});
    });
}

void Driver::click(const Control& control, float x, float y, Button button, Modifiers modifiers) {
    mouse({.control = &control, .x = x, .y = y}, Gesture::Click, button, modifiers);
}

void Driver::click(const Form& form, float x, float y, Button button, Modifiers modifiers) {
    mouse({.form = &form, .x = x, .y = y}, Gesture::Click, button, modifiers);
}

void Driver::doubleClick(const Control& control, Button button, Modifiers modifiers) {
    mouse({.control = &control, .middle = true}, Gesture::DoubleClick, button, modifiers);
}

void Driver::doubleClick(const Form& form, float x, float y, Button button, Modifiers modifiers) {
    mouse({.form = &form, .x = x, .y = y}, Gesture::DoubleClick, button, modifiers);
}

void Driver::press(const Form& form, float x, float y, Button button, Modifiers modifiers) {
    mouse({.form = &form, .x = x, .y = y}, Gesture::Press, button, modifiers);
}

void Driver::moveTo(const Form& form, float x, float y, Modifiers modifiers) {
    // The button named here has no effect, since the gesture Move passes none on.
    mouse({.form = &form, .x = x, .y = y}, Gesture::Move, Button::Left, modifiers);
}

void Driver::release(const Form& form, float x, float y, Button button, Modifiers modifiers) {
    mouse({.form = &form, .x = x, .y = y}, Gesture::Release, button, modifiers);
}

void Driver::turnWheel(const Control& control, int notchesTowardsYou) {
    checkNoUnexpectedBox();
    // The sign turns over on the way to Qt: 2 notches towards the user give an angle of -240 and
    // scroll down, and -1 gives +120 and scrolls up.
    act([target = &control, notchesTowardsYou] {
        QWidget& widget = widgetOf(loaded(target));
        const WindowPoint at = windowPoint(widget, widget.rect().center());
        // One notch is 120 eighths of a degree; turned towards the user, the wheel scrolls down. The
        // window system queues it; the wait for an idle program delivers it.
        QWindowSystemInterface::handleWheelEvent(at.window, QPointF(at.point),
                                                 at.window->mapToGlobal(QPointF(at.point)), QPoint(),
                                                 QPoint(0, -120 * notchesTowardsYou));
    });
}

void Driver::dragThumb(const ScrollBar& bar, int dx, int dy, const std::function<void()>& whileHeld) {
    dragThumb(bar, {{dx, dy}}, whileHeld);
}

void Driver::dragThumb(const ScrollBar& bar, const std::vector<std::pair<int, int>>& path,
                       const std::function<void()>& whileHeld) {
    checkNoUnexpectedBox();
    // Where the thumb was taken, in the bar's own pixels: the moves and the release go from there.
    auto taken = std::make_shared<QPoint>();
    // Each step finds the bar anew, since a handler of the drag may unload its form.
    auto step = [session = session_.get(), target = &bar, taken](QEvent::Type type, QPoint offset) {
        return [=] {
            auto& scroll = static_cast<QScrollBar&>(widgetOf(loaded(target)));
            // Measured once, at the press. The thumb moves with the drag, so measuring again later
            // would add the distance already covered.
            if (type == QEvent::MouseButtonPress) *taken = thumbMiddle(scroll);
            mouseEvent(*session, windowPoint(scroll, *taken + offset), type,
                       type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, {});
        };
    };
    act(step(QEvent::MouseButtonPress, {}));
    QPoint from;
    // The points of the path are offsets from where the thumb was taken, not from one another.
    for (auto [dx, dy] : path) {
        const QPoint to(dx, dy);
        // One move for each pixel along the longer axis: from (0, 0) to (4, 10) takes 10 moves,
        // the fifth at (2, 5) and the last exactly at the target. A point equal to the one before
        // still gives one move.
        const int steps = std::max({1, std::abs(to.x() - from.x()), std::abs(to.y() - from.y())});
        for (int i = 1; i <= steps; ++i) act(step(QEvent::MouseMove, from + (to - from) * i / steps));
        from = to;
    }
    // Runs on the script's thread with the button still down, so it can read the program in the
    // middle of the drag.
    if (whileHeld) whileHeld();
    // Lets go at the last point of the path. An empty path gives a press and a release in one
    // place.
    act(step(QEvent::MouseButtonRelease, from));
}

void Driver::click(const ScrollBar& bar, BarPart part) {
    checkNoUnexpectedBox();
    act([session = session_.get(), target = &bar, part] {
        auto& scroll = static_cast<QScrollBar&>(widgetOf(loaded(target)));
        clickAt(*session, windowPoint(scroll, barPartPoint(scroll, part)), Qt::LeftButton, {});
    });
}

void Driver::key(Key key) {
    keyboard([key] {
        // Looked up anew, since the focus may have moved between the activation and this job;
        // without a window that shows, no key is sent.
        if (QWindow* window = focusTarget()) keyClick(window, qtKey(key));
    });
}

void Driver::key(Key key, Modifiers modifiers) {
    keyboard([key, modifiers = qtModifiers(modifiers)] {
        if (QWindow* window = focusTarget()) keyClick(window, qtKey(key), modifiers);
    });
}

void Driver::key(char letter, Modifiers modifiers) {
    keyboard([letter, modifiers = qtModifiers(modifiers)] {
        if (QWindow* window = focusTarget())
            keyClick(window, QTest::asciiToKey(letter), modifiers, QString(QChar::fromLatin1(letter)));
    });
}

void Driver::accessKey(char letter) {
    // Alt goes down, the letter follows, and Alt comes up. In a message or input box the button
    // clicks only a moment later, which the wait in act covers through buttonsAnimating.
    keyboard([letter] {
        if (QWindow* window = focusTarget())
            keyClick(window, QTest::asciiToKey(letter), Qt::AltModifier, QString(QChar::fromLatin1(letter)));
    });
}

void Driver::type(const std::string& text) {
    keyboard([text] {
        if (QWindow* window = focusTarget()) typeInto(window, text);
    });
}

std::string Driver::clipboardText() {
    return read([] { return QGuiApplication::clipboard()->text().toStdString(); });
}

std::string Driver::focused() {
    return read([] {
        QWidget* focus = QApplication::focusWidget();
        // The focus may be on an inner widget of a control, so the control that holds it is looked
        // for. The result is empty when nothing has the focus or no control holds it.
        const Control* control = focus ? seam::controlHolding(*focus) : nullptr;
        return control ? control->Name : std::string();
    });
}

void Driver::closeBox(const Form& form) {
    checkNoUnexpectedBox();
    // Sent as the window system's request to close and not as a direct unload, so the program
    // handles it as it would a user's click on the close box.
    act([target = &form] { QWindowSystemInterface::handleCloseEvent(windowOf(loaded(target)).windowHandle()); });
}

void Driver::resize(const Form& form, float width, float height) {
    checkNoUnexpectedBox();
    act([target = &form, width, height] {
        const Form& form = loaded(target);
        // The size asked for is that of the client area. With a client height of 300 pixels and a
        // menu bar of 22, the window becomes 322 high.
        windowOf(form).resize(seam::toPixels(width), seam::toPixels(height) + seam::menuBarHeight(form));
    });
}

void Driver::moveWindow(const Form& form, float left, float top) {
    checkNoUnexpectedBox();
    act([target = &form, left, top] {
        const Form& form = loaded(target);
        // The window's own place includes its frame and menu bar; the client area is what is asked for.
        const QPoint shift = pixelPoint(left, top) - clientOf(form).mapToGlobal(QPoint(0, 0));
        // Moving the window by the distance its client area is off brings that area to the place:
        // with the client at (108, 150) and (200, 200) asked for, the window moves by (92, 50),
        // whatever its frame measures.
        windowOf(form).move(windowOf(form).pos() + shift);
    });
}

void Driver::maximizeBox(const Form& form) {
    checkNoUnexpectedBox();
    act([&form] { seam::windowOf(form).windowHandle()->showMaximized(); });
}

Box Driver::box() {
    Box result;
    const auto deadline = std::chrono::steady_clock::now() + patience();
    for (;;) {
        bool found = false;
        call([&] {
            QDialog* dialog = openBox();
            // A dialog that exists but does not show yet is left for the next round, because
            // describe would find no visible buttons in it.
            if (!dialog || !dialog->isVisible()) return;
            found = true;
            describe(*dialog, result);
            // The new id claims the box: from here on checkNoUnexpectedBox leaves it open, and the
            // methods of Box find it again by the id, not by a pointer of their own.
            result.id_ = session_->nextBoxId++;
            session_->boxes[result.id_] = dialog;
        });
        if (found) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "The test waited for a message or input box, but none opened";
            throw ScriptAbort{};
        }
        waitUntilIdle();
        std::this_thread::sleep_for(5ms);
    }
    // The Box acts through this driver, so it can be used only while the driver lives.
    result.driver_ = this;
    return result;
}

bool Driver::boxOpen() {
    return read([] { return openBox() != nullptr; });
}

void Driver::fireTimer(const TimerControl& timer) {
    checkNoUnexpectedBox();
    // Ticks at once, without waiting for the timer's interval.
    act([target = &timer] { seam::tick(loaded(target)); });
}

void Driver::setProgramFolder(const std::filesystem::path& folder) {
    call([folder = folder.string()] { seam::setProgramFolder(folder); });
}

Snapshot Driver::render(const Form& form) {
    return read([&form] { return snapshotOf(clientOf(loaded(&form)).grab().toImage()); });
}

Snapshot Driver::onScreen(const Form& form) {
    // Drawing reaches the screen at the next display frame.
    if (!waitUntil([&form] { return !seam::drawingWaits(loaded(&form)); }))
        ADD_FAILURE() << "The drawing never reached the screen";
    // Reached also after the failure above, which records but does not abort; the picture then
    // shows what is on the screen so far.
    return read([&form] { return screenOf(loaded(&form)); });
}

void Driver::watchRepaints(const Form& form, std::function<void(const Snapshot&)> watch) {
    // The watch is moved into the watcher and runs on the program's thread at each paint. It must
    // not wait for the driver from there, since the driver's jobs need that same thread.
    call([&form, &watch] { new RepaintWatcher(loaded(&form), std::move(watch)); });
}

void queueClick(const Control& control) {
    QWidget& widget = widgetOf(loaded(&control));
    // Meant for code on the program's own thread, where waiting for a job would block it. The
    // click arrives when the program next takes events, after the calling handler's present work.
    // It needs a run in progress, since the mouse state comes from it.
    clickAt(*running, windowPoint(widget, widget.rect().center()), Qt::LeftButton, {}, false, Delivery::Queued);
}

void queueCloseBox(const Form& form) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        windowOf(loaded(&form)).windowHandle());
}

Snapshot Driver::renderOpenMenu() {
    return read([] { return snapshotOf(openMenu().grab().toImage()); });
}

PixelArea Driver::area(const Menu& item) {
    return read([&item] {
        QMenu& menu = openMenu();
        QAction* action = &seam::actionOf(loaded(&item));
        if (!menu.actions().contains(action))
            throw std::runtime_error("The item " + item.Name + " is not in the open menu");
        // Relative to the open menu, so the area fits the picture that renderOpenMenu takes.
        const QRect place = menu.actionGeometry(action);
        return PixelArea{place.x(), place.y(), place.width(), place.height()};
    });
}

std::vector<Snapshot> Driver::iconImages(const Form& form) {
    return read([&form] {
        const QIcon icon = windowOf(loaded(&form)).windowIcon();
        QList<QSize> sizes = icon.availableSizes();
        // From the smallest area to the largest: 16 by 16 (256) comes before 32 by 32 (1024). A
        // form without an icon gives no images.
        std::sort(sizes.begin(), sizes.end(),
                  [](QSize a, QSize b) { return a.width() * a.height() < b.width() * b.height(); });
        std::vector<Snapshot> images;
        for (QSize size : sizes) images.push_back(snapshotOf(icon.pixmap(size).toImage()));
        return images;
    });
}

void Box::press(const std::string& button) {
    // Shared with the job, which may still be running when act returns, as when the click opens
    // another box. For the same reason it is set before the click: the test reads it while the
    // click may not have returned.
    auto pressed = std::make_shared<bool>(false);
    Session* session = driver_->session_.get();
    driver_->act([session, id = id_, button, pressed] {
        for (QAbstractButton* candidate : buttonsLeftToRight(*claimedBox(*session, id))) {
            if (withoutMnemonic(candidate->text()) != button) continue;
            *pressed = true;
            clickAt(*session, windowPoint(*candidate, candidate->rect().center()), Qt::LeftButton, {});
            // The click may have closed the box and deleted its buttons, so the rest of the list
            // must not be looked at.
            return;
        }
    });
    if (!*pressed) ADD_FAILURE() << "The box \"" << title << "\" has no button \"" << button << "\"";
}

void Box::key(Key key) {
    Session* session = driver_->session_.get();
    // Activates the claimed box itself and not the present focus target, so the key reaches the
    // box the test holds. The box is looked up again for the key, since it may have closed during
    // the wait.
    driver_->call([session, id = id_] { activate(claimedBox(*session, id)->windowHandle()); });
    driver_->waitUntilIdle();
    driver_->act([session, id = id_, key] { keyClick(claimedBox(*session, id)->windowHandle(), qtKey(key)); });
}

void Box::type(const std::string& text) {
    Session* session = driver_->session_.get();
    driver_->call([session, id = id_] { activate(claimedBox(*session, id)->windowHandle()); });
    driver_->waitUntilIdle();
    driver_->act([session, id = id_, text] {
        QWindow* window = claimedBox(*session, id)->windowHandle();
        const QPointer<QWindow> alive(window);
        // Selecting all and deleting makes the text replace what the field held, where
        // Driver::type only sends its characters. An empty text therefore clears the field. After
        // each step the window may be gone, and the rest is then skipped.
        keyClick(window, Qt::Key_A, Qt::ControlModifier);
        if (alive) keyClick(window, Qt::Key_Backspace);
        if (alive) typeInto(window, text);
    });
}

void Box::closeBox() {
    Session* session = driver_->session_.get();
    driver_->act(
        [session, id = id_] { QWindowSystemInterface::handleCloseEvent(claimedBox(*session, id)->windowHandle()); });
}

std::uint64_t randomNumbersTaken() { return seam::randomNumbersTaken(); }

std::uint64_t beepsAsked() { return seam::beepsAsked(); }

int runProgram(const Program& program, const std::function<void(Driver&)>& script) {
    auto session = std::make_shared<Session>();
    // Set before the program starts, since queueClick uses it from the program's handlers.
    running = session.get();
    Driver driver(session);
    // The script gets a thread of its own, while the program runs on the calling thread below.
    // Whatever the script throws becomes a recorded failure and a ScriptAbort in the inner block;
    // the outer one also catches an abort from the closing steps after the script.
    std::thread worker([&] {
        try {
            try {
                // The program is ready once one of its windows (or a box it opened) has the focus, or
                // its first handler waits for Step before any window shows.
                const auto deadline = std::chrono::steady_clock::now() + patience();
                bool ready = false;
                // Also left when the patience runs out, and the script then starts all the same;
                // what it tries to do reports its own failures.
                while (!ready && !driver.ended() && std::chrono::steady_clock::now() < deadline) {
                    driver.waitUntilIdle();
                    if (!driver.ended()) ready = driver.read([] { return QGuiApplication::focusWindow() != nullptr || seam::waitsForStep(); });
                }
                script(driver);
            } catch (const ScriptAbort&) {
                throw;
            } catch (const Error& error) {
                ADD_FAILURE() << "The test threw Error " << error.number() << ": " << error.what();
                throw ScriptAbort{};
            } catch (const std::exception& error) {
                ADD_FAILURE() << "The test threw: " << error.what();
                throw ScriptAbort{};
            } catch (...) {
                ADD_FAILURE() << "The test threw an exception of unknown type";
                throw ScriptAbort{};
            }
            if (!driver.ended()) {
                // The unclaimed box is reported and closed first, then one that the test claimed
                // but left open, and only then is the program told to end, with no modal box of
                // its own in the way.
                driver.checkNoUnexpectedBox();
                driver.closeLeftoverBox();
                driver.call([] { seam::endProgram(0); });
            }
        } catch (const ScriptAbort&) {
            session->endOrLeave();
        }
    });
    const int status = forms::run(program, 0, nullptr);
    {
        // Wakes whatever the script is waiting for, so it does not sit out its patience on a
        // program that is gone. This has to come before the join, which waits for the script.
        std::lock_guard lock(session->mutex);
        session->ended = true;
        session->status = status;
        session->changed.notify_all();
    }
    // The script may still be posting to the context, so its thread must finish before the context
    // is destroyed and running is cleared.
    worker.join();
    session->context.reset();
    running = nullptr;
    return status;
}

} // namespace forms::testing
