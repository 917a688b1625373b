#include "Form1.h"

#include <array>

namespace Listora {

const forms::Program program{.Title = "Listora", .StartUpForm = forms::startUpForm<Form1>};

Form1::Form1()
    : Form({.Name = "Form1", .Caption = "The Listora Program",
            .Left = 1140, .Top = 1665, .Width = 6690, .Height = 3960, .BackColor = 0x00FFFFFF}) {
    Load = [this] { Form_Load(); };
    cmdTransfer.Click = [this] { cmdTransfer_Click(); };
    cmdExit.Click = [this] { cmdExit_Click(); };
}

void Form1::Form_Load() {
    std::array<forms::Variant, 6> ItemList;
    forms::Variant Counter;
    ItemList[0] = "Item 0";
    ItemList[1] = "Item 1";
    ItemList[2] = "Item 2";
    ItemList[3] = "Item 3";
    ItemList[4] = "Item 4";
    ItemList[5] = "Item 5";
    forms::countedLoop(Counter, 0, 5, 1, [&] { Combo1.AddItem(ItemList[Counter.integerValue()].toText()); });
}

void Form1::cmdTransfer_Click() { lblChoice.Caption = Combo1.Text; }

void Form1::cmdExit_Click() { forms::endProgram(); }

} // namespace Listora
