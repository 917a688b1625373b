#include "checks.h"

#include "plain_windows.h"

#include "../programs/Haltera/Form1.h"
#include "../programs/Lullwheel/Form1.h"

#include <forms/seam.h>

#include <QCoreApplication>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {

namespace {

void expectSamePixels(const QImage& suiteShot, const QImage& plainShot, const std::vector<QRect>& ignored,
                      const char* what) {
    const QImage suite = suiteShot.convertToFormat(QImage::Format_RGB32);
    const QImage plain = plainShot.convertToFormat(QImage::Format_RGB32);
    std::ostringstream failure;
    if (suite.size() != plain.size()) {
        failure << what << ": the suite's is " << suite.width() << " x " << suite.height() << " pixels, plain Qt's "
                << plain.width() << " x " << plain.height();
        throw std::runtime_error(failure.str());
    }
    int wrong = 0;
    for (int y = 0; y < suite.height(); ++y) {
        for (int x = 0; x < suite.width(); ++x) {
            if (std::any_of(ignored.begin(), ignored.end(), [&](const QRect& r) { return r.contains(x, y); })) continue;
            if (suite.pixel(x, y) == plain.pixel(x, y)) continue;
            if (++wrong == 1)
                failure << what << " differ, first at (" << x << ", " << y << "): suite " << std::hex
                        << suite.pixel(x, y) << ", plain Qt " << plain.pixel(x, y) << std::dec;
        }
    }
    if (wrong > 0) {
        failure << "; " << wrong << " pixels in all";
        throw std::runtime_error(failure.str());
    }
}

} // namespace

void checkSameCount(Haltera::Form1& count, PlainCount& plain) {
    PaintCounter suitePaints(forms::seam::widgetOf(count.lblProgress));
    PaintCounter plainPaints(plain.label());
    count.cmdStart.Click.raise();
    plain.count();
    QCoreApplication::processEvents();
    if (suitePaints.paints != 1000 || plainPaints.paints != 1000) {
        std::ostringstream failure;
        failure << "a count paints the label " << suitePaints.paints << " times on the suite's side and "
                << plainPaints.paints << " times on plain Qt's, not once a pass";
        throw std::runtime_error(failure.str());
    }
    expectSamePixels(forms::seam::widgetOf(count.lblProgress).grab().toImage(), plain.label().grab().toImage(), {},
                     "the labels after a count");
}

void checkSameCircle(Lullwheel::Form1& wheel, PlainWheel& plain) {
    wheel.Cls();
    plain.clear();
    // Centre (200, 120), radius 90 pixels, in the colour 0x00336699.
    wheel.Circle(3000, 1800, 1350, 0x00336699);
    plain.drawCircle(200, 120, 90, QColor(0x99, 0x66, 0x33));
    QCoreApplication::processEvents();
    QWidget& client = forms::seam::clientOf(wheel);
    std::vector<QRect> buttons;
    for (QWidget* child : client.findChildren<QWidget*>()) buttons.push_back(child->geometry());
    for (QWidget* child : plain.findChildren<QWidget*>()) buttons.push_back(child->geometry());
    expectSamePixels(client.grab().toImage(), plain.grab().toImage(), buttons, "the circles");
}

} // namespace bench
