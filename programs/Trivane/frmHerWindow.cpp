/*
 * Unloads the red window when its Close button is clicked.
 */
#include "frmHerWindow.h"

namespace Trivane {

using namespace forms;

void frmHerWindow::cmdClose_Click() { unloadForm(*this); }

} // namespace Trivane
