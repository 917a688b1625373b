#pragma once
// The benchmarked programs' forms, loaded and shown in a run of the runtime, beside their plain Qt
// twins.

#include "figures.h"
#include "plain_windows.h"

#include "../programs/Dotspray/Form1.h"
#include "../programs/Haltera/Form1.h"
#include "../programs/Lullwheel/Form1.h"

namespace bench {

struct Windows {
    // Paced, plain Qt's Lullwheel repaints at most once per display frame, as the suite's does.
    explicit Windows(bool pacedWheel);

    Haltera::Form1& count;
    Lullwheel::Form1& wheel;
    Dotspray::Form1& spray;
    PlainCount plainCount;
    PlainWheel plainWheel;
    PlainSpray plainSpray;
};

// Haltera's count on both sides, which each window system gives its own figure, against a plain
// label whose edge is drawn as `edge` says.
Figure halteraCount(Windows& w, PlainLabel::Edge edge);

} // namespace bench
