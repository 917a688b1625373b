// The test driver's work on the program's thread.

#include <forms/testing.h>

#include <forms/seam.h>

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <qpa/qwindowsysteminterface.h>

#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace forms::testing {

namespace detail {

struct SnapshotData {
    QImage image;
};

// What the script and the program's thread share. Work posted to the program's thread goes to the
// session's context object, so whatever is still pending when the run is over goes with it.
struct Session {
    std::unique_ptr<QObject> context = std::make_unique<QObject>();
    std::mutex mutex;
    std::condition_variable changed;
    bool ended = false;
    int status = 0;
    // Boxes the test has taken in hand, by id.
    std::map<int, QPointer<QDialog>> boxes;
    int nextBoxId = 1;
    bool buttonHeld = false;
};

} // namespace detail

namespace {

using namespace std::chrono_literals;
using Session = detail::Session;

// Generous, since the suite also runs under the sanitizers; a hung program fails, it does not wait forever.
std::chrono::seconds patience() {
    const char* value = std::getenv("FORMS_TEST_PATIENCE");
    return std::chrono::seconds(value ? std::atoi(value) : 30);
}

// Abandons the script after a failure that leaves nothing sensible to do.
struct ScriptAbort {};

void post(const std::shared_ptr<Session>& session, std::function<void()> work) {
    QMetaObject::invokeMethod(session->context.get(), std::move(work), Qt::QueuedConnection);
}

QPoint pixelPoint(float x, float y) { return QPoint(seam::toPixels(x), seam::toPixels(y)); }

// A point of a widget in the coordinates of its window, and that window.
std::pair<QWindow*, QPoint> windowPoint(QWidget& widget, QPoint local) {
    QWidget* top = widget.window();
    return {top->windowHandle(), widget.mapTo(top, local)};
}

QDialog* openBox() {
    QWidget* modal = QApplication::activeModalWidget();
    if (qobject_cast<QMessageBox*>(modal) || qobject_cast<QInputDialog*>(modal)) return static_cast<QDialog*>(modal);
    return nullptr;
}

// Buttons Qt is still animating: an access key in a message or input box clicks a moment later.
bool buttonsAnimating(bool mouseHeld) {
    if (mouseHeld) return false;
    for (QWidget* top : QApplication::topLevelWidgets())
        for (QAbstractButton* button : top->findChildren<QAbstractButton*>())
            if (button->isDown()) return true;
    return false;
}

// Idle means: what was posted before has run, twice over, and no button is still animating.
void probe(Session* session, std::shared_ptr<bool> settled, int round) {
    const bool busy = buttonsAnimating(session->buttonHeld);
    if (busy || round < 2) {
        QTimer::singleShot(busy ? 10 : 0, session->context.get(),
                           [session, settled, round] { probe(session, settled, round + 1); });
        return;
    }
    std::lock_guard lock(session->mutex);
    *settled = true;
    session->changed.notify_all();
}

std::string withoutMnemonic(QString text) {
    text.remove(QRegularExpression("&(?!&)"));
    text.replace("&&", "&");
    return text.toStdString();
}

QWindow* focusTarget() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal->windowHandle();
    if (QWindow* focus = QGuiApplication::focusWindow()) return focus;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) return top->windowHandle();
    return nullptr;
}

Qt::Key qtKey(Key key) {
    switch (key) {
    case Key::Tab: return Qt::Key_Tab;
    case Key::BackTab: return Qt::Key_Backtab;
    case Key::Space: return Qt::Key_Space;
    case Key::Enter: return Qt::Key_Return;
    case Key::Escape: return Qt::Key_Escape;
    case Key::Up: return Qt::Key_Up;
    case Key::Down: return Qt::Key_Down;
    case Key::Left: return Qt::Key_Left;
    case Key::Right: return Qt::Key_Right;
    case Key::Home: return Qt::Key_Home;
    case Key::End: return Qt::Key_End;
    case Key::PageUp: return Qt::Key_PageUp;
    case Key::PageDown: return Qt::Key_PageDown;
    case Key::Backspace: return Qt::Key_Backspace;
    case Key::Delete: return Qt::Key_Delete;
    }
    return Qt::Key_unknown;
}

// Typed one key at a time, each with its character, as a keyboard sends them.
// A key click as the window system delivers it, modifier keys included. QTest's own click processes
// events after every key, which lets the script read on while only part of a text is in.
void keyClick(QWindow* window, Qt::Key key, Qt::KeyboardModifiers modifiers = {}, QString text = {}) {
    static constexpr std::pair<Qt::KeyboardModifier, Qt::Key> modifierKeys[] = {
        {Qt::ShiftModifier, Qt::Key_Shift}, {Qt::ControlModifier, Qt::Key_Control}, {Qt::AltModifier, Qt::Key_Alt}};
    if (text.isEmpty() && QTest::keyToAscii(key)) text = QString(QChar::fromLatin1(QTest::keyToAscii(key)));
    const QPointer<QWindow> alive(window);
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

void typeInto(QWindow* window, const std::string& text) {
    for (char c : text) keyClick(window, QTest::asciiToKey(c), {}, QString(QChar::fromLatin1(c)));
}

Qt::MouseButton qtButton(Button button) {
    switch (button) {
    case Button::Right: return Qt::RightButton;
    case Button::Middle: return Qt::MiddleButton;
    default: return Qt::LeftButton;
    }
}

// Key events go to the focus window; a user would have it active first.
void activate(QWindow* window) {
    if (window && QGuiApplication::focusWindow() != window) window->requestActivate();
}

BoxIcon boxIconOf(const QMessageBox& box) {
    switch (box.icon()) {
    case QMessageBox::Critical: return BoxIcon::Stop;
    case QMessageBox::Question: return BoxIcon::Question;
    case QMessageBox::Warning: return BoxIcon::Exclamation;
    case QMessageBox::Information: return BoxIcon::Information;
    default: return BoxIcon::None;
    }
}

std::vector<QAbstractButton*> buttonsLeftToRight(QDialog& box) {
    std::vector<QAbstractButton*> buttons;
    for (QAbstractButton* button : box.findChildren<QAbstractButton*>())
        if (button->isVisible()) buttons.push_back(button);
    std::sort(buttons.begin(), buttons.end(), [&box](QAbstractButton* a, QAbstractButton* b) {
        return a->mapTo(&box, QPoint()).x() < b->mapTo(&box, QPoint()).x();
    });
    return buttons;
}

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

Form* findLoaded(std::type_index type) { return seam::findForm(type); }

Snapshot snapshotOf(QWidget& widget) {
    auto data = std::make_shared<detail::SnapshotData>();
    data->image = widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
    return Snapshot(std::move(data));
}

Snapshot screenOf(const Form& form) {
    QWidget& window = seam::windowOf(form);
    const QWidget& client = seam::clientOf(form);
    auto data = std::make_shared<detail::SnapshotData>();
    data->image = window.screen()
                      ->grabWindow(window.winId(), client.x(), client.y(), client.width(), client.height())
                      .toImage()
                      .convertToFormat(QImage::Format_RGB32);
    return Snapshot(std::move(data));
}

// Sees each paint of a form's client area as it begins, while the screen still shows the last one.
class RepaintWatcher : public QObject {
public:
    RepaintWatcher(const Form& form, std::function<void(const Snapshot&)> watch)
        : QObject(&seam::clientOf(form)), form_(form), watch_(std::move(watch)) {
        seam::clientOf(form).installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) watch_(screenOf(form_));
        return false;
    }

private:
    const Form& form_;
    std::function<void(const Snapshot&)> watch_;
};

} // namespace

Driver::Driver(std::shared_ptr<detail::Session> session) : session_(std::move(session)) {}

bool Driver::ended() {
    std::lock_guard lock(session_->mutex);
    return session_->ended;
}

bool Driver::waitForEnd() {
    std::unique_lock lock(session_->mutex);
    return session_->changed.wait_for(lock, patience(), [this] { return session_->ended; });
}

int Driver::exitStatus() {
    if (!waitForEnd()) ADD_FAILURE() << "The program has not ended, so it has no exit status";
    std::lock_guard lock(session_->mutex);
    return session_->status;
}

void Driver::call(const std::function<void()>& f) {
    auto done = std::make_shared<bool>(false);
    post(session_, [this, f, done] {
        f();
        std::lock_guard lock(session_->mutex);
        *done = true;
        session_->changed.notify_all();
    });
    std::unique_lock lock(session_->mutex);
    if (!session_->changed.wait_for(lock, patience(), [&] { return *done || session_->ended; })) {
        ADD_FAILURE() << "The program did not answer within " << patience().count() << " s";
        throw ScriptAbort{};
    }
    if (!*done) {
        ADD_FAILURE() << "The program ended before the test could look at it";
        throw ScriptAbort{};
    }
}

void Driver::settle() {
    auto settled = std::make_shared<bool>(false);
    Session* session = session_.get();
    post(session_, [session, settled] { probe(session, settled, 0); });
    std::unique_lock lock(session_->mutex);
    if (!session_->changed.wait_for(lock, patience(), [&] { return *settled || session_->ended; })) {
        ADD_FAILURE() << "The program did not become idle within " << patience().count() << " s";
        throw ScriptAbort{};
    }
}

void Driver::act(const std::function<void()>& f) {
    if (ended()) {
        ADD_FAILURE() << "The program has ended; there is nothing left to act on";
        throw ScriptAbort{};
    }
    post(session_, f);
    settle();
}

void Driver::checkNoUnexpectedBox() {
    std::string unexpected;
    call([&] {
        QDialog* box = openBox();
        if (!box) return;
        for (const auto& [id, claimed] : session_->boxes)
            if (claimed == box) return;
        Box described;
        describe(*box, described);
        unexpected = "\"" + described.title + "\": " + described.text;
        box->done(0);
    });
    if (!unexpected.empty()) {
        ADD_FAILURE() << "The program opened a box the test did not expect: " << unexpected;
        settle();
    }
}

PixelArea Driver::area(const Control& control) {
    return read([&control] {
        QWidget& widget = seam::widgetOf(control);
        const QPoint at = widget.mapTo(&seam::clientOf(control.form()), QPoint(0, 0));
        return PixelArea{at.x(), at.y(), widget.width(), widget.height()};
    });
}

std::uint64_t randomNumbersTaken() { return seam::randomNumbersTaken(); }

std::uint64_t beepCount() { return seam::beepsAsked(); }

std::vector<float> freshRandomNumbers(std::size_t count) {
    seam::restartRandom();
    std::vector<float> numbers(count);
    for (float& number : numbers) number = nextRandom().singleNumber();
    seam::restartRandom();
    return numbers;
}

bool Driver::waitUntil(const std::function<bool()>& condition) {
    const auto deadline = std::chrono::steady_clock::now() + patience();
    while (!read(condition)) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        settle();
        std::this_thread::sleep_for(2ms);
    }
    return true;
}

bool Driver::isLoaded(std::type_index type) {
    return read([type] { return findLoaded(type) != nullptr; });
}

void Driver::closeLeftoverBox() {
    std::string leftover;
    call([&] {
        if (QDialog* box = openBox()) {
            Box described;
            describe(*box, described);
            leftover = "\"" + described.title + "\": " + described.text;
            box->done(0);
        }
    });
    if (!leftover.empty()) ADD_FAILURE() << "The test ended with a box still open: " << leftover;
}

Form& Driver::loadedOrFail(std::type_index type) {
    Form* found = read([type] { return findLoaded(type); });
    if (!found) {
        ADD_FAILURE() << "The form " << type.name() << " is not loaded";
        throw ScriptAbort{};
    }
    return *found;
}

void Driver::click(const Control& control, Button button) {
    checkNoUnexpectedBox();
    act([&control, button] {
        QWidget& widget = seam::widgetOf(control);
        auto [window, point] = windowPoint(widget, widget.rect().center());
        QTest::mouseClick(window, qtButton(button), {}, point);
    });
}

void Driver::click(const Control& control, float x, float y, Button button) {
    checkNoUnexpectedBox();
    act([&control, x, y, button] {
        auto [window, point] = windowPoint(seam::widgetOf(control), pixelPoint(x, y));
        QTest::mouseClick(window, qtButton(button), {}, point);
    });
}

void Driver::click(const Form& form, float x, float y, Button button) {
    checkNoUnexpectedBox();
    act([&form, x, y, button] {
        auto [window, point] = windowPoint(seam::clientOf(form), pixelPoint(x, y));
        QTest::mouseClick(window, qtButton(button), {}, point);
    });
}

void Driver::doubleClick(const Control& control) {
    checkNoUnexpectedBox();
    act([&control] {
        QWidget& widget = seam::widgetOf(control);
        auto [window, point] = windowPoint(widget, widget.rect().center());
        QTest::mouseDClick(window, Qt::LeftButton, {}, point);
    });
}

void Driver::doubleClick(const Form& form, float x, float y) {
    checkNoUnexpectedBox();
    act([&form, x, y] {
        auto [window, point] = windowPoint(seam::clientOf(form), pixelPoint(x, y));
        QTest::mouseDClick(window, Qt::LeftButton, {}, point);
    });
}

void Driver::press(const Form& form, float x, float y, Button button) {
    checkNoUnexpectedBox();
    session_->buttonHeld = true;
    act([&form, x, y, button] {
        auto [window, point] = windowPoint(seam::clientOf(form), pixelPoint(x, y));
        QTest::mousePress(window, qtButton(button), {}, point);
    });
}

void Driver::moveTo(const Form& form, float x, float y) {
    checkNoUnexpectedBox();
    act([&form, x, y] {
        auto [window, point] = windowPoint(seam::clientOf(form), pixelPoint(x, y));
        QTest::mouseMove(window, point);
    });
}

void Driver::release(const Form& form, float x, float y, Button button) {
    checkNoUnexpectedBox();
    act([&form, x, y, button] {
        auto [window, point] = windowPoint(seam::clientOf(form), pixelPoint(x, y));
        QTest::mouseRelease(window, qtButton(button), {}, point);
    });
    session_->buttonHeld = false;
}

void Driver::dragThumb(const ScrollBar& bar, int dx, int dy, std::function<void()> whileHeld) {
    checkNoUnexpectedBox();
    QPoint start;
    call([&] {
        auto& scroll = static_cast<QScrollBar&>(seam::widgetOf(bar));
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
        start = scroll.style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &scroll).center();
    });
    session_->buttonHeld = true;
    act([&bar, start] {
        auto [window, point] = windowPoint(seam::widgetOf(bar), start);
        QTest::mousePress(window, Qt::LeftButton, {}, point);
    });
    const int steps = std::max({1, std::abs(dx), std::abs(dy)});
    for (int i = 1; i <= steps; ++i) {
        const QPoint at = start + QPoint(dx * i / steps, dy * i / steps);
        act([&bar, at] {
            auto [window, point] = windowPoint(seam::widgetOf(bar), at);
            QTest::mouseMove(window, point);
        });
    }
    if (whileHeld) whileHeld();
    act([&bar, start, dx, dy] {
        auto [window, point] = windowPoint(seam::widgetOf(bar), start + QPoint(dx, dy));
        QTest::mouseRelease(window, Qt::LeftButton, {}, point);
    });
    session_->buttonHeld = false;
}

void Driver::key(Key key) {
    checkNoUnexpectedBox();
    call([] { activate(focusTarget()); });
    settle();
    act([key] {
        if (QWindow* window = focusTarget()) keyClick(window, qtKey(key));
    });
}

void Driver::accessKey(char letter) {
    checkNoUnexpectedBox();
    call([] { activate(focusTarget()); });
    settle();
    act([letter] {
        if (QWindow* window = focusTarget()) keyClick(window, QTest::asciiToKey(letter), Qt::AltModifier, QString(QChar::fromLatin1(letter)));
    });
}

void Driver::type(const std::string& text) {
    checkNoUnexpectedBox();
    call([] { activate(focusTarget()); });
    settle();
    act([text] {
        if (QWindow* window = focusTarget()) typeInto(window, text);
    });
}

std::string Driver::focused() {
    return read([] {
        QWidget* focus = QApplication::focusWidget();
        for (QWidget* widget = focus; widget; widget = widget->parentWidget())
            for (Form* form : seam::loadedForms())
                for (const Control* control : seam::controlsOf(*form))
                    if (&seam::widgetOf(*control) == widget) return control->Name;
        return std::string();
    });
}

void Driver::closeBox(const Form& form) {
    checkNoUnexpectedBox();
    act([&form] { QWindowSystemInterface::handleCloseEvent(seam::windowOf(form).windowHandle()); });
}

void Driver::resize(const Form& form, float width, float height) {
    checkNoUnexpectedBox();
    act([&form, width, height] {
        seam::windowOf(form).resize(seam::toPixels(width), seam::toPixels(height) + seam::menuBarHeight(form));
    });
}

void Driver::moveWindow(const Form& form, float left, float top) {
    checkNoUnexpectedBox();
    act([&form, left, top] {
        // The window's own place includes its frame and menu bar; the client area is what is asked for.
        QWidget& window = seam::windowOf(form);
        const QPoint shift = pixelPoint(left, top) - seam::clientOf(form).mapToGlobal(QPoint(0, 0));
        window.move(window.pos() + shift);
    });
}

Box Driver::box() {
    Box result;
    const auto deadline = std::chrono::steady_clock::now() + patience();
    for (;;) {
        bool found = false;
        call([&] {
            QDialog* dialog = openBox();
            if (!dialog || !dialog->isVisible()) return;
            found = true;
            describe(*dialog, result);
            result.id_ = session_->nextBoxId++;
            session_->boxes[result.id_] = dialog;
        });
        if (found) break;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "The test waited for a message or input box, but none opened";
            throw ScriptAbort{};
        }
        settle();
        std::this_thread::sleep_for(5ms);
    }
    result.driver_ = this;
    return result;
}

bool Driver::boxOpen() {
    return read([] { return openBox() != nullptr; });
}

void Driver::fireTimer(const TimerControl& timer) {
    checkNoUnexpectedBox();
    act([&timer] { seam::tick(timer); });
}

Snapshot Driver::render(const Form& form) {
    std::optional<Snapshot> shot;
    call([&] { shot = snapshotOf(seam::clientOf(form)); });
    return *shot;
}

Snapshot Driver::onScreen(const Form& form) {
    std::optional<Snapshot> shot;
    call([&] { shot = screenOf(form); });
    return *shot;
}

void Driver::watchRepaints(const Form& form, std::function<void(const Snapshot&)> watch) {
    call([&form, &watch] { new RepaintWatcher(form, std::move(watch)); });
}

void queueClick(const Control& control) {
    QWidget& widget = seam::widgetOf(control);
    auto [window, point] = windowPoint(widget, widget.rect().center());
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, point, window->mapToGlobal(QPointF(point)), Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
        window, point, window->mapToGlobal(QPointF(point)), Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease);
}

void queueCloseBox(const Form& form) {
    QWindowSystemInterface::handleCloseEvent<QWindowSystemInterface::AsynchronousDelivery>(seam::windowOf(form).windowHandle());
}

namespace {
QDialog* claimedBox(detail::Session& session, int id) {
    auto found = session.boxes.find(id);
    return found == session.boxes.end() ? nullptr : found->second.data();
}
} // namespace

void Box::press(const std::string& button) {
    bool pressed = false;
    driver_->act([this, button, &pressed] {
        QDialog* dialog = claimedBox(*driver_->session_, id_);
        if (!dialog) return;
        for (QAbstractButton* candidate : buttonsLeftToRight(*dialog)) {
            if (withoutMnemonic(candidate->text()) != button) continue;
            pressed = true;
            auto [window, point] = windowPoint(*candidate, candidate->rect().center());
            QTest::mouseClick(window, Qt::LeftButton, {}, point);
            return;
        }
    });
    if (!pressed) ADD_FAILURE() << "The box \"" << title << "\" has no button \"" << button << "\"";
}

void Box::key(Key key) {
    driver_->call([this] {
        if (QDialog* dialog = claimedBox(*driver_->session_, id_)) activate(dialog->windowHandle());
    });
    driver_->settle();
    driver_->act([this, key] {
        if (QDialog* dialog = claimedBox(*driver_->session_, id_)) keyClick(dialog->windowHandle(), qtKey(key));
    });
}

void Box::type(const std::string& text) {
    driver_->call([this] {
        if (QDialog* dialog = claimedBox(*driver_->session_, id_)) activate(dialog->windowHandle());
    });
    driver_->settle();
    driver_->act([this, text] {
        QDialog* dialog = claimedBox(*driver_->session_, id_);
        if (!dialog) return;
        QWindow* window = dialog->windowHandle();
        keyClick(window, Qt::Key_A, Qt::ControlModifier);
        keyClick(window, Qt::Key_Backspace);
        typeInto(window, text);
    });
}

void Box::closeBox() {
    driver_->act([this] {
        if (QDialog* dialog = claimedBox(*driver_->session_, id_))
            QWindowSystemInterface::handleCloseEvent(dialog->windowHandle());
    });
}

int Snapshot::width() const { return data_->image.width(); }
int Snapshot::height() const { return data_->image.height(); }
Color Snapshot::pixel(int x, int y) const {
    if (!data_->image.rect().contains(x, y)) {
        ADD_FAILURE() << "Pixel (" << x << ", " << y << ") lies outside the " << width() << " x " << height() << " form";
        return 0;
    }
    return seam::fromQColor(data_->image.pixelColor(x, y));
}
int Snapshot::count(Color color) const { return count(color, 0, 0, width(), height()); }
int Snapshot::count(Color color, int left, int top, int w, int h) const {
    const QRgb wanted = seam::toQColor(color).rgb();
    const QRect area = QRect(left, top, w, h).intersected(data_->image.rect());
    int n = 0;
    // Row by row: tests count over whole forms at every step of a loop. Snapshots are RGB32.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(data_->image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x)
            if ((row[x] & 0xFFFFFF) == (wanted & 0xFFFFFF)) ++n;
    }
    return n;
}

int runProgram(const Program& program, const std::function<void(Driver&)>& script) {
    auto session = std::make_shared<Session>();
    Driver driver(session);
    std::thread worker([&] {
        try {
            // The program is ready once one of its windows (or a box it opened) has the focus.
            const auto deadline = std::chrono::steady_clock::now() + patience();
            bool ready = false;
            while (!ready && !driver.ended() && std::chrono::steady_clock::now() < deadline) {
                driver.settle();
                if (!driver.ended()) ready = driver.read([] { return QGuiApplication::focusWindow() != nullptr; });
            }
            script(driver);
            if (!driver.ended()) {
                driver.checkNoUnexpectedBox();
                driver.closeLeftoverBox();
                driver.call([] { seam::endProgram(0); });
            }
        } catch (const ScriptAbort&) {
            post(session, [] { seam::endProgram(0); });
            // A box left open keeps its own loop; close it so the program can end.
            post(session, [] {
                if (QDialog* box = openBox()) box->done(0);
            });
        }
    });
    const int status = forms::run(program, 0, nullptr);
    {
        std::lock_guard lock(session->mutex);
        session->ended = true;
        session->status = status;
        session->changed.notify_all();
    }
    worker.join();
    session->context.reset();
    return status;
}

} // namespace forms::testing
