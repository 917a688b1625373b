// Every program as assistive technology sees it through Qt's accessibility, which the desktop's
// screen reader reaches over AT-SPI: each control's role, name and state as its layout gives
// them, and the changes that must be announced.

#include "suite_programs.h"

#include <forms/forms.h>
#include <forms/seam.h>
#include <forms/testing.h>

#include <QAccessible>
#include <QMenuBar>
#include <QStringList>
#include <QWidget>
#include <private/qguiapplication_p.h>
#include <qpa/qplatformaccessibility.h>
#include <qpa/qplatformintegration.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using forms::testing::Driver;
using forms::testing::Key;
using forms::testing::runProgram;

QString shown(const std::string& caption) {
    QString text;
    const QString marked = QString::fromStdString(caption);
    for (qsizetype i = 0; i < marked.size(); ++i) {
        if (marked[i] == QLatin1Char('&') && i + 1 < marked.size()) ++i;
        text += marked[i];
    }
    return text;
}

// The role each kind shows as, and whether it takes the focus.
struct Kind {
    std::vector<QAccessible::Role> roles;
    bool focusable;
};

Kind kindOf(const forms::Control& control) {
    using namespace forms;
    if (dynamic_cast<const CommandButton*>(&control)) return {{QAccessible::Button}, true};
    if (dynamic_cast<const CheckBox*>(&control)) return {{QAccessible::CheckBox}, true};
    if (dynamic_cast<const OptionButton*>(&control)) return {{QAccessible::RadioButton}, true};
    if (dynamic_cast<const Frame*>(&control)) return {{QAccessible::Grouping}, false};
    if (dynamic_cast<const Label*>(&control)) return {{QAccessible::StaticText}, false};
    if (dynamic_cast<const TextBox*>(&control)) return {{QAccessible::EditableText}, true};
    if (dynamic_cast<const ComboBox*>(&control)) return {{QAccessible::ComboBox}, true};
    if (dynamic_cast<const ScrollBar*>(&control)) return {{QAccessible::ScrollBar}, true};
    if (dynamic_cast<const PictureBox*>(&control)) return {{QAccessible::Graphic, QAccessible::ToolBar}, true};
    if (dynamic_cast<const Image*>(&control)) return {{QAccessible::Graphic}, false};
    return {{QAccessible::Graphic}, false}; // a shape
}

// What a screen reader is told of the control, and what the layout and code say it should be.
void expectDescribed(const forms::Form& form, const forms::Control& control, const std::string& focused) {
    QWidget& widget = forms::seam::widgetOf(control);
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&widget);
    ASSERT_NE(face, nullptr) << control.Name;
    const Kind kind = kindOf(control);
    const std::string caption = forms::seam::captionOf(control);
    EXPECT_NE(std::find(kind.roles.begin(), kind.roles.end(), face->role()), kind.roles.end())
        << control.Name << " shows as role " << face->role();

    // Its caption, or the caption of a label before it, or its Name.
    const QString name = face->text(QAccessible::Name);
    if (!caption.empty()) {
        EXPECT_EQ(name, shown(caption)) << control.Name;
    } else {
        bool fromLabel = false;
        for (const forms::Control* other : forms::seam::controlsOf(form))
            if (dynamic_cast<const forms::Label*>(other) && !forms::seam::captionOf(*other).empty())
                fromLabel = fromLabel || name == shown(forms::seam::captionOf(*other));
        EXPECT_TRUE(fromLabel || name == QString::fromStdString(control.Name))
            << control.Name << " is named \"" << name.toStdString() << "\"";
    }
    // Its access key, as its shortcut (a push button that Enter presses says so first, and
    // gives its access key as the key of its press).
    if (caption.find('&') != std::string::npos && !dynamic_cast<const forms::Frame*>(&control)) {
        const QString key = QKeySequence::mnemonic(QString::fromStdString(caption)).toString().toLower();
        QStringList shortcuts{face->text(QAccessible::Accelerator).toLower()};
        if (QAccessibleActionInterface* actions = face->actionInterface())
            for (const QString& action : actions->actionNames())
                for (const QString& binding : actions->keyBindingsForAction(action)) shortcuts << binding.toLower();
        EXPECT_TRUE(shortcuts.contains(key)) << control.Name << " does not give " << key.toStdString();
    }

    const QAccessible::State state = face->state();
    EXPECT_EQ(bool(state.focusable), kind.focusable) << control.Name;
    EXPECT_EQ(bool(state.focused), control.Name == focused) << control.Name;
    EXPECT_EQ(bool(state.disabled), !control.Enabled.get()) << control.Name;
    if (auto* check = dynamic_cast<const forms::CheckBox*>(&control)) {
        EXPECT_EQ(bool(state.checked), check->Value.get() == 1) << control.Name;
    }
    if (auto* option = dynamic_cast<const forms::OptionButton*>(&control)) {
        EXPECT_EQ(bool(state.checked), option->Value.get()) << control.Name;
    }
    if (auto* text = dynamic_cast<const forms::TextBox*>(&control)) {
        EXPECT_EQ(bool(state.readOnly), text->Locked.get()) << control.Name;
    }
    if (auto* bar = dynamic_cast<const forms::ScrollBar*>(&control)) {
        QAccessibleValueInterface* value = face->valueInterface();
        ASSERT_NE(value, nullptr) << control.Name;
        EXPECT_EQ(value->currentValue().toInt(), bar->Value.get()) << control.Name;
        EXPECT_EQ(value->minimumValue().toInt(), std::min(bar->Min.get(), bar->Max.get())) << control.Name;
        EXPECT_EQ(value->maximumValue().toInt(), std::max(bar->Min.get(), bar->Max.get())) << control.Name;
    }
}

class Described : public ::testing::TestWithParam<SuiteProgram> {};

TEST_P(Described, EveryControlByRoleNameAndState) {
    runProgram(*GetParam().program, [](Driver& d) {
        ASSERT_TRUE(d.waitUntil([] {
            const auto forms = forms::seam::loadedForms();
            return std::any_of(forms.begin(), forms.end(),
                               [](const forms::Form* form) { return forms::seam::windowOf(*form).isVisible(); });
        }));
        const std::string focused = d.focused();
        d.call([&focused] {
            for (const forms::Form* form : forms::seam::loadedForms()) {
                QWidget& window = forms::seam::windowOf(*form);
                if (!window.isVisible()) continue;
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
                EXPECT_EQ(face->role(), QAccessible::Window);
                EXPECT_EQ(face->text(QAccessible::Name), QString::fromStdString(form->Caption.get()));
                for (const forms::Control* control : forms::seam::controlsOf(*form))
                    if (control->Visible.get()) expectDescribed(*form, *control, focused);
                // The menu bar's entries by their captions.
                if (QMenuBar* bar = forms::seam::menuBarOf(*form)) {
                    QAccessibleInterface* menus = QAccessible::queryAccessibleInterface(bar);
                    EXPECT_EQ(menus->role(), QAccessible::MenuBar);
                    for (int i = 0; i < menus->childCount(); ++i) {
                        EXPECT_EQ(menus->child(i)->role(), QAccessible::MenuItem);
                        EXPECT_FALSE(menus->child(i)->text(QAccessible::Name).isEmpty());
                    }
                }
            }
        });
    });
}

INSTANTIATE_TEST_SUITE_P(Programs, Described, ::testing::ValuesIn(suitePrograms),
                         [](const auto& info) { return info.param.name; });

// The events a screen reader hears, as Qt hands them to the platform.
std::vector<std::pair<QObject*, QAccessible::Event>> heard;
void hear(QAccessibleEvent* event) { heard.emplace_back(event->object(), event->type()); }

bool wasHeard(QObject* object, QAccessible::Event type) {
    return std::find(heard.begin(), heard.end(), std::pair{object, type}) != heard.end();
}

class Announced : public ::testing::Test {
protected:
    // As when a screen reader runs: the platform's accessibility is on, and hands on each event.
    void SetUp() override {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(hear);
        heard.clear();
    }
    void TearDown() override {
        QAccessible::installUpdateHandler(previous_);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

const SuiteProgram& program(const std::string& name) {
    return *std::find_if(suitePrograms.begin(), suitePrograms.end(),
                         [&name](const SuiteProgram& p) { return p.name == name; });
}

const forms::Control& named(const std::string& name) {
    for (const forms::Form* form : forms::seam::loadedForms())
        for (const forms::Control* control : forms::seam::controlsOf(*form))
            if (control->Name == name) return *control;
    throw std::runtime_error("no control " + name);
}

TEST_F(Announced, ALabelsNewCaption) {
    runProgram(*program("Varlume").program, [](Driver& d) {
        const forms::Control& label = *d.read([] { return &named("lblResult"); });
        d.click(*d.read([] { return &named("cmdPublicVar"); }));
        d.call([&label] {
            QWidget& widget = forms::seam::widgetOf(label);
            EXPECT_TRUE(wasHeard(&widget, QAccessible::NameChanged));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name),
                      QString::fromStdString(forms::seam::captionOf(label)));
        });
    });
}

TEST_F(Announced, AScrollBarsNewValue) {
    runProgram(*program("Slidehue").program, [](Driver& d) {
        const auto& bar = static_cast<const forms::ScrollBar&>(*d.read([] { return &named("hsbSet"); }));
        d.click(bar, forms::testing::BarPart::TrackToMax);
        d.call([&bar] {
            QWidget& widget = forms::seam::widgetOf(bar);
            EXPECT_TRUE(wasHeard(&widget, QAccessible::ValueChanged));
            EXPECT_EQ(QAccessible::queryAccessibleInterface(&widget)->valueInterface()->currentValue().toInt(),
                      bar.Value.get());
        });
    });
}

} // namespace
