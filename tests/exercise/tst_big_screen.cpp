// The big screen ("Duży ekran") through the real window, on the screen the
// test is started with (CMake runs it on several: see CMakeLists.txt): the
// window fills the screen, the designed layout is scaled up evenly and
// centred, and the rules of the strip hold in the scaled places; a child's
// close request and a short Escape are refused and the adult's long hold
// ends the program; with the option off the window is as it always was.

#include "design_layout.h"
#include "fake_platform.h"
#include "modal_watch.h"
#include "picture_loader.h"
#include "running_exercise.h"
#include "scalable_layout.h"
#include "timage.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QPointingDevice>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace zd;
using namespace zd::test;

namespace {

const QString Picture = QStringLiteral("Ala ma kota.jpg");

// The design's scale and place on the big screen, worked out from the
// screen and the design alone.
struct Expected {
    double factor = 1.0;
    QPoint offset;
    QPoint at(QPoint design) const
    {
        return offset + QPoint(int(std::lround(design.x() * factor)), int(std::lround(design.y() * factor)));
    }
    int length(int design) const { return int(std::lround(design * factor)); }
};

Expected expectedFor(QSize screen, int menu)
{
    const ScalableLayout d = designLayout();
    const QSize design(d.windowWidth, d.windowHeight - menu);
    const QSize area(screen.width(), screen.height() - menu);
    Expected e;
    e.factor = std::min(double(area.width()) / design.width(), double(area.height()) / design.height());
    e.offset = QPoint(int((area.width() - design.width() * e.factor) / 2),
                      int((area.height() - design.height() * e.factor) / 2));
    return e;
}

// A window of someone else's (as the message box is, shown without a
// parent) that counts the presses of Escape it gets.
class EscapeCounter : public QWidget {
public:
    int escapes = 0;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            ++escapes;
    }
};

bool near(QPoint a, QPoint b)
{
    return std::abs(a.x() - b.x()) <= 1 && std::abs(a.y() - b.y()) <= 1;
}

QString where(QPoint p)
{
    return QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
}

void onBigScreen(Windows &w)
{
    w.options.setBigScreen(true);
}

// The middle of the menu bar's item of the action named.
QPoint menuItem(const TFOperacje &w, const char *action)
{
    QAction *a = w.findChild<QAction *>(QLatin1String(action));
    if (!a)
        qFatal("no action %s", action);
    return w.menuBar()->actionGeometry(a).center();
}

// A key event of Escape, as the keyboard sends it to the widget with the focus.
void sendEscape(QEvent::Type type, bool autoRepeat = false)
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        focus = QApplication::activeWindow();
    QKeyEvent event(type, Qt::Key_Escape, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(focus, &event);
}

}  // namespace

class TestBigScreen : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    QSize m_screen;
    bool m_holdsHere = false;

    // The adult's holds (three seconds each) do not depend on the screen:
    // they are played through on one of the screens only.
    bool holdsHere() const { return m_holdsHere; }

    static void tap(Exercise &e, TEtykieta *word) { QTest::mouseClick(e.window(), Qt::LeftButton, {}, e.grabPoint(word)); }

private slots:
    void initTestCase()
    {
        const QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        m_screen = screen->size();
        m_holdsHere = m_screen == QSize(1920, 1080) && screen->devicePixelRatio() == 1.0;
        qInfo("screen %dx%d at scale %g", m_screen.width(), m_screen.height(), screen->devicePixelRatio());
    }

    void init()
    {
        fake->clear();
        fake->screen = m_screen;
        fake->available = QRect();
    }

    // Every place of the design, scaled evenly and centred: the strip's
    // edges, the buttons, the words' home places; the window fills the
    // screen and the picture is decoded at the size it is shown, in the
    // screen's own pixels.
    void layoutScaledUp()
    {
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QVERIFY(w.bigScreenOn());
        QTRY_VERIFY(w.windowState() & Qt::WindowFullScreen);
        QTRY_COMPARE(w.size(), m_screen);

        const Expected x = expectedFor(m_screen, w.menuBar()->sizeHint().height());
        QVERIFY2(x.factor > 1.0, qPrintable(QString::number(x.factor)));
        QCOMPARE(w.fitScale(), x.factor);
        // The scaled design fits the central area and is centred in it.
        const QWidget *face = e.shape("centralwidget");
        QVERIFY(x.offset.x() >= 0 && x.offset.y() >= 0);
        QVERIFY(std::abs(x.offset.x() * 2 + x.length(1024) - face->width()) <= 2
                || std::abs(x.offset.y() * 2 + x.length(681 - w.menuBar()->sizeHint().height()) - face->height()) <= 2);

        const ScalableLayout d = designLayout();
        QVERIFY(near(e.shape("ll")->pos(), x.at(QPoint(d.llLeft, d.llTop))));
        QVERIFY(near(e.shape("lp")->pos(), x.at(QPoint(d.lpLeft, d.lpTop))));
        QVERIFY(near(e.shape("lg")->pos(), x.at(QPoint(d.llLeft, d.lgTop))));
        QVERIFY(std::abs(e.shape("lg")->width() - x.length(d.lgWidth)) <= 1);
        QVERIFY(std::abs(e.shape("ld")->width() - x.length(d.ldWidth)) <= 1);
        const char *buttons[5] = {"BDalej", "BPomin", "BGraj", "BPodpowiedz", "BMieszjaj"};
        for (int i = 0; i < 5; ++i)
            QVERIFY2(near(e.button(buttons[i])->pos(), x.at(d.buttons[i])), buttons[i]);
        for (int k = 1; k <= 20; ++k) {
            QVERIFY2(near(w.homePlace(k), x.at(d.labels[k])),
                     qPrintable(QStringLiteral("Label%1 at %2, expected %3").arg(k).arg(where(w.homePlace(k)), where(x.at(d.labels[k])))));
        }
        // Every control lies on the screen.
        for (QWidget *control : face->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (control->isVisible())
                QVERIFY2(face->rect().contains(control->geometry()), qPrintable(control->objectName()));
        }

        // The picture: decoded at the size it is shown, in device pixels.
        const auto *image = e.w->findChild<TImage *>(QStringLiteral("Image1"));
        QVERIFY(image);
        const QSize box = image->size() * image->devicePixelRatioF();
        QVERIFY(box.width() > designLayout().windowWidth / 3);
        QCOMPARE(image->picture().size(), fittedPictureSize(QSize(64, 48), box));
    }

    // The letter sizes on the big screen: the words, the strip's height and
    // the snap line grow with the layout, and a word dropped in the strip
    // snaps to the line.
    void letterSizesAndSnapping_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<LetterSize>("size");
        QTest::newRow("małe") << "RBSmall" << LetterSize::Small;
        QTest::newRow("średnie") << "RBMedium" << LetterSize::Medium;
        QTest::newRow("duże") << "RBBig" << LetterSize::Big;
    }

    void letterSizesAndSnapping()
    {
        QFETCH(QString, button);
        QFETCH(LetterSize, size);
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        runHandler(e.par, "RBSmallClick", Q_ARG(QAbstractButton *, control<QRadioButton>(e.par, qPrintable(button))));

        const double f = w.fitScale();
        const LetterSizeLayout plain = letterSizeLayout(size, 77);  // the side edges' designed height
        const QFont font = e.word(1)->font();
        QVERIFY2(std::abs(font.pointSizeF() - plain.points * f) <= 1.0,
                 qPrintable(QStringLiteral("%1 pt, the design's %2 pt scaled by %3").arg(font.pointSizeF()).arg(plain.points).arg(f)));
        QVERIFY(std::abs(e.shape("ll")->height() - plain.edgeHeight * f) <= 2.0);
        QCOMPARE(e.shape("ld")->y(), e.shape("ll")->y() + e.shape("ll")->height());
        // The snap line stands with a word of this size in the strip's middle.
        const int middle = e.shape("lg")->y() + e.shape("ll")->height() / 2;
        QVERIFY(std::abs(e.shape("ltrim")->y() + e.word(1)->height() / 2 - middle) <= 2 + int(f));

        e.dropAt(e.word(2), e.inStrip(e.shape("ll")->x() + w.fitScale() * 200));
        QVERIFY(w.InStrip(e.word(2)));
        QCOMPARE(e.word(2)->y(), e.shape("ltrim")->y());
    }

    // Tapping, the keyboard and a finger solve the sentence as they do on
    // the designed window: each word goes onto the strip's line after the
    // last, read in that order.
    void tapKeysAndTouch()
    {
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        tap(e, e.word(1));
        QVERIFY(w.InStrip(e.word(1)));
        // A finger's tap.
        const std::unique_ptr<QPointingDevice> finger(QTest::createTouchDevice());
        const QPoint at = e.grabPoint(e.word(2));
        QTest::touchEvent(e.window(), finger.get()).press(0, at);
        QTest::touchEvent(e.window(), finger.get()).release(0, at);
        QTRY_VERIFY(w.InStrip(e.word(2)));
        QVERIFY(e.word(2)->x() > e.word(1)->x());
        // The keyboard places the last word.
        QVERIFY(e.focusOnTheWindow());
        for (int i = 0; i < 5 && !w.round().solved(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        }
        QTRY_VERIFY(w.round().solved());
    }

    // A word dragged to the screen's top edge, under the menu bar, with the
    // mouse or a finger, comes back below it, where it can be picked up
    // again, and the sentence can be finished.
    void aWordDraggedToTheTopEdgeComesBack_data()
    {
        QTest::addColumn<bool>("finger");
        QTest::newRow("mouse") << false;
        QTest::newRow("finger") << true;
    }

    void aWordDraggedToTheTopEdgeComesBack()
    {
        QFETCH(bool, finger);
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        TEtykieta *word = e.word(3);
        const QPoint start = e.grabPoint(word);
        const QPoint top(start.x(), 0);
        if (finger) {
            const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
            QTest::touchEvent(e.window(), device.get()).press(0, start, e.window());
            QTest::touchEvent(e.window(), device.get()).move(0, (start + top) / 2, e.window());
            QTest::touchEvent(e.window(), device.get()).move(0, top, e.window());
            QTest::touchEvent(e.window(), device.get()).release(0, top, e.window());
        } else {
            e.drag(word, top - start);
        }
        const QWidget *face = e.shape("centralwidget");
        QTRY_VERIFY(face->rect().contains(word->geometry()));
        QCOMPARE(word->y(), 0);
        QCOMPARE(w.childAt(e.grabPoint(word)), word);
        tap(e, e.word(1));
        tap(e, e.word(2));
        tap(e, word);
        QTRY_VERIFY(w.round().solved());
    }

    // The child cannot end the program: the window's close request (the
    // desktop's close button or Alt+F4) and a short Escape are refused, the
    // small print says how the adult leaves; Escape held for three seconds
    // ends the program, as does the small print held as long.
    void exitsRefusedAndTheAdultsExit_data()
    {
        QTest::addColumn<bool>("byKey");
        QTest::newRow("Escape held") << true;
        QTest::newRow("the small print held") << false;
    }

    void exitsRefusedAndTheAdultsExit()
    {
        QFETCH(bool, byKey);
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QSignalSpy closing(&w, &TFOperacje::closing);
        QLabel *hint = w.exitHint();
        QVERIFY(hint && hint->isVisible());
        QVERIFY(hint->text().contains(QStringLiteral("Esc")));
        QVERIFY(w.rect().contains(hint->geometry().translated(hint->parentWidget()->pos())));

        QVERIFY(!w.close());
        QVERIFY(w.isVisible());
        QVERIFY(e.window()->close() == false);
        QVERIFY(w.isVisible());
        QVERIFY(e.focusOnTheWindow());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        // Held for a second and let go: nothing.
        auto press = [&] {
            if (byKey)
                QTest::keyPress(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::mousePress(hint, Qt::LeftButton, {}, hint->rect().center());
        };
        auto release = [&] {
            if (byKey)
                QTest::keyRelease(QApplication::focusWidget(), Qt::Key_Escape);
            else
                QTest::mouseRelease(hint, Qt::LeftButton, {}, hint->rect().center());
        };
        press();
        QTest::qWait(1200);
        QVERIFY(hint->text().contains(QStringLiteral("Zakończenie za")));
        release();
        QTest::qWait(2500);
        QVERIFY(w.isVisible());
        QCOMPARE(closing.count(), 0);
        QVERIFY(hint->text().contains(QStringLiteral("przytrzymaj")));

        press();
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 5000);
        QCOMPARE(closing.count(), 1);
    }

    // A child's click on "Ustawienia" or "o programie", or the action
    // triggered from the keyboard, opens nothing: the small print tells how
    // the adult opens it. A press let go before three seconds opens
    // nothing either; held for three seconds, the window opens.
    void theMenusWindowsWaitForTheAdult_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("hint");       // the small print after a click
        QTest::addColumn<QString>("countdown");  // ... while the item is held
        QTest::newRow("Ustawienia") << "Parametry" << "Aby otworzyć ustawienia, przytrzymaj „Ustawienia”"
                                    << "Otwarcie ustawień za";
        QTest::newRow("o programie") << "OProgramie" << "Aby otworzyć okno „o programie”, przytrzymaj „o programie”"
                                     << "Otwarcie okna „o programie” za";
    }

    void theMenusWindowsWaitForTheAdult()
    {
        if (!holdsHere())
            QSKIP("played through on the 1920 x 1080 screen");
        QFETCH(QString, action);
        QFETCH(QString, hint);
        QFETCH(QString, countdown);
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QWidget *const window = action == QLatin1String("Parametry") ? static_cast<QWidget *>(e.par)
                                                                       : static_cast<QWidget *>(e.windows.about);
        QList<QWidget *> opened;
        ModalWatch watch([&](QWidget *modal) {
            if (!modal)
                return;
            opened.append(modal);
            closeAsTheUserDoes(modal);
        });
        QMenuBar *bar = w.menuBar();
        const QPoint item = menuItem(w, qPrintable(action));
        QTest::mouseClick(bar, Qt::LeftButton, {}, item);
        QTest::qWait(400);
        QVERIFY2(w.exitHint()->text().startsWith(hint), qPrintable(w.exitHint()->text()));
        w.findChild<QAction *>(action)->trigger();
        QTest::qWait(400);
        QTest::mousePress(bar, Qt::LeftButton, {}, item);
        QTest::qWait(1500);
        QVERIFY2(w.exitHint()->text().startsWith(countdown), qPrintable(w.exitHint()->text()));
        QTest::mouseRelease(bar, Qt::LeftButton, {}, item);
        QTest::qWait(2000);
        QVERIFY(opened.isEmpty());
        QVERIFY(!window->isVisible());

        QTest::mousePress(bar, Qt::LeftButton, {}, item);
        QTRY_COMPARE_WITH_TIMEOUT(opened, QList<QWidget *>{window}, 5000);
        QTest::mouseRelease(bar, Qt::LeftButton, {}, item);
        QTRY_VERIFY(!window->isVisible());
        QVERIFY(w.isVisible());
        QVERIFY(e.windows.options.bigScreen());
    }

    // A click on "Ustawienia", then Escape held: the hold opens the
    // settings instead of ending the program, and the key still held over
    // them (repeating) starts no other hold.
    void theHoldOpensTheWindowAskedFor()
    {
        if (!holdsHere())
            QSKIP("played through on the 1920 x 1080 screen");
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QSignalSpy closing(&w, &TFOperacje::closing);
        QElapsedTimer open;
        bool done = false;
        ModalWatch watch([&](QWidget *modal) {
            if (modal != e.par || done)
                return;
            if (!open.isValid())
                open.start();
            if (open.elapsed() < 3600) {
                sendEscape(QEvent::KeyRelease, true);
                sendEscape(QEvent::KeyPress, true);
                return;
            }
            done = true;
            sendEscape(QEvent::KeyRelease);
            control<QPushButton>(e.par, "BOK")->click();
        });
        QTest::mouseClick(w.menuBar(), Qt::LeftButton, {}, menuItem(w, "Parametry"));
        QVERIFY(e.focusOnTheWindow());
        sendEscape(QEvent::KeyPress);
        QTRY_VERIFY_WITH_TIMEOUT(done && !e.par->isVisible(), 10000);
        QCOMPARE(closing.count(), 0);
        QVERIFY(w.isVisible());
        QVERIFY(w.exitHint()->text().contains(QStringLiteral("Aby zakończyć")));
    }

    // Escape held for three seconds ends the program with the settings
    // window or the about window open (the keyboard's keys go to them), or
    // after a short press first.
    void theAdultsHoldFromAnyWindow_data()
    {
        QTest::addColumn<QString>("open");
        QTest::newRow("the settings window open") << "settings";
        QTest::newRow("the about window open") << "about";
        QTest::newRow("after a short press") << "";
    }

    void theAdultsHoldFromAnyWindow()
    {
        if (!holdsHere())
            QSKIP("played through on the 1920 x 1080 screen");
        QFETCH(QString, open);
        Exercise e(Picture, onBigScreen);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QSignalSpy closing(&w, &TFOperacje::closing);
        QWidget *const window = open == QLatin1String("settings") ? static_cast<QWidget *>(e.par)
                                                                   : static_cast<QWidget *>(e.windows.about);
        bool held = false;
        ModalWatch watch([&](QWidget *modal) {
            // The keyboard's keys go to the window over the exercise.
            if (modal && modal == window && QApplication::activeWindow() == window && !held) {
                held = true;
                sendEscape(QEvent::KeyPress);
            }
        });
        if (open.isEmpty()) {
            QVERIFY(e.focusOnTheWindow());
            sendEscape(QEvent::KeyPress);
            sendEscape(QEvent::KeyRelease);
            QTest::qWait(300);
            sendEscape(QEvent::KeyPress);
            held = true;
        } else {
            // The window opened as the adult's hold on its item opens it.
            const QPoint item = menuItem(w, open == QLatin1String("settings") ? "Parametry" : "OProgramie");
            QTest::mousePress(w.menuBar(), Qt::LeftButton, {}, item);
        }
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, 10000);
        QVERIFY(held);
        QVERIFY(!w.isVisible());
        QVERIFY(!e.par->isVisible() && !e.windows.about->isVisible());
        QVERIFY(fake->exitCodes.isEmpty());
    }

    // With "Nie powtarzaj obrazków" the pictures do not end on the big
    // screen: when all are shown they start again, each once in a round
    // and none twice in a row. The adult hears of it on leaving.
    void thePicturesStartAgain()
    {
        if (!holdsHere())
            QSKIP("played through on the 1920 x 1080 screen");
        const QStringList others{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Pies biega.jpg")};
        Exercise e(Picture, [&](Windows &windows) {
            onBigScreen(windows);
            const QString folder = windows.pictures.directory();
            for (const QString &name : others) {
                QImage image(64, 48, QImage::Format_RGB32);
                image.fill(Qt::darkGreen);
                QVERIFY(image.save(QDir(folder).filePath(name), "JPG"));
            }
            windows.pictures.refresh();
        });
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QVERIFY(e.windows.options.noRepeat());
        QCOMPARE(e.windows.pictures.count(), 3);
        QStringList shown{e.windows.pictures.fileName()};
        for (int i = 0; i < 8; ++i) {
            runHandler(w, "BDalejClick");
            shown << e.windows.pictures.fileName();
        }
        QVERIFY(fake->exitCodes.isEmpty());
        QVERIFY(fake->messages.isEmpty());
        QVERIFY(w.isVisible());
        QVERIFY(w.picturesStartedAgain());
        QStringList all = others;
        all << Picture;
        all.sort();
        for (int round = 0; round < 3; ++round) {
            QStringList these = shown.mid(round * 3, 3);
            these.sort();
            QCOMPARE(these, all);
        }
        for (qsizetype i = 1; i < shown.size(); ++i)
            QVERIFY2(shown[i] != shown[i - 1], qPrintable(shown.join(QStringLiteral(", "))));

        // The adult leaves: the message that every picture has been shown,
        // then the program ends. Escape, still held while the message is
        // shown, does not take it away.
        int escapesToTheMessage = -1;
        fake->onMessage = [&](const ShownMessage &) {
            EscapeCounter message;
            QKeyEvent held(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QString(), true);
            QApplication::sendEvent(&message, &held);
            escapesToTheMessage = message.escapes;
        };
        QSignalSpy closing(&w, &TFOperacje::closing);
        QVERIFY(e.focusOnTheWindow());
        sendEscape(QEvent::KeyPress);
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, 5000);
        QCOMPARE(fake->messages.size(), 1);
        QVERIFY(fake->messages.first().text.startsWith(QStringLiteral("Wszystkie obrazki zostaly wyswietlone.")));
        QCOMPARE(fake->messages.first().caption, QStringLiteral("Zdaniomat"));
        QCOMPARE(escapesToTheMessage, 0);
        QVERIFY(fake->exitCodes.isEmpty());
        fake->onMessage = nullptr;
        // Told, Escape is anyone's again.
        EscapeCounter other;
        QTest::keyClick(&other, Qt::Key_Escape);
        QCOMPARE(other.escapes, 1);
    }

    // Off, the window is as specified: turning the big screen on and off
    // again gives every control its place back, the window its size and
    // place, and the close request works; a word in the strip stays there,
    // in its order, on both screens.
    void offIsAsSpecified()
    {
        Exercise e(Picture);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QVERIFY(!w.bigScreenOn());
        QVERIFY(!(w.windowState() & Qt::WindowFullScreen));
        QVERIFY(!w.exitHint()->isVisible());
        const ScalableLayout s = scaleLayout(designLayout(), m_screen);
        const double fit = w.fitScale();
        if (fit == 1.0)
            QCOMPARE(w.size(), QSize(s.windowWidth, s.windowHeight));
        QWidget *face = e.shape("centralwidget");
        QHash<QWidget *, QRect> before;
        for (QWidget *control : face->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            before.insert(control, control->geometry());
        QList<QPoint> homes;
        for (int k = 1; k <= 20; ++k)
            homes.append(w.homePlace(k));
        const QSize size = w.size();

        tap(e, e.word(2));
        tap(e, e.word(1));
        e.windows.options.setBigScreen(true);
        QTRY_VERIFY(w.windowState() & Qt::WindowFullScreen);
        QVERIFY(w.InStrip(e.word(2)) && w.InStrip(e.word(1)));
        QVERIFY(e.word(1)->x() > e.word(2)->x());
        QVERIFY(!w.InStrip(e.word(3)));
        QCOMPARE(e.word(3)->pos(), w.homePlace(w.round().labelForWord(2)));

        e.windows.options.setBigScreen(false);
        QTRY_VERIFY(!(w.windowState() & Qt::WindowFullScreen));
        QTRY_COMPARE(w.size(), size);
        QVERIFY(!w.exitHint()->isVisible());
        // Every control but the words that were placed, and the small
        // print, which is not shown.
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            if (it.key() == w.exitHint() || it.key() == e.word(1) || it.key() == e.word(2))
                continue;
            QVERIFY2(it.key()->geometry() == it.value(), qPrintable(it.key()->objectName()));
        }
        for (int k = 1; k <= 20; ++k)
            QCOMPARE(w.homePlace(k), homes.at(k - 1));
        QVERIFY(w.InStrip(e.word(2)) && w.InStrip(e.word(1)));
        QVERIFY(e.word(1)->x() > e.word(2)->x());
        QSignalSpy closing(&w, &TFOperacje::closing);
        QVERIFY(w.close());
        QCOMPARE(closing.count(), 1);
    }
};

QTEST_MAIN(TestBigScreen)
#include "tst_big_screen.moc"
