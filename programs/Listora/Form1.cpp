/*
 * Fills the combo box at load and copies its text to the label on request.
 */
#include "Form1.h"

namespace Listora {

using namespace forms;

void Form1::Form_Load() {
    // Both bounds are inclusive: 0 to 5 gives six elements.
    VariantArray ItemList(0, 5);
    ItemList[0] = "Item 0";
    ItemList[1] = "Item 1";
    ItemList[2] = "Item 2";
    ItemList[3] = "Item 3";
    ItemList[4] = "Item 4";
    ItemList[5] = "Item 5";
    for (Variant& Counter : fromTo(0, 5)) {
        Combo1.AddItem(ItemList[Counter]);
    }
}

void Form1::cmdTransfer_Click() { lblChoice.Caption = Combo1.Text; }

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Listora
