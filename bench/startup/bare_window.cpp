// The windows the programs' start-up is measured against: a Qt application that shows one empty
// window of a form's size and waits, or, given "button", the same window with one push button,
// the least a window that shows text needs (a font from the font database, the style's button).

#include <QApplication>
#include <QPushButton>
#include <QWidget>

#include <cstring>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowTitle("Bare window");
    window.setGeometry(76, 111, 446, 264);
    if (argc > 1 && std::strcmp(argv[1], "button") == 0)
        (new QPushButton("E&xit", &window))->setGeometry(24, 208, 81, 33);
    window.show();
    return application.exec();
}
