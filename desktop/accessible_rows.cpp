// Writes what a screen reader must be told of each named program's window as it opens, as JSON on
// standard output: the rows of accessible_expectations.h, each with its way down from the window.
// The session test runs the programs themselves under a real AT-SPI bus and reads them against it.

#include "accessible_expectations.h"
#include "suite_programs.h"

#include <forms/seam.h>
#include <forms/testing.h>

#include <QAccessible>
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

namespace {

// The children's indices from the window's accessible object down to the object's; empty when
// the object is not under the window.
std::vector<int> pathFrom(QAccessibleInterface* window, const Told& row) {
    std::vector<int> path;
    QAccessibleInterface* face = accessibleOf(row);
    while (face && face != window) {
        QAccessibleInterface* parent = face->parent();
        if (!parent) return {};
        path.insert(path.begin(), parent->indexOfChild(face));
        face = parent;
    }
    return face ? path : std::vector<int>{};
}

QJsonObject programRows(const SuiteProgram& program) {
    QJsonArray windows;
    forms::testing::runProgram(*program.program, [&windows](forms::testing::Driver& d) {
        if (!d.waitUntil([] {
                const auto forms = forms::seam::loadedForms();
                return std::any_of(forms.begin(), forms.end(),
                                   [](const forms::Form* form) { return forms::seam::windowOf(*form).isVisible(); });
            }))
            return;
        const std::string focused = d.focused();
        d.call([&] {
            for (const forms::Form* form : forms::seam::loadedForms()) {
                QWidget& window = forms::seam::windowOf(*form);
                if (!window.isVisible()) continue;
                QAccessibleInterface* face = QAccessible::queryAccessibleInterface(&window);
                QJsonArray rows;
                for (const Told& row : toldOf(*form, focused)) rows.append(toJson(row, pathFrom(face, row)));
                windows.append(QJsonObject{{"name", QString::fromStdString(form->Caption.get())}, {"rows", rows}});
            }
        });
    });
    return {{"program", QString::fromStdString(program.name)}, {"windows", windows}};
}

} // namespace

int main(int argc, char** argv) {
    // The rows come from the layouts, the same on any platform; offscreen needs no display.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    QApplication application(argc, argv);
    QJsonArray programs;
    for (int i = 1; i < argc; ++i) {
        const auto found = std::find_if(suitePrograms.begin(), suitePrograms.end(),
                                        [&](const SuiteProgram& p) { return p.name == argv[i]; });
        if (found == suitePrograms.end()) {
            std::cerr << "accessible_rows: no program " << argv[i] << "\n";
            return 2;
        }
        programs.append(programRows(*found));
    }
    std::cout << QJsonDocument(programs).toJson().toStdString();
    return 0;
}
