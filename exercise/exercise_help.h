#pragma once
// Help in the exercise ("Pomoc w ćwiczeniu"): words that go back home by
// themselves, and the sentence's own recording after the reward (after
// another right order, or after any right answer with reading along).
// What is right and wrong is the round's; this only sends the words home
// on the board and says when the recording is due.

#include <QObject>

class QTimer;

namespace zd {

class Options;
class Round;
class TEtykieta;
class TMediaPlayerSki;
class WordBoard;

class ExerciseHelp : public QObject {
    Q_OBJECT
public:
    // The player tells how long the reward it plays lasts.
    ExerciseHelp(const Options &options, WordBoard &board, const Round &round, const TMediaPlayerSki &player,
                 QObject *parent);

    // "Bez błędów": after `placed` reached the strip, the words that are
    // not the next right ones go home with the soft tone. True when any went.
    bool sendBackWrongWords(TEtykieta *placed);
    // "Popraw tylko błędne słowa": after a wrong arrangement, the words from
    // the first wrong one on go home; the right beginning stays.
    void sendBackFromFirstWrong();
    // After a right arrangement in one of the picture's other orders (or
    // any right one, reading along), the sentence's own recording once the
    // reward (`rewarded`: it plays) is over.
    void playModelAfterReward(bool rewarded);
    // Nothing of the above goes on any more (a new exercise or dealing).
    void stop();

signals:
    // The sentence's own recording is due, the sentence still solved.
    void modelRecordingDue();

private:
    const Options &m_options;
    WordBoard &m_board;
    const Round &m_round;
    const TMediaPlayerSki &m_player;
    QTimer *m_modelTimer = nullptr;  // TimerWzor, made when first needed
};

}  // namespace zd
