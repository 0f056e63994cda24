// The exercise window under a real window manager (started by
// run_under_wm.sh on an X server of its own), driven by the real pointer
// and keyboard (xdotool): the whole frame, title bar and close button
// included, lies inside the part of the screen the desktop leaves; the big
// screen is full screen as the window manager sees it however it was
// turned on, refuses the window manager's close, opens the settings and
// about windows only after the adult's hold, takes the adult's hold from
// any of the program's windows, and keeps a word dragged to the top edge.

#include "fake_platform.h"
#include "modal_watch.h"
#include "running_exercise.h"
#include "test_windows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

#include <functional>
#include <memory>

using namespace zd;
using namespace zd::test;

namespace {

const QString Picture = QStringLiteral("Ala ma kota.jpg");

QString xdotool()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdotool"));
}

// The real pointer and keyboard, as xdotool moves and presses them.
bool xdo(const QStringList &arguments)
{
    return QProcess::execute(xdotool(), arguments) == 0;
}

QString numberText(int n)
{
    return QString::number(n);
}

bool pointAt(QPoint global)
{
    return xdo({QStringLiteral("mousemove"), numberText(global.x()), numberText(global.y())});
}

bool clickAt(QPoint global)
{
    return pointAt(global) && xdo({QStringLiteral("click"), QStringLiteral("1")});
}

bool pressAt(QPoint global)
{
    return pointAt(global) && xdo({QStringLiteral("mousedown"), QStringLiteral("1")});
}

bool letGo()
{
    return xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
}

bool key(const char *how, const char *name)
{
    return xdo({QLatin1String(how), QLatin1String(name)});
}

QPoint centreOf(const QWidget *w)
{
    return w->mapToGlobal(w->rect().center());
}

// The menu bar's item of the action named, on the screen.
QPoint menuItem(const TFOperacje &w, const char *action)
{
    const QMenuBar *bar = w.menuBar();
    const QAction *a = w.findChild<QAction *>(QLatin1String(action));
    if (!a)
        qFatal("no action %s", action);
    return bar->mapToGlobal(bar->actionGeometry(const_cast<QAction *>(a)).center());
}

// What an X tool says of the window.
QString xOutput(const QString &tool, const QStringList &arguments)
{
    QProcess p;
    p.start(QStandardPaths::findExecutable(tool), arguments);
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString windowProperty(const QWidget &w, const char *name)
{
    return xOutput(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(w.winId()), QLatin1String(name)});
}

// The window's place and size on the screen as the X server has it.
QRect xGeometry(const QWidget &w)
{
    const QString info = xOutput(QStringLiteral("xwininfo"), {QStringLiteral("-id"), QString::number(w.winId())});
    auto number = [&info](const char *label) {
        const QRegularExpression re(QLatin1String(label) + QStringLiteral(":\\s*(-?\\d+)"));
        return re.match(info).captured(1).toInt();
    };
    return QRect(number("Absolute upper-left X"), number("Absolute upper-left Y"), number("Width"), number("Height"));
}

}  // namespace

class TestWindowFrame : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

    // The fake platform tells the real screen's size.
    void useTheRealScreen()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        fake->screen = screen->size();
        fake->available = screen->availableGeometry();
    }

    // The window is full screen as the window manager sees it: the state
    // it was asked for, no frame or title bar, the whole screen covered,
    // and the small print on it.
    static void verifyFullScreen(const TFOperacje &w)
    {
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        QTRY_VERIFY2(windowProperty(w, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")),
                     qPrintable(windowProperty(w, "_NET_WM_STATE")));
        QTRY_VERIFY2(windowProperty(w, "_NET_FRAME_EXTENTS").contains(QStringLiteral("= 0, 0, 0, 0")),
                     qPrintable(windowProperty(w, "_NET_FRAME_EXTENTS")));
        QTRY_COMPARE(xGeometry(w), screen);
        QTRY_COMPARE(w.geometry(), screen);
        const QLabel *hint = w.exitHint();
        QVERIFY(hint->isVisible());
        const QRect onScreen(hint->mapTo(&w, QPoint(0, 0)), hint->size());
        QVERIFY2(QRect(QPoint(0, 0), screen.size()).contains(onScreen),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(onScreen.x()).arg(onScreen.y()).arg(onScreen.width()).arg(onScreen.height())));
    }

    // An exercise on the big screen, full screen as the window manager has
    // it; none (the test failed, or is skipped without xdotool) otherwise.
    std::unique_ptr<Exercise> bigScreenExercise()
    {
        if (xdotool().isEmpty()) {
            QTest::qSkip("xdotool is not installed", __FILE__, __LINE__);
            return {};
        }
        useTheRealScreen();
        auto e = std::make_unique<Exercise>(Picture, [](Windows &windows) { windows.options.setBigScreen(true); });
        if (!e->exposed) {
            QTest::qFail("the window was not shown", __FILE__, __LINE__);
            return {};
        }
        verifyFullScreen(*e->w);
        if (QTest::currentTestFailed())
            return {};
        return e;
    }

private slots:
    void frameInsideTheScreen()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        fake->screen = screen->size();
        fake->available = screen->availableGeometry();
        const QRect area = fake->available;
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The window manager has put its frame around the window.
        QTRY_VERIFY(w.frameGeometry().top() < w.geometry().top());
        const QRect frame = w.frameGeometry();
        const QString where = QStringLiteral("frame %1,%2 %3x%4 in %5,%6 %7x%8")
                                  .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())
                                  .arg(area.x()).arg(area.y()).arg(area.width()).arg(area.height());
        QVERIFY2(frame.top() >= area.top(), qPrintable(where));
        QVERIFY2(frame.left() >= area.left(), qPrintable(where));
        QVERIFY2(area.contains(frame), qPrintable(where));
    }

    // The big screen under the window manager: the window covers the whole
    // screen; the window manager's close (Alt+F4, as the
    // desktop sends it) is refused; Escape held on the real keyboard,
    // repeating as the X server repeats a held key, ends the program.
    void bigScreenUnderTheWindowManager()
    {
        const QString xdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        if (xdotool.isEmpty())
            QSKIP("xdotool is not installed");
        QScreen *screen = QGuiApplication::primaryScreen();
        fake->screen = screen->size();
        fake->available = screen->availableGeometry();
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        win.options.setBigScreen(true);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // (Qt may keep the frame's margins from before the window went full
        // screen: the client area is what covers the screen.)
        QTRY_VERIFY(w.windowState() & Qt::WindowFullScreen);
        QTRY_COMPARE(w.geometry(), screen->geometry());
        verifyFullScreen(w);
        if (QTest::currentTestFailed())
            return;
        QSignalSpy closing(&w, &TFOperacje::closing);
        auto run = [&xdotool](const QStringList &arguments) {
            return QProcess::execute(xdotool, arguments) == 0;
        };
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(run({QStringLiteral("key"), QStringLiteral("alt+F4")}));
        QTest::qWait(1000);
        QVERIFY(w.isVisible());
        QCOMPARE(closing.count(), 0);
        QVERIFY(run({QStringLiteral("keydown"), QStringLiteral("Escape")}));
        QTest::qWait(1500);
        QVERIFY(w.isVisible());
        QVERIFY(w.exitHint()->text().contains(QStringLiteral("Zakończenie za")));
        QTRY_VERIFY_WITH_TIMEOUT(!w.isVisible(), 5000);
        QVERIFY(run({QStringLiteral("keyup"), QStringLiteral("Escape")}));
        QCOMPARE(closing.count(), 1);
    }

    // Turned on from the settings window during play, the big screen is
    // full screen as when it is on at the start; turned off again by the
    // adult (the hold on the menu), the window is as it was.
    void bigScreenTurnedOnDuringPlay()
    {
        if (xdotool().isEmpty())
            QSKIP("xdotool is not installed");
        useTheRealScreen();
        Exercise e(Picture);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QVERIFY(!w.bigScreenOn());
        QTRY_VERIFY(w.frameGeometry().top() < w.geometry().top());
        const QSize size = w.size();
        const QRect area = QGuiApplication::primaryScreen()->availableGeometry();

        // The settings window, as a parent opens it; the box wherever the
        // settings window keeps it, then OK.
        bool sawSettings = false;
        auto turn = [&](bool on) {
            return [&, on](QWidget *modal) {
                if (modal != e.par || !modal->isVisible())
                    return;
                sawSettings = true;
                auto *box = w.findChild<QCheckBox *>(QStringLiteral("CBDuzyEkran"));
                if (!box)
                    qFatal("no CBDuzyEkran");
                if (box->isChecked() != on) {
                    box->setChecked(on);
                    return;
                }
                clickAt(centreOf(control<QPushButton>(e.par, "BOK")));
            };
        };
        {
            ModalWatch watch(turn(true));
            QVERIFY(clickAt(menuItem(w, "Parametry")));
            QTRY_VERIFY_WITH_TIMEOUT(w.bigScreenOn() && !e.par->isVisible(), 10000);
        }
        QVERIFY(sawSettings);
        verifyFullScreen(w);
        if (QTest::currentTestFailed())
            return;

        // Off again: the hold on "Ustawienia" opens the settings.
        sawSettings = false;
        {
            bool letGoOfTheMenu = false;
            ModalWatch watch([&](QWidget *modal) {
                if (modal == e.par && !letGoOfTheMenu) {
                    letGoOfTheMenu = true;
                    letGo();
                }
                turn(false)(modal);
            });
            QVERIFY(pressAt(menuItem(w, "Parametry")));
            QTRY_VERIFY_WITH_TIMEOUT(!w.bigScreenOn() && !e.par->isVisible(), 12000);
        }
        QVERIFY(sawSettings);
        QTRY_VERIFY(!windowProperty(w, "_NET_WM_STATE").contains(QStringLiteral("_NET_WM_STATE_FULLSCREEN")));
        QTRY_COMPARE(w.size(), size);
        QTRY_VERIFY(w.frameGeometry().top() < w.geometry().top());
        QTRY_VERIFY2(area.contains(w.frameGeometry()), qPrintable(QStringLiteral("frame at %1,%2").arg(w.frameGeometry().x()).arg(w.frameGeometry().y())));
        QVERIFY(!w.exitHint()->isVisible());
    }

    // A child's click on "Ustawienia" or "o programie" opens nothing: the
    // small print tells how the adult opens it. The option stays on.
    void theChildCannotOpenTheMenusWindows()
    {
        const auto exercise = bigScreenExercise();
        if (!exercise)
            return;
        Exercise &e = *exercise;
        TFOperacje &w = *e.w;
        QWidget *seen = nullptr;
        ModalWatch watch([&](QWidget *modal) {
            if (modal && !seen) {
                seen = modal;
                closeAsTheUserDoes(modal);
            }
        });
        QVERIFY(clickAt(menuItem(w, "Parametry")));
        QTest::qWait(800);
        QVERIFY(w.exitHint()->text().contains(QStringLiteral("Aby otworzyć ustawienia")));
        QVERIFY(clickAt(menuItem(w, "OProgramie")));
        QTest::qWait(800);
        QVERIFY(w.exitHint()->text().contains(QStringLiteral("o programie")));
        QCOMPARE(seen, nullptr);
        QVERIFY(!e.par->isVisible() && !e.windows.about->isVisible());
        QVERIFY(e.windows.options.bigScreen());
        QVERIFY(w.isVisible());
    }

    // The adult's hold of Escape ends the program from any of its windows:
    // with the settings window or the about window open (each opened by
    // the hold on its menu item), or after one short press of Escape.
    void theAdultsHoldFromAnyWindow_data()
    {
        QTest::addColumn<QString>("open");  // the menu item held first, or none
        QTest::newRow("the settings window open") << "Parametry";
        QTest::newRow("the about window open") << "OProgramie";
        QTest::newRow("after one press of Escape") << "";
    }

    void theAdultsHoldFromAnyWindow()
    {
        QFETCH(QString, open);
        const auto exercise = bigScreenExercise();
        if (!exercise)
            return;
        Exercise &e = *exercise;
        TFOperacje &w = *e.w;
        QSignalSpy closing(&w, &TFOperacje::closing);
        QWidget *const expected = open == QLatin1String("Parametry") ? static_cast<QWidget *>(e.par)
                                                                      : static_cast<QWidget *>(e.windows.about);
        bool sawWindow = false;
        bool escapeHeld = false;
        ModalWatch watch([&](QWidget *modal) {
            if (modal != expected || !modal->isVisible() || escapeHeld)
                return;
            sawWindow = true;
            escapeHeld = true;
            letGo();
            key("keydown", "Escape");
        });
        if (open.isEmpty()) {
            w.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&w));
            QVERIFY(key("key", "Escape"));
            QTest::qWait(400);
            QVERIFY(key("keydown", "Escape"));
            escapeHeld = true;
        } else {
            QVERIFY(pressAt(menuItem(w, qPrintable(open))));
        }
        QTRY_COMPARE_WITH_TIMEOUT(closing.count(), 1, 12000);
        QVERIFY(key("keyup", "Escape"));
        QVERIFY(!w.isVisible());
        QVERIFY(!e.par->isVisible() && !e.windows.about->isVisible());
        if (!open.isEmpty())
            QVERIFY(sawWindow);
    }

    // A click on "Ustawienia" and then Escape held: the same hold opens
    // the settings window instead of ending the program, and the key still
    // held there does not start another hold.
    void theHoldOpensTheWindowAskedFor()
    {
        const auto exercise = bigScreenExercise();
        if (!exercise)
            return;
        Exercise &e = *exercise;
        TFOperacje &w = *e.w;
        QSignalSpy closing(&w, &TFOperacje::closing);
        QVERIFY(clickAt(menuItem(w, "Parametry")));
        QTRY_VERIFY(w.exitHint()->text().contains(QStringLiteral("Aby otworzyć ustawienia")));
        QElapsedTimer open;
        bool closedByOk = false;
        qsizetype closingWhileOpen = -1;
        ModalWatch watch([&](QWidget *modal) {
            if (modal != e.par || !modal->isVisible() || closedByOk)
                return;
            if (!open.isValid())
                open.start();
            // Escape is still held for longer than a hold; then let go,
            // and OK.
            if (open.elapsed() < 3600)
                return;
            key("keyup", "Escape");
            closingWhileOpen = closing.count();
            closedByOk = true;
            clickAt(centreOf(control<QPushButton>(e.par, "BOK")));
        });
        QVERIFY(key("keydown", "Escape"));
        QTRY_VERIFY_WITH_TIMEOUT(closedByOk && !e.par->isVisible(), 12000);
        QCOMPARE(closingWhileOpen, 0);
        QCOMPARE(closing.count(), 0);
        QVERIFY(w.isVisible());
        QVERIFY(w.exitHint()->text().contains(QStringLiteral("Aby zakończyć")));
    }

    // A word dragged with the real pointer to the top of the screen, onto
    // the menu bar, comes back below it and can be picked up again.
    void aWordDraggedToTheTopEdgeComesBack()
    {
        const auto exercise = bigScreenExercise();
        if (!exercise)
            return;
        Exercise &e = *exercise;
        TFOperacje &w = *e.w;
        TEtykieta *word = e.word(2);
        const QPoint start = w.mapToGlobal(e.grabPoint(word));
        QVERIFY(pressAt(start));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(pointAt(QPoint(start.x(), start.y() - start.y() * i / 5)));
        QTRY_VERIFY(word->y() < 0);
        QVERIFY(letGo());
        const QWidget *face = e.shape("centralwidget");
        QTRY_VERIFY(face->rect().contains(word->geometry()));
        QCOMPARE(word->y(), 0);
        // Picked up again and put in the strip.
        const QPoint again = w.mapToGlobal(e.grabPoint(word));
        const QPoint end = again + face->mapToGlobal(e.inStrip(e.shape("ll")->x() + 40)) - word->mapToGlobal(QPoint(0, 0));
        QVERIFY(pressAt(again));
        QVERIFY(pointAt((again + end) / 2));
        QVERIFY(pointAt(end));
        QVERIFY(letGo());
        QTRY_VERIFY(w.InStrip(word));
    }
};

QTEST_MAIN(TestWindowFrame)
#include "tst_window_frame.moc"
