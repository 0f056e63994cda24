#pragma once
// The exercise window's geometry: fitting its design layout to the screen
// (done once when the window is created; the design is laid out for 1024
// pixels across), and the answer strip.

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include "options.h"

#include <array>

namespace zd {

struct ScalableLayout {
    int windowWidth = 0;
    int windowHeight = 0;
    // The answer strip's edges: top (lg), bottom (ld), left (ll), right (lp).
    int lgWidth = 0, ldWidth = 0;
    int lgTop = 0, ldTop = 0;
    int llLeft = 0, llTop = 0;
    int lpLeft = 0, lpTop = 0;
    // BDalej, BPomin, BGraj, BPodpowiedz, BMieszjaj, in this order.
    std::array<QPoint, 5> buttons{};
    // The word labels' top-left corners; index 1 ... 20 (0 unused).
    std::array<QPoint, 21> labels{};

    bool operator==(const ScalableLayout &) const = default;
};

// Widens (or narrows) the layout by three quarters of the spare screen width
// and, on a screen with a third of the window's height to spare, lowers the
// strip and the buttons by a quarter of it. Label11 (the leftmost label) and
// Label1 (the topmost) are the fixed references of the label spread.
ScalableLayout scaleLayout(ScalableLayout layout, QSize screen);

// The height allowed for the title bar that the desktop puts above a
// window: a window fits a screen only with this much to spare above it.
constexpr int TitleBarAllowance = 32;

// How much a window of `window` pixels must shrink, uniformly, to fit
// `available` with a title bar above it: 1 when it fits as it is. The top
// `fixedTop` pixels (the menu bar) keep their height.
double fitFactor(QSize window, int fixedTop, QSize available);

// Where the frame of a window of `window` pixels (with a title bar above
// it) stands: its top-left corner `offset` from the available area's,
// moved back left and up as far as it must for the frame to lie inside the
// area.
QPoint placeInside(QPoint offset, QSize window, const QRect &available);

// The answer strip's four edges: the x of the left (ll) and right (lp)
// edges, the y of the top (lg) and bottom (ld) edges.
struct StripEdges {
    int left = 0, right = 0, top = 0, bottom = 0;
};

// A word label is in the strip when its reference point, 10 pixels right of
// and 10 pixels below its top-left corner, lies inside or on the edges.
bool inStrip(QPoint labelTopLeft, const StripEdges &strip);

// A word on the strip's line: its left edge, its width, and where its
// letters end, but the last (from its left edge, in increasing order).
struct LineWord {
    int left = 0;
    int width = 0;
    QList<int> letterEnds;
};

// Left edges for the words on the strip's line and one more word put after
// them. `line` holds the words in reading order, the new word last (its
// left edge is not used). The words are `space` apart; the first word of
// an empty line stands at `start`; no word reaches past `end`. Where the
// new word does not fit after the last one, the words move left, in their
// order, as little as they must; where even so they do not fit between
// `start` (or the first word's left edge, if that lies further left) and
// `end`, each word before the new one shows no more than a common width,
// as wide as room allows, up to the end of a letter; the next word lies
// over the rest of it. The left edges always increase strictly, so the
// new word is read last.
QList<int> lineWithRoomAtTheEnd(const QList<LineWord> &line, int space, int start, int end);

// What a letter size makes of the strip: the words' point size, the height
// of the strip's side edges, and the height of a word label in that size.
struct LetterSizeLayout {
    int points = 0;
    int edgeHeight = 0;
    int wordHeight = 0;
};
// `stripBaseHeight` is the side edges' height as the window was laid out;
// `scale` is how much the window was shrunk to fit a small screen, or
// grown to fill the big screen (the sizes follow it).
LetterSizeLayout letterSizeLayout(LetterSize size, int stripBaseHeight, double scale = 1.0);

// The snap line's top: where a word `wordHeight` high stands centred
// between a top edge at `stripTop` and side edges `edgeHeight` high.
inline int snapLineTop(int stripTop, int edgeHeight, int wordHeight)
{
    return stripTop + (edgeHeight - wordHeight) / 2;
}

}  // namespace zd
