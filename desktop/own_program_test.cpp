// The window that Tapcount, built outside the tree against the installed suite, drew with
// --snapshot: the form's white client area at its layout's size, the two buttons and the label's
// border where its layout puts them.

#include <QColor>
#include <QImage>

#include <gtest/gtest.h>

namespace {

constexpr int twipsPerPixel = 15;

bool isWhite(QRgb pixel) { return qRed(pixel) == 255 && qGreen(pixel) == 255 && qBlue(pixel) == 255; }

// The centre of a rectangle given in twips, in pixels.
QPoint centre(int left, int top, int width, int height) {
    return {(left + width / 2) / twipsPerPixel, (top + height / 2) / twipsPerPixel};
}

TEST(OwnProgram, DrawsTheWindowItsLayoutDescribes) {
    const QImage window = QImage(QStringLiteral(OWN_PICTURE)).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(window.isNull()) << "Tapcount drew no picture at " OWN_PICTURE;
    EXPECT_EQ(window.size(), QSize(4800 / twipsPerPixel, 3000 / twipsPerPixel));

    // The form's BackColor, away from its controls.
    for (const QPoint corner : {QPoint(4, 4), QPoint(window.width() - 5, 4), QPoint(4, window.height() - 5)})
        EXPECT_TRUE(isWhite(window.pixel(corner))) << "at " << corner.x() << "," << corner.y();
    // The buttons' faces are not the form's white.
    EXPECT_FALSE(isWhite(window.pixel(centre(2400, 1920, 1215, 495)))) << "no Tap button";
    EXPECT_FALSE(isWhite(window.pixel(centre(360, 1920, 1215, 495)))) << "no Exit button";
    // The label's single-line border crosses its top edge.
    const int x = (1200 + 2415 / 2) / twipsPerPixel;
    const int top = 480 / twipsPerPixel;
    bool border = false;
    for (int y = top - 1; y <= top + 1; ++y) border = border || qGray(window.pixel(x, y)) < 128;
    EXPECT_TRUE(border) << "no border at the label's top edge";
}

} // namespace
