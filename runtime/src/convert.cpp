#include "convert.h"

#include <cmath>

namespace forms::detail {

namespace {
// The faces layouts name, and the installed faces that stand in for them: the Liberation faces have
// the widths of the faces the layouts were measured with, DejaVu stands in where they are missing.
struct Face {
    const char* name;
    QStringList families;
    QFont::StyleHint hint;
};

const Face faces[] = {
    {"Sans Serif", {"Liberation Sans", "DejaVu Sans", "Sans Serif"}, QFont::SansSerif},
    {"Times New Roman", {"Liberation Serif", "DejaVu Serif", "Serif"}, QFont::Serif},
};

// No name means the plain interface face; a name of no face here is asked of the system as it stands.
Face faceNamed(const std::string& name) {
    if (name.empty()) return faces[0];
    for (const Face& face : faces)
        if (name == face.name) return face;
    return Face{nullptr, {toQString(name)}, QFont::SansSerif};
}
} // namespace

Font defaultFont() { return Font{.Name = "Sans Serif", .Size = 8.25}; }

QFont toQFont(const Font& font) {
    const Face face = faceNamed(font.Name);
    QFont result;
    result.setFamilies(face.families);
    result.setStyleHint(face.hint);
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0))));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    return result;
}

} // namespace forms::detail
