// Labels, text boxes and combo boxes: the controls that show or take text.

#include "core.h"

#include <forms/text.h>

#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QTextEdit>

namespace forms::detail {

namespace {

class LabelWidget : public QWidget {
public:
    explicit LabelWidget(QWidget* parent) : QWidget(parent) {}

    QString text;
    Color backColor = DefaultBackColor;
    Color foreColor = DefaultForeColor;
    bool border = false;
    std::int16_t alignment = 0;
    std::function<void()> onClick;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

void LabelWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(backColor));
    QRect area = rect();
    if (border) {
        paintBorder(painter, rect());
        area.adjust(BorderPixels + 1, BorderPixels, -BorderPixels - 1, -BorderPixels);
    }
    painter.setPen(toQColor(foreColor));
    const int horizontal = alignment == 2 ? Qt::AlignHCenter : alignment == 1 ? Qt::AlignRight : Qt::AlignLeft;
    painter.drawText(area, horizontal | Qt::AlignTop | Qt::TextWordWrap | Qt::TextShowMnemonic, text);
}

void LabelWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && onClick) onClick();
}

} // namespace

} // namespace forms::detail

namespace forms {

using namespace detail;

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
    label.onClick = [this] { Click.raise(); };
}

namespace {

// One line or many: a line edit, or a text edit whose paragraphs keep the alignment.
QWidget* makeTextWidget(Container& parent, bool multiLine) {
    QWidget* childParent = parent.containerCore().childParent();
    if (!multiLine) return new QLineEdit(childParent);
    auto* edit = new QTextEdit(childParent);
    edit->setAcceptRichText(false);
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
    all.mergeBlockFormat(format);
}

void setEditColors(QWidget& widget, Color back, Color fore) {
    QPalette palette = widget.palette();
    palette.setColor(QPalette::Base, toQColor(back));
    palette.setColor(QPalette::Text, toQColor(fore));
    widget.setPalette(palette);
}

ControlCore* makeTextCore(Container& parent, const TextBox::Layout& layout) {
    QWidget* widget = makeTextWidget(parent, layout.MultiLine);
    auto* core = new ControlCore(parent, widget, layout.TabIndex);
    core->setPlace(layout.Left, layout.Top, layout.Width, layout.Height);
    core->visible = layout.Visible;
    widget->setVisible(layout.Visible);
    return core;
}

void setLocked(QWidget& widget, bool locked) {
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) {
        line->setReadOnly(locked);
        return;
    }
    auto& edit = static_cast<QTextEdit&>(widget);
    edit.setReadOnly(locked);
    // Locked text can still be selected from the keyboard and copied, as in a one-line box.
    if (locked) edit.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

bool lockedOf(const QWidget& widget) {
    if (auto* line = qobject_cast<const QLineEdit*>(&widget)) return line->isReadOnly();
    return static_cast<const QTextEdit&>(widget).isReadOnly();
}

} // namespace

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
    setTextOf(widget, toQString(layout.Text), layout.Alignment);
    setLocked(widget, layout.Locked);
    widget.setEnabled(layout.Enabled);
    if (auto* line = qobject_cast<QLineEdit*>(&widget)) QObject::connect(line, &QLineEdit::textEdited, [this] { Change.raise(); });
    else
        QObject::connect(static_cast<QTextEdit*>(&widget), &QTextEdit::textChanged, [this, &widget] {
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
    combo.setCompleter(nullptr);
    return core;
}

// The combo box's height follows its font, whatever the layout said.
void fitComboHeight(ControlCore& core) {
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
    fitComboHeight(core());
    QObject::connect(combo.lineEdit(), &QLineEdit::textEdited, [this] { Change.raise(); });
    QObject::connect(&combo, &QComboBox::activated, [this] { Click.raise(); });
}

void ComboBox::AddItem(const Variant& item) {
    auto& combo = widgetOf<QComboBox>(*this);
    // Adding to an editable combo box must not replace what stands in its edit field, nor choose
    // an entry: Qt chooses the first one added to an empty list.
    const QString text = combo.currentText();
    const int chosen = combo.currentIndex();
    combo.addItem(toQString(item.toText()));
    combo.setCurrentIndex(chosen);
    combo.setEditText(text);
}

std::string ComboBox::List(int index) const {
    const auto& combo = widgetOf<QComboBox>(*this);
    if (index < 0 || index >= combo.count()) throw Error(381, "No list entry " + std::to_string(index));
    return fromQString(combo.itemText(index));
}

} // namespace forms
