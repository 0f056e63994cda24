// The exercise window under a real window manager (started by
// run_under_wm.sh on an X server of its own): the whole frame, title bar
// and close button included, lies inside the part of the screen the
// desktop leaves.

#include "fake_platform.h"
#include "test_windows.h"

#include <QGuiApplication>
#include <QScreen>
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
};

QTEST_MAIN(TestWindowFrame)
#include "tst_window_frame.moc"
