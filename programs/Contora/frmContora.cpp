#include "frmContora.h"

namespace Contora {

using namespace forms;

void frmContora::vsbShape_Change() { shpAnyShape.Shape = vsbShape.Value; }

// While the thumb is dragged, the figure follows it.
void frmContora::vsbShape_Scroll() { shpAnyShape.Shape = vsbShape.Value; }

void frmContora::vsbBorderWidth_Change() { shpAnyShape.BorderWidth = vsbBorderWidth.Value; }

void frmContora::vsbBorderWidth_Scroll() { shpAnyShape.BorderWidth = vsbBorderWidth.Value; }

void frmContora::cmdExit_Click() { endProgram(); }

} // namespace Contora
