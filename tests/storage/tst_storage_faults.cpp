// The children's storage when things go wrong for real: files another user
// of the computer tries to read, a symbolic link planted in a file's
// place, damaged files, a home on a network file system, a server that
// accepts connections and never answers. Run by with_postgres.sh
// (ZDANIOMAT_BAZA set), the same binary also stops the test's server with
// SIGSTOP, makes a LATIN2 database on it, and has the server refuse
// records.

#include "child_store.h"
#include "connection.h"
#include "env_scope.h"
#include "other_users.h"
#include "private_files.h"
#include "record_queue.h"
#include "school_link.h"
#include "storage_under_test.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <sys/stat.h>

using namespace zd;
using namespace zd::test;
using namespace std::chrono_literals;

namespace {

ExerciseRecord makeRecord(const Child &child, const QString &sentence, int minute)
{
    ExerciseRecord record;
    record.childId = child.id;
    record.childUuid = child.uuid;
    record.when = QDateTime(QDate(2026, 5, 4), QTime(9, minute, 2), Qt::UTC);
    record.sentence = sentence;
    record.solveMs = 900 + minute;
    record.uuid = QUuid::createUuid();
    return record;
}

int modeOf(const QString &path)
{
    struct stat status {};
    if (::lstat(QFile::encodeName(path).constData(), &status) != 0)
        return -1;
    return int(status.st_mode & 07777);
}

StorageLocation sqliteAt(const QString &file, const QString &queue)
{
    StorageLocation location;
    location.sqliteFile = file;
    location.queueFile = queue;
    return location;
}

// The store's own connections, for a look at what SQLite was told.
QSqlDatabase storeConnection(const char *prefix)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (name.startsWith(QLatin1String(prefix)))
            return QSqlDatabase::database(name, false);
    }
    return {};
}

QString pragma(QSqlDatabase db, const char *name)
{
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("PRAGMA %1").arg(QLatin1String(name))) || !query.next())
        return QStringLiteral("?");
    return query.value(0).toString();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class StorageFaultsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void filesAreTheUsersAlone();
    void linksInPlaceOfFilesAreRefused_data();
    void linksInPlaceOfFilesAreRefused();
    void damagedQueueIsKeptAndStartedAnew_data();
    void damagedQueueIsKeptAndStartedAnew();
    void damagedChildrenDatabaseIsKeptAndTold_data();
    void damagedChildrenDatabaseIsKeptAndTold();
    void networkFolderKeepsTheRollbackJournal_data();
    void networkFolderKeepsTheRollbackJournal();
    void olderQueueFileIsBroughtUpToDate();
    void silentServerIsGivenUpWithinItsBound();

    void stoppedServerBoundsEveryCall();
    void linkSendsWhileTheServerHangs();
    void latin2DatabaseIsRefusedOnFirstContact();
    void refusedRecordsAreSetAsideAndTheRestGoOn();
    void queuedRecordFindsItsChildByIdentity();
    void theWholeClassIsRemembered();

private:
    StorageLocation serverLocation(int statementMs = 500) const;
    void dropServerTables();

    std::unique_ptr<QTemporaryDir> m_dir;
};

void StorageFaultsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    setFileSystemTypeForTests(0);
    if (onPostgres())
        dropServerTables();
}

void StorageFaultsTest::cleanup()
{
    setFileSystemTypeForTests(0);
    m_dir.reset();
}

StorageLocation StorageFaultsTest::serverLocation(int statementMs) const
{
    return boundedLocationFor(m_dir->filePath(QStringLiteral("dzieci.sqlite")),
                              m_dir->filePath(QStringLiteral("kolejka.sqlite")), statementMs);
}

void StorageFaultsTest::dropServerTables()
{
    const StorageLocation where = locationFor(QString(), QString());
    {
        QSqlDatabase db = addPostgresConnection(QStringLiteral("drop"), *where.server);
        QString error;
        QVERIFY2(openPostgres(db, *where.server, &error), qPrintable(error));
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("SET client_min_messages TO warning")));
        QVERIFY2(query.exec(QStringLiteral("DROP TABLE IF EXISTS exercise_records, child_settings, children,"
                                           " schema_version CASCADE")),
                 qPrintable(query.lastError().text()));
    }
    removeConnection(QStringLiteral("drop"));
}

// With a home that others may enter (many school images make homes 0755)
// and files an older version left readable by all, a second local user
// reads a child's name; once the program has opened its storage, the
// folder is 0700, every file 0600, and that user reads nothing.
void StorageFaultsTest::filesAreTheUsersAlone()
{
    const QString why = cannotActAsOtherUsers();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    const TemporaryUser other;
    QVERIFY2(other.uid() != 0, "useradd failed");
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup
                                                     | QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther));
    const QString folder = m_dir->filePath(QStringLiteral("zdaniomat"));
    const QString database = folder + QStringLiteral("/dzieci.sqlite");
    const QString queue = folder + QStringLiteral("/kolejka-wynikow.sqlite");
    const mode_t oldMask = ::umask(022);
    QVERIFY(QDir().mkpath(folder));
    {
        // As an older version left them: the folder 0755, the files 0644.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(database);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE secret (name TEXT)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO secret VALUES ('Ola Kowalska')")));
        QVERIFY(writeFile(queue, QByteArray()));
        // The other user can read it all as it is: the test is real.
        QVERIFY(other.canRead(folder));
        QVERIFY(other.canRead(database));
        QVERIFY(other.canRead(queue));
        QVERIFY(QFileInfo::exists(database + QStringLiteral("-wal")));
        query = QSqlQuery();
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));

    ChildStore store(sqliteAt(database, queue));
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    QVERIFY(store.addChild(QStringLiteral("Ola Kowalska"), QStringLiteral("#e53935")));
    RecordQueue records(queue);
    QString error;
    QVERIFY2(records.open(&error), qPrintable(error));
    ::umask(oldMask);

    QCOMPARE(modeOf(folder), 0700);
    for (const QString &file : {database, database + QStringLiteral("-wal"), database + QStringLiteral("-shm"), queue,
                                queue + QStringLiteral("-wal"), queue + QStringLiteral("-shm")}) {
        QVERIFY2(QFileInfo::exists(file), qPrintable(file));
        QCOMPARE(modeOf(file), 0600);
        QVERIFY2(!other.canRead(file), qPrintable(file));
    }
    QVERIFY(!other.canRead(folder));
    // Even with the folder opened to them again, the files stay closed.
    QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadOther
                                              | QFile::ExeOther));
    QVERIFY(other.canRead(folder));
    QVERIFY(!other.canRead(database));
    QVERIFY(!other.canRead(queue));
}

void StorageFaultsTest::linksInPlaceOfFilesAreRefused_data()
{
    QTest::addColumn<QString>("linked");  // the storage file a link is planted at
    QTest::newRow("the children's database") << QStringLiteral("dzieci.sqlite");
    QTest::newRow("its write-ahead log") << QStringLiteral("dzieci.sqlite-wal");
    QTest::newRow("the queue") << QStringLiteral("kolejka.sqlite");
}

// A link planted where a file of the storage goes (by someone who could
// write in the folder) would make the program write a child's data into a
// file of theirs: the file is refused, with a clear message, and the
// link's target is left as it was.
void StorageFaultsTest::linksInPlaceOfFilesAreRefused()
{
    QFETCH(QString, linked);
    const QString folder = m_dir->filePath(QStringLiteral("zdaniomat"));
    QVERIFY(QDir().mkpath(folder));
    const QString target = m_dir->filePath(QStringLiteral("cudzy-plik"));
    QVERIFY(writeFile(target, "nie ruszać\n"));
    QVERIFY(QFile::link(target, folder + u'/' + linked));

    const QString database = folder + QStringLiteral("/dzieci.sqlite");
    const QString queueFile = folder + QStringLiteral("/kolejka.sqlite");
    QString error;
    if (linked.startsWith(QLatin1String("kolejka"))) {
        RecordQueue queue(queueFile);
        QVERIFY(!queue.open(&error));
    } else {
        ChildStore store(sqliteAt(database, queueFile));
        QVERIFY(!store.open());
        error = store.errorString();
        QVERIFY(!store.children());
        // The reason stays the real one, not that the store is not open.
        QCOMPARE(store.errorString(), error);
    }
    QVERIFY2(error.contains(QStringLiteral("dowiązaniem symbolicznym")), qPrintable(error));
    QVERIFY2(error.contains(linked), qPrintable(error));
    QCOMPARE(readFile(target), QByteArray("nie ruszać\n"));
    QVERIFY(QFileInfo(folder + u'/' + linked).isSymLink());

    // A link in place of the folder itself is refused too.
    const QString otherFolder = m_dir->filePath(QStringLiteral("inny"));
    QVERIFY(QDir().mkpath(otherFolder));
    const QString linkedFolder = m_dir->filePath(QStringLiteral("dane"));
    QVERIFY(QFile::link(otherFolder, linkedFolder));
    ChildStore store(sqliteAt(linkedFolder + QStringLiteral("/dzieci.sqlite"), linkedFolder + QStringLiteral("/k.sqlite")));
    QVERIFY(!store.open());
    QVERIFY2(store.errorString().contains(QStringLiteral("dowiązaniem symbolicznym")), qPrintable(store.errorString()));
    QVERIFY(QDir(otherFolder).isEmpty());
}

void StorageFaultsTest::damagedQueueIsKeptAndStartedAnew_data()
{
    QTest::addColumn<bool>("cut");
    QTest::newRow("random bytes") << false;
    QTest::newRow("cut to 1000 bytes") << true;
}

// A real queue with records, then damaged: the damaged file is kept beside
// (renamed, byte for byte), a new queue is made at once, and what happened
// is said.
void StorageFaultsTest::damagedQueueIsKeptAndStartedAnew()
{
    QFETCH(bool, cut);
    const QString file = m_dir->filePath(QStringLiteral("kolejka-wynikow.sqlite"));
    QByteArray damaged;
    if (cut) {
        {
            RecordQueue queue(file);
            QString error;
            QVERIFY2(queue.open(&error), qPrintable(error));
            Child child;
            child.id = 7;
            for (int minute = 0; minute < 40; ++minute)
                QVERIFY(queue.add(makeRecord(child, QStringLiteral("Zdanie numer %1 o kocie.").arg(minute), minute), &error));
        }
        damaged = readFile(file);
        QVERIFY2(damaged.size() > 4096, "the queue is a real database of several pages");
        damaged.truncate(1000);
    } else {
        damaged.resize(64 * 1024);
        QRandomGenerator generator(36);
        generator.fillRange(reinterpret_cast<quint32 *>(damaged.data()), damaged.size() / 4);
    }
    QVERIFY(writeFile(file, damaged));
    QFile::remove(file + QStringLiteral("-wal"));
    QFile::remove(file + QStringLiteral("-shm"));

    RecordQueue queue(file);
    QString error;
    QVERIFY2(queue.open(&error), qPrintable(error));
    QVERIFY2(queue.notice().contains(QStringLiteral("był uszkodzony")), qPrintable(queue.notice()));
    QVERIFY(!queue.noticeDetails().isEmpty());
    const QStringList kept = QDir(m_dir->path()).entryList({QStringLiteral("kolejka-wynikow.sqlite.uszkodzony-*")});
    QCOMPARE(kept.size(), 1);
    QVERIFY2(queue.notice().contains(kept.first()), qPrintable(queue.notice()));
    QCOMPARE(readFile(m_dir->filePath(kept.first())), damaged);
    // The new queue takes records.
    QCOMPARE(queue.size(), 0);
    Child child;
    child.id = 3;
    QVERIFY2(queue.add(makeRecord(child, QStringLiteral("Ala ma kota."), 1), &error), qPrintable(error));
    QCOMPARE(queue.size(), 1);
}

void StorageFaultsTest::damagedChildrenDatabaseIsKeptAndTold_data()
{
    damagedQueueIsKeptAndStartedAnew_data();
}

// The children's own database damaged: opening it fails at once (it is not
// waited for as if it were busy) with the real reason, the file is kept
// beside, and the adult can be told what was kept; opened again, the
// store starts a new, empty file.
void StorageFaultsTest::damagedChildrenDatabaseIsKeptAndTold()
{
    QFETCH(bool, cut);
    const QString file = m_dir->filePath(QStringLiteral("dzieci.sqlite"));
    const StorageLocation where = sqliteAt(file, m_dir->filePath(QStringLiteral("kolejka.sqlite")));
    QByteArray damaged;
    if (cut) {
        {
            ChildStore store(where);
            QVERIFY2(store.open(), qPrintable(store.errorString()));
            const Child ola = *store.addChild(QStringLiteral("Ola"), QStringLiteral("#e53935"));
            for (int minute = 0; minute < 30; ++minute)
                QVERIFY(store.addRecord(makeRecord(ola, QStringLiteral("Pies biega po łące %1.").arg(minute), minute)));
        }
        damaged = readFile(file);
        QVERIFY(damaged.size() > 4096);
        damaged.truncate(1000);
    } else {
        damaged.resize(32 * 1024);
        QRandomGenerator generator(4);
        generator.fillRange(reinterpret_cast<quint32 *>(damaged.data()), damaged.size() / 4);
    }
    QVERIFY(writeFile(file, damaged));

    ChildStore store(where);
    QVERIFY(!store.open());
    QVERIFY(store.damaged());
    const QStringList kept = QDir(m_dir->path()).entryList({QStringLiteral("dzieci.sqlite.uszkodzony-*")});
    QCOMPARE(kept.size(), 1);
    QVERIFY2(store.errorString().contains(QStringLiteral("jest uszkodzony")), qPrintable(store.errorString()));
    QVERIFY2(store.errorString().contains(kept.first()), qPrintable(store.errorString()));
    // SQLite's own words are kept for "Szczegóły", out of the message.
    QVERIFY2(store.errorDetails().contains(QLatin1String("not a database"))
                 || store.errorDetails().contains(QLatin1String("malformed")),
             qPrintable(store.errorDetails()));
    QVERIFY(!store.errorString().contains(QLatin1String("database")));
    QVERIFY(!store.children());
    QVERIFY(!store.errorString().contains(QStringLiteral("nie jest otwarta")));
    QCOMPARE(readFile(m_dir->filePath(kept.first())), damaged);
    QVERIFY(!QFileInfo::exists(file));

    QVERIFY2(store.open(), qPrintable(store.errorString()));
    QVERIFY(!store.damaged());
    QCOMPARE(store.children()->size(), 0);
}

void StorageFaultsTest::networkFolderKeepsTheRollbackJournal_data()
{
    QTest::addColumn<quint32>("fileSystem");  // statfs's f_type; 0: the real one
    QTest::addColumn<QString>("journal");
    QTest::newRow("NFS") << quint32(0x6969) << QStringLiteral("delete");
    QTest::newRow("SMB3") << quint32(0xFE534D42) << QStringLiteral("delete");
    QTest::newRow("the test's own disk") << quint32(0) << QStringLiteral("wal");
}

// SQLite's write-ahead log needs memory shared between programs, which a
// network file system does not give: there the rollback journal with full
// synchronisation is used instead of failing.
void StorageFaultsTest::networkFolderKeepsTheRollbackJournal()
{
    QFETCH(quint32, fileSystem);
    QFETCH(QString, journal);
    setFileSystemTypeForTests(fileSystem);
    const QString file = m_dir->filePath(QStringLiteral("dzieci.sqlite"));
    ChildStore store(sqliteAt(file, m_dir->filePath(QStringLiteral("kolejka.sqlite"))));
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const QSqlDatabase db = storeConnection("zd-children-");
    QVERIFY(db.isOpen());
    QCOMPARE(pragma(db, "journal_mode"), journal);
    QCOMPARE(pragma(db, "synchronous"), QStringLiteral("2"));  // FULL
    const std::optional<Child> ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#e53935"));
    QVERIFY(ola);
    QVERIFY(store.addRecord(makeRecord(*ola, QStringLiteral("Kot śpi."), 1)));
    QCOMPARE(QFileInfo::exists(file + QStringLiteral("-wal")), journal == QLatin1String("wal"));
    QCOMPARE(store.records(ola->id)->size(), 1);

    RecordQueue queue(m_dir->filePath(QStringLiteral("kolejka.sqlite")));
    QString error;
    QVERIFY2(queue.open(&error), qPrintable(error));
    QCOMPARE(pragma(storeConnection("zd-queue-"), "journal_mode"), journal);
}

// A queue file of the program before (no child identities, nothing set
// aside) keeps its records and is brought up to date.
void StorageFaultsTest::olderQueueFileIsBroughtUpToDate()
{
    const QString file = m_dir->filePath(QStringLiteral("kolejka.sqlite"));
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("older"));
        db.setDatabaseName(file);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY(query.exec(QStringLiteral(
            "CREATE TABLE waiting_records (seq INTEGER PRIMARY KEY AUTOINCREMENT, uuid TEXT NOT NULL UNIQUE,"
            " child_id INTEGER NOT NULL, done_at TEXT NOT NULL, sentence TEXT NOT NULL, outcome TEXT NOT NULL,"
            " wrong_arrangements INTEGER NOT NULL, written_hint INTEGER NOT NULL, spoken_hint INTEGER NOT NULL,"
            " solve_ms INTEGER NOT NULL, placement TEXT NOT NULL)")));
        QVERIFY(query.exec(QStringLiteral("CREATE TABLE known_children (id INTEGER PRIMARY KEY, name TEXT NOT NULL,"
                                          " picture TEXT NOT NULL, library TEXT NOT NULL, created TEXT NOT NULL)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO waiting_records VALUES (1, '6f1a1c0e-0000-4000-8000-000000000001',"
                                          " 4, '2026-05-04T09:00:00.000Z', 'Dom stoi.', 'rozwiazane', 0, 0, 0, 1200, 'tap')")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO known_children VALUES (4, 'Staś', '#43a047', '',"
                                          " '2025-09-01T08:00:00.000Z')")));
        query = QSqlQuery();
        db = QSqlDatabase();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("older"));
    RecordQueue queue(file);
    QString error;
    QVERIFY2(queue.open(&error), qPrintable(error));
    const QList<ExerciseRecord> waiting = queue.waiting(&error).value();
    QCOMPARE(waiting.size(), 1);
    QCOMPARE(waiting.first().childId, 4);
    QVERIFY(waiting.first().childUuid.isNull());
    QCOMPARE(waiting.first().sentence, QStringLiteral("Dom stoi."));
    QCOMPARE(queue.rememberedChildren(&error).value().value(0).name, QStringLiteral("Staś"));
}

// A server that accepts the connection and never answers: the store gives
// up after the URI's connect_timeout with the reason in Polish and libpq's
// words kept apart, a link does not hold the start longer than its bound,
// and records still wait safely.
void StorageFaultsTest::silentServerIsGivenUpWithinItsBound()
{
    const SilentServer silent;
    QString error;
    StorageLocation where;
    where.server = parsePostgresUri(silent.uri(), &error);
    QVERIFY2(where.server, qPrintable(error));
    where.queueFile = m_dir->filePath(QStringLiteral("kolejka.sqlite"));
    {
        ChildStore store(where);
        QVERIFY(!store.open());
        QVERIFY(silent.accepted() >= 1);
        QVERIFY2(store.errorString().endsWith(QStringLiteral(": serwer nie odpowiada.")), qPrintable(store.errorString()));
        QVERIFY2(store.errorDetails().contains(QLatin1String("timeout")), qPrintable(store.errorDetails()));
        Child child;
        child.id = 1;
        QVERIFY(store.addRecord(makeRecord(child, QStringLiteral("Kot śpi."), 1)));
        QCOMPARE(store.queuedRecords(), 1);
    }
    ChildStore store(where);
    QVERIFY(store.openWithLink(200ms, ChildStore::LinkUse::Background));
    QVERIFY(store.link()->isAway());
    QVERIFY2(store.link()->awayReason().endsWith(QStringLiteral("serwer nie odpowiada.")),
             qPrintable(store.link()->awayReason()));
    // No class known on this computer yet: none to show, and said why.
    QVERIFY(!store.children());
    QVERIFY(store.errorString().startsWith(QStringLiteral("Nie można połączyć się z bazą danych szkoły")));
    Child child;
    child.id = 1;
    QVERIFY(store.addRecord(makeRecord(child, QStringLiteral("Pies biega."), 2)));
    QCOMPARE(store.queuedRecords(), 2);
}

// Every server process stopped with SIGSTOP while a store works with it:
// each call returns within its bound (the server's statement_timeout cannot
// end it: the watchdog does), the class comes from the local copy, and
// once the server runs again everything reaches it.
void StorageFaultsTest::stoppedServerBoundsEveryCall()
{
    if (!onPostgres())
        QSKIP("a school's server only");
    ChildStore store(serverLocation());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const Child ola = *store.addChild(QStringLiteral("Ola"), QStringLiteral("#e53935"));
    QVERIFY(store.setSetting(ola.id, QStringLiteral("wielkosc-liter"), QStringLiteral("duze")));
    QVERIFY(store.children());
    {
        FrozenServer frozen;
        QVERIFY(frozen.frozen());
        const std::optional<QList<Child>> children = store.children();
        QVERIFY(!frozen.rescued());
        QVERIFY(children && store.offline());
        QCOMPARE(children->value(0).name, QStringLiteral("Ola"));
        QVERIFY2(store.errorString().endsWith(QStringLiteral("serwer nie odpowiada.")), qPrintable(store.errorString()));
        QCOMPARE(store.settings(ola.id).value_or(QHash<QString, QString>()).value(QStringLiteral("wielkosc-liter")),
                 QStringLiteral("duze"));
        QVERIFY(store.addRecord(makeRecord(ola, QStringLiteral("Kot € śpi."), 1)));
        QCOMPARE(store.queuedRecords(), 1);
        QVERIFY(!store.setChildPicture(ola.id, QStringLiteral("#43a047")));
        QVERIFY(!frozen.rescued());
        QVERIFY(!store.errorString().contains(QLatin1String("server")));
    }
    QVERIFY2(store.flushQueue(), qPrintable(store.errorString()));
    QCOMPARE(store.queuedRecords(), 0);
    QCOMPARE(store.records(ola.id)->value(0).sentence, QStringLiteral("Kot € śpi."));
}

// The program's way: the link talks to the server from its own thread.
// With the server hung, a record is safe in the queue at once, the link
// counts the server away after one bounded failure, ending the store does
// not wait for the server, and a link started meanwhile gives up within
// its bound; once the server runs again, the link finds it by itself and
// sends what waited.
void StorageFaultsTest::linkSendsWhileTheServerHangs()
{
    if (!onPostgres())
        QSKIP("a school's server only");
    Child ola;
    {
        ChildStore setup(serverLocation());
        QVERIFY2(setup.open(), qPrintable(setup.errorString()));
        ola = *setup.addChild(QStringLiteral("Ola"), QStringLiteral("#e53935"));
    }
    auto store = std::make_unique<ChildStore>(serverLocation());
    QVERIFY(store->openWithLink(5s, ChildStore::LinkUse::Background));
    SchoolLink *link = store->link();
    QVERIFY(!link->isAway());
    link->setRetryInterval(200ms);
    QSignalSpy away(link, &SchoolLink::away);
    QSignalSpy back(link, &SchoolLink::back);
    {
        FrozenServer frozen;
        QVERIFY(store->addRecord(makeRecord(ola, QStringLiteral("W trakcie."), 1)));
        QCOMPARE(store->queuedRecords(), 1);
        QVERIFY(away.wait(10'000));
        QVERIFY(!frozen.rescued());
        QVERIFY(link->isAway());
        // Another program starts meanwhile: the class from the copy.
        ChildStore second(serverLocation());
        QVERIFY(second.openWithLink(300ms, ChildStore::LinkUse::Background));
        const std::optional<QList<Child>> known = second.children();
        QVERIFY(known && second.offline());
        QCOMPARE(known->value(0).uuid, ola.uuid);
        QVERIFY(second.addRecord(makeRecord(ola, QStringLiteral("Drugi komputer."), 2)));
    }
    // Back: found by the link's own tries, not by another record.
    QVERIFY(back.wait(15'000));
    QTRY_COMPARE_WITH_TIMEOUT(store->queuedRecords(), 0, 15'000);
    store.reset();
    ChildStore check(serverLocation());
    QVERIFY(check.open());
    const QList<ExerciseRecord> records = check.records(ola.id).value();
    QCOMPARE(records.size(), 2);

    // Closed while the server hangs in the middle of a send: the program
    // ends, and the record waits for the next time.
    auto closing = std::make_unique<ChildStore>(serverLocation());
    QVERIFY(closing->openWithLink(5s, ChildStore::LinkUse::Background));
    FrozenServer frozen;
    QVERIFY(closing->addRecord(makeRecord(ola, QStringLiteral("Na koniec."), 3)));
    QTest::qWait(100);
    closing.reset();
    QVERIFY(!frozen.rescued());
    frozen.thaw();
    QVERIFY(check.flushQueue());
    QTRY_COMPARE(check.records(ola.id).value().size(), 3);
}

// A school database in another encoding cannot store every sentence
// ("Kot € śpi" has no € in LATIN2): it is refused when the connection is
// made, and nothing is written into it.
void StorageFaultsTest::latin2DatabaseIsRefusedOnFirstContact()
{
    if (!onPostgres())
        QSKIP("a school's server only");
    const QString name = QStringLiteral("zd_latin2_%1").arg(QRandomGenerator::global()->bounded(1'000'000));
    QCOMPARE(runServerProgram(QStringLiteral("createdb"), {QStringLiteral("-E"), QStringLiteral("LATIN2"),
                                                           QStringLiteral("-T"), QStringLiteral("template0"), name}),
             0);
    StorageLocation where = serverLocation();
    where.server->database = name;
    ChildStore store(where);
    QVERIFY(!store.open());
    QVERIFY2(store.errorString().contains(QStringLiteral("LATIN2")), qPrintable(store.errorString()));
    QVERIFY(store.errorString().contains(QStringLiteral("UTF-8")));
    Child child;
    child.id = 1;
    QVERIFY(store.addRecord(makeRecord(child, QStringLiteral("Kot € śpi."), 1)));
    QVERIFY(!store.flushQueue());
    QCOMPARE(store.queuedRecords(), 1);
    QVERIFY(store.setAsideRecords()->isEmpty());

    QSqlDatabase db = addPostgresConnection(QStringLiteral("latin2"), *where.server);
    QVERIFY(db.open());
    QSqlQuery query(db);
    QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public'")) && query.next());
    QCOMPARE(query.value(0).toInt(), 0);
    query = QSqlQuery();
    db = QSqlDatabase();
    removeConnection(QStringLiteral("latin2"));
    QCOMPARE(runServerProgram(QStringLiteral("dropdb"), {name}), 0);
}

// A record the server refuses for what it holds (here a check the school
// put on its table) and one whose child the server no longer has are set
// aside with the reason, and the records after them reach the server; a
// record set aside is tried again once a run, and goes through once the
// server takes it.
void StorageFaultsTest::refusedRecordsAreSetAsideAndTheRestGoOn()
{
    if (!onPostgres())
        QSKIP("a school's server only");
    ChildStore store(serverLocation());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const Child ola = *store.addChild(QStringLiteral("Ola"), QStringLiteral("#e53935"));
    {
        QSqlDatabase db = addPostgresConnection(QStringLiteral("check"), *serverLocation().server);
        QVERIFY(db.open());
        QSqlQuery query(db);
        QVERIFY2(query.exec(QStringLiteral("ALTER TABLE exercise_records ADD CONSTRAINT bez_euro"
                                           " CHECK (sentence NOT LIKE '%€%')")),
                 qPrintable(query.lastError().text()));
    }
    removeConnection(QStringLiteral("check"));
    Child gone = ola;
    gone.uuid = QUuid::createUuid();
    RecordQueue queue(serverLocation().queueFile);
    QString error;
    QVERIFY(queue.open(&error));
    const QList<ExerciseRecord> records{makeRecord(ola, QStringLiteral("Przed."), 1),
                                        makeRecord(ola, QStringLiteral("Kot € śpi."), 2),
                                        makeRecord(gone, QStringLiteral("Nie wiadomo czyje."), 3),
                                        makeRecord(ola, QStringLiteral("Po."), 4)};
    for (const ExerciseRecord &record : records)
        QVERIFY(queue.add(record, &error));
    QVERIFY2(store.flushQueue(), qPrintable(store.errorString()));
    QCOMPARE(store.queuedRecords(), 0);
    QStringList stored;
    const QList<ExerciseRecord> onServer = store.records(ola.id).value_or(QList<ExerciseRecord>());
    for (const ExerciseRecord &record : onServer)
        stored.prepend(record.sentence);
    QCOMPARE(stored, (QStringList{QStringLiteral("Przed."), QStringLiteral("Po.")}));
    const QList<RecordQueue::SetAside> aside = store.setAsideRecords().value();
    QCOMPARE(aside.size(), 2);
    QCOMPARE(aside.at(0).record.sentence, QStringLiteral("Kot € śpi."));
    QCOMPARE(aside.at(0).reason, QStringLiteral("Serwer szkoły nie przyjął wyniku."));
    QVERIFY2(aside.at(0).details.contains(QLatin1String("bez_euro")), qPrintable(aside.at(0).details));
    QVERIFY2(aside.at(1).reason.contains(QStringLiteral("nie zna dziecka")), qPrintable(aside.at(1).reason));

    // The school takes the check away: the next run's try sends it.
    {
        QSqlDatabase db = addPostgresConnection(QStringLiteral("check"), *serverLocation().server);
        QVERIFY(db.open());
        QVERIFY(QSqlQuery(db).exec(QStringLiteral("ALTER TABLE exercise_records DROP CONSTRAINT bez_euro")));
    }
    removeConnection(QStringLiteral("check"));
    QVERIFY(store.sendWaiting(nullptr, true));
    QCOMPARE(store.records(ola.id)->size(), 3);
    QCOMPARE(store.setAsideRecords()->size(), 1);
}

// A record waiting on a computer names its child by the child's identity:
// when the school's database is made again and another child now has the
// old number, the record does not go to that child, but is set aside.
void StorageFaultsTest::queuedRecordFindsItsChildByIdentity()
{
    if (!onPostgres())
        QSKIP("a school's server only");
    Child ola;
    {
        ChildStore store(serverLocation());
        QVERIFY2(store.open(), qPrintable(store.errorString()));
        ola = *store.addChild(QStringLiteral("Ola"), QStringLiteral("#e53935"));
        QVERIFY(!ola.uuid.isNull());
    }
    RecordQueue queue(serverLocation().queueFile);
    QString error;
    QVERIFY(queue.open(&error));
    QVERIFY(queue.add(makeRecord(ola, QStringLiteral("Ala ma kota."), 1), &error));

    // The school's database is made again; Jaś now has Ola's old number.
    dropServerTables();
    ChildStore store(serverLocation());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const Child jas = *store.addChild(QStringLiteral("Jaś"), QStringLiteral("#1e88e5"));
    const Child newOla = *store.addChild(QStringLiteral("Ola"), QStringLiteral("#e53935"));
    QCOMPARE(jas.id, ola.id);
    QVERIFY(newOla.uuid != ola.uuid);
    QVERIFY(store.flushQueue());
    QCOMPARE(store.records(jas.id)->size(), 0);
    QCOMPARE(store.records(newOla.id)->size(), 0);
    QCOMPARE(store.setAsideRecords()->size(), 1);
}

// The local copy keeps the whole class with every child's settings, not
// only the children who played on this computer: with the server away, a
// child who never played here has their own settings.
void StorageFaultsTest::theWholeClassIsRemembered()
{
    if (!onPostgres())
        QSKIP("a school's server only");
    Child ada;
    {
        ChildStore store(serverLocation());
        QVERIFY2(store.open(), qPrintable(store.errorString()));
        ada = *store.addChild(QStringLiteral("Ada"), QStringLiteral("#e53935"));
        const Child bartek = *store.addChild(QStringLiteral("Bartek"), QStringLiteral("#1e88e5"));
        QVERIFY(store.setSettings(ada.id, {{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
                                           {QStringLiteral("kroj"), QStringLiteral("andika")}}));
        QVERIFY(store.setSetting(bartek.id, QStringLiteral("nagroda"), QStringLiteral("brak")));
        // The class is read once, as the chooser reads it; no child's
        // settings are asked for.
        QCOMPARE(store.children()->size(), 2);
    }
    FrozenServer frozen;
    ChildStore store(serverLocation());
    QVERIFY(store.openWithLink(300ms, ChildStore::LinkUse::Background));
    const std::optional<QHash<QString, QString>> settings = store.settings(ada.id);
    QVERIFY(settings && store.offline());
    QCOMPARE(settings->value(QStringLiteral("wielkosc-liter")), QStringLiteral("duze"));
    QCOMPARE(settings->value(QStringLiteral("kroj")), QStringLiteral("andika"));
    QCOMPARE(store.findChild(QStringLiteral("Bartek"))->picture, QStringLiteral("#1e88e5"));
    QVERIFY(!frozen.rescued());
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    StorageFaultsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storage_faults.moc"
