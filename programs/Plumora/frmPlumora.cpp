/*
 * Answers the picture's double-click with a message; Exit ends the program.
 */
#include "frmPlumora.h"

namespace Plumora {

using namespace forms;

void frmPlumora::Picture1_DblClick() { messageBox("You double clicked the bird"); }

void frmPlumora::cmdExit_Click() { endProgram(); }

} // namespace Plumora
