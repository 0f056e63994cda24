#pragma once
// The exercise window: the picture, the twenty word labels, the answer
// strip and the buttons the child and the adult use.
//
// The window draws and handles input; what the words mean is the round's,
// which picture comes next is the rotation's, where the words lie is the
// board's (word_board.h), and the options are read when they are needed.
// Each capability beyond the exercise itself is an object beside the
// window, made in u_operacje_capabilities.cpp and reporting by signals.

#include <QMainWindow>
#include <QPoint>
#include <QString>

#include <memory>
#include <random>
#include <utility>

#include "first_picture.h"
#include "hard_pictures.h"
#include "options.h"
#include "picture_prefetch.h"
#include "rotation.h"
#include "round.h"
#include "word_placing.h"

class QCloseEvent;
class QKeyEvent;
class QLabel;
class QResizeEvent;
class QShowEvent;

namespace Ui {
class TFOperacje;
}

namespace zd {

class BigScreen;
class ExerciseHelp;
class PictureList;
class ReadingAlong;
class SwitchScanning;
class TEtykieta;
class TMediaPlayerSki;
class TTimer;
class WordBoard;

class TFOperacje : public QMainWindow {
    Q_OBJECT
public:
    // The options, the picture list and the player are shared and outlive the
    // window; the player plays its delayed requests on this window's timer.
    TFOperacje(Options &options, PictureList &pictures, TMediaPlayerSki &player, QWidget *parent = nullptr);
    ~TFOperacje() override;

    // The word label of the name "label1" ... "label20" (any letter case).
    TEtykieta *UchwytDoEtyk(const QString &name) const;
    // The word label k (1 ... 20); none for another number.
    TEtykieta *wordLabel(int k) const;

    // ---- for looking on (tests, benchmarks) ----
    // The current sentence and its judging.
    const Round &round() const { return m_round; }
    // The pictures shown so far of the current list.
    const PictureRotation &rotation() const { return m_rotation; }
    // The next exercise's picture, decoded ahead.
    const PicturePrefetch &nextPicture() const { return m_nextPicture; }
    // Where word label k (1 ... 20) rests when it is not being used.
    QPoint homePlace(int k) const;
    // The strip's side edges as laid out at creation.
    int stripBaseHeight() const { return m_stripBaseHeight; }
    // How much the window was shrunk to fit a small screen (1: not at all).
    double fitScale() const { return m_fitScale; }
    // The label's reference point lies in the answer strip.
    bool InStrip(const QWidget *label) const;
    // The pictures found hard, which come back sooner with "Powtarzaj trudne".
    HardPictures &hardPictures() { return m_hardPictures; }
    // The first picture, drawn and decoded since the program started
    // (first_picture.h): the first showing takes it when it stands.
    void setFirstPictureAhead(std::shared_ptr<FirstPictureAhead> ahead) { m_firstAhead = std::move(ahead); }
    // Reseeds the random generator (the window seeds it itself when first shown).
    void seedGenerator(std::mt19937::result_type seed) { m_generator.seed(seed); }

    // ---- the capabilities, for looking on ----
    // What switch access highlights: a word, "--------->" or nothing.
    QWidget *switchHighlight() const;
    // Reading along: the word label lit as its word is heard, or none.
    TEtykieta *litWord() const;
    // The big screen: the window fills the screen.
    bool bigScreenOn() const;
    // The small print that tells an adult how to leave the big screen.
    QLabel *exitHint() const;
    // The big screen started the pictures again after showing them all.
    bool picturesStartedAgain() const;
    // The designed layout's point `p` in the central area as laid out now.
    QPoint fromDesign(QPoint p) const;

public slots:
    // ---- what the settings window asks for ----
    // The letter size chosen: the strip, the words and the snap line follow it.
    void applyLetterSize(zd::LetterSize size);
    // A typeface chosen (each time one of the buttons changes).
    void applyTypeface(const QString &family);
    // The skip threshold stepped: the skip button shown for a long enough sentence.
    void UpdateSkipButton();
    // A new exercise, as the next-picture button starts one.
    void startNextExercise() { BDalejClick(); }
    // Switch access: the highlight one step on, as its timer moves it.
    void stepSwitchHighlight();

public:
    // ---- the words on the labels ----
    // Deals the words of the picture named `fileName` onto the labels.
    void SentenceToLabels(const QString &fileName);
    // Keeps the labels near the right edge inside the window, and lowers a
    // lone Label1 outside the strip a little.
    void AdjustWordLabels();
    // Fits the solved sentence on Label1 into the strip.
    void FitSentenceLabel();
    // Moves a label left so that it ends inside the window's right edge,
    // `margin` pixels from it.
    void KeepInsideRight(TEtykieta *label, int margin);

signals:
    // The menu's two windows; `at` is where the settings window opens.
    void settingsWanted(QPoint at);
    void aboutWanted();
    // The window is closing: the program ends.
    void closing();
    // The first exercise is on the screen: the hover colour selected takes
    // effect, and the words take the medium letter size and the default
    // typeface, whatever the settings window shows.
    void firstShowing();

    // ---- what a child did, for a record of the exercise ----
    // A picture's exercise is dealt.
    void exerciseStarted(const QString &pictureFileName);
    // A word was put in the strip (dropped there, tapped, or placed by a key).
    void wordPlaced(zd::WordPlacing way);
    // All words lay in the strip: in the right order or in a wrong one.
    void arrangementJudged(bool right);
    // The title shows the sentence written out.
    void writtenHintShown();
    // The speak button played the sentence.
    void spokenHintPlayed();
    // The sentence was skipped; the next exercise follows.
    void exerciseSkipped();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    // With the focus resting on the window: Left and Right point at the
    // words outside the strip in turn, Space or Return places the word
    // pointed at, Backspace takes the last word of the strip back.
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    // ---- window events ----
    void FormCreate();
    void FormShow();
    void FormClose(QCloseEvent *event);

    // ---- buttons and menu ----
    void BDalejClick();
    void BMieszjajClick();
    void BGrajClick();
    void BPodpowiedzClick();
    void BPominClick();
    void Button1Click();
    void Button2Click();
    void ParametryClick();
    void OProgramieClick();

    // ---- the word labels' shared mouse handlers ----
    void Label1MouseDown(zd::TEtykieta *Sender, QPoint globalPos);
    void Label1MouseMove(zd::TEtykieta *Sender, Qt::MouseButtons buttons, QPoint globalPos);
    void Label1MouseUp(zd::TEtykieta *Sender);
    void Label1MouseEnter(zd::TEtykieta *Sender);
    void Label1MouseLeave(zd::TEtykieta *Sender);

    // ---- timers ----
    void TimerOpozniaczTimer();
    void TimerOrderOkTimer();
    // Reading along: lights the word heard now (TimerCzytanie, reading_along.h).
    void TimerCzytanieTimer();

private:
    void applyDesignFonts();
    void wireHandlers();
    void followOptions();
    // The words shown as "Wielkie litery" and "Sylaby" say (u_operacje_words.cpp).
    void applyCaptionLook();
    // Shrinks every control of the window, and the window, by `factor`.
    void shrinkToFit(double factor);
    // The window's place as it opens, near the top-left corner.
    void placeWindow();

    // ---- the capabilities (u_operacje_capabilities.cpp) ----
    // The help, reading along and the big screen (which keeps the layout as
    // designed), made before the layout is fitted; their reports connected.
    void makeCapabilities();
    // Switch access, made after the layout is fitted (it takes the input of
    // every control there is then).
    void attachSwitchAccess();
    // The big screen entered or left: the letters, the picture and the
    // highlight follow the controls' new places, at `scale`.
    void followBigScreen(double scale);

    // ---- picture rotation and exercise start ----
    // Chooses the next picture, makes it current, shows it and deals its
    // words. False when the pictures ran out and the program is ending.
    bool ShowNextPicture();
    // The pictures are all shown on the big screen: they start again.
    // Returns the position of the first of the new round.
    int startPicturesAgain(bool noRepeat);
    // The message that every picture has been shown.
    void tellAllPicturesShown();
    // All twenty word labels empty, hidden, at home; the title empty.
    void ResetWordLabels();
    // The current picture's recording played after the short delay, if any.
    void PlaySentenceRecording();
    // The current picture's recording: its name with ".wav" in the library.
    QString SentenceRecordingPath() const;
    // Asks the player for a sound file, at once or after the short delay;
    // a file that is not there (or a folder) is skipped quietly (false).
    bool PlayIfPresent(const QString &path, bool delayed);
    // The first picture decoded since the program started, when it is
    // `path` at a size that serves the picture area (first_picture.h).
    bool takeFirstPicture(const QString &path, QImage *picture);
    // Draws the next exercise's picture now and has it decoded meanwhile.
    void ChooseNextPictureAhead();
    // Puts the keyboard focus on the window itself, where Space and Return
    // press nothing, until the user tabs to a control.
    void parkFocus();
    // The size the picture area shows a picture at, in device pixels.
    QSize pictureBox() const;
    // The settings window opened over this one.
    void openSettingsWindow();

    // ---- placing words without dragging ----
    // A word placed by a key or the switch: last on the strip's line
    // (WordBoard::placeLast), then judged as a word dropped there.
    void placeWord(TEtykieta *word, WordPlacing way);
    // Points at another word outside the strip (step +1 or -1, round).
    void movePointer(int step);
    void setPointedWord(TEtykieta *word);
    // Places the word pointed at, as a tap does.
    void placePointedWord();
    // The last word of the strip, read left to right, back to its home.
    void takeBackLastWord();
    // The word and every word read after it in the strip back home, and
    // the strip judged as after a drag out of it.
    void takeBackFrom(TEtykieta *word);

    // ---- dragging and the answer ----
    // Judges the strip after a drop, and rewards or signals the wrong order.
    void CheckAnswer();
    // The whole solved sentence on Label1 in place of the words; the reward.
    void ShowSolvedSentence(const QString &text);

    std::unique_ptr<Ui::TFOperacje> ui;
    Options &m_options;
    PictureList &m_pictures;
    TMediaPlayerSki &m_player;
    TTimer *TimerOpozniacz = nullptr;  // 750 ms, the player's delay
    TTimer *TimerOrderOk = nullptr;    // 700 ms, right answer to its display

    Round m_round;
    PictureRotation m_rotation;
    HardPictures m_hardPictures;
    int m_wrongArrangements = 0;  // of the exercise on the screen
    bool m_exerciseEnded = false;  // ... solved or skipped
    // The next picture, drawn ahead as an exercise is dealt and decoded on a
    // thread of its own; taken when nothing it depends on has changed.
    PicturePrefetch m_nextPicture;
    // The first picture, drawn at the program's start; kept until the first showing.
    std::shared_ptr<FirstPictureAhead> m_firstAhead;
    // The one random generator, for dealing and choosing; seeded at the first showing.
    std::mt19937 m_generator;

    // The board and the capabilities, children of the window.
    WordBoard *m_board = nullptr;        // Label1 ... Label20, their home places, the strip
    ExerciseHelp *m_help = nullptr;      // words going home by themselves, the recording after the reward
    ReadingAlong *m_reading = nullptr;   // the word heard lit
    SwitchScanning *m_switch = nullptr;  // switch access
    BigScreen *m_bigScreen = nullptr;    // the whole screen, and the adult's hold

    int m_stripBaseHeight = 0;
    double m_fitScale = 1.0;  // how much the layout is scaled: shrunk to fit the screen, or the big screen's
    LetterSize m_letterSize = LetterSize::Medium;  // the one applied last
    bool m_shownOnce = false;

    // Dragging, tapping and the keys.
    QPoint m_lastCursorPos;          // screen position at the previous drag step
    QPoint m_pressedAt;              // where the label being dragged was when pressed
    QPoint m_heldAt;                 // ... and the point of it the pointer holds
    bool m_tapped = false;           // the release about to come ends a tap
    bool m_tapTaken = false;         // ... that did something else than place a word (said it)
    TEtykieta *m_pointed = nullptr;  // the word the keyboard points at
};

}  // namespace zd
