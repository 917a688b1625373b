#include "Form1.h"

namespace Fetchly {

using namespace forms;

// The path both load buttons read, built afresh at every click: the folder BMP beside the program,
// with this system's separator between the folders.
Variant Form1::PicturePath() {
    Variant FolderPath;
    Variant BmpFolder;
    FolderPath = programFolder();
    if (lastChars(FolderPath, 1) != pathSeparator()) {
        FolderPath = FolderPath + pathSeparator();
    }
    BmpFolder = FolderPath + "BMP" + pathSeparator();
    return BmpFolder + "Pole.BMP";
}

// Nothing is tested first: a missing or broken file is an error that no handler traps.
void Form1::cmdLoadIntoPicture_Click() { Picture1.Picture = loadPicture(PicturePath()); }

void Form1::cmdLoadImage_Click() { Image1.Picture = loadPicture(PicturePath()); }

// One growth step: the image grows right and down, and springs back to its layout size at 3000.
void Form1::Image1_Click() {
    Image1.Height = Image1.Height + 100;
    Image1.Width = Image1.Width + 100;
    if (Image1.Height >= 3000) {
        Image1.Height = 1455;
        Image1.Width = 1935;
    }
}

void Form1::Timer1_Timer() { Image1_Click(); }

void Form1::cmdExit_Click() { endProgram(); }

} // namespace Fetchly
