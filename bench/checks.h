#pragma once
// Checks that a figure's two sides do the same work for the same pixels; each throws when they do not.

#include <QImage>
#include <QRect>

#include <vector>

namespace Haltera {
class Form1;
}
namespace Lullwheel {
class Form1;
}
namespace Dotspray {
class Form1;
}

namespace bench {

class PlainCount;
class PlainWheel;
class PlainSpray;

// The two pictures are of one size and their pixels the same, those in `ignored` left out; `what`
// names them in the message.
void expectSamePixels(const QImage& suiteShot, const QImage& plainShot, const std::vector<QRect>& ignored,
                      const char* what);

// A count on each side paints the label once a pass, and both labels end showing the same pixels.
void checkSameCount(Haltera::Form1& count, PlainCount& plain);

// The same circles (a small, a large and one cut off by the edges) come out in the same pixels on
// both sides.
void checkSameCircle(Lullwheel::Form1& wheel, PlainWheel& plain);

// The same dots, whole and cut off by the window's edges, come out in the same pixels on both sides.
void checkSameDots(Dotspray::Form1& spray, PlainSpray& plain);

} // namespace bench
