#include "frmBeeptick.h"

namespace Beeptick {

using namespace forms;

void frmBeeptick::Timer1_Timer() { beep(); }

// From a 16-bit value to the timer's 32-bit Interval; 0 silences the timer, Enabled as it is.
void frmBeeptick::vsbFrequency_Change() { Timer1.Interval = vsbFrequency.Value; }

void frmBeeptick::cmdExit_Click() { endProgram(); }

} // namespace Beeptick
