// The editor's command line for the children, run as the real program
// (zdaniomat-edytor) on the storage it would use: an SQLite file in a
// temporary data folder, or, run by tests/storage/with_postgres.sh, a
// PostgreSQL server of its own (ZDANIOMAT_BAZA set). What the commands
// wrote is read back through ChildStore. The program runs with a Qt
// platform that does not exist, so a window or even a QGuiApplication
// would end it.

#include "child_store.h"
#include "connection.h"
#include "location.h"
#include "option_keys.h"
#include "records_csv.h"
#include "run_editor.h"

#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

using namespace zd;

using zd::test::Run;

// Each test starts the editor's commands as separate processes and judges them by exit code, by
// the bytes on the two output streams and by what they leave in the storage. init() points
// XDG_DATA_HOME at a fresh folder and empties the storage, so run(), whose commands inherit this
// process's environment, and store(), which reads it here, meet the same data. No test may lean on
// what another has stored. Refusals are often followed by a look at the storage, since an error
// message alone does not show that nothing was written.
class ChildrenCliTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test knows these three by their names: initTestCase() runs once before the tests, init()
    // and cleanup() around each test and each of its data rows. Under another name such a slot
    // would run as a test of its own.
    void initTestCase();
    void init();
    void cleanup();

    void addAndList();
    void nameTaken();
    // A slot ending in _data is no test: Qt Test pairs it by name with the slot without the
    // ending, which it then runs once for each row. The two names have to change together.
    void namesThatForgeLinesOrHideAreRefused_data();
    void namesThatForgeLinesOrHideAreRefused();
    void namesAlikeAreOneChild();
    void namesKeptBeforeAreListedSafely();
    void libraryMustBeAFolder();
    void setOptions_data();
    void setOptions();
    void setSeveralOptionsAtOnce();
    void oneBadPairWritesNothing();
    void unknownChild_data();
    void unknownChild();
    void recordsAsTableAndCsv();
    void wrongUsage_data();
    void wrongUsage();
    void unreachableDatabase();
    void recordsTheServerRefusedAreTold();
    void listingToAFullDisk();

private:
    // The program's standard output goes to outputFile when one is given.
    Run run(const QStringList &arguments, const QProcessEnvironment &extra = {}, const QString &outputFile = {});
    // Opens the storage anew at each call and hands the store to the caller. Opened after a
    // command has ended, it reads what that command really stored.
    std::unique_ptr<ChildStore> store();
    qint64 childId(const QString &name);

    // Also the working folder of the commands, so relative paths in their arguments start here.
    // Held by pointer because init() needs a new folder each time, and destroying a QTemporaryDir
    // deletes its folder from the disk.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void ChildrenCliTest::initTestCase()
{
    // Checked once, up front: when initTestCase() fails, Qt Test runs none of the tests, and the
    // one message names the missing program instead of every command failing to start.
    QVERIFY2(QFileInfo(QStringLiteral(ZD_EDITOR_PROGRAM)).isExecutable(), ZD_EDITOR_PROGRAM);
}

// The order matters. XDG_DATA_HOME has to name the new folder before store() chooses a location,
// or the loop at the end would remove the children of whatever data folder was set before. With a
// server set, all children on it are removed, so it must hold test data only.
void ChildrenCliTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The test's own reading of the storage finds the same file.
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_dir->filePath(QStringLiteral("data"))));
    // A school's server is shared by the tests: each starts without children.
    const std::unique_ptr<ChildStore> children = store();
    QVERIFY(children);
    // An empty optional means the reading failed, an empty list that there are no children. Only
    // the first is an error; with the second the loop simply has nothing to do.
    const std::optional<QList<Child>> all = children->children();
    QVERIFY2(all, qPrintable(children->errorString()));
    for (const Child &child : *all)
        QVERIFY2(children->removeChild(child.id), qPrintable(children->errorString()));
}

// Runs after a failed test too. Stores opened by a test are its locals and already gone here, so
// the SQLite file is no longer open when its folder is deleted.
void ChildrenCliTest::cleanup()
{
    m_dir.reset();
}

// `extra` is laid over the environment last, so it can replace even the database setting. A
// program that crashes or runs too long gives exit code -1, which matches neither the 0 nor the 1
// the tests expect.
Run ChildrenCliTest::run(const QStringList &arguments, const QProcessEnvironment &extra, const QString &outputFile)
{
    return zd::test::runEditor(arguments, extra, m_dir->path(), outputFile);
}

// Null, after a warning with the reason, when no location can be chosen or the storage does not
// open. Callers have to tell that apart from a storage without children.
std::unique_ptr<ChildStore> ChildrenCliTest::store()
{
    QString error;
    const std::optional<StorageLocation> location = chooseStorageLocation(QStringLiteral("/nonexistent"), &error);
    if (!location) {
        qWarning("%s", qPrintable(error));
        return nullptr;
    }
    auto children = std::make_unique<ChildStore>(*location);
    if (!children->open()) {
        qWarning("%s", qPrintable(children->errorString()));
        return nullptr;
    }
    return children;
}

// 0 stands both for a name nobody has and for a storage that did not open, so a test that goes on
// to use the id should check it first. The name is matched as findChild() matches it, not
// necessarily letter for letter.
qint64 ChildrenCliTest::childId(const QString &name)
{
    const std::unique_ptr<ChildStore> children = store();
    if (!children)
        return 0;
    const std::optional<Child> child = children->findChild(name);
    return child ? child->id : 0;
}

// The order of adding, Żaneta, Ola, Łucja, is deliberately not the order of listing, so colours
// and sorting are tested apart: colours follow the adding, lines follow the Polish alphabet.
// Sorting by character codes would put Ola before Łucja and fail.
void ChildrenCliTest::addAndList()
{
    // A storage without children is no error: exit code 0 and not even a heading, so a script
    // reading the lines sees zero children.
    Run empty = run({QStringLiteral("dzieci")});
    QCOMPARE(empty.exitCode, 0);
    QCOMPARE(empty.out, QByteArray());

    // The folder has to exist before the command runs, because a library that is not a folder is
    // refused (see libraryMustBeAFolder()).
    QVERIFY(QDir(m_dir->path()).mkpath(QStringLiteral("obrazki/Zosi")));
    Run added = run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Żaneta"), QStringLiteral("--biblioteka"),
                     QStringLiteral("obrazki/./Zosi/")});
    QCOMPARE(added.exitCode, 0);
    QCOMPARE(added.err, QByteArray());
    // The spaces around the name are dropped before it is stored; the listing below and
    // findChild() both expect plain "Ola".
    added = run({QStringLiteral("dziecko-dodaj"), QStringLiteral("  Ola ")});
    QCOMPARE(added.exitCode, 0);
    added = run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Łucja")});
    QCOMPARE(added.exitCode, 0);

    // The relative library folder made absolute; the colours in turn;
    // the names in Polish order.
    const QString library = QDir(m_dir->path()).absoluteFilePath(QStringLiteral("obrazki/Zosi"));
    const Run listed = run({QStringLiteral("dzieci")});
    QCOMPARE(listed.exitCode, 0);
    // Three fields, divided by tabs: name, colour, library folder. Without a library the second
    // tab still stands, so a reader can count on three fields in each line. The folder has lost
    // both the "./" and the closing slash it was given with.
    QCOMPARE(QString::fromUtf8(listed.out), QStringLiteral("Łucja\t#fdd835\t\n"
                                                           "Ola\t#fb8c00\t\n"
                                                           "Żaneta\t#e53935\t%1\n")
                                                .arg(library));

    // The same values read past the command's own printing: this shows that the absolute folder
    // was stored, not just made absolute for the listing.
    const std::unique_ptr<ChildStore> children = store();
    QVERIFY(children);
    const std::optional<Child> zaneta = children->findChild(QStringLiteral("Żaneta"));
    QVERIFY(zaneta);
    QCOMPARE(zaneta->library, library);
    QCOMPARE(zaneta->picture, QStringLiteral("#e53935"));
    QVERIFY(children->findChild(QStringLiteral("Ola")));
}

void ChildrenCliTest::nameTaken()
{
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    // The closing space makes this another string but the same name once trimmed. The names must
    // be compared after trimming, or a second Ola would get in.
    const Run again = run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola ")});
    QCOMPARE(again.exitCode, 1);
    QVERIFY2(QString::fromUtf8(again.err).contains(QStringLiteral("„Ola” już jest")), again.err.constData());
    QCOMPARE(again.out, QByteArray());
    const Run listed = run({QStringLiteral("dzieci")});
    // One line with the first colour in turn: the refused command neither added a child nor
    // changed the one already there.
    QCOMPARE(listed.out, QByteArray("Ola\t#e53935\t\n"));
}

void ChildrenCliTest::namesThatForgeLinesOrHideAreRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // Printed raw, this one name would make two lines of "dzieci", the second reading "#000000",
    // tab, "/etc". Both the line break and the tab are control characters; the reason is expected
    // to name the line break, which comes first.
    QTest::newRow("a forged line") << "Ola\n#000000\t/etc" << "znak U+000A";
    // On a terminal this would clear the screen and set the window's title before showing "Ola".
    // Again the first offending character is the one named, not the U+0007 further on.
    QTest::newRow("a terminal's escape sequence") << "\x1b[2J\x1b]0;kot\x07Ola" << "znak U+001B";
    QTest::newRow("a zero-width space") << "Ola\u200B" << "znak U+200B";
    QTest::newRow("a direction override") << "\u202EalO" << "znak U+202E";
    // Far over the 40 characters allowed, yet with its closing null byte still under the 131 072
    // bytes Linux takes for one argument. A longer name would keep the program from starting, and
    // its own refusal would go untested.
    QTest::newRow("130 000 letters") << QString(130'000, u'a') << "najwyżej 40 znaków";
}

// Refused with the reason, never echoed (the reason names the character by
// its number), and nothing stored.
void ChildrenCliTest::namesThatForgeLinesOrHideAreRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    const Run refused = run({QStringLiteral("dziecko-dodaj"), name});
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(QString::fromUtf8(refused.err).contains(reason), refused.err.constData());
    QVERIFY(!refused.err.contains('\x1b') && !refused.err.contains('\t'));
    // One line break is the message's own ending. A second would mean that the break inside the
    // name "Ola\n#000000\t/etc" had reached the error output.
    QCOMPARE(refused.err.count('\n'), 1);
    QCOMPARE(run({QStringLiteral("dzieci")}).out, QByteArray());
}

// "ola" and "OLA" are Ola: refused as a new child, found as her.
void ChildrenCliTest::namesAlikeAreOneChild()
{
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    for (const QString &alike : {QStringLiteral("ola"), QStringLiteral("OLA")}) {
        const Run refused = run({QStringLiteral("dziecko-dodaj"), alike});
        QCOMPARE(refused.exitCode, 1);
        // The message has to give the name as it is stored, „Ola”, and not as it was typed, so the
        // user sees which child is in the way.
        QVERIFY2(QString::fromUtf8(refused.err).contains(QStringLiteral("Dziecko o imieniu „Ola” już jest.")),
                 refused.err.constData());
    }
    QCOMPARE(run({QStringLiteral("dziecko-ustaw"), QStringLiteral("ola"), QStringLiteral("sylaby=tak")}).exitCode, 0);
    const std::unique_ptr<ChildStore> children = store();
    QVERIFY(children);
    // The setting given for "ola" is looked up under "Ola": it must have landed on the child
    // already there, not on a new one.
    QCOMPARE(children->setting(childId(QStringLiteral("Ola")), QStringLiteral("sylaby")), std::optional<QString>(QStringLiteral("tak")));
    QCOMPARE(run({QStringLiteral("dzieci")}).out, QByteArray("Ola\t#e53935\t\n"));
}

// A name and a folder kept before names were checked, with a line break, a
// tab, a terminal's escape and a zero-width space: the listing keeps one
// line a child and three fields a line, and prints no control character.
void ChildrenCliTest::namesKeptBeforeAreListedSafely()
{
    // Added the ordinary way first and changed by SQL afterwards, since dziecko-dodaj itself
    // refuses such a name. Zosia stays as she is, to show that the odd line does not spill into
    // the next.
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Zosia")}).exitCode, 0);
    {
        QString error;
        const std::optional<StorageLocation> where = chooseStorageLocation(QStringLiteral("/nonexistent"), &error);
        QVERIFY2(where, qPrintable(error));
        QSqlDatabase db;
        // The row has to be changed in the same storage the commands use, so both kinds are
        // handled: a server gets a connection that is then opened, while openSqliteFile() sets one
        // up under the given name, to be fetched by that name.
        if (where->server) {
            db = addPostgresConnection(QStringLiteral("dawne"), *where->server);
            QVERIFY2(openPostgres(db, *where->server, &error), qPrintable(error));
        } else {
            QVERIFY2(openSqliteFile(QStringLiteral("dawne"), where->sqliteFile, &error), qPrintable(error));
            db = QSqlDatabase::database(QStringLiteral("dawne"));
        }
        QSqlQuery query(db);
        // Bound values carry the line break, the tab and the escape into the row unchanged;
        // nothing in them has to be quoted for SQL.
        QVERIFY(query.prepare(QStringLiteral("UPDATE children SET name = ?, library = ? WHERE id = ?")));
        query.addBindValue(QStringLiteral("Ola\n#000000\t/etc\x1b[2J\u200B"));
        query.addBindValue(QStringLiteral("/srv/a\tb"));
        // The id is found by the old name, so it must be looked up before exec() replaces that
        // name.
        query.addBindValue(childId(QStringLiteral("Ola")));
        QVERIFY(query.exec());
    }
    // Stands after the block on purpose: `db` and `query` have to be destroyed first, as Qt warns
    // about a connection removed while still in use and leaves its queries unable to work.
    removeConnection(QStringLiteral("dawne"));
    const Run listed = run({QStringLiteral("dzieci")});
    QCOMPARE(listed.exitCode, 0);
    QCOMPARE(QString::fromUtf8(listed.out), QStringLiteral("Ola\\n#000000\\t/etc\\u{001B}[2J\\u{200B}\t#e53935\t/srv/a\\tb\n"
                                                           "Zosia\t#fb8c00\t\n"));
    // A name given on the command line is printed as safely when refused.
    const Run unknown = run({QStringLiteral("postepy"), QStringLiteral("Nikt\x1b[2J")});
    QCOMPARE(unknown.exitCode, 1);
    QCOMPARE(QString::fromUtf8(unknown.err),
             QStringLiteral("zdaniomat-edytor: Nie ma dziecka o imieniu „Nikt\\u{001B}[2J”.\n"));
}

void ChildrenCliTest::libraryMustBeAFolder()
{
    QFile file(m_dir->filePath(QStringLiteral("plik")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    // One path leads nowhere, the other to an ordinary file. A check that merely asked whether the
    // path exists would let "plik" through.
    for (const QString &library : {QStringLiteral("nie-ma"), QStringLiteral("plik")}) {
        const Run refused = run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola"),
                                 QStringLiteral("--biblioteka"), library});
        QCOMPARE(refused.exitCode, 1);
        QVERIFY2(QString::fromUtf8(refused.err).contains(QStringLiteral("Folder biblioteki „%1”").arg(library)),
                 refused.err.constData());
    }
    QCOMPARE(run({QStringLiteral("dzieci")}).out, QByteArray());
}

// Accepted rows fill `key` and `stored` and leave `reason` empty; refused rows do the reverse,
// `reason` being a part of the message to look for.
void ChildrenCliTest::setOptions_data()
{
    QTest::addColumn<QString>("pair");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("reason");

    QTest::newRow("letter size") << "wielkosc-liter=duze" << true << "wielkosc-liter" << "duze" << "";
    QTest::newRow("typeface") << "kroj=verdana" << true << "kroj" << "verdana" << "";
    // The old key is still understood but stored under the new one, so a child cannot end up with
    // both.
    QTest::newRow("typeface under its former name") << "czcionka=andika" << true << "kroj" << "andika" << "";
    QTest::newRow("reading along") << "podswietlanie=tak" << true << "podswietlanie" << "tak" << "";
    QTest::newRow("hover colour") << "kolor-wyrazu=zielony" << true << "kolor-wyrazu" << "zielony" << "";
    QTest::newRow("reward") << "nagroda=brak" << true << "nagroda" << "brak" << "";
    QTest::newRow("no repeat") << "bez-powtorzen=nie" << true << "bez-powtorzen" << "nie" << "";
    QTest::newRow("spoken hint") << "podpowiedz-glosowa=nie" << true << "podpowiedz-glosowa" << "nie" << "";
    QTest::newRow("written hint") << "podpowiedz-pisemna=tak" << true << "podpowiedz-pisemna" << "tak" << "";
    // The highest value allowed. The rows with 19 and 0 further down lie one step beyond either
    // end of the range from 1 to 18.
    QTest::newRow("threshold") << "prog-pominiecia=18" << true << "prog-pominiecia" << "18" << "";
    // Stored as the number is written, not as it was typed: "07" becomes "7".
    QTest::newRow("threshold with a zero before") << "prog-pominiecia=07" << true << "prog-pominiecia" << "7" << "";
    QTest::newRow("repeat hard") << "powtarzaj-trudne=tak" << true << "powtarzaj-trudne" << "tak" << "";
    // The pair is split at its first "=": key "nagroda", value "brak=tak". The key is known, so it
    // is the value that gets refused.
    QTest::newRow("value with =") << "nagroda=brak=tak" << false << "" << ""
                                  << "Ustawienie „nagroda” nie przyjmuje wartości „brak=tak”";
    QTest::newRow("unknown key") << "kolor=zielony" << false << "" << "" << "Nie ma ustawienia „kolor”";
    QTest::newRow("key with diacritics") << "wielkość-liter=duze" << false << "" << ""
                                         << "Nie ma ustawienia „wielkość-liter”";
    QTest::newRow("yes in English") << "bez-powtorzen=yes" << false << "" << "" << "tak lub nie";
    QTest::newRow("threshold too big") << "prog-pominiecia=19" << false << "" << "" << "liczba od 1 do 18";
    QTest::newRow("threshold zero") << "prog-pominiecia=0" << false << "" << "" << "liczba od 1 do 18";
    QTest::newRow("threshold not a number") << "prog-pominiecia=sześć" << false << "" << ""
                                            << "liczba od 1 do 18";
    QTest::newRow("unknown size") << "wielkosc-liter=ogromne" << false << "" << "" << "male, srednie lub duze";
    // Three near misses with different messages: "kroj=" is a pair with an empty value, which the
    // key does not take, while text without "=" and text without a key are no pairs at all.
    QTest::newRow("empty value") << "kroj=" << false << "" << "" << "nie przyjmuje wartości „”";
    QTest::newRow("no value") << "bez-powtorzen" << false << "" << "" << "„bez-powtorzen” nie jest parą";
    QTest::newRow("no key") << "=tak" << false << "" << "" << "„=tak” nie jest parą";
}

// One pair: what is accepted is stored as the key table writes it, what is
// refused leaves the child's settings as they were.
void ChildrenCliTest::setOptions()
{
    QFETCH(QString, pair);
    QFETCH(bool, accepted);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(QString, reason);

    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    // A setting made beforehand, with a key none of the rows use. It shows up a refusal that wipes
    // the settings as well as an accepted pair that replaces them all instead of adding to them.
    QCOMPARE(run({QStringLiteral("dziecko-ustaw"), QStringLiteral("Ola"), QStringLiteral("dociaganie=nie")}).exitCode, 0);
    const Run set = run({QStringLiteral("dziecko-ustaw"), QStringLiteral("Ola"), pair});
    QCOMPARE(set.out, QByteArray());

    const std::unique_ptr<ChildStore> children = store();
    QVERIFY(children);
    const std::optional<QHash<QString, QString>> settings = children->settings(childId(QStringLiteral("Ola")));
    QVERIFY(settings);
    QHash<QString, QString> expected{{QStringLiteral("dociaganie"), QStringLiteral("nie")}};
    if (accepted) {
        QCOMPARE(set.exitCode, 0);
        QCOMPARE(set.err, QByteArray());
        expected.insert(key, stored);
        QCOMPARE(*settings, expected);
        QStringList errors;
        // The way back: the stored texts are turned into option values and the value is written
        // out again. For "prog-pominiecia=07" the stored "7" must become an option that is written
        // "7" once more; `errors` would hold any text that could not be read.
        const OptionValues values = applyOptionSettings(Options::defaults(), *settings, &errors);
        QVERIFY(errors.isEmpty());
        const OptionKey *option = findOptionKey(key);
        QVERIFY(option);
        QCOMPARE(optionValueText(*option, option->get(values)), stored);
    } else {
        QCOMPARE(set.exitCode, 1);
        QVERIFY2(QString::fromUtf8(set.err).startsWith(QStringLiteral("zdaniomat-edytor: ")), set.err.constData());
        QVERIFY2(QString::fromUtf8(set.err).contains(reason), set.err.constData());
        QCOMPARE(*settings, expected);
    }
}

void ChildrenCliTest::setSeveralOptionsAtOnce()
{
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Staś")}).exitCode, 0);
    // wielkosc-liter is given first as "male" and last as "duze", with other keys between, so the
    // later value has to win even when the two do not stand side by side.
    const Run set = run({QStringLiteral("dziecko-ustaw"), QStringLiteral("Staś"), QStringLiteral("wielkosc-liter=male"),
                         QStringLiteral("bez-powtorzen=nie"), QStringLiteral("powtarzaj-trudne=tak"),
                         QStringLiteral("wielkosc-liter=duze")});
    QCOMPARE(set.exitCode, 0);
    const std::unique_ptr<ChildStore> children = store();
    QVERIFY(children);
    const std::optional<QHash<QString, QString>> settings = children->settings(childId(QStringLiteral("Staś")));
    QVERIFY(settings);
    // The last of a key given twice wins.
    QCOMPARE(*settings, (QHash<QString, QString>{{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
                                                 {QStringLiteral("bez-powtorzen"), QStringLiteral("nie")},
                                                 {QStringLiteral("powtarzaj-trudne"), QStringLiteral("tak")}}));
    // Starting from the defaults and changing three fields also checks that the options Staś was
    // not given keep their default values.
    OptionValues expected = Options::defaults();
    expected.letterSize = LetterSize::Big;
    expected.noRepeat = false;
    expected.repeatHard = true;
    QVERIFY(applyOptionSettings(Options::defaults(), *settings) == expected);
    // The other child keeps none.
    const std::optional<QHash<QString, QString>> ola = children->settings(childId(QStringLiteral("Ola")));
    QVERIFY(ola);
    // Ola was added for this check alone: the pairs go to the named child only, and adding a child
    // stores no settings of its own.
    QVERIFY(ola->isEmpty());
}

// Good pairs before and after a bad one are not written either.
void ChildrenCliTest::oneBadPairWritesNothing()
{
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    // The bad pair stands in the middle on purpose. Writing pair by pair would leave "male"
    // behind, and skipping the bad one would store "nie"; only checking them all before the first
    // write leaves nothing.
    const Run set = run({QStringLiteral("dziecko-ustaw"), QStringLiteral("Ola"), QStringLiteral("wielkosc-liter=male"),
                         QStringLiteral("nagroda=fanfary"), QStringLiteral("bez-powtorzen=nie")});
    QCOMPARE(set.exitCode, 1);
    QVERIFY2(QString::fromUtf8(set.err).contains(QStringLiteral("„nagroda”")), set.err.constData());
    const std::unique_ptr<ChildStore> children = store();
    QVERIFY(children);
    const std::optional<QHash<QString, QString>> settings = children->settings(childId(QStringLiteral("Ola")));
    QVERIFY(settings);
    QVERIFY(settings->isEmpty());
}

void ChildrenCliTest::unknownChild_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("set") << QStringList{QStringLiteral("dziecko-ustaw"), QStringLiteral("Ala"),
                                        QStringLiteral("bez-powtorzen=tak")};
    QTest::newRow("records") << QStringList{QStringLiteral("postepy"), QStringLiteral("Ala")};
    QTest::newRow("records as CSV") << QStringList{QStringLiteral("postepy"), QStringLiteral("Ala"),
                                                   QStringLiteral("--csv")};
}

void ChildrenCliTest::unknownChild()
{
    QFETCH(QStringList, arguments);
    // With Ola in the storage, the refusal has to come from the name not being found, not from
    // there being no children at all.
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    const Run refused = run(arguments);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(refused.out, QByteArray());
    QCOMPARE(QString::fromUtf8(refused.err), QStringLiteral("zdaniomat-edytor: Nie ma dziecka o imieniu „Ala”.\n"));
    // In particular, dziecko-ustaw must not add the child it was asked to set.
    QCOMPARE(run({QStringLiteral("dzieci")}).out, QByteArray("Ola\t#e53935\t\n"));
}

void ChildrenCliTest::recordsAsTableAndCsv()
{
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Staś")}).exitCode, 0);
    const qint64 ola = childId(QStringLiteral("Ola"));
    QVERIFY(ola);
    const Run none = run({QStringLiteral("postepy"), QStringLiteral("Ola")});
    QCOMPARE(none.exitCode, 0);
    // Without records the heading is still printed, and its columns are only as wide as their
    // titles. Further down, the same columns are widened to fit the records.
    QCOMPARE(QString::fromUtf8(none.out), QStringLiteral("Data  Zdanie  Wynik  Złe ułożenia  Czas\n"));

    const std::unique_ptr<ChildStore> children = store();
    QVERIFY(children);
    // Gives records that differ where the output must differ. The written hint follows the day, so
    // the 4th and 6th say "tak" and the 5th "nie" in the CSV. The 345 milliseconds are there to be
    // dropped: the table shows 09:15, the CSV 09:15:02. The hour stays the same because
    // runEditor() sets TZ to UTC.
    const auto record = [](qint64 child, int day, const QString &sentence, Outcome outcome, int wrong, qint64 ms) {
        ExerciseRecord r;
        r.childId = child;
        r.when = QDateTime(QDate(2026, 5, day), QTime(9, 15, 2, 345), Qt::UTC);
        r.sentence = sentence;
        r.outcome = outcome;
        r.wrongArrangements = wrong;
        r.writtenHint = day % 2 == 0;
        r.spokenHint = true;
        r.solveMs = ms;
        r.placement = PlacementWay::Drag | PlacementWay::Tap;
        return r;
    };
    // Added out of order: both listings are oldest first.
    QVERIFY(children->addRecord(record(ola, 5, QStringLiteral("Pies, kot i mysz."), Outcome::Skipped, 0, 45'678)));
    QVERIFY(children->addRecord(record(ola, 4, QStringLiteral("Kot śpi."), Outcome::Solved, 2, 12'345)));
    QVERIFY(children->addRecord(record(ola, 6, QStringLiteral("Ala ma \"kota\"."), Outcome::Unfinished, 1, 500)));
    // Another child's record on the same day as one of Ola's: it would show up in her listing if
    // the records were not chosen by child.
    QVERIFY(children->addRecord(record(childId(QStringLiteral("Staś")), 4, QStringLiteral("Nie Oli."),
                                       Outcome::Solved, 0, 1000)));

    const Run table = run({QStringLiteral("postepy"), QStringLiteral("Ola")});
    QCOMPARE(table.exitCode, 0);
    QCOMPARE(table.err, QByteArray());
    // Times are in seconds with one decimal and a Polish comma: 12 345 ms gives 12,3 s and 45 678
    // ms gives 45,7 s. The sentence column is as wide as its longest entry, "Pies, kot i mysz.",
    // plus two spaces.
    QCOMPARE(QString::fromUtf8(table.out),
             QStringLiteral("Data              Zdanie             Wynik       Złe ułożenia  Czas\n"
                            "2026-05-04 09:15  Kot śpi.           rozwiązane  2             12,3 s\n"
                            "2026-05-05 09:15  Pies, kot i mysz.  pominięte   0             45,7 s\n"
                            "2026-05-06 09:15  Ala ma \"kota\".     przerwane   1             0,5 s\n"));

    const Run csv = run({QStringLiteral("postepy"), QStringLiteral("Ola"), QStringLiteral("--csv")});
    QCOMPARE(csv.exitCode, 0);
    QCOMPARE(csv.err, QByteArray());
    // A field with a comma or a quotation mark is put in quotation marks, with those inside
    // doubled, and lines end in CR LF. The two ways of placing share one field, so their comma
    // needs the quotes too. Outcomes are written without Polish letters here, unlike in the table.
    const QByteArray expected =
        "data,zdanie,wynik,złe ułożenia,podpowiedź pisana,podpowiedź mówiona,czas (ms),układanie\r\n"
        "2026-05-04 09:15:02,Kot śpi.,rozwiazane,2,tak,tak,12345,\"przeciąganie, stuknięcie\"\r\n"
        "2026-05-05 09:15:02,\"Pies, kot i mysz.\",pominiete,0,nie,tak,45678,\"przeciąganie, stuknięcie\"\r\n"
        "2026-05-06 09:15:02,\"Ala ma \"\"kota\"\".\",przerwane,1,tak,tak,500,\"przeciąganie, stuknięcie\"\r\n";
    QCOMPARE(csv.out, expected);
    // records() gives the newest first, so the list is turned round to match the command, which
    // prints the oldest first.
    std::optional<QList<ExerciseRecord>> stored = children->records(ola, 0);
    QVERIFY(stored);
    std::reverse(stored->begin(), stored->end());
    QCOMPARE(csv.out, recordsToCsv(*stored, QTimeZone::utc()));
}

void ChildrenCliTest::wrongUsage_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("synopsis");
    QTest::newRow("list with a name") << QStringList{QStringLiteral("dzieci"), QStringLiteral("Ola")} << "dzieci";
    QTest::newRow("add without a name") << QStringList{QStringLiteral("dziecko-dodaj")} << "IMIĘ [--biblioteka FOLDER]";
    QTest::newRow("add, library without a folder")
        << QStringList{QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola"), QStringLiteral("--biblioteka")}
        << "IMIĘ [--biblioteka FOLDER]";
    QTest::newRow("add two names") << QStringList{QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola"),
                                                  QStringLiteral("Staś")}
                                   << "IMIĘ [--biblioteka FOLDER]";
    QTest::newRow("set without pairs") << QStringList{QStringLiteral("dziecko-ustaw"), QStringLiteral("Ola")}
                                       << "IMIĘ KLUCZ=WARTOŚĆ...";
    QTest::newRow("records, unknown option") << QStringList{QStringLiteral("postepy"), QStringLiteral("Ola"),
                                                            QStringLiteral("--xml")}
                                             << "IMIĘ [--csv]";
}

// The synopsis shown must be that of the command used, not just a general "Użycie" line. The empty
// listing at the end matters for the rows that do name a child to add: "Ola" must not be stored
// before the surplus or incomplete argument is noticed.
void ChildrenCliTest::wrongUsage()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, synopsis);
    const Run refused = run(arguments);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(QString::fromUtf8(refused.err).contains(QStringLiteral("Użycie: zdaniomat-edytor ")), refused.err.constData());
    QVERIFY2(QString::fromUtf8(refused.err).contains(synopsis), refused.err.constData());
    QCOMPARE(run({QStringLiteral("dzieci")}).out, QByteArray());
}

// A school's server that does not answer, and a setting that is no server.
void ChildrenCliTest::unreachableDatabase()
{
    // The host is a folder that does not exist, which libpq takes as the place of a local socket.
    // The connection fails at once with "No such file", with no network needed and no waiting.
    QProcessEnvironment away;
    away.insert(QString::fromLatin1(DatabaseEnvironmentVariable),
                QStringLiteral("postgresql:///zd?host=%1").arg(m_dir->filePath(QStringLiteral("nie-ma"))));
    for (const QStringList &arguments : {QStringList{QStringLiteral("dzieci")},
                                         QStringList{QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")},
                                         QStringList{QStringLiteral("postepy"), QStringLiteral("Ola")}}) {
        const Run refused = run(arguments, away);
        QCOMPARE(refused.exitCode, 1);
        QCOMPARE(refused.out, QByteArray());
        // The prefix alone is 18 bytes, so more than 30 means that some reason follows it.
        QVERIFY2(refused.err.startsWith("zdaniomat-edytor: ") && refused.err.size() > 30, refused.err.constData());
        // The reason in Polish on its line; libpq's words only after
        // "Szczegóły:" on the next one.
        const qsizetype end = refused.err.indexOf('\n');
        const QByteArray reason = refused.err.left(end);
        const QByteArray details = refused.err.mid(end + 1);
        QVERIFY2(!reason.contains("No such file"), reason.constData());
        QVERIFY2(details.startsWith("Szczegóły: ") && details.contains("No such file"), details.constData());
    }
    // An address of another kind of database has to be refused, not passed over in favour of the
    // SQLite file, or children would quietly be kept in the wrong place.
    QProcessEnvironment nonsense;
    nonsense.insert(QString::fromLatin1(DatabaseEnvironmentVariable), QStringLiteral("mysql://serwer/baza"));
    const Run refused = run({QStringLiteral("dzieci")}, nonsense);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.startsWith("zdaniomat-edytor: "));
    // Nothing was added anywhere.
    QCOMPARE(run({QStringLiteral("dzieci")}).out, QByteArray());
}

// Records the school's server would not take wait on this computer, and
// "postepy" says so on the standard error: how many, why, and which.
void ChildrenCliTest::recordsTheServerRefusedAreTold()
{
    if (!qEnvironmentVariableIsSet(DatabaseEnvironmentVariable))
        QSKIP("a school's server only");
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    const std::unique_ptr<ChildStore> children = store();
    const Child ola = children->findChild(QStringLiteral("Ola")).value();
    // A check of the school's on its table, which the records break.
    {
        // A second connection, beside the store's own, changes the table on the server itself, so
        // the rule holds both for addRecord() here and for the command run later.
        QSqlDatabase db = addPostgresConnection(QStringLiteral("check"), *children->location().server);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE exercise_records ADD CONSTRAINT bez_euro"
                                                  " CHECK (sentence NOT LIKE '%€%')")));
    }
    removeConnection(QStringLiteral("check"));
    // Two records, so that the number told can be checked. addRecord() still reports success for
    // them: a record the server turns down is set aside, which the count of 2 below confirms.
    for (int minute : {1, 2}) {
        ExerciseRecord record;
        record.childId = ola.id;
        record.childUuid = ola.uuid;
        record.when = QDateTime(QDate(2026, 5, 4), QTime(9, minute), Qt::UTC);
        record.sentence = QStringLiteral("Kot %1 € śpi").arg(minute);
        QVERIFY(children->addRecord(record));
    }
    QCOMPARE(children->setAsideRecords()->size(), 2);

    const Run told = run({QStringLiteral("postepy"), QStringLiteral("Ola"), QStringLiteral("--csv")});
    QCOMPARE(told.exitCode, 0);
    const QString err = QString::fromUtf8(told.err);
    QVERIFY2(err.startsWith(QStringLiteral("zdaniomat-edytor: 2 wyniki czekają: serwer ich nie przyjął. "
                                           "Serwer szkoły nie przyjął wyniku.")),
             qPrintable(err));
    // The note must name a sentence and pass on the name of the broken rule, so that whoever runs
    // the server can find the cause.
    QVERIFY2(err.contains(QStringLiteral("„Kot 1 € śpi”")) && err.contains(QLatin1String("bez_euro")), qPrintable(err));
    // The CSV itself is untouched by the note.
    QVERIFY(told.out.startsWith("data,zdanie"));
    {
        // The constraint belongs to the server's table, which outlives this test, and init()
        // removes children only. Left there, it would turn down sentences with "€" in later runs.
        QSqlDatabase db = addPostgresConnection(QStringLiteral("check"), *children->location().server);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE exercise_records DROP CONSTRAINT bez_euro")));
    }
    removeConnection(QStringLiteral("check"));
}

// /dev/full takes nothing: the listing that went nowhere is a failure.
void ChildrenCliTest::listingToAFullDisk()
{
    if (!QFileInfo::exists(QStringLiteral("/dev/full")))
        QSKIP("This system has no /dev/full");
    // Without a child the listing would be empty: nothing would be written, so no write could
    // fail.
    QCOMPARE(run({QStringLiteral("dziecko-dodaj"), QStringLiteral("Ola")}).exitCode, 0);
    const Run refused = run({QStringLiteral("dzieci")}, {}, QStringLiteral("/dev/full"));
    // Output is commonly buffered, so a full disk may show only when the buffer is flushed. The
    // command has to notice it by then and not end with 0.
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(QString::fromUtf8(refused.err), QStringLiteral("zdaniomat-edytor: Nie udało się wypisać wyniku.\n"));
}

// Starts a QCoreApplication only, so the tests themselves need no display either.
QTEST_GUILESS_MAIN(ChildrenCliTest)
#include "tst_children_cli.moc"
