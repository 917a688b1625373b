#pragma once
// The test driver: a test starts a program in its own process and acts on it as a user would,
// with real mouse and key events on the real widgets, reading straight down even while the
// program sits in a modal form, a message box or its own event pump.
//
// The program runs on the main thread; the test's script runs on a second one, and every step
// of the driver hands its work to the program's thread and waits until the program is idle again.
// Whatever that work throws (a failed check, a runtime error) fails the test with its text; the
// test binary goes on with the next test. A handler that keeps the program's thread beyond the
// driver's patience fails the test with its own name and its event's; when it does not give the
// thread back even then, nothing can, and the test binary ends at once with that message.

#include <forms/forms.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace forms::testing {

namespace detail {
struct HoldState;
struct Session;
struct SnapshotData;
} // namespace detail

enum class Key {
    Tab,
    BackTab,
    Space,
    Enter,
    Escape,
    Up,
    Down,
    Left,
    Right,
    Home,
    End,
    PageUp,
    PageDown,
    Backspace,
    Delete
};

// A mouse button, numbered as handlers get it.
enum class Button { Left = 1, Right = 2, Middle = 4 };

// Modifier keys held during a mouse action, numbered as handlers get them in Shift.
enum class Modifiers { None = 0, Shift = 1, Ctrl = 2, Alt = 4 };
constexpr Modifiers operator|(Modifiers a, Modifiers b) {
    return static_cast<Modifiers>(static_cast<int>(a) | static_cast<int>(b));
}

enum class BoxIcon { None, Stop, Question, Exclamation, Information };

// The runtime's unit: 15 twips make one logical pixel. Stated here on its own, so that a test that
// expects it does not lean on the runtime for the rule it checks. The result is of the argument's
// type: whole twips give whole pixels as integer division does.
inline constexpr int TwipsPerPixel = 15;
template <class T> constexpr T pixels(T twipsAmount) { return twipsAmount / static_cast<T>(TwipsPerPixel); }
template <class T> constexpr T twips(T pixelsAmount) { return pixelsAmount * static_cast<T>(TwipsPerPixel); }

// Colours as tests expect them, 0x00BBGGRR.
inline constexpr Color Black = 0x00000000;
inline constexpr Color White = 0x00FFFFFF;
inline constexpr Color Red = 0x000000FF;
inline constexpr Color Green = 0x0000FF00;
inline constexpr Color Blue = 0x00FF0000;
inline constexpr Color LightGrey = 0x00C0C0C0;
inline constexpr Color DarkGrey = 0x00808080;
// The sixteen palette colours, by number.
inline constexpr Color Palette[16] = {0x000000, 0x800000, 0x008000, 0x808000, 0x000080, 0x800080, 0x008080, 0xC0C0C0,
                                      0x808080, 0xFF0000, 0x00FF00, 0xFFFF00, 0x0000FF, 0xFF00FF, 0x00FFFF, 0xFFFFFF};

// The parts of a scroll bar that a click moves its value by: an arrow moves it by SmallChange, the
// track between the thumb and an arrow by LargeChange, towards Min (the up or left end) or Max.
enum class BarPart { ArrowToMin, ArrowToMax, TrackToMin, TrackToMax };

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

// An image as it rendered: a form (BackColor, drawing, then controls), an open menu, an icon.
// Pixels are 0x00BBGGRR.
class Snapshot {
public:
    int width() const;
    int height() const;
    Color pixel(int x, int y) const;
    // How many pixels in the area (the whole snapshot when left out) have this colour.
    int count(Color color) const;
    int count(Color color, int left, int top, int width, int height) const;
    int count(Color color, const PixelArea& area) const;
    // How many pixels differ from the ground colour: in the area, or in the whole snapshot but
    // for the areas skipped (the controls, say, when the ink of a drawing is wanted).
    int ink(Color ground, const PixelArea& area) const;
    int inkOutside(Color ground, const std::vector<PixelArea>& skipped = {}) const;
    // How many pixels outside the skipped areas have none of the colours: paint where none belongs.
    int strays(const std::vector<Color>& colours, const std::vector<PixelArea>& skipped = {}) const;

    explicit Snapshot(std::shared_ptr<const detail::SnapshotData> data) : data_(std::move(data)) {}

private:
    std::shared_ptr<const detail::SnapshotData> data_;
};

// The snapshot a program wrote of its window (--snapshot); fails the test when the file holds none.
Snapshot snapshotFile(const std::filesystem::path& path);

// The numbers the runtime's generator gives a program that never reseeds, from its start. They
// come from the test's own generator of the same kind, so the program's own is neither reseeded
// nor advanced, and they may be read at any time, while a program runs too.
class FreshRandomSequence {
public:
    float operator[](std::size_t index);

private:
    std::vector<float> numbers_;
};

// How many numbers the program has taken from the random generator since it started; on the
// program's thread (in Driver::read or a handler), or after the program has ended.
std::uint64_t randomNumbersTaken();
// How many beeps the program has asked for since it started, each call of beep once (also one that
// joined a bell still sounding); from any thread, also after the program has ended.
std::uint64_t beepsAsked();

// A folder of the test's own, empty at first and removed with all it holds at the end of its
// scope: a program folder with the files a test puts there, say.
class TestFolder {
public:
    TestFolder();
    ~TestFolder();
    TestFolder(const TestFolder&) = delete;
    TestFolder& operator=(const TestFolder&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

// The programs the test runs while the object lives go in slow motion, as FORMS_SLOW asks: each pass
// of the event pump, each Refresh and each timer tick lasts at least this long.
class SlowMotion {
public:
    explicit SlowMotion(int milliseconds);
    ~SlowMotion();
    SlowMotion(const SlowMotion&) = delete;
    SlowMotion& operator=(const SlowMotion&) = delete;
};

class Driver;

// The program held at a moment the test chose (see Driver::holdWhen), until the hold is released or
// ends.
class Hold {
public:
    Hold(Driver& driver, std::shared_ptr<detail::HoldState> state);
    Hold(Hold&& other) noexcept = default;
    Hold& operator=(Hold&&) = delete;
    ~Hold() { letGo(); }
    // Waits until the program is held; false if the condition never held within the driver's
    // patience, or the program ended first.
    bool wait();
    // Lets the program go on from where it was held, then waits until it is idle or has ended, as
    // after a step of the driver. A hold whose condition has not held yet is given up.
    void release();

private:
    void letGo();
    Driver* driver_;
    std::shared_ptr<detail::HoldState> state_;
};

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
    std::string field; // an input box's edit field, as it opened

    void press(const std::string& button); // clicks it with the mouse
    void key(Key key);
    void type(const std::string& text); // replaces the edit field's text, as typed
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
    bool ended();      // true once the program has ended
    bool waitForEnd(); // waits a while for the end; false if the program runs on
    template <class T> T& form() { return static_cast<T&>(loadedOrFail(typeid(T))); }
    template <class T> bool isLoaded() { return isLoaded(typeid(T)); }

    // The mouse, in twips from the control's (or the form's client area's) top left corner;
    // without a point, at the middle of the control. Modifier keys are held for the whole action.
    // A control or form that is no longer loaded fails the test.
    void click(const Control& control, Button button = Button::Left, Modifiers modifiers = Modifiers::None);
    void click(const Control& control, float x, float y, Button button = Button::Left,
               Modifiers modifiers = Modifiers::None);
    void click(const Form& form, float x, float y, Button button = Button::Left, Modifiers modifiers = Modifiers::None);
    void doubleClick(const Control& control, Button button = Button::Left, Modifiers modifiers = Modifiers::None);
    void doubleClick(const Form& form, float x, float y, Button button = Button::Left,
                     Modifiers modifiers = Modifiers::None);
    // A button goes down and stays down until released; several may be held at once, and a move
    // carries every button held.
    void press(const Form& form, float x, float y, Button button = Button::Left, Modifiers modifiers = Modifiers::None);
    void moveTo(const Form& form, float x, float y, Modifiers modifiers = Modifiers::None);
    void release(const Form& form, float x, float y, Button button = Button::Left,
                 Modifiers modifiers = Modifiers::None);
    // A menu bar entry, which opens its drop-down, or an item of the drop-down that is open.
    void click(const Menu& menu);
    // A click on the part of the scroll bar, where its style draws it: an arrow in its middle, the
    // track just inside its arrow, where the thumb is not unless it stands at that end.
    void click(const ScrollBar& bar, BarPart part);
    // Turns the mouse wheel over the middle of the control by whole notches, towards the user
    // (as to scroll down) for a positive count.
    void turnWheel(const Control& control, int notchesTowardsYou);
    // Takes a scroll bar's thumb and drags it by (dx, dy) pixels in steps, holding it at each step;
    // or along a path of such offsets from where it was taken, a pixel at a time, letting it go at
    // the last. whileHeld runs before it is let go.
    void dragThumb(const ScrollBar& bar, int dx, int dy, const std::function<void()>& whileHeld = {});
    void dragThumb(const ScrollBar& bar, const std::vector<std::pair<int, int>>& path,
                   const std::function<void()>& whileHeld = {});

    // The keyboard, into the window that has the focus.
    void key(Key key);
    void key(Key key, Modifiers modifiers);     // Shift+End, say
    void key(char letter, Modifiers modifiers); // Ctrl+C, say
    void accessKey(char letter);                // Alt with the letter
    void type(const std::string& text);
    std::string focused(); // the Name of the control with the focus, or ""
    // The text the user would paste: what was last copied.
    std::string clipboardText();

    // The window system.
    void closeBox(const Form& form);
    void resize(const Form& form, float width, float height); // the client area, in twips
    // Drags the window by its caption bar until its client area stands at (left, top) on the screen, in twips.
    void moveWindow(const Form& form, float left, float top);
    // The maximise button of the window's caption bar: the window system maximises the window.
    void maximizeBox(const Form& form);

    // Message and input boxes: waits for the box the program opened.
    Box box();
    bool boxOpen();

    // A timer's tick, delivered by the runtime's own dispatch.
    void fireTimer(const TimerControl& timer);

    // The folder the program finds as its program folder from now until it ends.
    void setProgramFolder(const std::filesystem::path& folder);

    // Reading the program's state, on the program's thread.
    template <class F> auto read(F f) -> decltype(f()) {
        std::optional<decltype(f())> result;
        call([&] { result = f(); });
        return *result;
    }
    template <class P> typename P::value_type get(const P& property) {
        return read([&] { return property.get(); });
    }
    Snapshot render(const Form& form);
    // The menu that is open (its drop-down, as the user sees it), and where an item of it stands
    // on that snapshot; a test that expects an open menu and finds none fails.
    Snapshot renderOpenMenu();
    PixelArea area(const Menu& item);
    // Every image of the form's window icon, smallest first.
    std::vector<Snapshot> iconImages(const Form& form);
    // Where the control stands on its form's client area; the areas of all the form's visible
    // controls, which paint over its drawing.
    PixelArea area(const Control& control);
    std::vector<PixelArea> controlAreas(const Form& form);

    // What the window system shows of the form's client area, once drawing waiting for its display
    // frame is there: the last repaint's pixels, where render draws the form afresh.
    Snapshot onScreen(const Form& form);
    // Runs watch on the program's thread as each repaint of the form begins, also while a handler
    // holds the thread and repaints at once (Refresh), with what the screen showed until then. The
    // watch lasts as long as the form.
    void watchRepaints(const Form& form, std::function<void(const Snapshot&)> watch);

    // Lets the program run until the condition, read on the program's thread, holds; false if it
    // never does within the driver's patience.
    bool waitUntil(const std::function<bool()>& condition);

    // Holds the program at the first moment the condition holds. The condition is read on the
    // program's thread from now on, each time the program takes events: in a loop of its own that
    // pumps them, in a modal form or a box, or at rest. Where it holds, the program's own code stays
    // until the hold is released: a loop that pumps events stays on that pass, while input, timers
    // and every step of the driver reach the program as in any pump. So a test acts at the pass it
    // chooses, however late its own thread comes, where a step taken while the loop runs on would
    // reach it some unknown number of passes later. Arm the hold before the input that starts the
    // loop; ending the program while it is held ends it as from the loop's own pump.
    //
    //     Hold atHalf = d.holdWhen([&form] { return form.lblProgress.Caption.get() == " 500"; });
    //     d.click(form.cmdStart);
    //     ASSERT_TRUE(atHalf.wait());
    //     d.click(form.cmdStop); // handled in the pass that showed 500
    //     atHalf.release();
    Hold holdWhen(std::function<bool()> condition);

    // Runs f on the program's thread and waits for it; f must not run program handlers.
    void call(const std::function<void()>& f);
    // Runs input on the program's thread, then waits until the program is idle or has ended. The
    // input may open a loop that outlives the wait (a modal form, a box), so it must own or reach
    // through the program everything it captures, never the script's own variables.
    void act(std::function<void()> input);

private:
    friend class Box;
    friend class Hold;
    friend int runProgram(const Program&, const std::function<void(Driver&)>&);
    enum class Gesture { Click, DoubleClick, Press, Move, Release };
    struct Aim;
    void mouse(const Aim& aim, Gesture gesture, Button button, Modifiers modifiers);
    void keyboard(std::function<void()> input);
    bool isLoaded(std::type_index type);
    Form& loadedOrFail(std::type_index type);
    void closeLeftoverBox();
    void checkNoUnexpectedBox();
    void waitUntilIdle();
    std::shared_ptr<detail::Session> session_;
};

// Runs the program with the script acting on it and gives the program's exit status. A program
// still running when the script ends is ended at once; a box left open fails the test, and so
// does whatever the script throws.
int runProgram(const Program& program, const std::function<void(Driver&)>& script);

// One way the user ends a program, for a table of cases: its name in the test's name, and the
// steps, taken on the form the program started with.
template <class F> struct Ending {
    std::string name;
    std::function<void(Driver&, F&)> act;
};

template <class F> void PrintTo(const Ending<F>& ending, std::ostream* out) { *out << ending.name; }

// Names a case of a table after the case's own name: an ending's, say.
struct CaseName {
    template <class P> std::string operator()(const ::testing::TestParamInfo<P>& info) const {
        return std::string(info.param.name);
    }
};

// Endings that tables share: a click on a button, an access key, the window's close box.
template <class F> Ending<F> clickEnding(std::string name, CommandButton F::*button) {
    return {std::move(name), [button](Driver& d, F& form) { d.click(form.*button); }};
}
template <class F> Ending<F> accessKeyEnding(std::string name, char letter) {
    return {std::move(name), [letter](Driver& d, F&) { d.accessKey(letter); }};
}
template <class F> Ending<F> closeBoxEnding() {
    return {"CloseBox", [](Driver& d, F& form) { d.closeBox(form); }};
}

// The usual ways to end a program whose Exit button has the focus at start and the access key
// Alt+X: a click on it, Alt+X, Space on it, and the window's close box; then any further ways.
template <class F> std::vector<Ending<F>> exitEndings(CommandButton F::*exit, std::vector<Ending<F>> further = {}) {
    std::vector<Ending<F>> endings{
        clickEnding("ExitClicked", exit),
        accessKeyEnding<F>("AltX", 'x'),
        {"SpaceOnTheFocusedExit",
         [exit](Driver& d, F& form) {
             EXPECT_EQ(d.focused(), (form.*exit).Name);
             d.key(Key::Space);
         }},
        closeBoxEnding<F>(),
    };
    endings.insert(endings.end(), further.begin(), further.end());
    return endings;
}

// Runs the program, ends it as the ending says, and expects it to end with exit status 0.
template <class F> void expectEndsWithStatusZero(const Program& program, const Ending<F>& ending) {
    const int status = runProgram(program, [&ending](Driver& d) {
        ending.act(d, d.form<F>());
        EXPECT_TRUE(d.waitForEnd()) << ending.name;
    });
    EXPECT_EQ(status, 0) << ending.name;
}

// The modifier keys a user may hold during a mouse action, for a table of cases: each alone, and all.
struct HeldKeys {
    const char* name;
    Modifiers modifiers;
};
inline constexpr HeldKeys EveryHeldKeys[] = {{"Shift", Modifiers::Shift},
                                             {"Ctrl", Modifiers::Ctrl},
                                             {"Alt", Modifiers::Alt},
                                             {"All", Modifiers::Shift | Modifiers::Ctrl | Modifiers::Alt}};

// A program's table of endings: the test Suite.WithExitStatusZero, one case a way to end, named
// after it, each starting the program (Name::program), ending it that way on its start-up form Form
// and expecting exit status 0. The cases are a vector of endings, or a braced list of them:
//
//     FORMS_ENDINGS_TEST(Beeptick, BeeptickEnds, frmBeeptick, exitEndings(&frmBeeptick::cmdExit));
#define FORMS_ENDINGS_TEST(Name, Suite, Form, ...)                                                                     \
    class Suite : public ::testing::TestWithParam<::forms::testing::Ending<Form>> {};                                  \
    TEST_P(Suite, WithExitStatusZero) { ::forms::testing::expectEndsWithStatusZero(Name::program, GetParam()); }       \
    INSTANTIATE_TEST_SUITE_P(Name, Suite,                                                                              \
                             ::testing::ValuesIn(std::vector<::forms::testing::Ending<Form>>(__VA_ARGS__)),            \
                             ::forms::testing::CaseName{})

// The lines as Print writes them from the top left corner of a blank form of this layout, as the
// screen shows them: what a program's printing is compared with. Not while a program runs.
Snapshot printedOn(const FormLayout& layout, const std::vector<Variant>& items);

// How many pixels of the area differ between two snapshots.
int differingPixels(const Snapshot& a, const Snapshot& b, const PixelArea& area);

// Looks at the area of the form on the screen again and again, as a user watching it, until its
// picture has changed `changes` times or `looks` looks are over; gives the changes seen.
int changesSeen(Driver& d, const Form& form, const PixelArea& area, int changes, int looks = 200);

// --- The random user ------------------------------------------------------------------------------
//
// A seeded random user sends a long run of real input events to a running program, as a careless
// user would: clicks, double-clicks and drags with any button, anywhere on the client area and on
// every control; keys, Tab, Space, Enter and Escape among them, every access key the windows show,
// typing; resizes, moves, the maximise and close boxes; menu entries. It answers every message and
// input box that opens, works whatever modal form shows, and starts the program again when it ends.
// The program's ways to end come now and then only, so that it lives long enough to get into its
// states; an ending after any other event is a fault and always sent.
//
// After every event it checks the program's own invariants. Every ending must be one of the
// program's ways to end, with exit status 0 (an untrapped error ends with another). A failure
// names the seed and the number of the event; the seeds are the same in every run, so a failure
// can be run again. Every program's test runs it with the program's ways to end and invariants:
//
//     TEST(Haltera, ARandomUserFindsNoFault) {
//         useAtRandom(Haltera::program, {
//             .endings = {working("cmdExit"), closing("Form1")},
//             .invariants = [](Driver& d) -> std::string {
//                 const std::string caption = d.get(d.form<Form1>().lblProgress.Caption);
//                 return caption.empty() || isCount(caption) ? "" : "the label shows \"" + caption + "\"";
//             },
//         });
//     }

// One event of the random user, as the ways to end a program weigh it.
struct UserEvent {
    enum class Kind { Click, DoubleClick, Drag, Key, AccessKey, Typing, Resize, Move, Maximize, CloseBox, Answer };
    Kind kind = Kind::Key;
    std::string form;     // the Name of the form it went to; for an answer, the box's title
    std::string control;  // the Name of the control or menu entry it reached: under the mouse, the focus,
                          // the access key's; for an answer, the button chosen (Enter's is the default)
    std::string detail;   // "button 1" (with the mouse button's number), the key, the text, the box's prompt
    bool works = false;   // it worked the control as a button: a left click (a drag that ended where
                          // it began), its access key, Space or Enter (also a blank among typed text)
                          // at the focus, a letter or Enter in an open menu, a button of a box
    bool blocked = false; // a modal form or box was open over the form, which took no input
};
std::ostream& operator<<(std::ostream& out, const UserEvent& event);

// A way to end the program: whether the event is one.
using UserWay = std::function<bool(const UserEvent&)>;
// The control or menu entry worked as a button, in a form that took input.
UserWay working(std::string control);
// The close box of the form.
UserWay closing(std::string form);
// The button chosen in a box whose prompt holds the text.
UserWay answering(std::string button, std::string prompt = {});

struct RandomUse {
    // The program's ways to end.
    std::vector<UserWay> endings{};
    // What is wrong with the program as the event left it, "" when nothing; read through the driver
    // after every event while the program runs (also while a box is open over it).
    std::function<std::string(Driver&)> invariants{};
    // What the test does at each start, before the first event: a program folder to set, say.
    std::function<void(Driver&)> atStart{};
    std::vector<std::uint64_t> seeds{1, 2, 3};
    int eventsPerSeed = 1000;
};

// Runs the random user on the program from each seed in turn; stops at the first failure.
void useAtRandom(const Program& program, const RandomUse& use);

// The invariant of a program that draws on form F in these colours and never clears it: outside
// the controls the window shows no other colour. A drawing that only grows keeps a stray pixel, so
// a look at every twentieth event finds it.
template <class F> std::function<std::string(Driver&)> showsOnlyColours(std::vector<Color> colours) {
    return [colours, events = 0](Driver& d) mutable -> std::string {
        if (++events % 20 != 0) return "";
        const F& form = d.form<F>();
        const int strays = d.render(form).strays(colours, d.controlAreas(form));
        return strays == 0 ? "" : std::to_string(strays) + " pixels show none of the drawing's colours";
    };
}

} // namespace forms::testing
