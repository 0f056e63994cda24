// Exercise packs on a real disk: a library written as a pack and read back
// is the same byte for byte; a hostile pack, made here with libarchive, is
// refused with nothing written.

#include "pack.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

#include <archive.h>
#include <archive_entry.h>

#include <locale.h>

using namespace zd;

namespace {

// Builds small libraries and ZIP files in temporary folders, runs them through the pack functions
// and compares folder contents before and after. A round trip goes from writePack to unpackPack,
// and from there to placeAsNewLibrary or mergeInto on the unpacked pack. For refusals, a list of
// Entry values becomes a ZIP file through writeZip, with a manifest from honestManifest or
// manifestOf that may disagree with it. tree() takes the snapshots, so a leftover file, a lost
// file or a changed byte shows up as a difference between two maps.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Comparing the count with the size makes a short write a failure, and an existing file is emptied
// first. The file closes when the function returns, so the caller can read it back at once.
bool put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// Every entry under a folder, hidden ones too, with the contents of files.
QMap<QString, QByteArray> tree(const QString &folder)
{
    // A map sorted by relative path makes two snapshots comparable whatever order the disk lists
    // its entries in.
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Folders are recorded as "<>", so that even an empty folder left behind makes two
        // snapshots differ. A link to a file counts as a file here and is recorded with the
        // contents it leads to.
        entries.insert(QDir(folder).relativeFilePath(path), it.fileInfo().isFile() ? contents(path) : QByteArray("<>"));
    }
    return entries;
}

QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

// One entry of a ZIP file made by the test.
struct Entry {
    enum Kind { File, Symlink, Directory };
    // The defaults let a plain file be written as {"Kot.jpg", Photo}. The link target is read only
    // for a Symlink and the data is written only for a File.
    Entry(const QByteArray &name = {}, const QByteArray &data = {}, Kind kind = File, const QByteArray &linkTarget = {})
        : name(name), data(data), kind(kind), linkTarget(linkTarget)
    {
    }
    QByteArray name;  // UTF-8, as stored
    QByteArray data;
    Kind kind;
    QByteArray linkTarget;
};

// Writes a ZIP file through libarchive, the names as UTF-8 bytes.
bool writeZip(const QString &path, const QList<Entry> &entries)
{
    // libarchive converts entry names through the locale of the thread, so a UTF-8 one is set
    // while the ZIP file is written. uselocale changes the calling thread alone, not the whole
    // process.
    locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    locale_t previous = uselocale(utf8);
    struct archive *zip = archive_write_new();
    archive_write_set_format_zip(zip);
    archive_write_set_format_option(zip, "zip", "hdrcharset", "UTF-8");
    bool ok = archive_write_open_filename(zip, QFile::encodeName(path).constData()) == ARCHIVE_OK;
    for (const Entry &entry : entries) {
        struct archive_entry *header = archive_entry_new();
        archive_entry_set_pathname_utf8(header, entry.name.constData());
        archive_entry_set_perm(header, 0644);
        switch (entry.kind) {
        case Entry::File:
            archive_entry_set_filetype(header, AE_IFREG);
            // The size belongs to the header, so it has to be set before archive_write_header,
            // ahead of the data.
            archive_entry_set_size(header, entry.data.size());
            break;
        case Entry::Symlink:
            archive_entry_set_filetype(header, AE_IFLNK);
            archive_entry_set_symlink(header, entry.linkTarget.constData());
            break;
        case Entry::Directory:
            archive_entry_set_filetype(header, AE_IFDIR);
            archive_entry_set_perm(header, 0755);
            break;
        }
        // Once something has failed, the short circuit skips further writing, but the loop still
        // runs on so that the header of each entry is freed.
        ok = ok && archive_write_header(zip, header) == ARCHIVE_OK;
        // Links and folders carry no data, and an empty file is complete with its header.
        if (entry.kind == Entry::File && !entry.data.isEmpty())
            ok = ok && archive_write_data(zip, entry.data.constData(), entry.data.size()) == entry.data.size();
        archive_entry_free(header);
    }
    // Closing writes the ZIP directory at the end of the file and can itself fail. It stands on
    // the left of && so that it runs even when an earlier step has failed.
    ok = archive_write_close(zip) == ARCHIVE_OK && ok;
    archive_write_free(zip);
    // The previous locale comes back before the new one is freed, because a locale still in use
    // must not be freed.
    uselocale(previous);
    freelocale(utf8);
    return ok;
}

// What a manifest claims about one file. It is kept apart from Entry so that a test can claim a
// size or a checksum that the stored data does not have.
struct Listed {
    QString name;
    qint64 size;
    QByteArray sha256;
};

QByteArray manifestOf(const QList<Listed> &files, int version = 1)
{
    QJsonArray list;
    for (const Listed &file : files) {
        // JSON numbers are doubles, which hold whole numbers exactly up to 2^53, so a byte count
        // below that keeps its value.
        list.append(QJsonObject{{QStringLiteral("name"), file.name},
                                {QStringLiteral("size"), double(file.size)},
                                {QStringLiteral("sha256"), QString::fromLatin1(file.sha256)}});
    }
    return QJsonDocument(QJsonObject{{QStringLiteral("format"), QStringLiteral("zdaniomat-pakiet")},
                                     {QStringLiteral("version"), version},
                                     {QStringLiteral("title"), QStringLiteral("Obcy")},
                                     {QStringLiteral("author"), QString()},
                                     {QStringLiteral("files"), list}})
        .toJson();
}

// The manifest telling the truth about these entries.
QByteArray honestManifest(const QList<Entry> &entries)
{
    // Names are listed just as stored, so "../Kot.jpg" is in the manifest too and the refusal has
    // to come from the name itself, not from a mismatch with the list. An entry without data is
    // listed with size 0.
    QList<Listed> files;
    for (const Entry &entry : entries)
        files.append({QString::fromUtf8(entry.name), entry.data.size(), sha256(entry.data)});
    return manifestOf(files);
}

// Starts and ends with JPEG markers but has only text between them, so it cannot be decoded as a
// picture. The space after \xe0 matters: without it the "a" that follows would be read as one more
// hex digit.
const QByteArray Photo = QByteArray("\xff\xd8\xff\xe0 a photo of a cat \xff\xd9");

// A library folder "lib" in `scratch` holding these files; empty when it
// cannot be made.
QString libraryWith(const QTemporaryDir &scratch, const QMap<QString, QByteArray> &files)
{
    // The folder lives inside the scratch directory and disappears with it, so the QTemporaryDir
    // must outlive each use of the returned path.
    const QString library = scratch.filePath(QStringLiteral("lib"));
    if (!QDir().mkpath(library))
        return {};
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        if (!put(library + u'/' + it.key(), it.value()))
            return {};
    }
    return library;
}

} // namespace

// Each test makes its own temporary folder where it needs a disk, so the tests share no state and
// can run in any order. The slot ending in _data supplies the rows for the slot of the same name
// without that ending.
class TestPack : public QObject {
    Q_OBJECT

private slots:
    void exportThenImportGivesTheSameFiles();
    void namesAreStoredComposed();
    void exportReplacesALinkNotWhatItPointsTo();
    void exportRefusesNamesAStickCannotHold();
    void exportRefusesWhatAnImportWouldRefuse();
    void fatSafeSentenceDropsWhatAStickCannotHold();
    void hostilePackIsRefusedWithNothingWritten_data();
    void hostilePackIsRefusedWithNothingWritten();
    void newLibraryNamesAreUnique();
    void mergeReplacesOrKeepsAsAsked();
};

void TestPack::exportThenImportGivesTheSameFiles()
{
    QTemporaryDir scratch;
    QVERIFY(scratch.isValid());
    const QString library = scratch.filePath(QStringLiteral("Zasoby"));
    QVERIFY(QDir().mkpath(library));
    for (const QString &name : QDir(QStringLiteral(ZD_SAMPLE_LIBRARY)).entryList(QDir::Files))
        QVERIFY(QFile::copy(QStringLiteral(ZD_SAMPLE_LIBRARY "/") + name, library + u'/' + name));
    // Not a library's file: stays out of the pack.
    QVERIFY(put(library + QStringLiteral("/notatki.txt"), "nic"));
    // The title and the file name contain "ę", so the round trip also covers letters outside
    // ASCII.
    const QString packPath = scratch.filePath(QStringLiteral("Zwierzęta.zdaniomat"));
    QString error;
    QVERIFY2(writePack(library, packPath, QStringLiteral("Zwierzęta"), QStringLiteral("Ania"), &error), qPrintable(error));
    // Looks for leftovers of the writing anywhere in the scratch folder. The finished pack does
    // not match, because its name ends in ".zdaniomat" with no hyphen after it.
    QCOMPARE(tree(scratch.path()).keys().filter(QStringLiteral(".zdaniomat-")), QStringList());

    const QString parent = scratch.filePath(QStringLiteral("dom"));
    QVERIFY(QDir().mkpath(parent));
    std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, parent, &error);
    QVERIFY2(pack, qPrintable(error));
    QCOMPARE(pack->manifest().title, QStringLiteral("Zwierzęta"));
    QCOMPARE(pack->manifest().author, QStringLiteral("Ania"));
    const QString imported = pack->placeAsNewLibrary(parent, &error);
    QCOMPARE(imported, parent + QStringLiteral("/Zwierzęta"));
    // The pack object is destroyed before the parent folder is listed, so the last check sees what
    // remains once its unpacked files have been dealt with.
    pack.reset();

    QMap<QString, QByteArray> expected = tree(library);
    expected.remove(QStringLiteral("notatki.txt"));
    // Pins the number of files in the sample library, so adding or removing one there means
    // changing this number. It also keeps the comparison from passing on two empty maps.
    QCOMPARE(expected.size(), 45);
    const QMap<QString, QByteArray> got = tree(imported);
    // The names are compared first, then the contents one by one, so that a failure prints the
    // name of the file and not its bytes.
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
    // Form D splits Ż, ó and ę into a letter and a combining mark, while ł has no such split: 14
    // characters become 17.
    const QString decomposed = sentence.normalized(QString::NormalizationForm_D);
    // If both forms were equal, the rest of the test would prove nothing about composing names.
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
    // The files on disk have decomposed names, yet the manifest must list the composed ones, the
    // picture before the recording.
    QCOMPARE(names, (QStringList{sentence + QStringLiteral(".jpg"), sentence + QStringLiteral(".wav")}));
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
    // The path to export to is already taken by a link. Opening it for writing would follow the
    // link and overwrite the file it points to.
    QVERIFY(QFile::link(elsewhere, packPath));
    QString error;
    QVERIFY2(writePack(library, packPath, QStringLiteral("p"), QString(), &error), qPrintable(error));
    QCOMPARE(contents(elsewhere), QByteArray("do not touch"));
    // The link itself must be gone, with an ordinary file in its place. The next line checks that
    // this file really is a readable pack.
    QVERIFY(!QFileInfo(packPath).isSymLink());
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
    // Only pictures are reported, so the recording with the same "?" is absent. "Jest kropka..jpg"
    // is listed because its sentence ends with a dot before the extension.
    QCOMPARE(fatUnsafePictures(library), (QStringList{QStringLiteral("Czy to kot?.jpg"), QStringLiteral("Jest kropka..jpg")}));
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    // Taken after the library is made, so the comparison at the end covers both a half-written
    // pack and a change to the library.
    const QMap<QString, QByteArray> before = tree(scratch.path());
    QString error;
    QVERIFY(!writePack(library, packPath, QStringLiteral("p"), QString(), &error));
    QVERIFY2(error.contains(QStringLiteral("Czy to kot?.jpg")) && error.contains(QStringLiteral("pendrive")),
             qPrintable(error));
    QCOMPARE(tree(scratch.path()), before);
}

void TestPack::exportRefusesWhatAnImportWouldRefuse()
{
    QTemporaryDir scratch;
    const QString library = libraryWith(scratch, {{QStringLiteral("Kot  pije mleko.jpg"), Photo}});
    QVERIFY(!library.isEmpty());
    const QString packPath = scratch.filePath(QStringLiteral("p.zdaniomat"));
    QString error;
    QVERIFY(!writePack(library, packPath, QStringLiteral("p"), QString(), &error));
    // The same words are expected from an import in the row "two spaces in a row": a name refused
    // on the way in is already refused on the way out.
    QVERIFY2(error.contains(QStringLiteral("dwie spacje")), qPrintable(error));
    QVERIFY(!QFileInfo::exists(packPath));
}

void TestPack::fatSafeSentenceDropsWhatAStickCannotHold()
{
    // A forbidden character at the end disappears without leaving a space behind.
    QCOMPARE(fatSafeSentence(QStringLiteral("Czy to kot?")), QStringLiteral("Czy to kot"));
    // Between two words or numbers a forbidden character turns into a space, so that 7 and 30 do
    // not run together as 730.
    QCOMPARE(fatSafeSentence(QStringLiteral("Godzina 7:30")), QStringLiteral("Godzina 7 30"));
    // The quotation marks leave no doubled spaces, and all three dots at the end go.
    QCOMPARE(fatSafeSentence(QStringLiteral("Ala \"ma\" kota...")), QStringLiteral("Ala ma kota"));
    // "+" and "=" are allowed in long FAT names, though not in the short 8.3 ones.
    QVERIFY(fatSafeName(QStringLiteral("2 + 2 = 4.jpg")));
    QVERIFY(!fatSafeName(QStringLiteral("a|b.jpg")));
    QVERIFY(!fatSafeName(QStringLiteral("Kot .jpg")));
}

void TestPack::hostilePackIsRefusedWithNothingWritten_data()
{
    // Besides real bytes, the manifest column takes three markers that the test below acts on: "-"
    // puts no manifest in the ZIP file, "cut" halves the finished file, and "text" writes plain
    // text in place of a ZIP file.
    QTest::addColumn<QList<Entry>>("entries");
    QTest::addColumn<QByteArray>("manifest");  // empty: the honest one
    QTest::addColumn<QString>("reason");       // a part of the refusal

    const Entry cat{"Kot pije mleko.jpg", Photo};
    const Entry wav{"Kot pije mleko.wav", "RIFF sound"};
    QTest::newRow("a path with ..") << QList<Entry>{cat, {"../Kot.jpg", Photo}} << QByteArray()
                                    << QStringLiteral("ukośnik");
    QTest::newRow("an absolute path") << QList<Entry>{{"/tmp/Kot.jpg", Photo}} << QByteArray()
                                      << QStringLiteral("ukośnik");
    QTest::newRow("a backslash") << QList<Entry>{{"..\\Kot.jpg", Photo}} << QByteArray() << QStringLiteral("ukośnik");
    QTest::newRow("a hidden name") << QList<Entry>{{".Kot.jpg", Photo}} << QByteArray() << QStringLiteral("kropką");
    // The folder is not in the manifest either, but the expected reason is its kind, so the kind
    // has to be checked before the list is consulted.
    QTest::newRow("a folder") << QList<Entry>{cat, {"Zasoby/", {}, Entry::Directory}}
                              << honestManifest({cat}) << QStringLiteral("zwykłym plikiem");
    // The link is listed with size 0, matching its missing data, so its kind is what stands out.
    QTest::newRow("a symlink") << QList<Entry>{cat, {"Kot pije mleko.wav", {}, Entry::Symlink, "/etc/passwd"}}
                               << honestManifest({cat, {"Kot pije mleko.wav", {}}}) << QStringLiteral("zwykłym plikiem");
    // "RIFF zzzzz" is 10 bytes long, just like the stored "RIFF sound", so the size agrees and
    // only the checksum can tell them apart.
    QTest::newRow("a checksum that does not match")
        << QList<Entry>{cat, wav} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)},
                                                 {QStringLiteral("Kot pije mleko.wav"), 10, sha256("RIFF zzzzz")}})
        << QStringLiteral("suma kontrolna");
    // The checksum is right for the first 4 bytes. A reader that stopped after the promised 4
    // would find nothing wrong, so the extra 6 bytes have to be noticed by size.
    QTest::newRow("a size smaller than told")
        << QList<Entry>{cat, wav} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)},
                                                 {QStringLiteral("Kot pije mleko.wav"), 4, sha256("RIFF")}})
        << QStringLiteral("rozmiar");
    // The checksum fits the 10 stored bytes, which leaves the claimed 400 as the one false value.
    QTest::newRow("a size larger than told")
        << QList<Entry>{cat, wav} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)},
                                                 {QStringLiteral("Kot pije mleko.wav"), 400, sha256("RIFF sound")}})
        << QStringLiteral("rozmiar");
    // 64 MiB of zeros, a few kilobytes packed, told to be 1000 bytes.
    const QByteArray zeros(64 << 20, '\0');
    // The checksum fits the first 1000 zeros, so cutting the data off at the promised size would
    // not reveal the lie.
    QTest::newRow("a ZIP bomb")
        << QList<Entry>{{"Bomba.wav", zeros}} << manifestOf({{QStringLiteral("Bomba.wav"), 1000, sha256(zeros.left(1000))}})
        << QStringLiteral("Bomba.wav");
    // The same, its headers saying 1000 bytes too: caught while unpacking.
    QTest::newRow("a ZIP bomb with lying headers")
        << QList<Entry>{{"Bomba.wav", zeros}} << manifestOf({{QStringLiteral("Bomba.wav"), 1000, sha256(zeros.left(1000))}})
        << QStringLiteral("więcej niż 1000 bajtów");
    // One byte past the limit, by the manifest's own claim. The ZIP file holds just 64 MiB, so the
    // refusal has to come from the claimed figure.
    QTest::newRow("over the limit")
        << QList<Entry>{{"Bomba.wav", zeros}}
        << manifestOf({{QStringLiteral("Bomba.wav"), PackMaxUnpackedBytes + 1, sha256(zeros)}})
        << QStringLiteral("GiB");
    QList<Listed> many;
    // The loop includes PackMaxFiles itself and starts at 0, so it lists one file too many: 5001
    // for a limit of 5000. The ZIP file holds a single picture, so the count has to be refused
    // before missing files are looked for.
    for (int i = 0; i <= PackMaxFiles; ++i)
        many.append({QStringLiteral("Obrazek %1.jpg").arg(i), 0, sha256({})});
    QTest::newRow("too many files") << QList<Entry>{cat} << manifestOf(many) << QStringLiteral("więcej niż 5000 plików");
    QTest::newRow("two spaces in a row") << QList<Entry>{{"Kot  pije.jpg", Photo}} << QByteArray()
                                         << QStringLiteral("dwie spacje");
    // 21 words of one letter each, so the number of words is the problem and not the length of the
    // name.
    QTest::newRow("too many words") << QList<Entry>{{QByteArray("a b c d e f g h i j k l m n o p r s t u w.jpg"), Photo}}
                                    << QByteArray() << QStringLiteral("wyrazów");
    // An import refuses a decomposed name and does not compose it, unlike an export, which stores
    // the composed form.
    QTest::newRow("a decomposed name")
        << QList<Entry>{{QStringLiteral("Żółw.jpg").normalized(QString::NormalizationForm_D).toUtf8(), Photo}}
        << QByteArray() << QStringLiteral("NFC");
    QTest::newRow("a file of another kind") << QList<Entry>{{"skrypt.sh", "rm -rf ~"}} << QByteArray()
                                            << QStringLiteral("nie jest zdjęciem");
    QTest::newRow("an entry not listed") << QList<Entry>{cat, wav} << honestManifest({cat})
                                         << QStringLiteral("nie ma w spisie");
    QTest::newRow("a listed file missing") << QList<Entry>{cat} << honestManifest({cat, wav})
                                           << QStringLiteral("brak pliku");
    // The manifest lists the picture once and both copies match it, so checking each entry against
    // the list alone would accept the second copy too.
    QTest::newRow("the same file twice") << QList<Entry>{cat, cat} << honestManifest({cat})
                                         << QStringLiteral("dwa razy");
    QTest::newRow("no manifest") << QList<Entry>{cat} << QByteArray("-") << QStringLiteral("manifest.json");
    // The list of files is truthful, so the version number is the one thing to object to.
    QTest::newRow("a manifest of version 2")
        << QList<Entry>{cat} << manifestOf({{QStringLiteral("Kot pije mleko.jpg"), Photo.size(), sha256(Photo)}}, 2)
        << QStringLiteral("wersja 2");
    QTest::newRow("a manifest that is no JSON") << QList<Entry>{cat} << QByteArray("{\"files\": [") << QStringLiteral("JSON");
    // Cut in the middle of a recording that does not compress.
    QByteArray noise(256 * 1024, '\0');
    // A fixed seed gives the same 256 KiB in each run. Random bytes hardly shrink when packed, so
    // the recording makes up nearly the whole file and half of the file ends inside it.
    QRandomGenerator random(7);
    for (char &byte : noise)
        byte = char(random.generate());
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
    // A copy, because the honest manifest is still computed from the entries alone, without
    // manifest.json among them.
    QList<Entry> all = entries;
    // The manifest usually goes in last, after the files it describes, so unpacking cannot rely on
    // meeting it first.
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
    if (QByteArray(QTest::currentDataTag()).contains("lying headers")) {
        // Every size field of 64 MiB (little-endian) made 1000.
        QByteArray bytes = contents(packPath);
        // 64 MiB is 0x04000000, stored lowest byte first as 00 00 00 04, and 1000 is 0x3E8, stored
        // as e8 03 00 00. The explicit length is needed because a literal that starts with a zero
        // byte would otherwise give an empty array.
        const QByteArray told("\x00\x00\x00\x04", 4);
        const QByteArray lie("\xe8\x03\x00\x00", 4);
        // Without a match nothing would be altered, and this row would merely repeat the plain ZIP
        // bomb.
        QVERIFY(bytes.count(told) > 0);
        // Both patterns are 4 bytes long, so the offsets stored in the ZIP file still point to the
        // right places.
        bytes.replace(told, lie);
        QVERIFY(put(packPath, bytes));
    }
    if (manifest == "cut") {
        const QByteArray whole = contents(packPath);
        // The second half is lost, and with it the ZIP directory, which stands at the end of the
        // file. The manifest put first survives the cut.
        QVERIFY(put(packPath, whole.left(whole.size() / 2)));
    }

    // Into a folder that holds a library already: not a byte changes.
    const QString target = scratch.filePath(QStringLiteral("dom"));
    QVERIFY(QDir().mkpath(target + QStringLiteral("/Zasoby")));
    QVERIFY(put(target + QStringLiteral("/Zasoby/Kot pije mleko.jpg"), "own"));
    const QMap<QString, QByteArray> before = tree(target);
    QString error;
    const std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, target, &error);
    QVERIFY(!pack);
    // Checking the reason makes sure that the pack is refused for the fault its row describes and
    // not for some other one.
    QVERIFY2(error.contains(reason), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Nic nie zapisano")), qPrintable(error));
    // Hidden entries are part of the snapshot, so a forgotten temporary folder would fail here as
    // well.
    QCOMPARE(tree(target), before);
}

void TestPack::newLibraryNamesAreUnique()
{
    QTemporaryDir scratch;
    QCOMPARE(newLibraryName(QStringLiteral("Zwierzęta"), scratch.path()), QStringLiteral("Zwierzęta"));
    // mkdir succeeds because newLibraryName only proposes a name and creates no folder. From here
    // on the same title is taken and has to get a number.
    QVERIFY(QDir(scratch.path()).mkdir(QStringLiteral("Zwierzęta")));
    QCOMPARE(newLibraryName(QStringLiteral("Zwierzęta"), scratch.path()), QStringLiteral("Zwierzęta (2)"));
    // A title comes from the pack, so its path parts must not lead out of the parent folder.
    QCOMPARE(newLibraryName(QStringLiteral("../../etc"), scratch.path()), QStringLiteral("etc"));
    // Nothing usable is left of a title made of dots, so a fixed name takes its place.
    QCOMPARE(newLibraryName(QStringLiteral("..."), scratch.path()), QStringLiteral("Pakiet"));
    QCOMPARE(newLibraryName(QStringLiteral("Co: to?"), scratch.path()), QStringLiteral("Co to"));
}

void TestPack::mergeReplacesOrKeepsAsAsked()
{
    QTemporaryDir scratch;
    const QString source = scratch.filePath(QStringLiteral("z"));
    const QString library = scratch.filePath(QStringLiteral("do"));
    QVERIFY(QDir().mkpath(source) && QDir().mkpath(library));
    // Three cases for the merge: the cat is in both places and will be replaced, the dog is in
    // both and will be kept, and the fish is new.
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
    // Unpacked inside the library itself, so the library holds the unpacked files as well until
    // the pack object is gone.
    std::unique_ptr<UnpackedPack> pack = unpackPack(packPath, library, &error);
    QVERIFY2(pack, qPrintable(error));
    // Conflicts are given as sentences without an extension, one for each exercise and not for
    // each file. The fish has no counterpart and is not among them.
    QCOMPARE(pack->conflicts(library), (QStringList{QStringLiteral("Kot pije mleko"), QStringLiteral("Pies biega")}));

    QStringList discarded;
    // Stands in for a wastebasket: it notes the file name and moves the file out of the library,
    // under a "kosz-" name in the scratch folder. The result tells the merge whether the move
    // succeeded.
    const auto discard = [&](const QString &path, QString *) {
        discarded.append(QFileInfo(path).fileName());
        return QFile::rename(path, scratch.filePath(QStringLiteral("kosz-") + QFileInfo(path).fileName()));
    };
    QStringList added;
    // The list names the conflicts to replace. The dog is not in it, so the library keeps its own
    // picture.
    QVERIFY2(pack->mergeInto(library, {QStringLiteral("Kot pije mleko")}, discard, &added, &error), qPrintable(error));
    // Needed before the library is read below, as the unpacked files were kept inside it.
    pack.reset();
    discarded.sort();
    // The old .json goes too, although the pack brings none: an exercise is replaced as a whole,
    // so old data does not stay beside a new picture.
    QCOMPARE(discarded, (QStringList{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Kot pije mleko.json")}));
    added.sort();
    // The new cat files count as added even though one takes the place of an old file, while the
    // dog from the pack is not reported.
    QCOMPARE(added, (QStringList{QStringLiteral("Kot pije mleko.jpg"), QStringLiteral("Kot pije mleko.wav"),
                                 QStringLiteral("Ryba pływa.jpg")}));
    const QMap<QString, QByteArray> got = tree(library);
    const QMap<QString, QByteArray> expected{{QStringLiteral("Kot pije mleko.jpg"), "new cat"},
                                             {QStringLiteral("Kot pije mleko.wav"), "new cat sound"},
                                             {QStringLiteral("Pies biega.jpg"), "old dog"},
                                             {QStringLiteral("Ryba pływa.jpg"), "fish"}};
    QCOMPARE(got, expected);
}

QTEST_GUILESS_MAIN(TestPack)
#include "tst_pack.moc"
