#pragma once
// The board of the exercise: the twenty word labels, the places they rest
// at when they are not used (their home places), and the answer strip.
//
// It answers where the words lie (in the strip, in the order they are
// read, or outside it) and moves them: a word placed last on the strip's
// line, a word put home at once or sent home in a short movement. What the
// words mean is the round's and when they move is the window's or a
// capability's: the board knows no option and plays no sound.

#include "round.h"

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <QSet>

#include <array>

class QWidget;

namespace zd {

class TEtykieta;

class WordBoard : public QObject {
public:
    // The controls that draw the answer strip: its four edges and the snap line.
    struct Strip {
        QWidget *top = nullptr;     // lg
        QWidget *bottom = nullptr;  // ld
        QWidget *left = nullptr;    // ll
        QWidget *right = nullptr;   // lp
        QWidget *snapLine = nullptr;  // ltrim
    };

    // `labels` are Label1 ... Label20, lying on `area` (the window's central area).
    WordBoard(const std::array<TEtykieta *, 20> &labels, QWidget *area, Strip strip, QObject *parent);

    // ---- the labels ----
    // Label k (1 ... 20); none for another number.
    TEtykieta *label(int k) const { return k >= 1 && k <= 20 ? m_labels[std::size_t(k - 1)] : nullptr; }
    const std::array<TEtykieta *, 20> &labels() const { return m_labels; }
    // The number (1 ... 20) of a word label, or 0 for none of them.
    int number(const TEtykieta *label) const;
    // Where label k (1 ... 20) rests when it is not being used.
    QPoint homePlace(int k) const { return m_home.at(std::size_t(k - 1)); }
    // The labels' places now become their home places (the layout fitted).
    void keepHomePlaces();

    // ---- the strip ----
    // The label's reference point lies in the answer strip.
    bool inStrip(const QWidget *label) const;
    // The strip's inside, from its left and top edges to its right and bottom ones.
    QRect stripArea() const;
    // The shown words in the strip, in the order they are read.
    QList<TEtykieta *> wordsInStrip() const;
    // The number of the word label read last in the strip, or 0 for none.
    int lastWordInStrip() const;
    // The shown words outside the strip, in reading order of their places.
    QList<TEtykieta *> wordsOutsideStrip() const;
    // Where each of the twenty labels lies, for the round. A word on its
    // way home is out of the strip already.
    QList<PlacedLabel> placedLabels() const;

    // ---- moving the words ----
    // A word outside the strip goes onto the strip's line right of the last
    // word there, one space apart, kept inside the strip's right end; where
    // it does not fit, the words there move left, in their order, to make
    // room, overlapping if they must. It is always read last. A word in the
    // strip stays.
    void placeLast(TEtykieta *word);
    // The word, and every word read after it in the strip, back at their
    // home places at once; the words moved, in reading order.
    QList<TEtykieta *> putHomeFrom(TEtykieta *word);
    // A word dragged and let go with the pointer (holding it at `heldAt`)
    // outside the central area, showing too little of itself there, comes
    // back wholly inside it, the least way.
    void keepWithinReach(TEtykieta *word, QPoint heldAt) const;

    // ---- going home ----
    // The word goes back to its home place in a short movement; until it
    // is there it counts as outside the strip.
    void sendHome(TEtykieta *word);
    // Whether the word is on its way home.
    bool isGoingHome(const TEtykieta *word) const { return m_goingHome.contains(word); }
    // A word that was going home stays where it is now (picked up again).
    void stopGoingHome(TEtykieta *word);
    // No word goes home any more (a new exercise, a new layout).
    void stopGoingHome();

private:
    std::array<TEtykieta *, 20> m_labels;
    std::array<QPoint, 20> m_home{};
    QWidget *m_area;
    Strip m_strip;
    QSet<const TEtykieta *> m_goingHome;
};

}  // namespace zd
