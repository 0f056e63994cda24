#pragma once
// Fitting the exercise window's design layout to the screen. Done once when
// the window is created; the design is laid out for 1024 pixels across.

#include <QPoint>
#include <QSize>

#include <array>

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
