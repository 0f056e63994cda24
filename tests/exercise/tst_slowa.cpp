// Turning a picture's name into words on the word labels, and the small
// label operations: in the strip or not, kept inside the window, the solved
// sentence fitted into the strip.

#include "fake_platform.h"
#include "u_operacje.h"
#include "zdanie.h"

#include <QtTest>

using zd::test::FakePlatformScope;

// Checks how a picture's file name becomes words on labels, and the small geometry rules that keep
// those labels in place. Tests that need a window build a fresh TFOperacje, so no label position
// or shuffle carries over from one test or data row to the next. The fake platform is a member, so
// it is in place before the first window is made. The table-driven tests take their rows from the
// slot of the same name ending in _data, and expected positions are computed from the window's own
// widgets instead of fixed coordinates.
class TestSlowa : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

    // Words are dealt to labels at random, so the labels' own order says nothing. WordSlots[k]
    // holds the number of the label carrying word k, counted from 1, and following it gives the
    // captions back in sentence order.
    static QStringList captionsInOrder(TFOperacje &w)
    {
        QStringList out;
        for (int k = 1; k <= w.WordCount; ++k)
            out << w.wordLabel(w.WordSlots[k])->text();
        return out;
    }

private slots:
    void sentenceToLabels_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("words");
        // The last four characters are dropped and a full stop is added to the last word.
        QTest::newRow("three words") << "To jest piłka.jpg" << QStringList{"To", "jest", "piłka."};
        QTest::newRow("one word") << "Kot.jpg" << QStringList{"Kot."};
        QTest::newRow("double space") << "To  jest.jpg" << QStringList{"To", "jest."};
        // Unlike a double space between words, which leaves no trace, a space at the start yields
        // an empty first word that takes a label too.
        QTest::newRow("leading space") << " To jest.jpg" << QStringList{"", "To", "jest."};
        // The space splits off the added full stop, which becomes a word of its own.
        QTest::newRow("space before extension") << "To jest .jpg" << QStringList{"To", "jest", "."};
        QTest::newRow("equals sign") << "2 + 2 = 4.jpg" << QStringList{"2", "+", "2", "=", "4"};
        // An equals sign anywhere in the name, even inside a word, keeps the full stop from being
        // added.
        QTest::newRow("equals inside a word") << "a=b c.jpg" << QStringList{"a=b", "c"};
        QTest::newRow("full stops inside") << "Kot śpi. Pies je.jpg" << QStringList{"Kot", "śpi.", "Pies", "je."};
        // Four characters go whatever the extension: "Kot.jpeg" loses "jpeg", keeps its own dot
        // and gets the full stop, hence "Kot..".
        QTest::newRow("four-letter extension") << "Kot.jpeg" << QStringList{"Kot.."};
        QTest::newRow("Polish letters") << "Żółw źle się czuje.jpg" << QStringList{"Żółw", "źle", "się", "czuje."};
        QTest::newRow("only an extension") << ".jpg" << QStringList{"."};
        QTest::newRow("asterisk is an ordinary letter") << "2 * 3 = 6.jpg" << QStringList{"2", "*", "3", "=", "6"};
        QStringList twenty;
        QString name;
        for (int i = 1; i <= 20; ++i) {
            twenty << QStringLiteral("w%1").arg(i);
            name += (i > 1 ? QStringLiteral(" ") : QString()) + twenty.last();
        }
        // Added after the name is built, so the full stop is in the expected words but not in the
        // file name.
        twenty.last() += QLatin1Char('.');
        QTest::newRow("twenty words") << name + ".jpg" << twenty;
    }

    void sentenceToLabels()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, words);
        TFOperacje w;
        w.SentenceToLabels(fileName);
        QCOMPARE(int(w.WordCount), int(words.size()));
        QCOMPARE(captionsInOrder(w), words);
        LabelSet seen;
        for (int k = 1; k <= w.WordCount; ++k) {
            // The range is checked before n is used to look into the set or to fetch a label.
            const int n = w.WordSlots[k];
            QVERIFY2(n >= 1 && n <= 20, "a word is on a word label");
            QVERIFY2(!seen.test(n), "each word has a label of its own");
            seen.set(n);
            // isHidden reads the label's own state; isVisible would also depend on the window
            // being shown.
            QVERIFY(!w.wordLabel(n)->isHidden());
        }
        // Labels without a word stay hidden; every label stays at its home
        // place (Label1 may be lowered by the adjustment, the right-hand
        // ones pulled inside the window).
        for (int n = 1; n <= 20; ++n) {
            QCOMPARE(w.wordLabel(n)->isHidden(), !seen.test(n));
            // The adjustment can pull a label left but not push it right, so its home x is an
            // upper limit and not an exact value.
            QCOMPARE(w.wordLabel(n)->x() <= w.HomeLeft[n], true);
        }
        // The free function must split a name exactly as the labels do.
        QCOMPARE(splitSentence(fileName), words);
    }

    void reshuffleKeepsCaptions()
    {
        TFOperacje w;
        // A fixed seed makes the deals the same on each run.
        w.Generator.seed(7);
        w.SentenceToLabels(QStringLiteral("Ala ma kota i psa.jpg"));
        const QStringList first = captionsInOrder(w);
        // Word numbers start at 1, so the copied range starts one past the array's beginning.
        QList<int> firstSlots(w.WordSlots + 1, w.WordSlots + 1 + w.WordCount);
        bool moved = false;
        // A new deal may by chance repeat the old places, so up to five are tried, ending at the
        // first that differs.
        for (int round = 0; round < 5 && !moved; ++round) {
            for (int n = 1; n <= 20; ++n)
                w.wordLabel(n)->hide();
            w.SentenceToLabels(QStringLiteral("Ala ma kota i psa.jpg"));
            QCOMPARE(captionsInOrder(w), first);
            moved = QList<int>(w.WordSlots + 1, w.WordSlots + 1 + w.WordCount) != firstSlots;
        }
        QVERIFY2(moved, "dealing again puts the words on other labels");
    }

    void pickFreeLabel()
    {
        TFOperacje w;
        w.Generator.seed(1);
        LabelSet used;
        used.set(3).set(7).set(20);
        QMap<int, int> hits;
        // With 3 of 20 numbers used, 17 are free, so 4000 picks give each about 235. The floor of
        // 150 below leaves ample room for chance but still catches a clearly uneven choice.
        for (int i = 0; i < 4000; ++i) {
            const int k = w.PickFreeLabel(20, used);
            QVERIFY(k >= 1 && k <= 20);
            QVERIFY(!used.test(k));
            ++hits[k];
        }
        QCOMPARE(hits.size(), 17);  // every free number comes up
        for (int k : hits.keys())
            QVERIFY2(hits[k] > 150, "free numbers are about equally likely");
        // The last free number is found.
        LabelSet all;
        for (int k = 1; k <= 20; ++k)
            all.set(k);
        // With 13 alone free, the result is certain whatever the generator gives.
        all.reset(13);
        QCOMPARE(w.PickFreeLabel(20, all), 13);
    }

    void inStrip_data()
    {
        QTest::addColumn<int>("dx");  // reference point relative to a corner
        QTest::addColumn<int>("dy");
        QTest::addColumn<QString>("corner");
        QTest::addColumn<bool>("inside");
        // The edges themselves count as inside; one pixel beyond any of them is outside.
        QTest::newRow("top-left corner") << 0 << 0 << "tl" << true;
        QTest::newRow("left of the left edge") << -1 << 0 << "tl" << false;
        QTest::newRow("above the top edge") << 0 << -1 << "tl" << false;
        QTest::newRow("bottom-right corner") << 0 << 0 << "br" << true;
        QTest::newRow("right of the right edge") << 1 << 0 << "br" << false;
        QTest::newRow("below the bottom edge") << 0 << 1 << "br" << false;
    }
    void inStrip()
    {
        QFETCH(int, dx);
        QFETCH(int, dy);
        QFETCH(QString, corner);
        QFETCH(bool, inside);
        TFOperacje w;
        const QPoint c = corner == "tl" ? QPoint(w.ll->x(), w.lg->y()) : QPoint(w.lp->x(), w.ld->y());
        // InStrip judges a point 10 pixels right of and below the label's top-left corner. Taking
        // 10 off both coordinates puts that point at the corner plus (dx, dy): with dx = -1 the
        // label starts 11 pixels left of the corner and its point lies 1 pixel outside.
        w.Label4->move(c + QPoint(dx, dy) - QPoint(10, 10));
        QCOMPARE(w.InStrip(w.Label4), inside);
    }

    void keepInsideRight()
    {
        TFOperacje w;
        TEtykieta *label = w.Label5;
        // The text comes first, as the label's width depends on it.
        label->setText(QStringLiteral("słowo"));
        const int limit = w.x() + w.width();
        label->move(limit - label->width(), 100);
        KeepInsideRight(label, 10);
        QCOMPARE(label->x(), limit - label->width());  // exactly at the edge: stays
        label->move(limit - label->width() + 1, 100);
        KeepInsideRight(label, 10);
        // The start position, less the 1 pixel sticking out, less the margin of 10: the label
        // moves 11 pixels left.
        QCOMPARE(label->x(), limit - label->width() + 1 - 1 - 10);
    }

    void adjustWordLabels()
    {
        TFOperacje w;
        const int limit = w.x() + w.width();
        // A visible right-hand label sticking out is pulled in, with the margin.
        w.Label20->setText(QStringLiteral("bardzo długie słowo"));
        w.Label20->show();
        // Sticks out by 5 pixels, so it should move 15: the overhang and the margin of 10.
        w.Label20->move(limit - w.Label20->width() + 5, 170);
        // A hidden one and one of the never-corrected labels stay.
        w.Label10->setText(QStringLiteral("bardzo długie słowo"));
        w.Label10->move(limit, 330);
        w.Label6->setText(QStringLiteral("bardzo długie słowo"));
        w.Label6->show();
        w.Label6->move(limit, 194);
        // Label1 outside the strip goes down 5 pixels per call; in the strip it stays.
        w.Label1->setText(QStringLiteral("To"));
        w.Label1->show();
        const int top = w.Label1->y();
        // Two calls tell the rules apart: Label20 is inside after the first and must not move
        // again, while Label1 goes down at both, 2 * 5 = 10 pixels.
        w.AdjustWordLabels();
        w.AdjustWordLabels();
        QCOMPARE(w.Label20->x(), limit - w.Label20->width() - 10);
        QCOMPARE(w.Label10->x(), limit);
        QCOMPARE(w.Label6->x(), limit);
        QCOMPARE(w.Label1->y(), top + 10);
        // On the strip's top edge the judged point is 10 pixels below it, so the label counts as
        // in the strip.
        w.Label1->move(w.ll->x() + 50, w.lg->y());
        w.AdjustWordLabels();
        QCOMPARE(w.Label1->y(), w.lg->y());
        // A hidden Label1 is not lowered.
        w.Label1->hide();
        w.Label1->move(100, 100);
        w.AdjustWordLabels();
        QCOMPARE(w.Label1->pos(), QPoint(100, 100));
    }

    void fitSentenceLabel_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");  // relative to the strip's left edge
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("place");  // "same", "right edge" or "left edge"
        QTest::newRow("fits where it is") << "To    jest    piłka.    " << 20 << "To    jest    piłka.    " << "same";
        // Starting 900 pixels in, the sentence would pass the strip's right end; it is moved left
        // until its right side meets that end, its gaps untouched.
        QTest::newRow("moved left to fit") << "To    jest    piłka.    " << 900 << "To    jest    piłka.    " << "right edge";
    }
    void fitSentenceLabel()
    {
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(QString, expected);
        QFETCH(QString, place);
        TFOperacje w;
        w.Label1->setText(caption);
        w.Label1->move(w.ll->x() + left, w.ltrim->y());
        w.FitSentenceLabel();
        QCOMPARE(w.Label1->text(), expected);
        if (place == "same")
            QCOMPARE(w.Label1->x(), w.ll->x() + left);
        else
            QCOMPARE(w.Label1->x() + w.Label1->width(), w.lp->x());
    }

    // A sentence too wide even from the strip's left edge loses half of
    // each gap: four spaces become two, three two, and two one.
    void fitSentenceLabelNarrowsTheGaps()
    {
        TFOperacje w;
        QString wide;
        // The gaps run 2, 3, 4 spaces in turn, so each width that is narrowed occurs four times.
        for (int i = 0; i < 12; ++i)
            wide += QStringLiteral("słowo") + QString(2 + i % 3, QLatin1Char(' '));
        w.Label1->setText(wide);
        // Must hold for the test to mean anything: a narrower sentence would be moved and keep its
        // gaps.
        QVERIFY(w.Label1->width() > w.lp->x() - w.ll->x());
        w.Label1->move(w.ll->x() + 30, w.ltrim->y());
        w.FitSentenceLabel();
        // The sentence starts 2 pixels inside the strip's left edge, not on it.
        QCOMPARE(w.Label1->x(), w.ll->x() + 2);
        QString narrowed;
        // Half of a gap is rounded up: 2 gives 1, while 3 and 4 both give 2.
        for (int i = 0; i < 12; ++i)
            narrowed += QStringLiteral("słowo") + QString((2 + i % 3) == 2 ? 1 : 2, QLatin1Char(' '));
        QCOMPARE(w.Label1->text(), narrowed);

        // Wider than the strip from where it stands, but it fits from the left edge: the gaps stay.
        QString medium = QStringLiteral("Kot    śpi    na    dywanie.    ");
        w.Label1->setText(medium);
        // The 2 pixels are the inset at the left edge, so this is the room a sentence really has
        // before its gaps are narrowed.
        QVERIFY(w.Label1->width() < w.lp->x() - w.ll->x() - 2);
        w.Label1->move(w.lp->x() - 10, w.ltrim->y());
        w.FitSentenceLabel();
        QCOMPARE(w.Label1->text(), medium);
        QCOMPARE(w.Label1->x() + w.Label1->width(), w.lp->x());
    }

    void expectedAnswer_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        // The expected answer has a space after each word, the last one included.
        QTest::newRow("full stop") << "To jest piłka.jpg" << "To jest piłka. ";
        QTest::newRow("equals sign") << "2 + 2 = 4.jpg" << "2 + 2 = 4 ";
    }
    void expectedAnswer()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        // Inside the class the plain name means this test slot, so the leading :: is needed to
        // reach the function under test.
        QCOMPARE(::expectedAnswer(fileName), expected);
        // Ties the answer to the split words: joined by single spaces, with one more at the end,
        // they must give the same string.
        QCOMPARE(splitSentence(fileName).join(' ') + ' ', expected);
    }
};

// Supplies main with the application object that widgets need, then runs the private slots as
// tests.
QTEST_MAIN(TestSlowa)
#include "tst_slowa.moc"
