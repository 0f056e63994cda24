// The answer check after every drop, and the reward: the strip read left
// to right, the right order shown as one sentence 700 ms later with the
// reward sound, the wrong order answered with the wrong-answer sound.

#include "running_exercise.h"
#include "fake_platform.h"
#include "answer_text.h"
#include "sentence.h"

#include <QtTest>

using namespace zd;
using namespace zd::test;

using zd::test::Exercise;
using zd::test::FakePlatformScope;

// Drives a running exercise with simulated drops and checks the verdict, the sounds, the buttons
// and the sentence shown afterwards. A test builds an Exercise for one picture name, drops words
// through arrange, dropAt or drag, and reads the round, the timer TimerOrderOk and the recording
// fake platform. A right order marks the round solved at once, but the sentence and the reward
// come only when the timer ticks, so checks made before and after the tick differ. The fake is
// shared by the whole class and is cleared before each run. Words are numbered from 1 in sentence
// order, whichever label carries them.
class TestOdpowiedz : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    // Held as a member so that the directory outlives the test functions; QTemporaryDir removes it
    // when the test object is destroyed.
    QTemporaryDir temp;

    // Deals the sentence again, with other seeds, until the labels drawn
    // satisfy `wanted`, so that a case that depends on the random labels
    // is tried for certain.
    template <typename Wanted>
    static bool dealUntil(Exercise &e, const QString &picture, Wanted wanted)
    {
        // Tries seeds 1 to 199 and stops at the first deal that satisfies the predicate, leaving
        // that deal in place. False means no seed gave the wanted labels, so callers wrap the call
        // in QVERIFY rather than run the case on an unsuitable deal.
        for (unsigned seed = 1; seed < 200; ++seed) {
            for (int n = 1; n <= 20; ++n) {
                // The labels of the previous deal are hidden and sent home first, so each try
                // starts from the same state whichever labels the last one used.
                e.w->wordLabel(n)->hide();
                e.w->wordLabel(n)->move(e.w->homePlace(n).x(), e.w->homePlace(n).y());
            }
            e.w->seedGenerator(seed);
            e.w->SentenceToLabels(picture);
            if (wanted(*e.w))
                return true;
        }
        return false;
    }

    // Label1 matters because the finished sentence is shown on it: it may have been one of the
    // dropped words or an unused, hidden label, and both cases have to work.
    static bool label1CarriesAWord(const TFOperacje &w)
    {
        // Word numbers here start at 1, while labelForWord takes an index from 0, hence the k - 1.
        // The labels themselves are numbered from 1 to 20.
        for (int k = 1; k <= w.round().wordCount(); ++k) {
            if (w.round().labelForWord(k - 1) == 1)
                return true;
        }
        return false;
    }

    static bool dragHandlersAttached(TEtykieta *label) { return label->isDraggable(); }

    // Every word of the sentence lies in the strip.
    static bool allWordsInStrip(const Exercise &e)
    {
        // Uses the window's own InStrip, word by word; a single word outside is enough for false.
        for (int k = 1; k <= e.w->round().wordCount(); ++k) {
            if (!e.w->InStrip(e.word(k)))
                return false;
        }
        return true;
    }

private slots:
    void initTestCase()
    {
        // Checked before TEMP is pointed at the directory, since an invalid QTemporaryDir has no
        // usable path. Qt Test runs this function before the others, so the variable is set before
        // an Exercise is built.
        QVERIFY(temp.isValid());
        qputenv("TEMP", QFile::encodeName(temp.path()));
    }

    // Qt Test calls this before each data row as well as each plain test, so beep counts and
    // played sounds below belong to one row alone.
    void init() { fake->clear(); }

    // The rows sit on both sides of each step: 1 to 3 words take four spaces, 4 to 6 take three, 7
    // and more take two. Zero and negative counts also give two.
    void gapTable_data()
    {
        QTest::addColumn<int>("wordCount");
        QTest::addColumn<QString>("gap");
        QTest::newRow("0") << 0 << "  ";
        QTest::newRow("-1") << -1 << "  ";
        QTest::newRow("1") << 1 << "    ";
        QTest::newRow("3") << 3 << "    ";
        QTest::newRow("4") << 4 << "   ";
        QTest::newRow("6") << 6 << "   ";
        QTest::newRow("7") << 7 << "  ";
        QTest::newRow("20") << 20 << "  ";
    }

    void gapTable()
    {
        QFETCH(int, wordCount);
        QFETCH(QString, gap);
        QCOMPARE(wordGap(wordCount), gap);
        const QStringList words{"Ala", "ma", "kota."};
        // The gap follows the count passed in, not the length of the list, so the same three words
        // serve each row. The gap also follows the last word: with 4 the result is "Ala   ma
        // kota.   ".
        QCOMPARE(arrangedText(words, wordCount), "Ala" + gap + "ma" + gap + "kota." + gap);
    }

    void comparisonAndExpectedTexts()
    {
        // For judging, one space follows each word, the last included, whatever gap is used for
        // display. The expected text is built from the picture's file name in the same form, so
        // the two can be compared directly.
        QCOMPARE(comparisonText({"To", "jest", "piłka."}), QStringLiteral("To jest piłka. "));
        QCOMPARE(expectedAnswer(QStringLiteral("To jest piłka.jpg")), QStringLiteral("To jest piłka. "));
        // With an equals sign in the name no full stop is added: "2 + 2 = 4.jpg" gives "2 + 2 = 4
        // ", whereas "To jest piłka.jpg" ends in "piłka. ".
        QCOMPARE(comparisonText({"2", "+", "2", "=", "4"}), expectedAnswer(QStringLiteral("2 + 2 = 4.jpg")));
        // The comparison is exact: a small first letter or an "l" in place of "ł" makes the answer
        // wrong.
        QVERIFY(comparisonText({"to", "jest", "piłka."}) != expectedAnswer(QStringLiteral("To jest piłka.jpg")));
        QVERIFY(comparisonText({"To", "jest", "pilka."}) != expectedAnswer(QStringLiteral("To jest piłka.jpg")));
    }

    // Each row sets where the first word lies and how far apart the words are, because the place
    // of the shown sentence is worked out from the leftmost word and then kept between the strip's
    // side edges.
    void rightAnswerIsRewarded_data()
    {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<bool>("label1CarriesWord");
        QTest::addColumn<int>("firstLeft");  // below 0: that far left of the strip's left edge
        QTest::addColumn<int>("gap");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("pulledBack");
        QTest::newRow("Label1 carries a word") << "To jest piłka.jpg" << true << 120 << 40
                                               << "To    jest    piłka.    " << false;
        QTest::newRow("Label1 carries none") << "To jest piłka.jpg" << false << 120 << 40
                                             << "To    jest    piłka.    " << false;
        // The leftmost word with its reference point on the left edge: the
        // sentence starts 10 pixels farther right.
        QTest::newRow("from the left edge") << "To jest piłka.jpg" << false << -10 << 40
                                            << "To    jest    piłka.    " << false;
        // Words packed tight far right: the sentence with its gaps would
        // stick out, and is pulled back into the strip.
        QTest::newRow("from far right") << "Ala ma kota i psa.jpg" << false << 700 << 4
                                        << "Ala   ma   kota   i   psa.   " << true;
        // A space before the first word is no word: the two words solve it.
        QTest::newRow("a space before the name") << " Kot śpi.jpg" << false << 120 << 40
                                                 << "Kot    śpi.    " << false;
    }

    void rightAnswerIsRewarded()
    {
        QFETCH(QString, picture);
        QFETCH(bool, label1CarriesWord);
        QFETCH(int, firstLeft);
        QFETCH(int, gap);
        QFETCH(QString, shown);
        QFETCH(bool, pulledBack);
        Exercise e(picture);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // Dealing again changes which label carries which word, so this comes before the
        // arrangement, and the words are looked up by number afterwards.
        QVERIFY(dealUntil(e, picture, [&](const TFOperacje &t) { return label1CarriesAWord(t) == label1CarriesWord; }));
        QList<int> order;
        for (int k = 1; k <= w.round().wordCount(); ++k)
            order << k;
        // A negative value is an offset from the strip's left edge, so -10 puts the first word 10
        // pixels to the left of "ll", wherever that edge stands.
        const int left = firstLeft < 0 ? control<TShape>(w, "ll")->x() + firstLeft : firstLeft;
        e.arrange(order, left, gap);
        const int leftmost = e.word(1)->x();
        // Makes sure the word landed exactly where asked; the expected place of the sentence is
        // computed from this value further down.
        QCOMPARE(leftmost, left);

        // At once: solved, the beep after the snap beeps; the words still there.
        QVERIFY(w.round().solved());
        // One beep per word: for three words, two snap beeps and then the answer's beep, which
        // takes the place of a snap beep on the last drop.
        QCOMPARE(fake->beeps(), w.round().wordCount());
        QVERIFY(control<TTimer>(w, "TimerOrderOk")->isActive());
        QVERIFY(fake->soundVoice.played.isEmpty());
        // Moving on stays blocked during the wait and is allowed once the sentence is shown.
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        for (int k = 1; k <= w.round().wordCount(); ++k)
            QVERIFY(!e.word(k)->isHidden());

        // 700 ms later: the sentence on Label1, on the snap line.
        QTRY_COMPARE(w.wordLabel(1)->text(), shown);
        // The preceding check polls until the text appears, so the timer's delay has passed by
        // now. An inactive timer shows that it does not go on to tick again.
        QVERIFY(!control<TTimer>(w, "TimerOrderOk")->isActive());
        QVERIFY(!w.wordLabel(1)->isHidden());
        QCOMPARE(w.wordLabel(1)->y(), control<TShape>(w, "ltrim")->y());
        // The whole sentence is on Label1, so a word label still visible would show part of it
        // twice.
        for (int n = 2; n <= 20; ++n)
            QVERIFY2(w.wordLabel(n)->isHidden(), qPrintable(QStringLiteral("Label%1 hidden").arg(n)));
        QVERIFY(w.wordLabel(1)->x() >= control<TShape>(w, "ll")->x());
        QVERIFY(w.wordLabel(1)->x() + w.wordLabel(1)->width() <= control<TShape>(w, "lp")->x());
        // A word less than 10 pixels right of the edge moves the start 10 pixels right. For the
        // row with -10, the word is at ll - 10 and the sentence starts exactly at ll.
        const int start = leftmost < control<TShape>(w, "ll")->x() + 10 ? leftmost + 10 : leftmost;
        // Checks the row's own claim against the real text width, which depends on the font: the
        // sentence must overrun the right edge exactly in the row that expects it to be pulled
        // back.
        QCOMPARE(start + w.wordLabel(1)->width() > control<TShape>(w, "lp")->x(), pulledBack);
        if (pulledBack)
            QCOMPARE(w.wordLabel(1)->x() + w.wordLabel(1)->width(), control<TShape>(w, "lp")->x());
        else
            QCOMPARE(w.wordLabel(1)->x(), start);  // where the leftmost word was, off the edge
        QVERIFY(control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(control<QPushButton>(w, "BPomin")->isHidden());
        QVERIFY(!control<QPushButton>(w, "BGraj")->isHidden());
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
        // Unchanged since the drop: showing the sentence plays the reward but adds no beep.
        QCOMPARE(fake->beeps(), w.round().wordCount());

        // The solved sentence can no longer be dragged; leaving it still
        // restores its colour.
        QVERIFY(!dragHandlersAttached(w.wordLabel(1)));
        // The colour is set by hand so that the leave event has something to undo; without it the
        // colour check could pass with no handler at work.
        w.wordLabel(1)->setFontColor(Qt::red);
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(w.wordLabel(1), &leave);
        QCOMPARE(w.wordLabel(1)->fontColor(), w.palette().color(QPalette::WindowText));
        QCOMPARE(w.wordLabel(1)->cursor().shape(), Qt::ArrowCursor);
        const QPoint at = w.wordLabel(1)->pos();
        // This drag would carry a draggable word out of the strip. The unchanged position, sound
        // count and beep count show that it neither moves the sentence nor starts another check.
        e.drag(w.wordLabel(1), QPoint(-80, -150));
        QCOMPARE(w.wordLabel(1)->pos(), at);
        QCOMPARE(fake->soundVoice.played.size(), 1);
        QCOMPARE(fake->beeps(), w.round().wordCount());
        // Another word label keeps its handlers.
        QVERIFY(dragHandlersAttached(w.wordLabel(2)));
    }

    // The lists name words from left to right: {2, 1, 3} lays out "jest To piłka.". The rows put
    // the fault at the start, at the end and in the whole order.
    void wrongOrder_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("two swapped") << QList<int>{2, 1, 3};
        QTest::newRow("last two swapped") << QList<int>{1, 3, 2};
        QTest::newRow("backwards") << QList<int>{3, 2, 1};
    }

    void wrongOrder()
    {
        QFETCH(QList<int>, order);
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // Noted before the drops because Label1 would take the sentence's text if the display came
        // by mistake.
        const QString label1Caption = w.wordLabel(1)->text();
        e.arrange(order);
        // The wrong-answer sound is there as soon as the last drop returns, unlike the reward,
        // which waits for the timer.
        QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
        QVERIFY(!w.round().solved());
        QVERIFY(!control<TTimer>(w, "TimerOrderOk")->isActive());
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        QCOMPARE(fake->beeps(), w.round().wordCount() - 1);  // the snap beeps only
        // Nothing is shown later: the words stay where they were dropped.
        QList<QPoint> places;
        for (int k = 1; k <= w.round().wordCount(); ++k)
            places << e.word(k)->pos();
        // Longer than the 700 ms of the right answer, so a display started by mistake would have
        // happened by the time the places are compared.
        QTest::qWait(900);
        for (int k = 1; k <= w.round().wordCount(); ++k) {
            QCOMPARE(e.word(k)->pos(), places[k - 1]);
            QVERIFY(!e.word(k)->isHidden());
        }
        QCOMPARE(w.wordLabel(1)->text(), label1Caption);
        QCOMPARE(fake->soundVoice.played.size(), 1);
    }

    // A wrong verdict does not close the round: one further drop is judged afresh, with the whole
    // strip read again and no reset in between.
    void rearrangedAfterWrongOrder()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        e.arrange({2, 1, 3});
        QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
        // "To" moved in front of "jest".
        e.dropAt(e.word(1), e.inStrip(5));
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("To    jest    piłka.    "));
        // Both sounds in order: the first from the wrong arrangement, the reward from the
        // corrected one.
        QCOMPARE(fake->soundVoice.names(), (QStringList{e.wrongSound, e.rewardSound}));
    }

    void sameCaptionsAreInterchangeable_data()
    {
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("as dealt") << QList<int>{1, 2, 3, 4, 5};
        // Words 2 and 4 are both "ma", so the order 1, 4, 3, 2, 5 still reads "Ala ma kota ma
        // psa.". The check goes by the text, not by which label carries it.
        QTest::newRow("the two 'ma' swapped") << QList<int>{1, 4, 3, 2, 5};
    }

    void sameCaptionsAreInterchangeable()
    {
        QFETCH(QList<int>, order);
        Exercise e(QStringLiteral("Ala ma kota ma psa.jpg"));
        QVERIFY(e.exposed);
        QCOMPARE(e.word(2)->text(), e.word(4)->text());
        e.arrange(order);
        QVERIFY(e.w->round().solved());
        // Empty means that no wrong-answer sound was played; the reward is not due yet, as the
        // timer has not ticked.
        QVERIFY(fake->soundVoice.played.isEmpty());
    }

    void sameLeftIsReadLowerLabelFirst_data()
    {
        QTest::addColumn<bool>("firstWordOnLowerLabel");
        QTest::newRow("first word on the lower label") << true;
        QTest::newRow("first word on the higher label") << false;
    }

    // A tie in the left position is settled by label number. With "Ala" on the lower label the
    // strip reads "Ala ma." and is solved; with "ma." on the lower label the same places read the
    // wrong way round.
    void sameLeftIsReadLowerLabelFirst()
    {
        QFETCH(bool, firstWordOnLowerLabel);
        const QString picture = QStringLiteral("Ala ma.jpg");
        Exercise e(picture);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        QVERIFY(dealUntil(e, picture, [&](const TFOperacje &t) {
            return (t.round().labelForWord(0) < t.round().labelForWord(1)) == firstWordOnLowerLabel;
        }));
        // Both words at the same Left, one below the other (no snapping).
        control<QCheckBox>(e.par, "CBGrid")->setChecked(false);
        // Snapping is off here because it would put both words on the one snap line and undo the
        // difference in height.
        e.dropAt(e.word(1), e.inStrip(300));
        e.dropAt(e.word(2), e.inStrip(300) + QPoint(0, 40));
        QCOMPARE(w.round().solved(), firstWordOnLowerLabel);
        QCOMPARE(fake->soundVoice.names(), firstWordOnLowerLabel ? QStringList{} : QStringList{e.wrongSound});
        // One pixel farther left settles it.
        e.dropAt(e.word(1), e.inStrip(299));
        // At 299 against 300 "Ala" is read first whichever label it has, so the row that was
        // judged wrong is solved as well.
        QVERIFY(w.round().solved());
    }

    // The reading order comes from the left position alone: height within the strip plays no part,
    // even when two words nearly cover each other's horizontal range.
    void wordsAtDifferentHeights()
    {
        Exercise e(QStringLiteral("Kot pije mleko.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        control<QCheckBox>(e.par, "CBGrid")->setChecked(false);
        // "pije" lies lower than both others; "mleko." lies above it,
        // starting two pixels farther right.
        e.dropAt(e.word(1), QPoint(100, control<TShape>(w, "lg")->y() - 8));
        e.dropAt(e.word(2), QPoint(300, control<TShape>(w, "ld")->y() - 12));
        e.dropAt(e.word(3), QPoint(302, control<TShape>(w, "lg")->y() + 10));
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Kot    pije    mleko.    "));
        // The sentence takes its left from the leftmost word, 100, but its height from the snap
        // line, even though snapping was off and "Kot" lay higher.
        QCOMPARE(w.wordLabel(1)->pos(), QPoint(100, control<TShape>(w, "ltrim")->y()));
    }

    void oneWordSolvesOnItsFirstDrop()
    {
        Exercise e(QStringLiteral("Kot.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // With one word the first drop in the strip is also the last, so it goes straight to the
        // check.
        QCOMPARE(int(w.round().wordCount()), 1);
        e.dropAt(e.word(1), QPoint(500, control<TShape>(w, "lg")->y() - 200));  // not yet in the strip
        QVERIFY(!w.round().solved());
        e.dropAt(e.word(1), e.inStrip(500));
        QVERIFY(w.round().solved());
        // The word still settles on the snap line although its drop gives the answer's beep and
        // not the snap beep.
        QCOMPARE(e.word(1)->y(), control<TShape>(w, "ltrim")->y());
        QCOMPARE(fake->beeps(), 1);  // the answer's beep; no snap beep
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Kot.    "));
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
    }

    void sentenceWithEqualsSign()
    {
        Exercise e(QStringLiteral("2 + 2 = 4.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // Confirms that the last word carries no full stop, as the name contains an equals sign.
        QCOMPARE(e.word(5)->text(), QStringLiteral("4"));
        e.arrange({1, 2, 3, 4, 5});
        QVERIFY(w.round().solved());
        // Five words fall in the range from 4 to 6, hence gaps of three spaces.
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("2   +   2   =   4   "));
    }

    // The beep and the reward are switched separately, so all four combinations are tried.
    void silences_data()
    {
        QTest::addColumn<bool>("beep");
        QTest::addColumn<bool>("noAward");
        QTest::newRow("beep and reward") << true << false;
        QTest::newRow("no beep") << false << false;
        QTest::newRow("no reward") << true << true;
        QTest::newRow("silent altogether") << false << true;
    }

    void silences()
    {
        QFETCH(bool, beep);
        QFETCH(bool, noAward);
        Exercise e(QStringLiteral("Ala ma.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        control<QCheckBox>(e.par, "CBBeep")->setChecked(beep);
        control<QRadioButton>(e.par, "RBNoAward")->setChecked(noAward);
        e.arrange({1, 2});
        QVERIFY(w.round().solved());
        QCOMPARE(fake->beeps(), beep ? 2 : 0);  // one snap beep, one answer beep
        // Waits for the timer and not for a sound, since in the silent rows no sound marks the end
        // of the wait.
        QTRY_VERIFY(!control<TTimer>(w, "TimerOrderOk")->isActive());
        QCOMPARE(w.wordLabel(1)->text(), QStringLiteral("Ala    ma.    "));
        QCOMPARE(fake->soundVoice.names(), noAward ? QStringList{} : QStringList{e.rewardSound});
        QCOMPARE(fake->beeps(), beep ? 2 : 0);
        // Holds in each row: the way to the next picture opens after the display whether or not a
        // reward was played.
        QVERIFY(control<QPushButton>(w, "BDalej")->isEnabled());
    }

    void missingSoundFiles_data()
    {
        QTest::addColumn<bool>("dalejBefore");
        QTest::addColumn<bool>("folder");
        QTest::newRow("no file, button off") << false << false;
        QTest::newRow("no file, button on") << true << false;
        // A folder named like the sound file exists on disk but cannot be played, so a plain test
        // for existence would not be enough.
        QTest::newRow("a folder of that name") << true << true;
    }

    void missingSoundFiles()
    {
        QFETCH(bool, dalejBefore);
        QFETCH(bool, folder);
        Exercise e(QStringLiteral("Ala ma.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // Removed after the Exercise is built, so the window is already running when the sounds
        // are looked for.
        QFile::remove(e.wrongSound);
        QFile::remove(e.rewardSound);
        if (folder) {
            QDir(e.folder).mkdir(QStringLiteral("zle.wav"));
            QDir(e.folder).mkdir(QStringLiteral("oklaski.wav"));
        }
        e.dropAt(e.word(2), e.inStrip(100));
        // Set by hand between the two drops so that the wrong answer meets the button in both
        // states and can be seen to leave it alone.
        control<QPushButton>(w, "BDalej")->setEnabled(dalejBefore);
        // The wrong order: no signal at all, the button as it was.
        e.dropAt(e.word(1), e.inStrip(400));
        // "ma." lies at 100 and "Ala" at 400, so the strip reads "ma. Ala".
        QVERIFY(!w.round().solved());
        QVERIFY(fake->soundVoice.played.isEmpty());
        QCOMPARE(fake->beeps(), 1);  // the first word's snap beep
        QCOMPARE(control<QPushButton>(w, "BDalej")->isEnabled(), dalejBefore);
        // The right order: the beep, and no reward to play.
        e.dropAt(e.word(1), e.inStrip(10));
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Ala    ma.    "));
        QVERIFY(fake->soundVoice.played.isEmpty());
        // One snap beep from the first drop, none from the wrong order, one from the right answer.
        QCOMPARE(fake->beeps(), 2);
    }

    // The verdict is kept once given: taking a word out during the wait frees the next-picture
    // button but cancels neither the solved state nor the pending display.
    void wordOutAfterRightAnswer()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        e.arrange({1, 2, 3});
        QVERIFY(w.round().solved());
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        // Before the display, a word goes back out of the strip.
        e.drag(e.word(2), QPoint(0, -250));
        QVERIFY(!allWordsInStrip(e));
        QVERIFY(control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(w.round().solved());
        // The steps above must fit within the 700 ms. On a stalled machine this reports the real
        // cause instead of letting a later check fail misleadingly.
        QVERIFY2(control<TTimer>(w, "TimerOrderOk")->isActive(), "the wait ended before the step meant for it: the machine stalled for 700 ms");
        // The display still comes, with the arrangement judged right.
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("To    jest    piłka.    "));
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
    }

    void wrongDropDuringTheWaitShowsTheRightArrangement()
    {
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        e.arrange({1, 2, 3});
        QVERIFY(w.round().solved());
        QVERIFY(control<TTimer>(w, "TimerOrderOk")->isActive());
        // Within the wait "To" goes to the end: all words in, wrong order.
        e.dropAt(e.word(1), e.inStrip(700));
        // The last reading of the strip does hold the wrong order, which is what makes the later
        // text telling: it has to come from the arrangement judged earlier.
        QCOMPARE(w.round().arrangedSentence(), QStringLiteral("jest    piłka.    To    "));
        QCOMPARE(fake->soundVoice.names(), QStringList{e.wrongSound});
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(w.round().solved());
        QVERIFY2(control<TTimer>(w, "TimerOrderOk")->isActive(), "the wait ended before the step meant for it: the machine stalled for 700 ms");
        // The tick shows what was judged right, not the wrong order.
        QTRY_VERIFY(!control<TTimer>(w, "TimerOrderOk")->isActive());
        // Taken from the stored right answer; the strip itself still reads "jest piłka. To" when
        // the timer ticks.
        QCOMPARE(w.wordLabel(1)->text(), QStringLiteral("To    jest    piłka.    "));
        // The late wrong drop gets its own sound, and the reward earned before it still follows.
        QCOMPARE(fake->soundVoice.names(), (QStringList{e.wrongSound, e.rewardSound}));
        QVERIFY(control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(w.round().solved());
    }

    void newExerciseDuringTheWait_data()
    {
        QTest::addColumn<bool>("skip");
        QTest::newRow("skipped") << true;
        QTest::newRow("next picture, a word dragged out") << false;
    }

    void newExerciseDuringTheWait()
    {
        // The next exercise starts before the right answer was shown: the
        // answer belonged to the exercise that is gone, and the new words
        // stay to be arranged.
        QFETCH(bool, skip);
        Exercise e(QStringLiteral("Ala ma kota i psa.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        control<QCheckBox>(e.par, "CBNoRepeat")->setChecked(false);  // the one picture comes again
        e.arrange({1, 2, 3, 4, 5});
        QVERIFY(w.round().solved());
        QVERIFY(control<TTimer>(w, "TimerOrderOk")->isActive());
        // Two ways out of the solved exercise: the skip button is available during the wait, while
        // the next button has to be freed first by dragging a word out.
        if (skip) {
            QVERIFY(!control<QPushButton>(w, "BPomin")->isHidden());
            QTest::mouseClick(control<QPushButton>(w, "BPomin"), Qt::LeftButton);
        } else {
            e.drag(e.word(2), QPoint(0, -250));
            QVERIFY(control<QPushButton>(w, "BDalej")->isEnabled());
            QVERIFY2(control<TTimer>(w, "TimerOrderOk")->isActive(), "the wait ended before the step meant for it: the machine stalled for 700 ms");
            QTest::mouseClick(control<QPushButton>(w, "BDalej"), Qt::LeftButton);
        }
        // Starting the next exercise clears the verdict at once, though the old answer's timer may
        // still be due.
        QVERIFY(!w.round().solved());
        QTRY_VERIFY(!control<TTimer>(w, "TimerOrderOk")->isActive());
        // Leaves a little time after the timer has ended, so that a belated display or sound would
        // show up in the checks below.
        QTest::qWait(100);
        for (int k = 1; k <= w.round().wordCount(); ++k) {
            QVERIFY(!e.word(k)->isHidden());
            QVERIFY(!w.InStrip(e.word(k)));
        }
        QVERIFY(w.wordLabel(1)->text() != QStringLiteral("Ala   ma   kota   i   psa.   "));
        QVERIFY(dragHandlersAttached(w.wordLabel(1)));
        // Neither the abandoned answer nor the new deal plays anything.
        QVERIFY(fake->soundVoice.played.isEmpty());
        QVERIFY(!control<QPushButton>(w, "BDalej")->isEnabled());
        // The new arrangement is judged as usual.
        e.arrange({1, 2, 3, 4, 5});
        QVERIFY(w.round().solved());
        QTRY_COMPARE(w.wordLabel(1)->text(), QStringLiteral("Ala   ma   kota   i   psa.   "));
        // Exactly one reward over both exercises, and it belongs to the second.
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
    }

    void wordHeldWhileTheSentenceAppears()
    {
        const QString picture = QStringLiteral("To jest piłka.jpg");
        Exercise e(picture);
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        // Label1 must be free of words here: it becomes visible with the sentence, so if the held
        // word were on it, the wait for that word to be hidden would not end.
        QVERIFY(dealUntil(e, picture, [](const TFOperacje &t) { return !label1CarriesAWord(t); }));
        e.arrange({1, 2, 3});
        QVERIFY(w.round().solved());
        // The child picks up a word again and holds it until the words
        // give way to the sentence.
        TEtykieta *held = e.word(3);
        const QPoint start = e.grabPoint(held);
        QTest::mousePress(e.window(), Qt::LeftButton, {}, start);
        // A small move with the button down, so the word is being dragged and not merely pressed
        // when the timer ticks.
        QTest::mouseMove(e.window(), start + QPoint(8, 0));
        QVERIFY2(control<TTimer>(w, "TimerOrderOk")->isActive() && !held->isHidden(), "the wait ended before the step meant for it: the machine stalled for 700 ms");
        QTRY_VERIFY(held->isHidden());
        // The mouse goes on moving and is released after the label has vanished. That late end of
        // the drag must not disturb the shown sentence, play a second sound or take back the
        // solved state.
        QTest::mouseMove(e.window(), start + QPoint(16, 0));
        QTest::mouseRelease(e.window(), Qt::LeftButton, {}, start + QPoint(16, 0));
        QCOMPARE(w.wordLabel(1)->text(), QStringLiteral("To    jest    piłka.    "));
        QCOMPARE(fake->soundVoice.names(), QStringList{e.rewardSound});
        QVERIFY(control<QPushButton>(w, "BDalej")->isEnabled());
        QVERIFY(w.round().solved());
    }

    void shownLabelsAreTheDealtOnes()
    {
        // Only the labels dealt a word are shown (and so read by the check).
        Exercise e(QStringLiteral("To jest piłka.jpg"));
        QVERIFY(e.exposed);
        TFOperacje &w = *e.w;
        LabelSet dealt;
        for (int k = 1; k <= w.round().wordCount(); ++k)
            dealt.set(std::size_t(w.round().labelForWord(k - 1)));
        // Compares both ways: a label with a word must be visible, and a label without one must be
        // hidden. The set is indexed by label number, from 1.
        for (int n = 1; n <= 20; ++n)
            QCOMPARE(!w.wordLabel(n)->isHidden(), dealt.test(std::size_t(n)));
    }
};

// Supplies main with the application object that widgets need. The class with Q_OBJECT is defined
// in this source file, so its moc output is included after it.
QTEST_MAIN(TestOdpowiedz)
#include "tst_answer_check.moc"
