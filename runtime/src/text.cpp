// Labels, text boxes and combo boxes: the controls that show or take text, and their widgets.

#include "accessible.h"
#include "form_state.h"
#include "runtime.h"
#include "state.h"

#include <forms/text.h>

#include <QComboBox>
#include <QKeySequence>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QShortcutEvent>
#include <QTextEdit>

#include <algorithm>

namespace forms::detail {

namespace {

Qt::Alignment alignmentFor(std::int16_t alignment) {
    return alignment == Center ? Qt::AlignHCenter : alignment == RightJustify ? Qt::AlignRight : Qt::AlignLeft;
}

// Colours as Qt shows them in an edit field.
void showEditColors(QWidget& widget, Color back, Color fore) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, toQColor(back));
    palette.setColor(QPalette::Text, toQColor(fore));
    widget.setPalette(palette);
}

class LabelWidget;

// A label takes no focus; its access key gives the focus to the next control in tab order that
// can take it.
class LabelState : public ViewedBy<LabelWidget> {
public:
    LabelState(Container& parent, const Label::Layout& layout)
        : ViewedBy(parent, layout), border(layout.BorderStyle == 1), alignment(layout.Alignment) {}

    bool border;
    std::int16_t alignment;
    std::function<void()> clicked;

    QWidget* makeWidget(QWidget* parent) override;
    void showCaption() override;
    bool captioned() const override { return true; }
    // A label before a control without a caption of its own names it, as screen readers expect,
    // when it stands beside it too: one that heads another column names nothing there.
    void nameNext(ControlState& next) override {
        if (next.captioned() || !standsBeside(*next.widget)) return;
        named_ = &next;
        showCaption();
    }
    void showColors() override { showLook(); }
    void showFont() override {
        ControlState::showFont();
        showLook();
    }
    void showAlignment() { showLook(); }

    void moveFocusOn() const {
        const std::vector<ControlState*> order = Access::state(form).tabOrder();
        const auto self = std::find(order.begin(), order.end(), this);
        const std::size_t start = self == order.end() ? 0 : static_cast<std::size_t>(self - order.begin()) + 1;
        for (std::size_t i = 0; i < order.size(); ++i) {
            ControlState* next = order[(start + i) % order.size()];
            if (next->takesFocus()) {
                next->widget->setFocus(Qt::ShortcutFocusReason);
                return;
            }
        }
    }

private:
    // The label paints itself anew, as the form paints what changed.
    void showLook() { Access::state(form).showChanged(*widget); }

    // Left of the control with its middle within the control's rows, or above it with its middle
    // within the control's columns.
    bool standsBeside(const QWidget& control) const {
        const QWidget* window = widget->window();
        const QRect label(widget->mapTo(window, QPoint()), widget->size());
        const QRect other(control.mapTo(window, QPoint()), control.size());
        const QPoint middle = label.center();
        const bool left = label.right() < other.left() && middle.y() >= other.top() && middle.y() <= other.bottom();
        const bool above = label.bottom() < other.top() && middle.x() >= other.left() && middle.x() <= other.right();
        return left || above;
    }

    // A control of the same form, which lives as long as the label.
    ControlState* named_ = nullptr;
};

class LabelWidget : public QWidget, public ShowsText {
public:
    // It paints every pixel of its own, so nothing under it need be painted first.
    LabelWidget(QWidget* parent, const LabelState& state) : QWidget(parent), state_(state) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The caption as it paints, and its access key; a caption that changes often keeps its key.
    // Says whether the key changed.
    bool showCaption() {
        caption_ = toQString(state_.caption);
        const QKeySequence key =
            caption_.contains(QLatin1Char('&')) ? QKeySequence::mnemonic(caption_) : QKeySequence();
        if (key == key_) return false;
        if (accessKey_) releaseShortcut(accessKey_);
        key_ = key;
        accessKey_ = key.isEmpty() ? 0 : grabShortcut(key);
        return true;
    }
    const QString& caption() const { return caption_; }
    const QKeySequence& accessKey() const { return key_; }
    // A label without a caption yet is named as its Name says.
    QString shownText() const override {
        const QString shown = shownCaption(caption_);
        return shown.isEmpty() ? toQString(state_.name) : shown;
    }

protected:
    bool event(QEvent* event) override {
        if (event->type() != QEvent::Shortcut || static_cast<QShortcutEvent*>(event)->shortcutId() != accessKey_)
            return QWidget::event(event);
        state_.moveFocusOn();
        return true;
    }
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(state_.backColor));
        QRect area = rect();
        if (state_.border) {
            paintBorder(painter, rect());
            area.adjust(BorderPixels + 1, BorderPixels, -BorderPixels - 1, -BorderPixels);
        }
        painter.setPen(toQColor(state_.foreColor));
        painter.drawText(area, alignmentFor(state_.alignment) | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic,
                         caption_);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && state_.clicked)
            state_.clicked();
    }

private:
    const LabelState& state_;
    QString caption_;
    QKeySequence key_;
    int accessKey_ = 0;
};

QWidget* LabelState::makeWidget(QWidget* parent) {
    auto* label = new LabelWidget(parent, *this);
    describeAs(*label, QAccessible::StaticText);
    return label;
}

void LabelState::showCaption() {
    LabelWidget& label = view();
    const bool newKey = label.showCaption();
    showLook();
    // A new name is announced to assistive technology. A label without a caption yet names no
    // other control.
    announceNewName(label);
    if (!newKey && !named_) return;
    const QString key = label.accessKey().toString(QKeySequence::NativeText);
    if (newKey) describeAccessKey(label, key);
    if (named_) {
        const QString shown = shownCaption(label.caption());
        named_->widget->setAccessibleName(shown.isEmpty() ? toQString(named_->name) : shown);
        describeAccessKey(*named_->widget, key);
    }
}

// A text box: one line or many. The text is the user's to edit: it lives in the widget (pulled).
class TextState : public ControlState {
public:
    TextState(Container& parent, const TextBox::Layout& layout)
        : ControlState(parent, layout), layoutText(layout.Text), alignment(layout.Alignment), locked(layout.Locked) {}

    const std::string layoutText;
    std::int16_t alignment;
    bool locked;
    // The user changed the text.
    std::function<void()> edited;

    void showColors() override { showEditColors(*widget, backColor, foreColor); }
    void showAll() override {
        ControlState::showAll();
        showText(layoutText);
        showLocked();
    }
    virtual std::string text() const = 0;
    virtual void showText(const std::string& text) = 0;
    virtual void showLocked() = 0;
};

constexpr Accessor<std::string> TextBoxText{
    "Text", [](const State& state) { return static_cast<const TextState&>(state).text(); },
    [](State& state, const std::string& text) { static_cast<TextState&>(state).showText(text); }};

class LineState : public ViewedBy<QLineEdit, TextState> {
public:
    using ViewedBy::ViewedBy;

    QWidget* makeWidget(QWidget* parent) override {
        auto* line = new QLineEdit(parent);
        line->setAlignment(alignmentFor(alignment) | Qt::AlignVCenter);
        QObject::connect(line, &QLineEdit::textEdited, [this] {
            if (edited) edited();
        });
        return line;
    }
    std::string text() const override { return fromQString(view().text()); }
    void showText(const std::string& text) override { view().setText(toQString(text)); }
    void showLocked() override { view().setReadOnly(locked); }
};

// Many lines, whose paragraphs keep the alignment.
class ParagraphsState : public ViewedBy<QTextEdit, TextState> {
public:
    using ViewedBy::ViewedBy;

    QWidget* makeWidget(QWidget* parent) override {
        auto* edit = new QTextEdit(parent);
        edit->setAcceptRichText(false);
        edit->setTabChangesFocus(true);
        QObject::connect(edit, &QTextEdit::textChanged, [this, edit] {
            if (edit->hasFocus() && edited) edited();
        });
        return edit;
    }
    std::string text() const override { return fromQString(view().toPlainText()); }
    void showText(const std::string& text) override {
        QTextEdit& edit = view();
        edit.setPlainText(toQString(text));
        QTextCursor all(edit.document());
        all.select(QTextCursor::Document);
        QTextBlockFormat format;
        format.setAlignment(alignmentFor(alignment));
        all.mergeBlockFormat(format);
    }
    void showLocked() override {
        view().setReadOnly(locked);
        // Locked text can still be selected from the keyboard and copied, as in a one-line box.
        if (locked) view().setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    }
};

std::unique_ptr<ControlState> buildTextBox(Container& parent, const TextBox::Layout& layout) {
    if (layout.MultiLine) return build<TextBox, ParagraphsState>(layout, parent);
    return build<TextBox, LineState>(layout, parent);
}

// An edit field with a drop-down list. The entries are the program's, the text is also the user's:
// both live in the widget (pulled).
class ComboState : public ViewedBy<QComboBox> {
public:
    ComboState(Container& parent, const ComboBox::Layout& layout) : ViewedBy(parent, layout), layoutText(layout.Text) {}

    const std::string layoutText;

    QWidget* makeWidget(QWidget* parent) override {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // Typed text stays in the edit field as typed: only AddItem adds entries, and nothing
        // completes a text that begins like an entry.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        return combo;
    }
    void showColors() override { showEditColors(*widget, backColor, foreColor); }
    void showFont() override {
        ControlState::showFont();
        showPlace();
    }
    // The height follows the font, whatever the layout or code said.
    void showPlace() override {
        height = toTwips(widget->sizeHint().height());
        ControlState::showPlace();
    }
    void showAll() override {
        ViewedBy::showAll();
        showText(layoutText);
    }
    std::string text() const { return fromQString(view().currentText()); }
    void showText(const std::string& text) { view().setEditText(toQString(text)); }

    void add(const std::string& item) {
        // Adding to an editable combo box must not replace what stands in its edit field, nor
        // choose an entry: Qt chooses the first one added to an empty list.
        QComboBox& combo = view();
        const QString shown = combo.currentText();
        const int chosen = combo.currentIndex();
        combo.addItem(toQString(item));
        combo.setCurrentIndex(chosen);
        combo.setEditText(shown);
    }
};

constexpr Accessor<std::string> ComboText{
    "Text", [](const State& state) { return static_cast<const ComboState&>(state).text(); },
    [](State& state, const std::string& text) { static_cast<ComboState&>(state).showText(text); }};

constexpr Accessor<std::int16_t> ComboListCount{
    "ListCount",
    [](const State& state) { return static_cast<std::int16_t>(static_cast<const ComboState&>(state).view().count()); }};

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

Label::Label(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<Label, LabelState>(layout, parent)), Caption(stateOf(*this), CaptionProperty),
      BackColor(stateOf(*this), BackColorProperty), ForeColor(stateOf(*this), ForeColorProperty),
      Font(stateOf(*this), FontProperty),
      Alignment(stateOf(*this), kept<"Alignment", &LabelState::alignment, &LabelState::showAlignment>) {
    stateOf<LabelState>(*this).clicked = [this] { Click.raise(); };
}

TextBox::TextBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, buildTextBox(parent, layout)), Text(stateOf(*this), TextBoxText),
      BackColor(stateOf(*this), BackColorProperty), ForeColor(stateOf(*this), ForeColorProperty),
      Font(stateOf(*this), FontProperty),
      Locked(stateOf(*this), kept<"Locked", &TextState::locked, &TextState::showLocked>) {
    stateOf<TextState>(*this).edited = [this] { Change.raise(); };
}

ComboBox::ComboBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<ComboBox, ComboState>(layout, parent)), Text(stateOf(*this), ComboText),
      BackColor(stateOf(*this), BackColorProperty), ForeColor(stateOf(*this), ForeColorProperty),
      Font(stateOf(*this), FontProperty), ListCount(stateOf(*this), ComboListCount) {
    QComboBox& combo = stateOf<ComboState>(*this).view();
    QObject::connect(combo.lineEdit(), &QLineEdit::textEdited, [this] { Change.raise(); });
    QObject::connect(&combo, &QComboBox::activated, [this] { Click.raise(); });
}

void ComboBox::AddItem(const Variant& item) {
    if (traceOn) [[unlikely]]
        traceCall(&stateOf(*this), "AddItem", {item});
    stateOf<ComboState>(*this).add(item.toText());
}

std::string ComboBox::List(int index) const {
    const QComboBox& combo = stateOf<ComboState>(*this).view();
    if (index < 0 || index >= combo.count()) throw Error::invalidPropertyIndex("List", index, 0, combo.count() - 1);
    return fromQString(combo.itemText(index));
}

} // namespace forms
