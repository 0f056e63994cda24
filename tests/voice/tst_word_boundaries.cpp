// Finding where each word of a sentence is heard in its recording: on the
// bundled library's recordings against the word boundaries of their data
// files, which were set by eye from pictures of each waveform and its
// energy in 10 ms windows before the finder was written (a word's stop
// closures and bursts belong to it; "=" of "2 + 2 = 4" is "równa się"), as
// they are, clipped, and in a room's hiss with
// quiet before and after; and on made-up recordings for what speech
// rarely gives (silence, one word, no pause between two words).

#include "test_sounds.h"
#include "voice_take.h"
#include "wav.h"
#include "word_boundaries.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <random>

using namespace zd;
using namespace zd::test;

namespace {

// How far a word's start found may lie from the one set by eye.
constexpr int kToleranceMs = 80;

QString libraryPath(const QString &file)
{
    return QStringLiteral(ZD_SAMPLE_LIBRARY "/") + file;
}

// Each bundled recording with its words' spans as set by eye, from the
// picture's data file beside it.
QJsonArray handMarkedRecordings()
{
    QJsonArray recordings;
    const QDir library(QStringLiteral(ZD_SAMPLE_LIBRARY));
    for (const QString &name : library.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name)) {
        QFile file(library.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            qFatal("cannot read %s", qPrintable(name));
        const QJsonObject timings =
            QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("wordTimings")).toObject();
        recordings.append(QJsonObject{{QStringLiteral("file"), name.chopped(5) + QStringLiteral(".wav")},
                                      {QStringLiteral("words"), timings.value(QLatin1String("words"))}});
    }
    if (recordings.size() < 12)
        qFatal("the bundled library's data files are missing");
    return recordings;
}

QList<WordSpan> spansOf(const QJsonArray &words)
{
    QList<WordSpan> spans;
    for (const QJsonValue &w : words)
        spans.append({w.toArray().at(0).toInt(), w.toArray().at(1).toInt()});
    return spans;
}

Take loadTake(const QString &path)
{
    const auto sound = loadSound(path);
    if (!sound)
        qFatal("cannot read %s", qPrintable(path));
    return takeFromSound(*sound);
}

// What becomes of a recording before the finder hears it.
enum class Treatment { AsMade, Clipped, InARoom };

// Clipped: made eight times as loud, its peaks cut flat. In a room: hiss
// at -50 dBFS throughout, and 700 ms of it before the words and 500 ms
// after.
Take treated(Take take, Treatment treatment, int *shiftMs)
{
    *shiftMs = 0;
    if (treatment == Treatment::Clipped) {
        for (qint16 &s : take.samples)
            s = qint16(std::clamp(int(s) * 8, -32768, 32767));
    } else if (treatment == Treatment::InARoom) {
        *shiftMs = 700;
        std::vector<qint16> padded(std::size_t(take.sampleRate * 700 / 1000), 0);
        padded.insert(padded.end(), take.samples.begin(), take.samples.end());
        padded.resize(padded.size() + std::size_t(take.sampleRate / 2), 0);
        std::mt19937 random(11);
        const double amplitude = 32767.0 * std::pow(10.0, -50 / 20.0) * std::sqrt(3.0);
        std::uniform_real_distribution<double> hiss(-amplitude, amplitude);
        for (qint16 &s : padded)
            s = qint16(std::clamp<long>(s + std::lround(hiss(random)), -32768, 32767));
        take.samples = std::move(padded);
    }
    return take;
}

// A made-up recording: each part a tone of that many ms (a pause when the
// level is 0), one after another.
struct Part {
    int ms;
    double level;
};

Take madeUp(const QList<Part> &parts, int rate = 16000)
{
    Take take;
    take.sampleRate = rate;
    for (const Part &part : parts) {
        const int frames = rate * part.ms / 1000;
        if (part.level == 0) {
            take.samples.resize(take.samples.size() + std::size_t(frames), 0);
            continue;
        }
        const auto body = tone(220, rate, 1, frames, part.level);
        take.samples.insert(take.samples.end(), body.begin(), body.end());
    }
    return take;
}

std::optional<WordTimings> find(const Take &take, const QStringList &words)
{
    return findWordBoundaries(take.samples, take.sampleRate, words);
}

QString described(const QList<WordSpan> &spans)
{
    QStringList parts;
    for (const WordSpan &s : spans)
        parts.append(QStringLiteral("%1–%2").arg(s.startMs).arg(s.endMs));
    return parts.join(QStringLiteral(", "));
}

}  // namespace

Q_DECLARE_METATYPE(Treatment)
Q_DECLARE_METATYPE(zd::Take)
Q_DECLARE_METATYPE(zd::WordSpan)

class TestWordBoundaries : public QObject {
    Q_OBJECT

private slots:
    void wordsStartWhereTheEyeSetThem_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<Treatment>("treatment");
        QTest::addColumn<QList<WordSpan>>("hand");
        const QList<std::pair<const char *, Treatment>> treatments{
            {"", Treatment::AsMade}, {" clipped", Treatment::Clipped}, {" in a room", Treatment::InARoom}};
        for (const auto &[suffix, treatment] : treatments) {
            for (const QJsonValue &r : handMarkedRecordings()) {
                const QString file = r.toObject().value(QLatin1String("file")).toString();
                QTest::addRow("%s%s", qPrintable(file), suffix)
                    << file << treatment << spansOf(r.toObject().value(QLatin1String("words")).toArray());
            }
        }
    }
    void wordsStartWhereTheEyeSetThem()
    {
        QFETCH(QString, file);
        QFETCH(Treatment, treatment);
        QFETCH(QList<WordSpan>, hand);
        int shiftMs = 0;
        const Take original = loadTake(libraryPath(file));
        const Take take = treated(original, treatment, &shiftMs);
        const QStringList words = sentenceWords(file.chopped(4) + QStringLiteral(".jpg"));
        QCOMPARE(words.size(), hand.size());

        const auto found = find(take, words);
        QVERIFY(found);
        QString error;
        QVERIFY2(checkWordTimings(*found, words.size(), &error), qPrintable(error));
        QCOMPARE(found->recordingMs, int(take.durationMs()));
        int worst = 0;
        for (qsizetype i = 0; i < hand.size(); ++i)
            worst = std::max(worst, std::abs(found->words.at(i).startMs - shiftMs - hand.at(i).startMs));
        qInfo("%s: worst start %d ms off; found %s", qPrintable(file), worst, qPrintable(described(found->words)));
        QVERIFY2(worst <= kToleranceMs, qPrintable(QStringLiteral("found %1").arg(described(found->words))));
        // The last word ends with the sound, as the eye set it.
        QVERIFY(std::abs(found->words.last().endMs - shiftMs - hand.last().endMs) <= kToleranceMs);
    }

    void nothingInSilence_data()
    {
        QTest::addColumn<Take>("take");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("digital silence") << madeUp({{1500, 0}}) << QStringList{"Ala", "ma", "kota"};
        QTest::newRow("no samples") << Take{16000, {}} << QStringList{"Ala"};
        int shiftMs = 0;
        QTest::newRow("hiss only") << treated(madeUp({{800, 0}}), Treatment::InARoom, &shiftMs) << QStringList{"Kot"};
        QTest::newRow("no words") << loadTake(libraryPath(QStringLiteral("Kot.wav"))) << QStringList{};
        QTest::newRow("a click for three words") << madeUp({{300, 0}, {20, 0.5}, {300, 0}}) << QStringList{"Ala", "ma", "kota"};
    }
    void nothingInSilence()
    {
        QFETCH(Take, take);
        QFETCH(QStringList, words);
        QVERIFY(!find(take, words));
    }

    // One word is all the sound there is, without the quiet around it.
    void oneWordIsTheWholeSound()
    {
        const auto found = find(madeUp({{400, 0}, {120, 0.6}, {50, 0}, {300, 0.4}, {600, 0}}), {QStringLiteral("Kot")});
        QVERIFY(found);
        QCOMPARE(found->words.size(), 1);
        QVERIFY(std::abs(found->words.at(0).startMs - 400) <= 10);
        QVERIFY(std::abs(found->words.at(0).endMs - 870) <= 10);
        QCOMPARE(found->recordingMs, 1470);
    }

    // Two words said without a pause between them are parted as their
    // letters say, at the quietest moment near there; the clear pause is
    // a boundary however short the words around it.
    void wordsWithoutAPauseArePartedByTheirLetters()
    {
        // "Ala" 300 ms, a pause, "kotka" and "ma" run together (500 + 300 ms,
        // a quieter moment between them).
        const Take take = madeUp({{100, 0}, {300, 0.5}, {150, 0}, {500, 0.5}, {15, 0.05}, {300, 0.5}, {100, 0}});
        const auto found = find(take, {QStringLiteral("Ala"), QStringLiteral("kotka"), QStringLiteral("ma")});
        QVERIFY(found);
        QVERIFY2(found->words.size() == 3, qPrintable(described(found->words)));
        const int starts[] = {100, 550, 1065};
        for (int i = 0; i < 3; ++i)
            QVERIFY2(std::abs(found->words.at(i).startMs - starts[i]) <= 20, qPrintable(described(found->words)));
    }

    // More pauses than boundaries: the words' lengths choose among them.
    void theWordsLengthsChooseAmongThePauses()
    {
        // "Balonik" with a stop inside it as long as the pause after it.
        const Take take = madeUp({{50, 0}, {350, 0.5}, {60, 0}, {150, 0.5}, {60, 0}, {250, 0.5}, {150, 0}});
        const auto found = find(take, {QStringLiteral("Balonik"), QStringLiteral("leci")});
        QVERIFY(found);
        QVERIFY2(std::abs(found->words.at(1).startMs - 670) <= 10, qPrintable(described(found->words)));
        QVERIFY2(std::abs(found->words.at(0).endMs - 610) <= 10, qPrintable(described(found->words)));
    }

    void spokenLetters_data()
    {
        QTest::addColumn<QString>("word");
        QTest::addColumn<int>("letters");
        QTest::newRow("a word") << QStringLiteral("Żółty") << 5;
        QTest::newRow("with a comma") << QStringLiteral("kot,") << 3;
        QTest::newRow("plus") << QStringLiteral("+") << 4;
        QTest::newRow("equals") << QStringLiteral("=") << 8;
        QTest::newRow("four") << QStringLiteral("4") << 6;
        QTest::newRow("twelve") << QStringLiteral("12") << 9;
        QTest::newRow("twenty-one") << QStringLiteral("21") << 16;
        QTest::newRow("a long number") << QStringLiteral("2026") << 24;
        QTest::newRow("a dash alone") << QStringLiteral("–") << 1;
    }
    void spokenLetters()
    {
        QFETCH(QString, word);
        QFETCH(int, letters);
        QCOMPARE(zd::spokenLetters(word), letters);
    }
};

QTEST_GUILESS_MAIN(TestWordBoundaries)
#include "tst_word_boundaries.moc"
