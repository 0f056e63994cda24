// The exercise window as it is created: the layout fitted to the screen,
// the home places of the word labels, and finding a word label by name.

#include "design_layout.h"
#include "fake_platform.h"
#include "scalable_layout.h"
#include "picture_folders.h"
#include "test_windows.h"
#include "tetykieta.h"
#include "tshape.h"
#include "ttimer.h"

#include <QtTest>

using namespace zd;
using namespace zd::test;

using zd::test::FakePlatformScope;


class TestOkno : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

private slots:
    void init()
    {
        fake->screen = QSize(1024, 768);
        fake->available = QRect();
    }

    void scaling_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<int>("dx");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("lpLeft");
        QTest::addColumn<int>("lgTop");
        QTest::addColumn<QPoint>("label2");
        QTest::addColumn<QPoint>("label20");
        // The worked examples the layout was tuned on.
        QTest::newRow("1024x768") << QSize(1024, 768) << 0 << 1024 << 681 << 1006 << 437 << QPoint(874, 50) << QPoint(908, 170);
        QTest::newRow("1280x1024") << QSize(1280, 1024) << 192 << 1216 << 766 << 1198 << 522 << QPoint(996, 59) << QPoint(1034, 201);
        QTest::newRow("1920x1080") << QSize(1920, 1080) << 672 << 1696 << 780 << 1678 << 536 << QPoint(1158, 59) << QPoint(1202, 202);
        QTest::newRow("800x600") << QSize(800, 600) << -168 << 856 << 681 << 838 << 437 << QPoint(704, 50) << QPoint(731, 170);
        // A third of the height to spare is not enough to move down; one pixel more is.
        QTest::newRow("height 905") << QSize(1024, 905) << 0 << 1024 << 681 << 1006 << 437 << QPoint(874, 50) << QPoint(908, 170);
        QTest::newRow("height 906") << QSize(1024, 906) << 0 << 1024 << 737 << 1006 << 493 << QPoint(874, 58) << QPoint(908, 197);
    }

    void scaling()
    {
        QFETCH(QSize, screen);
        QFETCH(int, dx);
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, lpLeft);
        QFETCH(int, lgTop);
        QFETCH(QPoint, label2);
        QFETCH(QPoint, label20);
        const ScalableLayout d = designLayout();
        const ScalableLayout s = scaleLayout(d, screen);
        QCOMPARE(s.windowWidth, width);
        QCOMPARE(s.windowHeight, height);
        QCOMPARE(s.lpLeft, lpLeft);
        QCOMPARE(s.lgTop, lgTop);
        QCOMPARE(s.labels[2], label2);
        QCOMPARE(s.labels[20], label20);
        QCOMPARE(s.lgWidth, 1000 + dx);
        QCOMPARE(s.ldWidth, s.lgWidth);
        const int dy = s.windowHeight - 681;
        QCOMPARE(s.ldTop, 514 + dy);
        QCOMPARE(s.llTop, s.lgTop);
        QCOMPARE(s.lpTop, s.lgTop);
        for (int b = 0; b < 5; ++b)
            QCOMPARE(s.buttons[b], d.buttons[b] + QPoint(dx, dy));
        // The references of the spread never move.
        QCOMPARE(s.labels[11].x(), 402);
        QCOMPARE(s.labels[1].y(), -9);
    }

    // The window applies the same fitting when it is created, keeps the
    // fitted places as the labels' homes, and the strip's side height.
    void windowIsFittedAtCreation_data() { scaling_data(); }
    void windowIsFittedAtCreation()
    {
        QFETCH(QSize, screen);
        fake->screen = screen;
        // Room for any window, so that only the scaling to the screen acts
        // here (a window too big for its screen shrinks further; see
        // fitsTheScreen).
        fake->available = QRect(0, 0, 4000, 4000);
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        const ScalableLayout s = scaleLayout(designLayout(), screen);
        QCOMPARE(w.size(), QSize(s.windowWidth, s.windowHeight));
        QCOMPARE(control<TShape>(w, "lp")->x(), s.lpLeft);
        QCOMPARE(control<TShape>(w, "lg")->y(), s.lgTop);
        QCOMPARE(control<TShape>(w, "ld")->y(), s.ldTop);
        QCOMPARE(control<TShape>(w, "ll")->y(), s.llTop);
        QCOMPARE(control<TShape>(w, "lp")->y(), s.lpTop);
        QCOMPARE(control<TShape>(w, "lg")->width(), s.lgWidth);
        QCOMPARE(control<TShape>(w, "ld")->width(), s.ldWidth);
        QCOMPARE(control<QPushButton>(w, "BDalej")->pos(), s.buttons[0]);
        QCOMPARE(control<QPushButton>(w, "BPomin")->pos(), s.buttons[1]);
        QCOMPARE(control<QPushButton>(w, "BGraj")->pos(), s.buttons[2]);
        QCOMPARE(control<QPushButton>(w, "BPodpowiedz")->pos(), s.buttons[3]);
        QCOMPARE(control<QPushButton>(w, "BMieszjaj")->pos(), s.buttons[4]);
        for (int i = 1; i <= 20; ++i) {
            QCOMPARE(w.wordLabel(i)->pos(), s.labels[i]);
            QCOMPARE(w.homePlace(i), s.labels[i]);
        }
        QCOMPARE(w.stripBaseHeight(), 77);
        // What the fitting leaves alone.
        QCOMPARE(control<TImage>(w, "Image1")->geometry(), QRect(8, 26, 385, 377));
        QCOMPARE(control<TShape>(w, "ltrim")->geometry(), QRect(4, 522, 1050, 1));
        QCOMPARE(control<TShape>(w, "ll")->height(), 77);
        QCOMPARE(control<QPushButton>(w, "BDalej")->size(), QSize(129, 41));
    }

    void designOfTheWindow()
    {
        fake->screen = QSize(1024, 768);
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        QVERIFY(w.windowTitle().isEmpty());
        QCOMPARE(control<QPushButton>(w, "BDalej")->text(), QStringLiteral("--------->"));
        QCOMPARE(control<QPushButton>(w, "BPomin")->text(), QStringLiteral("p o m i ń"));
        QCOMPARE(control<QPushButton>(w, "BGraj")->toolTip(), QStringLiteral("Powiedz zdanie"));
        QCOMPARE(control<QPushButton>(w, "BPodpowiedz")->toolTip(), QStringLiteral("Wyświetl zdanie"));
        QCOMPARE(control<QPushButton>(w, "BMieszjaj")->toolTip(), QStringLiteral("Mieszaj raz jeszcze"));
        QVERIFY(control<QPushButton>(w, "Button1")->isHidden());
        QVERIFY(control<QPushButton>(w, "Button2")->isHidden());
        QVERIFY(control<TShape>(w, "ltrim")->isHidden());
        const QList<QAction *> menu = control<QMenuBar>(w, "MainMenu1")->actions();
        QCOMPARE(menu.size(), 3);
        QCOMPARE(menu[0]->text(), QStringLiteral("Ustawienia"));
        QCOMPARE(menu[1]->text(), QString(23, QLatin1Char(' ')));
        QCOMPARE(menu[2]->text(), QStringLiteral("o programie"));
        QCOMPARE(control<TTimer>(w, "TimerOpozniacz")->interval(), 750);
        QVERIFY(control<TTimer>(w, "TimerOpozniacz")->Enabled());  // counts from the window's creation
        QCOMPARE(control<TTimer>(w, "TimerOrderOk")->interval(), 700);
        QVERIFY(!control<TTimer>(w, "TimerOrderOk")->Enabled());
        // The shared player waits for this window's delay timer.
        QCOMPARE(static_cast<QTimer *>(win.player.delayTimer()), static_cast<QTimer *>(control<TTimer>(w, "TimerOpozniacz")));
        for (int i = 1; i <= 20; ++i) {
            TEtykieta *label = w.wordLabel(i);
            QVERIFY(label->isHidden());
            QCOMPARE(label->font().pixelSize(), 50);
            QVERIFY(label->font().bold());
            QCOMPARE(label->cursor().shape(), Qt::PointingHandCursor);
        }
        // The tab order of the buttons.
        QCOMPARE(control<QPushButton>(w, "BDalej")->nextInFocusChain(), static_cast<QWidget *>(control<QPushButton>(w, "BGraj")));
        QCOMPARE(control<QPushButton>(w, "BGraj")->nextInFocusChain(), static_cast<QWidget *>(control<QPushButton>(w, "BPodpowiedz")));
    }

    // On every screen the window lies inside the part the desktop's panels
    // leave, below a title bar, with the strip, the buttons and every home
    // place inside it. Where the window as scaled fits, it keeps that size;
    // where it does not, the whole of it shrinks evenly, its letters too.
    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("screen");     // in device-independent pixels
        QTest::addColumn<QRect>("available");  // null: the whole screen
        QTest::addColumn<bool>("shrunk");
        QTest::newRow("800 x 600") << QSize(800, 600) << QRect() << true;
        QTest::newRow("1024 x 600 netbook") << QSize(1024, 600) << QRect() << true;
        QTest::newRow("1280 x 720") << QSize(1280, 720) << QRect() << false;
        QTest::newRow("1366 x 768, 32-pixel panel") << QSize(1366, 768) << QRect(0, 32, 1366, 736) << false;
        QTest::newRow("1366 x 768, panel below") << QSize(1366, 768) << QRect(0, 0, 1366, 736) << false;
        QTest::newRow("1920 x 1080") << QSize(1920, 1080) << QRect() << false;
        QTest::newRow("1920 x 1080 at 1.5") << QSize(1280, 720) << QRect() << false;
        QTest::newRow("1920 x 1080 at 1.5, panel") << QSize(1280, 720) << QRect(0, 0, 1280, 693) << true;
        QTest::newRow("1920 x 1080 at 2") << QSize(960, 540) << QRect() << true;
        QTest::newRow("3840 x 2160 at 2") << QSize(1920, 1080) << QRect() << false;
    }
    void fitsTheScreen()
    {
        QFETCH(QSize, screen);
        QFETCH(QRect, available);
        QFETCH(bool, shrunk);
        fake->screen = screen;
        fake->available = available;
        const QRect area = available.isNull() ? QRect(QPoint(0, 0), screen) : available;
        WorkingFolder folder;
        QVERIFY(folder.isValid());
        Windows win;
        win.createAll();
        TFOperacje &w = *win.op;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));

        const QRect frame(w.pos(), QSize(w.width(), w.height() + TitleBarAllowance));
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                      .arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QCOMPARE(w.fitScale() < 1.0, shrunk);
        if (!shrunk)
            QCOMPARE(w.size(), QSize(scaleLayout(designLayout(), screen).windowWidth,
                                     scaleLayout(designLayout(), screen).windowHeight));

        const QWidget *face = control(w, "centralwidget");
        auto inside = [&](const QWidget *c) { return face->rect().contains(c->geometry()); };
        for (const char *name : {"lg", "ld", "ll", "lp", "BDalej", "BPomin", "BGraj", "BPodpowiedz", "BMieszjaj", "Image1"})
            QVERIFY2(inside(control(w, name)), name);
        // A word at home has its reference point (10 pixels in from its
        // corner, by which words are placed and judged) inside the window;
        // Label1's home starts a little above the top by design.
        for (int k = 1; k <= 20; ++k)
            QVERIFY2(face->rect().contains(w.homePlace(k) + QPoint(10, 10)), qPrintable(QString::number(k)));
        // The medium letter size of the first exercise, shrunk with the window.
        const int points = w.wordLabel(1)->font().pointSize();
        QCOMPARE(points, shrunk ? int(26 * w.fitScale() + 0.5) : 26);
        // The snap line still lies inside the strip.
        QVERIFY(control(w, "ltrim")->y() > control(w, "lg")->y());
        QVERIFY(control(w, "ltrim")->y() + w.wordLabel(1)->height() <= control(w, "ld")->y() + 2);
    }

    void labelByName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::newRow("lower") << "label12" << 12;
        QTest::newRow("capital") << "Label12" << 12;
        QTest::newRow("upper") << "LABEL12" << 12;
        QTest::newRow("one is not twelve") << "label1" << 1;
        QTest::newRow("twenty") << "Label20" << 20;
        QTest::newRow("not a label") << "label21" << 0;
        QTest::newRow("zero") << "label0" << 0;
    }
    void labelByName()
    {
        QFETCH(QString, name);
        QFETCH(int, number);
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        TEtykieta *label = w.UchwytDoEtyk(name);
        if (number == 0)
            QVERIFY(label == nullptr);
        else
            QCOMPARE(label->objectName(), QStringLiteral("Label%1").arg(number));
    }

    void labelSizeFollowsCaptionAndFont()
    {
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        TEtykieta *label = w.wordLabel(3);
        label->setText(QStringLiteral("To"));
        const QSize shortSize = label->size();
        label->setText(QStringLiteral("piłka."));
        QVERIFY(label->width() > shortSize.width());
        QFont f = label->font();
        f.setPointSize(30);
        label->setFont(f);
        QCOMPARE(label->size(), QSize(QFontMetrics(f).horizontalAdvance(QStringLiteral("piłka.")),
                                      QFontMetrics(f).height()));
    }
};

QTEST_MAIN(TestOkno)
#include "tst_window_layout.moc"
