// One exercise's sentence on the word labels, without any window: dealing
// the words onto labels drawn at random, reading the labels left to right,
// and judging an arrangement as incomplete, wrong or right.

#include "round.h"

#include <QtTest>

using namespace zd;

namespace {

// The twenty labels as a window would report them: all hidden, outside the
// strip, left edges far apart.
QList<PlacedLabel> emptyLabels()
{
    QList<PlacedLabel> labels;
    for (int k = 1; k <= 20; ++k)
        labels.append({k, 1000 + k, false, false, QString()});
    return labels;
}

// The labels of a dealt round, shown with their words, at home outside
// the strip.
QList<PlacedLabel> dealtLabels(const Round &round, const QStringList &words)
{
    QList<PlacedLabel> labels = emptyLabels();
    for (int i = 0; i < round.wordCount(); ++i) {
        PlacedLabel &p = labels[round.labelForWord(i) - 1];
        p.visible = true;
        p.caption = words[i];
    }
    return labels;
}

// Puts word i of the round into the strip with its left edge at `left`.
void place(QList<PlacedLabel> &labels, const Round &round, int i, int left)
{
    PlacedLabel &p = labels[round.labelForWord(i) - 1];
    p.inStrip = true;
    p.left = left;
}

}  // namespace

class TestRunda : public QObject {
    Q_OBJECT

private slots:
    void dealsEachWordOnALabelOfItsOwn()
    {
        std::mt19937 generator(3);
        Round round;
        const QStringList words = round.deal(QStringLiteral("Ala ma kota i psa.jpg"), generator);
        QCOMPARE(words, (QStringList{"Ala", "ma", "kota", "i", "psa."}));
        QCOMPARE(round.wordCount(), 5);
        LabelSet seen;
        for (int i = 0; i < round.wordCount(); ++i) {
            const int k = round.labelForWord(i);
            QVERIFY2(k >= 1 && k <= 20, "a word is on a word label");
            QVERIFY2(!seen.test(std::size_t(k)), "each word has a label of its own");
            seen.set(std::size_t(k));
        }
        // The same seed deals the same labels: the draws are the round's only
        // use of the generator, in word order.
        std::mt19937 again(3);
        Round other;
        other.deal(QStringLiteral("Ala ma kota i psa.jpg"), again);
        for (int i = 0; i < 5; ++i)
            QCOMPARE(other.labelForWord(i), round.labelForWord(i));
        QCOMPARE(again(), generator());
    }

    void pickFreeLabel()
    {
        std::mt19937 generator(1);
        LabelSet used;
        used.set(3).set(7).set(20);
        QMap<int, int> hits;
        for (int i = 0; i < 4000; ++i) {
            const int k = Round::pickFreeLabel(20, used, generator);
            QVERIFY(k >= 1 && k <= 20);
            QVERIFY(!used.test(std::size_t(k)));
            ++hits[k];
        }
        QCOMPARE(hits.size(), 17);  // every free number comes up
        for (int k : hits.keys())
            QVERIFY2(hits[k] > 150, "free numbers are about equally likely");
        // The last free number is found; with none free there is none.
        LabelSet all;
        for (int k = 1; k <= 20; ++k)
            all.set(std::size_t(k));
        all.reset(13);
        QCOMPARE(Round::pickFreeLabel(20, all, generator), 13);
        all.set(13);
        QCOMPARE(Round::pickFreeLabel(20, all, generator), 0);
    }

    void readingOrder()
    {
        QList<PlacedLabel> labels = emptyLabels();
        for (int k : {3, 7, 12}) {
            labels[k - 1].visible = true;
        }
        labels[7 - 1].left = 40;
        labels[3 - 1].left = 40;  // a tie goes to the lower number
        labels[12 - 1].left = 41;
        QCOMPARE(Round::readingOrder(labels), (QList<int>{3, 7, 12}));
        labels[3 - 1].visible = false;  // hidden labels are not read
        QCOMPARE(Round::readingOrder(labels), (QList<int>{7, 12}));
    }

    void judge_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QList<int>>("order");  // words placed left to right; -1: leave the rest out
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("arranged");
        const int incomplete = int(Round::Verdict::Incomplete);
        const int wrong = int(Round::Verdict::Wrong);
        const int right = int(Round::Verdict::Right);
        QTest::newRow("right") << "To jest piłka.jpg" << QList<int>{0, 1, 2} << right
                               << "To    jest    piłka.    ";
        QTest::newRow("wrong order") << "To jest piłka.jpg" << QList<int>{1, 2, 0} << wrong
                                     << "jest    piłka.    To    ";
        QTest::newRow("a word outside") << "To jest piłka.jpg" << QList<int>{0, 1} << incomplete << "";
        QTest::newRow("equals sign, no full stop") << "2 + 2 = 4.jpg" << QList<int>{0, 1, 2, 3, 4} << right
                                                   << "2   +   2   =   4   ";
        QTest::newRow("same words, either order of the twins")
            << "Kot i kot.jpg" << QList<int>{2, 1, 0} << wrong << "kot.    i    Kot    ";
        QTest::newRow("a space before the first word") << " Kot śpi.jpg" << QList<int>{0, 1} << right
                                                       << "Kot    śpi.    ";
        QTest::newRow("seven words, two spaces")
            << "a b c d e f g.jpg" << QList<int>{0, 1, 2, 3, 4, 5, 6} << right << "a  b  c  d  e  f  g.  ";
    }
    void judge()
    {
        QFETCH(QString, picture);
        QFETCH(QList<int>, order);
        QFETCH(int, verdict);
        QFETCH(QString, arranged);
        std::mt19937 generator(5);
        Round round;
        const QStringList words = round.deal(picture, generator);
        QList<PlacedLabel> labels = dealtLabels(round, words);
        int left = 20;
        for (int i : order) {
            place(labels, round, i, left);
            left += 100;
        }
        QCOMPARE(int(round.judge(labels, picture)), verdict);
        QCOMPARE(round.arrangedSentence(), arranged);
        QCOMPARE(round.solved(), verdict == int(Round::Verdict::Right));
        QCOMPARE(round.judgedSentence(), verdict == int(Round::Verdict::Right) ? arranged : QString());
    }

    void aSolvedRoundKeepsItsJudgedSentence()
    {
        std::mt19937 generator(8);
        Round round;
        const QString picture = QStringLiteral("To jest piłka.jpg");
        const QStringList words = round.deal(picture, generator);
        QList<PlacedLabel> labels = dealtLabels(round, words);
        place(labels, round, 0, 10);
        place(labels, round, 1, 110);
        place(labels, round, 2, 210);
        QCOMPARE(round.judge(labels, picture), Round::Verdict::Right);
        // A later drop in a wrong order is judged wrong, but the round stays
        // solved and the sentence judged right stays the one to show.
        place(labels, round, 0, 310);
        QCOMPARE(round.judge(labels, picture), Round::Verdict::Wrong);
        QVERIFY(round.solved());
        QCOMPARE(round.judgedSentence(), QStringLiteral("To    jest    piłka.    "));
        QCOMPARE(round.arrangedSentence(), QStringLiteral("jest    piłka.    To    "));
        // Taking a word out makes the arrangement incomplete again.
        labels[round.labelForWord(1) - 1].inStrip = false;
        QCOMPARE(round.judge(labels, picture), Round::Verdict::Incomplete);
    }

    void aShownLabelWithoutAWordIsReadToo()
    {
        // Every shown label takes part in the reading, also one that carries
        // no word of the sentence (as the adult's "show all" leaves them).
        std::mt19937 generator(2);
        Round round;
        const QString picture = QStringLiteral("Kot.jpg");
        const QStringList words = round.deal(picture, generator);
        QList<PlacedLabel> labels = dealtLabels(round, words);
        place(labels, round, 0, 100);
        const int other = round.labelForWord(0) == 1 ? 2 : 1;
        labels[other - 1].visible = true;
        labels[other - 1].caption = QStringLiteral("x");
        labels[other - 1].left = 500;
        QCOMPARE(round.judge(labels, picture), Round::Verdict::Wrong);
        QCOMPARE(round.arrangedSentence(), QStringLiteral("Kot.    x    "));
    }
};

QTEST_APPLESS_MAIN(TestRunda)
#include "tst_round.moc"
