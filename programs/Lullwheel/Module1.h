#pragma once
// Lullwheel's code module: the start-up procedure, which runs the program's own event loop, and the
// circle it draws on every pass while drawing is on.

#include <forms/forms.h>

#include <cstdint>

namespace Lullwheel {

// True (-1) while drawing is switched on; the form's button switches it.
extern std::int16_t gDrawingOn;

void Main();
void DrawCircle();

extern const forms::Program program;

} // namespace Lullwheel
