#include "gallery_window.h"

#include <forms/start.h>

#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include <filesystem>

int main(int argc, char* argv[]) {
    // Named as it was started: the installed forms-suite, or the gallery where it was built.
    const std::string name = argc > 0 ? std::filesystem::path(argv[0]).filename().string() : "gallery";
    if (const auto status = forms::start::readCommandLine(
            argc, argv, name, "the Forms Suite's gallery: lists the suite's programs and starts them.", {}))
        return *status;
    const auto application = forms::start::openApplication(argc, argv, name);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/gallery/gallery.ico")));
    QCoreApplication::setApplicationName(QStringLiteral("forms-suite"));
    // Every program of the suite is built, or installed, into the gallery's own folder.
    gallery::GalleryWindow window(QCoreApplication::applicationDirPath(), gallery::startDetachedProgram,
                                  QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                      QStringLiteral("/previews"));
    window.show();
    return application->exec();
}
