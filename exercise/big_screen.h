#pragma once
// The big screen ("Duży ekran"): the exercise window fills the screen, the
// whole designed layout scaled up evenly to the largest size that fits and
// centred, so that every place and size keeps its proportion to the others
// and the rules of the strip hold as they do on the designed window.
//
// It is a child's lock. The window refuses to close until an adult holds
// Escape (or presses the small print) for three seconds, in whichever of
// the program's windows has the keyboard. The settings and about windows
// (from which a child could turn the big screen off, or reach the web
// browser) open only after the same hold, or a hold on their menu item.
// When the pictures are all shown they start again; the adult is told on
// leaving.

#include <QElapsedTimer>
#include <QFont>
#include <QList>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>

class QAction;
class QEvent;
class QKeyEvent;
class QLabel;
class QMainWindow;
class QTimer;
class QWidget;

namespace zd {

class Options;
class WordBoard;

class BigScreen : public QObject {
    Q_OBJECT
public:
    // What the adult's hold does when it has lasted: the program ends, or
    // one of the menu's windows opens.
    enum class AdultHold { Leaving, Settings, About };

    // `window` with its central area `area`, where the words lie on `board`.
    BigScreen(const Options &options, QMainWindow &window, QWidget &area, WordBoard &board, QObject *parent);

    // The window's layout as designed, before anything fits it to the screen.
    void keepDesignedLayout();
    // ... and as fitted to the screen, `scale` times the design.
    void keepFittedLayout(double scale);
    // Made once, after the layout is fitted: the small print, the adult's
    // hold from every window and from the menu's items `settings` and
    // `about`, the option followed (and applied when it is on).
    void start(QAction *settings, QAction *about);

    // The window fills the screen.
    bool on() const { return m_on; }
    // The small print that tells an adult how to leave the big screen.
    QLabel *exitHint() const { return m_hint; }
    // Where the designed layout's point `p` lies in the window's central
    // area as laid out now (on the big screen: scaled and centred).
    QPoint fromDesign(QPoint p) const;
    // Every picture has been shown on the big screen and they start again:
    // the adult hears of it on leaving.
    void picturesRanOut() { m_picturesRanOut = true; }
    bool picturesStartedAgain() const { return m_picturesRanOut; }

    // The menu asked for `what`'s window: on the big screen it waits for
    // the adult's hold, and the small print says which hold opens it. True
    // when it waits.
    bool holdsBack(AdultHold what);
    // A close asked for: on the big screen refused (true) until the adult's
    // hold, and the small print shown darker for a moment.
    bool refusesClose();
    // The window's size changed: the small print keeps to the bottom.
    void windowResized();

signals:
    // Entered or left: every control of the central area stands in its new
    // place, the words' home places are the new ones and the words in the
    // strip kept their places along it; `scale` is the design's scale now.
    void laidOut(double scale);
    // The adult's hold has lasted: the program ends, or the settings or the
    // about window opens.
    void leaveWanted();
    void settingsWanted();
    void aboutWanted();
    // The adult is to be told, before leaving, that every picture was shown;
    // meanwhile every Escape of every window is held back.
    void allPicturesShownToTell();

private:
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
        double scale = 1.0;  // of the design
        QList<WidgetPlace> places;
    };
    LaidOut captureLayout(double scale) const;
    // The controls of `from`, scaled by `factor` and moved by `offset`.
    void applyScaledLayout(const LaidOut &from, double factor, QPoint offset);
    // Enters or leaves the big screen, the exercise on it kept.
    void apply(bool on);
    // The menu asked for a window: the small print says which hold opens
    // it, and Escape or the small print held meanwhile opens it rather than
    // ending the program.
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

    const Options &m_options;
    QMainWindow &m_window;
    QWidget &m_area;
    WordBoard &m_board;
    QAction *m_settings = nullptr;
    QAction *m_about = nullptr;

    bool m_on = false;
    LaidOut m_design;      // the layout as designed
    LaidOut m_specified;   // as fitted to the screen when the window was made
    double m_factor = 1.0; // on: the design's scale ...
    QPoint m_offset;       // ... and its place in the central area
    bool m_leaving = false;  // the adult's gesture was made: the window may close
    QLabel *m_hint = nullptr;   // LWyjscie
    QTimer *m_hold = nullptr;   // TimerWyjscie: a second of the hold
    QTimer *m_release = nullptr;  // Escape's release, unless pressed again at once
    int m_secondsLeft = 0;      // of the hold, while it lasts
    AdultHold m_holdFor = AdultHold::Leaving;  // what the hold under way does
    bool m_heldByKey = false;   // ... made with Escape (else the small print or the menu)
    bool m_heldOnMenu = false;  // ... on the menu bar
    AdultHold m_asked = AdultHold::Leaving;  // the window the menu asked for
    QTimer *m_askedFor = nullptr;  // how long that request stands
    bool m_escapeDown = false;
    QElapsedTimer m_lastEscape;    // since Escape's last press or release
    bool m_picturesRanOut = false;  // every picture shown, and started again
    bool m_telling = false;         // ... and the adult is being told so
};

}  // namespace zd
