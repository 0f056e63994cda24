#pragma once
// The records that wait for a school's server: a small SQLite file of the
// user's, written before a record is sent and cleared of it only once the
// server has committed it. A record the server refuses for what it holds
// (not for being away) is set aside in the file with the server's reason,
// never lost, so that the records after it go on. The same file is the
// local copy of the school's class: every child and every child's settings
// as last read from the server, so that a child can still play under
// their own name while the server cannot be reached; and it keeps the
// settings an adult changed while a child played until the server has
// them.
//
// One object belongs to the thread that opened it; several objects (the
// interface thread's and the school link's) may have the same file open.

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

    // Opens the file, making it when there is none and bringing an older
    // program's file up to date. A damaged file is kept aside (renamed,
    // never deleted) and a new one made: notice() then says so. False,
    // with a Polish reason in *error, when it cannot be opened.
    bool open(QString *error);
    // What became of a damaged file at open(), in Polish; empty when
    // nothing happened. noticeDetails(): SQLite's own words.
    QString notice() const { return m_notice; }
    QString noticeDetails() const { return m_noticeDetails; }
    QString fileName() const { return m_file; }
    // SQLite's own words of the last failure, for "Szczegóły".
    QString lastDetails() const { return m_details; }

    // Keeps a record until remove(); once per uuid (the same record added
    // again is kept once). The records named in `sent` (the server has
    // them) leave in the same transaction: the file is written once per
    // record.
    bool add(const ExerciseRecord &record, QString *error, const QList<QUuid> &sent = {});
    // The records waiting, oldest first; with `withSetAside`, also those
    // set aside.
    std::optional<QList<ExerciseRecord>> waiting(QString *error, bool withSetAside = false);
    bool remove(const QUuid &uuid, QString *error);
    bool remove(const QList<QUuid> &uuids, QString *error);
    // How many records wait to be sent (not those set aside); -1 when the
    // file cannot be read.
    int size();

    // A record the server refused for its content, with the reason in
    // Polish and the server's own words.
    struct SetAside
    {
        ExerciseRecord record;
        QString reason;
        QString details;
    };
    bool setAside(const QUuid &uuid, const QString &reason, const QString &details, QString *error);
    std::optional<QList<SetAside>> setAsideRecords(QString *error);

    // The class as last read from the server (every child and every
    // child's settings), in place of the one remembered before.
    bool rememberClass(const QList<Child> &children, const QHash<qint64, QHash<QString, QString>> &settings,
                       QString *error);
    std::optional<QList<Child>> rememberedChildren(QString *error);
    // A child's settings as last read from the server, with the changes
    // that wait for it laid over them.
    bool rememberSettings(qint64 childId, const QHash<QString, QString> &settings, QString *error);
    std::optional<QHash<QString, QString>> rememberedSettings(qint64 childId, QString *error);
    // The settings and library of one child in the remembered copy, as
    // the server will have them once a pending change is sent.
    bool rememberChange(qint64 childId, const QHash<QString, QString> &settings, const std::optional<QString> &library,
                        QString *error);

    // A change of a child's settings (and library) made while the child
    // played, to be sent to the server; the remembered copy shows it at
    // once.
    struct PendingChange
    {
        QUuid child;
        qint64 childId = 0;
        QHash<QString, QString> settings;
        std::optional<QString> library;
    };
    bool addPendingChange(const PendingChange &change, QString *error);
    std::optional<QList<PendingChange>> pendingChanges(QString *error);
    // Removes what was sent of a change; a value changed again meanwhile
    // stays to be sent.
    bool removePendingChange(const PendingChange &sent, QString *error);

private:
    bool makeTables(QString *error);

    QString m_file;
    QString m_connection;
    bool m_open = false;
    QString m_notice;
    QString m_noticeDetails;
    QString m_details;
};

} // namespace zd
