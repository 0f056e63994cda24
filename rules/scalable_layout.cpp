#include "scalable_layout.h"

#include <algorithm>
#include <numeric>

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
    const double rx = double(dx) / sw + 0.08;
    const int leftmost = l.labels[11].x();
    for (int i = 1; i <= 20; ++i) {
        if (l.labels[i].x() > leftmost)
            l.labels[i].setX(int(l.labels[i].x() * (1 + rx)));
    }

    // Down: only when the screen has more than a third of the window's height to spare.
    const int d = sh - l.windowHeight;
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

namespace {

// How far a word shows when no more than `most` pixels of it may: up to
// the end of its last letter within them, or all `most` pixels when no
// letter ends within them.
int shownPart(const LineWord &word, int most)
{
    int shown = most;
    for (int end : word.letterEnds) {
        if (end > most)
            break;
        shown = end;
    }
    return std::max(1, shown);
}

// Steps between the left edges of neighbouring words of `line`, fitted
// into `room` pixels. Each word keeps its width and a space where it can,
// but shows no more than a common width, the largest for which the steps
// fit; short words thus stay whole and only long ones are partly covered:
// such a word shows up to the end of a letter and half a space after it.
// The last word may end a little short of the room.
QList<int> overlappingSteps(const QList<LineWord> &line, int space, int room)
{
    auto steps = [&line, space](int most) {
        QList<int> s;
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            const int whole = line[i].width + space;
            s.append(whole <= most ? whole : shownPart(line[i], most) + space / 2);
        }
        return s;
    };
    auto total = [](const QList<int> &s) { return std::accumulate(s.begin(), s.end(), qint64(0)); };
    int low = 1;
    int high = 1;
    for (const LineWord &w : line)
        high = std::max(high, w.width + space);
    while (low < high) {
        const int most = low + (high - low + 1) / 2;
        if (total(steps(most)) <= room)
            low = most;
        else
            high = most - 1;
    }
    // What is left over shows another letter of the words that show least.
    QList<int> s = steps(low);
    qint64 spare = room - total(s);
    QList<qsizetype> covered;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (s[i] < line[i].width + space)
            covered.append(i);
    }
    std::stable_sort(covered.begin(), covered.end(), [&s](qsizetype a, qsizetype b) { return s[a] < s[b]; });
    for (qsizetype i : covered) {
        int next = line[i].width + space;
        for (int end : line[i].letterEnds) {
            if (end + space / 2 > s[i]) {
                next = std::min(next, end + space / 2);
                break;
            }
        }
        if (next - s[i] <= spare) {
            spare -= next - s[i];
            s[i] = next;
        }
    }
    return s;
}

}  // namespace

QList<int> lineWithRoomAtTheEnd(const QList<LineWord> &line, int space, int start, int end)
{
    QList<int> lefts;
    if (line.isEmpty())
        return lefts;
    const LineWord &added = line.last();
    const qsizetype before = line.size() - 1;
    for (qsizetype i = 0; i < before; ++i)
        lefts.append(line[i].left);
    if (before == 0) {
        lefts.append(std::min(start, end - added.width));
        return lefts;
    }
    // After the last word, one space on, when it fits there.
    const LineWord &last = line[before - 1];
    const int next = last.left + last.width + space;
    if (next + added.width <= end) {
        lefts.append(next);
        return lefts;
    }
    // At the end, the words before it pushed left only as far as they must.
    lefts.append(end - added.width);
    for (qsizetype i = before - 1; i >= 0; --i)
        lefts[i] = std::min(line[i].left, lefts[i + 1] - space - line[i].width);
    const int first = std::min(start, line.first().left);
    if (lefts.first() >= first)
        return lefts;
    // Too long for the strip: from the first place on, overlapping.
    const QList<int> steps = overlappingSteps(line, space, end - added.width - first);
    lefts[0] = first;
    for (qsizetype i = 0; i < before; ++i)
        lefts[i + 1] = lefts[i] + steps[i];
    return lefts;
}

LetterSizeLayout letterSizeLayout(LetterSize size, int stripBaseHeight, double scale)
{
    LetterSizeLayout l{26, 20, 42};  // the strip grows by 20 for medium letters
    if (size == LetterSize::Small)
        l = {22, 0, 35};
    else if (size == LetterSize::Big)
        l = {30, 40, 48};
    if (scale != 1.0) {
        l.points = std::max(1, int(l.points * scale + 0.5));
        l.edgeHeight = int(l.edgeHeight * scale + 0.5);
        l.wordHeight = int(l.wordHeight * scale + 0.5);
    }
    l.edgeHeight += stripBaseHeight;
    return l;
}

double fitFactor(QSize window, int fixedTop, QSize available)
{
    const int height = window.height() - fixedTop;
    if (window.width() <= 0 || height <= 0)
        return 1.0;
    const double across = double(available.width()) / window.width();
    const double down = double(available.height() - TitleBarAllowance - fixedTop) / height;
    return std::clamp(std::min(across, down), 0.1, 1.0);
}

QPoint placeInside(QPoint offset, QSize window, const QRect &available)
{
    QPoint p = available.topLeft() + offset;
    const int right = available.left() + available.width();
    const int bottom = available.top() + available.height();
    if (p.x() + window.width() > right)
        p.setX(std::max(available.left(), right - window.width()));
    if (p.y() + TitleBarAllowance + window.height() > bottom)
        p.setY(std::max(available.top(), bottom - TitleBarAllowance - window.height()));
    return p;
}

}  // namespace zd
