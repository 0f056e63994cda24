#pragma once
// The records that wait for a school's server: a small SQLite file of the
// user's, written before a record is sent and cleared of it only once the
// server has committed it. The same file remembers the school's children
// and their settings as last read from the server, so that a child can
// still play under their own name while the server cannot be reached.

#include "child.h"
#include "exercise_record.h"

#include <QHash>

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

    // The children as last read from the server, in place of those
    // remembered before (with the settings of children no longer there).
    bool rememberChildren(const QList<Child> &children, QString *error);
    std::optional<QList<Child>> rememberedChildren(QString *error);
    // A child's settings as last read from the server.
    bool rememberSettings(qint64 childId, const QHash<QString, QString> &settings, QString *error);
    std::optional<QHash<QString, QString>> rememberedSettings(qint64 childId, QString *error);

private:
    QString m_file;
    QString m_connection;
    bool m_open = false;
};

} // namespace zd
