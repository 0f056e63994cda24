#include "record_queue.h"

#include "connection.h"

#include <QSqlError>
#include <QSqlQuery>

namespace zd {

namespace {

QString queueError(const QSqlQuery &query)
{
    return QStringLiteral("Nie można zapisać kolejki wyników czekających na bazę danych szkoły: %1")
        .arg(query.lastError().text());
}

} // namespace

RecordQueue::RecordQueue(const QString &file)
    : m_file(file)
    , m_connection(QStringLiteral("zd-queue-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

RecordQueue::~RecordQueue()
{
    removeConnection(m_connection);
}

bool RecordQueue::open(QString *error)
{
    if (!openSqliteFile(m_connection, m_file, error))
        return false;
    QSqlDatabase db = QSqlDatabase::database(m_connection);
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS waiting_records ("
                                   " seq INTEGER PRIMARY KEY AUTOINCREMENT,"
                                   " uuid TEXT NOT NULL UNIQUE,"
                                   " child_id INTEGER NOT NULL,"
                                   " done_at TEXT NOT NULL,"
                                   " sentence TEXT NOT NULL,"
                                   " outcome TEXT NOT NULL,"
                                   " wrong_arrangements INTEGER NOT NULL,"
                                   " written_hint INTEGER NOT NULL,"
                                   " spoken_hint INTEGER NOT NULL,"
                                   " solve_ms INTEGER NOT NULL,"
                                   " placement TEXT NOT NULL)"))) {
        *error = queueError(query);
        return false;
    }
    m_open = true;
    return true;
}

bool RecordQueue::add(const ExerciseRecord &record, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("INSERT INTO waiting_records (%1) VALUES (%2) ON CONFLICT (uuid) DO NOTHING")
                      .arg(QLatin1String(RecordColumns), QLatin1String(RecordPlaceholders)));
    bindRecord(query, record);
    if (!query.exec()) {
        *error = queueError(query);
        return false;
    }
    return true;
}

std::optional<QList<ExerciseRecord>> RecordQueue::waiting(QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral("SELECT %1 FROM waiting_records ORDER BY seq").arg(QLatin1String(RecordColumns)))) {
        *error = queueError(query);
        return std::nullopt;
    }
    QList<ExerciseRecord> records;
    while (query.next())
        records << readRecord(query);
    return records;
}

bool RecordQueue::remove(const QUuid &uuid, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(m_connection));
    query.prepare(QStringLiteral("DELETE FROM waiting_records WHERE uuid = ?"));
    query.addBindValue(uuid.toString(QUuid::WithoutBraces));
    if (!query.exec()) {
        *error = queueError(query);
        return false;
    }
    return true;
}

int RecordQueue::size()
{
    if (!m_open)
        return -1;
    QSqlQuery query(QSqlDatabase::database(m_connection));
    if (!query.exec(QStringLiteral("SELECT COUNT(*) FROM waiting_records")) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace zd
