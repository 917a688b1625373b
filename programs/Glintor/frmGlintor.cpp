/*
 * Answers a click on the image with a message, and Exit by ending the program.
 */
#include "frmGlintor.h"

namespace Glintor {

using namespace forms;

void frmGlintor::Image1_Click() { messageBox("You clicked the bird"); }

void frmGlintor::cmdExit_Click() { endProgram(); }

} // namespace Glintor
