#pragma once
// The records that wait for a school's server: a small SQLite file of the
// user's, written before a record is sent and cleared of it only once the
// server has committed it.

#include "exercise_record.h"

#include <QList>
#include <QString>

#include <optional>

namespace zd {

class RecordQueue
{
public:
    explicit RecordQueue(const QString &file);
    ~RecordQueue();
    RecordQueue(const RecordQueue &) = delete;
    RecordQueue &operator=(const RecordQueue &) = delete;

    // Opens the file, making it when there is none. False, with a Polish
    // reason in *error, when it cannot be.
    bool open(QString *error);

    // Keeps a record until remove(); once per uuid (the same record added
    // again is kept once).
    bool add(const ExerciseRecord &record, QString *error);
    // The records waiting, oldest first.
    std::optional<QList<ExerciseRecord>> waiting(QString *error);
    bool remove(const QUuid &uuid, QString *error);
    // How many records wait; -1 when the file cannot be read.
    int size();

private:
    QString m_file;
    QString m_connection;
    bool m_open = false;
};

} // namespace zd
