// The seeded random user: a long run of real input events on a running program, through the
// driver's own verbs, with the program's invariants checked after each and every ending weighed
// against the program's ways to end.

#include <forms/testing.h>

#include <forms/seam.h>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QMenu>
#include <QMenuBar>
#include <QRect>
#include <QWidget>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <iostream>
#include <map>
#include <mutex>
#include <random>
#include <sstream>
#include <thread>

namespace forms::testing {

namespace {

// A control or menu entry as the user sees it.
struct Reachable {
    const Control* control = nullptr;
    const Menu* menu = nullptr;
    std::string name;
    PixelArea area; // a control's, on its form's client area, as far as its containers show it
    int depth = 0;  // how deep it lies in containers
    bool scrollBar = false;
    QRect onScreen; // an item's of the open drop-down, on the screen
};

struct Window {
    const Form* form = nullptr;
    std::string name;
    bool blocked = false; // a modal form or box is open over it
    QPoint origin;        // the client area's top left corner on the screen
    int width = 0;        // the client area's, in pixels
    int height = 0;
    std::vector<Reachable> controls; // the visible ones
    std::vector<Reachable> menuBar;  // the entries of its menu bar
};

// What the user sees before an event.
struct Scene {
    std::vector<Window> windows;            // the one that takes the keys first
    std::vector<Reachable> openMenu;        // the items of the drop-down that is open
    QRect menuOnScreen;                     // where it lies, over the windows
    std::map<char, std::string> menuKeys;   // the letters that choose its items, which take the keys
    std::string menuCurrent;                // the item that Space or Enter chooses there
    std::map<char, std::string> accessKeys; // each letter and the control or menu bar entry it works
    std::string focus;                      // the control that keys reach
    bool box = false;
};

// The letter after the caption's "&", which "&&" does not mark; 0 for none.
char accessKeyOf(const std::string& caption) {
    for (std::size_t at = caption.find('&'); at != std::string::npos && at + 1 < caption.size();
         at = caption.find('&', at + 2)) {
        if (caption[at + 1] != '&') return static_cast<char>(std::tolower(static_cast<unsigned char>(caption[at + 1])));
    }
    return 0;
}

// The window that keys go to, as the driver sends them: a modal one, the active one while it shows,
// or the first that shows. A window that is not active still takes them, at its focus.
QWidget* keyWindow() {
    if (QWidget* modal = QApplication::activeModalWidget()) return modal;
    if (QWidget* active = QApplication::activeWindow(); active && active->isVisible()) return active;
    for (QWidget* top : QApplication::topLevelWidgets())
        if (top->isVisible()) return top;
    return nullptr;
}

int depth(const QWidget& widget) {
    int levels = 0;
    for (const QWidget* up = widget.parentWidget(); up; up = up->parentWidget()) ++levels;
    return levels;
}

// What a key works when it arrives at the widget: the item current in an open drop-down, or the
// innermost control that holds the widget (a container holds the controls in it). On the
// program's thread.
struct KeyTarget {
    std::string form;
    std::string control;
};

KeyTarget keyTargetOf(const QWidget& widget) {
    if (auto* menu = qobject_cast<const QMenu*>(&widget)) {
        for (Form* form : seam::loadedForms())
            for (const Component* component : seam::componentsOf(*form))
                if (auto* item = dynamic_cast<const Menu*>(component);
                    item && menu->activeAction() == &seam::actionOf(*item))
                    return {form->Name, item->Name};
        return {};
    }
    if (const Control* control = seam::controlHolding(widget)) return {control->owner().Name, control->Name};
    return {};
}

// Sees each key press as the program's thread delivers it and notes what it worked there. A look
// at the scene comes a moment before the key: a handler that pumps events may meanwhile move the
// focus (disabling the button that had it), and the key works where it arrives, not where the
// focus was.
class KeyWatch : public QObject {
public:
    KeyWatch() { QApplication::instance()->installEventFilter(this); }

    // From the script's thread: forget the presses so far; what each press since then reached.
    void clear() {
        std::lock_guard lock(mutex_);
        reached_.clear();
    }
    std::vector<KeyTarget> reached() {
        std::lock_guard lock(mutex_);
        return reached_;
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) return false;
        // A press comes to its window first, then to the widget with the focus, then perhaps on up
        // through that widget's parents: the first widget is the one it reached.
        if (!receiver->isWidgetType()) {
            pressArrived_ = false;
        } else if (!pressArrived_) {
            pressArrived_ = true;
            KeyTarget target = keyTargetOf(static_cast<const QWidget&>(*receiver));
            std::lock_guard lock(mutex_);
            reached_.push_back(std::move(target));
        }
        return false;
    }

private:
    std::mutex mutex_;
    std::vector<KeyTarget> reached_;
    bool pressArrived_ = false; // the program's thread's own
};

// On the program's thread.
Scene look() {
    Scene scene;
    QWidget* modal = QApplication::activeModalWidget();
    scene.box = seam::openBox() != nullptr;
    auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (popup) scene.menuOnScreen = popup->geometry();
    QWidget* keys = keyWindow();
    if (QWidget* focus = keys ? keys->focusWidget() : nullptr) scene.focus = keyTargetOf(*focus).control;
    if (popup) scene.menuCurrent = keyTargetOf(*popup).control;
    for (Form* form : seam::loadedForms()) {
        QWidget& top = seam::windowOf(*form);
        if (!top.isVisible()) continue;
        QWidget& client = seam::clientOf(*form);
        Window window{
            form, form->Name, modal && &top != modal, client.mapToGlobal(QPoint(0, 0)), client.width(), client.height(),
            {},   {}};
        QMenuBar* menuBar = seam::menuBarOf(*form);
        for (const Component* component : seam::componentsOf(*form)) {
            const char key = accessKeyOf(seam::captionOf(*component));
            if (auto* control = dynamic_cast<const Control*>(component)) {
                QWidget& widget = seam::widgetOf(*control);
                if (key) scene.accessKeys.emplace(key, control->Name);
                if (!widget.isVisible()) continue;
                QRect shown(widget.mapTo(&client, QPoint(0, 0)), widget.size());
                for (QWidget* container = widget.parentWidget(); container && container != &client;
                     container = container->parentWidget())
                    shown &= QRect(container->mapTo(&client, QPoint(0, 0)), container->size());
                window.controls.push_back({control,
                                           nullptr,
                                           control->Name,
                                           {shown.x(), shown.y(), shown.width(), shown.height()},
                                           depth(widget),
                                           dynamic_cast<const ScrollBar*>(control) != nullptr,
                                           {}});
            } else if (auto* menu = dynamic_cast<const Menu*>(component)) {
                QAction* action = &seam::actionOf(*menu);
                if (!action->isVisible()) continue;
                if (menuBar && menuBar->actions().contains(action)) {
                    window.menuBar.push_back({nullptr, menu, menu->Name, {}, 0, false, {}});
                    if (key) scene.accessKeys.emplace(key, menu->Name);
                }
                if (popup && popup->actions().contains(action)) {
                    const QRect place = popup->actionGeometry(action);
                    scene.openMenu.push_back({nullptr,
                                              menu,
                                              menu->Name,
                                              {},
                                              0,
                                              false,
                                              QRect(popup->mapToGlobal(place.topLeft()), place.size())});
                    if (key) scene.menuKeys.emplace(key, menu->Name);
                }
            }
        }
        scene.windows.insert(&top == keys ? scene.windows.begin() : scene.windows.end(), std::move(window));
    }
    return scene;
}

// The control that a point of the client area reaches: the deepest in containers that shows there,
// the later of two side by side; but an open drop-down over the point takes the mouse.
std::string controlAt(const Scene& scene, const Window& window, int x, int y) {
    const QPoint onScreen = window.origin + QPoint(x, y);
    if (scene.menuOnScreen.contains(onScreen)) {
        for (const Reachable& item : scene.openMenu)
            if (item.onScreen.contains(onScreen)) return item.name;
        return "";
    }
    const Reachable* found = nullptr;
    for (const Reachable& control : window.controls)
        if (control.area.contains(x, y) && (!found || control.depth >= found->depth)) found = &control;
    return found ? found->name : "";
}

constexpr float Twips = 15; // a pixel's

const char* keyName(Key key) {
    static const char* const names[] = {"Tab",   "BackTab", "Space", "Enter",  "Escape",   "Up",        "Down",  "Left",
                                        "Right", "Home",    "End",   "PageUp", "PageDown", "Backspace", "Delete"};
    return names[static_cast<int>(key)];
}

const char* kindName(UserEvent::Kind kind) {
    static const char* const names[] = {"click",  "double-click", "drag",     "key",       "access key", "typing",
                                        "resize", "move",         "maximise", "close box", "answer"};
    return names[static_cast<int>(kind)];
}

class RandomUser {
public:
    RandomUser(const RandomUse& use, std::uint64_t seed) : use_(use), seed_(seed), random_(seed) {}

    void run(const Program& program);

private:
    std::uint64_t below(std::uint64_t n) { return random_() % n; }
    bool chance(int percent) { return below(100) < static_cast<std::uint64_t>(percent); }
    template <class T> const T& pick(const std::vector<T>& from) { return from[below(from.size())]; }

    std::string where() const {
        std::ostringstream out;
        out << "The random user, seed " << seed_ << ", event " << event_ << " (" << last_ << ")";
        return out.str();
    }
    // The events of this start before the last, newest first, for a failure to tell how it came about.
    std::string before() const {
        std::ostringstream out;
        if (!earlier_.empty()) out << "; before it";
        for (auto event = earlier_.rbegin(); event != earlier_.rend(); ++event)
            out << (event == earlier_.rbegin() ? ": " : "; ") << *event;
        return out.str();
    }
    void record(UserEvent event) {
        if (!started_) earlier_.push_back(last_);
        if (earlier_.size() > 4) earlier_.erase(earlier_.begin());
        started_ = false;
        last_ = std::move(event);
    }
    bool endsTheProgram(const UserEvent& event) const {
        return std::any_of(use_.endings.begin(), use_.endings.end(), [&](const UserWay& way) { return way(event); });
    }

    // Chooses the next event, sends it, and says what it was.
    void next(Driver& d);
    void answer(Driver& d);
    // An event at a window, prepared: what it will be, and how to send it. A key is sent before
    // anyone can say for sure what it reaches, so the sending puts that into the event.
    struct Prepared {
        UserEvent event;
        std::function<void(UserEvent&)> send;
    };
    Prepared prepare(Driver& d, const Scene& scene);
    Prepared mouse(Driver& d, const Scene& scene, const Window& window);
    Prepared keyboard(Driver& d, const Scene& scene);
    Prepared windowSystem(Driver& d, const Window& window);
    // Sends keys and makes the event name what the press at `press` of them reached, and whether
    // that worked it as a button; a press that never arrived worked nothing.
    void sendKeys(UserEvent& event, std::size_t press, bool works, const std::function<void()>& send);
    std::string text();
    Modifiers modifiers();
    Button button();

    const RandomUse& use_;
    const std::uint64_t seed_;
    std::mt19937_64 random_;
    int event_ = 0;
    UserEvent last_;
    std::vector<UserEvent> earlier_;
    bool started_ = true; // no event yet since the program started
    int starts_ = 0;
    int answers_ = 0;
    int underModal_ = 0; // events while a modal form was open
    std::map<std::string, int> endings_;
    KeyWatch keys_;
};

void RandomUser::run(const Program& program) {
    bool failed = false;
    while (event_ < use_.eventsPerSeed && !failed) {
        bool ended = false;
        ++starts_;
        earlier_.clear();
        started_ = true;
        const int status = runProgram(program, [&](Driver& d) {
            if (use_.atStart) use_.atStart(d);
            // Past the last event, the boxes still open are answered, so that none is left over.
            while (event_ < use_.eventsPerSeed || (event_ < use_.eventsPerSeed + 20 && d.boxOpen())) {
                ++event_;
                next(d);
                if (::testing::Test::HasFailure()) {
                    failed = true;
                    return;
                }
                if (d.ended()) {
                    ended = true;
                    return;
                }
                if (!use_.invariants) continue;
                SCOPED_TRACE(where());
                const std::string broken = use_.invariants(d);
                if (!broken.empty()) {
                    ADD_FAILURE() << where() << ": " << broken << before();
                    failed = true;
                    return;
                }
            }
        });
        if (!ended) continue;
        ++endings_[kindName(last_.kind) + std::string(last_.control.empty() ? "" : " on " + last_.control)];
        if (status != 0) {
            ADD_FAILURE() << where() << ": the program ended with exit status " << status
                          << ", which only an untrapped error gives" << before();
            failed = true;
        } else if (!endsTheProgram(last_)) {
            ADD_FAILURE() << where() << ": the program ended, but that is none of its ways to end" << before();
            failed = true;
        }
    }
    std::cout << "The random user, seed " << seed_ << ": " << event_ << " events (" << answers_ << " answers to boxes, "
              << underModal_ << " under a modal form), " << starts_ << " starts; endings:";
    for (const auto& [ending, count] : endings_) std::cout << ' ' << count << " x " << ending << ';';
    std::cout << std::endl;
}

void RandomUser::next(Driver& d) {
    const Scene scene = d.read(look);
    if (scene.box) {
        answer(d);
        return;
    }
    if (scene.windows.empty()) { // between two windows: the program is on its way to its next one
        record({UserEvent::Kind::Key, "", "", "nothing to act on", false, false});
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return;
    }
    // The program's ways to end come now and then only, so that it lives long enough to get into
    // its states; an ending by any other event is a fault and always sent.
    if (std::any_of(scene.windows.begin(), scene.windows.end(), [](const Window& w) { return w.blocked; }))
        ++underModal_;
    Prepared prepared = prepare(d, scene);
    for (int tries = 0; tries < 8 && endsTheProgram(prepared.event) && !chance(20); ++tries)
        prepared = prepare(d, scene);
    record(prepared.event);
    SCOPED_TRACE(where());
    prepared.send(last_);
}

void RandomUser::answer(Driver& d) {
    ++answers_;
    Box box = d.box();
    const std::string typed = box.input && chance(60) ? text() : "";
    const std::uint64_t way = below(100);
    const bool pressed = way < 60 && !box.buttons.empty();
    const std::string how = pressed ? "pressed" : way < 75 ? "Enter" : way < 88 ? "Escape" : "its close box";
    const std::string button = pressed ? pick(box.buttons) : way < 75 ? box.defaultButton : "";
    record({UserEvent::Kind::Answer, box.title, button,
            how + (typed.empty() ? "" : " after typing \"" + typed + "\"") + ", \"" + box.text + "\"", !button.empty(),
            false});
    SCOPED_TRACE(where());
    if (!typed.empty()) box.type(typed);
    if (pressed)
        box.press(button);
    else if (way < 75)
        box.key(Key::Enter);
    else if (way < 88)
        box.key(Key::Escape);
    else
        box.closeBox();
}

RandomUser::Prepared RandomUser::prepare(Driver& d, const Scene& scene) {
    // Mostly the window that takes the keys; now and then another, which a modal form blocks.
    const Window& window = scene.windows.size() > 1 && chance(15) ? pick(scene.windows) : scene.windows.front();
    if (!scene.openMenu.empty() && chance(50)) {
        const Reachable& item = pick(scene.openMenu);
        return {{UserEvent::Kind::Click, window.name, item.name, "menu item", true, false},
                [&d, menu = item.menu](UserEvent&) { d.click(*menu); }};
    }
    if (!window.menuBar.empty() && chance(4)) {
        const Reachable& title = pick(window.menuBar);
        return {{UserEvent::Kind::Click, window.name, title.name, "menu", true, window.blocked},
                [&d, menu = title.menu](UserEvent&) { d.click(*menu); }};
    }
    const std::uint64_t kind = below(100);
    if (kind < 50) return mouse(d, scene, window);
    if (kind < 92) return keyboard(d, scene);
    return windowSystem(d, window);
}

RandomUser::Prepared RandomUser::mouse(Driver& d, const Scene& scene, const Window& window) {
    const Form* form = window.form;
    // A point on a control half of the time, anywhere on the client area otherwise.
    const auto point = [&] {
        if (!window.controls.empty() && chance(50)) {
            const PixelArea& area = pick(window.controls).area;
            return QPoint(area.left + static_cast<int>(below(std::max(area.width, 1))),
                          area.top + static_cast<int>(below(std::max(area.height, 1))));
        }
        return QPoint(static_cast<int>(below(std::max(window.width, 1))),
                      static_cast<int>(below(std::max(window.height, 1))));
    };
    const QPoint at = point();
    const std::string reached = controlAt(scene, window, at.x(), at.y());
    const float x = at.x() * Twips + 7, y = at.y() * Twips + 7;
    const Button pressed = button();
    const Modifiers held = modifiers();
    const std::string how = std::to_string(static_cast<int>(pressed)) + (held == Modifiers::None ? "" : " with keys");
    // A drop-down's item takes a click of any button; a control, a click of the left one.
    const bool works = scene.menuOnScreen.contains(window.origin + at) ? !reached.empty() : pressed == Button::Left;
    const std::uint64_t kind = below(100);
    if (kind < 60) {
        return {{UserEvent::Kind::Click, window.name, reached, "button " + how, works, window.blocked},
                [&d, form, x, y, pressed, held](UserEvent&) { d.click(*form, x, y, pressed, held); }};
    }
    if (kind < 75) {
        return {{UserEvent::Kind::DoubleClick, window.name, reached, "button " + how, works, window.blocked},
                [&d, form, x, y, pressed, held](UserEvent&) { d.doubleClick(*form, x, y, pressed, held); }};
    }
    const auto bar = std::find_if(window.controls.begin(), window.controls.end(),
                                  [&](const Reachable& c) { return c.scrollBar && c.name == reached; });
    if (bar != window.controls.end() && chance(50)) {
        const int dx = static_cast<int>(below(201)) - 100, dy = static_cast<int>(below(201)) - 100;
        return {{UserEvent::Kind::Drag, window.name, reached, "the thumb", false, window.blocked},
                [&d, target = static_cast<const ScrollBar*>(bar->control), dx, dy](UserEvent&) {
                    d.dragThumb(*target, dx, dy);
                }};
    }
    std::vector<QPoint> path;
    for (std::uint64_t steps = 1 + below(4); steps > 0; --steps) path.push_back(point());
    // A drag works a control only where it ends on the control it began on, as a click does.
    const bool worked = works && controlAt(scene, window, path.back().x(), path.back().y()) == reached;
    return {{UserEvent::Kind::Drag, window.name, reached, "button " + how, worked, window.blocked},
            [&d, form, x, y, pressed, held, path](UserEvent&) {
                d.press(*form, x, y, pressed, held);
                for (const QPoint& p : path) {
                    if (d.ended() || d.boxOpen()) return;
                    d.moveTo(*form, p.x() * Twips + 7, p.y() * Twips + 7, held);
                }
                if (!d.ended() && !d.boxOpen())
                    d.release(*form, path.back().x() * Twips + 7, path.back().y() * Twips + 7, pressed, held);
            }};
}

// The item of the open drop-down that the first of the letters chooses, or "".
std::string chosen(const Scene& scene, const std::string& letters) {
    for (const char letter : letters)
        if (auto item = scene.menuKeys.find(static_cast<char>(std::tolower(static_cast<unsigned char>(letter))));
            item != scene.menuKeys.end())
            return item->second;
    return "";
}

RandomUser::Prepared RandomUser::keyboard(Driver& d, const Scene& scene) {
    // An open drop-down takes the keys: its letters choose its items, Space and Enter the current one.
    const bool menu = !scene.openMenu.empty();
    const std::string window = scene.windows.front().name;
    const std::uint64_t kind = below(100);
    if (kind < 20) {
        // Every access key the windows show, and now and then a letter that is none.
        const std::map<char, std::string>& keys = menu && chance(50) ? scene.menuKeys : scene.accessKeys;
        char letter = static_cast<char>('a' + below(26));
        if (!keys.empty() && chance(90))
            letter = std::next(keys.begin(), static_cast<std::ptrdiff_t>(below(keys.size())))->first;
        const auto found = scene.accessKeys.find(letter);
        const std::string works = menu                              ? chosen(scene, std::string(1, letter))
                                  : found == scene.accessKeys.end() ? ""
                                                                    : found->second;
        return {{UserEvent::Kind::AccessKey, window, works, std::string("Alt+") + letter, !works.empty(), false},
                [&d, letter](UserEvent&) { d.accessKey(letter); }};
    }
    if (kind < 30) {
        const std::string typed = text();
        if (menu) {
            const std::string works = chosen(scene, typed);
            return {{UserEvent::Kind::Typing, window, works, typed, !works.empty(), false},
                    [&d, typed](UserEvent&) { d.type(typed); }};
        }
        // The blank is the key that works the control it reaches; a text without one names where
        // its first key went.
        const std::size_t blank = typed.find(' ');
        return {{UserEvent::Kind::Typing, window, scene.focus, typed,
                 blank != std::string::npos && !scene.focus.empty(), false},
                [this, &d, typed, blank](UserEvent& event) {
                    sendKeys(event, blank == std::string::npos ? 0 : blank, blank != std::string::npos,
                             [&d, &typed] { d.type(typed); });
                }};
    }
    static const std::vector<Key> keys = {
        Key::Tab,   Key::Tab,   Key::Tab,   Key::Tab,    Key::BackTab,  Key::Space,     Key::Space, Key::Space,
        Key::Enter, Key::Enter, Key::Enter, Key::Escape, Key::Escape,   Key::Up,        Key::Down,  Key::Left,
        Key::Right, Key::Home,  Key::End,   Key::PageUp, Key::PageDown, Key::Backspace, Key::Delete};
    const Key key = pick(keys);
    const std::string reached = menu ? scene.menuCurrent : scene.focus;
    const bool works = key == Key::Space || key == Key::Enter;
    return {{UserEvent::Kind::Key, window, reached, keyName(key), works && !reached.empty(), false},
            [this, &d, key, works](UserEvent& event) { sendKeys(event, 0, works, [&d, key] { d.key(key); }); }};
}

void RandomUser::sendKeys(UserEvent& event, std::size_t press, bool works, const std::function<void()>& send) {
    keys_.clear();
    send();
    const std::vector<KeyTarget> reached = keys_.reached();
    const KeyTarget target = press < reached.size() ? reached[press] : KeyTarget{};
    if (!target.form.empty()) event.form = target.form;
    event.control = target.control;
    event.works = works && !target.control.empty();
}

RandomUser::Prepared RandomUser::windowSystem(Driver& d, const Window& window) {
    const Form* form = window.form;
    const std::uint64_t kind = below(100);
    if (kind < 45) {
        const float width = static_cast<float>(below(12000)), height = static_cast<float>(below(9000));
        return {{UserEvent::Kind::Resize, window.name, "",
                 std::to_string(int(width)) + " x " + std::to_string(int(height)), false, window.blocked},
                [&d, form, width, height](UserEvent&) { d.resize(*form, width, height); }};
    }
    if (kind < 80) {
        const float left = static_cast<float>(below(15000)), top = static_cast<float>(below(12000));
        return {{UserEvent::Kind::Move, window.name, "", std::to_string(int(left)) + ", " + std::to_string(int(top)),
                 false, window.blocked},
                [&d, form, left, top](UserEvent&) { d.moveWindow(*form, left, top); }};
    }
    if (kind < 85)
        return {{UserEvent::Kind::Maximize, window.name, "", "", false, window.blocked},
                [&d, form](UserEvent&) { d.maximizeBox(*form); }};
    return {{UserEvent::Kind::CloseBox, window.name, "", "", false, window.blocked},
            [&d, form](UserEvent&) { d.closeBox(*form); }};
}

std::string RandomUser::text() {
    static const std::vector<std::string> texts = {"a", "abc", "Item 3", "7", "12",  "-5",
                                                   "0", "3.5", "1e400",  " ", "x y", "&"};
    return pick(texts);
}

Modifiers RandomUser::modifiers() {
    static const std::vector<Modifiers> held = {Modifiers::None, Modifiers::None, Modifiers::None,  Modifiers::None,
                                                Modifiers::None, Modifiers::None, Modifiers::Shift, Modifiers::Ctrl};
    return pick(held);
}

Button RandomUser::button() {
    static const std::vector<Button> buttons = {Button::Left, Button::Left, Button::Left,  Button::Left,
                                                Button::Left, Button::Left, Button::Right, Button::Middle};
    return pick(buttons);
}

} // namespace

std::ostream& operator<<(std::ostream& out, const UserEvent& event) {
    out << kindName(event.kind);
    if (!event.control.empty()) out << " on " << event.control;
    if (!event.form.empty()) out << " in " << event.form;
    if (event.blocked) out << ", under a modal window";
    if (!event.detail.empty()) out << ": " << event.detail;
    return out;
}

UserWay working(std::string control) {
    return [control = std::move(control)](const UserEvent& event) {
        return event.works && event.control == control && !event.blocked;
    };
}

UserWay closing(std::string form) {
    return [form = std::move(form)](const UserEvent& event) {
        return event.kind == UserEvent::Kind::CloseBox && event.form == form && !event.blocked;
    };
}

UserWay answering(std::string button, std::string prompt) {
    return [button = std::move(button), prompt = std::move(prompt)](const UserEvent& event) {
        return event.kind == UserEvent::Kind::Answer && event.control == button &&
               event.detail.find(prompt) != std::string::npos;
    };
}

void useAtRandom(const Program& program, const RandomUse& use) {
    for (const std::uint64_t seed : use.seeds)
        if (!::testing::Test::HasFailure()) RandomUser(use, seed).run(program);
}

} // namespace forms::testing
