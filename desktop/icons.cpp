// Draws a program's icon into an icon theme, at every size the icon has:
//   forms_icons <theme folder> <icon name> [<icon file>]
// writes <theme folder>/<width>x<height>/apps/<icon name>.png for each size of the icon file, or of
// the runtime's own icon without one: the icon a form shows, read the way the runtime reads it.

#include <forms/seam.h>

#include <QDir>
#include <QGuiApplication>
#include <QIcon>

#include <iostream>

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: forms_icons <theme folder> <icon name> [<icon file>]\n";
        return 2;
    }
    // Drawing needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QString theme = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);

    forms::Picture picture;
    if (argc == 4) {
        try {
            picture = forms::loadPicture(forms::Variant(std::string(argv[3])));
        } catch (const forms::Error& error) {
            std::cerr << "forms_icons: " << error.what() << '\n';
            return 1;
        }
    }
    const QIcon icon = forms::seam::formIcon(picture);
    for (const QSize& size : icon.availableSizes()) {
        const QString folder = QStringLiteral("%1/%2x%3/apps").arg(theme).arg(size.width()).arg(size.height());
        const QString file = QStringLiteral("%1/%2.png").arg(folder, name);
        if (!QDir().mkpath(folder) || !icon.pixmap(size).save(file)) {
            std::cerr << "forms_icons: cannot write " << file.toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}
