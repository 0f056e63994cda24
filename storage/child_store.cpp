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

#include <algorithm>

namespace zd {

namespace {

// A colour "#rrggbb", or a drawing's name: letters, digits and "-".
bool isPicture(const QString &picture)
{
    static const QRegularExpression pattern(QStringLiteral("^(#[0-9a-fA-F]{6}|[\\w-]+)$"),
                                            QRegularExpression::UseUnicodePropertiesOption);
    return pattern.match(picture).hasMatch();
}

} // namespace

const QStringList &childColours()
{
    static const QStringList colours{QStringLiteral("#e53935"), QStringLiteral("#fb8c00"), QStringLiteral("#fdd835"),
                                     QStringLiteral("#43a047"), QStringLiteral("#1e88e5"), QStringLiteral("#8e24aa")};
    return colours;
}

QString childColourInTurn(int count)
{
    return childColours().at(qsizetype(std::max(count, 0)) % childColours().size());
}

ChildStore::ChildStore(const StorageLocation &location)
    : m_location(location)
    , m_connection(QStringLiteral("zd-children-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

ChildStore::~ChildStore()
{
    m_db = QSqlDatabase();
    removeConnection(m_connection);
}

bool ChildStore::fail(const QString &reason)
{
    m_error = reason;
    return false;
}

bool ChildStore::failQuery(const QSqlQuery &query)
{
    return fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(query.lastError().text()));
}

bool ChildStore::open()
{
    m_error.clear();
    if (m_db.isValid())
        return connected();
    if (!isSchool()) {
        if (!openSqliteFile(m_connection, m_location.sqliteFile, &m_error))
            return false;
        m_db = QSqlDatabase::database(m_connection);
        m_schemaReady = migrateSchema(m_db, &m_error);
        return m_schemaReady;
    }
    m_queue = std::make_unique<RecordQueue>(m_location.queueFile);
    if (!m_queue->open(&m_error))
        return false;
    m_db = addPostgresConnection(m_connection, *m_location.server);
    return connected();
}

// Whether the connection works, making it again when it was lost (a
// server restarted) and bringing the tables up to date on the first one.
bool ChildStore::connected()
{
    if (!m_db.isValid())
        return fail(QStringLiteral("Baza danych dzieci nie jest otwarta."));
    if (isSchool()) {
        if (m_db.isOpen() && !QSqlQuery(m_db).exec(QStringLiteral("SELECT 1")))
            m_db.close();
        if (!m_db.isOpen() && !openPostgres(m_db, *m_location.server, &m_error))
            return false;
    }
    if (!m_schemaReady)
        m_schemaReady = migrateSchema(m_db, &m_error);
    return m_schemaReady;
}

std::optional<QString> ChildStore::checkedName(const QString &name)
{
    QString reason;
    const std::optional<QString> checked = checkChildName(name, &reason);
    if (!checked)
        fail(reason);
    return checked;
}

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
    WriteTransaction transaction(m_db);
    if (!transaction.isActive()) {
        fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
        return std::nullopt;
    }
    if (const std::optional<Child> other = findChild(*checked)) {
        fail(QStringLiteral("Dziecko o imieniu „%1” już jest.").arg(printableText(other->name)));
        return std::nullopt;
    }
    if (!m_error.isEmpty())
        return std::nullopt;
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("INSERT INTO children (name, picture, library, created)"
                                 " VALUES (?, ?, ?, ?) RETURNING %1")
                      .arg(QLatin1String(ChildColumns)));
    query.addBindValue(*checked);
    query.addBindValue(picture);
    query.addBindValue(textValue(library));
    query.addBindValue(storedTime(QDateTime::currentDateTimeUtc()));
    if (!query.exec() || !query.next()) {
        failQuery(query);
        return std::nullopt;
    }
    const Child child = readChild(query);
    query.finish();
    if (!transaction.commit()) {
        fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
        return std::nullopt;
    }
    return child;
}

bool ChildStore::updateChild(qint64 childId, const char *column, const QString &value)
{
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("UPDATE children SET %1 = ? WHERE id = ?").arg(QLatin1String(column)));
    query.addBindValue(textValue(value));
    query.addBindValue(childId);
    if (!query.exec())
        return failQuery(query);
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
    WriteTransaction transaction(m_db);
    if (!transaction.isActive())
        return fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
    const std::optional<Child> other = findChild(*checked);
    if (!m_error.isEmpty())
        return false;
    if (other && other->id != childId)
        return fail(QStringLiteral("Dziecko o imieniu „%1” już jest.").arg(printableText(other->name)));
    if (!updateChild(childId, "name", *checked))
        return false;
    if (!transaction.commit())
        return fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
    return true;
}

bool ChildStore::setChildPicture(qint64 childId, const QString &picture)
{
    m_error.clear();
    if (!isPicture(picture))
        return fail(QStringLiteral("Obrazek dziecka musi być kolorem #rrggbb albo nazwą rysunku."));
    return connected() && updateChild(childId, "picture", picture);
}

bool ChildStore::setChildLibrary(qint64 childId, const QString &library)
{
    m_error.clear();
    return connected() && updateChild(childId, "library", library);
}

bool ChildStore::removeChild(qint64 childId)
{
    m_error.clear();
    if (!connected())
        return false;
    WriteTransaction transaction(m_db);
    if (!transaction.isActive())
        return fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
    QSqlQuery query(m_db);
    for (const char *table : {"child_settings", "exercise_records", "children"}) {
        query.prepare(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                          .arg(QLatin1String(table),
                               QLatin1String(qstrcmp(table, "children") == 0 ? "id" : "child_id")));
        query.addBindValue(childId);
        if (!query.exec())
            return failQuery(query);
    }
    if (query.numRowsAffected() != 1)
        return fail(QStringLiteral("Nie ma już takiego dziecka."));
    if (!transaction.commit())
        return fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
    return true;
}

namespace {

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

std::optional<QList<Child>> ChildStore::children()
{
    m_error.clear();
    m_offline = false;
    if (!connected()) {
        // A school's server out of reach: the children as last read from it.
        std::optional<QList<Child>> remembered = rememberedCopy<QList<Child>>(
            [](RecordQueue &queue, QString *error) { return queue.rememberedChildren(error); });
        if (!remembered || remembered->isEmpty()) {
            m_offline = false;
            return std::nullopt;
        }
        sortByPolishName(*remembered);
        return remembered;
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM children").arg(QLatin1String(ChildColumns)))) {
        failQuery(query);
        return std::nullopt;
    }
    QList<Child> all;
    while (query.next())
        all << readChild(query);
    sortByPolishName(all);
    if (isSchool() && m_queue) {
        QString ignored;  // only a help for a later day without the server
        m_queue->rememberChildren(all, &ignored);
    }
    return all;
}

std::optional<Child> ChildStore::findChild(const QString &name)
{
    m_error.clear();
    if (!connected())
        return std::nullopt;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT %1 FROM children WHERE name = ?").arg(QLatin1String(ChildColumns)));
    query.addBindValue(name.trimmed().normalized(QString::NormalizationForm_C));
    if (!query.exec()) {
        failQuery(query);
        return std::nullopt;
    }
    if (query.next())
        return readChild(query);
    // The child whose name differs only in letter case or form ("ola").
    if (!query.exec(QStringLiteral("SELECT %1 FROM children").arg(QLatin1String(ChildColumns)))) {
        failQuery(query);
        return std::nullopt;
    }
    while (query.next()) {
        if (sameChildName(query.value(1).toString(), name))
            return readChild(query);
    }
    return std::nullopt;
}

bool ChildStore::setSetting(qint64 childId, const QString &key, const QString &value)
{
    return setSettings(childId, {{key, value}});
}

bool ChildStore::setSettings(qint64 childId, const QHash<QString, QString> &settings)
{
    m_error.clear();
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        if (it.key().isEmpty())
            return fail(QStringLiteral("Nazwa ustawienia nie może być pusta."));
    }
    if (!connected())
        return false;
    // The query outlives the transaction: a failed one is rolled back
    // before its statement is freed (PostgreSQL refuses anything else
    // in an aborted transaction).
    QSqlQuery query(m_db);
    WriteTransaction transaction(m_db);
    if (!transaction.isActive())
        return fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
    query.prepare(QStringLiteral("INSERT INTO child_settings (child_id, key, value) VALUES (?, ?, ?)"
                                 " ON CONFLICT (child_id, key) DO UPDATE SET value = excluded.value"));
    for (auto it = settings.cbegin(); it != settings.cend(); ++it) {
        query.addBindValue(childId);
        query.addBindValue(it.key());
        query.addBindValue(textValue(it.value()));
        if (!query.exec())
            return failQuery(query);
    }
    if (!transaction.commit())
        return fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
    return true;
}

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
    m_offline = false;
    if (!connected()) {
        return rememberedCopy<QHash<QString, QString>>(
            [childId](RecordQueue &queue, QString *error) { return queue.rememberedSettings(childId, error); });
    }
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    query.prepare(QStringLiteral("SELECT key, value FROM child_settings WHERE child_id = ?"));
    query.addBindValue(childId);
    if (!query.exec()) {
        failQuery(query);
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

std::optional<QUuid> ChildStore::addRecord(const ExerciseRecord &given)
{
    m_error.clear();
    if (given.childId <= 0 || given.sentence.isEmpty() || given.wrongArrangements < 0 || given.solveMs < 0) {
        fail(QStringLiteral("Zapis ćwiczenia jest niepełny."));
        return std::nullopt;
    }
    ExerciseRecord record = given;
    if (record.uuid.isNull())
        record.uuid = QUuid::createUuid();
    if (!record.when.isValid())
        record.when = QDateTime::currentDateTimeUtc();
    if (isSchool()) {
        if (!m_queue || !m_queue->add(record, &m_error))
            return std::nullopt;
        // Safe in the queue: the server may well be out of reach now.
        flushQueue();
        m_error.clear();
        return record.uuid;
    }
    if (!connected() || storeRecord(record) != Stored::Yes)
        return std::nullopt;
    return record.uuid;
}

// Stores a record in the database in a transaction of its own, once: a
// record whose uuid is there already is left as it is, and one whose child
// has been removed is not stored.
ChildStore::Stored ChildStore::storeRecord(const ExerciseRecord &record)
{
    WriteTransaction transaction(m_db);
    if (!transaction.isActive()) {
        fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
        return Stored::Failed;
    }
    QSqlQuery query(m_db);
    query.prepare(QStringLiteral("SELECT 1 FROM children WHERE id = ?"));
    query.addBindValue(record.childId);
    if (!query.exec()) {
        failQuery(query);
        return Stored::Failed;
    }
    if (!query.next()) {
        fail(QStringLiteral("Nie ma już takiego dziecka."));
        return Stored::ChildGone;
    }
    query.finish();
    query.prepare(QStringLiteral("INSERT INTO exercise_records (%1) VALUES (%2) ON CONFLICT (uuid) DO NOTHING")
                      .arg(QLatin1String(RecordColumns), QLatin1String(RecordPlaceholders)));
    bindRecord(query, record);
    if (!query.exec()) {
        failQuery(query);
        return Stored::Failed;
    }
    if (!transaction.commit()) {
        fail(QStringLiteral("Błąd bazy danych dzieci: %1").arg(transaction.errorText()));
        return Stored::Failed;
    }
    return Stored::Yes;
}

bool ChildStore::flushQueue()
{
    m_error.clear();
    if (!isSchool())
        return true;
    if (!m_queue)
        return fail(QStringLiteral("Baza danych dzieci nie jest otwarta."));
    const std::optional<QList<ExerciseRecord>> waiting = m_queue->waiting(&m_error);
    if (!waiting)
        return false;
    if (waiting->isEmpty())
        return true;
    if (!connected())
        return false;
    for (const ExerciseRecord &record : *waiting) {
        // A record of a removed child has nowhere to go; anything else
        // waits for the next try.
        const Stored stored = storeRecord(record);
        if (stored == Stored::Failed)
            return false;
        m_error.clear();
        if (!m_queue->remove(record.uuid, &m_error))
            return false;
    }
    return true;
}

int ChildStore::queuedRecords()
{
    return isSchool() && m_queue ? m_queue->size() : 0;
}

std::optional<QList<ExerciseRecord>> ChildStore::records(qint64 childId, int limit)
{
    m_error.clear();
    if (!connected())
        return std::nullopt;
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
        failQuery(query);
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
    std::reverse(all->begin(), all->end());
    return recordsToCsv(*all);
}

std::unique_ptr<ChildStore> openChildStore(const QString &configFile, QString *error)
{
    const std::optional<StorageLocation> location = chooseStorageLocation(configFile, error);
    if (!location)
        return nullptr;
    auto store = std::make_unique<ChildStore>(*location);
    if (!store->open()) {
        *error = store->errorString();
        return nullptr;
    }
    return store;
}

} // namespace zd
