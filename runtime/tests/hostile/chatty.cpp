// A program that gives a hostile reader of its trace much to read: at load it sets a caption
// enough times to fill any pipe and the trace's buffer, then a caption holding control characters,
// and then loads the picture that HOSTILE_PICTURE names, if any. Started with --snapshot, it ends
// once its window has opened; else its button ends it.

#include <forms/forms.h>

#include <cstdlib>
#include <string>

namespace {

// Each assignment is a trace line of some 40 bytes: together far more than the trace keeps.
constexpr int Assignments = 60000;

class frmChatty : public forms::Form {
public:
    frmChatty()
        : Form({.Name = "frmChatty", .Caption = "Chatty", .Left = 1140, .Top = 1665, .Width = 4800, .Height = 3600}) {
        Load = [this] {
            for (int count = 0; count < Assignments; ++count) lblCount.Caption = std::to_string(count);
            lblText.Caption = std::string("nul\0escape\x1b.", 12);
            if (const char* picture = std::getenv("HOSTILE_PICTURE")) Picture1.Picture = forms::loadPicture(picture);
        };
        cmdExit.Click = [] { forms::endProgram(); };
    }
    forms::Label lblCount{*this, {.Name = "lblCount", .Left = 120, .Top = 120, .Width = 2400, .Height = 375}};
    forms::Label lblText{*this, {.Name = "lblText", .Left = 120, .Top = 600, .Width = 2400, .Height = 375}};
    forms::CommandButton cmdExit{
        *this,
        {.Name = "cmdExit", .Caption = "E&xit", .Left = 2760, .Top = 120, .Width = 1215, .Height = 495, .TabIndex = 0}};
    forms::PictureBox Picture1{*this, {.Name = "Picture1", .Left = 120, .Top = 1080, .Width = 2400, .Height = 1800}};
};

const forms::Program chatty{.Title = "Chatty", .StartUpForm = forms::startUpForm<frmChatty>};

} // namespace

int main(int argc, char** argv) { return forms::run(chatty, argc, argv); }
