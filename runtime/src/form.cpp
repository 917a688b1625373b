// Forms: the window, its client area, its properties, showing it modeless or modal.

#include "accessible.h"
#include "form_state.h"
#include "picture_data.h"
#include "runtime.h"

#include <forms/form.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QMenuBar>

#include <algorithm>

namespace forms::detail {

namespace {

Qt::WindowStates windowStateFor(std::int16_t state) {
    switch (state) {
    case Maximized:
        return Qt::WindowMaximized;
    case Minimized:
        return Qt::WindowMinimized;
    default:
        return Qt::WindowNoState;
    }
}

std::int16_t windowStateOf(const QWidget& window) {
    if (window.windowState() & Qt::WindowMinimized) return Minimized;
    if (window.windowState() & Qt::WindowMaximized) return Maximized;
    return Normal;
}

} // namespace

FormState::FormState(const FormLayout& layout)
    : window(std::make_unique<FormWindow>(*this)), client(new CanvasWidget(window.get(), *this)),
      fillColor(layout.FillColor), icon(layout.Icon) {
    childParent = client;
    // A window named by its caption, and its drawing surface, named by the form's Name.
    describeAs(*window, QAccessible::Window);
    describeAs(*client, QAccessible::Canvas);
    client->setAccessibleName(toQString(layout.Name));
    client->surface.drawWidth = layout.DrawWidth;
    layoutPlace = QRect(toPixels(layout.Left), toPixels(layout.Top), toPixels(layout.Width), toPixels(layout.Height));
    window->setWindowState(windowStateFor(layout.WindowState));
    changedShown_.setSingleShot(true);
    QObject::connect(&changedShown_, &QTimer::timeout, [this] { showChangedNow(); });
}

void FormState::makeView() {
    // A form that names no font shows the runtime's; its controls that name none show the form's.
    if (font.Name.empty()) font = defaultFont();
}

void FormState::showAll() {
    State::showAll();
    showIcon();
    applyPlace();
}

void FormState::showCaption() { window->setWindowTitle(toQString(caption)); }
void FormState::showColors() { client->update(); }
void FormState::showFont() { window->setFont(toQFont(font)); }
void FormState::showIcon() { window->setWindowIcon(iconOf(icon)); }

FormState::~FormState() = default;

QMenuBar& FormState::ensureMenuBar() {
    if (!menuBar) {
        menuBar = new QMenuBar(window.get());
        applyPlace();
    }
    return *menuBar;
}

int FormState::menuHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

void FormState::placeClient() {
    const int top = menuHeight();
    if (menuBar) menuBar->setGeometry(0, 0, window->width(), top);
    client->setGeometry(0, top, window->width(), std::max(0, window->height() - top));
}

QRect FormState::clientPlace() const {
    return shown ? QRect(client->mapToGlobal(QPoint(0, 0)), client->size()) : layoutPlace;
}

void FormState::moveClient(const QRect& place) {
    layoutPlace = place;
    applyPlace();
}

// The layout gives the client area's place; the window grows upward by its menu bar. No window
// outgrows the desktop: what lies beyond shows nothing, and its backing store would cost a
// gigabyte for a window asked to be 16000 pixels square.
void FormState::applyPlace() {
    window->setMaximumSize(desktopExtent());
    const int top = menuHeight();
    window->setGeometry(layoutPlace.adjusted(0, -top, 0, 0));
    placeClient();
}

std::vector<ControlState*> FormState::tabOrder() const {
    std::vector<ControlState*> order;
    for (Component* component : components)
        if (auto* control = dynamic_cast<ControlState*>(&Access::state(*component)); control && control->tabIndex >= 0)
            order.push_back(control);
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlState* a, const ControlState* b) { return a->tabIndex < b->tabIndex; });
    return order;
}

void FormState::nameByLabels() {
    const std::vector<ControlState*> order = tabOrder();
    for (std::size_t i = 1; i < order.size(); ++i) order[i - 1]->nameNext(*order[i]);
}

void FormState::focusFirstControl() {
    // The Tab chain holds every control that can ever take the focus: one hidden or disabled for
    // now, or an option button not selected, comes back at its own place in it.
    std::vector<ControlState*> order = tabOrder();
    std::erase_if(order, [](const ControlState* control) { return control->widget->focusPolicy() == Qt::NoFocus; });
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
    const auto first = std::find_if(order.begin(), order.end(), [](const ControlState* c) { return c->takesFocus(); });
    if (first != order.end()) (*first)->widget->setFocus(Qt::OtherFocusReason);
}

void FormState::showChanged(QWidget& control) {
    // A control not on the screen is painted whole when it comes there.
    if (!control.isVisible()) return;
    if (std::find(changed_.begin(), changed_.end(), &control) == changed_.end()) changed_.emplace_back(&control);
    // A timer started on this thread, unlike a posted event, does not wake the loop.
    if (!changedShown_.isActive()) changedShown_.start(0);
}

void FormState::showChangedNow() {
    changedShown_.stop();
    // All marked, then painted together by the last one's repaint: a repaint paints the widget it
    // is asked for and whatever else waits in the window.
    QWidget* last = nullptr;
    for (const QPointer<QWidget>& control : changed_) {
        if (!control || !control->isVisible()) continue;
        if (last) last->update();
        last = control;
    }
    changed_.clear();
    if (last) last->repaint();
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The runtime decides: Unload may cancel, and the form goes only after it.
    event->ignore();
    closeRequested(state_);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    state_.placeClient();
}

namespace {

const FormState& formOf(const State& state) { return static_cast<const FormState&>(state); }

// The client area's place on the screen: pulled from the window, where the user may have moved it.
// A new edge moves the window from where it stands now.
template <auto Edge, auto Move> constexpr Accessor<float> clientEdge(const char* name) {
    return {name, [](const State& state) { return toTwips((formOf(state).clientPlace().*Edge)()); },
            [](State& state, const float& twips) {
                auto& form = static_cast<FormState&>(state);
                QRect place = form.clientPlace();
                (place.*Move)(toPixels(twips));
                form.moveClient(place);
            }};
}

constexpr Accessor<float> FormLeft = clientEdge<&QRect::left, &QRect::moveLeft>("Left");
constexpr Accessor<float> FormTop = clientEdge<&QRect::top, &QRect::moveTop>("Top");
constexpr Accessor<float> FormWidth = clientEdge<&QRect::width, &QRect::setWidth>("Width");
constexpr Accessor<float> FormHeight = clientEdge<&QRect::height, &QRect::setHeight>("Height");
// The client area's size; the user's resizing changes it, code cannot.
constexpr Accessor<float> FormScaleWidth{"ScaleWidth",
                                         [](const State& state) { return toTwips(formOf(state).client->width()); }};
constexpr Accessor<float> FormScaleHeight{"ScaleHeight",
                                          [](const State& state) { return toTwips(formOf(state).client->height()); }};
// The user may maximize or restore the window too: the window holds its state (pulled).
constexpr Accessor<std::int16_t> FormWindowState{
    "WindowState", [](const State& state) { return windowStateOf(*formOf(state).window); },
    [](State& state, const std::int16_t& windowState) {
        FormState& form = static_cast<FormState&>(state);
        if (!form.shown) {
            form.window->setWindowState(windowStateFor(windowState));
        } else if (windowState == Maximized) {
            form.window->showMaximized();
        } else if (windowState == Minimized) {
            form.window->showMinimized();
        } else {
            form.window->showNormal();
        }
    }};

} // namespace

FormBase::FormBase(const FormLayout& layout) : state_(build<Form, FormState>(layout)) {}

FormBase::~FormBase() = default;

} // namespace forms::detail

namespace forms {

using namespace detail;

Form::Form(const FormLayout& layout)
    : FormBase(layout), Canvas(*state_), Name(layout.Name), Caption(*state_, CaptionProperty), Left(*state_, FormLeft),
      Top(*state_, FormTop), Width(*state_, FormWidth), Height(*state_, FormHeight),
      ScaleWidth(*state_, FormScaleWidth), ScaleHeight(*state_, FormScaleHeight), BackColor(*state_, BackColorProperty),
      ForeColor(*state_, ForeColorProperty), FillColor(*state_, kept<"FillColor", &FormState::fillColor>),
      Font(*state_, FontProperty), WindowState(*state_, FormWindowState),
      Icon(*state_, kept<"Icon", &FormState::icon, &FormState::showIcon>) {
    state_->form = this;
    attachContainer(*this, *state_);
    state_->client->onMouseDown = [this](const MouseArgs& m) { MouseDown.raise(m.button, m.shift, m.x, m.y); };
    state_->client->onMouseMove = [this](const MouseArgs& m) { MouseMove.raise(m.button, m.shift, m.x, m.y); };
    state_->client->onMouseUp = [this](const MouseArgs& m) { MouseUp.raise(m.button, m.shift, m.x, m.y); };
    state_->client->onResized = [this] { state_->placeDocked(); };
}

Form::~Form() = default;

void Form::Show(std::int16_t style) {
    stopIfEnding();
    FormState& core = *state_;
    if (core.unloaded) return;
    // The window system need not give the focus back to the window the user came from; a user
    // expects it there once a modal form is gone.
    const QPointer<QWidget> opener = QApplication::activeWindow();
    if (style == Modal) core.window->setWindowModality(Qt::ApplicationModal);
    if (!core.shown) {
        traceLine(Name + (style == Modal ? " shown modally" : " shown"));
        core.shown = true;
        core.applyPlace();
        core.nameByLabels();
        core.window->show();
        core.focusFirstControl();
    } else {
        core.window->show();
        core.window->raise();
    }
    core.window->activateWindow();
    if (style != Modal) return;

    QEventLoop loop;
    core.modalLoop = &loop;
    {
        NestedLoop frame([&loop] { loop.exit(); });
        loop.exec();
    }
    core.modalLoop = nullptr;
    stopIfEnding();
    if (opener && opener->isVisible()) opener->activateWindow();
}

namespace {

void repaintNow(FormState& form) {
    stopIfEnding();
    if (traceOn) [[unlikely]]
        traceCall(&form, "Refresh");
    noteProgramActed();
    // Everything that changed is painted now, and only that: what did not change shows already.
    form.client->surface.showWaiting();
    form.showChangedNow();
    QCoreApplication::sendPostedEvents(form.window.get(), QEvent::UpdateRequest);
}

} // namespace

void Form::Refresh() {
    if (paced) [[unlikely]]
        return slowly([this] { repaintNow(*state_); });
    repaintNow(*state_);
}

} // namespace forms
