/*
 * Fits a window and its contents to a screen by arithmetic on plain values, with no state shared
 * between calls. scaleLayout spreads a layout over the spare room, while fitFactor yields a shrink
 * factor of at most 1, the range in which letterSizeLayout reduces its sizes. placeInside then
 * pulls a window back from the right and bottom edges.
 */
#include "skalowanie.h"

#include <algorithm>

namespace zd {

ScalableLayout scaleLayout(ScalableLayout l, QSize screen)
{
    const int sw = screen.width();
    const int sh = screen.height();

    // Across: always, also on a screen narrower than the window.
    const int dx = int((sw - l.windowWidth) * 0.75);
    l.windowWidth += dx;
    l.lgWidth += dx;
    l.ldWidth = l.lgWidth;
    l.lpLeft = l.llLeft + l.lgWidth - 1;
    for (QPoint &b : l.buttons)
        b.rx() += dx;
    // Labels are stretched in proportion to x, not shifted by dx: a window 1000 wide on a screen
    // 1400 wide gives dx 300 and rx about 0.294, so x 100 becomes 129. Labels no further right
    // than label 11 stay put.
    const double rx = double(dx) / sw + 0.08;
    const int leftmost = l.labels[11].x();
    for (int i = 1; i <= 20; ++i) {
        if (l.labels[i].x() > leftmost)
            l.labels[i].setX(int(l.labels[i].x() * (1 + rx)));
    }

    // Down: only when the screen has more than a third of the window's height to spare.
    const int d = sh - l.windowHeight;
    // A window 610 high needs at least 202 to spare, which gives a dy of 50.
    if (d > int(l.windowHeight * 0.33)) {
        const int dy = int(d * 0.25);
        l.windowHeight += dy;
        l.lgTop += dy;
        l.ldTop += dy;
        l.llTop = l.lgTop;
        l.lpTop = l.llTop;
        for (QPoint &b : l.buttons)
            b.ry() += dy;
        const double ry = double(dy) / sh + 0.1;
        const int topmost = l.labels[1].y();
        for (int i = 1; i <= 20; ++i) {
            if (l.labels[i].y() > topmost)
                l.labels[i].setY(int(l.labels[i].y() * (1 + ry)));
        }
    }
    return l;
}

bool inStrip(QPoint labelTopLeft, const StripEdges &strip)
{
    const int x = labelTopLeft.x() + 10;
    const int y = labelTopLeft.y() + 10;
    return strip.left <= x && x <= strip.right && strip.top <= y && y <= strip.bottom;
}

LetterSizeLayout letterSizeLayout(LetterSize size, int stripBaseHeight, double scale)
{
    LetterSizeLayout l{26, 20, 42};  // the strip grows by 20 for medium letters
    if (size == LetterSize::Small)
        l = {22, 0, 35};
    else if (size == LetterSize::Big)
        l = {30, 40, 48};
    if (scale < 1.0) {
        l.points = std::max(1, int(l.points * scale + 0.5));
        l.edgeHeight = int(l.edgeHeight * scale + 0.5);
        l.wordHeight = int(l.wordHeight * scale + 0.5);
    }
    // Added after the shrinking, so the base height itself is not scaled here.
    l.edgeHeight += stripBaseHeight;
    return l;
}

double fitFactor(QSize window, int fixedTop, QSize available)
{
    const int height = window.height() - fixedTop;
    if (window.width() <= 0 || height <= 0)
        return 1.0;
    const double across = double(available.width()) / window.width();
    // fixedTop does not shrink, so it comes off both heights before dividing.
    const double down = double(available.height() - TitleBarAllowance - fixedTop) / height;
    return std::clamp(std::min(across, down), 0.1, 1.0);
}

QPoint placeInside(QPoint offset, QSize window, const QRect &available)
{
    QPoint p = available.topLeft() + offset;
    const int right = available.left() + available.width();
    const int bottom = available.top() + available.height();
    // When the window is wider than the area, max keeps its left edge in view and lets the right
    // side overflow.
    if (p.x() + window.width() > right)
        p.setX(std::max(available.left(), right - window.width()));
    if (p.y() + TitleBarAllowance + window.height() > bottom)
        p.setY(std::max(available.top(), bottom - TitleBarAllowance - window.height()));
    return p;
}

}  // namespace zd
