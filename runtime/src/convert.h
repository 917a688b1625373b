#pragma once
// The one place where the runtime's units meet Qt's: twips and pixels, colours, fonts, texts.

#include <forms/control.h>

#include <QColor>
#include <QFont>
#include <QString>

#include <cmath>
#include <string>

namespace forms::detail {

// 15 twips make one logical pixel (96 pixels an inch).
inline constexpr double TwipsPerPixel = 15.0;

inline int toPixels(double twips) { return static_cast<int>(std::lround(twips / TwipsPerPixel)); }
inline double toPixelsExact(double twips) { return twips / TwipsPerPixel; }
inline float toTwips(double pixels) { return static_cast<float>(pixels * TwipsPerPixel); }

// Colours are 0x00BBGGRR.
inline QColor toQColor(Color color) { return QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF); }
inline Color fromQColor(const QColor& color) {
    return static_cast<Color>(color.red() | (color.green() << 8) | (color.blue() << 16));
}

inline QString toQString(const std::string& text) { return QString::fromStdString(text); }
inline std::string fromQString(const QString& text) { return text.toStdString(); }

// The face a layout names, sized in points at 96 pixels an inch whatever the screen says, so that
// text keeps its place among controls laid out in twips.
QFont toQFont(const Font& font);

// The font of a form whose layout names none.
Font defaultFont();

} // namespace forms::detail
