// The children's storage, run as it is on an SQLite file, and run by
// with_postgres.sh on a PostgreSQL server of its own (ZDANIOMAT_BAZA set):
// the same tests on both.

#include "child_store.h"
#include "connection.h"
#include "env_scope.h"
#include "location.h"
#include "records_csv.h"
#include "schema.h"
#include "storage_under_test.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <latch>
#include <memory>
#include <thread>

using namespace zd;
using zd::test::locationFor;
using zd::test::onPostgres;

namespace {

// Derives the fields from the minute, so that records differ and a test can work out what to
// expect: minute 4 gives 4 % 3 = 1 wrong arrangement, a written hint and 1004 ms. The minute has
// to be 0 to 59, or the time is invalid. The uuid is left unset; addRecord() returns the one it
// gives.
ExerciseRecord makeRecord(qint64 childId, const QString &sentence, int minute)
{
    ExerciseRecord record;
    record.childId = childId;
    // The 345 milliseconds are there for the tests that compare whole records: a store that cut
    // the time to seconds would fail them.
    record.when = QDateTime(QDate(2026, 5, 4), QTime(9, minute, 2, 345), Qt::UTC);
    record.sentence = sentence;
    record.outcome = Outcome::Solved;
    record.wrongArrangements = minute % 3;
    record.writtenHint = minute % 2 == 0;
    record.spokenHint = minute % 2 == 1;
    record.solveMs = 1000 + minute;
    record.placement = PlacementWay::Drag | PlacementWay::Keys;
    return record;
}

// The child process of killedMidWriteKeepsEveryCommittedRecord: adds
// records for a child for ever, printing each one's uuid once it is
// committed, until it is killed.
int runWriter(const QStringList &arguments)
{
    // Argument 0 is the program and 1 is "--writer"; then come the database file, the queue file
    // and the child's id, in the order killedMidWriteKeepsEveryCommittedRecord() passes them.
    const StorageLocation location = locationFor(arguments.at(2), arguments.at(3));
    const qint64 childId = arguments.at(4).toLongLong();
    ChildStore store(location);
    if (!store.open()) {
        qWarning("%s", qPrintable(store.errorString()));
        return 1;
    }
    QTextStream out(stdout);
    // The bound only ends a writer that nobody kills. The minute is kept below 60, so times repeat
    // and the uuid alone tells the records apart.
    for (int i = 0; i < 1'000'000; ++i) {
        const std::optional<QUuid> uuid = store.addRecord(makeRecord(childId, QStringLiteral("Kot śpi."), i % 60));
        // A record that went to the queue is not in the database yet. Printing its uuid would
        // promise more than was committed, so the writer gives up instead.
        if (!uuid || store.queuedRecords() != 0) {
            qWarning("%s", qPrintable(store.errorString()));
            return 1;
        }
        // Qt::endl also flushes. Without that, lines would sit in the buffer and be lost with the
        // process, and the parent would wait for them.
        out << uuid->toString(QUuid::WithoutBraces) << Qt::endl;
    }
    return 0;
}

} // namespace

// Runs ChildStore and the helpers around it against a real database, the same tests on a file and
// on a server. init() gives each row a new folder and, on a server, an empty database; location()
// names the database and queue inside that folder. Tests often open a store in an inner block and
// a second one after it, to see what was really stored, or look behind the store with
// rawDatabase() and count(). Two tests need more than one program: one runs two threads, one
// starts this executable again as a writer to be killed.
class StorageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void chooseLocation_data();
    void chooseLocation();
    void postgresUri_data();
    void postgresUri();
    void unreachableServerNamedWithoutPassword();

    void schemaCreatedOnceByProgramsStartingTogether();
    void migrationFromVersion1();
    void newerSchemaRefused();

    void childrenWithPolishNames();
    void childNamesRefused_data();
    void childNamesRefused();
    void namesAlikeAreOneChild();
    void settingsRoundTrip();
    void severalSettingsAllOrNone();
    void recordsNewestFirstWithLimit();
    void recordSentTwiceIsStoredOnce();
    void incompleteRecordRefused_data();
    void incompleteRecordRefused();
    void csvExport();
    void removingChildRemovesSettingsAndRecords();
    void killedMidWriteKeepsEveryCommittedRecord();
    void offlineRecordsWaitAndAreSentOnce();

private:
    StorageLocation location() const;
    QSqlDatabase rawDatabase();
    qint64 count(const QString &statement);
    void dropTables();

    std::unique_ptr<QTemporaryDir> m_dir;
    // Numbers the connections "raw-1", "raw-2" and so on. Adding a connection under a name already
    // in use would replace the one that has it.
    int m_connections = 0;
};

// Gives the same paths at each call within one row, so a second store finds what the first one
// left.
StorageLocation StorageTest::location() const
{
    return locationFor(m_dir->filePath(QStringLiteral("dzieci.sqlite")),
                       m_dir->filePath(QStringLiteral("kolejka.sqlite")));
}

// A connection of the test's own to the database under test, beside the
// store's.
QSqlDatabase StorageTest::rawDatabase()
{
    const QString name = QStringLiteral("raw-%1").arg(++m_connections);
    const StorageLocation where = location();
    QString error;
    if (where.server) {
        QSqlDatabase db = addPostgresConnection(name, *where.server);
        if (!openPostgres(db, *where.server, &error))
            qFatal("%s", qPrintable(error));
        return db;
    }
    if (!openSqliteFile(name, where.sqliteFile, &error))
        qFatal("%s", qPrintable(error));
    // The connection stays registered under its name after the handle is gone; cleanup() removes
    // it.
    return QSqlDatabase::database(name);
}

// Returns the first column of the first row. Each call opens a connection of its own, so it sees
// only what the store has committed.
qint64 StorageTest::count(const QString &statement)
{
    QSqlDatabase db = rawDatabase();
    QSqlQuery query(db);
    if (!query.exec(statement) || !query.next())
        qFatal("%s: %s", qPrintable(statement), qPrintable(query.lastError().text()));
    return query.value(0).toLongLong();
}

// A file database vanishes with its folder, so only a server can hold tables from the row before.
void StorageTest::dropTables()
{
    if (!onPostgres())
        return;
    QSqlDatabase db = rawDatabase();
    QSqlQuery query(db);
    // DROP TABLE IF EXISTS sends a notice for each table that isn't there; the raised level keeps
    // those out of the test's output. CASCADE drops the references between the tables too, so
    // their order here doesn't matter.
    if (!query.exec(QStringLiteral("SET client_min_messages TO warning"))
        || !query.exec(QStringLiteral("DROP TABLE IF EXISTS exercise_records, child_settings, children,"
                                   " schema_version CASCADE")))
        qFatal("%s", qPrintable(query.lastError().text()));
}

void StorageTest::init()
{
    // The folder has to come before dropTables(), which asks location() for its paths.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    dropTables();
}

void StorageTest::cleanup()
{
    // Also closes what a test stopped halfway left open. The files may only go after that, so the
    // folder is reset last.
    for (const QString &name : QSqlDatabase::connectionNames())
        removeConnection(name);
    m_dir.reset();
}

void StorageTest::chooseLocation_data()
{
    // A null QByteArray and an empty one are different cells. For the config, null means that no
    // file is written at all.
    QTest::addColumn<QByteArray>("environment");
    QTest::addColumn<QByteArray>("config");
    QTest::addColumn<QString>("host");  // "-": the SQLite file
    QTest::addColumn<QString>("database");

    QTest::newRow("nothing: the user's file") << QByteArray() << QByteArray() << "-" << "";
    // The comment, the blank line and the spaces around "=" must not keep the entry from being
    // found.
    QTest::newRow("the system's file")
        << QByteArray() << QByteArray("# szkoła\n\nbaza = postgresql://serwer/zdaniomat\n") << "serwer"
        << "zdaniomat";
    QTest::newRow("the environment wins")
        << QByteArray("postgresql:///inna?host=/run/postgresql") << QByteArray("baza=postgresql://serwer/zdaniomat")
        << "/run/postgresql" << "inna";
    // A variable set to nothing falls through to the config file instead of choosing an empty
    // address.
    QTest::newRow("an empty variable does not count")
        << QByteArray("") << QByteArray("baza=postgresql://serwer/zdaniomat") << "serwer" << "zdaniomat";
    QTest::newRow("a commented line does not count")
        << QByteArray() << QByteArray("#baza=postgresql://serwer/zdaniomat\n") << "-" << "";
}

void StorageTest::chooseLocation()
{
    QFETCH(QByteArray, environment);
    QFETCH(QByteArray, config);
    QFETCH(QString, host);
    QFETCH(QString, database);

    const QString dataHome = m_dir->filePath(QStringLiteral("dane"));
    // Sends the default paths into the row's folder, so the result doesn't depend on the account
    // running the test.
    const EnvScope xdg("XDG_DATA_HOME", dataHome.toUtf8());
    const EnvScope uri(DatabaseEnvironmentVariable, environment);
    const QString configFile = m_dir->filePath(QStringLiteral("baza.conf"));
    // The file is closed at the end of this block. The text has to be on the disk before
    // chooseStorageLocation() reads it.
    if (!config.isNull()) {
        QFile file(configFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(config);
    }

    QString error;
    const std::optional<StorageLocation> chosen = chooseStorageLocation(configFile, &error);
    QVERIFY2(chosen, qPrintable(error));
    // The path of the user's file is filled in even when a server is chosen.
    QCOMPARE(chosen->sqliteFile, dataHome + QStringLiteral("/zdaniomat/dzieci.sqlite"));
    QVERIFY(chosen->queueFile.startsWith(dataHome + QStringLiteral("/zdaniomat/")));
    QCOMPARE(chosen->server.has_value(), host != QLatin1String("-"));
    if (chosen->server) {
        QCOMPARE(chosen->server->host, host);
        QCOMPARE(chosen->server->database, database);
    }
}

void StorageTest::postgresUri_data()
{
    QTest::addColumn<QString>("uri");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("database");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("options");

    // A port of -1 means that the URI names none.
    QTest::newRow("server and database")
        << "postgresql://serwer/zdaniomat" << true << "serwer" << -1 << "zdaniomat" << "" << "";
    // No host before the path: it comes from the query and is the folder of a Unix socket.
    QTest::newRow("socket folder")
        << "postgresql:///zdaniomat?host=/run/postgresql" << true << "/run/postgresql" << -1 << "zdaniomat" << ""
        << "";
    // %20 is decoded in the user's name and in the option. Parameters that aren't part of the
    // address are quoted and joined by ";", the form Qt takes connection options in.
    QTest::newRow("user, port and options")
        << "postgres://pani%20ola@serwer.szkola.pl:5433/zd?sslmode=require&application_name=zdaniomat%20sala"
        << true << "serwer.szkola.pl" << 5433 << "zd" << "pani ola"
        << "sslmode='require';application_name='zdaniomat sala'";
    // Everything may stand in the query, with nothing before it.
    QTest::newRow("query parameters")
        << "postgresql://?host=serwer&port=6000&dbname=zd&user=ola" << true << "serwer" << 6000 << "zd" << "ola"
        << "";
    QTest::newRow("another scheme") << "http://serwer/zd" << false << "" << -1 << "" << "" << "";
    QTest::newRow("no database") << "postgresql://serwer" << false << "" << -1 << "" << "" << "";
    QTest::newRow("bad port") << "postgresql://serwer/zd?port=piec" << false << "" << -1 << "" << "" << "";
    // %3B decodes to ";", which would cut one option in two in that joined list, so the URI is
    // refused.
    QTest::newRow("option splitting the options")
        << "postgresql://serwer/zd?options=a%3Bb" << false << "" << -1 << "" << "" << "";
}

void StorageTest::postgresUri()
{
    QFETCH(QString, uri);
    QFETCH(bool, valid);

    QString error;
    const std::optional<PostgresServer> server = parsePostgresUri(uri, &error);
    QCOMPARE(server.has_value(), valid);
    if (!valid) {
        QVERIFY(!error.isEmpty());
        // The URI may hold a password, so the error must not repeat it.
        QVERIFY(!error.contains(uri));
        return;
    }
    // QTEST compares with the column of the given name in the current row, so no QFETCH is needed.
    QTEST(server->host, "host");
    QTEST(server->port, "port");
    QTEST(server->database, "database");
    QTEST(server->user, "user");
    QTEST(server->options, "options");
    QVERIFY(server->password.isEmpty());
}

// A password written into the URI is used, but neither the server's name
// nor an error ever shows it.
void StorageTest::unreachableServerNamedWithoutPassword()
{
    const QString password = QStringLiteral("Tajne-Haslo-123");
    QString error;
    // The host is a folder that doesn't exist, so connecting fails without a network. Both values
    // go into one arg() call, which doesn't search the inserted password for further placeholders.
    const std::optional<PostgresServer> server = parsePostgresUri(
        QStringLiteral("postgresql://ola:%1@/zd?host=%2").arg(password, m_dir->filePath(QStringLiteral("nie-ma"))),
        &error);
    QVERIFY2(server, qPrintable(error));
    QCOMPARE(server->password, password);
    QVERIFY(!server->displayName().contains(password));

    StorageLocation where;
    where.server = server;
    where.queueFile = m_dir->filePath(QStringLiteral("kolejka.sqlite"));
    ChildStore store(where);
    QVERIFY(!store.open());
    QVERIFY2(store.errorString().startsWith(QStringLiteral("Nie można połączyć się z bazą danych szkoły")),
             qPrintable(store.errorString()));
    // The user's name stays in the message, to tell which access failed; only the password is kept
    // out.
    QVERIFY(store.errorString().contains(QStringLiteral("ola@")));
    QVERIFY(!store.errorString().contains(password));
    // A record played meanwhile waits for the server.
    QVERIFY2(store.addRecord(makeRecord(1, QStringLiteral("Kot śpi."), 1)), qPrintable(store.errorString()));
    // Child 1 was never added anywhere. With the server out of reach, the record is taken into the
    // queue without that being checked.
    QCOMPARE(store.queuedRecords(), 1);
}

void StorageTest::schemaCreatedOnceByProgramsStartingTogether()
{
    // How two threads interleave differs from run to run, so the start is repeated, each time on a
    // database without tables: a new file, or a server just emptied.
    for (int round = 0; round < 5; ++round) {
        dropTables();
        StorageLocation where = location();
        where.sqliteFile = m_dir->filePath(QStringLiteral("razem-%1.sqlite").arg(round));
        // Both threads wait here until the other has its store ready, so that the two open() calls
        // fall as close together as possible.
        std::latch start(2);
        // Each thread writes only its own element, and they are read after join(), so no lock is
        // needed.
        bool opened[2] = {false, false};
        QString errors[2];
        const auto program = [&](int i) {
            // The database is common to both, the queue file is not, as with two computers at one
            // server.
            StorageLocation own = where;
            own.queueFile = m_dir->filePath(QStringLiteral("kolejka-%1-%2.sqlite").arg(round).arg(i));
            ChildStore store(own);
            start.arrive_and_wait();
            // The results are carried out and checked after join(): a QVERIFY in here would only
            // leave the lambda. The store is created, opened and destroyed in one thread, which
            // Qt's SQL connections require.
            opened[i] = store.open();
            errors[i] = store.errorString();
        };
        std::thread first(program, 0);
        std::thread second(program, 1);
        first.join();
        second.join();
        QVERIFY2(opened[0], qPrintable(errors[0]));
        QVERIFY2(opened[1], qPrintable(errors[1]));

        ChildStore store(locationFor(where.sqliteFile, where.queueFile));
        QVERIFY2(store.open(), qPrintable(store.errorString()));
        QVERIFY2(store.addChild(QStringLiteral("Ala"), QStringLiteral("#ff0000")), qPrintable(store.errorString()));
        if (!onPostgres()) {
            // rawDatabase() can't be used here: it opens the file named by location(), not the one
            // of this round. On a server both are one database, so the other branch can call
            // count().
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("round"));
            db.setDatabaseName(where.sqliteFile);
            QVERIFY(db.open());
            QSqlQuery query(db);
            QVERIFY(query.exec(QStringLiteral("SELECT COUNT(*), MIN(version), MAX(version) FROM schema_version")));
            QVERIFY(query.next());
            // One row for each version from 1 to the current one. Had both programs created the
            // schema, there would be more rows than versions.
            QCOMPARE(query.value(0).toInt(), CurrentSchemaVersion);
            QCOMPARE(query.value(1).toInt(), 1);
            QCOMPARE(query.value(2).toInt(), CurrentSchemaVersion);
            query.finish();
            // removeDatabase() warns if a handle still uses the connection, so the handle is
            // emptied first. The name "round" is then free for the next round.
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(QStringLiteral("round"));
        } else {
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM schema_version")), CurrentSchemaVersion);
            QCOMPARE(count(QStringLiteral("SELECT MAX(version) FROM schema_version")), CurrentSchemaVersion);
        }
    }
}

void StorageTest::migrationFromVersion1()
{
    {
        QSqlDatabase db = rawDatabase();
        QString error;
        // The last argument stops the migration at version 1, which leaves a database as it was
        // before the later columns.
        QVERIFY2(migrateSchema(db, &error, 1), qPrintable(error));
        QSqlQuery query(db);
        // Names only the columns version 1 has; the library and the uuid come with later versions.
        QVERIFY2(query.exec(QStringLiteral("INSERT INTO children (name, picture, created)"
                                           " VALUES ('Staś', '#00ff00', '2025-09-01T08:00:00.000Z')")),
                 qPrintable(query.lastError().text()));
        QCOMPARE(count(QStringLiteral("SELECT MAX(version) FROM schema_version")), 1);
    }
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    // Opening the store is all it takes to migrate.
    QCOMPARE(count(QStringLiteral("SELECT MAX(version) FROM schema_version")), CurrentSchemaVersion);

    const std::optional<Child> stas = store.findChild(QStringLiteral("Staś"));
    QVERIFY2(stas, qPrintable(store.errorString()));
    QCOMPARE(stas->picture, QStringLiteral("#00ff00"));
    QCOMPARE(stas->library, QString());
    QCOMPARE(stas->created, QDateTime(QDate(2025, 9, 1), QTime(8, 0), Qt::UTC));
    // A child of before the identities gets one of its own.
    QVERIFY(!stas->uuid.isNull());
    // A value shared by all rows would pass the check for null above, so the uuid is also compared
    // with that of a new child.
    QVERIFY(store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->uuid != stas->uuid);
    QVERIFY2(store.setChildLibrary(stas->id, QStringLiteral("/home/ola/Obrazki Stasia")), qPrintable(store.errorString()));
    QCOMPARE(store.findChild(QStringLiteral("Staś"))->library, QStringLiteral("/home/ola/Obrazki Stasia"));
}

void StorageTest::newerSchemaRefused()
{
    {
        ChildStore store(location());
        QVERIFY2(store.open(), qPrintable(store.errorString()));
    }
    {
        QSqlDatabase db = rawDatabase();
        QSqlQuery query(db);
        // Makes the database look as if a later program had migrated it. The store has to refuse
        // it rather than write to tables it doesn't know.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO schema_version (version, applied) VALUES (99, 'x')")));
    }
    ChildStore store(location());
    QVERIFY(!store.open());
    QVERIFY2(store.errorString().contains(QStringLiteral("nowszej wersji programu")), qPrintable(store.errorString()));
}

void StorageTest::childrenWithPolishNames()
{
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));

    // "Łucja Źdźbło" with its accents as separate characters (NFD).
    const QString decomposed = QStringLiteral("Łucja Z\u0301dz\u0301bło");
    const QString composed = QStringLiteral("Łucja Źdźbło");
    // Guards the test itself: had an editor composed the accents in the source, both texts would
    // be equal and the checks below would prove nothing.
    QVERIFY(decomposed != composed);
    // The blanks in front are dropped and the letters composed before the name is stored, as the
    // next lines compare.
    const std::optional<Child> lucja = store.addChild(QStringLiteral("  ") + decomposed, QStringLiteral("#12ab34"));
    QVERIFY2(lucja, qPrintable(store.errorString()));
    QCOMPARE(lucja->name, composed);
    QCOMPARE(lucja->picture, QStringLiteral("#12ab34"));
    QCOMPARE(lucja->library, QString());
    QVERIFY(lucja->created.isValid());

    QVERIFY(store.addChild(QStringLiteral("Zosia"), QStringLiteral("kotek"), QStringLiteral("/srv/obrazki/zosia")));
    QVERIFY(store.addChild(QStringLiteral("Ćwirek"), QStringLiteral("#000000")));
    QVERIFY(store.addChild(QStringLiteral("Ala"), QStringLiteral("#ffffff")));

    // The same name in either form is one name.
    QVERIFY(!store.addChild(composed, QStringLiteral("#000000")));
    QVERIFY2(store.errorString().contains(QStringLiteral("już jest")), qPrintable(store.errorString()));
    const std::optional<Child> found = store.findChild(decomposed);
    QVERIFY(found);
    QCOMPARE(found->id, lucja->id);
    // The whole name has to match, not its beginning.
    QVERIFY(!store.findChild(QStringLiteral("Łucja")));
    // Not finding a child is an answer, not a failure: the result is empty and so is the error.
    QVERIFY(store.errorString().isEmpty());

    std::optional<QList<Child>> all = store.children();
    QVERIFY(all);
    QStringList names;
    for (const Child &child : *all)
        names << child.name;
    // Added in the order Łucja, Zosia, Ćwirek, Ala and returned by the Polish alphabet. By code
    // points, Ćwirek and Łucja would come after Zosia.
    QCOMPARE(names, (QStringList{"Ala", "Ćwirek", composed, "Zosia"}));
    QCOMPARE(all->at(3).library, QStringLiteral("/srv/obrazki/zosia"));

    QVERIFY2(store.renameChild(lucja->id, QStringLiteral("Łucja")), qPrintable(store.errorString()));
    QVERIFY(!store.renameChild(lucja->id, QStringLiteral("Zosia")));
    // The check for a name already taken must leave out the child being renamed.
    QVERIFY(store.renameChild(lucja->id, QStringLiteral("Łucja")));  // its own name again
    QVERIFY(store.setChildPicture(lucja->id, QStringLiteral("biedronka")));
    // A picture is a colour or the plain name of a drawing, never a path. The refusal leaves
    // "biedronka" in place, as checked below.
    QVERIFY(!store.setChildPicture(lucja->id, QStringLiteral("../../etc/passwd")));
    const std::optional<Child> renamed = store.findChild(QStringLiteral("Łucja"));
    QVERIFY(renamed);
    QCOMPARE(renamed->id, lucja->id);
    QCOMPARE(renamed->picture, QStringLiteral("biedronka"));
    QVERIFY(!store.findChild(composed));

    // An id that no child has makes the call fail, though a plain UPDATE or DELETE touching no row
    // would count as done.
    QVERIFY(!store.renameChild(987654, QStringLiteral("Nikt")));
    QVERIFY(!store.removeChild(987654));
}

void StorageTest::childNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("picture");
    // Each row spoils either the name or the picture and keeps the other good, so it is clear
    // which one was refused.
    QTest::newRow("empty name") << "" << "#000000";
    QTest::newRow("spaces only") << " \t " << "#000000";
    QTest::newRow("colour too short") << "Ala" << "#fff";
    QTest::newRow("path as a drawing") << "Ala" << "rysunki/kot";
    QTest::newRow("no picture") << "Ala" << "";
    // The name rules are covered one by one in tst_child_name.cpp. These rows show that addChild()
    // applies them itself, whoever calls it.
    QTest::newRow("a line forged with a line break and tabs") << "Ola\n#000000\t/etc\tZosia" << "#000000";
    QTest::newRow("a terminal's escape sequence") << "\x1b[31mOla\x1b[0m" << "#000000";
    QTest::newRow("a zero-width space") << "Ola\u200B" << "#000000";
    QTest::newRow("a direction override") << "\u202EalO" << "#000000";
    QTest::newRow("41 letters") << QString(41, u'a') << "#000000";
    QTest::newRow("130 000 letters") << QString(130'000, u'a') << "#000000";
}

void StorageTest::childNamesRefused()
{
    QFETCH(QString, name);
    QFETCH(QString, picture);
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    QVERIFY(!store.addChild(name, picture));
    QVERIFY(!store.errorString().isEmpty());
    // A refused child must not leave a row behind.
    QCOMPARE(store.children()->size(), 0);
}

// Names that a parent cannot tell apart in the chooser are one child's:
// another letter case, another Unicode form, letters of another width.
// The child keeps its own name in another case.
void StorageTest::namesAlikeAreOneChild()
{
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const std::optional<Child> ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"));
    QVERIFY2(ola, qPrintable(store.errorString()));
    const std::optional<Child> zosia = store.addChild(QStringLiteral("Zosia"), QStringLiteral("#00aaaa"));
    QVERIFY2(zosia, qPrintable(store.errorString()));
    // Lower case, capitals, full-width letters and blanks at the ends. For each of them adding and
    // renaming must be refused, and finding must lead to Ola.
    for (const QString &alike : {QStringLiteral("ola"), QStringLiteral("OLA"), QStringLiteral("\uFF2F\uFF4C\uFF41"),
                                 QStringLiteral("  ola  ")}) {
        QVERIFY2(!store.addChild(alike, QStringLiteral("#000000")), qPrintable(alike));
        // The message quotes the name as stored, not as typed, so that it can be recognised in the
        // list.
        QCOMPARE(store.errorString(), QStringLiteral("Dziecko o imieniu „Ola” już jest."));
        QVERIFY2(!store.renameChild(zosia->id, alike), qPrintable(alike));
        const std::optional<Child> found = store.findChild(alike);
        QVERIFY2(found && found->id == ola->id, qPrintable(alike));
    }
    QCOMPARE(store.children()->size(), 2);
    // The new name has the same key as the old one, and the only child it collides with is Ola
    // herself, so it is allowed.
    QVERIFY2(store.renameChild(ola->id, QStringLiteral("OLA")), qPrintable(store.errorString()));
    QCOMPARE(store.findChild(QStringLiteral("ola"))->name, QStringLiteral("OLA"));
    QVERIFY(!store.findChild(QStringLiteral("Ala")));
    QVERIFY(store.errorString().isEmpty());
}

void StorageTest::settingsRoundTrip()
{
    qint64 ola = 0;
    {
        ChildStore store(location());
        QVERIFY2(store.open(), qPrintable(store.errorString()));
        ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
        const qint64 jas = store.addChild(QStringLiteral("Jaś"), QStringLiteral("#00aaaa"))->id;
        QVERIFY(store.setSetting(ola, QStringLiteral("wielkosc-liter"), QStringLiteral("duże")));
        QVERIFY(store.setSetting(ola, QStringLiteral("powtarzaj-trudne"), QStringLiteral("tak")));
        // Setting a key a second time replaces its value; the expected table below has "nie".
        QVERIFY(store.setSetting(ola, QStringLiteral("powtarzaj-trudne"), QStringLiteral("nie")));
        // An empty value is still a setting: the key must come back, unlike one never set.
        QVERIFY(store.setSetting(ola, QStringLiteral("czcionka"), QString()));
        // The same key for another child. Were settings not kept apart by child, "małe" would
        // overwrite Ola's "duże".
        QVERIFY(store.setSetting(jas, QStringLiteral("wielkosc-liter"), QStringLiteral("małe")));
        QVERIFY(!store.setSetting(ola, QString(), QStringLiteral("x")));
    }
    // The first store is gone, so what is read now comes from the database and not from memory.
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const std::optional<QHash<QString, QString>> settings = store.settings(ola);
    QVERIFY(settings);
    const QHash<QString, QString> expected{{QStringLiteral("wielkosc-liter"), QStringLiteral("duże")},
                                           {QStringLiteral("powtarzaj-trudne"), QStringLiteral("nie")},
                                           {QStringLiteral("czcionka"), QString()}};
    QCOMPARE(*settings, expected);
    QCOMPARE(store.setting(ola, QStringLiteral("wielkosc-liter")), std::optional<QString>(QStringLiteral("duże")));
    // For a key never set there is no value at all, which a caller can tell from an empty one.
    QCOMPARE(store.setting(ola, QStringLiteral("nie-ma-takiego")), std::optional<QString>());
}

// Several settings are written in one transaction: a child that is not
// there (the references refuse it) or an empty key leaves none written.
void StorageTest::severalSettingsAllOrNone()
{
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const qint64 ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
    QVERIFY(store.setSetting(ola, QStringLiteral("nagroda"), QStringLiteral("brak")));
    // One key already has a value and two are new, so a single call has to both replace and add.
    const QHash<QString, QString> three{{QStringLiteral("wielkosc-liter"), QStringLiteral("duze")},
                                        {QStringLiteral("nagroda"), QStringLiteral("oklaski")},
                                        {QStringLiteral("powtarzaj-trudne"), QStringLiteral("tak")}};
    QVERIFY2(store.setSettings(ola, three), qPrintable(store.errorString()));
    QCOMPARE(store.settings(ola).value_or(QHash<QString, QString>()), three);

    // A QHash has no fixed order, so "male" may be written before the empty key is met. Either way
    // "duze" has to be there afterwards.
    QHash<QString, QString> withEmptyKey{{QStringLiteral("wielkosc-liter"), QStringLiteral("male")},
                                        {QString(), QStringLiteral("x")}};
    QVERIFY(!store.setSettings(ola, withEmptyKey));
    QVERIFY(!store.errorString().isEmpty());
    QCOMPARE(store.settings(ola).value_or(QHash<QString, QString>()), three);

    // An id far beyond the one just given, so that no child has it.
    const qint64 nobody = ola + 1000;
    QVERIFY(!store.setSettings(nobody, three));
    QVERIFY(store.errorString().startsWith(QStringLiteral("Błąd bazy danych dzieci")));
    const std::optional<QHash<QString, QString>> none = store.settings(nobody);
    // Reading for a child that isn't there is no error, only an empty table; writing for one is.
    QVERIFY(none);
    QVERIFY(none->isEmpty());
    // The store goes on after the refused transaction.
    QVERIFY2(store.setSettings(ola, {{QStringLiteral("czcionka"), QStringLiteral("arial")}}),
             qPrintable(store.errorString()));
    QCOMPARE(store.setting(ola, QStringLiteral("czcionka")), std::optional<QString>(QStringLiteral("arial")));
}

void StorageTest::recordsNewestFirstWithLimit()
{
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const qint64 ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
    const qint64 jas = store.addChild(QStringLiteral("Jaś"), QStringLiteral("#00aaaa"))->id;
    QList<ExerciseRecord> added;
    // Deliberately out of order, so that the order of adding can't pass for the order of time.
    // added[0] to added[3] hold minutes 5, 1, 9 and 3, and the newest three are 9, 5, 3.
    for (int minute : {5, 1, 9, 3}) {
        ExerciseRecord record = makeRecord(ola, QStringLiteral("Pies %1 biega.").arg(minute), minute);
        record.outcome = minute == 9 ? Outcome::Skipped : minute == 3 ? Outcome::Unfinished : Outcome::Solved;
        // Minute 1 has one way of placing, the rest none: an empty set has to survive storing too.
        record.placement = minute == 1 ? Placement(PlacementWay::Tap) : Placement();
        const std::optional<QUuid> uuid = store.addRecord(record);
        QVERIFY2(uuid, qPrintable(store.errorString()));
        // The store chose the uuid. It is copied in so that the whole records can be compared.
        record.uuid = *uuid;
        added << record;
    }
    // Minute 30 is later than all of Ola's, so it would come first if records of another child
    // were let in.
    QVERIFY(store.addRecord(makeRecord(jas, QStringLiteral("Kot."), 30)));

    const std::optional<QList<ExerciseRecord>> newest = store.records(ola, 3);
    QVERIFY2(newest, qPrintable(store.errorString()));
    QCOMPARE(*newest, (QList<ExerciseRecord>{added[2], added[0], added[3]}));
    // A limit of 0 means all records, not none.
    QCOMPARE(store.records(ola, 0)->size(), 4);
    QCOMPARE(store.records(jas)->size(), 1);

    ExerciseRecord orphan = makeRecord(123456, QStringLiteral("Nikt."), 1);
    if (!store.isSchool())
        QVERIFY(!store.addRecord(orphan));
}

void StorageTest::recordSentTwiceIsStoredOnce()
{
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const qint64 ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
    ExerciseRecord record = makeRecord(ola, QStringLiteral("Ala ma kota."), 7);
    // With the uuid set beforehand, both calls send the very same record, as a program does that
    // never heard the answer to the first.
    record.uuid = QUuid::createUuid();
    QCOMPARE(store.addRecord(record), std::optional<QUuid>(record.uuid));
    // The repeat counts as a success and returns the same uuid, so the sender can drop its copy.
    QCOMPARE(store.addRecord(record), std::optional<QUuid>(record.uuid));
    QCOMPARE(*store.records(ola), QList<ExerciseRecord>{record});
}

void StorageTest::incompleteRecordRefused_data()
{
    QTest::addColumn<int>("field");
    QTest::newRow("no child") << 0;
    QTest::newRow("no sentence") << 1;
    QTest::newRow("negative wrong arrangements") << 2;
    QTest::newRow("negative time") << 3;
}

void StorageTest::incompleteRecordRefused()
{
    QFETCH(int, field);
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const qint64 ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
    ExerciseRecord record = makeRecord(ola, QStringLiteral("Ala ma kota."), 7);
    // The whole record goes in first. That proves it acceptable, so the refusal below is due to
    // the one field spoilt.
    QVERIFY(store.addRecord(record));
    switch (field) {
    case 0: record.childId = 0; break;
    case 1: record.sentence.clear(); break;
    case 2: record.wrongArrangements = -1; break;
    case 3: record.solveMs = -5; break;
    }
    QVERIFY(!store.addRecord(record));
    QCOMPARE(store.errorString(), QStringLiteral("Zapis ćwiczenia jest niepełny."));
    // It must not wait in the queue either, where it would be sent again and again; only the good
    // record is stored.
    QCOMPARE(store.queuedRecords(), 0);
    QCOMPARE(store.records(ola)->size(), 1);
}

void StorageTest::csvExport()
{
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const qint64 ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
    ExerciseRecord first = makeRecord(ola, QStringLiteral("Żółw, jeż i \"mała\" mrówka."), 4);
    first.outcome = Outcome::Skipped;
    ExerciseRecord second = makeRecord(ola, QStringLiteral("Ćma lata."), 15);
    second.outcome = Outcome::Unfinished;
    second.placement = PlacementWay::Tap;
    // The later exercise is added first, so the order in the CSV comes from the times.
    QVERIFY(store.addRecord(second));
    QVERIFY(store.addRecord(first));

    std::optional<QList<ExerciseRecord>> stored = store.records(ola);
    QVERIFY(stored);
    // records() gives the newest first, the CSV runs from the oldest.
    std::reverse(stored->begin(), stored->end());
    // By makeRecord(), minute 4 has 1 wrong arrangement, a written hint and 1004 ms; minute 15 has
    // 0, a spoken hint and 1015 ms. The first sentence is quoted for its commas and quotes, the
    // placement for its comma.
    const QByteArray expected = QStringLiteral(
        "data,zdanie,wynik,złe ułożenia,podpowiedź pisana,podpowiedź mówiona,czas (ms),układanie\r\n"
        "2026-05-04 09:04:02,\"Żółw, jeż i \"\"mała\"\" mrówka.\",pominiete,1,tak,nie,1004,"
        "\"przeciąganie, klawisze\"\r\n"
        "2026-05-04 09:15:02,Ćma lata.,przerwane,0,nie,tak,1015,stuknięcie\r\n").toUtf8();
    QCOMPARE(recordsToCsv(*stored, QTimeZone::utc()), expected);

    // The store's export: the same rows in the computer's own time zone.
    const std::optional<QByteArray> exported = store.recordsCsv(ola);
    QVERIFY(exported);
    // The list is already reversed here, so this also shows that the store exports from the oldest
    // to the newest.
    QCOMPARE(*exported, recordsToCsv(*stored));
}

void StorageTest::removingChildRemovesSettingsAndRecords()
{
    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const qint64 ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
    const qint64 jas = store.addChild(QStringLiteral("Jaś"), QStringLiteral("#00aaaa"))->id;
    for (qint64 child : {ola, jas}) {
        QVERIFY(store.setSetting(child, QStringLiteral("wielkosc-liter"), QStringLiteral("duże")));
        for (int minute = 0; minute < 3; ++minute)
            QVERIFY(store.addRecord(makeRecord(child, QStringLiteral("Dom."), minute)));
    }

    QVERIFY2(store.removeChild(ola), qPrintable(store.errorString()));
    QVERIFY(!store.findChild(QStringLiteral("Ola")));
    // Asks the tables directly, where rows left over for a child no longer listed would show.
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM exercise_records WHERE child_id = %1").arg(ola)), 0);
    QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM child_settings WHERE child_id = %1").arg(ola)), 0);
    QCOMPARE(store.records(jas)->size(), 3);
    QCOMPARE(store.settings(jas)->size(), 1);

    const std::optional<Child> again = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"));
    QVERIFY(again);
    // With the old id, anything left behind would attach itself to the new child of that name.
    QVERIFY(again->id != ola);
    QCOMPARE(store.records(again->id)->size(), 0);
    QCOMPARE(store.settings(again->id)->size(), 0);
}

void StorageTest::killedMidWriteKeepsEveryCommittedRecord()
{
    qint64 kuba = 0;
    {
        // The block closes this store before the writer opens the same database.
        ChildStore store(location());
        QVERIFY2(store.open(), qPrintable(store.errorString()));
        kuba = store.addChild(QStringLiteral("Kuba"), QStringLiteral("#0000ff"))->id;
    }
    const StorageLocation where = location();
    QProcess writer;
    // The writer's warnings go straight to the test's own error output, so its standard output
    // holds nothing but uuids.
    writer.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The program starts itself; main() sees "--writer" and calls runWriter() instead of the
    // tests.
    writer.start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--writer"), where.sqliteFile, where.queueFile, QString::number(kuba)});
    QVERIFY(writer.waitForStarted());
    QByteArray printed;
    while (printed.count('\n') < 40) {
        // Waits up to a minute for each portion of output, not for all 40 lines together.
        QVERIFY2(writer.waitForReadyRead(60'000), "the writer stopped before writing 40 records");
        printed += writer.readAllStandardOutput();
    }
    writer.kill();  // SIGKILL
    QVERIFY(writer.waitForFinished());
    // Lines printed just before the kill may still be in the pipe. They count too, as their
    // records were committed.
    printed += writer.readAllStandardOutput();
    QList<QByteArray> lines = printed.split('\n');
    // Only a line with its break is a whole uuid. If the output ends with a break, split() leaves
    // an empty last piece, which removeAll() takes out.
    if (!printed.endsWith('\n'))
        lines.removeLast();  // cut by the kill
    lines.removeAll(QByteArray());

    ChildStore store(where);
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    // The kill may have come while a record was still waiting in the queue.
    QVERIFY(store.flushQueue());
    const std::optional<QList<ExerciseRecord>> records = store.records(kuba, 0);
    QVERIFY(records);
    QSet<QString> stored;
    for (const ExerciseRecord &record : *records)
        stored.insert(record.uuid.toString(QUuid::WithoutBraces));
    // Equal sizes mean that no uuid is stored twice.
    QCOMPARE(stored.size(), records->size());
    // There may be more records than lines: one can be committed and the writer killed before it
    // prints.
    QVERIFY(records->size() >= lines.size());
    for (const QByteArray &line : lines)
        QVERIFY2(stored.contains(QString::fromLatin1(line)), line.constData());
    // The file itself is whole.
    QSqlDatabase db = rawDatabase();
    QSqlQuery query(db);
    if (!store.isSchool()) {
        // SQLite answers with the one row "ok" if it finds nothing wrong in the file. The
        // statement is SQLite's own, so a server is left out.
        QVERIFY(query.exec(QStringLiteral("PRAGMA integrity_check")) && query.next());
        QCOMPARE(query.value(0).toString(), QStringLiteral("ok"));
    }
}

void StorageTest::offlineRecordsWaitAndAreSentOnce()
{
    if (!onPostgres())
        QSKIP("a school's server only");
    const auto server = [](const QString &action) { return zd::test::controlTestServer(action); };
    QVERIFY2(server(QStringLiteral("status")), "run by with_postgres.sh");

    ChildStore store(location());
    QVERIFY2(store.open(), qPrintable(store.errorString()));
    const qint64 ola = store.addChild(QStringLiteral("Ola"), QStringLiteral("#aa00aa"))->id;
    QVERIFY(store.setSetting(ola, QStringLiteral("wielkosc-liter"), QStringLiteral("duze")));
    // Read while the server answers, as a program starting for the child does.
    QVERIFY(store.children() && !store.offline());
    // These reads are needed, not only checked: what the store gives out offline further down is
    // what it last read here.
    QVERIFY(store.settings(ola) && !store.offline());
    QList<QUuid> sent;
    sent << *store.addRecord(makeRecord(ola, QStringLiteral("Przed."), 1));
    QCOMPARE(store.queuedRecords(), 0);
    // Kept as the server returned it, uuid included, to be put in the queue once more below.
    const ExerciseRecord first = store.records(ola)->value(0);
    QCOMPARE(first.uuid, sent[0]);

    QVERIFY(server(QStringLiteral("stop")));
    for (int minute = 2; minute < 5; ++minute) {
        const std::optional<QUuid> uuid = store.addRecord(makeRecord(ola, QStringLiteral("W trakcie, ćwiczenie %1.").arg(minute), minute));
        QVERIFY2(uuid, qPrintable(store.errorString()));
        sent << *uuid;
        // Minutes 2, 3 and 4 make 1, 2 and 3 waiting records.
        QCOMPARE(store.queuedRecords(), minute - 1);
    }
    QVERIFY(!store.flushQueue());
    QVERIFY2(store.errorString().startsWith(QStringLiteral("Nie można połączyć się z bazą danych szkoły")),
             qPrintable(store.errorString()));
    // The children and their settings as last read: the child still plays.
    const std::optional<QList<Child>> known = store.children();
    // A value comes back although the server is down; offline() is how a caller learns that it is
    // an older copy, and the error tells why.
    QVERIFY(known && store.offline());
    QCOMPARE(known->size(), 1);
    QCOMPARE(known->first().name, QStringLiteral("Ola"));
    QVERIFY(store.errorString().startsWith(QStringLiteral("Nie można połączyć się z bazą danych szkoły")));
    const std::optional<QHash<QString, QString>> settings = store.settings(ola);
    QVERIFY(settings && store.offline());
    QCOMPARE(settings->value(QStringLiteral("wielkosc-liter")), QStringLiteral("duze"));
    // Unlike children(), looking for one child by name isn't answered from the copy.
    QVERIFY(!store.findChild(QStringLiteral("Ola")));
    QCOMPARE(store.queuedRecords(), 3);

    // The first record again, as after an acknowledgement lost on its way:
    // it waits in the queue although the server has it.
    {
        // A second queue object on the store's own file. The block closes it before the store
        // counts and sends.
        RecordQueue again(location().queueFile);
        QString error;
        QVERIFY2(again.open(&error), qPrintable(error));
        QVERIFY2(again.add(first, &error), qPrintable(error));
    }
    // Three played offline and the repeated one: the store sees what was added to the file beside
    // it.
    QCOMPARE(store.queuedRecords(), 4);

    QVERIFY(server(QStringLiteral("start")));
    QVERIFY2(store.flushQueue(), qPrintable(store.errorString()));
    QCOMPARE(store.queuedRecords(), 0);
    const std::optional<QList<ExerciseRecord>> records = store.records(ola, 0);
    QVERIFY2(records, qPrintable(store.errorString()));
    QList<QUuid> stored;
    // The list comes newest first; prepending turns it round into the order of sending.
    for (const ExerciseRecord &record : *records)
        stored.prepend(record.uuid);
    // Four uuids for five records sent: the repeated one is there once, and nothing played offline
    // was lost.
    QCOMPARE(stored, sent);
}

int main(int argc, char **argv)
{
    // Comes before both branches, as the writer opens a database too and takes its arguments from
    // the application.
    QCoreApplication app(argc, argv);
    // Five arguments: the program, "--writer", two files and the child's id, which is what
    // runWriter() reads by index.
    if (argc >= 5 && qstrcmp(argv[1], "--writer") == 0)
        return runWriter(app.arguments());
    StorageTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_storage.moc"
