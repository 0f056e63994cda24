// The exercise program's windows on a school netbook's screen (1024 × 600)
// and a school laptop's (1366 × 768), under a real window manager
// (run_under_wm.sh starts Xvfb of that size and Openbox): the exercise
// window, the settings window opened from the menu and "Więcej ustawień"
// from its button (for a guest and for a child, who is offered one option
// more), the about window and "Kto ćwiczy?" with a class of children. Each
// window's frame lies inside the part of the screen the desktop leaves and
// each of its buttons inside the window and the screen; the settings and
// about windows keep their design where the screen leaves room for it.

#include "child_session.h"
#include "fake_platform.h"
#include "on_screen.h"
#include "screen_fit.h"
#include "test_windows.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using namespace zd;
using namespace zd::test;

namespace {

// Runs `during` once the modal window that `open` shows is framed by the
// window manager, then `close` to end its showing.
bool whileModal(const std::function<void()> &open, const std::function<QWidget *()> &modal,
                const std::function<void(QWidget *)> &during, const std::function<void(QWidget *)> &close)
{
    bool ran = false;
    QTimer::singleShot(0, [&] {
        QWidget *shown = nullptr;
        if (QTest::qWaitFor([&] { return (shown = modal()) && shown->isVisible(); }, 5000) && waitForFrame(shown)) {
            during(shown);
            ran = true;
        }
        if (shown)
            close(shown);
    });
    open();
    return ran;
}

}  // namespace

class TestWindowsOnScreen : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    QTemporaryDir m_dir;
    QString m_oldCwd;

    // "Więcej ustawień" from the settings window's button, over it.
    static void checkMoreSettings(QWidget *settings)
    {
        QTest::mouseClick(control<QPushButton>(settings, "BWiecej"), Qt::LeftButton);
        auto *more = control<QDialog>(settings, "WiecejUstawien");
        QVERIFY(waitForFrame(more));
        const QStringList faults = offScreenFaults(more);
        keepScreenPicture(QStringLiteral("WiecejUstawien"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QTest::mouseClick(control<QPushButton>(more, "BZamknij"), Qt::LeftButton);
        QVERIFY(more->isHidden());
    }

private slots:
    void initTestCase()
    {
        QScreen *screen = QGuiApplication::primaryScreen();
        QVERIFY(screen);
        fake->screen = screen->size();
        fake->available = screen->availableGeometry();
        // The library, in the working folder as the program finds it.
        m_oldCwd = QDir::currentPath();
        QDir root(m_dir.path());
        QVERIFY(root.mkdir(QStringLiteral("Zasoby")));
        for (const char *name : {"Ala ma kota.jpg", "Kot pije mleko.jpg"}) {
            QImage picture(320, 240, QImage::Format_RGB32);
            picture.fill(Qt::darkCyan);
            QVERIFY(picture.save(root.filePath(QStringLiteral("Zasoby/") + QString::fromUtf8(name)), "JPG"));
        }
        QDir::setCurrent(root.path());
        // As the program does before it makes any window.
        keepWindowsOnScreen(*qApp);
    }
    void cleanupTestCase() { QDir::setCurrent(m_oldCwd); }

    void exerciseWindows_data()
    {
        QTest::addColumn<bool>("child");
        QTest::newRow("a guest") << false;
        QTest::newRow("a child") << true;
    }
    void exerciseWindows()
    {
        QFETCH(bool, child);
        Windows win;
        win.createAll();
        QVERIFY(fake->messages.isEmpty());
        if (child)
            win.par->applyChildOptions(Options::defaults(), QString());
        TFOperacje &exercise = *win.op;
        // As the window fitted its design to the screen when it was made:
        // being kept on the screen takes nothing more from it.
        const QSize fitted = exercise.size();
        exercise.show();
        QVERIFY(waitForFrame(&exercise));
        QCOMPARE(exercise.size(), fitted);
        QStringList faults = offScreenFaults(&exercise);
        keepScreenPicture(QStringLiteral("Cwiczenie"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));

        // The settings window from the menu, "Więcej ustawień" over it.
        QSize settingsSize;
        QPoint settingsAt;
        const bool settingsShown = whileModal(
            [&] { control<QAction>(exercise, "Parametry")->trigger(); }, [&] { return QApplication::activeModalWidget(); },
            [&](QWidget *settings) {
                QCOMPARE(settings, static_cast<QWidget *>(win.par));
                faults = offScreenFaults(settings);
                keepScreenPicture(QStringLiteral("Ustawienia"));
                settingsSize = settings->size();
                settingsAt = frameOf(settings).topLeft();
                checkMoreSettings(settings);
            },
            [](QWidget *settings) { QTest::mouseClick(control<QPushButton>(settings, "BOK"), Qt::LeftButton); });
        QVERIFY(settingsShown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        // As designed, beside the exercise window's corner: these screens
        // leave room for it.
        QCOMPARE(settingsSize, QSize(817, 506));
        QCOMPARE(settingsAt, frameOf(&exercise).topLeft() + QPoint(8, 20));
        QVERIFY(win.par->isHidden());

        // The about window from the menu.
        QSize aboutSize;
        const bool aboutShown = whileModal(
            [&] { control<QAction>(exercise, "OProgramie")->trigger(); }, [&] { return QApplication::activeModalWidget(); },
            [&](QWidget *about) {
                QCOMPARE(about, static_cast<QWidget *>(win.about));
                faults = offScreenFaults(about);
                keepScreenPicture(QStringLiteral("OProgramie"));
                aboutSize = about->size();
            },
            [](QWidget *about) { QTest::mouseClick(control<QPushButton>(about, "Button1"), Qt::LeftButton); });
        QVERIFY(aboutShown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
        QCOMPARE(aboutSize, QSize(671, 505));
    }

    // "Kto ćwiczy?" with a whole class, as the program shows it before any
    // other window.
    void childChooser()
    {
        QList<Child> children;
        for (int i = 1; i <= 24; ++i)
            children.append(Child{i, QStringLiteral("Dziecko %1").arg(i), QStringLiteral("#43a047"), {}, {}, {}});
        QStringList faults;
        const bool shown = whileModal(
            [&] { showChildChooser(children, QGuiApplication::primaryScreen()->availableGeometry()); },
            [] { return QApplication::activeModalWidget(); },
            [&](QWidget *chooser) {
                faults = offScreenFaults(chooser);
                keepScreenPicture(QStringLiteral("KtoCwiczy"));
            },
            [](QWidget *chooser) { static_cast<QDialog *>(chooser)->reject(); });
        QVERIFY(shown);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

QTEST_MAIN(TestWindowsOnScreen)
#include "tst_windows_on_screen.moc"
