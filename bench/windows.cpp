/*
 * Opens the three suite forms beside their plain Qt twins and builds the figure that times one
 * count on each side.
 */
#include "windows.h"

#include "checks.h"

namespace bench {

namespace {
template <class T> T& shown() {
    T& form = forms::form<T>();
    form.Show();
    return form;
}
} // namespace

Windows::Windows(bool pacedWheel)
    : count(shown<Haltera::Form1>()), wheel(shown<Lullwheel::Form1>()), spray(shown<Dotspray::Form1>()),
      plainWheel(pacedWheel) {
    // The member initialisers have already shown the suite's three forms, so settling comes last,
    // with all six windows shown.
    plainCount.show();
    plainWheel.show();
    plainSpray.show();
    settleWindows();
}

Figure halteraCount(Windows& w, PlainLabel::Edge edge) {
    // Start's own handler, raised as a click raises it.
    const bool filled = edge == PlainLabel::Edge::Filled;
    return {.name = filled ? "Haltera's count, plain edge filled" : "Haltera's count, plain edge by qDrawWinPanel",
            .unit = "ms/1000",
            .suite = [&w] { return 1e3 * secondsFor(1, [&w] { w.count.cmdStart.Click.raise(); }); },
            .plain =
                [&w, edge] {
                    // Set before each run, since figures for either edge made from one Windows
                    // share its one plain label.
                    w.plainCount.label().edge = edge;
                    return 1e3 * secondsFor(1, [&w] { w.plainCount.count(); });
                },
            .target = atMost(1.0),
            .check =
                [&w, edge] {
                    w.plainCount.label().edge = edge;
                    checkSameCount(w.count, w.plainCount);
                }};
}

} // namespace bench
