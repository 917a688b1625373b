// Forms: the window, its client area, its properties, showing it modeless or modal.

#include "core.h"
#include "runtime.h"

#include <forms/form.h>

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QIcon>
#include <QMenuBar>

#include <algorithm>

namespace forms::detail {

FormCore::FormCore(const FormLayout& layout)
    : window(std::make_unique<FormWindow>(*this)), client(new CanvasWidget(window.get())),
      font(layout.Font.Name.empty() ? defaultFont() : layout.Font) {
    childParent_ = client;
    window->setWindowTitle(toQString(layout.Caption));
    window->setFont(toQFont(font));
    client->backColor = layout.BackColor;
    client->surface.foreColor = layout.ForeColor;
    client->surface.drawWidth = layout.DrawWidth;
    layoutPlace = QRect(toPixels(layout.Left), toPixels(layout.Top), toPixels(layout.Width), toPixels(layout.Height));
    window->setWindowIcon(iconOf(layout.Icon));
    window->setWindowState(layout.WindowState == Maximized   ? Qt::WindowMaximized
                           : layout.WindowState == Minimized ? Qt::WindowMinimized
                                                             : Qt::WindowNoState);
    applyPlace();
}

FormCore::~FormCore() = default;

QMenuBar& FormCore::ensureMenuBar() {
    if (!menuBar) {
        menuBar = new QMenuBar(window.get());
        applyPlace();
    }
    return *menuBar;
}

int FormCore::menuHeight() const { return menuBar ? menuBar->sizeHint().height() : 0; }

void FormCore::placeClient() {
    const int top = menuHeight();
    if (menuBar) menuBar->setGeometry(0, 0, window->width(), top);
    client->setGeometry(0, top, window->width(), std::max(0, window->height() - top));
}

// The layout gives the client area's place; the window grows upward by its menu bar.
void FormCore::applyPlace() {
    const int top = menuHeight();
    window->setGeometry(layoutPlace.adjusted(0, -top, 0, 0));
    placeClient();
}

void FormCore::focusFirstControl() {
    std::vector<ControlCore*> order;
    for (Component* component : components)
        if (auto* control = dynamic_cast<Control*>(component); control && control->TabIndex >= 0 && control->core().takesFocus())
            order.push_back(&control->core());
    std::stable_sort(order.begin(), order.end(),
                     [](const ControlCore* a, const ControlCore* b) { return a->tabIndex < b->tabIndex; });
    for (std::size_t i = 1; i < order.size(); ++i) QWidget::setTabOrder(order[i - 1]->widget, order[i]->widget);
    if (!order.empty()) order.front()->widget->setFocus(Qt::OtherFocusReason);
}

void FormWindow::closeEvent(QCloseEvent* event) {
    // The runtime decides: Unload may cancel, and the form goes only after it.
    event->ignore();
    closeRequested(core_);
}

void FormWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    core_.placeClient();
}

namespace {

Qt::WindowStates windowStateFor(std::int16_t state) {
    switch (state) {
    case Maximized: return Qt::WindowMaximized;
    case Minimized: return Qt::WindowMinimized;
    default: return Qt::WindowNoState;
    }
}

std::int16_t windowStateOf(const QWidget& window) {
    if (window.windowState() & Qt::WindowMinimized) return Minimized;
    if (window.windowState() & Qt::WindowMaximized) return Maximized;
    return Normal;
}

} // namespace

FormBase::FormBase(const FormLayout& layout) : core_(std::make_unique<FormCore>(layout)) {}

FormBase::~FormBase() = default;

} // namespace forms::detail

namespace forms {

using namespace detail;

namespace {
[[noreturn]] void readOnly(const char* name) { throw Error(383, std::string(name) + " can be read but not set"); }
} // namespace

Form::Form(const FormLayout& layout)
    : FormBase(layout), Canvas(core_->client->surface), Name(layout.Name),
      Caption([this] { return fromQString(core_->window->windowTitle()); },
              [this](const std::string& text) { core_->window->setWindowTitle(toQString(text)); }),
      Left([this] { return toTwips(core_->client->mapToGlobal(QPoint(0, 0)).x()); },
           [this](float twips) { core_->layoutPlace.moveLeft(toPixels(twips)); core_->applyPlace(); }),
      Top([this] { return toTwips(core_->client->mapToGlobal(QPoint(0, 0)).y()); },
          [this](float twips) { core_->layoutPlace.moveTop(toPixels(twips)); core_->applyPlace(); }),
      Width([this] { return toTwips(core_->client->width()); },
            [this](float twips) { core_->layoutPlace.setWidth(toPixels(twips)); core_->applyPlace(); }),
      Height([this] { return toTwips(core_->client->height()); },
             [this](float twips) { core_->layoutPlace.setHeight(toPixels(twips)); core_->applyPlace(); }),
      ScaleWidth([this] { return toTwips(core_->client->width()); }, [](float) { readOnly("ScaleWidth"); }),
      ScaleHeight([this] { return toTwips(core_->client->height()); }, [](float) { readOnly("ScaleHeight"); }),
      BackColor([this] { return core_->client->backColor; },
                [this](Color color) { core_->client->backColor = color; core_->client->update(); }),
      ForeColor([this] { return core_->client->surface.foreColor; },
                [this](Color color) { core_->client->surface.foreColor = color; }),
      FillColor([this] { return fillColor_; }, [this](Color color) { fillColor_ = color; }),
      Font([this] { return core_->font; },
           [this](const forms::Font& font) { core_->font = font; core_->window->setFont(toQFont(font)); }),
      WindowState([this] { return windowStateOf(*core_->window); },
                  [this](std::int16_t state) {
                      if (core_->shown) {
                          if (state == Maximized) core_->window->showMaximized();
                          else if (state == Minimized) core_->window->showMinimized();
                          else core_->window->showNormal();
                      } else {
                          core_->window->setWindowState(windowStateFor(state));
                      }
                  }),
      Icon([this] { return icon_; },
           [this](const Picture& picture) {
               icon_ = picture;
               core_->window->setWindowIcon(iconOf(picture));
           }) {
    core_->form = this;
    attachContainer(*this, *core_);
    fillColor_ = layout.FillColor;
    icon_ = layout.Icon;
    core_->client->onMouseDown = [this](const MouseArgs& m) { MouseDown.raise(m.button, m.shift, m.x, m.y); };
    core_->client->onMouseMove = [this](const MouseArgs& m) { MouseMove.raise(m.button, m.shift, m.x, m.y); };
    core_->client->onMouseUp = [this](const MouseArgs& m) { MouseUp.raise(m.button, m.shift, m.x, m.y); };
    core_->client->onResized = [this] { core_->placeDocked(); };
}

Form::~Form() = default;

void Form::Show(std::int16_t style) {
    stopIfEnding();
    FormCore& core = *core_;
    if (core.unloaded) return;
    // The window system need not give the focus back to the window the user came from; a user
    // expects it there once a modal form is gone.
    const QPointer<QWidget> opener = QApplication::activeWindow();
    if (style == Modal) core.window->setWindowModality(Qt::ApplicationModal);
    if (!core.shown) {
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
    core_->client->surface.showWaiting();
    core_->window->repaint();
}

} // namespace forms
