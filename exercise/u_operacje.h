#pragma once
// The exercise window: the picture, the twenty word labels, the answer
// strip and the buttons the child and the adult use.
//
// The window draws and handles input; what the words mean is the round's
// (dealing, judging), which picture comes next is the rotation's, and the
// options are read from the shared options object when they are needed.

#include <QElapsedTimer>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>
#include <QString>

#include <array>
#include <memory>
#include <random>
#include <utility>

#include "options.h"
#include "hard_pictures.h"
#include "rotation.h"
#include "round.h"
#include "picture_prefetch.h"
#include "first_picture.h"
#include "word_placing.h"

class QAbstractButton;
class QCloseEvent;
class QLabel;
class QTimer;
class QKeyEvent;
class QResizeEvent;
class QShowEvent;
class QTimer;

namespace Ui {
class TFOperacje;
}

namespace zd {

class PictureList;
class TEtykieta;
class TMediaPlayerSki;
class TTimer;
class ExerciseHelp;
class ReadingAlong;
class SwitchScanning;
class WordBoard;

class TFOperacje : public QMainWindow {
    Q_OBJECT
public:
    // The options, the picture list and the player are shared and outlive
    // the window. The player plays its delayed requests on this window's
    // delay timer.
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
    // The first picture drawn and being decoded since the program started
    // (first_picture.h): the first showing takes it when it stands.
    void setFirstPictureAhead(std::shared_ptr<FirstPictureAhead> ahead) { m_firstAhead = std::move(ahead); }
    // Reseeds the random generator (the window seeds it itself when first shown).
    void seedGenerator(std::mt19937::result_type seed) { m_generator.seed(seed); }
    // What switch access highlights: a word, the next-picture button, or
    // nothing (switch_scanning.h).
    QWidget *switchHighlight() const;
    // Reading along: the word label lit as its word is heard (the marked
    // part of its caption: TEtykieta::markedText), or none.
    TEtykieta *litWord() const;
    // The big screen: the window fills the screen (u_operacje_big_screen.cpp).
    bool bigScreenOn() const { return m_bigScreen.on; }
    // The small print that tells an adult how to leave the big screen.
    QLabel *exitHint() const { return m_bigScreen.hint; }
    // The big screen started the pictures again after showing them all
    // (the adult hears of it on leaving).
    bool picturesStartedAgain() const { return m_bigScreen.picturesRanOut; }
    // Where the designed layout's point `p` lies in the window's central
    // area as laid out now (on the big screen: scaled and centred).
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
    // Switch access: the highlight moves on one step, as the switch pace's
    // timer moves it.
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
    // The first exercise is on the screen: the hover colour selected in the
    // settings window takes effect, and the words take the medium letter
    // size and the default typeface, whatever the settings window shows.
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
    // pointed at, Backspace takes the last word of the strip back. (On the
    // big screen Escape never gets here: see holdEscape.)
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
    // Switch access made once, after the layout is fitted: it takes the
    // input of every control there is then (switch_scanning.h).
    void attachSwitchAccess();
    void followOptions();
    // The words shown as "Wielkie litery" and "Sylaby" say (u_operacje_words.cpp).
    void applyCaptionLook();
    // Shrinks every control of the window, and the window, by `factor`.
    void shrinkToFit(double factor);

    // ---- the big screen (u_operacje_big_screen.cpp) ----
    // Every control of the central area with its place and letters.
    struct WidgetPlace {
        QPointer<QWidget> widget;
        QRect geometry;
        QFont font;
        bool ownFont = false;
    };
    struct LaidOut {
        QSize window;
        QFont face;          // the central area's letters
        double scale = 1.0;  // of the design, as fitScale() tells
        QList<WidgetPlace> places;
    };
    LaidOut captureLayout(double scale) const;
    // The controls of `from`, scaled by `factor` and moved by `offset`.
    void applyScaledLayout(const LaidOut &from, double factor, QPoint offset);
    // Made once, after the layout is fitted: the small print, the hold
    // timer, the option followed.
    void setUpBigScreen();
    // Enters or leaves the big screen, the exercise on it kept.
    void applyBigScreen(bool on);
    // The window's place as it opens, near the top-left corner.
    void placeWindow();
    // What the adult's hold does when it has lasted: the program ends, or
    // one of the menu's windows opens.
    enum class AdultHold { Leaving, Settings, About };
    // The menu asked for a window on the big screen: the small print says
    // which hold opens it, and Escape or the small print held meanwhile
    // opens it rather than ending the program.
    void askForTheAdult(AdultHold what);
    void startExitHold(AdultHold what, bool byKey);
    void stopExitHold();
    void exitHoldTick();
    void showExitHint(bool reminder);
    // Escape pressed or let go in a window (`ours`: one of the program's),
    // on the big screen: the adult's hold. True when the key was taken.
    bool holdEscape(const QKeyEvent *key, bool ours);
    // Escape let go for good (no press followed at once).
    void escapeReleased();
    // A press or release on the menu bar, on the big screen: held on
    // "Ustawienia" or "o programie" it is the adult's hold for that window.
    bool holdOnMenu(QObject *menu, QEvent *event);
    // The pictures are all shown on the big screen: they start again.
    // Returns the position of the first of the new round.
    int startPicturesAgain(bool noRepeat);
    // The message that every picture has been shown.
    void tellAllPicturesShown();
    // The settings window opened over this one.
    void openSettingsWindow();

    // ---- picture rotation and exercise start ----
    // Chooses the next picture, makes it current in the picture list, shows
    // it and deals its words. False when the pictures are at their end and
    // the program is ending: the caller then returns at once.
    bool ShowNextPicture();
    // All twenty word labels empty, hidden, at home; the title empty.
    void ResetWordLabels();
    // Asks the player for the current picture's recording, after the short
    // delay, when that recording exists.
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

    // ---- placing words without dragging ----
    // A word tapped (or placed from the keyboard or the switch) outside the
    // strip is placed last on the strip's line (WordBoard::placeLast), and
    // judged as a word dropped there.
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
    // Puts the whole solved sentence on Label1 in place of the words, and
    // plays the reward.
    void ShowSolvedSentence(const QString &text);
    // The colour of a word under the pointer.
    QColor hoverColour() const;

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
    // The next picture, drawn ahead from the generator as soon as an
    // exercise is dealt and decoded meanwhile on a thread of its own; the
    // next exercise takes it when nothing it depends on has changed.
    PicturePrefetch m_nextPicture;
    // The first picture, drawn at the program's start; kept until the first showing.
    std::shared_ptr<FirstPictureAhead> m_firstAhead;
    // The one random generator: dealing and choosing draw from it in turn.
    // Seeded when the window is first shown.
    std::mt19937 m_generator;

    QPoint m_lastCursorPos;            // screen position at the previous drag step
    TEtykieta *m_pointed = nullptr;    // the word the keyboard points at
    WordBoard *m_board = nullptr;      // Label1 ... Label20, their home places, the strip
    ExerciseHelp *m_help = nullptr;    // words going home by themselves, the recording after the reward
    ReadingAlong *m_reading = nullptr; // the word heard lit
    SwitchScanning *m_switch = nullptr;  // switch access
    int m_stripBaseHeight = 0;
    double m_fitScale = 1.0;  // how much the window was shrunk to fit the screen
    LetterSize m_letterSize = LetterSize::Medium;  // the one applied last

    // The big screen.
    struct BigScreen {
        bool on = false;
        LaidOut design;      // the layout as designed
        LaidOut specified;   // as fitted to the screen when the window was made
        double factor = 1.0; // on: the design's scale ...
        QPoint offset;       // ... and its place in the central area
        bool leaving = false;  // the adult's gesture was made: the window may close
        QLabel *hint = nullptr;
        QTimer *hold = nullptr;  // a second of the hold
        QTimer *release = nullptr;  // Escape's release, unless pressed again at once
        int secondsLeft = 0;     // of the hold, while it lasts
        AdultHold holdFor = AdultHold::Leaving;  // what the hold under way does
        bool heldByKey = false;  // ... made with Escape (else the small print or the menu)
        bool heldOnMenu = false; // ... on the menu bar
        AdultHold asked = AdultHold::Leaving;  // the window the menu asked for
        QTimer *askedFor = nullptr;  // how long that request stands
        QObject *escapeFilter = nullptr;  // Escape, for the application
        QObject *menuFilter = nullptr;    // the menu bar's presses
        bool escapeDown = false;
        QElapsedTimer lastEscape;   // since Escape's last press or release
        bool picturesRanOut = false;  // every picture shown, and started again
        bool telling = false;         // ... and the adult is being told so
    } m_bigScreen;
    bool m_shownOnce = false;
    QPoint m_pressedAt;        // where the label being dragged was when pressed
    QPoint m_heldAt;           // ... and the point of it the pointer holds
    bool m_tapped = false;     // the release about to come ends a tap
    bool m_tapTaken = false;   // ... that did something else than place a word (said it)
};

}  // namespace zd
