/*
 * Reads and writes children, their settings and their exercise records, either in the user's own
 * SQLite file or in a school's PostgreSQL database. Methods that reach a database go through
 * connected(), which reopens a lost connection and migrates the tables, and they leave their
 * reason for failing in m_error and m_details. With a school server, records go first into a local
 * RecordQueue and are sent on from there; the queue also holds a copy of the class that is read
 * when the server is away. In background use a SchoolLink does the talking to the server, while
 * this object works on the queue and the copy.
 */
#include "child_store.h"

#include "child_name.h"
#include "connection.h"
#include "records_csv.h"
#include "schema.h"

#include <QCollator>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>

namespace zd {

namespace {

// A colour "#rrggbb", or a drawing's name: letters, digits and "-".
bool isPicture(const QString &picture)
{
    // "#e53935" fits the first form and "kot-2" the second; "#fff" fits neither, because the
    // second form has no "#". The Unicode option makes \w accept Polish letters as well as ASCII
    // ones, and \w also takes in the underscore.
    static const QRegularExpression pattern(QStringLiteral("^(#[0-9a-fA-F]{6}|[\\w-]+)$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(picture).hasMatch();
}

} // namespace

const QStringList &childColours()
{
    // The order matters: childColourInTurn picks by position, so moving an entry changes which
    // colour a given count gets.
    static const QStringList colours{QStringLiteral("#e53935"), QStringLiteral("#fb8c00"), QStringLiteral("#fdd835"),
                                     QStringLiteral("#43a047"), QStringLiteral("#1e88e5"), QStringLiteral("#8e24aa")};
    return colours;
}

QString childColourInTurn(int count)
{
    // Wraps around the six colours: count 2 gives the third, count 6 gives 6 % 6 = 0, the first
    // again, and count 8 gives the third. A negative count is taken as 0, since a negative
    // remainder would be an invalid index.
    return childColours().at(qsizetype(std::max(count, 0)) % childColours().size());
}

namespace {

// A connection left alone this long is asked whether it still works before
// it is used (a server restarted meanwhile has closed it).
constexpr qint64 IdleCheckMs = 30'000;

// The clause that finds a record's or a change's child on the server: by
// its stable identity, or by its number for what an older program queued
// without one. Binds three values (bindChild).
constexpr char ChildMatch[] = "(uuid = CAST(? AS TEXT) AND uuid <> '') OR (CAST(? AS TEXT) = '' AND id = CAST(? AS BIGINT))";

// The text is bound twice because both halves of ChildMatch test it, and the number comes last.
// Values are bound by position, so the caller must call this exactly where ChildMatch stands among
// the statement's other placeholders.
void bindChild(QSqlQuery &query, const QUuid &uuid, qint64 id)
{
    const QString text = uuid.isNull() ? QStringLiteral("") : uuid.toString(QUuid::WithoutBraces);
    query.addBindValue(text);
    query.addBindValue(text);
    query.addBindValue(id);
}

} // namespace

// Nothing is opened here; that is left to open() or openWithLink(). Qt keeps connections in a
// registry by name, so the random part of the name lets several stores exist at once without
// replacing one another's connection.
ChildStore::ChildStore(const StorageLocation &location)
    : m_location(location)
    , m_connection(QStringLiteral("zd-children-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    // The user's own file has no watchdog, so m_watchdog may be used only after isSchool() has
    // been checked.
    if (isSchool())
        m_watchdog = std::make_unique<ServerWatchdog>();
}

ChildStore::~ChildStore()
{
    // The order matters: the link goes first, then the prepared statement and the database handle
    // that refer to the connection. Qt requires that no query or handle still uses a connection
    // when it is removed from the registry.
    m_link.reset();
    m_sendQuery.reset();
    m_db = QSqlDatabase();
    removeConnection(m_connection);
}

// The result is false in every case, so that a method returning bool can report and leave in one
// statement. Methods returning an optional call it and then return nullopt themselves.
bool ChildStore::fail(const QString &reason, const QString &details)
{
    m_error = reason;
    m_details = details;
    return false;
}

bool ChildStore::failQuery(const QSqlQuery &query, const QString &what)
{
    return failError(query.lastError(), what);
}

// Tells a server that is out of reach from a database that answered with an error. Only the first
// case closes the connection, and callers such as children() later look at whether m_db is still
// open to learn which of the two happened.
bool ChildStore::failError(const QSqlError &error, const QString &what)
{
    if (isSchool() && classifyServerError(error) == ServerFailure::Away) {
        // The watchdog having fired means that the server stayed silent past callBound();
        // otherwise the connection broke by itself. The two get different words and details.
        const bool unanswered = m_watchdog->fired();
        fail(QStringLiteral("Nie można połączyć się z bazą danych szkoły %1: %2")
                 .arg(m_location.server->displayName(),
                      unanswered ? QStringLiteral("serwer nie odpowiada.") : QStringLiteral("połączenie zostało przerwane.")),
             unanswered ? QStringLiteral("Brak odpowiedzi serwera w ciągu %1 ms.").arg(callBound().count())
                        : systemWords(error));
        // Must come after fail(), because serverFailed() hands the link the m_error and m_details
        // just set.
        serverFailed();
        return false;
    }
    return fail(QStringLiteral("Błąd bazy danych dzieci: %1.").arg(what), systemWords(error));
}

// Works like failError(), but takes the error from the transaction, so it has to be called while
// the transaction object still exists.
bool ChildStore::failTransaction(const WriteTransaction &transaction)
{
    const QSqlError error = transaction.error();
    if (isSchool() && classifyServerError(error) == ServerFailure::Away) {
        fail(QStringLiteral("Nie można połączyć się z bazą danych szkoły %1: %2")
                 .arg(m_location.server->displayName(),
                      m_watchdog->fired() ? QStringLiteral("serwer nie odpowiada.")
                                          : QStringLiteral("połączenie zostało przerwane.")),
             systemWords(error));
        serverFailed();
        return false;
    }
    return fail(QStringLiteral("Błąd bazy danych dzieci: nie udało się zapisać zmian."), systemWords(error));
}

// Leaves the store ready to connect again: the next connected() finds m_db closed and reopens it.
// It uses the watchdog without a check, so it is for a school's database only.
void ChildStore::serverFailed()
{
    // The prepared statement belongs to the connection about to be closed, so it goes first;
    // sendRecord() prepares a new one when it finds none.
    m_sendQuery.reset();
    m_watchdog->forgetSocket();
    if (m_db.isOpen())
        m_db.close();
    if (m_link)
        m_link->reportAway(m_error, m_details);
}

std::chrono::milliseconds ChildStore::callBound() const
{
    // One second longer than the statement timeout, so that a working server can report its own
    // timeout first and the watchdog steps in for one that says nothing. A timeout of 5000 ms
    // gives a bound of 6000 ms.
    return std::chrono::milliseconds(statementTimeoutMs(*m_location.server) + 1000);
}

// The caller keeps the returned guard in a local variable for as long as the database work lasts;
// a discarded one would end before the statement ran. For the user's own file the guard has no
// watchdog and a bound of zero.
ServerWatchdog::Call ChildStore::bounded()
{
    return ServerWatchdog::Call(m_watchdog.get(), m_db, isSchool() ? callBound() : std::chrono::milliseconds(0));
}

bool ChildStore::openQueue()
{
    m_queue = std::make_unique<RecordQueue>(m_location.queueFile);
    QString error;
    if (!m_queue->open(&error)) {
        // The reason is kept apart from m_error, which the next method clears, so that
        // connected(), addRecord() and sendWaiting() can still say why there is no queue. The
        // details are read before reset() destroys the queue that holds them.
        m_openError = error;
        m_openDetails = m_queue->lastDetails();
        m_queue.reset();
        return fail(m_openError, m_openDetails);
    }
    m_notice = m_queue->notice();
    m_noticeDetails = m_queue->noticeDetails();
    return true;
}

// May be called again. After a failed opening of the SQLite file or the queue m_db is still
// invalid, so everything is tried anew; once m_db is valid, a further call only checks the
// connection and, if need be, repeats the migration.
bool ChildStore::open()
{
    m_error.clear();
    m_details.clear();
    m_openError.clear();
    m_openDetails.clear();
    if (m_db.isValid())
        return connected();
    if (!isSchool()) {
        const SqliteOpening opening = openSqliteFile(m_connection, m_location.sqliteFile, WhenDamaged::Fail);
        m_damaged = opening.damaged;
        m_openError = opening.error;
        m_openDetails = opening.details;
        if (!opening.ok)
            return fail(opening.error, opening.details);
        // The handle is taken only after the file opened well, so a valid m_db for a local store
        // means an opened file.
        m_db = QSqlDatabase::database(m_connection);
        QString error;
        QString details;
        m_schemaReady = migrateSchema(m_db, &error, CurrentSchemaVersion, &details);
        return m_schemaReady || fail(error, details);
    }
    // The queue comes before the server: without it a school's store does not open, since results
    // would have nowhere to wait.
    if (!openQueue())
        return false;
    m_db = addPostgresConnection(m_connection, *m_location.server);
    return connected();
}

// Opens a school's store that can work without its server: a link that fails to start leaves its
// reason in m_error, yet the result is true. Only a queue that cannot be opened makes it false. A
// second call keeps the queue, connection and link it finds and changes just the use. For the
// user's own database it is the same as open().
bool ChildStore::openWithLink(std::chrono::milliseconds bound, LinkUse use)
{
    if (!isSchool())
        return open();
    m_error.clear();
    m_details.clear();
    if (!m_queue && !openQueue())
        return false;
    m_use = use;
    if (!m_db.isValid())
        m_db = addPostgresConnection(m_connection, *m_location.server);
    if (!m_link) {
        m_link = std::make_unique<SchoolLink>(m_location);
        if (!m_link->start(bound))
            fail(m_link->awayReason(), m_link->awayDetails());
    }
    return true;
}

// Whether the connection works, making it again when it was lost (a
// server restarted) and bringing the tables up to date on the first one.
// With a link that counts the server away, fails at once.
bool ChildStore::connected()
{
    // Why the store could not be opened, rather than that it is not.
    if (!m_db.isValid())
        return m_openError.isEmpty() ? fail(QStringLiteral("Baza danych dzieci nie jest otwarta."))
                                     : fail(m_openError, m_openDetails);
    if (isSchool()) {
        // A background store leaves the server to its link, so methods that can work from the
        // queue or the copy test inBackground() before coming here. The others, such as
        // addChild(), removeChild() and records(), fail at this point.
        if (inBackground())
            return fail(QStringLiteral("Z serwerem szkoły łączy się tylko połączenie w tle."));
        if (m_link && m_link->isAway())
            return fail(m_link->awayReason(), m_link->awayDetails());
        // m_lastCall restarts whenever this check passes, so a store in steady use is not asked.
        // After a pause of 29 seconds the connection is used as it is; after 31 seconds it is
        // tried first.
        if (m_db.isOpen() && m_lastCall.isValid() && m_lastCall.elapsed() >= IdleCheckMs) {
            QSqlQuery ping(m_db);
            bool alive = false;
            {
                const ServerWatchdog::Call call = bounded();
                alive = ping.exec(QStringLiteral("SELECT 1"));
            }
            // A silent server is reported at once, as reconnecting would probably mean a second
            // long wait. A connection that failed quickly was merely lost and is made again below.
            if (!alive && m_watchdog->fired())
                return failQuery(ping, QString());
            if (!alive) {
                // Both statements on the old connection are let go before it is closed: the ping
                // by assigning an empty query, the prepared one by reset().
                ping = QSqlQuery();
                m_sendQuery.reset();
                m_watchdog->forgetSocket();
                m_db.close();
            }
        }
        if (!m_db.isOpen()) {
            // A prepared statement lives in one server session and would not be known in the new
            // one.
            m_sendQuery.reset();
            QString error;
            QString details;
            if (!openPostgres(m_db, *m_location.server, &error, &details)) {
                fail(error, details);
                if (m_link)
                    m_link->reportAway(m_error, m_details);
                return false;
            }
        }
        // Counted from this check, not from the end of the statement that follows it.
        m_lastCall.start();
    }
    // A failed migration leaves the flag false, so the next call tries again; after a success it
    // is not repeated, even when the connection is remade.
    if (!m_schemaReady) {
        QString error;
        QString details;
        {
            const ServerWatchdog::Call call = bounded();
            m_schemaReady = migrateSchema(m_db, &error, CurrentSchemaVersion, &details);
        }
        if (!m_schemaReady) {
            fail(error, details);
            // Only a server that did not answer costs the connection. Any other failed migration
            // leaves it open with the reason in m_error.
            if (isSchool() && m_watchdog->fired())
                serverFailed();
        }
    }
    return m_schemaReady;
}

// Callers must go on with the returned name rather than the one they passed in, because what
// checkChildName() gives back is what gets stored and compared.
std::optional<QString> ChildStore::checkedName(const QString &name)
{
    QString reason;
    const std::optional<QString> checked = checkChildName(name, &reason);
    if (!checked)
        fail(reason);
    return checked;
}

// The name and picture are checked before the database is touched, so bad input costs no round
// trip. Leaving early after the transaction has begun means leaving without a commit, and nothing
// is stored.
std::optional<Child> ChildStore::addChild(const QString &name, const QString &picture, const QString &library)
{
    m_error.clear();
    const std::optional<QString> checked = checkedName(name);
    if (!checked)
        return std::nullopt;
    if (!isPicture(picture)) {
        fail(QStringLiteral("Obrazek dziecka musi być kolorem #rrggbb albo nazwą rysunku."));
        return std::nullopt;
    }
    if (!connected())
        return std::nullopt;
    const ServerWatchdog::Call call = bounded();
    WriteTransaction transaction(m_db);
    if (!transaction.isActive()) {
        failTransaction(transaction);
        return std::nullopt;
    }
    // Looked up inside the same transaction as the insert. findChild() goes through connected()
    // again, but m_lastCall has only just been restarted, so that normally sends no extra ping.
    if (const std::optional<Child> other = findChild(*checked)) {
        fail(QStringLiteral("Dziecko o imieniu „%1” już jest.").arg(printableText(other->name)));
        return std::nullopt;
    }
    // findChild() returns nothing both when the name is free and when the search failed. It clears
    // m_error on entry, so text there now means a failure, and the insert must not go ahead.
    if (!m_error.isEmpty())
        return std::nullopt;
    QSqlQuery query(m_db);
    // RETURNING brings the new row back from the insert itself, with the number the database gave
    // it, so no second query is needed.
    query.prepare(QStringLiteral("INSERT INTO children (name, picture, library, created, uuid)"
                                 " VALUES (?, ?, ?, ?, ?) RETURNING %1")
                      .arg(QLatin1String(ChildColumns)));
    query.addBindValue(*checked);
    query.addBindValue(picture);
    query.addBindValue(textValue(library));
    query.addBindValue(storedTime(QDateTime::currentDateTimeUtc()));
    // The identity by which queued records and changes find the child on the server, where a
    // number alone may not be enough.
    query.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
    if (!query.exec() || !query.next()) {
        failQuery(query, QStringLiteral("nie udało się dodać dziecka"));
        return std::nullopt;
    }
    const Child child = readChild(query);
    // The row is read first, because finish() drops it. The finish has to precede the commit:
    // SQLite will not commit while a writing statement is still under way.
    query.finish();
    if (!transaction.commit()) {
        failTransaction(transaction);
        return std::nullopt;
    }
    return child;
}

// The column name becomes part of the SQL text, as a name cannot be bound, so it must be a literal
// from this code and never outside input. The caller has already checked the connection and holds
// the transaction, if one is wanted.
bool ChildStore::updateChild(qint64 childId, const char *column, const QString &value)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE children SET %1 = ? WHERE id = ?").arg(QLatin1String(column)));
    query.addBindValue(textValue(value));
    query.addBindValue(childId);
    if (!query.exec())
        return failQuery(query, QStringLiteral("nie udało się zapisać zmiany"));
    // Both databases count a matched row even if the new value equals the old one, so saving an
    // unchanged value succeeds and 0 means that the child is gone.
    if (query.numRowsAffected() != 1)
        return fail(QStringLiteral("Nie ma już takiego dziecka."));
    return true;
}

bool ChildStore::renameChild(qint64 childId, const QString &newName)
{
    m_error.clear();
    const std::optional<QString> checked = checkedName(newName);
    if (!checked || !connected())
        return false;
    const ServerWatchdog::Call call = bounded();
    WriteTransaction transaction(m_db);
    if (!transaction.isActive())
        return failTransaction(transaction);
    const std::optional<Child> other = findChild(*checked);
    if (!m_error.isEmpty())
        return false;
    // The child found may be the one being renamed: changing "ola" to "Ola" finds the child itself
    // through the looser comparison, and that must be allowed. Only a different id is a clash.
    if (other && other->id != childId)
        return fail(QStringLiteral("Dziecko o imieniu „%1” już jest.").arg(printableText(other->name)));
    if (!updateChild(childId, "name", *checked))
        return false;
    return transaction.commit() || failTransaction(transaction);
}

bool ChildStore::setChildPicture(qint64 childId, const QString &picture)
{
    m_error.clear();
    if (!isPicture(picture))
        return fail(QStringLiteral("Obrazek dziecka musi być kolorem #rrggbb albo nazwą rysunku."));
    if (!connected())
        return false;
    const ServerWatchdog::Call call = bounded();
    // A single statement is atomic by itself, so no transaction is opened.
    return updateChild(childId, "picture", picture);
}

bool ChildStore::setChildLibrary(qint64 childId, const QString &library)
{
    m_error.clear();
    // Queued with no settings, so that the link sends just the library.
    if (inBackground())
        return queueChange(childId, {}, library);
    if (!connected())
        return false;
    const ServerWatchdog::Call call = bounded();
    return updateChild(childId, "library", library);
}

bool ChildStore::removeChild(qint64 childId)
{
    m_error.clear();
    if (!connected())
        return false;
    const ServerWatchdog::Call call = bounded();
    WriteTransaction transaction(m_db);
    if (!transaction.isActive())
        return failTransaction(transaction);
    QSqlQuery query(m_db);
    // The child's own row goes last: rows that refer to it are gone by then, and the row count
    // tested after the loop is that of "children". Another order would make that test count
    // settings or records instead.
    for (const char *table : {"child_settings", "exercise_records", "children"}) {
        query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(table),
                               QLatin1String(qstrcmp(table, "children") == 0 ? "id" : "child_id")));
        query.addBindValue(childId);
        if (!query.exec())
            return failQuery(query, QStringLiteral("nie udało się usunąć dziecka"));
    }
    // No such child: leaving without a commit also undoes the deletions from the other two tables.
    if (query.numRowsAffected() != 1)
        return fail(QStringLiteral("Nie ma już takiego dziecka."));
    return transaction.commit() || failTransaction(transaction);
}

namespace {

// In this order "Ł" stands between "L" and "M", while a plain comparison of character codes would
// put it after "Z".
void sortByPolishName(QList<Child> &children)
{
    // By name in Polish alphabetical order, whatever the database's
    // collation or the computer's language.
    const QCollator polish{QLocale(QLocale::Polish, QLocale::Poland)};
    std::sort(children.begin(), children.end(), [&](const Child &a, const Child &b) {
        return polish.compare(a.name, b.name) < 0;
    });
}

} // namespace

// A result can come with a reason in m_error: a copy read while the server is away is returned
// together with why it is away, and m_offline is set. Nothing is returned when the database
// refused the query or no usable copy exists.
std::optional<QList<Child>> ChildStore::children()
{
    m_error.clear();
    m_details.clear();
    m_offline = false;
    // In the background the copy is the class: the link keeps it fresh.
    if (inBackground()) {
        if (m_link->isAway())
            fail(m_link->awayReason(), m_link->awayDetails());
        return rememberedClass(!m_link->isAway());
    }
    if (connected()) {
        if (std::optional<QList<Child>> all = readClass())
            return all;
        // The database refused, rather than the server being away.
        if (!isSchool() || m_db.isOpen())
            return std::nullopt;
    }
    // Reached when connected() failed, and also when a school's server vanished during
    // readClass(), which failError() shows by having closed m_db.
    return rememberedClass(false);
}

// The class as last read from the school's server; `fresh` when the link
// has just read it, else offline(). None when there is no copy, or, away
// from the server, an empty one.
std::optional<QList<Child>> ChildStore::rememberedClass(bool fresh)
{
    std::optional<QList<Child>> remembered = rememberedCopy<QList<Child>>(
        [](RecordQueue &queue, QString *error) { return queue.rememberedChildren(error); });
    if (!remembered || (!fresh && remembered->isEmpty())) {
        m_offline = false;
        // A reason already given, such as the server being away, says more than this general one
        // and is kept.
        if (m_error.isEmpty())
            fail(QStringLiteral("Baza danych dzieci nie jest otwarta."));
        return std::nullopt;
    }
    m_offline = !fresh;
    // A fresh copy is a full success, so a reason left from before must not linger.
    if (fresh) {
        m_error.clear();
        m_details.clear();
    }
    sortByPolishName(*remembered);
    return remembered;
}

std::optional<QList<Child>> ChildStore::readClass()
{
    const ServerWatchdog::Call call = bounded();
    QSqlQuery query(m_db);
    // The rows are read once from first to last, so Qt need not keep them for going back.
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM children").arg(QLatin1String(ChildColumns)))) {
        failQuery(query, QStringLiteral("nie udało się odczytać dzieci"));
        return std::nullopt;
    }
    QList<Child> all;
    while (query.next())
        all << readChild(query);
    // Sorted before being remembered and returned. The rows had to be collected first, because the
    // same query object is run again below and that discards its earlier result.
    sortByPolishName(all);
    if (isSchool() && m_queue) {
        // The whole class is remembered, every child with its settings: a
        // child who never played on this computer has their own settings
        // here too on a day without the server.
        QHash<qint64, QHash<QString, QString>> settings;
        if (!query.exec(QStringLiteral("SELECT child_id, key, value FROM child_settings"))) {
            // The class was read, but without the settings the copy would be incomplete, so the
            // whole read counts as failed and the old copy stays.
            failQuery(query, QStringLiteral("nie udało się odczytać ustawień"));
            return std::nullopt;
        }
        // Grouped as child number, then key, then value. A child without settings has no entry
        // here.
        while (query.next())
            settings[query.value(0).toLongLong()].insert(query.value(1).toString(), query.value(2).toString());
        QString ignored;  // only a help for a later day without the server
        m_queue->rememberClass(all, settings, &ignored);
    }
    return all;
}

std::optional<Child> ChildStore::findChild(const QString &name)
{
    // Cleared so that callers can tell "no such child" from a failed search; both come back as
    // nullopt.
    m_error.clear();
    // Composes letters typed as a base letter plus an accent: "o" followed by a combining acute
    // becomes the single character "ó", which equals a name stored that way.
    const QString wanted = name.trimmed().normalized(QString::NormalizationForm_C);
    if (inBackground()) {
        const std::optional<QList<Child>> all = children();
        // The exact name is looked for through the whole class before the looser comparison, so if
        // both "Ola" and "ola" exist, each is found by its own spelling.
        for (const Child &child : all.value_or(QList<Child>()))
            if (child.name == wanted)
                return child;
        // The child whose name differs only in letter case or form ("ola").
        for (const Child &child : all.value_or(QList<Child>()))
            if (sameChildName(child.name, name))
                return child;
        return std::nullopt;
    }
    if (!connected())
        return std::nullopt;
    const ServerWatchdog::Call call = bounded();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM children WHERE name = ?").arg(QLatin1String(ChildColumns)));
    query.addBindValue(wanted);
    if (!query.exec()) {
        failQuery(query, QStringLiteral("nie udało się odczytać dzieci"));
        return std::nullopt;
    }
    if (query.next())
        return readChild(query);
    // The child whose name differs only in letter case or form ("ola").
    if (!query.exec(QStringLiteral("SELECT %1 FROM children").arg(QLatin1String(ChildColumns)))) {
        failQuery(query, QStringLiteral("nie udało się odczytać dzieci"));
        return std::nullopt;
    }
    while (query.next()) {
        // Compared here rather than in SQL, so that both databases and the remembered copy follow
        // one rule. Column 1 must be the name, which ties this line to the order in ChildColumns.
        if (sameChildName(query.value(1).toString(), name))
            return readChild(query);
    }
    return std::nullopt;
}

bool ChildStore::setSetting(qint64 childId, const QString &key, const QString &value)
{
    return setSettings(childId, {{key, value}});
}

// The settings and the library are saved together or not at all. An absent library leaves the
// stored one as it is.
bool ChildStore::setSettings(qint64 childId, const QHash<QString, QString> &settings,
                             const std::optional<QString> &library)
{
    m_error.clear();
    // Checked before the branch below, so an empty key is turned away whether the change would be
    // queued or written directly.
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (it.key().isEmpty())
            return fail(QStringLiteral("Nazwa ustawienia nie może być pusta."));
    }
    if (inBackground())
        return queueChange(childId, settings, library);
    if (!connected())
        return false;
    const ServerWatchdog::Call call = bounded();
    // The query outlives the transaction: a failed one is rolled back
    // before its statement is freed (PostgreSQL refuses anything else
    // in an aborted transaction).
    QSqlQuery query(m_db);
    WriteTransaction transaction(m_db);
    if (!transaction.isActive())
        return failTransaction(transaction);
    query.prepare(QStringLiteral("INSERT INTO child_settings (child_id, key, value) VALUES (?, ?, ?)"
                                 " ON CONFLICT (child_id, key) DO UPDATE SET value = excluded.value"));
    // The child's number is passed as the leading value, ahead of the key and value bound for each
    // setting, to match the order of the placeholders.
    if (!execForEachSetting(query, settings, {childId}))
        return failQuery(query, QStringLiteral("nie udało się zapisać ustawień"));
    if (library && !updateChild(childId, "library", *library))
        return false;
    return transaction.commit() || failTransaction(transaction);
}

// A change made while a child plays: in the local copy at once, and in
// the queue until the link has sent it.
bool ChildStore::queueChange(qint64 childId, const QHash<QString, QString> &settings,
                             const std::optional<QString> &library)
{
    if (!m_queue)
        return fail(QStringLiteral("Kolejka wyników nie jest otwarta."));
    QUuid uuid;
    QString error;
    // The identity comes from the remembered class. If the child is not there the uuid stays null,
    // and ChildMatch then falls back to the number.
    for (const Child &child : m_queue->rememberedChildren(&error).value_or(QList<Child>())) {
        if (child.id == childId)
            uuid = child.uuid;
    }
    RecordQueue::PendingChange change{uuid, childId, settings, library};
    // The queue is written first: if that fails, the copy is left alone and does not show a change
    // that would not be sent. Both have to succeed for the call to do so.
    if (!m_queue->addPendingChange(change, &error) || !m_queue->rememberChange(childId, settings, library, &error))
        return fail(error, m_queue->lastDetails());
    // Returning true means that the change is kept locally, not that the server already has it.
    m_link->send();
    return true;
}

// Nothing is returned both for a key that is not set and for settings that could not be read.
std::optional<QString> ChildStore::setting(qint64 childId, const QString &key)
{
    const std::optional<QHash<QString, QString>> all = settings(childId);
    if (!all || !all->contains(key))
        return std::nullopt;
    return all->value(key);
}

std::optional<QHash<QString, QString>> ChildStore::settings(qint64 childId)
{
    m_error.clear();
    m_details.clear();
    m_offline = false;
    if (inBackground()) {
        std::optional<QHash<QString, QString>> copy = rememberedCopy<QHash<QString, QString>>(
            [childId](RecordQueue &queue, QString *error) { return queue.rememberedSettings(childId, error); });
        // The copy is still returned when the link is away, now with m_offline set and the reason
        // in m_error. Without a copy m_offline stays false.
        m_offline = copy && m_link->isAway();
        if (m_offline)
            fail(m_link->awayReason(), m_link->awayDetails());
        return copy;
    }
    // Used in two places: when the connection cannot be had at all, and when it is lost while the
    // settings are being read.
    const auto remembered = [&] {
        return rememberedCopy<QHash<QString, QString>>(
            [childId](RecordQueue &queue, QString *error) { return queue.rememberedSettings(childId, error); });
    };
    if (!connected())
        return remembered();
    const ServerWatchdog::Call call = bounded();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT key, value FROM child_settings WHERE child_id = ?"));
    query.addBindValue(childId);
    if (!query.exec()) {
        // Has to run before the check of m_db.isOpen(), since it is this call that closes the
        // connection when the server is gone.
        failQuery(query, QStringLiteral("nie udało się odczytać ustawień"));
        // The server gone in the middle: the copy, as for a server away.
        if (isSchool() && !m_db.isOpen())
            return remembered();
        return std::nullopt;
    }
    QHash<QString, QString> all;
    while (query.next())
        all.insert(query.value(0).toString(), query.value(1).toString());
    if (isSchool() && m_queue) {
        QString ignored;  // only a help for a later day without the server
        m_queue->rememberSettings(childId, all, &ignored);
    }
    return all;
}

// For a school, success means that the record is in the local queue, whatever the server does; for
// the user's own database it means that the record is stored. The uuid returned is the given one,
// or the new one if none was given.
std::optional<QUuid> ChildStore::addRecord(const ExerciseRecord &given)
{
    m_error.clear();
    m_details.clear();
    if (given.childId <= 0 || given.sentence.isEmpty() || given.wrongArrangements < 0 || given.solveMs < 0) {
        fail(QStringLiteral("Zapis ćwiczenia jest niepełny."));
        return std::nullopt;
    }
    ExerciseRecord record = given;
    // Fixed before the record is first written, so a later repeat carries the same uuid and is
    // recognised instead of being stored twice.
    if (record.uuid.isNull())
        record.uuid = QUuid::createUuid();
    // The time is set now, not at sending, so a record that waits in the queue keeps the time at
    // which it was handed in.
    if (!record.when.isValid())
        record.when = QDateTime::currentDateTimeUtc();
    if (isSchool()) {
        if (!m_queue) {
            fail(m_openError.isEmpty() ? QStringLiteral("Kolejka wyników nie jest otwarta.") : m_openError,
                 m_openDetails);
            return std::nullopt;
        }
        // The records the link has sent leave in the same write.
        const QList<QUuid> sent = m_link ? m_link->takeSent() : QList<QUuid>();
        QString error;
        if (!m_queue->add(record, &error, sent)) {
            fail(error, m_queue->lastDetails());
            return std::nullopt;
        }
        // Safe in the queue: the server may well be out of reach now.
        if (m_link) {
            m_link->send();
        } else {
            // The outcome is ignored and its error cleared below: the record is already queued,
            // and a failed sending is simply tried again later.
            flushQueue();
            m_error.clear();
            m_details.clear();
        }
        return record.uuid;
    }
    if (!connected() || storeRecord(record) != Stored::Yes)
        return std::nullopt;
    return record.uuid;
}

// Stores a record in the user's own database in a transaction of its own,
// once: a record whose uuid is there already is left as it is, and one
// whose child has been removed is not stored.
ChildStore::Stored ChildStore::storeRecord(const ExerciseRecord &record)
{
    WriteTransaction transaction(m_db);
    if (!transaction.isActive()) {
        failTransaction(transaction);
        return Stored::Failed;
    }
    QSqlQuery query(m_db);
    // Asked separately so that a missing child gives ChildGone with its own message.
    query.prepare(QStringLiteral("SELECT 1 FROM children WHERE id = ?"));
    query.addBindValue(record.childId);
    if (!query.exec()) {
        failQuery(query, QStringLiteral("nie udało się zapisać wyniku"));
        return Stored::Failed;
    }
    if (!query.next()) {
        fail(QStringLiteral("Nie ma już takiego dziecka."));
        return Stored::ChildGone;
    }
    query.finish();
    // A uuid that is already there inserts nothing and raises no error, so storing a record again
    // also ends in Stored::Yes.
    query.prepare(QStringLiteral("INSERT INTO exercise_records (%1) VALUES (%2) ON CONFLICT (uuid) DO NOTHING")
                      .arg(QLatin1String(RecordColumns), QLatin1String(RecordPlaceholders)));
    bindRecord(query, record);
    if (!query.exec()) {
        failQuery(query, QStringLiteral("nie udało się zapisać wyniku"));
        return Stored::Failed;
    }
    if (!transaction.commit()) {
        failTransaction(transaction);
        return Stored::Failed;
    }
    return Stored::Yes;
}

// Sends one queued record to the school's server in one statement, one
// round trip (the statement is prepared once a connection): the child is
// found by its identity and the record stored once, and the answer says
// whether the child was there.
ChildStore::Stored ChildStore::sendRecord(const ExerciseRecord &record)
{
    const ServerWatchdog::Call call = bounded();
    // Kept from one record to the next. It is dropped wherever the connection is closed, so having
    // one means that it belongs to the present session.
    if (!m_sendQuery) {
        m_sendQuery = std::make_unique<QSqlQuery>(m_db);
        // The placeholders are three for ChildMatch, one for the record's uuid and eight for its
        // other fields; the child's number comes from the row found. The casts tell PostgreSQL the
        // type of each value. The answer is (1, 1) for a new record, (1, 0) for one stored before
        // and (0, 0) when the child is missing.
        const bool prepared = m_sendQuery->prepare(
            QStringLiteral("WITH child AS (SELECT id FROM children WHERE %1),"
                           " stored AS (INSERT INTO exercise_records (%2)"
                           "  SELECT CAST(? AS TEXT), child.id, CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS TEXT),"
                           "   CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS BIGINT),"
                           "   CAST(? AS TEXT) FROM child"
                           "  ON CONFLICT (uuid) DO NOTHING RETURNING 1)"
                           " SELECT (SELECT COUNT(*) FROM child), (SELECT COUNT(*) FROM stored)")
                .arg(QLatin1String(ChildMatch), QLatin1String(RecordColumns)));
        if (!prepared) {
            // Copied before reset() destroys the query it comes from.
            const QSqlError error = m_sendQuery->lastError();
            m_sendQuery.reset();
            failError(error, QStringLiteral("nie udało się wysłać wyniku"));
            return Stored::Failed;
        }
    }
    QSqlQuery &query = *m_sendQuery;
    bindChild(query, record.childUuid, record.childId);
    query.addBindValue(record.uuid.toString(QUuid::WithoutBraces));
    bindRecordFields(query, record);
    if (!query.exec() || !query.next()) {
        const QSqlError error = query.lastError();
        // A refusal concerns this record alone, so the connection and the prepared statement are
        // kept for the next one.
        if (classifyServerError(error) == ServerFailure::Refused) {
            query.finish();
            fail(QStringLiteral("Serwer szkoły nie przyjął wyniku."), systemWords(error));
            return Stored::Refused;
        }
        // May reach serverFailed(), which destroys m_sendQuery and leaves the reference "query"
        // dangling. That is why the error was copied above and why the query must not be used
        // after this call.
        failError(error, QStringLiteral("nie udało się wysłać wyniku"));
        return Stored::Failed;
    }
    // Only the first count decides: a record that was stored earlier counts as delivered, so it
    // can leave the queue.
    const bool childThere = query.value(0).toLongLong() > 0;
    query.finish();
    if (!childThere) {
        fail(QStringLiteral("Serwer szkoły nie zna dziecka tego wyniku (usunięte albo baza szkoły założona od nowa)."));
        return Stored::ChildGone;
    }
    return Stored::Yes;
}

// Sends the settings changed while a child played, each child's in one
// transaction; a change the server can never take (its child gone, values
// refused) is dropped. False when the server fails.
bool ChildStore::sendPendingChanges()
{
    QString error;
    const std::optional<QList<RecordQueue::PendingChange>> changes = m_queue->pendingChanges(&error);
    if (!changes)
        return fail(error, m_queue->lastDetails());
    for (const RecordQueue::PendingChange &change : *changes) {
        const ServerWatchdog::Call call = bounded();
        QSqlQuery query(m_db);
        WriteTransaction transaction(m_db);
        if (!transaction.isActive())
            return failTransaction(transaction);
        bool refused = false;
        // Selecting from children makes a missing child harmless: no row matches, nothing is
        // inserted, no error arises, and the change is taken off the queue below.
        query.prepare(QStringLiteral("INSERT INTO child_settings (child_id, key, value)"
                                     " SELECT id, CAST(? AS TEXT), CAST(? AS TEXT) FROM children WHERE %1"
                                     " ON CONFLICT (child_id, key) DO UPDATE SET value = excluded.value")
                          .arg(QLatin1String(ChildMatch)));
        const QString uuid = change.child.isNull() ? QStringLiteral("") : change.child.toString(QUuid::WithoutBraces);
        // Here the child's three values follow the key and value, because ChildMatch stands at the
        // end of the statement; in setSettings() the child comes first.
        if (!execForEachSetting(query, change.settings, {}, {uuid, uuid, change.childId})) {
            if (classifyServerError(query.lastError()) != ServerFailure::Refused)
                return failQuery(query, QStringLiteral("nie udało się wysłać ustawień"));
            refused = true;
        }
        // After a refused statement PostgreSQL rejects whatever else is sent in the same
        // transaction, so the library is not tried.
        if (change.library && !refused) {
            query.prepare(QStringLiteral("UPDATE children SET library = CAST(? AS TEXT) WHERE %1").arg(QLatin1String(ChildMatch)));
            query.addBindValue(textValue(*change.library));
            bindChild(query, change.child, change.childId);
            if (!query.exec()) {
                if (classifyServerError(query.lastError()) != ServerFailure::Refused)
                    return failQuery(query, QStringLiteral("nie udało się wysłać ustawień"));
                refused = true;
            }
        }
        query.finish();
        // A refused change is not committed, so none of its settings stay on the server.
        if (!refused && !transaction.commit())
            return failTransaction(transaction);
        // Removed only after the commit. If the program stops in between, the change is sent again
        // and writes the same values once more, whereas the opposite order could lose it.
        if (!m_queue->removePendingChange(change, &error))
            return fail(error, m_queue->lastDetails());
    }
    return true;
}

bool ChildStore::flushQueue()
{
    // With no list to fill, sendWaiting() itself takes the delivered records off the queue.
    return sendWaiting(nullptr, false);
}

// With a "sent" list, records named in it are skipped, newly delivered ones are added to it, and
// removing them from the queue is left to removeSent() or the next addRecord(). Without one they
// are removed here. "setAside", if given, counts the records set aside in this run.
bool ChildStore::sendWaiting(QList<QUuid> *sent, bool retrySetAside, int *setAside)
{
    m_error.clear();
    m_details.clear();
    if (setAside)
        *setAside = 0;
    if (!isSchool())
        return true;
    if (!m_queue)
        return fail(m_openError.isEmpty() ? QStringLiteral("Kolejka wyników nie jest otwarta.") : m_openError,
                    m_openDetails);
    if (inBackground()) {
        // Only prompts the link. The result says whether the queue is empty at this moment, so
        // false here often just means that sending is still under way; a size that could not be
        // read gives false too.
        m_link->send();
        return queuedRecords() == 0;
    }
    QString error;
    const std::optional<QList<ExerciseRecord>> waiting = m_queue->waiting(&error, retrySetAside);
    const std::optional<QList<RecordQueue::PendingChange>> changes = m_queue->pendingChanges(&error);
    if (!waiting || !changes)
        return fail(error, m_queue->lastDetails());
    const auto alreadySent = [sent](const ExerciseRecord &record) { return sent && sent->contains(record.uuid); };
    // Nothing new to send, so the server is not contacted. An empty list of records also passes
    // this test.
    if (changes->isEmpty() && std::all_of(waiting->cbegin(), waiting->cend(), alreadySent))
        return true;
    // Changes go before records, and if they cannot be sent, no record is tried.
    if (!connected() || !sendPendingChanges())
        return false;
    QList<QUuid> stored;
    bool complete = true;
    for (const ExerciseRecord &record : *waiting) {
        if (alreadySent(record))
            continue;
        const Stored result = sendRecord(record);
        if (result == Stored::Yes) {
            stored << record.uuid;
            continue;
        }
        // With three records waiting and the second failing, the first is still counted as
        // delivered, while the second and third stay for the next run.
        if (result == Stored::Failed) {
            // The server, not the record: the rest waits for the next try.
            complete = false;
            break;
        }
        // A record the server will never take: set aside with the reason,
        // and the ones after it go on.
        QString ignored;
        // m_error and m_details still hold what sendRecord() said about this record, so they are
        // stored as its reason before the next one can overwrite them.
        m_queue->setAside(record.uuid, m_error, m_details, &ignored);
        if (setAside)
            ++*setAside;
    }
    const QString failure = m_error;
    const QString failureDetails = m_details;
    // Done even after a run that broke off, so records already delivered are not sent again next
    // time.
    if (sent) {
        *sent += stored;
    } else if (!m_queue->remove(stored, &error)) {
        return fail(error, m_queue->lastDetails());
    }
    if (!complete)
        return fail(failure, failureDetails);
    // Records set aside on the way left their reasons here, yet the run as a whole succeeded.
    m_error.clear();
    m_details.clear();
    return true;
}

bool ChildStore::removeSent(const QList<QUuid> &sent)
{
    QString error;
    return !m_queue || m_queue->remove(sent, &error) || fail(error, m_queue->lastDetails());
}

int ChildStore::queuedRecords()
{
    if (!isSchool() || !m_queue)
        return 0;
    const int size = m_queue->size();
    // With 5 records in the queue, 2 of them delivered by the link but not yet removed, 3 are left
    // to send. A negative size stands for a failed read and is passed on as it is, so callers must
    // test for it.
    return size < 0 ? size : std::max(0, size - (m_link ? m_link->sentNotRemoved() : 0));
}

// The user's own database, or a store without a queue, gives an empty list; nullopt is kept for a
// queue that could not be read.
std::optional<QList<RecordQueue::SetAside>> ChildStore::setAsideRecords()
{
    if (!isSchool() || !m_queue)
        return QList<RecordQueue::SetAside>();
    QString error;
    std::optional<QList<RecordQueue::SetAside>> found = m_queue->setAsideRecords(&error);
    if (!found)
        fail(error, m_queue->lastDetails());
    return found;
}

// Newest first, with the higher id first among records of the same time so that the order is
// fixed. A limit of 0 or less returns every record of the child.
std::optional<QList<ExerciseRecord>> ChildStore::records(qint64 childId, int limit)
{
    m_error.clear();
    m_details.clear();
    if (!connected())
        return std::nullopt;
    const ServerWatchdog::Call call = bounded();
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    QString statement = QStringLiteral("SELECT %1 FROM exercise_records WHERE child_id = ?"
                                       " ORDER BY done_at DESC, id DESC")
                            .arg(QLatin1String(RecordColumns));
    if (limit > 0)
        statement += QStringLiteral(" LIMIT %1").arg(limit);
    query.prepare(statement);
    query.addBindValue(childId);
    if (!query.exec()) {
        failQuery(query, QStringLiteral("nie udało się odczytać wyników"));
        return std::nullopt;
    }
    QList<ExerciseRecord> found;
    while (query.next())
        found << readRecord(query);
    return found;
}

std::optional<QByteArray> ChildStore::recordsCsv(qint64 childId)
{
    std::optional<QList<ExerciseRecord>> all = records(childId, 0);
    if (!all)
        return std::nullopt;
    // records() gives the newest first; the table is written from the oldest on.
    std::reverse(all->begin(), all->end());
    return recordsToCsv(*all);
}

// "error" must point to a string, as it is written without a check, while "details" may be null.
// The store comes without a link, so its calls wait for the server themselves. The caller owns it,
// and on failure the texts are copied out before it is destroyed.
std::unique_ptr<ChildStore> openChildStore(const QString &configFile, QString *error, QString *details)
{
    const std::optional<StorageLocation> location = chooseStorageLocation(configFile, error);
    if (!location)
        return nullptr;
    auto store = std::make_unique<ChildStore>(*location);
    if (!store->open()) {
        *error = store->errorString();
        if (details)
            *details = store->errorDetails();
        return nullptr;
    }
    return store;
}

} // namespace zd
