#include "convert.h"


#include <cmath>

namespace forms::detail {

namespace {
// "Sans Serif" is the name layouts use for the plain interface face; Liberation Sans keeps the
// widths that captions were laid out for, DejaVu Sans stands in where it is missing.
QStringList familiesFor(const std::string& name) {
    if (name.empty() || name == "Sans Serif") return {"Liberation Sans", "DejaVu Sans", "Sans Serif"};
    return {toQString(name)};
}
} // namespace

Font defaultFont() { return Font{.Name = "Sans Serif", .Size = 8.25}; }

QFont toQFont(const Font& font) {
    QFont result;
    result.setFamilies(familiesFor(font.Name));
    result.setStyleHint(QFont::SansSerif);
    result.setPixelSize(std::max(1, static_cast<int>(std::lround(font.Size * 96.0 / 72.0))));
    result.setBold(font.Bold);
    result.setItalic(font.Italic);
    return result;
}

Font fromQFont(const QFont& font) {
    const double points = font.pixelSize() > 0 ? font.pixelSize() * 72.0 / 96.0 : font.pointSizeF();
    std::string name = font.families().isEmpty() ? fromQString(font.family()) : fromQString(font.families().front());
    if (name == "Liberation Sans") name = "Sans Serif";
    return Font{.Name = name, .Size = points, .Bold = font.bold(), .Italic = font.italic()};
}

} // namespace forms::detail
