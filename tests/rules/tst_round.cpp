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
    // Label k is stored at index k - 1, and the helpers below index by label number on that basis.
    // No two left edges are equal, so an untouched list has no ties.
    for (int k = 1; k <= 20; ++k)
        labels.append({k, 1000 + k, false, false, QString()});
    return labels;
}

// The labels of a dealt round, shown with their words, at home outside
// the strip.
QList<PlacedLabel> dealtLabels(const Round &round, const QStringList &words)
{
    QList<PlacedLabel> labels = emptyLabels();
    // Only the sentence's own words are shown here; a round dealt with extra words needs
    // allDealt() instead.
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
    // Visibility and caption are left alone, so the list has to come from dealtLabels() or
    // allDealt(); otherwise a hidden label would be put in the strip.
    PlacedLabel &p = labels[round.labelForWord(i) - 1];
    p.inStrip = true;
    p.left = left;
}

// Every label of a round dealt with extra words, shown with its caption at
// home outside the strip (`captions` as deal() returned them).
QList<PlacedLabel> allDealt(const Round &round, const QStringList &captions)
{
    QList<PlacedLabel> labels = emptyLabels();
    const QList<int> dealt = round.dealtLabels();
    // One index runs through both lists, so `captions` must be the complete result of the same
    // deal.
    for (qsizetype i = 0; i < dealt.size(); ++i) {
        PlacedLabel &p = labels[dealt[i] - 1];
        p.visible = true;
        p.caption = captions[i];
    }
    return labels;
}

// Puts the dealt labels into the strip left to right, by their index in
// dealtLabels() (the sentence's words first, then the extra words).
void placeDealt(QList<PlacedLabel> &labels, const Round &round, const QList<int> &order)
{
    // Left edges run 20, 120, 220 and so on, below the 1001 and up of labels at home. Labels not
    // named in `order` stay outside the strip.
    int left = 20;
    for (int i : order) {
        PlacedLabel &p = labels[round.dealtLabels()[i] - 1];
        p.inStrip = true;
        p.left = left;
        left += 100;
    }
}

PictureExtras extrasOf(const QStringList &extraWords, const QList<QStringList> &otherOrders = {})
{
    // Fields not set here keep their defaults.
    PictureExtras extras;
    extras.extraWords = extraWords;
    extras.otherOrders = otherOrders;
    return extras;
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
        // The extension is dropped, and the full stop is attached to the last word's caption
        // rather than having a label of its own.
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
        // Equal next values show that both deals took the same number of draws from their
        // generators.
        QCOMPARE(again(), generator());
    }

    void pickFreeLabel()
    {
        std::mt19937 generator(1);
        LabelSet used;
        // Three of the twenty numbers are taken, which leaves the seventeen counted below.
        used.set(3).set(7).set(20);
        QMap<int, int> hits;
        for (int i = 0; i < 4000; ++i) {
            const int k = Round::pickFreeLabel(20, used, generator);
            QVERIFY(k >= 1 && k <= 20);
            QVERIFY(!used.test(std::size_t(k)));
            ++hits[k];
        }
        QCOMPARE(hits.size(), 17);  // every free number comes up
        // With 4000 draws over 17 numbers the average is about 235 each, so 150 leaves room for
        // chance but not for a clearly neglected number.
        for (int k : hits.keys())
            QVERIFY2(hits[k] > 150, "free numbers are about equally likely");
        // The last free number is found; with none free there is none.
        LabelSet all;
        for (int k = 1; k <= 20; ++k)
            all.set(std::size_t(k));
        all.reset(13);
        QCOMPARE(Round::pickFreeLabel(20, all, generator), 13);
        all.set(13);
        // Label numbers start at 1, so 0 can stand for "none free" without being mistaken for a
        // label.
        QCOMPARE(Round::pickFreeLabel(20, all, generator), 0);
    }

    // No label is put in the strip here: the reading order depends on being shown and on the left
    // edge alone.
    void readingOrder()
    {
        QList<PlacedLabel> labels = emptyLabels();
        for (int k : {3, 7, 12}) {
            labels[k - 1].visible = true;
        }
        // Labels 3 and 7 share the left edge 40 and label 12 follows at 41, so only the tie rule
        // decides between the first two.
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
        // Verdicts are stored in the columns as ints, which QTest can hold and print as they are.
        const int incomplete = int(Round::Verdict::Incomplete);
        const int wrong = int(Round::Verdict::Wrong);
        const int right = int(Round::Verdict::Right);
        // Each word is followed by a gap, the last one too. The gap shrinks as words are added:
        // four spaces for three words, three for five and two for seven.
        QTest::newRow("right") << "To jest piłka.jpg" << QList<int>{0, 1, 2} << right
                               << "To    jest    piłka.    ";
        // The full stop is part of the caption, so it moves with "piłka." even into the middle of
        // the sentence.
        QTest::newRow("wrong order") << "To jest piłka.jpg" << QList<int>{1, 2, 0} << wrong
                                     << "jest    piłka.    To    ";
        // An incomplete arrangement is not written out, so the arranged sentence of this fresh
        // round stays empty.
        QTest::newRow("a word outside") << "To jest piłka.jpg" << QList<int>{0, 1} << incomplete << "";
        // A sentence with an equals sign gets no full stop, so its last caption is a plain "4".
        QTest::newRow("equals sign, no full stop") << "2 + 2 = 4.jpg" << QList<int>{0, 1, 2, 3, 4} << right
                                                   << "2   +   2   =   4   ";
        // The captions are "Kot" and "kot.", which differ in capital and full stop, so swapping
        // them is judged wrong.
        QTest::newRow("same words, either order of the twins")
            << "Kot i kot.jpg" << QList<int>{2, 1, 0} << wrong << "kot.    i    Kot    ";
        // The leading space produces no empty word: the sentence has two words and word 0 is
        // "Kot".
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
        // The three checks below read what this call leaves behind, so it has to come first.
        QCOMPARE(int(round.judge(labels, picture)), verdict);
        QCOMPARE(round.arrangedSentence(), arranged);
        QCOMPARE(round.solved(), verdict == int(Round::Verdict::Right));
        // The arranged sentence is filled in for a wrong order too; the judged one only for a
        // right order.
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
        // The draw may have put "Kot." on label 1, so label 2 is the stand-by; either way the
        // stray label is not the dealt one.
        const int other = round.labelForWord(0) == 1 ? 2 : 1;
        labels[other - 1].visible = true;
        labels[other - 1].caption = QStringLiteral("x");
        // The stray label stays outside the strip. Its left edge of 500 is beyond the 100 of
        // "Kot.", so it is read second.
        labels[other - 1].left = 500;
        QCOMPARE(round.judge(labels, picture), Round::Verdict::Wrong);
        QCOMPARE(round.arrangedSentence(), QStringLiteral("Kot.    x    "));
    }

    void extraWordsAreDealtAfterTheSentence()
    {
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        std::mt19937 generator(11);
        Round round;
        const QStringList captions =
            round.deal(picture, extrasOf({"pies", "biega"}), Round::Captions::AsWritten, generator);
        // The full stop goes to the last word of the sentence, not to the last caption dealt, and
        // the extra words get none.
        QCOMPARE(captions, (QStringList{"Ala", "ma", "kota.", "pies", "biega"}));
        QCOMPARE(round.wordCount(), 3);
        QCOMPARE(round.dealtLabels().size(), 5);
        // Extra labels are the tail of the dealt ones, starting at index wordCount().
        QCOMPARE(round.extraLabels(), round.dealtLabels().mid(3));
        LabelSet seen;
        for (int k : round.dealtLabels()) {
            QVERIFY(k >= 1 && k <= 20);
            QVERIFY2(!seen.test(std::size_t(k)), "each word has a label of its own");
            seen.set(std::size_t(k));
        }
        // The sentence's words take the labels they take without extra words.
        std::mt19937 again(11);
        Round plain;
        plain.deal(picture, again);
        // labels() covers the sentence's words only. They are drawn before the extra words, so
        // with the same seed extra words cannot shift them; drawing in another order would break
        // this.
        QCOMPARE(plain.labels(), round.labels());
        QVERIFY(round.isExtraLabel(round.extraLabels().first()));
        QVERIFY(!round.isExtraLabel(round.labelForWord(0)));
    }

    void judgeWithExtraWords_data()
    {
        QTest::addColumn<QList<int>>("order");  // dealt label indexes, left to right: 3 and 4 are the extra words
        QTest::addColumn<int>("verdict");
        const int incomplete = int(Round::Verdict::Incomplete);
        const int wrong = int(Round::Verdict::Wrong);
        const int right = int(Round::Verdict::Right);
        // The extra words are shown at home, yet they do not spoil the sentence, unlike the stray
        // label that was never dealt in aShownLabelWithoutAWordIsReadToo().
        QTest::newRow("the sentence, the extra words left outside") << QList<int>{0, 1, 2} << right;
        // "kota." is still outside, but with an extra word in the strip making up three labels the
        // verdict is wrong, not incomplete. The two words {0, 1} alone are incomplete.
        QTest::newRow("an extra word in place of the last") << QList<int>{0, 1, 3} << wrong;
        QTest::newRow("an extra word first") << QList<int>{3, 0, 1} << wrong;
        // All the sentence's words stand in the right order, so it is the surplus label alone that
        // makes this wrong.
        QTest::newRow("the sentence and an extra word after it") << QList<int>{0, 1, 2, 4} << wrong;
        QTest::newRow("a word still outside") << QList<int>{0, 1} << incomplete;
        QTest::newRow("the sentence's words in a wrong order") << QList<int>{1, 0, 2} << wrong;
    }
    void judgeWithExtraWords()
    {
        QFETCH(QList<int>, order);
        QFETCH(int, verdict);
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        std::mt19937 generator(4);
        Round round;
        const QStringList captions =
            round.deal(picture, extrasOf({"pies", "biega"}), Round::Captions::AsWritten, generator);
        QList<PlacedLabel> labels = allDealt(round, captions);
        // The indexes count through dealtLabels(), so 3 is "pies" and 4 is "biega".
        placeDealt(labels, round, order);
        QCOMPARE(int(round.judge(labels, picture)), verdict);
        QCOMPARE(round.solved(), verdict == int(Round::Verdict::Right));
        if (round.solved())
            QCOMPARE(round.judgedSentence(), QStringLiteral("Ala    ma    kota.    "));
    }

    // An extra word written as a word of the sentence ("ma" beside "Ala ma
    // kota"): the strip is judged by what it reads, so either "ma" serves,
    // alone or in another right order, and the help takes either as right.
    void extraWordReadingAsASentenceWord_data()
    {
        QTest::addColumn<QList<QStringList>>("others");
        QTest::addColumn<QList<int>>("order");  // dealt label indexes: 3 is the extra "ma", 4 the extra "psa"
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QString>("judged");
        const int incomplete = int(Round::Verdict::Incomplete);
        const int wrong = int(Round::Verdict::Wrong);
        const int right = int(Round::Verdict::Right);
        const QList<QStringList> none;
        const QList<QStringList> cat{{"kota", "ma", "Ala"}};
        QTest::newRow("the sentence's own ma") << none << QList<int>{0, 1, 2} << right << "Ala    ma    kota.    ";
        QTest::newRow("the extra ma") << none << QList<int>{0, 3, 2} << right << "Ala    ma    kota.    ";
        QTest::newRow("the extra ma, another order") << cat << QList<int>{2, 3, 0} << right << "Kota    ma    Ala.    ";
        QTest::newRow("both ma") << none << QList<int>{0, 3, 1, 2} << wrong << "";
        QTest::newRow("the other extra word") << none << QList<int>{0, 4, 2} << wrong << "";
        QTest::newRow("the extra ma in a wrong place") << none << QList<int>{3, 0, 2} << wrong << "";
        QTest::newRow("a word still outside") << none << QList<int>{0, 3} << incomplete << "";
    }
    void extraWordReadingAsASentenceWord()
    {
        QFETCH(QList<QStringList>, others);
        QFETCH(QList<int>, order);
        QFETCH(int, verdict);
        QFETCH(QString, judged);
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        std::mt19937 generator(8);
        Round round;
        const QStringList captions =
            round.deal(picture, extrasOf({"ma", "psa"}, others), Round::Captions::AsWritten, generator);
        QCOMPARE(captions.mid(3), (QStringList{"ma", "psa"}));
        QCOMPARE(captions.at(1), QStringLiteral("ma"));
        QList<PlacedLabel> labels = allDealt(round, captions);
        placeDealt(labels, round, order);
        QCOMPARE(int(round.judge(labels, picture)), verdict);
        QCOMPARE(round.solved(), verdict == int(Round::Verdict::Right));
        QCOMPARE(round.judgedSentence(), judged);
    }

    // The help reads the strip the same way: after "Ala" either "ma" may
    // come next, and the extra "ma" placed there stays.
    void extraWordReadingAsASentenceWordInTheHelp()
    {
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        std::mt19937 generator(8);
        Round round;
        const QStringList captions =
            round.deal(picture, extrasOf({"ma", "psa"}), Round::Captions::AsWritten, generator);
        const QList<int> dealt = round.dealtLabels();
        QList<PlacedLabel> labels = allDealt(round, captions);
        placeDealt(labels, round, {0});
        QList<int> both{dealt[1], dealt[3]};
        std::sort(both.begin(), both.end());
        QCOMPARE(round.nextRightWords(labels), both);
        labels = allDealt(round, captions);
        placeDealt(labels, round, {0, 3});
        QCOMPARE(round.rightBeginning(labels), 2);
        QVERIFY(round.wordsToSendBack(labels, dealt[3]).isEmpty());
        QCOMPARE(round.nextRightWords(labels), QList<int>{dealt[2]});
        labels = allDealt(round, captions);
        placeDealt(labels, round, {0, 4});
        QCOMPARE(round.wordsToSendBack(labels, dealt[4]), QList<int>{dealt[4]});
    }

    void otherOrders_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QList<QStringList>>("others");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("inOther");
        QTest::addColumn<QString>("judged");
        const QList<QStringList> milk{{"Mleko", "pije", "kot"}};
        // With another order to allow for, the captions lose the full stop and the first word its
        // capital, so they do not tell one order from the other. "Ala" below keeps its capital
        // because the other order writes it so.
        const QStringList milkCaptions{"kot", "pije", "mleko"};
        // The captions are bare, but the judged sentence is written properly for the order found:
        // a capital at the start and a full stop at the end.
        QTest::newRow("the other order") << "Kot pije mleko.jpg" << milk << milkCaptions << QList<int>{2, 1, 0}
                                         << true << true << "Mleko    pije    kot.    ";
        // The sentence's own order stays right beside the other one and is not reported as the
        // other.
        QTest::newRow("the sentence's own order") << "Kot pije mleko.jpg" << milk << milkCaptions
                                                  << QList<int>{0, 1, 2} << true << false
                                                  << "Kot    pije    mleko.    ";
        QTest::newRow("neither") << "Kot pije mleko.jpg" << milk << milkCaptions << QList<int>{1, 0, 2} << false
                                 << false << "";
        // A name keeps its capital: no order writes it small.
        QTest::newRow("a name") << "Ala ma kota.jpg" << QList<QStringList>{{"kota", "ma", "Ala"}}
                                << QStringList{"Ala", "ma", "kota"} << QList<int>{2, 1, 0} << true << true
                                << "Kota    ma    Ala.    ";
        // Only the numbers before the equals sign change places; five words give gaps of three
        // spaces, and no full stop is added.
        QTest::newRow("equals sign, no full stop") << "2 + 3 = 5.jpg" << QList<QStringList>{{"3", "+", "2", "=", "5"}}
                                                   << QStringList{"2", "+", "3", "=", "5"}
                                                   << QList<int>{2, 1, 0, 3, 4} << true << true
                                                   << "3   +   2   =   5   ";
    }
    void otherOrders()
    {
        QFETCH(QString, picture);
        QFETCH(QList<QStringList>, others);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, order);
        QFETCH(bool, right);
        QFETCH(bool, inOther);
        QFETCH(QString, judged);
        std::mt19937 generator(9);
        Round round;
        QCOMPARE(round.deal(picture, extrasOf({}, others), Round::Captions::AsWritten, generator), captions);
        QList<PlacedLabel> labels = allDealt(round, captions);
        placeDealt(labels, round, order);
        QCOMPARE(round.judge(labels, picture) == Round::Verdict::Right, right);
        // This has to be false both for the sentence's own order and for an arrangement that is
        // not right at all.
        QCOMPARE(round.solvedInOtherOrder(), inOther);
        QCOMPARE(round.judgedSentence(), judged);
    }

    // NoGiveaways takes the capital and the full stop off the captions whether or not another
    // order exists. AsWritten would deal "Ala", "ma", "kota." for the first row.
    void noGiveaways_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QList<QStringList>>("others");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("judged");
        QTest::newRow("a sentence") << "Ala ma kota.jpg" << QList<QStringList>{} << QStringList{"ala", "ma", "kota"}
                                    << "Ala    ma    kota.    ";
        QTest::newRow("one word") << "Kot.jpg" << QList<QStringList>{} << QStringList{"kot"} << "Kot.    ";
        QTest::newRow("equals sign") << "2 + 2 = 4.jpg" << QList<QStringList>{}
                                     << QStringList{"2", "+", "2", "=", "4"} << "2   +   2   =   4   ";
        // Even a name is written small here, though the other order spells it "Ala" and AsWritten
        // would keep that capital.
        QTest::newRow("with another order") << "Ala ma kota.jpg" << QList<QStringList>{{"kota", "ma", "Ala"}}
                                            << QStringList{"ala", "ma", "kota"} << "Ala    ma    kota.    ";
    }
    void noGiveaways()
    {
        QFETCH(QString, picture);
        QFETCH(QList<QStringList>, others);
        QFETCH(QStringList, captions);
        QFETCH(QString, judged);
        std::mt19937 generator(6);
        Round round;
        QCOMPARE(round.deal(picture, extrasOf({}, others), Round::Captions::NoGiveaways, generator), captions);
        QList<PlacedLabel> labels = allDealt(round, captions);
        // The indexes 0, 1, 2 and so on put the words in the sentence's own order.
        QList<int> own;
        for (int i = 0; i < round.wordCount(); ++i)
            own << i;
        placeDealt(labels, round, own);
        QCOMPARE(round.judge(labels, picture), Round::Verdict::Right);
        // The judged sentence has its capital and full stop back, although no label shows them.
        QCOMPARE(round.judgedSentence(), judged);
    }

    // The strip's right beginning, the words that may come next, and what
    // goes back in errorless play, for "Ala ma kota." with the other order
    // "kota ma Ala" and the extra words "pies" (3) and "biega" (4).
    void rightBeginnings_data()
    {
        QTest::addColumn<QList<int>>("strip");  // dealt label indexes, left to right
        QTest::addColumn<int>("placed");        // the index placed last
        QTest::addColumn<int>("beginning");
        QTest::addColumn<QList<int>>("next");   // indexes that may come next
        QTest::addColumn<QList<int>>("back");   // indexes that go back
        // Nothing is placed yet, so the first word of either order may come: "Ala" (0) or "kota"
        // (2).
        QTest::newRow("empty strip") << QList<int>{} << -1 << 0 << QList<int>{0, 2} << QList<int>{};
        QTest::newRow("the first word") << QList<int>{0} << 0 << 1 << QList<int>{1} << QList<int>{};
        QTest::newRow("the other order's first word") << QList<int>{2} << 2 << 1 << QList<int>{1} << QList<int>{};
        // No word may come next while a wrong one stands in the strip: "kota" after "Ala" begins
        // neither order, so it must go back first.
        QTest::newRow("a wrong word placed after a right one") << QList<int>{0, 2} << 2 << 1 << QList<int>{}
                                                               << QList<int>{2};
        QTest::newRow("an extra word") << QList<int>{0, 3} << 3 << 1 << QList<int>{} << QList<int>{3};
        // Neither order starts with "ma", so the right beginning is 0. Taking out the word placed
        // last leaves "Ala", which is right, so only "ma" goes back although both words count as
        // wrong.
        QTest::newRow("a word put in front") << QList<int>{1, 0} << 1 << 0 << QList<int>{} << QList<int>{1};
        // "ma" taken out of "Ala ma kota": "kota" no longer fits.
        QTest::newRow("a word taken out of the middle") << QList<int>{0, 2} << 1 << 1 << QList<int>{}
                                                        << QList<int>{2};
        // Taking out "ma" would still leave "Ala kota", which begins neither order, so everything
        // after the right beginning goes back, not just the word placed last.
        QTest::newRow("wrong from the second word on") << QList<int>{0, 2, 1} << 1 << 1 << QList<int>{}
                                                       << QList<int>{2, 1};
        // "kota ma" follows the other order, so the next word is "Ala" and not a word of the
        // sentence's own order.
        QTest::newRow("two right words of the other order") << QList<int>{2, 1} << 1 << 2 << QList<int>{0}
                                                            << QList<int>{};
    }
    void rightBeginnings()
    {
        QFETCH(QList<int>, strip);
        QFETCH(int, placed);
        QFETCH(int, beginning);
        QFETCH(QList<int>, next);
        QFETCH(QList<int>, back);
        const QString picture = QStringLiteral("Ala ma kota.jpg");
        std::mt19937 generator(13);
        Round round;
        const QStringList captions = round.deal(picture, extrasOf({"pies", "biega"}, {{"kota", "ma", "Ala"}}),
                                                Round::Captions::AsWritten, generator);
        QList<PlacedLabel> labels = allDealt(round, captions);
        placeDealt(labels, round, strip);
        const QList<int> dealt = round.dealtLabels();
        // The rows speak of dealt indexes because the label numbers depend on the draw; this turns
        // indexes into label numbers and keeps their order.
        auto labelsOf = [&](const QList<int> &indexes) {
            QList<int> out;
            for (int i : indexes)
                out << dealt[i];
            return out;
        };
        // No judge() is needed before these calls: they work from the list of labels they are
        // given.
        QCOMPARE(round.rightBeginning(labels), beginning);
        QList<int> nextLabels = labelsOf(next);
        // The next words are expected by rising label number, which need not follow the order of
        // the dealt indexes.
        std::sort(nextLabels.begin(), nextLabels.end());
        QCOMPARE(round.nextRightWords(labels), nextLabels);
        // Every word from the first misfit to the end of the strip counts as wrong, listed left to
        // right.
        QCOMPARE(round.wrongWords(labels), labelsOf(strip.mid(beginning)));
        // 0 is passed when nothing has been placed, as no label has that number.
        QCOMPARE(round.wordsToSendBack(labels, placed >= 0 ? dealt[placed] : 0), labelsOf(back));
    }

    void aPlainRoundIsRightInItsOwnOrderOnly()
    {
        // Without a data file the beginnings follow the sentence alone.
        const QString picture = QStringLiteral("To jest piłka.jpg");
        std::mt19937 generator(2);
        Round round;
        const QStringList words = round.deal(picture, generator);
        QList<PlacedLabel> labels = dealtLabels(round, words);
        // "To" is the only possible start here, where a second order could have offered another.
        QCOMPARE(round.nextRightWords(labels), QList<int>{round.labelForWord(0)});
        place(labels, round, 1, 10);
        QCOMPARE(round.rightBeginning(labels), 0);
        // The call only names the label to send back. The list is not changed, so "jest" still
        // stands at 10 for the steps below.
        QCOMPARE(round.wordsToSendBack(labels, round.labelForWord(1)), QList<int>{round.labelForWord(1)});
        // Putting "To" at 5, left of "jest" at 10, mends the beginning without moving "jest";
        // "piłka." at 300 then completes all three words.
        place(labels, round, 0, 5);
        place(labels, round, 2, 300);
        QCOMPARE(round.rightBeginning(labels), 3);
        QVERIFY(round.wrongWords(labels).isEmpty());
    }
};

// The tests run without an application object, as labels are plain data here and no window or
// event loop is used.
QTEST_APPLESS_MAIN(TestRunda)
#include "tst_round.moc"
