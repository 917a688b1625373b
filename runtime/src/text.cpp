// Labels, text boxes and combo boxes: the controls that show or take text, and their widgets.

#include "form_state.h"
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
    void showColors() override { widget->update(); }
    void showFont() override {
        ControlState::showFont();
        widget->update();
    }
    void showAlignment() { widget->update(); }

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
};

class LabelWidget : public QWidget {
public:
    // It paints every pixel of its own, so nothing under it need be painted first.
    LabelWidget(QWidget* parent, const LabelState& state) : QWidget(parent), state_(state) {
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

    // The caption as it paints, and its access key; a caption that changes often keeps its key.
    void showCaption() {
        caption_ = toQString(state_.caption);
        const QKeySequence key =
            caption_.contains(QLatin1Char('&')) ? QKeySequence::mnemonic(caption_) : QKeySequence();
        if (key == key_) return;
        if (accessKey_) releaseShortcut(accessKey_);
        key_ = key;
        accessKey_ = key.isEmpty() ? 0 : grabShortcut(key);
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

QWidget* LabelState::makeWidget(QWidget* parent) { return new LabelWidget(parent, *this); }

void LabelState::showCaption() {
    view().showCaption();
    widget->update();
}

// A text box: one line or many. The text is the user's to edit; the state follows each edit.
class TextState : public ControlState {
public:
    TextState(Container& parent, const TextBox::Layout& layout)
        : ControlState(parent, layout), text(layout.Text), alignment(layout.Alignment), locked(layout.Locked) {}

    std::string text;
    std::int16_t alignment;
    bool locked;
    // The user changed the text.
    std::function<void()> edited;

    void showColors() override { showEditColors(*widget, backColor, foreColor); }
    void showAll() override {
        ControlState::showAll();
        showText();
        showLocked();
    }
    virtual void showText() = 0;
    virtual void showLocked() = 0;
};

class LineState : public ViewedBy<QLineEdit, TextState> {
public:
    using ViewedBy::ViewedBy;

    QWidget* makeWidget(QWidget* parent) override {
        auto* line = new QLineEdit(parent);
        line->setAlignment(alignmentFor(alignment) | Qt::AlignVCenter);
        QObject::connect(line, &QLineEdit::textChanged, [this](const QString& now) { text = fromQString(now); });
        QObject::connect(line, &QLineEdit::textEdited, [this] {
            if (edited) edited();
        });
        return line;
    }
    void showText() override { view().setText(toQString(text)); }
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
            text = fromQString(edit->toPlainText());
            if (edit->hasFocus() && edited) edited();
        });
        return edit;
    }
    void showText() override {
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
    if (layout.MultiLine) return build<ParagraphsState>(parent, layout);
    return build<LineState>(parent, layout);
}

// An edit field with a drop-down list. The entries are the program's; the text is also the user's.
class ComboState : public ViewedBy<QComboBox> {
public:
    ComboState(Container& parent, const ComboBox::Layout& layout) : ViewedBy(parent, layout), text(layout.Text) {}

    std::string text;
    std::vector<std::string> items;

    QWidget* makeWidget(QWidget* parent) override {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        // Typed text stays in the edit field as typed: only AddItem adds entries, and nothing
        // completes a text that begins like an entry.
        combo->setInsertPolicy(QComboBox::NoInsert);
        combo->setCompleter(nullptr);
        QObject::connect(combo, &QComboBox::editTextChanged, [this](const QString& now) { text = fromQString(now); });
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
        showText();
    }
    void showText() { view().setEditText(toQString(text)); }

    void add(const std::string& item) {
        items.push_back(item);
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

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

Label::Label(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<LabelState>(parent, layout)), Caption(captionOf(stateOf(*this))),
      BackColor(backColorOf(stateOf(*this))), ForeColor(foreColorOf(stateOf(*this))), Font(fontOf(stateOf(*this))),
      Alignment(
          stateProperty(stateOf<LabelState>(*this), "Alignment", &LabelState::alignment, &LabelState::showAlignment)) {
    stateOf<LabelState>(*this).clicked = [this] { Click.raise(); };
}

TextBox::TextBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, buildTextBox(parent, layout)),
      Text(stateProperty(stateOf<TextState>(*this), "Text", &TextState::text, &TextState::showText)),
      BackColor(backColorOf(stateOf(*this))), ForeColor(foreColorOf(stateOf(*this))), Font(fontOf(stateOf(*this))),
      Locked(stateProperty(stateOf<TextState>(*this), "Locked", &TextState::locked, &TextState::showLocked)) {
    stateOf<TextState>(*this).edited = [this] { Change.raise(); };
}

ComboBox::ComboBox(Container& parent, const Layout& layout)
    : Control(parent, layout.Name, build<ComboState>(parent, layout)),
      Text(stateProperty(stateOf<ComboState>(*this), "Text", &ComboState::text, &ComboState::showText)),
      BackColor(backColorOf(stateOf(*this))), ForeColor(foreColorOf(stateOf(*this))), Font(fontOf(stateOf(*this))),
      ListCount(readOnly<std::int16_t>(
          "ListCount", [this] { return static_cast<std::int16_t>(stateOf<ComboState>(*this).items.size()); })) {
    QComboBox& combo = stateOf<ComboState>(*this).view();
    QObject::connect(combo.lineEdit(), &QLineEdit::textEdited, [this] { Change.raise(); });
    QObject::connect(&combo, &QComboBox::activated, [this] { Click.raise(); });
}

void ComboBox::AddItem(const Variant& item) { stateOf<ComboState>(*this).add(item.toText()); }

std::string ComboBox::List(int index) const {
    const std::vector<std::string>& items = stateOf<ComboState>(*this).items;
    if (index < 0 || static_cast<std::size_t>(index) >= items.size())
        throw Error::invalidPropertyIndex("List", index, 0, static_cast<double>(items.size()) - 1);
    return items[static_cast<std::size_t>(index)];
}

} // namespace forms
