#include "gallery_window.h"

#include <QApplication>

int main(int argc, char *argv[]) {
    QApplication app(argc, argv);
    // Every program of the suite is built into the gallery's own folder.
    gallery::GalleryWindow window(QCoreApplication::applicationDirPath(), gallery::startDetachedProgram);
    window.show();
    return app.exec();
}
