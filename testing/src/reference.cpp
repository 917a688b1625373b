// Pictures of what a program should show, made on forms of the test's own.

#include <forms/testing.h>

#include <optional>

namespace forms::testing {

namespace {

FormLayout blankLayout;

class frmBlank : public Form {
public:
    frmBlank() : Form(blankLayout) {}
};

} // namespace

Snapshot printedOn(const FormLayout& layout, const std::vector<Variant>& items) {
    // The start-up form is named by type alone and its constructor takes no arguments, so the
    // layout reaches it through this shared variable, which must be set before the program runs.
    blankLayout = layout;
    const Program reference{.Title = "Reference", .StartUpForm = startUpForm<frmBlank>};
    std::optional<Snapshot> shot;
    runProgram(reference, [&](Driver& d) {
        auto& form = d.form<frmBlank>();
        d.call([&] {
            for (const Variant& item : items) form.Print(item);
        });
        shot = d.onScreen(form);
    });
    return *shot;
}

// Counts positions inside the area, its right and bottom edges excluded: left 2 and width 3
// compare columns 2, 3 and 4. A zero width or height gives 0.
int differingPixels(const Snapshot& a, const Snapshot& b, const PixelArea& area) {
    int differing = 0;
    for (int y = area.top; y < area.top + area.height; ++y)
        for (int x = area.left; x < area.left + area.width; ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) ++differing;
    return differing;
}

} // namespace forms::testing
