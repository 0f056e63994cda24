#pragma once
// Reading along ("Podświetlaj czytane słowa"): while the sentence's
// recording is heard, the word heard is lit, in the strip or in the solved
// sentence; a tap on a word in the strip says that word alone.
//
// The light follows the sound itself: a timer of 20 ms (TimerCzytanie)
// asks the sound voice how far its sound has been heard
// (AudioVoice::heardMs) and lights the word whose span in the picture's
// word timings holds that moment; a word's start or end that falls before
// the next tick gets a single tick of its own at that moment. So a sound
// that starts late (the player's delay, a busy sound server) is still
// followed word by word, and the light goes out with the sound, or when
// another sound or another exercise starts. Which label carries which word
// is read afresh at every tick (rules/read_along.h): the words may move,
// and the solved sentence replaces them.

#include "picture_extras.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>
#include <utility>

class QTimer;

namespace zd {

class Options;
class PictureList;
class Round;
class TEtykieta;
class TMediaPlayerSki;
class WordBoard;

class ReadingAlong : public QObject {
    Q_OBJECT
public:
    // The current picture is the picture list's; the player plays a word
    // heard alone.
    ReadingAlong(const Options &options, const PictureList &pictures, const WordBoard &board, const Round &round,
                 TMediaPlayerSki &player, QObject *parent);

    // The picture dealt: its word timings, when its data file has them.
    void setWordTimings(std::optional<WordTimings> timings) { m_wordTimings = std::move(timings); }
    // With "Podświetlaj czytane słowa" the picture dealt can be read along.
    bool readsAlong() const;
    // Follows the play of the sentence's recording just asked for (the
    // player had counted `playsBefore` plays before it): its words light
    // in turn while they are heard, with the option on and timings that
    // belong to the recording. Nothing otherwise. With `onlyWord`, the play
    // is that word's part of the recording alone.
    void follow(int playsBefore, int onlyWord = -1);
    // A tap on a word in the strip: its part of the recording is heard and
    // the word lit meanwhile. False (nothing played) without reading along.
    bool sayWord(TEtykieta *word);
    // The light goes out and nothing is followed any more.
    void stop();
    // Lights the word heard now (the timer's tick).
    void tick();
    // The word label lit as its word is heard (the marked part of its
    // caption: TEtykieta::markedText), or none.
    TEtykieta *litWord() const { return m_lit; }

private:
    QString recordingPath() const;
    // For each word of the sentence, the label carrying it now and the
    // part of its caption: the solved sentence's word, or a word in the strip.
    QList<std::pair<TEtykieta *, std::pair<qsizetype, qsizetype>>> readingTargets() const;
    void lightReadingTarget(int word);
    // A tick at the next word's start or end when it comes before the next
    // tick of the timer; `at`: the moment of the recording heard now.
    void readingBoundarySoon(qint64 at);

    const Options &m_options;
    const PictureList &m_pictures;
    const WordBoard &m_board;
    const Round &m_round;
    TMediaPlayerSki &m_player;

    std::optional<WordTimings> m_wordTimings;  // of the picture dealt, when its data file has them
    int m_playsBefore = -1;  // the player's count before the play followed (-1: none followed)
    QString m_file;          // the recording asked for
    bool m_checked = false;  // its play started and its timings belong to it
    int m_offsetMs = 0;      // where the sound played begins in the recording (a word's part)
    int m_onlyWord = -1;     // a word heard alone, or -1
    QList<WordSpan> m_spans;
    QElapsedTimer m_since;   // since the play was asked for
    TEtykieta *m_lit = nullptr;
    QTimer *m_timer = nullptr;     // TimerCzytanie, made when first needed
    QTimer *m_boundary = nullptr;  // a tick at a word's start or end between two
};

}  // namespace zd
