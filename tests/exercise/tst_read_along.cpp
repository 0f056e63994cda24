// Reading along: while the sentence's recording is heard, the word heard
// is lit in the strip or in the solved sentence, and a tap on a word in
// the strip says that word alone. The sound voice is the tests' fake: the
// test says how far its sound has been heard and runs the light's timer
// tick (TimerCzytanie) itself.

#include "running_exercise.h"
#include "fake_platform.h"
#include "picture_extras.h"

#include <QtTest>

using namespace zd;
using namespace zd::test;

namespace {

constexpr int kRate = 8000;

// A picture's sentence with its word timings, and the recording made to
// fit them: every sample of word i is 1000 * (i + 1), silence between.
struct TimedSentence {
    QString picture;
    QList<WordSpan> spans;
    int recordingMs = 0;
    QList<QStringList> otherOrders;
};

const TimedSentence kDuplicates{QStringLiteral("Ala ma psa i ma kota.jpg"),
                                {{100, 300}, {350, 500}, {550, 800}, {850, 950}, {1000, 1150}, {1200, 1500}},
                                1600,
                                {}};
const TimedSentence kOtherOrder{QStringLiteral("Kot pije mleko.jpg"),
                                {{50, 400}, {450, 800}, {900, 1300}},
                                1400,
                                {{QStringLiteral("Mleko"), QStringLiteral("pije"), QStringLiteral("kot")}}};

qint16 wordSample(int word) { return qint16(1000 * (word + 1)); }

// What the picture's files say of its timings.
enum class Timings { Fitting, None, OtherTake };

}  // namespace

Q_DECLARE_METATYPE(TimedSentence)
Q_DECLARE_METATYPE(Timings)

namespace {

// Writes the recording and the data file beside the picture in `folder`.
void writeTimedFiles(const QString &folder, const TimedSentence &s, Timings timings)
{
    const QString stem = QDir(folder).filePath(s.picture.chopped(4));
    // Another take: the recording is longer than the one the timings name.
    const int ms = s.recordingMs + (timings == Timings::OtherTake ? 300 : 0);
    std::vector<qint16> samples(std::size_t(kRate) * ms / 1000, 0);
    for (int i = 0; i < s.spans.size(); ++i) {
        for (int f = s.spans[i].startMs * kRate / 1000; f < s.spans[i].endMs * kRate / 1000; ++f)
            samples[std::size_t(f)] = wordSample(i);
    }
    if (!writeSoundFile(stem + QStringLiteral(".wav"), samples, kRate, 1, SF_FORMAT_WAV | SF_FORMAT_PCM_16))
        qFatal("cannot write the recording");
    PictureExtras extras;
    extras.otherOrders = s.otherOrders;
    if (timings != Timings::None)
        extras.wordTimings = WordTimings{s.recordingMs, s.spans};
    if (extras.isEmpty())
        return;
    QFile file(stem + QStringLiteral(".json"));
    const QByteArray bytes = serializePictureExtras(extras);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write the data file");
}

// An exercise of the sentence, its files written before the window shows.
std::unique_ptr<Exercise> timedExercise(const TimedSentence &s, bool readAlong, Timings timings = Timings::Fitting)
{
    return std::make_unique<Exercise>(s.picture, [&](Windows &windows) {
        windows.options.setReadAlong(readAlong);
        writeTimedFiles(windows.pictures.directory(), s, timings);
    });
}

QString recordingOf(const Exercise &e, const TimedSentence &s)
{
    return QDir(e.folder).filePath(s.picture.chopped(4) + QStringLiteral(".wav"));
}

// The labels that carry a reading mark.
QList<TEtykieta *> marked(const Exercise &e)
{
    QList<TEtykieta *> out;
    for (int k = 1; k <= 20; ++k) {
        if (e.w->wordLabel(k)->hasReadingMark())
            out.append(e.w->wordLabel(k));
    }
    return out;
}

// The label as drawn shows the reading mark's colour behind its letters.
bool showsMarker(TEtykieta *label)
{
    const QImage image = label->grab().toImage();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.red() > 240 && qAbs(c.green() - 0xD8) < 12 && c.blue() < 0x70)
                return true;
        }
    }
    return false;
}

bool readingTimerRuns(const Exercise &e)
{
    const auto *timer = e.w->findChild<QTimer *>(QStringLiteral("TimerCzytanie"));
    return timer && timer->isActive();
}

}  // namespace

class TestReadAlong : public QObject {
    Q_OBJECT
    FakePlatformScope fake;

    // The sound heard `ms` into it, and the light's tick that follows.
    void hear(Exercise &e, qint64 ms)
    {
        fake->soundVoice.heard = ms;
        runHandler(e.w, "TimerCzytanieTimer");
    }

    static void tap(Exercise &e, TEtykieta *word)
    {
        QTest::mouseClick(e.window(), Qt::LeftButton, {}, e.grabPoint(word));
    }

    // The words put in the strip in `order` (sentence word numbers), with
    // the display of a right answer held back.
    static void arrange(Exercise &e, const QList<int> &order)
    {
        e.arrange(order);
        control<QTimer>(e.w, "TimerOrderOk")->stop();
    }

    static void speak(Exercise &e)
    {
        e.button("BGraj")->setVisible(true);
        QTest::mouseClick(e.button("BGraj"), Qt::LeftButton);
    }

private slots:
    void init() { fake->clear(); }

    // The speak button's recording lights, at each moment, the word of
    // the strip heard then: duplicate words by their turn, another right
    // order by the word itself, nothing between words, before the first,
    // at the end, or for a word not yet in the strip.
    void theWordHeardIsLit_data()
    {
        QTest::addColumn<TimedSentence>("sentence");
        QTest::addColumn<QList<int>>("order");       // sentence word numbers, as placed
        QTest::addColumn<qint64>("moment");           // heard so far, in ms
        QTest::addColumn<int>("place");               // the lit word's place in the strip (0: none lit)

        const QList<int> inOrder{1, 2, 3, 4, 5, 6};
        const QList<int> swapped{1, 5, 3, 4, 2, 6};  // the two "ma" changed places
        QTest::newRow("not started yet") << kDuplicates << inOrder << qint64(0) << 0;
        QTest::newRow("before the first word") << kDuplicates << inOrder << qint64(99) << 0;
        QTest::newRow("the first word begins") << kDuplicates << inOrder << qint64(100) << 1;
        QTest::newRow("in a gap") << kDuplicates << inOrder << qint64(320) << 0;
        QTest::newRow("the first ma") << kDuplicates << inOrder << qint64(400) << 2;
        QTest::newRow("the second ma") << kDuplicates << inOrder << qint64(1100) << 5;
        QTest::newRow("the last word's end") << kDuplicates << inOrder << qint64(1499) << 6;
        QTest::newRow("after the last word") << kDuplicates << inOrder << qint64(1550) << 0;
        QTest::newRow("heard to the end") << kDuplicates << inOrder << qint64(1600) << 0;
        QTest::newRow("stopped") << kDuplicates << inOrder << qint64(-1) << 0;
        QTest::newRow("first ma, labels swapped") << kDuplicates << swapped << qint64(400) << 2;
        QTest::newRow("second ma, labels swapped") << kDuplicates << swapped << qint64(1100) << 5;
        QTest::newRow("a word not placed yet") << kDuplicates << QList<int>{1, 2} << qint64(600) << 0;
        QTest::newRow("its second ma not placed") << kDuplicates << QList<int>{1, 2} << qint64(1100) << 0;
        QTest::newRow("placed so far") << kDuplicates << QList<int>{1, 2} << qint64(400) << 2;
        QTest::newRow("another order, Kot") << kOtherOrder << QList<int>{3, 2, 1} << qint64(60) << 3;
        QTest::newRow("another order, pije") << kOtherOrder << QList<int>{3, 2, 1} << qint64(500) << 2;
        QTest::newRow("another order, mleko") << kOtherOrder << QList<int>{3, 2, 1} << qint64(1299) << 1;
    }

    void theWordHeardIsLit()
    {
        QFETCH(TimedSentence, sentence);
        QFETCH(QList<int>, order);
        QFETCH(qint64, moment);
        QFETCH(int, place);

        auto e = timedExercise(sentence, true);
        QVERIFY(e->exposed);
        arrange(*e, order);
        speak(*e);
        QCOMPARE(fake->soundVoice.names().last(), recordingOf(*e, sentence));
        QVERIFY(readingTimerRuns(*e));

        hear(*e, moment);
        TEtykieta *const expected = place > 0 ? e->word(order[place - 1]) : nullptr;
        QCOMPARE(e->w->litWord(), expected);
        if (expected) {
            QCOMPARE(marked(*e), QList<TEtykieta *>{expected});
            QCOMPARE(expected->markedText(), expected->text());
            QVERIFY(showsMarker(expected));
        } else {
            QVERIFY(marked(*e).isEmpty());
        }
        // The sound over, the light is out and its timer stopped.
        if (moment < 0 || moment >= sentence.recordingMs)
            QVERIFY(!readingTimerRuns(*e));
    }

    // After a right answer, once the reward is over, the sentence's own
    // recording follows and lights the words of the solved sentence as
    // they are heard: built in the sentence's own order as in another one.
    void theSolvedSentenceIsReadAlong_data()
    {
        QTest::addColumn<TimedSentence>("sentence");
        QTest::addColumn<QList<int>>("order");
        QTest::addColumn<QString>("solved");
        QTest::addColumn<QList<qint64>>("moments");
        QTest::addColumn<QStringList>("lit");  // the word lit at each moment (empty: none)
        QTest::newRow("another order") << kOtherOrder << QList<int>{3, 2, 1} << "Mleko pije kot."
                                       << QList<qint64>{60, 420, 500, 1000}
                                       << QStringList{"kot", "", "pije", "Mleko"};
        QTest::newRow("the sentence's own order")
            << kDuplicates << QList<int>{1, 2, 3, 4, 5, 6} << "Ala ma psa i ma kota."
            << QList<qint64>{120, 320, 400, 600, 1100, 1300} << QStringList{"Ala", "", "ma", "psa", "ma", "kota"};
        QTest::newRow("the two ma swapped")
            << kDuplicates << QList<int>{1, 5, 3, 4, 2, 6} << "Ala ma psa i ma kota."
            << QList<qint64>{400, 900, 1100} << QStringList{"ma", "i", "ma"};
    }

    void theSolvedSentenceIsReadAlong()
    {
        QFETCH(TimedSentence, sentence);
        QFETCH(QList<int>, order);
        QFETCH(QString, solved);
        QFETCH(QList<qint64>, moments);
        QFETCH(QStringList, lit);
        auto e = timedExercise(sentence, true);
        QVERIFY(e->exposed);
        const QString recording = recordingOf(*e, sentence);
        // The recording at the exercise's start is over.
        QVERIFY(QTest::qWaitFor([&] { return fake->soundVoice.names().contains(recording); }));
        fake->soundVoice.heard = -1;
        const qsizetype before = fake->soundVoice.names().size();
        e->arrange(order);
        QVERIFY(e->w->round().solved());
        TEtykieta *const label = e->w->wordLabel(1);
        QVERIFY(QTest::qWaitFor([&] { return !label->isDraggable(); }));
        QCOMPARE(label->text().simplified(), solved);
        // The reward first, then the recording.
        QVERIFY(QTest::qWaitFor([&] { return fake->soundVoice.names().size() == before + 2; }));
        QCOMPARE(fake->soundVoice.names().mid(before), (QStringList{e->rewardSound, recording}));

        for (qsizetype i = 0; i < moments.size(); ++i) {
            hear(*e, moments[i]);
            QCOMPARE(label->markedText(), lit[i]);
            QCOMPARE(e->w->litWord(), lit[i].isEmpty() ? nullptr : label);
        }
        hear(*e, moments.first());
        QVERIFY(showsMarker(label));
        hear(*e, -1);
        QVERIFY(!label->hasReadingMark());
        QVERIFY(!showsMarker(label));
        QVERIFY(!readingTimerRuns(*e));
    }

    // Without reading along (the option off, or no timings) a right answer
    // in the sentence's own order is rewarded and nothing follows; with
    // "Nie wypowiadaj zdań" the recording does not follow either.
    void nothingFollowsTheRewardWithoutReadingAlong_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<Timings>("timings");
        QTest::addColumn<bool>("mute");
        QTest::newRow("option off") << false << Timings::Fitting << false;
        QTest::newRow("no timings") << true << Timings::None << false;
        QTest::newRow("sentences not spoken") << true << Timings::Fitting << true;
    }

    void nothingFollowsTheRewardWithoutReadingAlong()
    {
        QFETCH(bool, option);
        QFETCH(Timings, timings);
        QFETCH(bool, mute);
        auto e = timedExercise(kDuplicates, option, timings);
        QVERIFY(e->exposed);
        const QString recording = recordingOf(*e, kDuplicates);
        QVERIFY(QTest::qWaitFor([&] { return fake->soundVoice.names().contains(recording); }));
        control<QCheckBox>(e->par, "CBNoGlos")->setChecked(mute);
        const qsizetype before = fake->soundVoice.names().size();
        e->arrange({1, 2, 3, 4, 5, 6});
        QVERIFY(e->w->round().solved());
        QVERIFY(QTest::qWaitFor([&] { return !e->w->wordLabel(1)->isDraggable(); }));
        // Longer than the reward and the pause after it.
        QTest::qWait(e->windows.player.PlayedMs + 600);
        QCOMPARE(fake->soundVoice.names().mid(before), QStringList{e->rewardSound});
        const auto *model = e->w->findChild<QTimer *>(QStringLiteral("TimerWzor"));
        QVERIFY(!model || !model->isActive());
        QCOMPARE(e->w->litWord(), nullptr);
    }

    // The recording asked for at the start of an exercise plays after the
    // player's delay; the light waits for it and follows it then.
    void theDelayedRecordingIsFollowed()
    {
        auto e = timedExercise(kDuplicates, true);
        QVERIFY(e->exposed);
        const QString recording = recordingOf(*e, kDuplicates);
        arrange(*e, {1, 2});
        // Before the delay's tick: nothing plays, nothing is lit.
        if (!fake->soundVoice.names().contains(recording)) {
            hear(*e, 400);
            QCOMPARE(e->w->litWord(), nullptr);
            fake->soundVoice.heard = -1;
        }
        QVERIFY(QTest::qWaitFor([&] { return fake->soundVoice.names().contains(recording); }));
        QVERIFY(readingTimerRuns(*e));
        hear(*e, 400);
        QCOMPARE(e->w->litWord(), e->word(2));
    }

    // The light goes out when another sound or another exercise starts.
    void anotherSoundOrExerciseEndsTheLight_data()
    {
        QTest::addColumn<bool>("newExercise");
        QTest::newRow("another sound") << false;
        QTest::newRow("the words dealt again") << true;
    }

    void anotherSoundOrExerciseEndsTheLight()
    {
        QFETCH(bool, newExercise);
        auto e = timedExercise(kDuplicates, true);
        QVERIFY(e->exposed);
        arrange(*e, {1, 2});
        speak(*e);
        hear(*e, 400);
        TEtykieta *const lit = e->word(2);
        QCOMPARE(e->w->litWord(), lit);
        if (newExercise) {
            runHandler(e->w, "BMieszjajClick");
        } else {
            e->windows.player.FileName = e->wrongSound;
            e->windows.player.Play();
            hear(*e, 400);
        }
        QCOMPARE(e->w->litWord(), nullptr);
        QVERIFY(!lit->hasReadingMark());
        QVERIFY(!readingTimerRuns(*e));
    }

    // A tap on a word in the strip plays that word's part of the
    // recording, the word lit while it plays; the word stays and the
    // strip is not judged again.
    void aTappedWordIsHeardAlone_data()
    {
        QTest::addColumn<int>("place");  // in the strip
        QTest::addColumn<int>("word");   // the sentence's word (0 ...)
        // The two "ma" swapped: the word heard is the one in that place.
        QTest::newRow("Ala") << 1 << 0;
        QTest::newRow("the first ma") << 2 << 1;
        QTest::newRow("psa") << 3 << 2;
        QTest::newRow("the second ma") << 5 << 4;
        QTest::newRow("kota") << 6 << 5;
    }

    void aTappedWordIsHeardAlone()
    {
        QFETCH(int, place);
        QFETCH(int, word);
        auto e = timedExercise(kDuplicates, true);
        QVERIFY(e->exposed);
        const QList<int> order{1, 5, 3, 4, 2, 6};
        arrange(*e, order);
        TEtykieta *const tapped = e->word(order[place - 1]);
        const QPoint at = tapped->pos();
        const qsizetype playedBefore = fake->soundVoice.played.size();
        tap(*e, tapped);

        QCOMPARE(fake->soundVoice.played.size(), playedBefore + 1);
        const Sound &part = fake->soundVoice.played.last();
        QCOMPARE(part.name, recordingOf(*e, kDuplicates));
        const WordSpan span = kDuplicates.spans[word];
        const auto samples = asSamples(part.samples);
        QCOMPARE(qsizetype(samples.size()), qsizetype((span.endMs - span.startMs) * kRate / 1000));
        for (qint16 v : samples)
            QCOMPARE(v, wordSample(word));
        QCOMPARE(e->windows.player.PlayedMs, span.endMs - span.startMs);
        QCOMPARE(tapped->pos(), at);

        hear(*e, 0);
        QCOMPARE(e->w->litWord(), tapped);
        hear(*e, span.endMs - span.startMs - 1);
        QCOMPARE(e->w->litWord(), tapped);
        hear(*e, span.endMs - span.startMs);
        QCOMPARE(e->w->litWord(), nullptr);
        QVERIFY(!readingTimerRuns(*e));
        QVERIFY(fake->soundVoice.names().count(e->wrongSound) == 0);
    }

    // Without reading along (the option off, no timings, or timings of
    // another take of the recording) nothing is lit, and a tap on a word
    // in the strip does what it always did: the strip is judged again
    // (here: the wrong-order sound once more) and no part is played.
    void withoutReadingAlongAllIsAsBefore_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<Timings>("timings");
        QTest::newRow("option off") << false << Timings::Fitting;
        QTest::newRow("no timings") << true << Timings::None;
        QTest::newRow("another take") << true << Timings::OtherTake;
    }

    void withoutReadingAlongAllIsAsBefore()
    {
        QFETCH(bool, option);
        QFETCH(Timings, timings);
        auto e = timedExercise(kDuplicates, option, timings);
        QVERIFY(e->exposed);
        const QString recording = recordingOf(*e, kDuplicates);
        // A wrong order: "ma Ala psa i ma kota".
        arrange(*e, {2, 1, 3, 4, 5, 6});
        QCOMPARE(fake->soundVoice.names().last(), e->wrongSound);

        speak(*e);
        QCOMPARE(fake->soundVoice.names().last(), recording);
        for (qint64 ms : {0, 120, 400, 1100}) {
            hear(*e, ms);
            QCOMPARE(e->w->litWord(), nullptr);
            QVERIFY(marked(*e).isEmpty());
        }
        QVERIFY(!readingTimerRuns(*e));

        TEtykieta *const tapped = e->word(1);
        const QPoint at = tapped->pos();
        const qsizetype playedBefore = fake->soundVoice.played.size();
        tap(*e, tapped);
        QCOMPARE(fake->soundVoice.played.size(), playedBefore + 1);
        QCOMPARE(fake->soundVoice.names().last(), e->wrongSound);
        QCOMPARE(tapped->pos(), at);
        QCOMPARE(e->w->litWord(), nullptr);
    }
};

QTEST_MAIN(TestReadAlong)
#include "tst_read_along.moc"
