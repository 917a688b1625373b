/*
 * Puts the same work through the suite's forms and through plain Qt's windows, then compares what
 * they show. Each check drives both sides with the same values, grabs both widgets as pictures and
 * hands them to expectSamePixels, which throws a std::runtime_error on a difference. The two
 * drawing checks clear both sides first, so that earlier drawing can't decide the result, and
 * leave out child widgets. The counting check also compares how often each label was painted.
 */
#include "checks.h"

#include "plain_windows.h"

#include "../programs/Dotspray/Form1.h"
#include "../programs/Haltera/Form1.h"
#include "../programs/Lullwheel/Form1.h"

#include <forms/seam.h>

#include <QCoreApplication>

#include <algorithm>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace bench {

void expectSamePixels(const QImage& suiteShot, const QImage& plainShot, const std::vector<QRect>& ignored,
                      const char* what) {
    // In one common format, equal colours give equal pixel values whatever format each grab came
    // in.
    const QImage suite = suiteShot.convertToFormat(QImage::Format_RGB32);
    const QImage plain = plainShot.convertToFormat(QImage::Format_RGB32);
    std::ostringstream failure;
    // The sizes are settled first because the loops below take their bounds from the suite's
    // picture and use them on both.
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
            // Only the first difference is described, but the loop goes on so that the message can
            // end with the total. std::dec undoes std::hex, or that total would come out in
            // hexadecimal.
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

namespace {

// The client area of a form beside plain Qt's window, the buttons of both left out.
void expectSameCanvas(forms::Form& form, QWidget& plain, const char* what) {
    QCoreApplication::processEvents();
    QWidget& client = forms::seam::clientOf(form);
    // The rectangles of both sides are left out of both pictures, so a button placed differently
    // on one side is masked at both places.
    std::vector<QRect> buttons;
    for (QWidget* child : client.findChildren<QWidget*>()) buttons.push_back(child->geometry());
    for (QWidget* child : plain.findChildren<QWidget*>()) buttons.push_back(child->geometry());
    expectSamePixels(client.grab().toImage(), plain.grab().toImage(), buttons, what);
}

} // namespace

void checkSameCount(Haltera::Form1& count, PlainCount& plain) {
    // The counters are installed before either count starts, so they see its first paint; they
    // stop watching when they go out of scope.
    PaintCounter suitePaints(forms::seam::widgetOf(count.lblProgress));
    PaintCounter plainPaints(plain.label());
    count.cmdStart.Click.raise();
    plain.count();
    // Paints still queued after the counts are delivered here, so an extra one also breaks the
    // exact 1000 expected below.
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
    // Centre and radius in pixels; a twip is a fifteenth of a pixel. The colour is 0x00BBGGRR.
    struct Circle {
        int x, y, radius;
        forms::Color color;
    };
    // In a window of 446 x 264 pixels the last circle reaches column 550 and row 350, so it is cut
    // off at the right and the bottom.
    for (const Circle& c :
         {Circle{200, 120, 90, 0x00336699}, Circle{100, 60, 3, 0x000000FF}, Circle{400, 200, 150, 0x00FF00FF}}) {
        wheel.Circle(15 * c.x, 15 * c.y, 15 * c.radius, c.color);
        // The lowest byte is red: 0x00336699 gives red 0x99, green 0x66 and blue 0x33.
        plain.drawCircle(c.x, c.y, c.radius, QColor(c.color & 0xFF, c.color >> 8 & 0xFF, c.color >> 16 & 0xFF));
    }
    expectSameCanvas(wheel, plain, "the circles");
}

void checkSameDots(Dotspray::Form1& spray, PlainSpray& plain) {
    spray.Cls();
    plain.clear();
    struct Dot {
        int x, y;
        forms::Color color;
    };
    const QSize area = plain.size();
    // The first two dots overlap, so the order of drawing shows. The dot at -3 covers columns -8
    // to 1, of which only 0 and 1 are in the window.
    for (const Dot& d : {Dot{200, 120, 0x00336699}, Dot{203, 121, 0x00FF0000}, Dot{0, 0, 0x0000FF00},
                         Dot{area.width() - 2, area.height() - 1, 0x000000FF}, Dot{-3, 50, 0x00808080}}) {
        spray.PSet(15 * d.x, 15 * d.y, d.color);
        plain.drawDot(d.x, d.y, qRgb(d.color & 0xFF, d.color >> 8 & 0xFF, d.color >> 16 & 0xFF));
    }
    // drawDot changes the image alone and asks for no repaint, so one is asked for here after the
    // last dot.
    plain.update();
    expectSameCanvas(spray, plain, "the dots");
}

} // namespace bench
