#include "convert.h"

#include <QFontDatabase>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <string_view>

namespace forms::detail {

namespace {
// The faces layouts name, and the installed faces that stand in for them: the Liberation faces have
// the widths of the faces the layouts were measured with, DejaVu stands in where they are missing.
struct Face {
    const char* name;
    std::array<const char*, 3> families;
    QFont::StyleHint hint;
};

constexpr Face faces[] = {
    {"Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"}, QFont::SansSerif},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "Serif"}, QFont::Serif},
};

// The first of a face's families that is installed, looked up once. Told of several families, Qt
// sorts every installed font for the fallbacks of each font it loads, at once, which costs every
// program's start; told of one, it does so only for a character that font lacks. The names are
// looked up in the list of families as it stands: QFontDatabase::hasFamily would first ask
// fontconfig what each name stands for, a substitution pass as dear as loading a font.
QString installedFamily(std::size_t face) {
    static std::array<QString, std::size(faces)> found;
    if (found[face].isEmpty()) {
        const QStringList installed = QFontDatabase::families();
        const auto& families = faces[face].families;
        const auto first = std::find_if(families.begin(), families.end() - 1, [&installed](const char* family) {
            return installed.contains(QLatin1String(family), Qt::CaseInsensitive);
        });
        found[face] = QString::fromLatin1(*first);
    }
    return found[face];
}
} // namespace

Font defaultFont() { return Font{.Name = "Sans Serif", .Size = 8.25}; }

QFont toQFont(const Font& font) {
    // No name means the plain interface face; a name of no face here is asked of the system as it stands.
    const std::string_view name = font.Name.empty() ? std::string_view(faces[0].name) : std::string_view(font.Name);
    const auto face =
        std::find_if(std::begin(faces), std::end(faces), [name](const Face& f) { return name == f.name; });
    QFont result;
    if (face == std::end(faces)) {
        result.setFamily(toQString(font.Name));
        result.setStyleHint(QFont::SansSerif);
    } else {
        result.setFamily(installedFamily(static_cast<std::size_t>(face - std::begin(faces))));
        result.setStyleHint(face->hint);
    }
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0))));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    return result;
}

} // namespace forms::detail
