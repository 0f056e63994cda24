// The exercise window under a real window manager (started by
// run_under_wm.sh on an X server of its own): the whole frame, title bar
// and close button included, lies inside the part of the screen the
// desktop leaves; the big screen covers it all and refuses the window
// manager's close.

#include "fake_platform.h"
#include "test_windows.h"

#include <QGuiApplication>
#include <QLabel>
#include <QProcess>
#include <QScreen>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QtTest>

using namespace zd;
using namespace zd::test;

class TestWindowFrame : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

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
};

QTEST_MAIN(TestWindowFrame)
#include "tst_window_frame.moc"
