// Choosing the next picture: without repeats every picture once and then
// the end, for libraries of any size; with repeats never the same picture
// twice in a row.

#include "picture_choice.h"

using namespace zd;

#include <QtTest>

#include <set>

// Every test keeps its own generator, shown set and last position and hands them to the choosing
// functions by reference, so each call continues from the state the previous one left. The seeds
// are fixed, so the generators yield the same numbers on every run. A slot whose name ends in
// _data fills the rows for the slot of the same name, which QtTest runs once per row.
class TestWybor : public QObject {
    Q_OBJECT

private slots:
    void noRepeatShowsEachOnceThenEnds_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("one") << 1;
        QTest::newRow("a few") << 5;
        QTest::newRow("exactly 256") << 256;
        // The only row here with positions above 255; the row before it stops at exactly 255.
        QTest::newRow("more than 256") << 300;
    }

    void noRepeatShowsEachOnceThenEnds()
    {
        QFETCH(int, count);
        std::mt19937 generator(2024);
        // Starts empty rather than sized to count: the calls must cope with a set that has no
        // entry yet for a position.
        std::vector<bool> shown;
        int last = -1;
        std::set<int> seen;
        for (int i = 0; i < count; ++i) {
            // Checked before each request: after i draws at least one of the count pictures must
            // be left, so the end may not be reported early.
            QVERIFY(!allPicturesShown(shown, count));
            const int p = choosePicture(count, true, shown, last, generator);
            QVERIFY2(p >= 0 && p < count, qPrintable(QStringLiteral("request %1 gave %2").arg(i).arg(p)));
            QVERIFY2(seen.insert(p).second, qPrintable(QStringLiteral("picture %1 came twice").arg(p)));
        }
        QVERIFY(allPicturesShown(shown, count));
        // The (n + 1)-th request, and any after it, is the end.
        QCOMPARE(choosePicture(count, true, shown, last, generator), AllPicturesShownEnd);
        // Asked a second time because reaching the end must not reset the shown set and start a
        // new round.
        QCOMPARE(choosePicture(count, true, shown, last, generator), AllPicturesShownEnd);
    }

    void noRepeatOrderIsRandom()
    {
        // Every order of three pictures comes up over a few runs.
        std::set<std::vector<int>> orders;
        // Three pictures have 3! = 6 orders, so 200 seeds give each about 33 runs if the draw is
        // even. A fresh shown set and last position per seed keep the runs independent.
        for (unsigned seed = 0; seed < 200; ++seed) {
            std::mt19937 generator(seed);
            std::vector<bool> shown;
            int last = -1;
            std::vector<int> order;
            for (int i = 0; i < 3; ++i)
                order.push_back(choosePicture(3, true, shown, last, generator));
            orders.insert(order);
        }
        QCOMPARE(int(orders.size()), 6);
    }

    void noRepeatEmptyListEndsAtOnce()
    {
        std::mt19937 generator(1);
        std::vector<bool> shown;
        int last = -1;
        // With no positions to check, an empty set already counts as all shown, so the very first
        // request is the end.
        QVERIFY(allPicturesShown(shown, 0));
        QCOMPARE(choosePicture(0, true, shown, last, generator), AllPicturesShownEnd);
    }

    void allShownCountsOnlyTheListsPositions()
    {
        std::vector<bool> shown(3, true);
        QVERIFY(allPicturesShown(shown, 3));
        // The set may be longer than the list, as here with three entries for two pictures.
        QVERIFY(allPicturesShown(shown, 2));
        QVERIFY2(!allPicturesShown(shown, 4), "a position beyond the set is not shown");
        shown[1] = false;
        QVERIFY(!allPicturesShown(shown, 3));
        std::vector<bool> wide(400, true);
        QVERIFY2(allPicturesShown(wide, 400), "positions from 256 on count too");
    }

    void repeatsNeverTwiceInARow_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("three") << 3;
        QTest::newRow("ten") << 10;
        QTest::newRow("more than 256") << 300;
    }

    void repeatsNeverTwiceInARow()
    {
        QFETCH(int, count);
        std::mt19937 generator(99);
        std::vector<bool> shown;
        int last = -1;
        int previous = -1;
        std::set<int> seen;
        // Forty requests per picture, 120 for three and 12,000 for 300, make it practically
        // certain that each picture turns up, which the count after the loop relies on.
        for (int i = 0; i < 40 * count; ++i) {
            const int p = choosePicture(count, false, shown, last, generator);
            QVERIFY(p >= 0 && p < count);
            QVERIFY2(p != previous, qPrintable(QStringLiteral("picture %1 twice in a row").arg(p)));
            // The choice itself records the picture in last; the next call needs that to avoid it.
            QCOMPARE(last, p);
            previous = p;
            seen.insert(p);
        }
        QCOMPARE(int(seen.size()), count);  // and every picture comes up
        QVERIFY2(shown.empty(), "repeats allowed keep no shown set");
    }

    void repeatsAlternateWithTwo()
    {
        std::mt19937 generator(5);
        std::vector<bool> shown;
        int last = -1;
        int p = choosePicture(2, false, shown, last, generator);
        for (int i = 0; i < 50; ++i) {
            const int next = choosePicture(2, false, shown, last, generator);
            // With two pictures, leaving out the last one leaves a single candidate, so the result
            // is forced whatever the generator gives: after 0 comes 1, after 1 comes 0.
            QCOMPARE(next, 1 - p);
            p = next;
        }
    }

    void repeatsWithOnePictureRepeatIt_data()
    {
        QTest::addColumn<int>("lastBefore");
        QTest::newRow("fresh") << -1;
        // Avoiding the last picture would leave nothing to choose here, so the rule has to give
        // way.
        QTest::newRow("the only picture") << 0;
        QTest::newRow("left from a larger folder") << 7;
    }

    void repeatsWithOnePictureRepeatIt()
    {
        QFETCH(int, lastBefore);
        std::mt19937 generator(3);
        std::vector<bool> shown;
        int last = lastBefore;
        for (int i = 0; i < 5; ++i) {
            QCOMPARE(choosePicture(1, false, shown, last, generator), 0);
            // With a single picture last is cleared instead of set to 0, so the following call
            // starts like the fresh row.
            QCOMPARE(last, -1);
        }
    }

    void repeatsAvoidOnlyAPositionOfTheList()
    {
        // A last picture beyond the list (from an earlier, larger folder)
        // takes nothing away from the choice.
        std::set<int> seen;
        for (unsigned seed = 0; seed < 100; ++seed) {
            std::mt19937 generator(seed);
            std::vector<bool> shown;
            // Set anew for every seed, since the call overwrites it.
            int last = 9;
            seen.insert(choosePicture(3, false, shown, last, generator));
        }
        QCOMPARE(seen, (std::set<int>{0, 1, 2}));
    }

    void drawAheadIsTheSameDraw_data()
    {
        QTest::addColumn<bool>("noRepeat");
        QTest::addColumn<int>("count");
        QTest::newRow("no repeats") << true << 7;
        QTest::newRow("no repeats, more than 256") << true << 300;
        QTest::newRow("repeats") << false << 7;
        QTest::newRow("repeats, two") << false << 2;
        QTest::newRow("repeats, one") << false << 1;
    }

    void drawAheadIsTheSameDraw()
    {
        // Drawing a position ahead and marking it shown later is choosing
        // it: the same positions, the same state after each, the same use
        // of the generator, up to and including the end of the pictures.
        QFETCH(bool, noRepeat);
        QFETCH(int, count);
        std::mt19937 atOnce(31), ahead(31);
        std::vector<bool> shownAtOnce, shownAhead;
        int lastAtOnce = -1, lastAhead = -1;
        // Without repeats this makes count + 1 rounds: for 7 pictures the eighth draw is the end,
        // and marking that result must also leave both states equal. With repeats it makes 3 *
        // count + 1 rounds.
        for (int i = 0; i <= (noRepeat ? count : 3 * count); ++i) {
            const std::vector<bool> shownBefore = shownAhead;
            const int lastBefore = lastAhead;
            const int drawn = drawPicture(count, noRepeat, shownAhead, lastAhead, ahead);
            QVERIFY2(shownAhead == shownBefore && lastAhead == lastBefore, "drawing ahead changes no state");
            markPictureShown(drawn, count, noRepeat, shownAhead, lastAhead);
            QCOMPARE(drawn, choosePicture(count, noRepeat, shownAtOnce, lastAtOnce, atOnce));
            QVERIFY(shownAhead == shownAtOnce);
            QCOMPARE(lastAhead, lastAtOnce);
            // Comparing takes one number from each generator, so they stay in step for the next
            // round.
            QCOMPARE(ahead(), atOnce());  // both generators are at the same place
        }
        if (noRepeat)
            QCOMPARE(drawPicture(count, true, shownAhead, lastAhead, ahead), AllPicturesShownEnd);
    }

    void repeatsEmptyListShowsNothing()
    {
        std::mt19937 generator(1);
        std::vector<bool> shown;
        // A position left from an earlier list; the empty list must clear it to -1.
        int last = 4;
        QCOMPARE(choosePicture(0, false, shown, last, generator), NoPictureToShow);
        QCOMPARE(last, -1);
    }
};

QTEST_APPLESS_MAIN(TestWybor)
#include "tst_picture_choice.moc"
