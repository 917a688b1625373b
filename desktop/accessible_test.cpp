// Every program as assistive technology sees it through Qt's accessibility, which the desktop's
// screen reader reaches over AT-SPI: each control's role, name and state as its layout gives
// them, and the changes that must be announced.

#include "accessible_expectations.h"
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

// What a screen reader is told of the row's object, against what the layout and code say.
void expectTold(const Told& row) {
    // A failed ASSERT returns from this function only, so the caller goes on to the remaining
    // rows.
    QAccessibleInterface* face = accessibleOf(row);
    ASSERT_NE(face, nullptr) << row.control;
    // One match is enough: a picture box may show as a graphic or as a tool bar.
    EXPECT_NE(std::find(row.roles.begin(), row.roles.end(), face->role()), row.roles.end())
        << row.control << " shows as role " << face->role();
    EXPECT_EQ(face->text(QAccessible::Name), row.name) << row.control;
    // Its access key, as its shortcut (a push button that Enter presses says so first, and
    // gives its access key as the key of its press).
    if (!row.shortcut.isEmpty()) {
        // Every place the key may be given is gathered in lower case, as the row's shortcut is,
        // and one of them has to match.
        QStringList shortcuts{face->text(QAccessible::Accelerator).toLower()};
        if (QAccessibleActionInterface* actions = face->actionInterface())
            for (const QString& action : actions->actionNames())
                for (const QString& binding : actions->keyBindingsForAction(action)) shortcuts << binding.toLower();
        EXPECT_TRUE(shortcuts.contains(row.shortcut)) << row.control << " does not give " << row.shortcut.toStdString();
    }
    if (!row.stated) return;
    const QAccessible::State state = face->state();
    EXPECT_EQ(bool(state.focusable), row.focusable) << row.control;
    EXPECT_EQ(bool(state.focused), row.focused) << row.control;
    EXPECT_EQ(bool(state.disabled), !row.enabled) << row.control;
    if (row.checked) {
        EXPECT_EQ(bool(state.checked), *row.checked) << row.control;
    }
    if (row.readOnly) {
        EXPECT_EQ(bool(state.readOnly), *row.readOnly) << row.control;
    }
    if (row.range) {
        // Asserted before use, since an object without a value interface would otherwise be
        // dereferenced as null below.
        QAccessibleValueInterface* value = face->valueInterface();
        ASSERT_NE(value, nullptr) << row.control;
        EXPECT_EQ(value->currentValue().toInt(), row.range->value) << row.control;
        EXPECT_EQ(value->minimumValue().toInt(), row.range->minimum) << row.control;
        EXPECT_EQ(value->maximumValue().toInt(), row.range->maximum) << row.control;
    }
}

// Runs once for each entry of suitePrograms, with the program as its parameter.
class Described : public ::testing::TestWithParam<SuiteProgram> {};

TEST_P(Described, EveryControlByRoleNameAndState) {
    runProgram(*GetParam().program, [](Driver& d) {
        // Rows exist only for shown forms, so without this wait the loops below could pass having
        // checked nothing. The ASSERT leaves the lambda, not the test body.
        ASSERT_TRUE(d.waitUntil([] {
            const auto forms = forms::seam::loadedForms();
            return std::any_of(forms.begin(), forms.end(),
                               [](const forms::Form* form) { return forms::seam::windowOf(*form).isVisible(); });
        }));
        // Asked once, outside the call, so every form's rows are held against the same focused
        // control.
        const std::string focused = d.focused();
        d.call([&focused] {
            for (const forms::Form* form : forms::seam::loadedForms())
                if (forms::seam::windowOf(*form).isVisible()) {
                    for (const Told& row : toldOf(*form, focused)) expectTold(row);
                    if (QMenuBar* bar = forms::seam::menuBarOf(*form)) {
                        EXPECT_EQ(QAccessible::queryAccessibleInterface(bar)->role(), QAccessible::MenuBar);
                    }
                }
        });
    });
}

// The program's name becomes the end of the test's name, so names must be unique and made of
// characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(Programs, Described, ::testing::ValuesIn(suitePrograms),
                         [](const auto& info) { return info.param.name; });

// The events a screen reader hears, as Qt hands them to the platform.
std::vector<std::pair<QObject*, QAccessible::Event>> heard;
// Qt takes a plain function pointer here, which can capture nothing, so the events go to a list at
// namespace scope.
void hear(QAccessibleEvent* event) { heard.emplace_back(event->object(), event->type()); }

// Object and type must match in the same event; a name change of another widget does not count.
bool wasHeard(QObject* object, QAccessible::Event type) {
    return std::find(heard.begin(), heard.end(), std::pair{object, type}) != heard.end();
}

class Announced : public ::testing::Test {
protected:
    // As when a screen reader runs: the platform's accessibility is on, and hands on each event.
    void SetUp() override {
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        previous_ = QAccessible::installUpdateHandler(hear);
        // The list outlives each test, so events of an earlier one would otherwise satisfy the
        // next.
        heard.clear();
    }
    void TearDown() override {
        // Puts back the handler SetUp replaced, so later tests in this process do not keep feeding
        // the list.
        QAccessible::installUpdateHandler(previous_);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
    }

private:
    QAccessible::UpdateHandler previous_ = nullptr;
};

// The name must be in suitePrograms, as the search result is dereferenced directly. The reference
// is to the entry there, not to a copy.
const SuiteProgram& program(const std::string& name) {
    return *std::find_if(suitePrograms.begin(), suitePrograms.end(),
                         [&name](const SuiteProgram& p) { return p.name == name; });
}

// Searches the loaded forms in turn and returns the first match, so a Name used on two forms gives
// the earlier form's control. It needs a running program, and the tests call it through the
// driver's read.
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
            // The expected text is read after the click too, so this checks that the accessible
            // name follows the caption, whatever the program wrote.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(&widget)->text(QAccessible::Name),
                      QString::fromStdString(forms::seam::captionOf(label)));
        });
    });
}

TEST_F(Announced, AScrollBarsNewValue) {
    runProgram(*program("Slidehue").program, [](Driver& d) {
        // The cast is unchecked: hsbSet has to be a scroll bar in the program's layout.
        const auto& bar = static_cast<const forms::ScrollBar&>(*d.read([] { return &named("hsbSet"); }));
        d.click(bar, forms::testing::BarPart::TrackToMax);
        d.call([&bar] {
            QWidget& widget = forms::seam::widgetOf(bar);
            EXPECT_TRUE(wasHeard(&widget, QAccessible::ValueChanged));
            // Hearing the event is not enough: the value a reader then asks for must be the bar's
            // current one.
            EXPECT_EQ(QAccessible::queryAccessibleInterface(&widget)->valueInterface()->currentValue().toInt(),
                      bar.Value.get());
        });
    });
}

} // namespace
