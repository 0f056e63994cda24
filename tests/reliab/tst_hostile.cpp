// A hostile picture library: whatever a parent copies into the folder, and
// whatever the environment is like, the program never crashes, hangs,
// shows a message it has no reason for, or writes any file but the
// temporary copy of the sound it plays. Each test drives the real windows
// over real files through the start-up or a folder change and a number of
// exercises: hints, speaking, reshuffles, a wrong order, the right order
// by dragging, skips and the next picture.

#include "fake_platform.h"
#include "hostile_files.h"
#include "program.h"
#include "sentence.h"

#include <QRadioButton>
#include <QtTest>

#include <sndfile.h>

#include <set>

using namespace zd;
using namespace zd::test;
namespace h = zd::hostile;

namespace {

const QString kAllShown = QStringLiteral("Wszystkie obrazki zostaly wyswietlone.");
const QString kNoZasoby = QStringLiteral("Problem z dostępem do katalogu Zasoby.");
const QString kNoPictures = QStringLiteral("Brak obrazków typu JPG w wybranym katalogu. Wybierz inny katalog !");
const QString kTooMany = QStringLiteral("Znaleziono plik ze zbyt dużą liczbą słów w nazwie (21, dozwolone jest 20) :");
const QString kDoubleSpaces = QStringLiteral("Wykryto podwójne spacje w jednej z nazw plików :");
const QString kCopy = QStringLiteral("kopia_ansii.wav");

bool isRoot() { return ::geteuid() == 0; }

QByteArray shortWav(double freq = 440.0)
{
    return h::wav(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 8000, 1, 0.2, freq);
}

// A picture file and, optionally, its recording.
void addPicture(const QString &folder, const QString &name, int seed = 0, bool recording = false)
{
    QVERIFY(h::writeFile(folder + QLatin1Char('/') + name, h::jpeg(QSize(64, 48), {.quality = 60 + seed % 30})));
    if (recording)
        QVERIFY(h::writeFile(folder + QLatin1Char('/') + stripExtension(name) + QStringLiteral(".wav"),
                             shortWav(300 + 10 * seed)));
}

void addFeedbackSounds(const QString &zasoby)
{
    QVERIFY(h::writeFile(zasoby + QStringLiteral("/oklaski.wav"), shortWav(880)));
    QVERIFY(h::writeFile(zasoby + QStringLiteral("/zle.wav"), shortWav(220)));
}

// The differences between two listings, as readable lines.
QStringList changes(const QMap<QByteArray, FileState> &before, const QMap<QByteArray, FileState> &after)
{
    QStringList out;
    for (auto it = after.cbegin(); it != after.cend(); ++it) {
        if (!before.contains(it.key()))
            out << QStringLiteral("new: ") + QString::fromUtf8(it.key());
        else if (!(before.value(it.key()) == it.value()))
            out << QStringLiteral("changed: ") + QString::fromUtf8(it.key());
    }
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        if (!after.contains(it.key()))
            out << QStringLiteral("gone: ") + QString::fromUtf8(it.key());
    }
    return out;
}

// What an exercise must look like whatever its picture: the words of its
// name dealt on distinct visible labels, nothing else visible.
void checkDealt(Program &p)
{
    const QString name = p.currentPicture();
    QVERIFY2(!name.isEmpty(), "no picture is selected");
    const QStringList words = splitSentence(name);
    QCOMPARE(p.wordCount(), int(words.size()));
    QStringList shown;
    std::set<int> labels;
    for (int k = 1; k <= p.wordCount(); ++k) {
        QVERIFY(!p.word(k)->isHidden());
        shown << p.word(k)->text();
        labels.insert(p.op->round().labelForWord(k - 1));
    }
    QCOMPARE(shown, words);
    QCOMPARE(int(labels.size()), int(words.size()));
}

// One whole exercise as a child and an adult go through it, ending with
// the next picture (or a skip), which may end the program when the
// pictures are at their end: the hint, speaking, reshuffles, a wrong order
// and, when `solve`, the right order. False when something was not as it
// must be.
bool playOne(Program &p, std::mt19937 &gen, bool useSkip, bool solve = true)
{
    checkDealt(p);
    if (QTest::currentTestFailed())
        return false;
    const QString name = p.currentPicture();

    // The written hint, on and off.
    p.hint();
    if (p.op->windowTitle() != QString(17, QLatin1Char(' ')) + stripExtension(name) + QLatin1Char('.')) {
        QTest::qFail("the hint does not show the sentence", __FILE__, __LINE__);
        return false;
    }
    p.hint();
    // Speaking, a reshuffle, a wrong order, another reshuffle, the right order.
    p.speak();
    p.reshuffle();
    checkDealt(p);
    std::set<QString> distinct;
    for (int k = 1; k <= p.wordCount(); ++k)
        distinct.insert(p.word(k)->text());
    if (distinct.size() >= 2) {
        p.wrongOrder(gen);
        QTest::qWait(20);
        if (p.op->round().solved()) {
            QTest::qFail("a wrong order was taken as right", __FILE__, __LINE__);
            return false;
        }
    }
    p.reshuffle();
    if (solve && !p.solve()) {
        QTest::qFail(qPrintable(QStringLiteral("the right order of \"%1\" was not accepted: %2").arg(name, p.describe())),
                     __FILE__, __LINE__);
        return false;
    }
    if (useSkip)
        p.skip();
    else
        p.next();
    return true;
}

// Plays exercises until the program ends, at most `limit` of them, and
// gives their number (-1 when one of them was not as it must be, or a
// message came before the end). Only pictures that `solveIt` names are
// solved (all when it is empty).
int playToTheEnd(Program &p, std::mt19937 &gen, int limit,
                 const std::function<bool(const QString &)> &solveIt = {})
{
    int n = 0;
    while (!p.ended() && n < limit) {
        if (!playOne(p, gen, n % 2, !solveIt || solveIt(p.currentPicture())))
            return -1;
        ++n;
        if (!p.ended() && !p.fake.messages.isEmpty()) {
            qWarning("message during the exercises: %s", qPrintable(p.fake.messages[0].text));
            return -1;
        }
    }
    return n;
}

// The program ended as it does after the last picture: the all-shown
// message and exit code 0, and no other message.
bool endedAfterAll(const Program &p)
{
    return p.fake.exitCodes == QList<int>{0} && p.fake.messages.size() == 1
           && p.fake.messages[0].text.startsWith(kAllShown) && !p.fake.messages[0].errorDialog;
}

// Only the sound copy, in the folder `folder` (relative to the test's root),
// was written.
bool onlyTheCopy(const QStringList &written, const QString &folder = QStringLiteral("/temp"))
{
    for (const QString &w : written) {
        if (w != QStringLiteral("new: ") + folder + QLatin1Char('/') + kCopy
            && w != QStringLiteral("changed: ") + folder + QLatin1Char('/') + kCopy)
            return false;
    }
    return true;
}

}  // namespace

class TestHostile : public QObject {
    Q_OBJECT
    FakePlatformScope fake;
    std::mt19937 gen{20261215};

private slots:
    // Run by run_unprivileged.sh, the unreadable file and folder are met
    // as a normal user meets them, never with root's power to read anything.
    void initTestCase()
    {
        if (qEnvironmentVariableIsSet("ZD_UNPRIVILEGED"))
            QVERIFY2(!isRoot(), "run as an unprivileged user, yet the user is root");
    }
    void init() { fake->clear(); }

    // ---- pictures ----
    void pictures();
    void decompressionBombs_data();
    void decompressionBombs();

    // ---- names ----
    void names_data();
    void names();

    // ---- recordings and sounds ----
    void recordings();
    void longRecording();
    void missingFeedbackSounds_data();
    void missingFeedbackSounds();

    // ---- folders ----
    void missingOrUnreadableZasoby_data();
    void missingOrUnreadableZasoby();
    void badFolderChosenLater_data();
    void badFolderChosenLater();
    void largeFolders_data();
    void largeFolders();
    void eachOfManyPicturesOnceThenTheEnd();
    void folderDeletedWhileRunning();

    // ---- environment ----
    void temporaryFolder_data();
    void temporaryFolder();
    void plantedLinkAtTheCopy();
};

// Every kind of broken or unusual picture file in one library: each
// picture comes once (no repeats, the default), the broken ones show an
// empty picture area with their words dealt, the others show the picture
// fitted to the area, and after the last one the program ends as it
// should. No message on the way, and nothing written.
void TestHostile::pictures()
{
    Program p(*fake);
    const QString z = p.zasoby;
    addFeedbackSounds(z);
    const QImage photo = h::picture(QSize(200, 150), 3);
    const QByteArray baseline = h::jpeg(photo);
    // name -> whether the picture area shows a picture (-1: either way)
    QMap<QString, int> shows;
    auto put = [&](const QString &name, const QByteArray &bytes, int expected) {
        QVERIFY(h::writeFile(z + QLatin1Char('/') + name, bytes));
        shows.insert(name, expected);
    };
    put(QStringLiteral("Pusty plik.jpg"), QByteArray(), 0);
    // libjpeg shows what it could decode of a cut file, the rest grey.
    put(QStringLiteral("Ucięty obrazek.jpg"), baseline.left(baseline.size() / 2), -1);
    put(QStringLiteral("Śmieci udające obrazek.jpg"), h::garbage(5000, 7), 0);
    put(QStringLiteral("To jest obrazek png.jpg"), h::encoded(photo, "png"), 1);
    put(QStringLiteral("Obrazek progresywny.jpg"), h::jpeg(photo, {.progressive = true}), 1);
    put(QStringLiteral("Obrazek w kolorach druku.jpg"), h::jpeg(photo, {.cmyk = true}), 1);
    put(QStringLiteral("Jeden punkt.jpg"), h::jpeg(QSize(1, 1)), 1);
    put(QStringLiteral("Bardzo szeroka panorama.jpg"), h::jpeg(QSize(20000, 300)), 1);
    put(QStringLiteral("Bomba.jpg"), h::bombJpeg(QSize(65000, 65000), false), 0);
    put(QStringLiteral("Usunięty po sprawdzeniu.jpg"), baseline, 0);
    // Root reads every file whatever its permissions.
    put(QStringLiteral("Bez prawa odczytu.jpg"), baseline, isRoot() ? 1 : 0);
    QVERIFY(::chmod(QFile::encodeName(z + QStringLiteral("/Bez prawa odczytu.jpg")).constData(), 0) == 0);
    // A link to nothing is no file: not listed.
    QVERIFY(QFile::link(p.root + QStringLiteral("/nie ma mnie.jpg"), z + QStringLiteral("/Zniknął.jpg")));
    put(QStringLiteral("Zwykły obrazek.jpg"), baseline, 1);

    QVERIFY(p.start());
    QVERIFY(!p.w->pictures.items().contains(QStringLiteral("Zniknął.jpg")));
    QCOMPARE(p.w->pictures.count(), int(shows.size()));
    QVERIFY(QFile::remove(z + QStringLiteral("/Usunięty po sprawdzeniu.jpg")));
    shows.insert(QStringLiteral("Usunięty po sprawdzeniu.jpg"), 0);
    const auto before = listTree(p.root);

    QStringList seen;
    const QSize box = p.picture()->size();
    for (int i = 0; i < shows.size(); ++i) {
        const QString name = p.currentPicture();
        seen << name;
        const QImage shown = p.picture()->picture();
        const int expected = shows.value(name, -2);
        QVERIFY2(expected != -2, qPrintable(name));
        if (expected == 0)
            QVERIFY2(shown.isNull(), qPrintable(name));
        if (expected == 1) {
            QVERIFY2(!shown.isNull(), qPrintable(name));
            // Fitted to the picture area: one side fills it.
            QVERIFY2(shown.width() <= box.width() && shown.height() <= box.height(), qPrintable(name));
            QVERIFY2(shown.width() == box.width() || shown.height() == box.height(), qPrintable(name));
        }
        QVERIFY(playOne(p, gen, i % 2));
        QVERIFY2(p.ended() || fake->messages.isEmpty(), qPrintable(fake->messages.value(0).text));
    }
    // The end of the pictures.
    QVERIFY(endedAfterAll(p));
    seen.sort();
    QStringList all = shows.keys();
    all.sort();
    QCOMPARE(seen, all);
    const QStringList written = changes(before, listTree(p.root));
    QVERIFY2(onlyTheCopy(written), qPrintable(written.join(QLatin1Char('\n'))));
}

void TestHostile::decompressionBombs_data()
{
    QTest::addColumn<QSize>("claimed");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("65000 x 65000 baseline") << QSize(65000, 65000) << false;
    QTest::newRow("65000 x 65000 progressive") << QSize(65000, 65000) << true;
    // Small enough for the image reader's own limit on the decoded
    // picture, but a progressive picture is held whole by the decoder.
    QTest::newRow("30000 x 30000 progressive") << QSize(30000, 30000) << true;
    QTest::newRow("60000 x 8000 progressive") << QSize(60000, 8000) << true;
}

// A file of a few hundred bytes whose header claims a giant picture shows
// nothing and takes no more memory than a normal picture.
void TestHostile::decompressionBombs()
{
    QFETCH(QSize, claimed);
    QFETCH(bool, progressive);
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    QVERIFY(h::writeFile(p.zasoby + QStringLiteral("/Bomba w obrazku.jpg"), h::bombJpeg(claimed, progressive)));
    addPicture(p.zasoby, QStringLiteral("Kot.jpg"));
    QVERIFY(p.start());
    const double before = residentMiB();
    bool bombSeen = false;
    for (int i = 0; i < 2 && !p.ended(); ++i) {
        if (p.currentPicture() == QStringLiteral("Bomba w obrazku.jpg")) {
            bombSeen = true;
            QVERIFY(p.picture()->picture().isNull());
        }
        QVERIFY(playOne(p, gen, false, i == 0));
    }
    QVERIFY(bombSeen);
    QVERIFY2(residentMiB() - before < 200, qPrintable(QString::number(residentMiB() - before)));
    QCOMPARE(fake->exitCodes, QList<int>{0});
}

void TestHostile::names_data()
{
    QTest::addColumn<QByteArray>("name");  // raw bytes of the file name
    QTest::addColumn<QString>("refusal");  // the message when the folder is refused

    QByteArray twenty, twentyOne;
    for (int i = 1; i <= 21; ++i) {
        if (i <= 20)
            twenty += (i > 1 ? " s" : "s") + QByteArray::number(i);
        twentyOne += (i > 1 ? " s" : "s") + QByteArray::number(i);
    }
    QTest::newRow("20 words") << twenty + ".jpg" << QString();
    QTest::newRow("21 words") << twentyOne + ".jpg" << kTooMany;
    QTest::newRow("double spaces") << QByteArray("To  jest kot.jpg") << kDoubleSpaces;
    QTest::newRow("leading and trailing space") << QByteArray(" To jest kot .jpg") << QString();
    QTest::newRow(".jpg alone") << QByteArray(".jpg") << QString();
    QByteArray longest = "Bardzo";
    while (longest.size() < 251 - 2)
        longest += (longest.size() % 40 == 0) ? " " : "ó";
    while (longest.size() < 251)
        longest += "a";
    QTest::newRow("255 bytes") << longest + ".jpg" << QString();
    QTest::newRow("Polish letters") << QByteArray("Żółć gęślą jaźń.jpg") << QString();
    QTest::newRow("not UTF-8") << QByteArray("Kot i \xb3\xf3\xbf\x6b\x6f.jpg") << QString();
    QTest::newRow("= in several places") << QByteArray("a=b = c=d =.jpg") << QString();
    QTest::newRow("only spaces and =") << QByteArray(" = = .jpg") << QString();
}

// Names at and past every naming rule, at start-up (a refused name ends
// the program with its message and exit code 1) and chosen later in the
// settings window (the message, OK held back, the program goes on). An
// accepted name is played through: its words dealt, the right order
// accepted.
void TestHostile::names()
{
    QFETCH(QByteArray, name);
    QFETCH(QString, refusal);

    for (const bool atStartUp : {true, false}) {
        fake->clear();
        Program p(*fake);
        addFeedbackSounds(p.zasoby);
        const QString lib = atStartUp ? p.zasoby : p.work + QStringLiteral("/inne");
        QDir().mkpath(lib);
        QVERIFY(name.size() <= 255);
        QVERIFY(h::writeRawNamed(QFile::encodeName(lib), name, h::jpeg(QSize(40, 30))));
        addPicture(lib, QStringLiteral("Kot.jpg"));
        if (!atStartUp) {
            addPicture(p.zasoby, QStringLiteral("Pies.jpg"));
            addPicture(p.zasoby, QStringLiteral("Dom.jpg"));
            addPicture(p.zasoby, QStringLiteral("Ryba.jpg"));
        }
        const auto before = listTree(p.root);

        const bool started = p.start();
        if (atStartUp && !refusal.isEmpty()) {
            QVERIFY(!started);
            QCOMPARE(fake->exitCodes, QList<int>{1});
            QCOMPARE(fake->messages.size(), 1);
            QVERIFY(fake->messages[0].text.startsWith(refusal));
            QVERIFY(fake->messages[0].text.contains(QFile::decodeName(name)));
            QVERIFY(fake->messages[0].text.endsWith(QStringLiteral("Popraw nazwę!\r\nProgram zostanie zamknięty.")));
            QCOMPARE(changes(before, listTree(p.root)), QStringList());
            continue;
        }
        QVERIFY(started);
        if (!atStartUp) {
            QVERIFY(playOne(p, gen, false, false));
            const bool accepted = p.changeFolder(lib, p.zasoby);
            QCOMPARE(accepted, refusal.isEmpty());
            if (!accepted) {
                QCOMPARE(fake->messages.size(), 1);
                QVERIFY(fake->messages[0].text.startsWith(refusal));
                QVERIFY(fake->messages[0].text.contains(QStringLiteral("PONOWNIE wybierz katalog")));
                QVERIFY(fake->exitCodes.isEmpty());
                fake->messages.clear();
            }
        }
        // Names that are no text of the system (not UTF-8) and hidden
        // files are not pictures of the library.
        const bool listed = QFile::encodeName(QFile::decodeName(name)) == name && !name.startsWith('.');
        // Refused: back on "Zasoby", whose last picture is on show.
        const int count = refusal.isEmpty() ? (listed ? 2 : 1) : 1;
        if (refusal.isEmpty())
            QCOMPARE(p.w->pictures.count(), count);
        // The name under test is solved; the ordinary ones are skipped.
        const QStringList ordinary = {QStringLiteral("Kot.jpg"), QStringLiteral("Pies.jpg"), QStringLiteral("Dom.jpg"),
                                      QStringLiteral("Ryba.jpg")};
        QCOMPARE(playToTheEnd(p, gen, 10, [&](const QString &n) { return !ordinary.contains(n); }), count);
        QVERIFY(endedAfterAll(p));
        const QStringList written = changes(before, listTree(p.root));
        QVERIFY2(onlyTheCopy(written), qPrintable(written.join(QLatin1Char('\n'))));
    }
}

// Recordings of every kind beside their pictures: the decodable ones are
// played (at the start of the exercise and on the speak button), the
// broken ones give the short beep instead, a missing one plays nothing;
// never a message, and the only file written is the copy in TEMP.
void TestHostile::recordings()
{
    Program p(*fake);
    const QString z = p.zasoby;
    addFeedbackSounds(z);
    struct Case {
        QString picture;
        QByteArray wav;  // empty and !exists: no recording
        bool exists;
        int plays;  // 1 played, 0 beep instead, -1 either
    };
    const QList<Case> cases = {
        {QStringLiteral("Brak nagrania.jpg"), {}, false, 0},
        {QStringLiteral("Pusty dźwięk.jpg"), {}, true, 0},
        {QStringLiteral("To nie dźwięk.jpg"), "To jest zwykly tekst, nie nagranie.\n", true, 0},
        {QStringLiteral("Kłamliwy nagłówek danych.jpg"), h::lyingWav(h::LyingWav::HugeDataChunk), true, -1},
        {QStringLiteral("Kłamliwy rozmiar pliku.jpg"), h::lyingWav(h::LyingWav::HugeRiffSize), true, -1},
        {QStringLiteral("Zero kanałów.jpg"), h::lyingWav(h::LyingWav::ZeroChannels), true, 0},
        {QStringLiteral("Dwieście kanałów.jpg"), h::lyingWav(h::LyingWav::ManyChannels), true, 0},
        {QStringLiteral("Osiem bitów.jpg"), h::wav(SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 8000, 1, 0.3), true, 1},
        {QStringLiteral("Dwadzieścia cztery bity.jpg"), h::wav(SF_FORMAT_WAV | SF_FORMAT_PCM_24, 22050, 2, 0.3), true, 1},
        {QStringLiteral("Liczby zmiennoprzecinkowe.jpg"), h::wav(SF_FORMAT_WAV | SF_FORMAT_FLOAT, 44100, 1, 0.3), true, 1},
        {QStringLiteral("Mi law.jpg"), h::wav(SF_FORMAT_WAV | SF_FORMAT_ULAW, 8000, 1, 0.3), true, 1},
        {QStringLiteral("Adpcm.jpg"), h::wav(SF_FORMAT_WAV | SF_FORMAT_IMA_ADPCM, 11025, 1, 0.3), true, 1},
    };
    QMap<QString, Case> byName;
    for (const Case &c : cases) {
        addPicture(z, c.picture);
        if (c.exists)
            QVERIFY(h::writeFile(z + QLatin1Char('/') + stripExtension(c.picture) + QStringLiteral(".wav"), c.wav));
        byName.insert(c.picture, c);
    }
    QVERIFY(p.start());
    const auto before = listTree(p.root);
    for (int i = 0; i < cases.size(); ++i) {
        const Case c = byName.value(p.currentPicture());
        QVERIFY(!c.picture.isEmpty());
        const QString wav = p.w->options.libraryPath() + stripExtension(c.picture) + QStringLiteral(".wav");
        // The spoken sentence at the start comes with the delay timer's tick.
        QTRY_VERIFY(!p.timer("TimerOpozniacz")->isActive());
        const int beeps = fake->beeps();
        fake->soundVoice.played.clear();
        p.speak();
        const bool played = fake->soundVoice.names() == QStringList{wav};
        if (c.plays == 1) {
            QVERIFY2(played, qPrintable(c.picture));
            QCOMPARE(fake->beeps(), beeps);
        } else if (c.plays == 0) {
            QVERIFY2(!played, qPrintable(c.picture));
            // A recording that is there but cannot be played gives the beep;
            // a missing one gives nothing.
            QCOMPARE(fake->beeps(), beeps + (c.exists ? 1 : 0));
        }
        p.button("BGraj")->setVisible(true);
        QVERIFY(playOne(p, gen, false, i % 3 == 0));
        QVERIFY2(p.ended() || fake->messages.isEmpty(), qPrintable(fake->messages.value(0).text));
        fake->soundVoice.played.clear();
    }
    QVERIFY(endedAfterAll(p));
    const QStringList written = changes(before, listTree(p.root));
    QVERIFY2(!written.isEmpty() && onlyTheCopy(written), qPrintable(written.join(QLatin1Char('\n'))));
}

// A ten-minute recording (stereo, 44.1 kHz, 16 bits: 106 MB) is copied and
// played whole; the player holds it decoded once, about its own size.
void TestHostile::longRecording()
{
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    addPicture(p.zasoby, QStringLiteral("Długa bajka.jpg"));
    const QString wav = p.zasoby + QStringLiteral("/Długa bajka.wav");
    QVERIFY(h::writeWav(wav, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 44100, 2, 600.0));
    fake->clear();
    const double before = residentMiB();
    QVERIFY(p.start());
    QTRY_COMPARE_WITH_TIMEOUT(fake->soundVoice.played.size(), 1, 10000);
    QCOMPARE(fake->soundVoice.played[0].name, wav);
    QCOMPARE(fake->soundVoice.played[0].samples.size(), qsizetype(600) * 44100 * 2 * 2);
    QCOMPARE(fake->beeps(), 0);
#ifndef __SANITIZE_ADDRESS__
    // The decoded sound is held once (AddressSanitizer keeps freed memory
    // a while, so the figure only means something without it).
    const double grown = residentMiB() - before;
    qInfo("resident memory grew by %.0f MiB with the sound held", grown);
    QVERIFY2(grown < 150, qPrintable(QString::number(grown)));
#else
    Q_UNUSED(before)
#endif
    fake->soundVoice.played.clear();
    QCOMPARE(QFileInfo(p.temp + QLatin1Char('/') + kCopy).size(), QFileInfo(wav).size());
    QVERIFY(playOne(p, gen, false));
    QVERIFY(fake->messages.value(0).text.startsWith(kAllShown));
}

void TestHostile::missingFeedbackSounds_data()
{
    QTest::addColumn<QString>("missing");
    QTest::newRow("zle.wav") << QStringLiteral("zle.wav");
    QTest::newRow("oklaski.wav") << QStringLiteral("oklaski.wav");
}

// Without the wrong-order sound a wrong order is silent; without the
// applause the right order is rewarded without it; nothing is reported.
void TestHostile::missingFeedbackSounds()
{
    QFETCH(QString, missing);
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    QVERIFY(QFile::remove(p.zasoby + QLatin1Char('/') + missing));
    addPicture(p.zasoby, QStringLiteral("Ala ma kota.jpg"));
    addPicture(p.zasoby, QStringLiteral("To jest dom.jpg"));
    QVERIFY(p.start());
    // The applause, not the system's triumph sound, as the reward.
    p.inSettings([](TFParametry *s) { control<QRadioButton>(s, "RBOklaski")->click(); });
    for (int i = 0; i < 2; ++i) {
        QTRY_VERIFY(!p.timer("TimerOpozniacz")->isActive());
        fake->soundVoice.played.clear();
        p.wrongOrder(gen);
        QTRY_VERIFY(fake->soundVoice.played.size() == (missing == QStringLiteral("zle.wav") ? 0 : 1));
        p.reshuffle();
        QVERIFY(p.solve());
        const QStringList names = fake->soundVoice.names();
        QCOMPARE(names.contains(p.zasoby + QStringLiteral("/oklaski.wav")), missing != QStringLiteral("oklaski.wav"));
        p.next();
    }
    QCOMPARE(fake->messages.size(), 1);
    QVERIFY(fake->messages[0].text.startsWith(kAllShown));
}

void TestHostile::missingOrUnreadableZasoby_data()
{
    QTest::addColumn<bool>("unreadable");
    QTest::newRow("missing") << false;
    QTest::newRow("unreadable") << true;
}

// Without a readable "Zasoby" the program ends at start-up with the access
// message and exit code 1. (Root reads a folder whatever its permissions,
// so there the unreadable folder is just a folder.)
void TestHostile::missingOrUnreadableZasoby()
{
    QFETCH(bool, unreadable);
    Program p(*fake);
    if (unreadable) {
        addPicture(p.zasoby, QStringLiteral("Kot.jpg"));
        QVERIFY(::chmod(QFile::encodeName(p.zasoby).constData(), 0) == 0);
    } else {
        QVERIFY(QDir(p.zasoby).removeRecursively());
    }
    const auto before = listTree(p.root);
    if (unreadable && isRoot()) {
        QVERIFY(p.start());
        QVERIFY(fake->messages.isEmpty());
        return;
    }
    QVERIFY(!p.start());
    QCOMPARE(fake->exitCodes, QList<int>{1});
    QCOMPARE(fake->messages.size(), 1);
    QVERIFY(fake->messages[0].errorDialog);
    QVERIFY(fake->messages[0].text.startsWith(kNoZasoby));
    QCOMPARE(changes(before, listTree(p.root)), QStringList());
}

void TestHostile::badFolderChosenLater_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("missing") << QStringLiteral("missing");
    QTest::newRow("unreadable") << QStringLiteral("unreadable");
    QTest::newRow("empty") << QStringLiteral("empty");
    QTest::newRow("a file") << QStringLiteral("file");
}

// A folder chosen later that yields no picture: the no-pictures message,
// OK held back until a good folder is chosen, and the program goes on.
void TestHostile::badFolderChosenLater()
{
    QFETCH(QString, kind);
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    addPicture(p.zasoby, QStringLiteral("Ala ma kota.jpg"));
    addPicture(p.zasoby, QStringLiteral("To jest dom.jpg"));
    addPicture(p.zasoby, QStringLiteral("Pies.jpg"));
    const QString bad = p.work + QStringLiteral("/zly");
    if (kind == QStringLiteral("unreadable") || kind == QStringLiteral("empty"))
        QDir().mkpath(bad);
    if (kind == QStringLiteral("unreadable")) {
        addPicture(bad, QStringLiteral("Kot.jpg"));
        QVERIFY(::chmod(QFile::encodeName(bad).constData(), 0) == 0);
    }
    if (kind == QStringLiteral("file"))
        QVERIFY(h::writeFile(bad, "nie katalog"));
    QVERIFY(p.start());
    const auto before = listTree(p.root);
    QVERIFY(playOne(p, gen, false, false));
    const bool refused = !(kind == QStringLiteral("unreadable") && isRoot());
    QCOMPARE(p.changeFolder(bad, p.zasoby), !refused);
    if (refused) {
        QCOMPARE(fake->messages.size(), 1);
        QCOMPARE(fake->messages[0].text, kNoPictures);
        fake->messages.clear();
    }
    QVERIFY(fake->exitCodes.isEmpty());
    // Back on the good folder the round of its pictures goes on (the third
    // of three is on show); a folder accepted after all starts its own.
    QCOMPARE(playToTheEnd(p, gen, 10), 1);
    QVERIFY(endedAfterAll(p));
    const QStringList written = changes(before, listTree(p.root));
    QVERIFY2(onlyTheCopy(written), qPrintable(written.join(QLatin1Char('\n'))));
}

void TestHostile::largeFolders_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("atStartUp");
    QTest::newRow("1000 at start-up") << 1000 << true;
    QTest::newRow("10000 chosen later") << 10000 << false;
}

// Large libraries are listed, checked and played like small ones.
void TestHostile::largeFolders()
{
    QFETCH(int, count);
    QFETCH(bool, atStartUp);
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    const QString lib = atStartUp ? p.zasoby : p.work + QStringLiteral("/duzo");
    QDir().mkpath(lib);
    const QByteArray picture = h::jpeg(QSize(32, 24));
    for (int i = 0; i < count; ++i)
        QVERIFY(h::writeFile(lib + QStringLiteral("/Obrazek numer %1.jpg").arg(i), picture));
    if (!atStartUp)
        addPicture(p.zasoby, QStringLiteral("Kot.jpg"));
    QVERIFY(p.start());
    if (!atStartUp)
        QVERIFY(p.changeFolder(lib));
    QCOMPARE(p.w->pictures.count(), count);
    QStringList seen;
    for (int i = 0; i < 5; ++i) {
        seen << p.currentPicture();
        QVERIFY(playOne(p, gen, i % 2, i == 0));
    }
    seen.removeDuplicates();
    QCOMPARE(seen.size(), 5);
    QVERIFY(fake->messages.isEmpty());
}

// With no repeats, a library of more than 256 pictures shows each picture
// exactly once and then ends the program with the all-shown message.
void TestHostile::eachOfManyPicturesOnceThenTheEnd()
{
    const int count = 300;
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    const QByteArray picture = h::jpeg(QSize(16, 12));
    for (int i = 0; i < count; ++i)
        QVERIFY(h::writeFile(p.zasoby + QStringLiteral("/Obrazek %1.jpg").arg(i), picture));
    QVERIFY(p.start());
    QStringList seen;
    for (int i = 0; i < count; ++i) {
        QVERIFY(!p.ended());
        seen << p.currentPicture();
        if (i % 50 == 0)
            QVERIFY(playOne(p, gen, false, i % 100 == 0));
        else
            p.next();
    }
    QCOMPARE(seen.size(), count);
    seen.removeDuplicates();
    QCOMPARE(seen.size(), count);
    QCOMPARE(fake->exitCodes, QList<int>{0});
    QCOMPARE(fake->messages.size(), 1);
    QVERIFY(fake->messages[0].text.startsWith(kAllShown));
}

// The whole "Zasoby" folder, feedback sounds included, removed while the
// program runs: the pictures still listed show nothing, their words are
// dealt, nothing of the folder is played and nothing is reported.
void TestHostile::folderDeletedWhileRunning()
{
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    for (const QString &name : {QStringLiteral("Ala ma kota.jpg"), QStringLiteral("To jest dom.jpg"),
                                QStringLiteral("Słońce świeci.jpg"), QStringLiteral("Pies.jpg")})
        addPicture(p.zasoby, name, 1, true);
    QVERIFY(p.start());
    QVERIFY(playOne(p, gen, false));
    QVERIFY(QDir(p.zasoby).removeRecursively());
    const auto before = listTree(p.root);
    fake->soundVoice.played.clear();
    // The picture on show was loaded before; the next ones cannot be.
    QVERIFY(playOne(p, gen, false));
    for (int i = 0; i < 2; ++i) {
        QVERIFY(p.picture()->picture().isNull());
        QVERIFY(playOne(p, gen, i % 2));
    }
    for (const QString &played : fake->soundVoice.names())
        QVERIFY2(!played.startsWith(p.zasoby), qPrintable(played));
    QVERIFY(endedAfterAll(p));
    const QStringList written = changes(before, listTree(p.root));
    QVERIFY2(onlyTheCopy(written), qPrintable(written.join(QLatin1Char('\n'))));
}

void TestHostile::temporaryFolder_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("TEMP unset") << QStringLiteral("unset");
    QTest::newRow("TEMP unset, XDG_RUNTIME_DIR set") << QStringLiteral("runtime");
    QTest::newRow("TEMP unset, the user's folder a planted link") << QStringLiteral("planted");
    QTest::newRow("TEMP shared by every user (1777)") << QStringLiteral("shared");
    QTest::newRow("TEMP missing") << QStringLiteral("missing");
    QTest::newRow("TEMP read-only") << QStringLiteral("read-only");
    QTest::newRow("TEMP a file") << QStringLiteral("file");
}

// The sound copy goes to TEMP, or when TEMP is not set to XDG_RUNTIME_DIR,
// or without that either to the user's own folder "zdaniomat-<uid>" in the
// system's temporary folder, which is made for it (a link planted at that
// name is not followed); a TEMP every user may write in gets such a folder
// of the user's own too; where it cannot be written, the short beep stands
// in for the sound. No message, no other file.
void TestHostile::temporaryFolder()
{
    QFETCH(QString, kind);
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    addPicture(p.zasoby, QStringLiteral("Ala ma kota.jpg"), 1, true);
    addPicture(p.zasoby, QStringLiteral("To jest dom.jpg"), 2, true);
    const QString systemTemp = p.root + QStringLiteral("/tmpdir");
    QDir().mkpath(systemTemp);
    EnvScope tmpdir("TMPDIR", QFile::encodeName(systemTemp));
    const QString runtime = p.root + QStringLiteral("/run");
    EnvScope runtimeDir("XDG_RUNTIME_DIR",
                        kind == QStringLiteral("runtime") ? QFile::encodeName(runtime) : QByteArray());
    const QString perUser = systemTemp + QStringLiteral("/zdaniomat-%1").arg(::getuid());
    QString copyFolder;  // where the copy may be written; empty: nowhere
    if (kind == QStringLiteral("unset")) {
        p.setTemp(QByteArray());
        copyFolder = perUser;
    } else if (kind == QStringLiteral("runtime")) {
        p.setTemp(QByteArray());
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(::chmod(QFile::encodeName(runtime).constData(), 0700) == 0);
        copyFolder = runtime;
    } else if (kind == QStringLiteral("planted")) {
        p.setTemp(QByteArray());
        const QString elsewhere = p.root + QStringLiteral("/gdzie indziej");
        QVERIFY(QDir().mkpath(elsewhere));
        QVERIFY(QFile::link(elsewhere, perUser));
    } else if (kind == QStringLiteral("shared")) {
        QVERIFY(::chmod(QFile::encodeName(p.temp).constData(), 01777) == 0);
        copyFolder = p.temp + QStringLiteral("/zdaniomat-%1").arg(::getuid());
    } else if (kind == QStringLiteral("missing")) {
        p.setTemp(QFile::encodeName(p.root + QStringLiteral("/nie ma")));
    } else if (kind == QStringLiteral("read-only")) {
        QVERIFY(::chmod(QFile::encodeName(p.temp).constData(), 0555) == 0);
        if (isRoot())
            copyFolder = p.temp;  // root writes there all the same
    } else {
        const QString file = p.root + QStringLiteral("/plik");
        QVERIFY(h::writeFile(file, "zwykly plik"));
        p.setTemp(QFile::encodeName(file));
    }
    const auto before = listTree(p.root);
    QVERIFY(p.start());
    for (int i = 0; i < 2; ++i) {
        QTRY_VERIFY(!p.timer("TimerOpozniacz")->isActive());
        fake->soundVoice.played.clear();
        const int beeps = fake->beeps();
        p.speak();
        if (copyFolder.isEmpty()) {
            QVERIFY(fake->soundVoice.played.isEmpty());
            QCOMPARE(fake->beeps(), beeps + 1);
        } else {
            const QString recording =
                p.w->options.libraryPath() + stripExtension(p.currentPicture()) + QStringLiteral(".wav");
            QCOMPARE(fake->soundVoice.names(), QStringList{recording});
            QCOMPARE(sha1Of(copyFolder + QLatin1Char('/') + kCopy),
                     sha1Of(p.zasoby + QLatin1Char('/') + stripExtension(p.currentPicture()) + QStringLiteral(".wav")));
        }
        p.button("BGraj")->setVisible(true);
        QVERIFY(playOne(p, gen, false, i == 0));
    }
    QCOMPARE(fake->messages.size(), 1);
    QVERIFY(fake->messages[0].text.startsWith(kAllShown));
    QStringList written = changes(before, listTree(p.root));
    if (copyFolder.endsWith(QStringLiteral("/zdaniomat-%1").arg(::getuid()))) {
        // The user's own folder is made, private to the user, and holds the copy.
        QVERIFY2(written.removeAll(QStringLiteral("new: ") + copyFolder.mid(p.root.size())) == 1,
                 qPrintable(written.join(QLatin1Char('\n'))));
        struct stat st {};
        QVERIFY(::lstat(QFile::encodeName(copyFolder).constData(), &st) == 0);
        QCOMPARE(st.st_mode, mode_t(S_IFDIR | 0700));
    }
    if (copyFolder.isEmpty())
        QCOMPARE(written, QStringList());
    else
        QVERIFY2(!written.isEmpty() && onlyTheCopy(written, copyFolder.mid(p.root.size())),
                 qPrintable(written.join(QLatin1Char('\n'))));
}

// A symbolic link planted at the copy's name: the link is replaced by the
// copy, and the file it pointed to stays as it was.
void TestHostile::plantedLinkAtTheCopy()
{
    Program p(*fake);
    addFeedbackSounds(p.zasoby);
    addPicture(p.zasoby, QStringLiteral("Ala ma kota.jpg"), 1, true);
    const QString victim = p.root + QStringLiteral("/wazny dokument.txt");
    QVERIFY(h::writeFile(victim, "Nie wolno mnie nadpisać.\n"));
    const QByteArray victimHash = sha1Of(victim);
    QVERIFY(QFile::link(victim, p.temp + QLatin1Char('/') + kCopy));
    QVERIFY(p.start());
    QTRY_VERIFY(!p.timer("TimerOpozniacz")->isActive());
    p.speak();
    const QFileInfo copy(p.temp + QLatin1Char('/') + kCopy);
    QVERIFY(!copy.isSymLink());
    QCOMPARE(sha1Of(copy.filePath()), sha1Of(p.zasoby + QStringLiteral("/Ala ma kota.wav")));
    QCOMPARE(sha1Of(victim), victimHash);
    QVERIFY(playOne(p, gen, false));
    QCOMPARE(sha1Of(victim), victimHash);
    QVERIFY(!copy.isSymLink());
    QVERIFY(fake->messages.value(0).text.startsWith(kAllShown));
}

QTEST_MAIN(TestHostile)
#include "tst_hostile.moc"
