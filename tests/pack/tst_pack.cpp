// Exercise packs on a real disk: a library written as a pack and read back
// is the same byte for byte; a hostile pack, made here with libarchive, is
// refused with nothing written.

#include "folder_tree.h"
#include "hand_made_pack.h"
#include "pack.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>



using namespace zd;
using zd::test::folderTree;
using zd::test::Entry;
using zd::test::Listed;
using zd::test::honestManifest;
using zd::test::manifestOf;
using zd::test::sha256;
using zd::test::writeZip;

namespace {

// A file that cannot be opened reads as empty, so a missing file and an empty one look the same
// here. Comparisons with non-empty bytes still fail for both.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The folder must exist already, since QFile does not make it; an old file of that name is
// replaced. The file closes on return, so the next reader finds the bytes on disk.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// The space after \xe0 is needed: a hex escape takes in every hex digit that follows, and the "a"
// of "a photo" is one. There is no NUL inside, so the constructor takes the whole literal.
const QByteArray Photo = QByteArray("\xff\xd8\xff\xe0 a photo of a cat \xff\xd9");

// A library folder "lib" in `scratch` holding these files; empty when it
// cannot be made.
QString libraryWith(const QTemporaryDir &scratch, const QMap<QString, QByteArray> &files)
{
    // The folder name is fixed, so a second call with the same scratch would add files to the
    // first library instead of making another.
    const QString library = scratch.filePath(QStringLiteral("lib"));
    if (!QDir().mkpath(library))
        return {};
    // Keys are bare file names. A key with a folder in it would fail, because only the library
    // folder itself is made.
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!put(library + u'/' + it.key(), it.value()))
            return {};
    }
    return library;
}

} // namespace

// Qt Test runs the private slots one by one, and a slot named after a test plus "_data" fills the
// rows that test is run with. The tests share nothing but the constant Photo: those that touch the
// disk each make their own QTemporaryDir, removed when they return, so their order does not
// matter. The usual path is a library folder, writePack, unpackPack, and then placing or merging
// what came out, with folder snapshots compared before and after.
class TestPack : public QObject {
    Q_OBJECT

private slots:
    void exportThenImportGivesTheSameFiles();
    void namesAreStoredComposed();
    void exportReplacesALinkNotWhatItPointsTo();
    void exportRefusesNamesAStickCannotHold();
    void exportRefusesWhatAnImportWouldRefuse();
    void fatSafeSentenceDropsWhatAStickCannotHold();
    // The name ties the table to its test: Qt Test looks for exactly the test's name plus "_data",
    // so both must be renamed together.
    void hostilePackIsRefusedWithNothingWritten_data();
    void hostilePackIsRefusedWithNothingWritten();
    void anEncryptedPackIsRefusedInPolish();
    void newLibraryNamesAreUnique();
    void newLibraryNamesArePlainNamesAStickHolds_data();
    void newLibraryNamesArePlainNamesAStickHolds();
    void aTitleTooLongIsShortenedAndSaidSo();
    void mergeReplacesOrKeepsAsAsked();
    void thePlanComparesFilesByTheirBytes();
    void aMergeThatCannotFinishIsUndone();
    void aRunningImportIsLeftAlone();
};

void TestPack::exportThenImportGivesTheSameFiles()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString library = scratch.filePath(QStringLiteral("Zasoby"));
    QVERIFY(QDir().mkpath(library));
    // ZD_SAMPLE_LIBRARY has to be a string literal from the build, as it is joined to "/" by the
    // compiler. Subfolders of the sample are not copied.
    for (const QString &name : QDir(QStringLiteral(ZD_SAMPLE_LIBRARY)).entryList(QDir::Files))
        QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/") + name, library + u'/' + name));
    // Not a library's file: stays out of the pack.
    QVERIFY(put(library + QStringLiteral("/notatki.txt"), "nic"));
    const QString packPath = scratch.filePath(QStringLiteral("Zwierzęta.zdaniomat"));
    QString error;
    QVERIFY2(writePack(library, packPath, QStringLiteral("Zwierzęta"), QStringLiteral("Ania"), &error), qPrintable(error));
    // The filter matches any part of a path, so a working file left by the writer would show. The
    // pack itself does not match: nothing follows its ".zdaniomat", not even the hyphen.
    QCOMPARE(folderTree(scratch.path()).keys().filter(QStringLiteral(".zdaniomat-")), QStringList());

    // An empty folder of its own for the import, so that the listing at the end can show only what
    // the import made.
    const QString parent = scratch.filePath(QStringLiteral("dom"));
    QVERIFY(QDir().mkpath(parent));
    std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, parent, &error);
    QVERIFY2(pack, qPrintable(error));
    QCOMPARE(pack->manifest().title, QStringLiteral("Zwierzęta"));
    QCOMPARE(pack->manifest().author, QStringLiteral("Ania"));
    const QString imported = pack->placeAsNewLibrary(parent, &error);
    QCOMPARE(imported, parent + QStringLiteral("/Zwierzęta"));
    // The unpacked pack is let go before the folder is listed, because a working folder lives as
    // long as its object.
    pack.reset();

    QMap<QString, QByteArray> expected = folderTree(library);
    // This file was put in the library on purpose and must be missing from the import, so it
    // leaves the expected set too.
    expected.remove(QStringLiteral("notatki.txt"));
    // Without a fixed count, a sample that failed to copy would compare empty with empty and pass.
    // The number has to follow the sample library when files are added or removed.
    QCOMPARE(expected.size(), 45);
    const QMap<QString, QByteArray> got = folderTree(imported);
    // Names are compared first, so a lost or extra file is reported by name; the loop then
    // compares the bytes and names the file that differs.
    QCOMPARE(got.keys(), expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it)
        QVERIFY2(got.value(it.key()) == it.value(), qPrintable(it.key()));
    // Nothing else left beside it.
    QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Zwierzęta")});
}

void TestPack::namesAreStoredComposed()
{
    QTemporaryDir scratch;
    const QString sentence = QStringLiteral("Żółw je sałatę");
    // In this form Ż, ó and ę each become a letter and a mark, while ł has no such split: 14
    // characters become 17.
    const QString decomposed = sentence.normalized(QString::NormalizationForm_D);
    // If the two spellings were equal, the rest of the test would prove nothing.
    QVERIFY(decomposed != sentence);
    const QString library = libraryWith(scratch, {{decomposed + QStringLiteral(".jpg"), Photo},
                                                  {decomposed + QStringLiteral(".wav"), "RIFF sound"}});
    QVERIFY(!library.isEmpty());
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    QString error;
    QVERIFY2(writePack(library, packPath, QStringLiteral("p"), QString(), &error), qPrintable(error));
    std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, scratch.path(), &error);
    QVERIFY2(pack, qPrintable(error));
    QStringList names;
    for (const PackFile &file : pack->manifest().files)
        names.append(file.name);
    // This fixes the order as well as the spelling: the picture is listed before the recording.
    QCOMPARE(names, (QStringList{sentence + QStringLiteral(".jpg"), sentence + QStringLiteral(".wav")}));
    // The manifest alone is not enough: the file on disk must also be found under the composed
    // name, with the recording's bytes and not the picture's.
    QCOMPARE(contents(pack->folder() + u'/' + sentence + QStringLiteral(".wav")), QByteArray("RIFF sound"));
}

void TestPack::exportReplacesALinkNotWhatItPointsTo()
{
    QTemporaryDir scratch;
    const QString library = libraryWith(scratch, {{QStringLiteral("Kot.jpg"), Photo}});
    QVERIFY(!library.isEmpty());
    const QString elsewhere = scratch.filePath(QStringLiteral("ważny.txt"));
    QVERIFY(put(elsewhere, "do not touch"));
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    // The first argument is what the link points to, the second the link itself. A writer that
    // simply opened packPath would follow it and overwrite the other file.
    QVERIFY(QFile::link(elsewhere, packPath));
    QString error;
    QVERIFY2(writePack(library, packPath, QStringLiteral("p"), QString(), &error), qPrintable(error));
    QCOMPARE(contents(elsewhere), QByteArray("do not touch"));
    // The pack must have taken the link's place. With the check above, this tells replacing the
    // link apart from writing through it.
    QVERIFY(!QFileInfo(packPath).isSymLink());
    // What replaced the link is a whole pack, not just any file. The unpacked result is a
    // temporary and is gone at the end of this statement.
    QVERIFY(unpackPack(packPath, scratch.path(), &error));
}

void TestPack::exportRefusesNamesAStickCannotHold()
{
    QTemporaryDir scratch;
    const QString library = libraryWith(scratch, {{QStringLiteral("Czy to kot?.jpg"), Photo},
                                                  {QStringLiteral("Czy to kot?.wav"), "RIFF"},
                                                  {QStringLiteral("Kot pije mleko.jpg"), Photo},
                                                  {QStringLiteral("Jest kropka..jpg"), Photo}});
    QVERIFY(!library.isEmpty());
    // Only pictures are listed, so the .wav with the same question mark is absent. "Jest
    // kropka..jpg" is there because the sentence before the extension ends in a dot, though the
    // full file name does not.
    QCOMPARE(fatUnsafePictures(library), (QStringList{QStringLiteral("Czy to kot?.jpg"), QStringLiteral("Jest kropka..jpg")}));
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    // Taken over the whole scratch folder, not just the library, so a half-written pack or a
    // working file left beside it would show too.
    const QMap<QString, QByteArray> before = folderTree(scratch.path());
    QString error;
    QVERIFY(!writePack(library, packPath, QStringLiteral("p"), QString(), &error));
    // The refusal has to name the file to rename and give the reason, "pendrive" being Polish for
    // a USB stick.
    QVERIFY2(error.contains(QStringLiteral("Czy to kot?.jpg")) && error.contains(QStringLiteral("pendrive")),
             qPrintable(error));
    QCOMPARE(folderTree(scratch.path()), before);
}

void TestPack::exportRefusesWhatAnImportWouldRefuse()
{
    QTemporaryDir scratch;
    // The two spaces break a rule for sentences, not one for file names on a stick. The import
    // refuses the same thing in the "two spaces in a row" row, so a pack that could not be read
    // back is never made.
    const QString library = libraryWith(scratch, {{QStringLiteral("Kot  pije mleko.jpg"), Photo}});
    QVERIFY(!library.isEmpty());
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    QString error;
    QVERIFY(!writePack(library, packPath, QStringLiteral("p"), QString(), &error));
    QVERIFY2(error.contains(QStringLiteral("dwie spacje")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(packPath));
}

void TestPack::fatSafeSentenceDropsWhatAStickCannotHold()
{
    QCOMPARE(fatSafeSentence(QStringLiteral("Czy to kot?")), QStringLiteral("Czy to kot"));
    // The colon turns into a space and is not just dropped, otherwise the result would read
    // "Godzina 730".
    QCOMPARE(fatSafeSentence(QStringLiteral("Godzina 7:30")), QStringLiteral("Godzina 7 30"));
    // Quotes must leave no doubled spaces behind, and all three dots at the end go, not only the
    // last.
    QCOMPARE(fatSafeSentence(QStringLiteral("Ala \"ma\" kota...")), QStringLiteral("Ala ma kota"));
    // Plus and equals signs are allowed in long FAT names, so a sum can stay as it is.
    QVERIFY(fatSafeName(QStringLiteral("2 + 2 = 4.jpg")));
    QVERIFY(!fatSafeName(QStringLiteral("a|b.jpg")));
    // The space stands before the extension, not at the end of the full name, and is refused all
    // the same.
    QVERIFY(!fatSafeName(QStringLiteral("Kot .jpg")));
}

void TestPack::hostilePackIsRefusedWithNothingWritten_data()
{
    QTest::addColumn<QList<Entry>>("entries");
    // Three values are orders to the test and not manifests: "-" leaves the manifest out, "cut"
    // puts an honest one first and then halves the file, "text" writes plain text in place of a
    // ZIP. Anything else that is not empty goes in as it stands.
    QTest::addColumn<QByteArray>("manifest");  // empty: the honest one
    // Each row breaks one rule and keeps the others where it can, so this text shows that the pack
    // was refused for that rule and not by accident for another.
    QTest::addColumn<QString>("reason");       // a part of the refusal

    const Entry cat{"Kot pije mleko.jpg", Photo};
    const Entry wav{"Kot pije mleko.wav", "RIFF sound"};
    // A good entry stands before the bad one, so the test also shows that nothing is kept of what
    // came earlier.
    QTest::newRow("a path with ..") << QList<Entry>{cat, {"../Kot.jpg", Photo}} << QByteArray()
                                    << QStringLiteral("ukośnik");
    QTest::newRow("an absolute path") << QList<Entry>{{"/tmp/Kot.jpg", Photo}} << QByteArray()
                                      << QStringLiteral("ukośnik");
    QTest::newRow("a backslash") << QList<Entry>{{"..\\Kot.jpg", Photo}} << QByteArray() << QStringLiteral("ukośnik");
    QTest::newRow("a hidden name") << QList<Entry>{{".Kot.jpg", Photo}} << QByteArray() << QStringLiteral("kropką");
    // The folder is not in the manifest either, yet the refusal must be about its kind: not a
    // regular file.
    QTest::newRow("a folder") << QList<Entry>{cat, {"Zasoby/", {}, Entry::Directory}}
                              << honestManifest({cat}) << QStringLiteral("zwykłym plikiem");
    // The link's name is listed with no bytes, so the list has no quarrel with it and its kind is
    // what remains to refuse.
    QTest::newRow("a symlink") << QList<Entry>{cat, {"Kot pije mleko.wav", {}, Entry::Symlink, "/etc/passwd"}}
                               << honestManifest({cat, {"Kot pije mleko.wav", {}}}) << QStringLiteral("zwykłym plikiem");
    // "RIFF sound" and "RIFF zzzzz" are both 10 bytes long, so the size agrees and only the
    // checksum can tell them apart.
    QTest::newRow("a checksum that does not match")
        << QList<Entry>{cat, wav} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)},
                                                 {QStringLiteral("Kot pije mleko.wav"), 10, sha256("RIFF zzzzz")}})
        << QStringLiteral("suma kontrolna");
    // The checksum is that of the first 4 bytes. A reader that stopped at the told size would find
    // it right, so the surplus itself has to be noticed.
    QTest::newRow("a size smaller than told")
        << QList<Entry>{cat, wav} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)},
                                                 {QStringLiteral("Kot pije mleko.wav"), 4, sha256("RIFF")}})
        << QStringLiteral("rozmiar");
    // The checksum fits the real 10 bytes, which leaves the told 400 as the only thing wrong.
    QTest::newRow("a size larger than told")
        << QList<Entry>{cat, wav} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)},
                                                 {QStringLiteral("Kot pije mleko.wav"), 400, sha256("RIFF sound")}})
        << QStringLiteral("rozmiar");
    // 64 MiB of zeros, a few kilobytes packed, told to be 1000 bytes.
    const QByteArray zeros(64 << 20, '\0');
    // The checksum belongs to the first 1000 zeros, so reading just that many and stopping would
    // look correct. The entry really holds 67108864 bytes.
    QTest::newRow("a ZIP bomb")
        << QList<Entry>{{"Bomba.wav", zeros}} << manifestOf({{QStringLiteral("Bomba.wav"), 1000, sha256(zeros.left(1000))}})
        << QStringLiteral("Bomba.wav");
    // The same, its headers saying 1000 bytes too: caught while unpacking.
    QTest::newRow("a ZIP bomb with lying headers")
        << QList<Entry>{{"Bomba.wav", zeros}} << manifestOf({{QStringLiteral("Bomba.wav"), 1000, sha256(zeros.left(1000))}})
        << QStringLiteral("więcej bajtów, niż podaje spis (1000 bajtów)");
    // Only the told size is over the limit. The entry stays at 64 MiB, so the test need not make a
    // file of gibibytes.
    QTest::newRow("over the limit")
        << QList<Entry>{{"Bomba.wav", zeros}}
        << manifestOf({{QStringLiteral("Bomba.wav"), PackMaxUnpackedBytes + 1, sha256(zeros)}})
        << QStringLiteral("GiB");
    QList<Listed> many;
    // The "<=" is meant: it gives one file more than the limit, 5001 for a limit of 5000.
    for (int i = 0; i <= PackMaxFiles; ++i)
        many.append({QStringLiteral("Obrazek %1.jpg").arg(i), 0, sha256({})});
    // The ZIP holds one picture, so the count comes from the manifest. Both numbers are spelled
    // out in the expected text and must change along with PackMaxFiles.
    QTest::newRow("too many files") << QList<Entry>{cat} << manifestOf(many) << QStringLiteral("ma 5001 plików, a może mieć najwyżej 5000");
    QTest::newRow("two spaces in a row") << QList<Entry>{{"Kot  pije.jpg", Photo}} << QByteArray()
                                         << QStringLiteral("dwie spacje");
    // These are 21 words of one letter each; the name is short, so its length in characters is not
    // the reason.
    QTest::newRow("too many words") << QList<Entry>{{QByteArray("a b c d e f g h i j k l m n o p r s t u w.jpg"), Photo}}
                                    << QByteArray() << QStringLiteral("wyrazów");
    // An import refuses such a name and does not mend it, while writePack composes names itself,
    // so its own packs do not run into this.
    QTest::newRow("a decomposed name")
        << QList<Entry>{{QStringLiteral("Żółw.jpg").normalized(QString::NormalizationForm_D).toUtf8(), Photo}}
        << QByteArray() << QStringLiteral("NFC");
    // The honest manifest lists the script with its true size and checksum, so only its kind can
    // get it refused.
    QTest::newRow("a file of another kind") << QList<Entry>{{"skrypt.sh", "rm -rf ~"}} << QByteArray()
                                            << QStringLiteral("nie jest zdjęciem");
    // This row and the next are a pair: first the ZIP holds more than the manifest, then the
    // manifest more than the ZIP.
    QTest::newRow("an entry not listed") << QList<Entry>{cat, wav} << honestManifest({cat})
                                         << QStringLiteral("nie ma w spisie");
    QTest::newRow("a listed file missing") << QList<Entry>{cat} << honestManifest({cat, wav})
                                           << QStringLiteral("brak pliku");
    // Both copies match the one line in the manifest by name, size and checksum, so only
    // remembering what was already seen can catch the second.
    QTest::newRow("the same file twice") << QList<Entry>{cat, cat} << honestManifest({cat})
                                         << QStringLiteral("dwa razy");
    QTest::newRow("no manifest") << QList<Entry>{cat} << QByteArray("-") << QStringLiteral("manifest.json");
    // Everything but the version number is right, so the version alone must be enough for a
    // refusal.
    QTest::newRow("a manifest of version 2")
        << QList<Entry>{cat} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)}}, 2)
        << QStringLiteral("wersja 2");
    QTest::newRow("a manifest that is no JSON") << QList<Entry>{cat} << QByteArray("{\"files\": [") << QStringLiteral("JSON");
    // Cut in the middle of a recording that does not compress.
    QByteArray noise(256 * 1024, '\0');
    // A fixed seed gives the same bytes on every run, so the cut falls in the same place each
    // time.
    QRandomGenerator random(7);
    for (char &byte : noise)
        byte = char(random.generate());
    // The manifest and the small picture come first, and the 256 KiB of noise fill nearly all the
    // rest. Half the file therefore ends inside the recording, with good entries already read.
    QTest::newRow("cut short") << QList<Entry>{cat, {"Kot pije mleko.wav", noise}} << QByteArray("cut")
                               << QStringLiteral("uszkodzony");
    QTest::newRow("not a ZIP at all") << QList<Entry>{} << QByteArray("text") << QStringLiteral("ZIP");
}

void TestPack::hostilePackIsRefusedWithNothingWritten()
{
    QFETCH(QList<Entry>, entries);
    QFETCH(QByteArray, manifest);
    QFETCH(QString, reason);

    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString packPath = scratch.filePath(QStringLiteral("obcy.zdaniomat"));
    QList<Entry> all = entries;
    // The manifest normally goes last. "cut" is left out here and gets its own at the front, since
    // one at the end would be lost with the second half; "-" gets none at all.
    if (manifest.isEmpty())
        all.append({"manifest.json", honestManifest(entries)});
    else if (manifest != "-" && manifest != "cut" && manifest != "text")
        all.append({"manifest.json", manifest});
    if (manifest == "text") {
        QVERIFY(put(packPath, "To nie jest pakiet, tylko tekst.\n"));
    } else {
        // A manifest first, as a writer of packs might put it.
        if (manifest == "cut")
            all.prepend({"manifest.json", honestManifest(entries)});
        QVERIFY(writeZip(packPath, all));
    }
    // The row is picked by its tag, so renaming it would silently turn this step off. The sizes
    // are changed after writing, as libarchive writes the true ones.
    if (QByteArray(QTest::currentDataTag()).contains("lying headers")) {
        // Every size field of 64 MiB (little-endian) made 1000.
        QByteArray bytes = contents(packPath);
        // 64 MiB is 0x04000000 and 1000 is 0x3E8, lowest byte first. The length 4 must be given,
        // because a plain C string would end at the first zero byte. Both are equally long, so the
        // positions stored in the ZIP stay right.
        const QByteArray told("\x00\x00\x00\x04", 4);
        const QByteArray lie("\xe8\x03\x00\x00", 4);
        // If no size field were found, this row would only repeat the plain bomb and pass without
        // testing the lie.
        QVERIFY(bytes.count(told) > 0);
        bytes.replace(told, lie);
        QVERIFY(put(packPath, bytes));
    }
    if (manifest == "cut") {
        const QByteArray whole = contents(packPath);
        // The ZIP's central directory stands at the end of the file, so it is lost as well.
        QVERIFY(put(packPath, whole.left(whole.size() / 2)));
    }

    // Into a folder that holds a library already: not a byte changes.
    const QString target = scratch.filePath(QStringLiteral("dom"));
    QVERIFY(QDir().mkpath(target + QStringLiteral("/Zasoby")));
    QVERIFY(put(target + QStringLiteral("/Zasoby/Kot pije mleko.jpg"), "own"));
    const QMap<QString, QByteArray> before = folderTree(target);
    QString error;
    const std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, target, &error);
    QVERIFY(!pack);
    QVERIFY2(error.contains(reason), qPrintable(error));
    // Every refusal must also tell the user that nothing was written, and the comparison below
    // holds it to that.
    QVERIFY2(error.contains(QStringLiteral("Nic nie zapisano")), qPrintable(error));
    QCOMPARE(folderTree(target), before);
}

void TestPack::anEncryptedPackIsRefusedInPolish()
{
    QTemporaryDir scratch;
    const Entry cat{"Kot pije mleko.jpg", Photo};
    const QString packPath = scratch.filePath(QStringLiteral("tajny.zdaniomat"));
    // The last argument is the password the ZIP is encrypted with.
    QVERIFY(writeZip(packPath, {cat, {"manifest.json", honestManifest({cat})}}, "hasło"));
    const QMap<QString, QByteArray> before = folderTree(scratch.path());
    QString error;
    QVERIFY(!unpackPack(packPath, scratch.path(), &error));
    // The first letter is left off so that both "Passphrase" and "passphrase" match: the library's
    // English message must not reach the user.
    QVERIFY2(error.contains(QStringLiteral("zaszyfrowany hasłem")) && !error.contains(QStringLiteral("assphrase")),
             qPrintable(error));
    QCOMPARE(folderTree(scratch.path()), before);
}

void TestPack::newLibraryNamesAreUnique()
{
    QTemporaryDir scratch;
    QCOMPARE(newLibraryName(QStringLiteral("Zwierzęta"), scratch.path()), QStringLiteral("Zwierzęta"));
    // That this succeeds also shows the call above only chose a name and did not make the folder.
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("Zwierzęta")));
    QCOMPARE(newLibraryName(QStringLiteral("Zwierzęta"), scratch.path()), QStringLiteral("Zwierzęta (2)"));
    // Path parts are stripped, so a title cannot place the library outside the given folder.
    QCOMPARE(newLibraryName(QStringLiteral("../../etc"), scratch.path()), QStringLiteral("etc"));
    // Nothing is left once the dots are gone, so the stand-by name is used.
    QCOMPARE(newLibraryName(QStringLiteral("..."), scratch.path()), QStringLiteral("Pakiet"));
    QCOMPARE(newLibraryName(QStringLiteral("Co: to?"), scratch.path()), QStringLiteral("Co to"));
}

void TestPack::newLibraryNamesArePlainNamesAStickHolds_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("name");
    // Dots and spaces alternate at the ends, so trimming each kind once would not be enough.
    QTest::newRow("a dot and spaces at the ends") << QStringLiteral(" . Zwierzęta . ") << QStringLiteral("Zwierzęta");
    QTest::newRow("direction marks") << QStringLiteral("\u202EatęizrewZ\u202C \u200Fkot\u2067")
                                     << QStringLiteral("atęizrewZ kot");
    // Invisible characters vanish without a gap, so the word stays whole; controls, below, are
    // treated otherwise.
    QTest::newRow("zero-width characters") << QStringLiteral("Ko\u200Bt\u200C\u200D\u2060\uFEFF") << QStringLiteral("Kot");
    QTest::newRow("a soft hyphen") << QStringLiteral("Zwie\u00ADrzęta") << QStringLiteral("Zwierzęta");
    // A control becomes a space, and spaces in a row become one: U+0085 splits the word, U+0007
    // merges with the space after it, and U+2028 leaves one space before the "!".
    QTest::newRow("controls") << QStringLiteral("Zwie\u0085rzęta\u0007 zoo\u2028!") << QStringLiteral("Zwie rzęta zoo !");
    QTest::newRow("decomposed") << QStringLiteral("Źrebię").normalized(QString::NormalizationForm_D) << QStringLiteral("Źrebię");
    // Windows reserves such names in any letter case, so a suffix is added to make it an ordinary
    // one.
    QTest::newRow("a device of Windows") << QStringLiteral("con") << QStringLiteral("con (pakiet)");
    // An extension does not free a reserved name, so the suffix goes after the whole title.
    QTest::newRow("a device with a number") << QStringLiteral("LPT1.txt") << QStringLiteral("LPT1.txt (pakiet)");
    QTest::newRow("nothing left") << QStringLiteral("\u200B . \u202E") << QStringLiteral("Pakiet");
    // The lion lies above U+FFFF and takes two UTF-16 units in a QString, so a filter going unit
    // by unit must not drop them.
    QTest::newRow("emoji kept") << QStringLiteral("Zoo 🦁") << QStringLiteral("Zoo 🦁");
}

void TestPack::newLibraryNamesArePlainNamesAStickHolds()
{
    QFETCH(QString, title);
    QFETCH(QString, name);
    QTemporaryDir scratch;
    QString notice;
    QCOMPARE(newLibraryName(title, scratch.path(), &notice), name);
    // Cleaning a title is not announced; the notice is kept for shortening, tested below.
    QCOMPARE(notice, QString());
    // Ties the two rules together: a name chosen for a new library must pass the check that export
    // uses for a stick.
    QVERIFY(fatSafeName(name));
}

void TestPack::aTitleTooLongIsShortenedAndSaidSo()
{
    QTemporaryDir scratch;
    // A letter and a mark that combines with it (no composed form of its
    // own) are never cut apart.
    const QString title = QStringLiteral("Ąq\u0301").repeated(100);
    QString notice;
    const QString name = newLibraryName(title, scratch.path(), &notice);
    // The limit counts UTF-8 bytes, not characters. Each repeat is 5 bytes, so the title has 500
    // and is cut to 247 at most, which leaves room below 255 for a suffix such as " (2)".
    QVERIFY(name.toUtf8().size() <= 255 - 8);
    QVERIFY(title.startsWith(name));
    // A name ending in "q" would mean the cut fell between the letter and its mark.
    QVERIFY(!name.endsWith(u'q'));
    QVERIFY2(notice.contains(QStringLiteral("za długi")) && notice.contains(name), qPrintable(notice));
    QVERIFY(QDir(scratch.path()).mkdir(name));
    // The suffix is added to the full shortened name, which is not cut any further for it.
    QCOMPARE(newLibraryName(title, scratch.path()), name + QStringLiteral(" (2)"));
}

void TestPack::mergeReplacesOrKeepsAsAsked()
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("z"));
    const QString library = scratch.filePath(QStringLiteral("do"));
    QVERIFY(QDir().mkpath(source) && QDir().mkpath(library));
    QVERIFY(put(source + QStringLiteral("/Kot pije mleko.jpg"), "new cat"));
    QVERIFY(put(source + QStringLiteral("/Kot pije mleko.wav"), "new cat sound"));
    QVERIFY(put(source + QStringLiteral("/Pies biega.jpg"), "new dog"));
    QVERIFY(put(source + QStringLiteral("/Ryba pływa.jpg"), "fish"));
    QVERIFY(put(library + QStringLiteral("/Kot pije mleko.jpg"), "old cat"));
    QVERIFY(put(library + QStringLiteral("/Kot pije mleko.json"), "{}"));
    QVERIFY(put(library + QStringLiteral("/Pies biega.jpg"), "old dog"));
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    QString error;
    QVERIFY2(writePack(source, packPath, QStringLiteral("p"), QString(), &error), qPrintable(error));
    std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, library, &error);
    QVERIFY2(pack, qPrintable(error));
    // Conflicts are sentences, not files: the cat comes once though the pack has two files for it,
    // and the fish is absent because the library has none.
    QCOMPARE(pack->conflicts(library), (QStringList{QStringLiteral("Kot pije mleko"), QStringLiteral("Pies biega")}));

    QStringList discarded;
    // Stands in for a trash: the merge leaves it to the caller to take an old file away. It really
    // moves the file, so its place is free for the new one.
    const auto discard = [&](const QString &path, const QString &, QString *) {
        discarded.append(QFileInfo(path).fileName());
        return QFile::rename(path, scratch.filePath(QStringLiteral("kosz-") + QFileInfo(path).fileName()));
    };
    QStringList added;
    // The list names the sentences to replace. The dog is in conflict but not listed, so the
    // library's picture stays.
    QVERIFY2(pack->mergeInto(library, {QStringLiteral("Kot pije mleko")}, discard, &added, &error), qPrintable(error));
    // The pack was unpacked inside the library, so its working folder must go before the library
    // is compared.
    pack.reset();
    discarded.sort();
    // The .json is discarded although the pack brings none: a sentence is replaced with all its
    // files, so no old data stays beside a new picture.
    QCOMPARE(discarded, (QStringList{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Kot pije mleko.json")}));
    added.sort();
    QCOMPARE(added, (QStringList{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Kot pije mleko.wav"),
                                 QStringLiteral("Ryba pływa.jpg")}));
    const QMap<QString, QByteArray> got = folderTree(library);
    const QMap<QString, QByteArray> expected{{QStringLiteral("Kot pije mleko.jpg"), "new cat"},
                                             {QStringLiteral("Kot pije mleko.wav"), "new cat sound"},
                                             {QStringLiteral("Pies biega.jpg"), "old dog"},
                                             {QStringLiteral("Ryba pływa.jpg"), "fish"}};
    QCOMPARE(got, expected);
}

void TestPack::thePlanComparesFilesByTheirBytes()
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("z"));
    const QString library = scratch.filePath(QStringLiteral("do"));
    QVERIFY(QDir().mkpath(source) && QDir().mkpath(library));
    // Two recordings here have no picture; the plan must treat them as entries too.
    const QMap<QString, QByteArray> pack{{QStringLiteral("Kot.jpg"), "kot"},      {QStringLiteral("Kot.wav"), "miau"},
                                         {QStringLiteral("Pies.jpg"), "pies"},    {QStringLiteral("Ryba.jpg"), "ryba"},
                                         {QStringLiteral("Żółw.jpg"), "żółw"},     {QStringLiteral("Koń.jpg"), "koń"},
                                         {QStringLiteral("oklaski.wav"), "brawa"}, {QStringLiteral("zle.wav"), "buu"}};
    for (auto it = pack.cbegin(); it != pack.cend(); ++it)
        QVERIFY(put(source + u'/' + it.key(), it.value()));
    // The same bytes: "Kot" whole, "Żółw" spelled decomposed, the sounds.
    QVERIFY(put(library + QStringLiteral("/Kot.jpg"), "kot") && put(library + QStringLiteral("/Kot.wav"), "miau"));
    QVERIFY(put(library + QStringLiteral("/Żółw.jpg").normalized(QString::NormalizationForm_D), "żółw"));
    QVERIFY(put(library + QStringLiteral("/oklaski.wav"), "brawa") && put(library + QStringLiteral("/zle.wav"), "buu"));
    // Other bytes, a recording the pack lacks, and ".JPG" for ".jpg".
    QVERIFY(put(library + QStringLiteral("/Pies.jpg"), "mój pies"));
    // The picture is the same, but a recording the pack does not have is enough to make the
    // sentence a conflict.
    QVERIFY(put(library + QStringLiteral("/Ryba.jpg"), "ryba") && put(library + QStringLiteral("/Ryba.wav"), "plusk"));
    QVERIFY(put(library + QStringLiteral("/Koń.JPG"), "koń"));
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    QString error;
    QVERIFY2(writePack(source, packPath, QStringLiteral("p"), QString(), &error), qPrintable(error));
    const std::unique_ptr<UnpackedPack> unpacked = unpackPack(packPath, library, &error);
    QVERIFY2(unpacked, qPrintable(error));
    const PackMergePlan plan = unpacked->planFor(library);
    // Names come back composed even where the library's file is not, and ".JPG" counts as ".jpg".
    // The order matters here and is not plain code order, which would put "Żółw" last.
    QCOMPARE(plan.identical, (QStringList{QStringLiteral("Kot"), QStringLiteral("Koń"), QStringLiteral("Żółw"),
                                          QStringLiteral("oklaski"), QStringLiteral("zle")}));
    QCOMPARE(plan.conflicts, (QStringList{QStringLiteral("Pies"), QStringLiteral("Ryba")}));
    QCOMPARE(plan.added, QStringList());
    // The plan lists the library's own files for a sentence, including the recording the pack
    // knows nothing of.
    QStringList fish = plan.libraryFiles.value(QStringLiteral("Ryba"));
    fish.sort();
    QCOMPARE(fish, (QStringList{QStringLiteral("Ryba.jpg"), QStringLiteral("Ryba.wav")}));
}

void TestPack::aMergeThatCannotFinishIsUndone()
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("z"));
    const QString library = scratch.filePath(QStringLiteral("do"));
    QVERIFY(QDir().mkpath(source) && QDir().mkpath(library));
    for (const char *name : {"A.jpg", "B.jpg", "C.jpg", "D.jpg"})
        QVERIFY(put(source + u'/' + QLatin1String(name), "z pakietu"));
    QVERIFY(put(library + QStringLiteral("/A.jpg"), "moje A"));
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    QString error;
    QVERIFY2(writePack(source, packPath, QStringLiteral("p"), QString(), &error), qPrintable(error));
    const std::unique_ptr<UnpackedPack> unpacked = unpackPack(packPath, library, &error);
    QVERIFY2(unpacked, qPrintable(error));
    // The plan is made while "C" is still free and is handed to the merge below, so the merge
    // works from a view that is out of date by then.
    const PackMergePlan plan = unpacked->planFor(library);
    // Meanwhile another program puts a "C.jpg" there: nothing is replaced,
    // and what moved goes back.
    QVERIFY(put(library + QStringLiteral("/C.jpg"), "czyjeś C"));
    // The library's own entries, without the unpacked pack's until it goes.
    const auto own = [&] {
        QMap<QString, QByteArray> entries = folderTree(library);
        // keys() returns a copy, so removing entries inside the loop does not disturb it.
        for (const QString &name : entries.keys()) {
            if (name.startsWith(QStringLiteral(".zdaniomat-pakiet-")))
                entries.remove(name);
        }
        return entries;
    };
    const QMap<QString, QByteArray> before = own();
    QStringList added;
    // Refuses to take anything away. The error must still be about "C.jpg", not about the refused
    // "A".
    const auto keep = [](const QString &, const QString &, QString *) { return false; };
    QVERIFY(!unpacked->mergeInto(library, {QStringLiteral("A")}, keep, &added, &error, {}, nullptr, &plan));
    QVERIFY2(error.contains(QStringLiteral("„C.jpg”")) && error.contains(QStringLiteral("jest już plik")) &&
                 error.contains(QStringLiteral("Nic nie zmieniono")),
             qPrintable(error));
    // "B" and "D" had free places, but neither may be reported as added after the undo.
    QCOMPARE(added, QStringList());
    QCOMPARE(own(), before);
    // Exactly "A.jpg" and "C.jpg". This guards the helper above: had it dropped too much, the
    // comparison would pass on nothing.
    QCOMPARE(before.size(), 2);
}

void TestPack::aRunningImportIsLeftAlone()
{
    QTemporaryDir scratch;
    const QString library = libraryWith(scratch, {{QStringLiteral("Kot.jpg"), Photo}});
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    QString error;
    QVERIFY2(writePack(library, packPath, QStringLiteral("p"), QString(), &error), qPrintable(error));
    std::unique_ptr<UnpackedPack> unpacked = unpackPack(packPath, library, &error);
    QVERIFY2(unpacked, qPrintable(error));
    // Taken with the working folder still in the library, so the later comparison shows that it
    // was left alone too.
    const QMap<QString, QByteArray> before = folderTree(library);
    QStringList trashed;
    // Claims success and only records the path, so anything handed over for discarding is noticed
    // at the end.
    const auto discard = [&](const QString &path, const QString &, QString *) {
        trashed.append(path);
        return true;
    };
    // The working folder of a live import lies where a broken one's would, and recovery must tell
    // them apart: nothing is reported while the object exists.
    QCOMPARE(recoverInterruptedImports(library, discard), QStringList());
    QCOMPARE(folderTree(library), before);
    // Letting the object go clears its working folder, and only the library's own picture remains.
    unpacked.reset();
    QCOMPARE(QDir(library).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("Kot.jpg")});
    QCOMPARE(trashed, QStringList());
}

// This main makes a QCoreApplication, so the tests need no display. The .moc file is included
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestPack)
#include "tst_pack.moc"
