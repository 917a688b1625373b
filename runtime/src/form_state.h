#pragma once
// A form's state: its window, its client area, and the controls it holds.

#include "state.h"
#include "surface.h"

#include <forms/form.h>

#include <QPointer>
#include <QRect>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <vector>

class QAction;
class QEventLoop;
class QMenuBar;

namespace forms {
class Menu;
} // namespace forms

namespace forms::detail {

// The form's top-level window: an optional menu bar above the client area.
class FormWindow : public QWidget {
public:
    explicit FormWindow(FormState& state) : state_(state) {}

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    FormState& state_;
};

class FormState : public State, public ContainerState {
public:
    explicit FormState(const FormLayout& layout);
    ~FormState() override;

    Form* form = nullptr;
    std::unique_ptr<FormWindow> window;
    CanvasWidget* client = nullptr;
    QMenuBar* menuBar = nullptr;
    std::vector<Component*> components; // in the order the form stores them
    QRect layoutPlace;                  // where the client area goes on the screen, in pixels, until shown
    Color fillColor = 0;
    Picture icon;
    bool shown = false;
    bool unloading = false;
    bool unloaded = false;
    QEventLoop* modalLoop = nullptr;

    void makeView() override;
    void showAll() override;
    void showCaption() override;
    void showColors() override;
    void showFont() override;
    void showIcon();
    Font childFont() const override { return font; }

    QMenuBar& ensureMenuBar();
    int menuHeight() const;
    void placeClient();
    void applyPlace();
    // The client area's place on the screen: the layout's (or code's) until the form is shown, then
    // the window's, wherever the user has put it; and the window moved so that it has a new one.
    QRect clientPlace() const;
    void moveClient(const QRect& place);
    SurfaceCore& surface() const override { return client->surface; }

    // The controls that have a tab index, lowest first; those of equal index in the form's order.
    std::vector<ControlState*> tabOrder() const;
    void nameByLabels();
    void focusFirstControl();

    // A control that the runtime paints itself looks different now: it shows at the next pass of
    // the event loop, or at once on Refresh. Qt's own update would post a request for every change,
    // and each post wakes the event loop through the kernel: a loop that sets a caption and
    // refreshes on every pass would pay for it on every pass.
    void showChanged(QWidget& control);
    // Paints the controls that look different now.
    void showChangedNow();
    bool changesWait() const { return !changed_.empty(); }

private:
    std::vector<QPointer<QWidget>> changed_;
    QTimer changedShown_;
};

// The entry of the form's menu bar, or of an entry's drop-down, that a menu item shows as.
QAction& actionOf(const Menu& item);

} // namespace forms::detail
