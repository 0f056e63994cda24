#pragma once
// The exercise window: the picture, the twenty word labels, the answer
// strip and the buttons the child and the adult use.

#include "ui_u_operacje.h"

#include <QMainWindow>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <bitset>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "tetykieta.h"
#include "ttimer.h"
#include "u_pudlo.h"
#include "wyprzedzenie.h"

class QCloseEvent;
class QShowEvent;

// A set of word label numbers 1 ... 20 (bit 0 unused).
using LabelSet = std::bitset<21>;

// Colours in the 0x00BBGGRR form of the settings; clDefault is the
// desktop's default text colour.
using TColor = std::uint32_t;
constexpr TColor clBlack = 0x000000;
constexpr TColor clGreen = 0x008000;
constexpr TColor clBlue = 0xFF0000;
constexpr TColor clMaroon = 0x000080;
constexpr TColor clRed = 0x0000FF;
constexpr TColor clDefault = 0x20000000;
// The colour to paint with; clDefault becomes the palette's text colour.
QColor toQColor(TColor color, const QWidget *widget);

class TFOperacje : public QMainWindow, public Ui::TFOperacje {
    Q_OBJECT
public:
    explicit TFOperacje(QWidget *parent = nullptr);
    ~TFOperacje() override;

    // ---- window events ----
    void FormCreate(QObject *Sender);
    void FormShow(QObject *Sender);
    void FormClose(QObject *Sender, QCloseEvent *event);

    // ---- buttons and menu ----
    void BDalejClick(QObject *Sender);
    void BMieszjajClick(QObject *Sender);
    void BGrajClick(QObject *Sender);
    void BPodpowiedzClick(QObject *Sender);
    void BPominClick(QObject *Sender);
    void Button1Click(QObject *Sender);
    void Button2Click(QObject *Sender);
    void ParametryClick(QObject *Sender);
    void OProgramieClick(QObject *Sender);

    // ---- the word labels' shared mouse handlers ----
    void Label1MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y);
    void Label1MouseMove(QObject *Sender, Qt::MouseButtons Shift, int X, int Y);
    void Label1MouseUp(QObject *Sender, Qt::MouseButton Button, Qt::MouseButtons Shift, int X, int Y);
    void Label1MouseEnter(QObject *Sender);
    void Label1MouseLeave(QObject *Sender);
    // Attaches the shared handlers to a word label (all five), or the four
    // that the solved sentence gives up (all but mouse-leave).
    void AttachLabelHandlers(TEtykieta *label);
    void DetachDragHandlers(TEtykieta *label);

    // ---- timers ----
    void TimerOpozniaczTimer(QObject *Sender);
    void TimerOrderOkTimer(QObject *Sender);
    zd::TTimer *TimerOpozniacz = nullptr;  // 750 ms, the player's delay
    zd::TTimer *TimerOrderOk = nullptr;    // 700 ms, right answer to its display

    // ---- word labels ----
    // The word label of the name "label1" ... "label20" (any letter case).
    TEtykieta *UchwytDoEtyk(const QString &name);
    // The word label k (1 ... 20).
    TEtykieta *wordLabel(int k) { return UchwytDoEtyk(QStringLiteral("label") + QString::number(k)); }

    // ---- sentence and labels ----
    static QString StripExtension(const QString &name);
    void SentenceToLabels(const QString &fileName);
    int PickFreeLabel(int limit, const LabelSet &used);
    bool InStrip(const QWidget *label) const;
    void AdjustWordLabels();
    void FitSentenceLabel();

    // ---- picture rotation and exercise start ----
    // Chooses the next picture, selects it in the picture list, shows it
    // and deals its words. False when the pictures are at their end and the
    // program is ending: the caller then returns at once.
    bool ShowNextPicture();
    // All twenty word labels empty, hidden, at home; the title empty.
    void ResetWordLabels();
    // True when every position 0 ... count - 1 is in `shown`.
    static bool AllPicturesShown(const std::vector<bool> &shown, int count);
    // Asks the player for the current picture's recording, after the short
    // delay, when that recording exists.
    void PlaySentenceRecording();
    // The current picture's recording: its name with ".wav" in the library.
    QString SentenceRecordingPath();
    // Asks the player for a sound file, at once or after the short delay;
    // a file that is not there (or a folder) is skipped quietly.
    void PlayIfPresent(const QString &path, bool delayed);
    // The picture list the rotation state belongs to (its folder and items);
    // a different list starts the rotation afresh.
    QString RotationFolder;
    QStringList RotationPictures;
    void StartRotation();
    // The next picture, drawn ahead from the generator as soon as an
    // exercise is dealt and decoded meanwhile on a thread of its own; the
    // next exercise takes it when nothing it depends on has changed.
    PicturePrefetch NextPicture;
    void ChooseNextPictureAhead();

    // ---- dragging and the answer ----
    // Every word of the current sentence lies in the answer strip.
    bool AllWordsInStrip();
    // Judges the strip after a drop: reads it left to right when every word
    // is in, and rewards or signals the wrong order.
    void CheckAnswer();
    // The word labels that are shown.
    LabelSet VisibleWordLabels();
    // Of the labels in the set, the one farthest left (the lower number on a tie).
    std::int16_t LeftmostLabel(const LabelSet &S);
    // Puts the whole solved sentence on Label1 in place of the words, and
    // plays the reward.
    void ShowSolvedSentence(const QString &Text);
    // The arrangement that was judged right; the delayed display shows this
    // one, even when a later drop in the wait left the words in a wrong order.
    QString JudgedSentence;

    // ---- the random generator (seeded once, when the window is first shown) ----
    int Random(int n);  // uniform 0 ... n - 1
    std::mt19937 Generator;

    // ---- state of the exercise ----
    QPoint LastCursorPos;     // screen position at the previous drag step
    QPoint CursorPos;         // screen position at the current drag step
    std::int16_t WordCount = 0;  // words of the current sentence, 1 ... 20
    TColor DragColor = 0;     // word colour while the pointer is over it
    QString RewardSound;      // played after a right answer
    QString WrongSound;       // played after a complete wrong order
    int StripBaseHeight = 0;  // the strip's side edges as laid out at creation
    bool Solved = false;      // the current sentence has been arranged right

    int CheckIndex = 0;
    std::uint8_t WordSlots[21] = {};  // WordSlots[k]: label carrying word k (1 ... 20)
    std::vector<bool> ShownPictures;  // positions of the current list shown so far
    int LastPicture = -1;             // previous position while pictures may repeat
    std::unique_ptr<TMediaPlayerSki> Player;
    QString LibraryPath;              // picture folder followed by a separator
    int HomeLeft[21] = {};            // home place of each word label (1 ... 20)
    int HomeTop[21] = {};
    QString ArrangedSentence;         // the strip read left to right, with gaps

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyDesignFonts();
    void wireHandlers();
    bool m_shownOnce = false;
};

// Moves a label left so that it ends inside the window's right edge, with a margin.
void KeepInsideRight(TEtykieta *&label, std::int16_t margin);

// The one exercise window.
extern TFOperacje *FOperacje;
