#pragma once
// Switch access ("Sterowanie przełącznikiem"): playing with one switch or two.
//
// A highlight (the hover colour and a thick frame around) goes over what
// the switch can do now, in turn:
// - the words outside the strip: the switch places the highlighted word as
//   a tap does, and the highlight goes on with the next word;
// - all words in the strip in a wrong order: the strip's words from the
//   last one back to the first, the highlighted word in one frame with
//   every word read after it; the switch takes them all back home, and the
//   child places them again;
// - the sentence solved and shown: the next-picture button, which the
//   switch presses.
// With one switch the highlight moves on by itself at the chosen pace;
// Space, Return and a press of any mouse button anywhere in the window are
// the switch. With two switches nothing moves by itself: Space or the right
// mouse button moves the highlight, Return or the left (or middle) button
// acts. Left and Right also move the highlight. The menu bar is not part of
// the switch, so the adult can still open the settings; while a modal
// window is open over this one the highlight waits.
//
// The switch's input is taken by an event filter on the window and every
// control of it, before the controls see it: a switch press on a button
// does not press that button, and the mouse pointer resting on a word does
// not colour it. What the stage is and what it offers is read afresh from
// the board and the round each time, so nothing needs to tell it.

#include "word_placing.h"

#include <QList>
#include <QObject>
#include <QPointer>

class QAbstractButton;
class QTimer;
class QWidget;

namespace zd {

class Options;
class Round;
class SwitchFrame;
class TEtykieta;
class WordBoard;

class SwitchScanning : public QObject {
    Q_OBJECT
public:
    // Takes the switch's input from `window` and from every control of its
    // central area `area` made by now; `next` is the next-picture button.
    SwitchScanning(const Options &options, const WordBoard &board, const Round &round, QWidget &window,
                   QWidget &area, QAbstractButton &next, QObject *parent);

    // What is highlighted: a word, the next-picture button, or nothing.
    QWidget *highlight() const { return m_target; }
    // The highlight made to fit the exercise as it is now (or taken away
    // with the option off); the timer runs or stops to match.
    void refresh();
    // The highlight moves on one step, as the pace's timer moves it.
    void step();
    // A new exercise: the highlight starts at its first word.
    void startExercise();

signals:
    // The switch placed this word: it goes to the strip as a tap puts it.
    void placeWanted(zd::TEtykieta *word, zd::WordPlacing way);
    // The switch took this word of the strip back, with every word read
    // after it (Backspace: the last word).
    void takeBackWanted(zd::TEtykieta *word);

protected:
    // Takes the switch's keys and mouse presses before the controls do.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // What the switch does now: place a word outside the strip, take back
    // words of a wrong arrangement, or start the next exercise.
    enum class Stage { None, Placing, TakingBack, NextPicture };
    bool on() const;
    Stage stage() const;
    QList<QWidget *> targets(Stage stage) const;
    // The highlight `step` targets on, round.
    void moveBy(int step);
    // The highlight, its colour and its frame on `target` (none: nowhere).
    void showOn(QWidget *target);
    void updateTimer();
    // The switch pressed: does what the highlight offers (`act`), or, the
    // second of two switches, moves it on.
    void pressed(bool act, WordPlacing way);

    const Options &m_options;
    const WordBoard &m_board;
    const Round &m_round;
    QWidget &m_window;
    QAbstractButton &m_next;
    QTimer *m_timer = nullptr;         // switchTimer: the pace of the highlight
    SwitchFrame *m_frame = nullptr;    // drawn around what is highlighted
    QPointer<QWidget> m_target;        // what the highlight is on
    Stage m_stage = Stage::None;
    qsizetype m_index = 0;             // ... its place among the targets
    bool m_paused = false;             // a modal window is open over the window
};

}  // namespace zd
