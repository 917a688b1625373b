// What all controls share, and the button and text families.

#include "core.h"
#include "runtime.h"
#include "widgets.h"

#include <forms/buttons.h>
#include <forms/form.h>
#include <forms/frame.h>
#include <forms/text.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcutEvent>
#include <QTextEdit>

namespace forms::detail {

// A font with an empty name is not applied, so the widget keeps the font it has, which in Qt comes
// from its parent until one is set. The size and style of such a font are ignored along with the
// name.
void applyFont(QWidget& widget, const Font& font) {
    if (!font.Name.empty()) widget.setFont(toQFont(font));
}

// Reads the font in effect on the widget, so a control that was given none reports the one it
// inherits, not an empty one.
Font fontOf(const QWidget& widget) { return fromQFont(widget.font()); }

// Changes three roles in a copy of the widget's palette, so its other colours stay as they are.
// Both colours are written on each call, which is why a BackColor setter passes the current
// ForeColor along and the other way round. Without the automatic fill, Qt would let the parent
// show through a plain child widget instead of painting the Window colour.
void applyColors(QWidget& widget, Color back, Color fore) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Window, toQColor(back));
    palette.setColor(QPalette::WindowText, toQColor(fore));
    palette.setColor(QPalette::ButtonText, toQColor(fore));
    widget.setPalette(palette);
    widget.setAutoFillBackground(true);
}

// Draws two nested frames, each one pixel thick, so the border takes two pixels on every side. An
// outer rectangle of 100 by 50 at 0,0 covers columns 0 to 99 and rows 0 to 49, and the inner one
// runs from 1,1 to 98,48.
void paintBorder(QPainter& painter, const QRect& outer) {
    // Dark grey and white outside, black and light grey inside: the classic sunken edge.
    const QRect inner = outer.adjusted(1, 1, -1, -1);
    auto edge = [&painter](const QRect& r, QColor topLeft, QColor bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // The lighter pair is drawn second, so it takes the top right and bottom left corners,
        // which both pairs of lines touch.
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    edge(outer, QColor(0x80, 0x80, 0x80), Qt::white);
    edge(inner, Qt::black, QColor(0xC0, 0xC0, 0xC0));
}

// Paints from the label's plain fields, which the Label properties write directly. Nothing
// repaints by itself when a field changes, so each of those setters has to call update().
void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(backColor));
    QRect area = rect();
    if (border) {
        paintBorder(painter, rect());
        // Text keeps clear of the border, with one more pixel at the left and right than at the
        // top and bottom. Without a border it uses the whole widget.
        area.adjust(BorderPixels + 1, BorderPixels, -BorderPixels - 1, -BorderPixels);
    }
    painter.setPen(toQColor(foreColor));
    // 2 centres and 1 aligns right; any other number falls back to left, so a bad alignment is
    // tolerated here and not reported.
    const int horizontal = alignment == 2 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(area, horizontal | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, text);
}

// The click counts on release, and only if the pointer is still over the label, so a user can
// press, drag away and let go to cancel. An unset onClick is skipped.
void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
}

// Made on first use, so a container without option buttons has no group. The group is a Qt child
// of the widget that holds the controls and is deleted with it.
QButtonGroup& ContainerCore::optionGroup() {
    if (!optionGroup_) optionGroup_ = new QButtonGroup(childParent_);
    return *optionGroup_;
}

// Places each docked control again. For one docked at the top, place() reads the container's width
// afresh, so this is what makes it follow a change of that width.
void ContainerCore::placeDocked() {
    for (ControlCore* control : docked) control->place();
}

ControlCore::ControlCore(Container& parent, QWidget* controlWidget, int index)
    : form(parent.form()), container(parent.containerCore()), widget(controlWidget), tabIndex(index) {}

// Leaves the docked list first, so that placeDocked() cannot reach a destroyed core. The widget
// may be gone already, for example when Qt deleted it along with its parent; the pointer is then
// null and the delete does nothing.
ControlCore::~ControlCore() {
    std::erase(container.docked, this);
    delete widget.data();
}

// Takes all four values because the setters of Left, Top, Width and Height each change one and
// pass the other three back unchanged. The values are stored unrounded, so a property reads back
// what was set and not what the pixels came to.
void ControlCore::setPlace(float newLeft, float newTop, float newWidth, float newHeight) {
    left = newLeft;
    top = newTop;
    width = newWidth;
    height = newHeight;
    place();
}

// Brings the widget in line with the stored place. Whoever writes left, top, width or height
// directly must call this afterwards, as fitComboHeight() does.
void ControlCore::place() {
    if (align == 1) {
        // Docked at the top: full width of the container, at its top edge.
        left = 0;
        top = 0;
        // The stored place is overwritten, not just the widget's, so Left, Top and Width report
        // where a docked control really is. Only its height remains free to choose.
        width = toTwips(container.childParent()->width());
    }
    widget->setGeometry(toPixels(left), toPixels(top), toPixels(width), toPixels(height));
}

// Tests the stored visible flag and not the widget's own, since Qt calls a widget invisible as
// long as its form is not shown. An option button that is not selected has only ClickFocus, so it
// fails the TabFocus test and is passed over.
bool ControlCore::takesFocus() const {
    return widget && (widget->focusPolicy() & Qt::TabFocus) && widget->isEnabled() && visible;
}

namespace {

// An access key clicks its button at once. Qt would show the button pressed for a moment and click
// it afterwards, by then perhaps disabled, or too late for the handler that pumps events to see it.
template <class Button> class AccessKeyButton : public Button {
public:
    using Button::Button;

protected:
    bool event(QEvent* event) override {
        // An ambiguous shortcut means that several widgets claim the same key, so no single button
        // may be clicked; Qt's own handling decides.
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->isAmbiguous())
            return Button::event(event);
        // As Qt does for a check box or option button reached by its access key.
        if (this->isCheckable() && (this->focusPolicy() & Qt::ClickFocus)) this->setFocus(Qt::ShortcutFocusReason);
        // click() does nothing on a disabled button. The focus has moved by now, so a handler run
        // by the click already finds it here. A push button is not checkable and leaves the focus
        // where it was.
        this->click();
        return true;
    }
};

// A click anywhere on a check box or option button counts, not only on its mark and caption.
template <class Button> class WholeAreaButton : public AccessKeyButton<Button> {
public:
    using AccessKeyButton<Button>::AccessKeyButton;

protected:
    bool hitButton(const QPoint& pos) const override { return this->rect().contains(pos); }
};
using PushWidget = AccessKeyButton<QPushButton>;
using CheckWidget = WholeAreaButton<QCheckBox>;
using OptionWidget = WholeAreaButton<QRadioButton>;

// The cast is unchecked: W must be the class the control's widget was created with, or a base of
// it. CommandButton, for instance, creates a PushWidget and asks for a QPushButton. The widget
// must still exist.
template <class W> W& widgetOf(const Control& control) { return static_cast<W&>(*control.core().widget); }

// Creates the control's widget inside its container and its core, placed as the layout says.
template <class W, class L> ControlCore* makeCore(Container& parent, const L& layout, int tabIndex = -1) {
    // This runs while the arguments for the Control base are worked out, before any property of
    // the control exists, so it may use the parent and the layout only. The core it returns passes
    // to Control, which deletes it.
    auto* widget = new W(parent.containerCore().childParent());
    auto* core = new ControlCore(parent, widget, tabIndex);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    widget->setVisible(layout.Visible);
    return core;
}

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

// The form's list holds a plain pointer to the component, taken out again by the destructor. The
// form must therefore outlive its components.
Component::Component(Form& form, std::string name) : Name(std::move(name)), form_(&form) {
    form.formCore().components.push_back(this);
}

Component::~Component() { std::erase(form_->formCore().components, this); }

// The accessors capture the core passed in and not the member core_, so they do not depend on when
// that member is set. Place and visibility are kept in the core, while Enabled is kept by the
// widget alone.
Control::Control(Container& parent, const std::string& name, int tabIndex, ControlCore* core)
    : Component(parent.form(), name),
      Left([core] { return core->left; }, [core](float v) { core->setPlace(v, core->top, core->width, core->height); }),
      Top([core] { return core->top; }, [core](float v) { core->setPlace(core->left, v, core->width, core->height); }),
      Width([core] { return core->width; }, [core](float v) { core->setPlace(core->left, core->top, v, core->height); }),
      Height([core] { return core->height; }, [core](float v) { core->setPlace(core->left, core->top, core->width, v); }),
      Visible([core] { return core->visible; },
              [core](bool v) {
                  // Stored as well as handed to the widget, because the widget's own answer also
                  // depends on whether its parents are shown. Visible and takesFocus() read this
                  // copy.
                  core->visible = v;
                  core->widget->setVisible(v);
              }),
      Enabled([core] { return core->widget->isEnabled(); }, [core](bool v) { core->widget->setEnabled(v); }),
      TabIndex(tabIndex), core_(core) {}

// Deleting the core deletes the widget too, and with it the signal connections that captured this
// control. The Component destructor runs after this and takes the control off the form's list.
Control::~Control() { delete core_; }

// Caption and Font have no copy of their own: they read and write the widget, so the two cannot
// drift apart. The other controls made here from Qt's stock widgets work the same way.
CommandButton::CommandButton(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeCore<PushWidget>(parent, layout, layout.TabIndex)),
      Caption([this] { return fromQString(widgetOf<QPushButton>(*this).text()); },
              [this](const std::string& text) { widgetOf<QPushButton>(*this).setText(toQString(text)); }),
      Font([this] { return fontOf(*core().widget); }, [this](const forms::Font& font) { applyFont(*core().widget, font); }) {
    auto& button = widgetOf<QPushButton>(*this);
    button.setText(toQString(layout.Caption));
    applyFont(button, layout.Font);
    button.setEnabled(layout.Enabled);
    // Enter presses the focused button, as Space does.
    button.setAutoDefault(true);
    QObject::connect(&button, &QPushButton::clicked, [this] { Click.raise(); });
}

namespace {
// Maps 0, 1 and 2 to clear, checked and greyed. A plain cast would be wrong, as Qt numbers
// partially checked 1 and checked 2. Any other value throws before the box is touched.
Qt::CheckState checkStateFor(std::int16_t value) {
    if (value < 0 || value > 2) throw Error(380, "A check box's Value is 0, 1 or 2");
    return value == 0 ? Qt::Unchecked : value == 1 ? Qt::Checked : Qt::PartiallyChecked;
}
// The inverse of checkStateFor(): a Value that was set reads back as the same number.
std::int16_t valueOf(const QCheckBox& box) {
    return box.checkState() == Qt::Unchecked ? 0 : box.checkState() == Qt::Checked ? 1 : 2;
}
} // namespace

CheckBox::CheckBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeCore<CheckWidget>(parent, layout, layout.TabIndex)),
      Caption([this] { return fromQString(widgetOf<QCheckBox>(*this).text()); },
              [this](const std::string& text) { widgetOf<QCheckBox>(*this).setText(toQString(text)); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Window)); },
                [this](Color c) { applyColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::WindowText)); },
                [this](Color c) { applyColors(*core().widget, BackColor, c); }),
      Font([this] { return fontOf(*core().widget); }, [this](const forms::Font& font) { applyFont(*core().widget, font); }),
      Value([this] { return valueOf(widgetOf<QCheckBox>(*this)); },
            [this](std::int16_t value) {
                auto& box = widgetOf<QCheckBox>(*this);
                const Qt::CheckState wanted = checkStateFor(value);
                // Setting the value the box already has raises nothing. A Click handler that
                // assigns the same Value again therefore does not call itself without end.
                if (box.checkState() == wanted) return;
                // Qt emits clicked only for a real click or a call of click(), not for this call,
                // so the event has to be raised by hand below.
                box.setCheckState(wanted);
                // A new Value from code raises Click, as the user's click would.
                Click.raise();
            }) {
    auto& box = widgetOf<QCheckBox>(*this);
    box.setText(toQString(layout.Caption));
    // The third state is switched on only for a box that starts out greyed; all others begin with
    // two states.
    box.setTristate(layout.Value == 2);
    box.setCheckState(checkStateFor(layout.Value));
    applyColors(box, layout.BackColor, layout.ForeColor);
    applyFont(box, layout.Font);
    box.setEnabled(layout.Enabled);
    // The user toggles between clear and checked only; greyed is for code to set.
    QObject::connect(&box, &QCheckBox::clicked, [this, &box] {
        if (box.checkState() == Qt::PartiallyChecked) box.setCheckState(Qt::Unchecked);
        // With the third state left on, Qt would step through greyed again on later clicks. Code
        // that sets Value to 2 switches it back on, as setCheckState() does so for a partially
        // checked box.
        box.setTristate(false);
        Click.raise();
    });
}

OptionButton::OptionButton(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeCore<OptionWidget>(parent, layout, layout.TabIndex)),
      Caption([this] { return fromQString(widgetOf<QRadioButton>(*this).text()); },
              [this](const std::string& text) { widgetOf<QRadioButton>(*this).setText(toQString(text)); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Window)); },
                [this](Color c) { applyColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::WindowText)); },
                [this](Color c) { applyColors(*core().widget, BackColor, c); }),
      Font([this] { return fontOf(*core().widget); }, [this](const forms::Font& font) { applyFont(*core().widget, font); }),
      Value([this] { return widgetOf<QRadioButton>(*this).isChecked(); },
            [this](bool selected) {
                auto& button = widgetOf<QRadioButton>(*this);
                // Qt ignores setChecked(false) on the selected button of an exclusive group, so
                // this case needs the detour. The group is never null here, since the constructor
                // adds the button to one.
                if (!selected && button.isChecked()) {
                    // An exclusive group keeps one button selected; clearing it leaves none.
                    QButtonGroup& group = *button.group();
                    group.setExclusive(false);
                    button.setChecked(false);
                    group.setExclusive(true);
                } else {
                    // Selecting a button makes the group clear the one selected before. Both emit
                    // toggled, and the handler connected in the constructor raises Click for the
                    // newly selected one only. Setting the state a button already has emits
                    // nothing.
                    button.setChecked(selected);
                }
            }) {
    auto& button = widgetOf<QRadioButton>(*this);
    button.setText(toQString(layout.Caption));
    // Joins the group before the layout's selection is applied, so that exclusivity already holds.
    // If two buttons of one container are both laid out as selected, the one created later wins
    // and the earlier one is cleared.
    parent.containerCore().optionGroup().addButton(&button);
    button.setChecked(layout.Value);
    applyColors(button, layout.BackColor, layout.ForeColor);
    applyFont(button, layout.Font);
    button.setEnabled(layout.Enabled);
    // Tab stops at the selected button of a group; the arrow keys move within it.
    button.setFocusPolicy(layout.Value ? Qt::StrongFocus : Qt::ClickFocus);
    // Selected by the user or by code; the layout's selection was made before this, and raises nothing.
    QObject::connect(&button, &QRadioButton::toggled, [this, &button](bool on) {
        // Runs for the button that loses the selection as well, so the Tab stop moves along with
        // it. Only the button that gains it raises Click.
        button.setFocusPolicy(on ? Qt::StrongFocus : Qt::ClickFocus);
        if (on) Click.raise();
    });
}

// A label passes -1 as its tab index, where the other controls pass the one from their layout. Its
// text, colours and alignment live in fields of the widget, so each setter changes the field and
// then asks for a repaint.
Label::Label(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, -1, makeCore<LabelWidget>(parent, layout)),
      Caption([this] { return fromQString(widgetOf<LabelWidget>(*this).text); },
              [this](const std::string& text) {
                  widgetOf<LabelWidget>(*this).text = toQString(text);
                  core().widget->update();
              }),
      BackColor([this] { return widgetOf<LabelWidget>(*this).backColor; },
                [this](Color c) { widgetOf<LabelWidget>(*this).backColor = c; core().widget->update(); }),
      ForeColor([this] { return widgetOf<LabelWidget>(*this).foreColor; },
                [this](Color c) { widgetOf<LabelWidget>(*this).foreColor = c; core().widget->update(); }),
      Font([this] { return fontOf(*core().widget); },
           [this](const forms::Font& font) { applyFont(*core().widget, font); core().widget->update(); }),
      Alignment([this] { return widgetOf<LabelWidget>(*this).alignment; },
                [this](std::int16_t a) { widgetOf<LabelWidget>(*this).alignment = a; core().widget->update(); }) {
    auto& label = widgetOf<LabelWidget>(*this);
    label.text = toQString(layout.Caption);
    label.backColor = layout.BackColor;
    label.foreColor = layout.ForeColor;
    label.border = layout.BorderStyle == 1;
    label.alignment = layout.Alignment;
    applyFont(label, layout.Font);
    // The widget calls this from its mouse release handler, so the label needs no Qt signal.
    label.onClick = [this] { Click.raise(); };
}

namespace {

// One line or many: a line edit, or a text edit whose paragraphs keep the alignment.
QWidget* makeTextWidget(Container& parent, bool multiLine) {
    // The choice is made once, from the layout, and decides the widget's class for good. The
    // helpers below find out which of the two they have with qobject_cast and treat anything that
    // is not a line edit as a QTextEdit.
    QWidget* childParent = parent.containerCore().childParent();
    if (!multiLine) return new QLineEdit(childParent);
    auto* edit = new QTextEdit(childParent);
    // Pasted text loses its formatting, so the box holds plain text only.
    edit->setAcceptRichText(false);
    // Tab moves on to the next control, as in a line edit, instead of typing a tab character.
    edit->setTabChangesFocus(true);
    return edit;
}

QString textOf(const QWidget& widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(&widget)) return line->text();
    return static_cast<const QTextEdit&>(widget).toPlainText();
}

Qt::Alignment alignmentFor(std::int16_t alignment) {
    return alignment == 2 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft;
}

// A line edit keeps its alignment as a setting of the widget, so there the argument goes unused.
// In a text edit the alignment belongs to the paragraphs, so it is applied again each time the
// text is replaced.
void setTextOf(QWidget& widget, const QString& text, std::int16_t alignment) {
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        line->setText(text);
        return;
    }
    auto& edit = static_cast<QTextEdit&>(widget);
    edit.setPlainText(text);
    QTextCursor all(edit.document());
    all.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setAlignment(alignmentFor(alignment));
    // Merging changes only the alignment and leaves the rest of each paragraph's format alone.
    all.mergeBlockFormat(format);
}

// Edit fields paint with the Base and Text roles, not with the Window roles that applyColors()
// sets. The colour getters of TextBox and ComboBox read the same two roles.
void setEditColors(QWidget& widget, Color back, Color fore) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, toQColor(back));
    palette.setColor(QPalette::Text, toQColor(fore));
    widget.setPalette(palette);
}

// Does the work of makeCore() for a widget whose class is known only at run time.
ControlCore* makeTextCore(Container& parent, const TextBox::Layout& layout) {
    QWidget* widget = makeTextWidget(parent, layout.MultiLine);
    auto* core = new ControlCore(parent, widget, layout.TabIndex);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    widget->setVisible(layout.Visible);
    return core;
}

void setLocked(QWidget& widget, bool locked) {
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) line->setReadOnly(locked);
    else static_cast<QTextEdit&>(widget).setReadOnly(locked);
}

bool lockedOf(const QWidget& widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(&widget)) return line->isReadOnly();
    return static_cast<const QTextEdit&>(widget).isReadOnly();
}

} // namespace

// The Text setter captures the alignment by value, because the layout is only a reference and need
// not outlive the constructor. Every later assignment needs it again for a text edit's new
// paragraphs.
TextBox::TextBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeTextCore(parent, layout)),
      Text([this] { return fromQString(textOf(*core().widget)); },
           [this, alignment = layout.Alignment](const std::string& text) { setTextOf(*core().widget, toQString(text), alignment); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Base)); },
                [this](Color c) { setEditColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::Text)); },
                [this](Color c) { setEditColors(*core().widget, BackColor, c); }),
      Font([this] { return fontOf(*core().widget); }, [this](const forms::Font& font) { applyFont(*core().widget, font); }),
      Locked([this] { return lockedOf(*core().widget); }, [this](bool locked) { setLocked(*core().widget, locked); }) {
    QWidget& widget = *core().widget;
    setEditColors(widget, layout.BackColor, layout.ForeColor);
    applyFont(widget, layout.Font);
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) line->setAlignment(alignmentFor(layout.Alignment) | Qt::AlignVCenter);
    // The text is set before the signals are connected, so the initial text raises no Change.
    setTextOf(widget, toQString(layout.Text), layout.Alignment);
    setLocked(widget, layout.Locked);
    widget.setEnabled(layout.Enabled);
    // textEdited reports typing and other edits by the user, but not setText(), so a line edit
    // raises no Change when code sets its Text.
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) QObject::connect(line, &QLineEdit::textEdited, [this] { Change.raise(); });
    else
        QObject::connect(static_cast<QTextEdit*>(&widget), &QTextEdit::textChanged, [this, &widget] {
            // QTextEdit has no signal for user edits alone: textChanged also follows text set by
            // code. The focus test drops the changes made while the user is in another control.
            if (widget.hasFocus()) Change.raise();
        });
}

namespace {
ControlCore* makeComboCore(Container& parent, const ComboBox::Layout& layout) {
    ControlCore* core = makeCore<QComboBox>(parent, layout, layout.TabIndex);
    auto& combo = static_cast<QComboBox&>(*core->widget);
    combo.setEditable(true);
    // Typed text stays in the edit field as typed: only AddItem adds entries, and nothing completes
    // a text that begins like an entry.
    combo.setInsertPolicy(QComboBox::NoInsert);
    // This has to follow setEditable(true), which creates the edit field: the completer belongs to
    // that field, and without one the call has no effect.
    combo.setCompleter(nullptr);
    return core;
}

// The combo box's height follows its font, whatever the layout said.
void fitComboHeight(ControlCore& core) {
    // The size hint depends on the font, so this must run after each font change. The height is
    // stored too, so that Height reports what is shown and a later move keeps it.
    core.height = toTwips(core.widget->sizeHint().height());
    core.place();
}
} // namespace

ComboBox::ComboBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeComboCore(parent, layout)),
      Text([this] { return fromQString(widgetOf<QComboBox>(*this).currentText()); },
           [this](const std::string& text) { widgetOf<QComboBox>(*this).setEditText(toQString(text)); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Base)); },
                [this](Color c) { setEditColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::Text)); },
                [this](Color c) { setEditColors(*core().widget, BackColor, c); }),
      Font([this] { return fontOf(*core().widget); },
           [this](const forms::Font& font) {
               applyFont(*core().widget, font);
               fitComboHeight(core());
           }),
      ListCount([this] { return static_cast<std::int16_t>(widgetOf<QComboBox>(*this).count()); },
                [](std::int16_t) { throw Error(383, "ListCount can be read but not set"); }) {
    auto& combo = widgetOf<QComboBox>(*this);
    setEditColors(combo, layout.BackColor, layout.ForeColor);
    applyFont(combo, layout.Font);
    combo.setEditText(toQString(layout.Text));
    combo.setEnabled(layout.Enabled);
    // Comes after the font is applied, as the height is taken from it, and replaces the Height
    // that makeCore() took from the layout.
    fitComboHeight(core());
    QObject::connect(combo.lineEdit(), &QLineEdit::textEdited, [this] { Change.raise(); });
    // Qt emits activated when the user picks an entry, even the one already chosen, but not when
    // code changes the index. AddItem() can therefore restore the index without raising Click.
    QObject::connect(&combo, &QComboBox::activated, [this] { Click.raise(); });
}

void ComboBox::AddItem(const Variant& item) {
    auto& combo = widgetOf<QComboBox>(*this);
    // Adding to an editable combo box must not replace what stands in its edit field, nor choose
    // an entry: Qt chooses the first one added to an empty list.
    const QString text = combo.currentText();
    const int chosen = combo.currentIndex();
    combo.addItem(toQString(item.toText()));
    // The order matters, since setting the index also rewrites the edit field. Say the list is
    // empty and the user has typed "ab": the index is -1, adding an entry makes it 0, setting -1
    // again empties the field, and setEditText() then puts "ab" back.
    combo.setCurrentIndex(chosen);
    combo.setEditText(text);
}

// Entries count from 0. With three entries, 0 to 2 are accepted, while -1 and 3 throw error 381.
std::string ComboBox::List(int index) const {
    const auto& combo = widgetOf<QComboBox>(*this);
    if (index < 0 || index >= combo.count()) throw Error(381, "No list entry " + std::to_string(index));
    return fromQString(combo.itemText(index));
}

namespace {
// A frame is both a control in its parent and a container for the controls inside it. The box
// becomes the Qt parent of those controls, so their places are measured from it. The frame also
// has its own option group, and a selection inside it leaves option buttons outside alone.
class FrameCore : public ControlCore, public ContainerCore {
public:
    FrameCore(Container& parent, QGroupBox* box, int tabIndex) : ControlCore(parent, box, tabIndex) { childParent_ = box; }
};

ControlCore* makeFrameCore(Container& parent, const Frame::Layout& layout) {
    // makeCore() would create a plain ControlCore, but the constructor of Frame casts its core to
    // FrameCore, so the core has to be made as one here.
    auto* box = new QGroupBox(parent.containerCore().childParent());
    auto* core = new FrameCore(parent, box, layout.TabIndex);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    box->setVisible(layout.Visible);
    return core;
}
} // namespace

Frame::Frame(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, layout.TabIndex, makeFrameCore(parent, layout)),
      Caption([this] { return fromQString(widgetOf<QGroupBox>(*this).title()); },
              [this](const std::string& text) { widgetOf<QGroupBox>(*this).setTitle(toQString(text)); }),
      BackColor([this] { return fromQColor(core().widget->palette().color(QPalette::Window)); },
                [this](Color c) { applyColors(*core().widget, c, ForeColor); }),
      ForeColor([this] { return fromQColor(core().widget->palette().color(QPalette::WindowText)); },
                [this](Color c) { applyColors(*core().widget, BackColor, c); }) {
    auto& box = widgetOf<QGroupBox>(*this);
    box.setTitle(toQString(layout.Caption));
    applyColors(box, layout.BackColor, layout.ForeColor);
    applyFont(box, layout.Font);
    // Passes on the same core that Control owns, this time in its role as a container. The cast
    // holds because makeFrameCore() made the core.
    attachContainer(Component::form(), static_cast<FrameCore&>(core()));
}

} // namespace forms
