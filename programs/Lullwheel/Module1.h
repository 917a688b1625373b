#pragma once
// Lullwheel's code module: the start-up procedure, which runs the program's own event loop, and the
// circle it draws on every pass while drawing is on.

#include <forms/forms.h>

namespace Lullwheel {

// True while drawing is switched on; the form's button switches it.
extern forms::Integer gDrawingOn;

void Main();
void DrawCircle();

} // namespace Lullwheel
