/*
 * Handles the front window's buttons: two show a further window modally, the third ends the
 * program.
 */
#include "frmFront.h"

#include "frmHerWindow.h"
#include "frmHisWindow.h"

namespace Trivane {

using namespace forms;

void frmFront::cmdHisWindow_Click() { form<frmHisWindow>().Show(Modal); }

void frmFront::cmdHerWindow_Click() { form<frmHerWindow>().Show(Modal); }

void frmFront::cmdExit_Click() { endProgram(); }

} // namespace Trivane
