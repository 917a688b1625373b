/*
 * Turns a form's properties into the rows assistive technology should report, finds the live
 * accessible object for a row, and writes a row as JSON. toldOf takes the window, the visible
 * controls, the visible lines and the menu bar's entries in that order; controlRow fills a
 * control's row from its kind, its caption or a neighbouring label, and its state. The expected
 * values come from the form, not from Qt's accessibility, so the two can be compared; only
 * accessibleOf asks Qt for its side.
 */
#include "accessible_expectations.h"

#include <forms/seam.h>

#include <QAction>
#include <QJsonArray>
#include <QKeySequence>
#include <QMenuBar>
#include <QWidget>

#include <algorithm>
#include <utility>

namespace {

// A role through Qt, and the same role as Qt's AT-SPI bridge names it on the bus.
struct Role {
    QAccessible::Role qt;
    const char* bus;
};
constexpr Role WindowRole{QAccessible::Window, "frame"};
constexpr Role ButtonRole{QAccessible::Button, "push button"};
constexpr Role CheckBoxRole{QAccessible::CheckBox, "check box"};
constexpr Role RadioButtonRole{QAccessible::RadioButton, "radio button"};
constexpr Role GroupingRole{QAccessible::Grouping, "panel"};
constexpr Role StaticTextRole{QAccessible::StaticText, "label"};
constexpr Role EditableTextRole{QAccessible::EditableText, "text"};
constexpr Role ComboBoxRole{QAccessible::ComboBox, "combo box"};
constexpr Role ScrollBarRole{QAccessible::ScrollBar, "scroll bar"};
constexpr Role GraphicRole{QAccessible::Graphic, "image"};
constexpr Role ToolBarRole{QAccessible::ToolBar, "tool bar"};
constexpr Role MenuItemRole{QAccessible::MenuItem, "menu item"};

// Each ampersand is dropped and the character after it kept unexamined: "E&xit" gives "Exit" and
// "A&&B" gives "A&B". One at the very end has nothing to mark and stays.
QString shown(const std::string& caption) {
    QString text;
    const QString marked = QString::fromStdString(caption);
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == QLatin1Char('&') && i + 1 < marked.size()) ++i;
        text += marked[i];
    }
    return text;
}

// "E&xit" gives "alt+x". Qt's default portable text does not change with the user's language, and
// the lower case matches what the tests lower on their side.
QString accessKeyOf(const std::string& caption) {
    if (caption.find('&') == std::string::npos) return {};
    return QKeySequence::mnemonic(QString::fromStdString(caption)).toString().toLower();
}

Told withRoles(std::initializer_list<Role> roles) {
    Told row;
    for (const Role& role : roles) {
        row.roles.push_back(role.qt);
        row.busRoles.emplace_back(role.bus);
    }
    return row;
}

// The role each kind shows as, and whether it takes the focus.
Told kindOf(const forms::Control& control) {
    using namespace forms;
    auto focusable = [](Told row) {
        row.focusable = true;
        return row;
    };
    if (dynamic_cast<const CommandButton*>(&control)) return focusable(withRoles({ButtonRole}));
    if (dynamic_cast<const CheckBox*>(&control)) return focusable(withRoles({CheckBoxRole}));
    if (dynamic_cast<const OptionButton*>(&control)) return focusable(withRoles({RadioButtonRole}));
    if (dynamic_cast<const Frame*>(&control)) return withRoles({GroupingRole});
    if (dynamic_cast<const Label*>(&control)) return withRoles({StaticTextRole});
    if (dynamic_cast<const TextBox*>(&control)) return focusable(withRoles({EditableTextRole}));
    if (dynamic_cast<const ComboBox*>(&control)) return focusable(withRoles({ComboBoxRole}));
    if (dynamic_cast<const ScrollBar*>(&control)) return focusable(withRoles({ScrollBarRole}));
    if (dynamic_cast<const PictureBox*>(&control)) return focusable(withRoles({GraphicRole, ToolBarRole}));
    return withRoles({GraphicRole}); // an image or a shape
}

// Left of the other with its middle within the other's rows, or above it with its middle within
// its columns, in the layout's twips.
bool standsBeside(const forms::Control& label, const forms::Control& other) {
    // A label at left 100, top 200, 800 wide and 200 high has its middle at (500, 300). A box at
    // left 1000, top 150, 300 high spans rows 150 up to but not including 450, and the label's
    // right edge, 900, is not past 1000, so it stands beside.
    const float middleX = label.Left.get() + label.Width.get() / 2;
    const float middleY = label.Top.get() + label.Height.get() / 2;
    const bool rows = middleY >= other.Top.get() && middleY < other.Top.get() + other.Height.get();
    const bool columns = middleX >= other.Left.get() && middleX < other.Left.get() + other.Width.get();
    return (label.Left.get() + label.Width.get() <= other.Left.get() && rows) ||
           (label.Top.get() + label.Height.get() <= other.Top.get() && columns);
}

// The label just before the control in tab order, and beside it, names a control without a caption
// of its own.
const forms::Control* namingLabel(const forms::Form& form, const forms::Control& control) {
    std::vector<const forms::Control*> order;
    for (const forms::Control* other : forms::seam::controlsOf(form))
        if (other->TabIndex >= 0) order.push_back(other);
    // Controls with equal TabIndex keep the order controlsOf gave them, so the neighbour found
    // does not depend on the sort.
    std::stable_sort(order.begin(), order.end(),
                     [](const forms::Control* a, const forms::Control* b) { return a->TabIndex < b->TabIndex; });
    // A control with a negative TabIndex is not in the order, and the first has nothing before it;
    // neither gets a label. Only the direct predecessor is looked at, so another control in
    // between ends the match.
    const auto at = std::find(order.begin(), order.end(), &control);
    if (at == order.end() || at == order.begin()) return nullptr;
    const auto* label = dynamic_cast<const forms::Label*>(*(at - 1));
    return label && standsBeside(*label, control) ? label : nullptr;
}

// Asks for the kind, not for text: a button whose caption is empty still counts, and so falls back
// to its Name instead of taking a label's caption.
bool hasCaption(const forms::Control& control) {
    using namespace forms;
    return dynamic_cast<const CommandButton*>(&control) || dynamic_cast<const CheckBox*>(&control) ||
           dynamic_cast<const OptionButton*>(&control) || dynamic_cast<const Frame*>(&control) ||
           dynamic_cast<const Label*>(&control);
}

Told controlRow(const forms::Form& form, const forms::Control& control, const std::string& focused) {
    Told row = kindOf(control);
    row.object = &forms::seam::widgetOf(control);
    row.control = control.Name;
    const std::string caption = forms::seam::captionOf(control);
    // Its caption; a control without one is named by the label before it, or else by its Name.
    std::string naming = caption;
    if (!hasCaption(control))
        if (const forms::Control* label = namingLabel(form, control)) naming = forms::seam::captionOf(*label);
    // The Name is used as it stands; only captions go through shown, which takes out the access
    // key's mark.
    row.name = naming.empty() ? QString::fromStdString(control.Name) : shown(naming);
    // A frame's access key moves on to the control after it; it is no shortcut of the frame's own.
    if (!dynamic_cast<const forms::Frame*>(&control)) row.shortcut = accessKeyOf(naming);
    row.stated = true;
    row.focused = control.Name == focused;
    row.enabled = control.Enabled.get();
    // Only 1 is told as checked; any other value gives false. Kinds without a check leave the
    // optional empty, and readers skip it.
    if (auto* check = dynamic_cast<const forms::CheckBox*>(&control)) row.checked = check->Value.get() == 1;
    if (auto* option = dynamic_cast<const forms::OptionButton*>(&control)) row.checked = option->Value.get();
    if (auto* text = dynamic_cast<const forms::TextBox*>(&control)) row.readOnly = text->Locked.get();
    // Min may be larger than Max: a bar from 255 to 0 is told as the range 0 to 255, with its
    // value unchanged.
    if (auto* bar = dynamic_cast<const forms::ScrollBar*>(&control))
        row.range = Told::Range{bar->Value.get(), std::min(bar->Min.get(), bar->Max.get()),
                                std::max(bar->Min.get(), bar->Max.get())};
    return row;
}

} // namespace

std::vector<Told> toldOf(const forms::Form& form, const std::string& focused) {
    std::vector<Told> rows;
    Told window = withRoles({WindowRole});
    window.object = &forms::seam::windowOf(form);
    window.control = form.Name;
    // A title has no access key, so its ampersands are kept. The row's stated stays false, which
    // leaves its state unchecked.
    window.name = QString::fromStdString(form.Caption.get());
    rows.push_back(std::move(window));
    for (const forms::Control* control : forms::seam::controlsOf(form))
        if (control->Visible.get()) rows.push_back(controlRow(form, *control, focused));
    // A line, by its Name.
    for (const forms::Component* component : forms::seam::componentsOf(form))
        if (auto* line = dynamic_cast<const forms::Line*>(component); line && line->Visible.get()) {
            Told row = withRoles({GraphicRole});
            row.object = &forms::seam::widgetOf(*line);
            row.control = line->Name;
            row.name = QString::fromStdString(line->Name);
            row.stated = true;
            rows.push_back(std::move(row));
        }
    // The menu bar's entries by their captions.
    if (QMenuBar* bar = forms::seam::menuBarOf(form))
        for (const forms::Component* component : forms::seam::componentsOf(form)) {
            auto* menu = dynamic_cast<const forms::Menu*>(component);
            if (!menu || !menu->Visible.get()) continue;
            QAction& action = forms::seam::actionOf(*menu);
            // Entries inside a submenu are components of the form too, but are not actions of the
            // bar itself, and get no row.
            if (!bar->actions().contains(&action)) continue;
            Told entry = withRoles({MenuItemRole});
            // An action is no widget, so the row also names the bar, through whose children
            // accessibleOf finds the entry.
            entry.object = &action;
            entry.holder = bar;
            entry.control = menu->Name;
            entry.name = shown(menu->Caption.get());
            entry.shortcut = accessKeyOf(menu->Caption.get());
            rows.push_back(std::move(entry));
        }
    return rows;
}

// A widget is asked for directly. A menu entry is found by comparing the object behind each of the
// bar's accessible children; null comes back when the bar has no accessible object or no child
// matches.
QAccessibleInterface* accessibleOf(const Told& row) {
    if (!row.holder) return QAccessible::queryAccessibleInterface(row.object);
    QAccessibleInterface* holder = QAccessible::queryAccessibleInterface(row.holder);
    for (int i = 0; holder && i < holder->childCount(); ++i)
        if (QAccessibleInterface* child = holder->child(i); child && child->object() == row.object) return child;
    return nullptr;
}

QJsonObject toJson(const Told& row, const std::vector<int>& path) {
    QJsonObject json;
    json["control"] = QString::fromStdString(row.control);
    QJsonArray roles;
    for (const std::string& role : row.busRoles) roles.append(QString::fromStdString(role));
    json["roles"] = roles;
    json["name"] = row.name;
    json["shortcut"] = row.shortcut;
    // Left out altogether for the window and menu entries, so a reader does not take the defaults
    // for expectations.
    if (row.stated) {
        json["focusable"] = row.focusable;
        json["focused"] = row.focused;
        json["enabled"] = row.enabled;
    }
    if (row.checked) json["checked"] = *row.checked;
    if (row.readOnly) json["readOnly"] = *row.readOnly;
    if (row.range) json["range"] = QJsonArray{row.range->value, row.range->minimum, row.range->maximum};
    QJsonArray way;
    for (int index : path) way.append(index);
    json["path"] = way;
    return json;
}
