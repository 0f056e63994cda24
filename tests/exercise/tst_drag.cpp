// Dragging the words with the mouse (and a finger), the hover colour, and
// snapping a dropped word to the snap line of the answer strip.

#include "running_exercise.h"
#include "fake_platform.h"

#include <QPointingDevice>
#include <QtTest>

using namespace zd;
using namespace zd::test;

using zd::test::Exercise;
using zd::test::FakePlatformScope;

class TestMyszka : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    QTemporaryDir temp;

private slots:
    void initTestCase()
    {
        QVERIFY(temp.isValid());
        qputenv("TEMP", QFile::encodeName(temp.path()));
    }

    void init() { fake->clear(); }

    void wordFollowsPointer_data()
    {
        QTest::addColumn<QPoint>("delta");
        QTest::addColumn<int>("steps");
        QTest::newRow("right and up") << QPoint(137, -23) << 3;
        QTest::newRow("left and down, many steps") << QPoint(-201, 96) << 17;
        QTest::newRow("one step") << QPoint(5, 250) << 1;
        QTest::newRow("there and back") << QPoint(0, 0) << 4;
    }

    void wordFollowsPointer()
    {
        QFETCH(QPoint, delta);
        QFETCH(int, steps);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TEtykieta *label = e.word(2);
        const QPoint before = label->pos();
        const int stacking = control<QWidget>(*e.w, "centralwidget")->children().indexOf(label);
        const QPoint start = e.grabPoint(label);
        QTest::mouseMove(e.window(), start);
        const QColor colourBefore = label->fontColor();  // the hover colour by now

        QTest::mousePress(e.window(), Qt::LeftButton, {}, start);
        QCOMPARE(label->pos(), before);  // a press alone moves nothing
        QCOMPARE(control<QWidget>(*e.w, "centralwidget")->children().indexOf(label), stacking);  // nor raises the word
        QCOMPARE(label->fontColor(), colourBefore);
        if (delta.isNull()) {
            // Out and back again: every step follows the pointer.
            QTest::mouseMove(e.window(), start + QPoint(40, 30));
            QCOMPARE(label->pos(), before + QPoint(40, 30));
            QTest::mouseMove(e.window(), start + QPoint(-15, 70));
            QCOMPARE(label->pos(), before + QPoint(-15, 70));
        }
        for (int i = 1; i <= steps; ++i) {
            QTest::mouseMove(e.window(), start + delta * i / steps);
            QCOMPARE(label->pos(), before + delta * i / steps);
        }
        QTest::mouseRelease(e.window(), Qt::LeftButton, {}, start + delta);
        QCOMPARE(label->pos(), before + delta);
        // The next drag follows its own press only: nothing of this drag's
        // travel is left over.
        const QPoint again = e.grabPoint(label);
        QTest::mousePress(e.window(), Qt::LeftButton, {}, again);
        QTest::mouseMove(e.window(), again + QPoint(7, 3));
        QCOMPARE(label->pos(), before + delta + QPoint(7, 3));
        QTest::mouseRelease(e.window(), Qt::LeftButton, {}, again + QPoint(7, 3));
    }

    void wordGoesPartlyOutOfTheWindow()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TEtykieta *label = e.word(3);
        const QPoint start = e.grabPoint(label);
        // The pointer ends near the right edge; the word sticks out.
        const QPoint end(e.w->width() - 3, start.y());
        const QPoint target = label->pos() + (end - start);
        e.drag(label, end - start);
        QCOMPARE(label->pos(), target);
        QVERIFY(label->x() + label->width() > control<QWidget>(*e.w, "centralwidget")->width());
    }

    // Let go with the pointer beyond the central area (on the menu bar,
    // outside the window), a word that followed the pointer there comes
    // back wholly inside, where it can be picked up again, and the
    // sentence can still be finished; with snapping on or off, and with
    // "Bez błędów".
    void aWordLetGoOutOfReachComesBack_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("option");  // a check box of the settings window turned on or off
        QTest::addColumn<bool>("on");
        QTest::newRow("on the menu bar") << "menu" << "CBGrid" << true;
        QTest::newRow("on the menu bar, no snapping") << "menu" << "CBGrid" << false;
        QTest::newRow("on the menu bar, without errors") << "menu" << "CBBezBledow" << true;
        QTest::newRow("above the window") << "above" << "CBGrid" << true;
        QTest::newRow("past the right edge") << "right" << "CBGrid" << true;
        QTest::newRow("past the left edge") << "left" << "CBGrid" << false;
        QTest::newRow("below the window") << "below" << "CBGrid" << true;
    }

    void aWordLetGoOutOfReachComesBack()
    {
        QFETCH(QString, where);
        QFETCH(QString, option);
        QFETCH(bool, on);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        control<QCheckBox>(e.par, qPrintable(option))->setChecked(on);
        TFOperacje &w = *e.w;
        const QWidget *face = control(w, "centralwidget");
        TEtykieta *label = e.word(2);
        const QPoint start = e.grabPoint(label);
        QPoint end = start;
        if (where == QLatin1String("menu"))
            end.setY(0);
        else if (where == QLatin1String("above"))
            end.setY(-40);
        else if (where == QLatin1String("right"))
            end.setX(w.width() + 60);
        else if (where == QLatin1String("left"))
            end.setX(-60);
        else
            end.setY(w.height() + 40);
        QVERIFY(!face->geometry().contains(end));
        const QPoint before = label->pos();
        QTest::mousePress(e.window(), Qt::LeftButton, {}, start);
        QTest::mouseMove(e.window(), (start + end) / 2);
        QTest::mouseMove(e.window(), end);
        // While it is dragged the word follows the pointer anywhere.
        QCOMPARE(label->pos(), before + (end - start));
        QTest::mouseRelease(e.window(), Qt::LeftButton, {}, end);

        QVERIFY2(face->rect().contains(label->geometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4").arg(label->x()).arg(label->y()).arg(label->width()).arg(label->height())));
        QVERIFY(!w.InStrip(label));
        // It came back the least way: along the edge it went past.
        if (where == QLatin1String("menu") || where == QLatin1String("above"))
            QCOMPARE(label->pos(), QPoint(before.x(), 0));
        else if (where == QLatin1String("below"))
            QCOMPARE(label->y() + label->height(), face->height());
        else if (where == QLatin1String("right"))
            QCOMPARE(label->x() + label->width(), face->width());
        else
            QCOMPARE(label->x(), 0);
        // It is picked up again where it lies, and the sentence is finished.
        QCOMPARE(w.childAt(e.grabPoint(label)), label);
        e.arrange({1, 2, 3});
        QVERIFY(w.InStrip(label));
        QVERIFY(w.round().solved());
    }

    // Let go with the pointer past the right edge, a word held by its end
    // that still shows most of itself stays where it was let go.
    void aWordShowingEnoughStaysWhereItWasLetGo()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        TEtykieta *label = e.word(3);
        const QPoint start = label->mapTo(&w, QPoint(label->width() - 2, label->height() / 2));
        QCOMPARE(w.childAt(start), label);
        const QPoint end(w.width() + 30, start.y());
        const QPoint target = label->pos() + (end - start);
        QTest::mousePress(e.window(), Qt::LeftButton, {}, start);
        QTest::mouseMove(e.window(), (start + end) / 2);
        QTest::mouseMove(e.window(), end);
        QTest::mouseRelease(e.window(), Qt::LeftButton, {}, end);
        QCOMPARE(label->pos(), target);
        QVERIFY(label->x() + label->height() <= control<QWidget>(w, "centralwidget")->width());
    }

    void onlyTheLeftButtonDrags_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("right") << Qt::RightButton;
        QTest::newRow("middle") << Qt::MiddleButton;
    }

    void onlyTheLeftButtonDrags()
    {
        QFETCH(Qt::MouseButton, button);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        // A word lying in the strip, above the snap line.
        TEtykieta *label = e.word(1);
        control<QCheckBox>(e.par, "CBGrid")->setChecked(false);
        e.dropAt(label, e.inStrip(200));
        control<QCheckBox>(e.par, "CBGrid")->setChecked(true);
        QCOMPARE(label->pos(), e.inStrip(200));
        QVERIFY(label->y() != control<TShape>(*e.w, "ltrim")->y());

        e.drag(label, QPoint(120, -200), button);
        // The word did not follow, but the release dropped it: it snapped,
        // with a beep since other words are still outside.
        QCOMPARE(label->pos(), QPoint(200, control<TShape>(*e.w, "ltrim")->y()));
        QCOMPARE(fake->beeps(), 1);
    }

    void snapping_data()
    {
        QTest::addColumn<QString>("edge");
        QTest::addColumn<bool>("snaps");
        // The reference point, 10 pixels right of and below the corner, decides.
        QTest::newRow("on the left edge") << "left" << true;
        QTest::newRow("on the right edge") << "right" << true;
        QTest::newRow("on the top edge") << "top" << true;
        QTest::newRow("on the bottom edge") << "bottom" << true;
        QTest::newRow("one pixel left of the strip") << "left-1" << false;
        QTest::newRow("one pixel right of the strip") << "right+1" << false;
        QTest::newRow("eleven pixels above") << "top-1" << false;
        QTest::newRow("one pixel below") << "bottom+1" << false;
    }

    void snapping()
    {
        QFETCH(QString, edge);
        QFETCH(bool, snaps);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        const int midY = (control<TShape>(w, "lg")->y() + control<TShape>(w, "ld")->y()) / 2 - 10;
        const int midX = 300;
        const QMap<QString, QPoint> places{
            {"left", {control<TShape>(w, "ll")->x() - 10, midY}},        {"left-1", {control<TShape>(w, "ll")->x() - 11, midY}},
            {"right", {control<TShape>(w, "lp")->x() - 10, midY}},       {"right+1", {control<TShape>(w, "lp")->x() - 9, midY}},
            {"top", {midX, control<TShape>(w, "lg")->y() - 10}},         {"top-1", {midX, control<TShape>(w, "lg")->y() - 11}},
            {"bottom", {midX, control<TShape>(w, "ld")->y() - 10}},      {"bottom+1", {midX, control<TShape>(w, "ld")->y() - 9}},
        };
        const QPoint place = places.value(edge);
        TEtykieta *label = e.word(2);
        e.dropAt(label, place);
        if (snaps) {
            QCOMPARE(label->pos(), QPoint(place.x(), control<TShape>(w, "ltrim")->y()));
            QCOMPARE(fake->beeps(), 1);
        } else {
            QCOMPARE(label->pos(), place);
            QCOMPARE(fake->beeps(), 0);
        }
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(!w.round().solved());
    }

    void snappingSwitchedOff_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<bool>("beep");
        QTest::addColumn<bool>("snaps");
        QTest::addColumn<int>("beeps");
        QTest::newRow("snap with a beep") << true << true << true << 1;
        QTest::newRow("snap silently") << true << false << true << 0;
        QTest::newRow("no snapping") << false << true << false << 0;
        QTest::newRow("no snapping, no beep") << false << false << false << 0;
    }

    void snappingSwitchedOff()
    {
        QFETCH(bool, grid);
        QFETCH(bool, beep);
        QFETCH(bool, snaps);
        QFETCH(int, beeps);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        control<QCheckBox>(e.par, "CBGrid")->setChecked(grid);
        control<QCheckBox>(e.par, "CBBeep")->setChecked(beep);
        TEtykieta *label = e.word(1);
        const QPoint place = e.inStrip(250) + QPoint(0, 7);
        e.dropAt(label, place);
        QCOMPARE(label->pos(), snaps ? QPoint(place.x(), control<TShape>(*e.w, "ltrim")->y()) : place);
        QCOMPARE(fake->beeps(), beeps);
    }

    void answerCheckRunsWithoutSnapping()
    {
        // The words left where they were dropped, in the right order,
        // still make a right answer.
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        control<QCheckBox>(e.par, "CBGrid")->setChecked(false);
        control<QCheckBox>(e.par, "CBBeep")->setChecked(true);
        e.dropAt(e.word(1), e.inStrip(50) + QPoint(0, 3));
        e.dropAt(e.word(2), e.inStrip(250) + QPoint(0, 40));
        QVERIFY(!e.w->round().solved());
        e.dropAt(e.word(3), e.inStrip(450) + QPoint(0, 20));
        QCOMPARE(e.word(3)->pos(), e.inStrip(450) + QPoint(0, 20));
        QVERIFY(e.w->round().solved());
        QCOMPARE(fake->beeps(), 1);  // the right-answer beep, no snap beeps
    }

    void lastWordInGivesNoSnapBeep()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        e.dropAt(e.word(3), e.inStrip(60));
        QCOMPARE(fake->beeps(), 1);
        e.dropAt(e.word(2), e.inStrip(300));
        QCOMPARE(fake->beeps(), 2);
        // The last word, in a wrong place: it snaps, but the only signal
        // is the wrong-answer sound.
        e.dropAt(e.word(1), e.inStrip(600));
        QCOMPARE(e.word(1)->y(), control<TShape>(*e.w, "ltrim")->y());
        QCOMPARE(fake->beeps(), 2);
        QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
    }

    void snapBeepIsDecidedBeforeTheSnap()
    {
        // With the snap line as the design has it, below the strip, the
        // snap takes a word out again. The last word dropped in still gives
        // no snap beep: the words were all in when it was released.
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        control<TShape>(w, "ltrim")->move(control<TShape>(w, "ltrim")->x(), control<TShape>(w, "ld")->y() + 8);
        control<QCheckBox>(e.par, "CBGrid")->setChecked(false);
        e.dropAt(e.word(1), e.inStrip(60));
        e.dropAt(e.word(2), e.inStrip(260));
        control<QCheckBox>(e.par, "CBGrid")->setChecked(true);
        e.dropAt(e.word(3), e.inStrip(460));
        QCOMPARE(e.word(3)->pos(), QPoint(460, control<TShape>(w, "ltrim")->y()));
        QVERIFY(!w.InStrip(e.word(3)));
        QCOMPARE(fake->beeps(), 0);
        QVERIFY(!w.round().solved());
    }

    void clickInTheStripSnapsAgain()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TEtykieta *label = e.word(2);
        control<QCheckBox>(e.par, "CBGrid")->setChecked(false);
        e.dropAt(label, e.inStrip(400) + QPoint(0, 30));
        control<QCheckBox>(e.par, "CBGrid")->setChecked(true);
        QCOMPARE(fake->beeps(), 0);

        const QPoint p = e.grabPoint(label);
        QTest::mouseClick(e.window(), Qt::LeftButton, {}, p);
        QCOMPARE(label->pos(), QPoint(400, control<TShape>(*e.w, "ltrim")->y()));
        QCOMPARE(fake->beeps(), 1);
        // Again: still in the strip, still other words outside.
        QTest::mouseClick(e.window(), Qt::LeftButton, {}, e.grabPoint(label));
        QCOMPARE(label->pos(), QPoint(400, control<TShape>(*e.w, "ltrim")->y()));
        QCOMPARE(fake->beeps(), 2);
    }

    void wordsOnEachOtherBothCount()
    {
        Exercise e(QStringLiteral("Ala ma.jpg"));
        QVERIFY(e.exposed);
        e.dropAt(e.word(1), e.inStrip(300));
        e.dropAt(e.word(2), e.inStrip(310));
        QCOMPARE(e.word(1)->pos(), QPoint(300, control<TShape>(*e.w, "ltrim")->y()));
        QCOMPARE(e.word(2)->pos(), QPoint(310, control<TShape>(*e.w, "ltrim")->y()));
        QVERIFY(e.w->InStrip(e.word(1)) && e.w->InStrip(e.word(2)));
        QVERIFY(e.w->round().solved());
    }

    void hoverColour_data()
    {
        QTest::addColumn<HoverColour>("dragColor");
        QTest::addColumn<QColor>("shown");
        QTest::newRow("red") << HoverColour::Red << QColor(255, 0, 0);
        QTest::newRow("blue") << HoverColour::Blue << QColor(0, 0, 255);
        QTest::newRow("maroon") << HoverColour::Maroon << QColor(128, 0, 0);
        QTest::newRow("green") << HoverColour::Green << QColor(0, 128, 0);
    }

    void hoverColour()
    {
        QFETCH(HoverColour, dragColor);
        QFETCH(QColor, shown);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        e.windows.options.setHoverColour(dragColor);
        TEtykieta *label = e.word(1);
        const QColor normal = e.w->palette().color(QPalette::WindowText);
        QVERIFY(normal != shown);

        // Somewhere on no word first (two places: a move to where the
        // pointer already is counts for nothing), then over the word.
        QTest::mouseMove(e.window(), QPoint(5, e.w->height() - 5));
        QTest::mouseMove(e.window(), QPoint(6, e.w->height() - 6));
        QTest::mouseMove(e.window(), e.grabPoint(label));
        QTRY_COMPARE(label->fontColor(), shown);
        QCOMPARE(e.word(2)->fontColor(), normal);  // only the word under the pointer

        // While dragged the word keeps the colour, and after the drop, as
        // long as the pointer is over it (here over the picture, where no
        // other word lies).
        const QPoint start = e.grabPoint(label);
        const QPoint end = start + (QPoint(100, 300) - label->pos());
        QTest::mousePress(e.window(), Qt::LeftButton, {}, start);
        QTest::mouseMove(e.window(), (start + end) / 2);
        QCOMPARE(label->fontColor(), shown);
        QTest::mouseMove(e.window(), end);
        QTest::mouseRelease(e.window(), Qt::LeftButton, {}, end);
        QCOMPARE(label->pos(), QPoint(100, 300));
        QCOMPARE(e.w->childAt(end), label);
        QCOMPARE(label->fontColor(), shown);

        // Away from it: the default text colour again.
        QTest::mouseMove(e.window(), QPoint(5, e.w->height() - 5));
        QTRY_COMPARE(label->fontColor(), normal);
    }

    void fingerDragsAWord()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        // The test owns the device it creates.
        const std::unique_ptr<QPointingDevice> device(QTest::createTouchDevice());
        QPointingDevice *finger = device.get();
        TEtykieta *label = e.word(2);
        const QPoint before = label->pos();
        const QPoint start = e.grabPoint(label);
        const QPoint target = e.inStrip(500);
        const QPoint end = start + (target - before);

        QTest::touchEvent(e.window(), finger).press(0, start, e.window());
        QTest::touchEvent(e.window(), finger).move(0, start + QPoint(20, 20), e.window());
        QCOMPARE(label->pos(), before + QPoint(20, 20));
        QTest::touchEvent(e.window(), finger).move(0, end, e.window());
        QCOMPARE(label->pos(), target);
        QTest::touchEvent(e.window(), finger).release(0, end, e.window());
        // Lifting the finger drops the word: it snaps, with the snap beep.
        QCOMPARE(label->pos(), QPoint(target.x(), control<TShape>(*e.w, "ltrim")->y()));
        QCOMPARE(fake->beeps(), 1);
    }
};

QTEST_MAIN(TestMyszka)
#include "tst_drag.moc"
