/*
 * Unloads the blue window when its Close button is clicked.
 */
#include "frmHisWindow.h"

namespace Trivane {

using namespace forms;

void frmHisWindow::cmdClose_Click() { unloadForm(*this); }

} // namespace Trivane
