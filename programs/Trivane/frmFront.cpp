#include "frmFront.h"

#include "frmHerWindow.h"
#include "frmHisWindow.h"

namespace Trivane {

using namespace forms;

void frmFront::cmdHisWindow_Click() { forms::form<frmHisWindow>().Show(Modal); }

void frmFront::cmdHerWindow_Click() { forms::form<frmHerWindow>().Show(Modal); }

void frmFront::cmdExit_Click() { endProgram(); }

} // namespace Trivane
