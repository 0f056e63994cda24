// Turning a picture's name into words on the word labels, and the small
// label operations: in the strip or not, kept inside the window, the solved
// sentence fitted into the strip.

#include "fake_platform.h"
#include "test_windows.h"
#include "tetykieta.h"
#include "tshape.h"
#include "ttimer.h"
#include "sentence.h"

#include <QtTest>

using namespace zd;
using namespace zd::test;

using zd::test::FakePlatformScope;

// Drives a real exercise window, built afresh in each test slot, from a picture's file name to
// visible words and on to the solved sentence. SentenceToLabels deals the words onto the twenty
// word labels, and the window's round remembers which label holds which word, so the tests read
// captions back through the round and not by label number. The later slots place labels by hand
// relative to the strip or the window edge, call one small operation, and compare positions to the
// pixel. The fake platform is a member, so all the slots share it.
class TestSlowa : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

    // Reads the captions in sentence order, whichever labels the words were dealt to. The round
    // takes word indexes from 0, while the label numbers it returns start at 1.
    static QStringList captionsInOrder(TFOperacje &w)
    {
        QStringList out;
        for (int k = 1; k <= w.round().wordCount(); ++k)
            out << w.wordLabel(w.round().labelForWord(k - 1))->text();
        return out;
    }

private slots:
    // Each row pairs a file name with the captions expected from it. The last four characters are
    // dropped, runs of spaces count as one separator, and a full stop is joined to the last word.
    void sentenceToLabels_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("three words") << "To jest piłka.jpg" << QStringList{"To", "jest", "piłka."};
        QTest::newRow("one word") << "Kot.jpg" << QStringList{"Kot."};
        QTest::newRow("double space") << "To  jest.jpg" << QStringList{"To", "jest."};
        QTest::newRow("leading space") << " To jest.jpg" << QStringList{"To", "jest."};
        QTest::newRow("leading spaces, one word") << "  Kot.jpg" << QStringList{"Kot."};
        QTest::newRow("only spaces") << "  .jpg" << QStringList{"."};
        // The space still separates after the extension is gone, so the full stop has no word to
        // join and becomes a word of its own.
        QTest::newRow("space before extension") << "To jest .jpg" << QStringList{"To", "jest", "."};
        QTest::newRow("equals sign") << "2 + 2 = 4.jpg" << QStringList{"2", "+", "2", "=", "4"};
        // An equals sign anywhere in the name, even inside a word, suppresses the closing full
        // stop.
        QTest::newRow("equals inside a word") << "a=b c.jpg" << QStringList{"a=b", "c"};
        QTest::newRow("full stops inside") << "Kot śpi. Pies je.jpg" << QStringList{"Kot", "śpi.", "Pies", "je."};
        // Four characters go, whatever they are: "Kot.jpeg" without "jpeg" leaves "Kot.", and the
        // added full stop makes "Kot..".
        QTest::newRow("four-letter extension") << "Kot.jpeg" << QStringList{"Kot.."};
        QTest::newRow("Polish letters") << "Żółw źle się czuje.jpg" << QStringList{"Żółw", "źle", "się", "czuje."};
        QTest::newRow("only an extension") << ".jpg" << QStringList{"."};
        QTest::newRow("asterisk is an ordinary letter") << "2 * 3 = 6.jpg" << QStringList{"2", "*", "3", "=", "6"};
        // The longest case, with one word for every label.
        QStringList twenty;
        QString name;
        for (int i = 1; i <= 20; ++i) {
            twenty << QStringLiteral("w%1").arg(i);
            name += (i > 1 ? QStringLiteral(" ") : QString()) + twenty.last();
        }
        // Added only after the name is complete, so that the full stop is in the expected words
        // but not in the file name.
        twenty.last() += QLatin1Char('.');
        QTest::newRow("twenty words") << name + ".jpg" << twenty;
    }

    void sentenceToLabels()
    {
        QFETCH(QString, fileName);
        QFETCH(QStringList, words);
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        w.SentenceToLabels(fileName);
        QCOMPARE(int(w.round().wordCount()), int(words.size()));
        QCOMPARE(captionsInOrder(w), words);
        // Holds the label numbers already met, so a label dealt to two words is caught. The range
        // check comes first because the number is then used as an index into the set.
        LabelSet seen;
        for (int k = 1; k <= w.round().wordCount(); ++k) {
            const int n = w.round().labelForWord(k - 1);
            QVERIFY2(n >= 1 && n <= 20, "a word is on a word label");
            QVERIFY2(!seen.test(n), "each word has a label of its own");
            seen.set(n);
            QVERIFY(!w.wordLabel(n)->isHidden());
        }
        // Labels without a word stay hidden; every label stays at its home
        // place (Label1 may be lowered by the adjustment, the right-hand
        // ones pulled inside the window).
        for (int n = 1; n <= 20; ++n) {
            QCOMPARE(w.wordLabel(n)->isHidden(), !seen.test(n));
            // Only a shift to the left is allowed, since pulling a label inside the window lowers
            // its x. The height is not checked here.
            QCOMPARE(w.wordLabel(n)->x() <= w.homePlace(n).x(), true);
        }
        // The free function must split the name exactly as the window did, so both are held to the
        // same rows.
        QCOMPARE(splitSentence(fileName), words);
    }

    // Dealing the same sentence again must keep the words and their order and change only the
    // labels that carry them.
    void reshuffleKeepsCaptions()
    {
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        // A fixed seed makes the sequence of deals the same on every run.
        w.seedGenerator(7);
        w.SentenceToLabels(QStringLiteral("Ala ma kota i psa.jpg"));
        const QStringList first = captionsInOrder(w);
        const QList<int> firstSlots = w.round().labels();
        bool moved = false;
        // A single new deal could happen to repeat the first one, so up to five are tried,
        // stopping at the first that differs.
        for (int round = 0; round < 5 && !moved; ++round) {
            // Hides the labels again, as they are in a new window, before the next deal shows the
            // ones it uses.
            for (int n = 1; n <= 20; ++n)
                w.wordLabel(n)->hide();
            w.SentenceToLabels(QStringLiteral("Ala ma kota i psa.jpg"));
            QCOMPARE(captionsInOrder(w), first);
            moved = w.round().labels() != firstSlots;
        }
        QVERIFY2(moved, "dealing again puts the words on other labels");
    }

    // Tries two opposite corners and one pixel beyond each of the four sides. The edges themselves
    // belong to the strip.
    void inStrip_data()
    {
        QTest::addColumn<int>("dx");  // reference point relative to a corner
        QTest::addColumn<int>("dy");
        QTest::addColumn<QString>("corner");
        QTest::addColumn<bool>("inside");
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
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        // The strip is bounded by the left edges of ll and lp and the top edges of lg and ld. The
        // thickness of those shapes plays no part.
        const QPoint c = corner == "tl" ? QPoint(control<TShape>(w, "ll")->x(), control<TShape>(w, "lg")->y()) : QPoint(control<TShape>(w, "lp")->x(), control<TShape>(w, "ld")->y());
        // A label is judged by the point 10 pixels in and down from its corner, so that offset is
        // taken off to land the point on target. With dx = -1 the label stands at c.x - 11 and its
        // point at c.x - 1, just outside.
        w.wordLabel(4)->move(c + QPoint(dx, dy) - QPoint(10, 10));
        QCOMPARE(w.InStrip(w.wordLabel(4)), inside);
    }

    void keepInsideRight()
    {
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        TEtykieta *label = w.wordLabel(5);
        label->setText(QStringLiteral("słowo"));
        const int limit = w.x() + w.width();
        label->move(limit - label->width(), 100);
        w.KeepInsideRight(label, 10);
        QCOMPARE(label->x(), limit - label->width());  // exactly at the edge: stays
        label->move(limit - label->width() + 1, 100);
        w.KeepInsideRight(label, 10);
        // One pixel too far right: the label goes back by that pixel and by the margin of 10, so
        // its right edge ends at limit - 10.
        QCOMPARE(label->x(), limit - label->width() + 1 - 1 - 10);
    }

    void adjustWordLabels()
    {
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        const int limit = w.x() + w.width();
        // A visible right-hand label sticking out is pulled in, with the margin.
        w.wordLabel(20)->setText(QStringLiteral("bardzo długie słowo"));
        w.wordLabel(20)->show();
        w.wordLabel(20)->move(limit - w.wordLabel(20)->width() + 5, 170);
        // A hidden one and one of the never-corrected labels stay.
        w.wordLabel(10)->setText(QStringLiteral("bardzo długie słowo"));
        w.wordLabel(10)->move(limit, 330);
        w.wordLabel(6)->setText(QStringLiteral("bardzo długie słowo"));
        w.wordLabel(6)->show();
        w.wordLabel(6)->move(limit, 194);
        // Label1 outside the strip goes down 5 pixels per call; in the strip it stays.
        w.wordLabel(1)->setText(QStringLiteral("To"));
        w.wordLabel(1)->show();
        const int top = w.wordLabel(1)->y();
        // Two calls show which corrections repeat. Label1 sinks 5 pixels each time, 10 in all,
        // while Label20 is pulled in by 5 + 10 at the first call and then already fits.
        w.AdjustWordLabels();
        w.AdjustWordLabels();
        QCOMPARE(w.wordLabel(20)->x(), limit - w.wordLabel(20)->width() - 10);
        QCOMPARE(w.wordLabel(10)->x(), limit);
        QCOMPARE(w.wordLabel(6)->x(), limit);
        QCOMPARE(w.wordLabel(1)->y(), top + 10);
        // With its corner on the strip's top edge, Label1 has its reference point 10 pixels below
        // that edge, so it counts as in the strip.
        w.wordLabel(1)->move(control<TShape>(w, "ll")->x() + 50, control<TShape>(w, "lg")->y());
        w.AdjustWordLabels();
        QCOMPARE(w.wordLabel(1)->y(), control<TShape>(w, "lg")->y());
        // Being hidden is enough to exempt Label1 from the lowering.
        w.wordLabel(1)->hide();
        w.wordLabel(1)->move(100, 100);
        w.AdjustWordLabels();
        QCOMPARE(w.wordLabel(1)->pos(), QPoint(100, 100));
    }

    // Both captions keep their wide gaps, because moving the label is enough to make them fit.
    void fitSentenceLabel_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("left");  // relative to the strip's left edge
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("place");  // "same", "right edge" or "left edge"
        QTest::newRow("fits where it is") << "To    jest    piłka.    " << 20 << "To    jest    piłka.    " << "same";
        QTest::newRow("moved left to fit") << "To    jest    piłka.    " << 900 << "To    jest    piłka.    " << "right edge";
    }
    void fitSentenceLabel()
    {
        QFETCH(QString, caption);
        QFETCH(int, left);
        QFETCH(QString, expected);
        QFETCH(QString, place);
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        w.wordLabel(1)->setText(caption);
        w.wordLabel(1)->move(control<TShape>(w, "ll")->x() + left, control<TShape>(w, "ltrim")->y());
        w.FitSentenceLabel();
        QCOMPARE(w.wordLabel(1)->text(), expected);
        if (place == "same")
            QCOMPARE(w.wordLabel(1)->x(), control<TShape>(w, "ll")->x() + left);
        else
            QCOMPARE(w.wordLabel(1)->x() + w.wordLabel(1)->width(), control<TShape>(w, "lp")->x());
    }

    // A sentence too wide even from the strip's left edge loses half of
    // each gap: four spaces become two, three two, and two one.
    void fitSentenceLabelNarrowsTheGaps()
    {
        Windows win;
        win.createExercise();
        TFOperacje &w = *win.op;
        QString wide;
        // The gaps run 2, 3, 4 and round again, so each width occurs four times, and the last gap
        // trails after the final word.
        for (int i = 0; i < 12; ++i)
            wide += QStringLiteral("słowo") + QString(2 + i % 3, QLatin1Char(' '));
        w.wordLabel(1)->setText(wide);
        // Makes sure the text really is wider than the strip in the font in use; otherwise moving
        // it would do and no gap would be narrowed.
        QVERIFY(w.wordLabel(1)->width() > control<TShape>(w, "lp")->x() - control<TShape>(w, "ll")->x());
        w.wordLabel(1)->move(control<TShape>(w, "ll")->x() + 30, control<TShape>(w, "ltrim")->y());
        w.FitSentenceLabel();
        // The label starts 2 pixels inside the strip's left edge, which is why the width check for
        // the medium sentence below also takes off 2.
        QCOMPARE(w.wordLabel(1)->x(), control<TShape>(w, "ll")->x() + 2);
        QString narrowed;
        // Half of each gap, rounded up: 2 becomes 1, while 3 and 4 both become 2, so words never
        // run together.
        for (int i = 0; i < 12; ++i)
            narrowed += QStringLiteral("słowo") + QString((2 + i % 3) == 2 ? 1 : 2, QLatin1Char(' '));
        QCOMPARE(w.wordLabel(1)->text(), narrowed);

        // Wider than the strip from where it stands, but it fits from the left edge: the gaps stay.
        QString medium = QStringLiteral("Kot    śpi    na    dywanie.    ");
        w.wordLabel(1)->setText(medium);
        QVERIFY(w.wordLabel(1)->width() < control<TShape>(w, "lp")->x() - control<TShape>(w, "ll")->x() - 2);
        // Only 10 pixels remain before the right edge here, so the sentence must slide left until
        // its right end meets lp.
        w.wordLabel(1)->move(control<TShape>(w, "lp")->x() - 10, control<TShape>(w, "ltrim")->y());
        w.FitSentenceLabel();
        QCOMPARE(w.wordLabel(1)->text(), medium);
        QCOMPARE(w.wordLabel(1)->x() + w.wordLabel(1)->width(), control<TShape>(w, "lp")->x());
    }

    // The expected answer has one space after every word, the last included, and none before the
    // first.
    void expectedAnswer_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("full stop") << "To jest piłka.jpg" << "To jest piłka. ";
        QTest::newRow("equals sign") << "2 + 2 = 4.jpg" << "2 + 2 = 4 ";
        QTest::newRow("a space before the first word") << " Kot śpi.jpg" << "Kot śpi. ";
    }
    void expectedAnswer()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, expected);
        // The leading :: is needed because this slot has the same name and would hide the free
        // function inside the class.
        QCOMPARE(::expectedAnswer(fileName), expected);
        // Joining the split words with single spaces must give the same string, which ties the two
        // functions together.
        QCOMPARE(splitSentence(fileName).join(' ') + ' ', expected);
    }
};

// The class with Q_OBJECT is defined in this source file, so its generated .moc has to be included
// after it.
QTEST_MAIN(TestSlowa)
#include "tst_word_labels.moc"
