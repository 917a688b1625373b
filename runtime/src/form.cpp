// Forms: the window, its client area, its properties, showing it modeless or modal.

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
    : State(layout), window(std::make_unique<FormWindow>(*this)), client(new CanvasWidget(window.get(), *this)),
      fillColor(layout.FillColor), icon(layout.Icon) {
    if (font.Name.empty()) font = defaultFont();
    childParent = client;
    client->surface.drawWidth = layout.DrawWidth;
    layoutPlace = QRect(toPixels(layout.Left), toPixels(layout.Top), toPixels(layout.Width), toPixels(layout.Height));
    window->setWindowState(windowStateFor(layout.WindowState));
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

// The layout gives the client area's place; the window grows upward by its menu bar.
void FormState::applyPlace() {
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

void FormState::focusFirstControl() {
    // The Tab chain holds every control that can ever take the focus: one hidden or disabled for
    // now, or an option button not selected, comes back at its own place in it.
    std::vector<ControlState*> order = tabOrder();
    std::erase_if(order, [](const ControlState* control) { return control->widget->focusPolicy() == Qt::NoFocus; });
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
    const auto first = std::find_if(order.begin(), order.end(), [](const ControlState* c) { return c->takesFocus(); });
    if (first != order.end()) (*first)->widget->setFocus(Qt::OtherFocusReason);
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

FormBase::FormBase(const FormLayout& layout) : core_(build<FormState>(layout)) {}

FormBase::~FormBase() = default;

} // namespace forms::detail

namespace forms {

using namespace detail;

Form::Form(const FormLayout& layout)
    : FormBase(layout), Canvas(core_->client->surface), Name(layout.Name), Caption(captionOf(*core_)),
      // The client area's place on the screen, where the window system may have moved it.
      Left(
          core_.get(), "Left", [this] { return toTwips(core_->client->mapToGlobal(QPoint(0, 0)).x()); },
          [this](float twips) {
              core_->layoutPlace.moveLeft(toPixels(twips));
              core_->applyPlace();
          }),
      Top(
          core_.get(), "Top", [this] { return toTwips(core_->client->mapToGlobal(QPoint(0, 0)).y()); },
          [this](float twips) {
              core_->layoutPlace.moveTop(toPixels(twips));
              core_->applyPlace();
          }),
      Width(
          core_.get(), "Width", [this] { return toTwips(core_->client->width()); },
          [this](float twips) {
              core_->layoutPlace.setWidth(toPixels(twips));
              core_->applyPlace();
          }),
      Height(
          core_.get(), "Height", [this] { return toTwips(core_->client->height()); },
          [this](float twips) {
              core_->layoutPlace.setHeight(toPixels(twips));
              core_->applyPlace();
          }),
      ScaleWidth(readOnly<float>("ScaleWidth", [this] { return toTwips(core_->client->width()); })),
      ScaleHeight(readOnly<float>("ScaleHeight", [this] { return toTwips(core_->client->height()); })),
      BackColor(backColorOf(*core_)), ForeColor(foreColorOf(*core_)),
      FillColor(stateProperty(*core_, "FillColor", &FormState::fillColor)), Font(fontOf(*core_)),
      // The user may maximize or restore the window too; the window holds its state.
      WindowState(
          core_.get(), "WindowState", [this] { return windowStateOf(*core_->window); },
          [this](std::int16_t state) {
              if (core_->shown) {
                  if (state == Maximized)
                      core_->window->showMaximized();
                  else if (state == Minimized)
                      core_->window->showMinimized();
                  else
                      core_->window->showNormal();
              } else {
                  core_->window->setWindowState(windowStateFor(state));
              }
          }),
      Icon(stateProperty(*core_, "Icon", &FormState::icon, &FormState::showIcon)) {
    core_->form = this;
    attachContainer(*this, *core_);
    core_->client->onMouseDown = [this](const MouseArgs& m) { MouseDown.raise(m.button, m.shift, m.x, m.y); };
    core_->client->onMouseMove = [this](const MouseArgs& m) { MouseMove.raise(m.button, m.shift, m.x, m.y); };
    core_->client->onMouseUp = [this](const MouseArgs& m) { MouseUp.raise(m.button, m.shift, m.x, m.y); };
    core_->client->onResized = [this] { core_->placeDocked(); };
}

Form::~Form() = default;

void Form::Show(std::int16_t style) {
    stopIfEnding();
    FormState& core = *core_;
    if (core.unloaded) return;
    // The window system need not give the focus back to the window the user came from; a user
    // expects it there once a modal form is gone.
    const QPointer<QWidget> opener = QApplication::activeWindow();
    if (style == Modal) core.window->setWindowModality(Qt::ApplicationModal);
    if (!core.shown) {
        traceLine(Name + (style == Modal ? " shown modally" : " shown"));
        core.shown = true;
        core.applyPlace();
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

void Form::Refresh() {
    stopIfEnding();
    noteProgramActed();
    // Everything that changed is painted now, and only that: what did not change shows already.
    core_->client->surface.showWaiting();
    QCoreApplication::sendPostedEvents(core_->window.get(), QEvent::UpdateRequest);
}

} // namespace forms
