#pragma once
// The test driver: a test starts a program in its own process and acts on it as a user would,
// with real mouse and key events on the real widgets, reading straight down even while the
// program sits in a modal form, a message box or its own event pump.
//
// The program runs on the main thread; the test's script runs on a second one, and every step
// of the driver hands its work to the program's thread and waits until the program is idle again.

#include <forms/forms.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

namespace forms::testing {

namespace detail {
struct Session;
struct SnapshotData;
} // namespace detail

enum class Key { Tab, BackTab, Space, Enter, Escape, Up, Down, Left, Right, Home, End, PageUp, PageDown, Backspace, Delete };

enum class Button { Left = 1, Right = 2, Middle = 4 };

enum class BoxIcon { None, Stop, Question, Exclamation, Information };

// A form as it renders: BackColor, drawing, then controls. Pixels are 0x00BBGGRR.
class Snapshot {
public:
    int width() const;
    int height() const;
    Color pixel(int x, int y) const;
    // How many pixels in the rectangle (the whole snapshot when left out) have this colour.
    int count(Color color) const;
    int count(Color color, int left, int top, int width, int height) const;

    explicit Snapshot(std::shared_ptr<const detail::SnapshotData> data) : data_(std::move(data)) {}

private:
    std::shared_ptr<const detail::SnapshotData> data_;
};

// A rectangle of pixels on a form's client area.
struct PixelArea {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    bool contains(int x, int y) const { return x >= left && x < left + width && y >= top && y < top + height; }
};

// Whether the pixel lies in any of the areas: the controls that paint over a drawing, say.
inline bool anyContains(const std::vector<PixelArea>& areas, int x, int y) {
    for (const PixelArea& area : areas)
        if (area.contains(x, y)) return true;
    return false;
}

// The numbers the random generator gives a program that never reseeds, from its start. Not while a
// program runs.
std::vector<float> freshRandomNumbers(std::size_t count);
// How many numbers the program has taken from the random generator since it started; on the
// program's thread (in Driver::read or a handler), or after the program has ended.
std::uint64_t randomNumbersTaken();
// How many beeps the program has asked for since it started, each call of beep once (also one that
// joined a bell still sounding); from any thread, also after the program has ended.
std::uint64_t beepCount();

class Driver;

// Input that the window system keeps until the program next takes events: what a user does while a
// handler holds the program's thread. Only on the program's thread, in a watcher of repaints.
void queueClick(const Control& control);
void queueCloseBox(const Form& form);

// A message or input box that the program opened and the test took in hand.
class Box {
public:
    std::string title;
    std::string text;                 // the prompt
    std::vector<std::string> buttons; // captions without access-key marks, left to right
    std::string defaultButton;
    BoxIcon icon = BoxIcon::None;
    bool input = false;
    std::string field;                // an input box's edit field, as it opened

    void press(const std::string& button); // clicks it with the mouse
    void key(Key key);
    void type(const std::string& text);    // replaces the edit field's text, as typed
    void closeBox();

private:
    friend class Driver;
    Driver* driver_ = nullptr;
    int id_ = 0;
};

class Driver {
public:
    explicit Driver(std::shared_ptr<detail::Session> session);

    // The program.
    bool ended();                // true once the program has ended
    bool waitForEnd();           // waits a while for the end; false if the program runs on
    int exitStatus();
    template <class T> T& form() { return static_cast<T&>(loadedOrFail(typeid(T))); }
    template <class T> bool isLoaded() { return isLoaded(typeid(T)); }

    // The mouse, in twips from the control's (or the form's client area's) top left corner;
    // without a point, at the middle of the control.
    void click(const Control& control, Button button = Button::Left);
    void click(const Control& control, float x, float y, Button button = Button::Left);
    void click(const Form& form, float x, float y, Button button = Button::Left);
    void doubleClick(const Control& control);
    void doubleClick(const Form& form, float x, float y);
    void press(const Form& form, float x, float y, Button button = Button::Left);
    void moveTo(const Form& form, float x, float y);
    void release(const Form& form, float x, float y, Button button = Button::Left);
    // Takes a scroll bar's thumb and drags it by (dx, dy) pixels in steps, holding it at each step.
    void dragThumb(const ScrollBar& bar, int dx, int dy, std::function<void()> whileHeld = {});

    // The keyboard, into the window that has the focus.
    void key(Key key);
    void accessKey(char letter); // Alt with the letter
    void type(const std::string& text);
    std::string focused();       // the Name of the control with the focus, or ""

    // The window system.
    void closeBox(const Form& form);
    void resize(const Form& form, float width, float height); // the client area, in twips
    // Drags the window by its caption bar until its client area stands at (left, top) on the screen, in twips.
    void moveWindow(const Form& form, float left, float top);

    // Message and input boxes: waits for the box the program opened.
    Box box();
    bool boxOpen();

    // A timer's tick, delivered by the runtime's own dispatch.
    void fireTimer(const TimerControl& timer);

    // Reading the program's state, on the program's thread.
    template <class F> auto read(F f) -> decltype(f()) {
        std::optional<decltype(f())> result;
        call([&] { result = f(); });
        return result ? *result : decltype(f()){};
    }
    template <class P> typename P::value_type get(const P& property) {
        return read([&] { return property.get(); });
    }
    Snapshot render(const Form& form);
    // Where the control stands on its form's client area.
    PixelArea area(const Control& control);

    // What the window system shows of the form's client area now: the last repaint's pixels, where
    // render draws the form afresh.
    Snapshot onScreen(const Form& form);
    // Runs watch on the program's thread as each repaint of the form begins, also while a handler
    // holds the thread and repaints at once (Refresh), with what the screen showed until then. The
    // watch lasts as long as the form.
    void watchRepaints(const Form& form, std::function<void(const Snapshot&)> watch);

    // Lets the program run until the condition, read on the program's thread, holds; false if it
    // never does within the driver's patience.
    bool waitUntil(const std::function<bool()>& condition);

    // Runs f on the program's thread and waits for it; f must not run program handlers.
    void call(const std::function<void()>& f);
    // Runs f on the program's thread, then waits until the program is idle or has ended.
    void act(const std::function<void()>& f);

private:
    friend class Box;
    friend int runProgram(const Program&, const std::function<void(Driver&)>&);
    bool isLoaded(std::type_index type);
    Form& loadedOrFail(std::type_index type);
    void closeLeftoverBox();
    void checkNoUnexpectedBox();
    void settle();
    std::shared_ptr<detail::Session> session_;
};

// Runs the program with the script acting on it and gives the program's exit status. A program
// still running when the script ends is ended at once; a box left open fails the test.
int runProgram(const Program& program, const std::function<void(Driver&)>& script);

} // namespace forms::testing
