// The editor's changes to a library on a real disk: adding, renaming,
// replacing, removing and recording, with the folder's listing, the files'
// contents and the trash checked after each. Run once in a folder of the
// machine's own disk and once on a FAT-style USB stick (an exFAT image
// mounted through FUSE by on_exfat_stick.sh, which names it in ZD_STICK),
// where "Kot.jpg" also finds "KOT.JPG".

#include "editor_fixture.h"
#include "file_writer.h"
#include "folder_entries.h"
#include "library.h"
#include "photos.h"
#include "picture_extras.h"
#include "trash.h"
#include "voice_take.h"

#include <QDir>
#include <QDirIterator>
#include <QJsonArray>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <unistd.h>

using namespace zd;
using namespace zd::test;

namespace {

QString nfd(const QString &text)
{
    return text.normalized(QString::NormalizationForm_D);
}

// A picture's data file as the editor writes it.
QString dataFile(const QStringList &extraWords, const QList<QStringList> &orders = {}, const QJsonObject &unknown = {},
                 const std::optional<WordTimings> &timings = std::nullopt)
{
    PictureExtras extras;
    extras.extraWords = extraWords;
    extras.otherOrders = orders;
    extras.unknown = unknown;
    extras.wordTimings = timings;
    return QString::fromUtf8(serializePictureExtras(extras));
}

// Word timings of a take of three words, 900 ms long.
const WordTimings ThreeWords{900, {{0, 300}, {300, 600}, {600, 900}}};

// A disk that takes a recording but fails on a picture's data file.
class DataFileFails : public FileWriter {
protected:
    qint64 writeBlock(QIODevice &file, const char *data, qint64 size) override
    {
        if (size > 0 && data[0] == '{') {
            errno = ENOSPC;
            return -1;
        }
        return FileWriter::writeBlock(file, data, size);
    }
};

// The folder's files as "name=contents", hidden ones too, sorted by name;
// a new picture (a JPEG the editor made) shows as "name=<nowe zdjęcie>".
QStringList listing(const QString &folder)
{
    QStringList files;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name)) {
        const QByteArray bytes = readFile(folder + QLatin1Char('/') + name);
        const QString contents = bytes.startsWith("\xFF\xD8") ? QStringLiteral("<nowe zdjęcie>") : QString::fromUtf8(bytes);
        files.append(name + QLatin1Char('=') + contents);
    }
    files.sort();
    return files;
}

}  // namespace

class TestLibraryOnDisk : public QObject {
    Q_OBJECT
    QTemporaryDir scratch;
    QString stick;  // the mounted stick, or empty
    QString root;   // where the libraries of the tests are made
    QString library;
    QString photo;  // a photo to add, outside the library
    ExerciseLibrary *lib = nullptr;

    // The trash the library's files go to: the home trash, or on the stick
    // the trash at its top.
    QString trashFolder() const
    {
        return stick.isEmpty() ? Trash::homeTrash() : stick + QStringLiteral("/.Trash-%1").arg(::getuid());
    }

    // The contents of the files in the trash, sorted.
    QStringList trashed() const
    {
        QStringList contents;
        const QString files = trashFolder() + QStringLiteral("/files");
        for (const QString &name : QDir(files).entryList(QDir::Files | QDir::System | QDir::Hidden)) {
            const QByteArray bytes = readFile(files + QLatin1Char('/') + name);
            contents.append(QString::fromUtf8(bytes));
            // Each with its record of where it came from.
            const QByteArray info = readFile(trashFolder() + QStringLiteral("/info/") + name + QStringLiteral(".trashinfo"));
            if (!info.startsWith("[Trash Info]\nPath=") || !info.contains("\nDeletionDate="))
                contents.append(QStringLiteral("(bez zapisu w info: %1)").arg(name));
        }
        contents.sort();
        return contents;
    }

    void fill(const QStringList &files)
    {
        for (const QString &file : files) {
            const qsizetype eq = file.indexOf(QLatin1Char('='));
            writeFile(library + QLatin1Char('/') + file.left(eq), file.mid(eq + 1).toUtf8());
        }
        lib->refresh();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(scratch.isValid());
        stick = qEnvironmentVariable("ZD_STICK");
        root = stick.isEmpty() ? scratch.filePath(QStringLiteral("dysk")) : stick;
        QVERIFY(QDir().mkpath(root));
        // The home trash in the test's own data folder, on the machine's disk.
        QVERIFY(QDir().mkpath(scratch.filePath(QStringLiteral("dom/.local/share"))));
        qputenv("HOME", scratch.filePath(QStringLiteral("dom")).toUtf8());
        qunsetenv("XDG_DATA_HOME");
        photo = scratch.filePath(QStringLiteral("IMG_0001.jpg"));
        writeFile(photo, jpegBytes(markedPicture(QSize(400, 300))));
    }

    void init()
    {
        library = root + QStringLiteral("/Zasoby");
        QDir(library).removeRecursively();
        QVERIFY(QDir().mkpath(library));
        QDir(trashFolder()).removeRecursively();
        lib = new ExerciseLibrary;
        lib->open(library);
    }

    void cleanup()
    {
        delete lib;
        lib = nullptr;
    }

    // Every change, as a row: the folder before, the change, whether it
    // asks before replacing, the folder after and what went to the trash.
    void changesKeepEveryFile_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("asks");
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("inTrash");

        const QString zolw = QStringLiteral("Żółw je sałatę");
        QTest::newRow("dodanie")
            << QStringList{} << "dodaj Kot" << false << QStringList{"Kot.jpg=<nowe zdjęcie>"} << QStringList{};
        QTest::newRow("dodanie w miejsce KOT.JPG")
            << QStringList{"Kot.JPG=stary kot", "Kot.wav=miau"} << "dodaj Kot" << true
            << QStringList{"Kot.jpg=<nowe zdjęcie>", "Kot.wav=miau"} << QStringList{"stary kot"};
        QTest::newRow("dodanie w miejsce tego samego zdania")
            << QStringList{"Kot.jpg=stary kot", "Kot.wav=miau"} << "dodaj Kot" << true
            << QStringList{"Kot.jpg=<nowe zdjęcie>", "Kot.wav=miau"} << QStringList{"stary kot"};
        QTest::newRow("zmiana wielkości liter")
            << QStringList{"pies.jpg=pies", "pies.wav=hau"} << "zmień pies.jpg Pies" << false
            << QStringList{"Pies.jpg=pies", "Pies.wav=hau"} << QStringList{};
        QTest::newRow("zmiana na inne zdanie")
            << QStringList{"pies.jpg=pies", "pies.wav=hau"} << "zmień pies.jpg Duży pies" << false
            << QStringList{"Duży pies.jpg=pies", "Duży pies.wav=hau"} << QStringList{};
        QTest::newRow("zmiana na zdanie innego zdjęcia")
            << QStringList{"Kot.jpg=kot", "Kot.wav=miau", "Pies.jpg=pies", "Pies.wav=hau"} << "zmień Pies.jpg Kot"
            << true << QStringList{"Kot.jpg=pies", "Kot.wav=hau"} << QStringList{"kot", "miau"};
        QTest::newRow("usunięcie")
            << QStringList{"Kot.jpg=kot", "Kot.wav=miau", "Pies.jpg=pies"} << "usuń Kot.jpg" << false
            << QStringList{"Pies.jpg=pies"} << QStringList{"kot", "miau"};
        QTest::newRow("nowe nagranie")
            << QStringList{"Kot.jpg=kot", "Kot.wav=miau"} << "nagraj Kot.jpg" << false
            << QStringList{"Kot.jpg=kot", "Kot.wav=nowe nagranie"} << QStringList{"miau"};
        QTest::newRow("pierwsze nagranie")
            << QStringList{"Kot.jpg=kot"} << "nagraj Kot.jpg" << false
            << QStringList{"Kot.jpg=kot", "Kot.wav=nowe nagranie"} << QStringList{};
        // A stick made on another system: the picture's name decomposed,
        // its recording's composed. Retyping the sentence is no
        // replacement, and the recording stays the picture's own.
        QTest::newRow("zdanie przepisane (NFD)")
            << QStringList{nfd(zolw) + ".jpg=żółw", zolw + ".wav=żółw mówi"} << "zmień " + nfd(zolw) + ".jpg " + zolw
            << false << QStringList{zolw + ".jpg=żółw", zolw + ".wav=żółw mówi"} << QStringList{};
        QTest::newRow("nagranie zdjęcia NFD")
            << QStringList{nfd(zolw) + ".jpg=żółw", zolw + ".wav=żółw mówi"} << "nagraj " + nfd(zolw) + ".jpg"
            << false << QStringList{nfd(zolw) + ".jpg=żółw", zolw + ".wav=nowe nagranie"} << QStringList{"żółw mówi"};
        QTest::newRow("usunięcie zdjęcia NFD")
            << QStringList{nfd(zolw) + ".jpg=żółw", zolw + ".wav=żółw mówi"} << "usuń " + nfd(zolw) + ".jpg" << false
            << QStringList{} << QStringList{"żółw", "żółw mówi"};
        QTest::newRow("poprawa zapisu nazw")
            << QStringList{nfd(zolw) + ".jpg=żółw", zolw + ".wav=żółw mówi", "Kot .jpg=kot", "Kot .wav=miau",
                           "Ala ma psa.jpg=ala", nfd("Ala ma psa.wav") + "=hau"}
            << "popraw" << false
            << QStringList{"Ala ma psa.jpg=ala", "Ala ma psa.wav=hau", "Kot.jpg=kot", "Kot.wav=miau",
                           zolw + ".jpg=żółw", zolw + ".wav=żółw mówi"}
            << QStringList{};

        // A picture's data file goes with it as its recording does.
        const QString dogData = dataFile({"kot"});
        const QString catData = dataFile({"mysz"});
        QTest::newRow("dane przy zmianie zdania")
            << QStringList{"pies.jpg=pies", "pies.wav=hau", "pies.json=" + dogData} << "zmień pies.jpg Duży pies"
            << false << QStringList{"Duży pies.jpg=pies", "Duży pies.wav=hau", "Duży pies.json=" + dogData}
            << QStringList{};
        QTest::newRow("dane przy zmianie wielkości liter")
            << QStringList{"pies.jpg=pies", "pies.json=" + dogData} << "zmień pies.jpg Pies" << false
            << QStringList{"Pies.jpg=pies", "Pies.json=" + dogData} << QStringList{};
        // Other orders of the old words no longer fit: they go, the extra
        // words, the word timings of as many words and what this program
        // does not know stay; the old file is in the trash.
        const QJsonObject later{{"laterKey", QJsonArray{120, 480}}};
        const QString alaData = dataFile({"Ola"}, {{"kota", "ma", "Ala"}}, later, ThreeWords);
        QTest::newRow("szyki, które nie pasują do nowego zdania, znikają")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.json=" + alaData} << "zmień Ala ma kota.jpg Ala ma psa"
            << false << QStringList{"Ala ma psa.jpg=ala", "Ala ma psa.json=" + dataFile({"Ola"}, {}, later, ThreeWords)}
            << QStringList{alaData};
        // Timings of three words do not fit four: they go, the rest stays.
        QTest::newRow("czasy wyrazów znikają przy innej liczbie wyrazów")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=ala", "Ala ma kota.json=" + dataFile({"Ola"}, {}, later, ThreeWords)}
            << "zmień Ala ma kota.jpg Ala ma małego kota" << false
            << QStringList{"Ala ma małego kota.jpg=ala", "Ala ma małego kota.wav=ala",
                           "Ala ma małego kota.json=" + dataFile({"Ola"}, {}, later)}
            << QStringList{dataFile({"Ola"}, {}, later, ThreeWords)};
        QTest::newRow("same czasy wyrazów znikają z plikiem")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.json=" + dataFile({}, {}, {}, ThreeWords)}
            << "zmień Ala ma kota.jpg Ala ma" << false << QStringList{"Ala ma.jpg=ala"}
            << QStringList{dataFile({}, {}, {}, ThreeWords)};
        // The sentence's first word may lose its capital in an order.
        QTest::newRow("szyki pasują i bez wielkiej litery")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.json=" + alaData} << "zmień Ala ma kota.jpg ala ma kota"
            << false << QStringList{"ala ma kota.jpg=ala", "ala ma kota.json=" + alaData} << QStringList{};
        QTest::newRow("uszkodzone dane idą za zdjęciem")
            << QStringList{"pies.jpg=pies", "pies.json={zepsute"} << "zmień pies.jpg Duży pies" << false
            << QStringList{"Duży pies.jpg=pies", "Duży pies.json={zepsute"} << QStringList{};
        QTest::newRow("zmiana na zdanie zdjęcia z danymi")
            << QStringList{"Kot.jpg=kot", "Kot.json=" + catData, "Pies.jpg=pies", "Pies.json=" + dogData}
            << "zmień Pies.jpg Kot" << true << QStringList{"Kot.jpg=pies", "Kot.json=" + dogData}
            << QStringList{"kot", catData};
        QTest::newRow("dodanie w miejsce zdjęcia z danymi")
            << QStringList{"Kot.jpg=stary kot", "Kot.wav=miau", "Kot.json=" + catData} << "dodaj Kot" << true
            << QStringList{"Kot.jpg=<nowe zdjęcie>", "Kot.wav=miau"} << QStringList{"stary kot", catData};
        QTest::newRow("usunięcie z danymi")
            << QStringList{"Kot.jpg=kot", "Kot.wav=miau", "Kot.json=" + catData} << "usuń Kot.jpg" << false
            << QStringList{} << QStringList{"kot", catData, "miau"};
        QTest::newRow("poprawa zapisu nazwy danych (NFD)")
            << QStringList{zolw + ".jpg=żółw", nfd(zolw) + ".json=" + catData} << "popraw" << false
            << QStringList{zolw + ".jpg=żółw", zolw + ".json=" + catData} << QStringList{};
        QTest::newRow("pierwsze dane")
            << QStringList{"Kot.jpg=kot"} << "dane Kot.jpg" << false
            << QStringList{"Kot.jpg=kot", "Kot.json=" + dataFile({"pies", "mysz"})} << QStringList{};
        QTest::newRow("nowe dane")
            << QStringList{"Kot.jpg=kot", "Kot.json=" + catData} << "dane Kot.jpg" << false
            << QStringList{"Kot.jpg=kot", "Kot.json=" + dataFile({"pies", "mysz"})} << QStringList{catData};
        QTest::newRow("nowe dane zdjęcia NFD")
            << QStringList{nfd(zolw) + ".jpg=żółw", zolw + ".json=" + catData} << "dane " + nfd(zolw) + ".jpg"
            << false << QStringList{nfd(zolw) + ".jpg=żółw", nfd(zolw) + ".json=" + dataFile({"pies", "mysz"})}
            << QStringList{catData};
        QTest::newRow("dane usunięte")
            << QStringList{"Kot.jpg=kot", "Kot.json=" + catData} << "bez-danych Kot.jpg" << false
            << QStringList{"Kot.jpg=kot"} << QStringList{catData};
    }

    void changesKeepEveryFile()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, change);
        QFETCH(bool, asks);
        QFETCH(QStringList, after);
        QFETCH(QStringList, inTrash);
        fill(before);

        const QString verb = change.section(QLatin1Char(' '), 0, 0);
        const QString rest = change.section(QLatin1Char(' '), 1);
        auto run = [&](bool replace) {
            if (verb == QLatin1String("dodaj"))
                return lib->addPhoto(photo, rest, replace);
            if (verb == QStringLiteral("zmień")) {
                const qsizetype jpg = rest.indexOf(QLatin1String(".jpg ")) + 4;
                return lib->rename(rest.left(jpg), rest.mid(jpg + 1), replace);
            }
            if (verb == QStringLiteral("usuń"))
                return lib->remove(rest);
            if (verb == QLatin1String("nagraj"))
                return lib->saveRecording(rest, "nowe nagranie", lib->identify(rest));
            if (verb == QLatin1String("dane")) {
                PictureExtras extras;
                extras.extraWords = QStringList{"pies", "mysz"};
                return lib->setExtras(rest, extras);
            }
            if (verb == QLatin1String("bez-danych"))
                return lib->setExtras(rest, {});
            return lib->tidyNames();
        };
        LibraryChange outcome = run(false);
        QCOMPARE(outcome.outcome == LibraryChange::NeedsReplaceConsent, asks);
        if (asks) {
            // Asked, nothing changed yet.
            QStringList unchanged = before;
            unchanged.sort();
            QCOMPARE(listing(library), unchanged);
            outcome = run(true);
        }
        QVERIFY2(outcome.ok(), qPrintable(outcome.message));
        QStringList expected = after;
        expected.sort();
        QCOMPARE(listing(library), expected);
        inTrash.sort();
        QCOMPARE(trashed(), inTrash);
        // And the library's own view agrees with the folder.
        const QString files = (QLatin1Char('\n') + after.join(QLatin1Char('\n'))).normalized(QString::NormalizationForm_C);
        for (const LibraryPicture &picture : lib->pictures()) {
            QCOMPARE(picture.hasRecording,
                     files.contains(QLatin1Char('\n') + picture.sentence.normalized(QString::NormalizationForm_C)
                                    + QStringLiteral(".wav=")));
            QCOMPARE(!picture.extrasFile.isEmpty(),
                     files.contains(QLatin1Char('\n') + picture.sentence.normalized(QString::NormalizationForm_C)
                                    + QStringLiteral(".json=")));
        }
    }

    // A new take gets new timings: the data file takes the take's timings
    // or loses the old ones, keeping everything else, in the same change.
    void aNewTakeGetsNewTimings_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<bool>("timed");  // the take comes with ThreeWords
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("inTrash");
        const QJsonObject later{{"laterKey", QJsonArray{120, 480}}};
        const WordTimings old{2000, {{0, 500}, {500, 1500}, {1500, 2000}}};
        QTest::newRow("pierwsze nagranie z czasami")
            << QStringList{"Ala ma kota.jpg=ala"} << true
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=nowe",
                           "Ala ma kota.json=" + dataFile({}, {}, {}, ThreeWords)}
            << QStringList{};
        QTest::newRow("nowe czasy, reszta danych zostaje")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=stare",
                           "Ala ma kota.json=" + dataFile({"Ola"}, {{"kota", "ma", "Ala"}}, later, old)}
            << true
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=nowe",
                           "Ala ma kota.json=" + dataFile({"Ola"}, {{"kota", "ma", "Ala"}}, later, ThreeWords)}
            << QStringList{"stare", dataFile({"Ola"}, {{"kota", "ma", "Ala"}}, later, old)};
        QTest::newRow("nagranie bez czasów zabiera dawne")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=stare",
                           "Ala ma kota.json=" + dataFile({"Ola"}, {}, later, old)}
            << false
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=nowe", "Ala ma kota.json=" + dataFile({"Ola"}, {}, later)}
            << QStringList{"stare", dataFile({"Ola"}, {}, later, old)};
        QTest::newRow("same czasy odchodzą z plikiem")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=stare", "Ala ma kota.json=" + dataFile({}, {}, {}, old)}
            << false << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=nowe"}
            << QStringList{"stare", dataFile({}, {}, {}, old)};
        QTest::newRow("bez czasów i bez danych nic więcej")
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=stare"} << false
            << QStringList{"Ala ma kota.jpg=ala", "Ala ma kota.wav=nowe"} << QStringList{"stare"};
    }

    void aNewTakeGetsNewTimings()
    {
        QFETCH(QStringList, before);
        QFETCH(bool, timed);
        QFETCH(QStringList, after);
        QFETCH(QStringList, inTrash);
        fill(before);
        const QString name = QStringLiteral("Ala ma kota.jpg");
        const LibraryChange saved = lib->saveRecording(name, "nowe", lib->identify(name),
                                                       timed ? std::optional(ThreeWords) : std::nullopt);
        QVERIFY2(saved.ok(), qPrintable(saved.message));
        after.sort();
        QCOMPARE(listing(library), after);
        inTrash.sort();
        QCOMPARE(trashed(), inTrash);
    }

    // A photo that replaces a picture keeps its recording, and with it the
    // recording's word timings; the rest of the old data goes to the trash.
    void aRecordingThatStaysKeepsItsTimings()
    {
        const QByteArray wav = encodeWav(Take{8000, std::vector<qint16>(8000, 1000)});
        const WordTimings oneWord{1000, {{0, 1000}}};
        const QString old = dataFile({"pies"}, {}, {}, oneWord);
        writeFile(library + QStringLiteral("/Kot.jpg"), "stary kot");
        writeFile(library + QStringLiteral("/Kot.wav"), wav);
        writeFile(library + QStringLiteral("/Kot.json"), old.toUtf8());
        lib->refresh();
        QVERIFY(lib->picture(QStringLiteral("Kot.jpg"))->hasWordTimings);
        const LibraryChange replaced = lib->addPhoto(photo, QStringLiteral("Kot"), true);
        QVERIFY2(replaced.ok(), qPrintable(replaced.message));
        QCOMPARE(readFile(library + QStringLiteral("/Kot.wav")), wav);
        QCOMPARE(QString::fromUtf8(readFile(library + QStringLiteral("/Kot.json"))), dataFile({}, {}, {}, oneWord));
        QVERIFY(lib->picture(QStringLiteral("Kot.jpg"))->hasWordTimings);
        QCOMPARE(trashed(), (QStringList{QStringLiteral("stary kot"), old}));
    }

    // Timings that do not fit the sentence are refused, and a disk that
    // fails on the data file leaves the old recording and data as they were.
    void aTakeAndItsTimingsAreOneChange()
    {
        const QString data = dataFile({"Ola"}, {}, {}, WordTimings{2000, {{0, 500}, {500, 1500}, {1500, 2000}}});
        QStringList before{"Ala ma kota.jpg=ala", "Ala ma kota.json=" + data, "Ala ma kota.wav=stare"};
        fill(before);
        before.sort();
        const QString name = QStringLiteral("Ala ma kota.jpg");
        const WordTimings twoWords{600, {{0, 300}, {300, 600}}};
        const LibraryChange misfit = lib->saveRecording(name, "nowe", {}, twoWords);
        QCOMPARE(misfit.outcome, LibraryChange::Failed);
        QVERIFY2(misfit.message.contains(QStringLiteral("Czasy wyrazów nie pasują")), qPrintable(misfit.message));
        QCOMPARE(listing(library), before);

        lib->setWriter(std::make_unique<DataFileFails>());
        const LibraryChange full = lib->saveRecording(name, "nowe", {}, ThreeWords);
        QCOMPARE(full.outcome, LibraryChange::Failed);
        QCOMPARE(listing(library), before);
        QVERIFY(trashed().isEmpty());
        QVERIFY(!lib->picture(name)->hasWordTimings);  // "stare" is no recording of 2000 ms
    }

    // A name as long as the disk takes can be written, replaced and
    // recorded again; one character more is refused with how many to cut.
    void longNamesCanStillBeReplaced()
    {
        const int longest = lib->longestFileName();
        QVERIFY(longest >= 255);
        // Two-byte letters and a one-byte one: exactly the room left.
        const int room = longest - LongestPictureExtension;
        const QString sentence = QString(room / 2, QChar(0x017C)) + QString(room % 2, QLatin1Char('a'));
        QCOMPARE(sentence.toUtf8().size(), room);
        QVERIFY2(lib->addPhoto(photo, sentence).ok(), "a name of the longest length");
        const QString name = sentence + QStringLiteral(".jpg");
        QVERIFY(lib->saveRecording(name, "pierwsze").ok());
        const LibraryChange again = lib->addPhoto(photo, sentence);
        QCOMPARE(again.outcome, LibraryChange::NeedsReplaceConsent);
        QVERIFY2(lib->addPhoto(photo, sentence, true).ok(), "replaced");
        const LibraryChange recorded = lib->saveRecording(name, "drugie", lib->identify(name));
        QVERIFY2(recorded.ok(), qPrintable(recorded.message));
        QCOMPARE(listing(library), (QStringList{name + QStringLiteral("=<nowe zdjęcie>"), sentence + QStringLiteral(".wav=drugie")}));

        const LibraryChange tooLong = lib->addPhoto(photo, sentence + QStringLiteral("żż"));
        QCOMPARE(tooLong.outcome, LibraryChange::Failed);
        QVERIFY2(tooLong.message.contains(QStringLiteral("skróć je o 2 znaki")), qPrintable(tooLong.message));
    }

    // A picture or a recording that is a link to a file elsewhere: a new
    // photo or recording replaces the link itself, which goes to the
    // trash; the file it points to is never written.
    void linksAreReplacedNotWrittenThrough()
    {
        const QString outside = scratch.filePath(QStringLiteral("poza"));
        QVERIFY(QDir().mkpath(outside));
        writeFile(outside + QStringLiteral("/wakacje.jpg"), "zdjęcie z wakacji");
        writeFile(outside + QStringLiteral("/wakacje.wav"), "głos babci");
        if (!QFile::link(outside + QStringLiteral("/wakacje.jpg"), library + QStringLiteral("/Kot.jpg"))
            || !QFile::link(outside + QStringLiteral("/wakacje.wav"), library + QStringLiteral("/Kot.wav")))
            QSKIP("this disk takes no symbolic links (a FAT stick), so it cannot hold one to write through");
        lib->refresh();
        QVERIFY(lib->picture(QStringLiteral("Kot.jpg")) && lib->picture(QStringLiteral("Kot.jpg"))->hasRecording);

        const LibraryChange recorded = lib->saveRecording(QStringLiteral("Kot.jpg"), "nowe nagranie");
        QVERIFY2(recorded.ok(), qPrintable(recorded.message));
        const LibraryChange replaced = lib->addPhoto(photo, QStringLiteral("Kot"), true);
        QVERIFY2(replaced.ok(), qPrintable(replaced.message));

        QCOMPARE(readFile(outside + QStringLiteral("/wakacje.jpg")), QByteArray("zdjęcie z wakacji"));
        QCOMPARE(readFile(outside + QStringLiteral("/wakacje.wav")), QByteArray("głos babci"));
        QVERIFY(!QFileInfo(library + QStringLiteral("/Kot.jpg")).isSymLink());
        QVERIFY(!QFileInfo(library + QStringLiteral("/Kot.wav")).isSymLink());
        QCOMPARE(listing(library), (QStringList{"Kot.jpg=<nowe zdjęcie>", "Kot.wav=nowe nagranie"}));
        // The links themselves are in the trash.
        const QString files = trashFolder() + QStringLiteral("/files");
        QStringList links;
        for (const QFileInfo &entry : QDir(files).entryInfoList(QDir::Files | QDir::System))
            if (entry.isSymLink())
                links.append(entry.symLinkTarget());
        links.sort();
        QCOMPARE(links, (QStringList{outside + QStringLiteral("/wakacje.jpg"), outside + QStringLiteral("/wakacje.wav")}));
    }

    // A change that fails half way puts back what it had done: pictures
    // already in the trash come back. The disk's own refusal is real: a
    // file marked immutable cannot be renamed or moved, even by root.
    void aChangeFailingHalfWayPutsEverythingBack_data()
    {
        QTest::addColumn<QString>("immutable");
        QTest::addColumn<QString>("change");
        QTest::newRow("zdjęcie nie daje się przemianować") << "Pies.jpg" << "zmień";
        QTest::newRow("nagranie nie daje się przemianować") << "Pies.wav" << "zmień";
        QTest::newRow("zdjęcie nie daje się usunąć") << "Pies.jpg" << "usuń";
        QTest::newRow("dane nie dają się przemianować") << "Pies.json" << "zmień";
        QTest::newRow("dane nie dają się usunąć") << "Pies.json" << "usuń";
        QTest::newRow("dane zdjęcia zastępowanego nie dają się usunąć") << "Kot.json" << "zmień";
    }

    void aChangeFailingHalfWayPutsEverythingBack()
    {
        QFETCH(QString, immutable);
        QFETCH(QString, change);
        if (!stick.isEmpty())
            QSKIP("the stick keeps no immutable mark");
        const QStringList before{"Kot.jpg=kot", "Kot.json=" + dataFile({"mysz"}), "Kot.wav=miau",
                                 "Pies.jpg=pies", "Pies.json=" + dataFile({"kość"}), "Pies.wav=hau"};
        fill(before);
        const QString marked = library + QLatin1Char('/') + immutable;
        if (QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("+i"), marked}) != 0)
            QSKIP("marking a file immutable needs root and a disk that keeps the mark (CI has both)");
        const LibraryChange outcome = change == QStringLiteral("zmień")
                                          ? lib->rename(QStringLiteral("Pies.jpg"), QStringLiteral("Kot"), true)
                                          : lib->remove(QStringLiteral("Pies.jpg"));
        QProcess::execute(QStringLiteral("chattr"), {QStringLiteral("-i"), marked});
        QCOMPARE(outcome.outcome, LibraryChange::Failed);
        QVERIFY2(outcome.message.contains(QStringLiteral("Biblioteka jest taka jak przedtem.")), qPrintable(outcome.message));
        QCOMPARE(listing(library), before);
        QCOMPARE(trashed(), QStringList{});
        QCOMPARE(lib->pictures().size(), 2);
    }

    // With no home trash, nothing is removed: the files stay where they
    // are and the user is told. Nothing goes to the folder the program
    // happens to be in.
    void noRealTrashNoRemoval_data()
    {
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("dataHome");
        QTest::addColumn<bool>("removed");
        QTest::newRow("HOME nieustawione") << "-" << "-" << false;
        QTest::newRow("XDG_DATA_HOME nie istnieje") << "dom" << "nie/ma/takiego" << false;
        QTest::newRow("XDG_DATA_HOME względne") << "dom" << "dane" << true;
    }

    void noRealTrashNoRemoval()
    {
        QFETCH(QString, home);
        QFETCH(QString, dataHome);
        QFETCH(bool, removed);
        if (!stick.isEmpty())
            QSKIP("the stick has a trash of its own at its top");
        fill({"Kot.jpg=kot", "Kot.wav=miau"});
        const QByteArray savedHome = qgetenv("HOME");
        QTemporaryDir elsewhere;
        const QString savedFolder = QDir::currentPath();
        QDir::setCurrent(elsewhere.path());
        if (home == QLatin1String("-"))
            qunsetenv("HOME");
        if (dataHome != QLatin1String("-"))
            qputenv("XDG_DATA_HOME", (dataHome.startsWith(QLatin1String("nie")) ? scratch.filePath(dataHome) : dataHome).toUtf8());

        const LibraryChange outcome = lib->remove(QStringLiteral("Kot.jpg"));

        qputenv("HOME", savedHome);
        qunsetenv("XDG_DATA_HOME");
        QDir::setCurrent(savedFolder);
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{});
        QVERIFY(!QFileInfo::exists(scratch.filePath(QStringLiteral("nie"))));
        if (removed) {
            QVERIFY2(outcome.ok(), qPrintable(outcome.message));
            QCOMPARE(listing(library), QStringList{});
            QCOMPARE(trashed(), (QStringList{"kot", "miau"}));
        } else {
            QCOMPARE(outcome.outcome, LibraryChange::Failed);
            QVERIFY2(outcome.message.contains(QStringLiteral("niczego nie usunięto")), qPrintable(outcome.message));
            QCOMPARE(listing(library), (QStringList{"Kot.jpg=kot", "Kot.wav=miau"}));
        }
    }
};

QTEST_MAIN(TestLibraryOnDisk)
#include "tst_library_on_disk.moc"
