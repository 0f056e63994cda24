#pragma once
// The school's server, reached from a thread of its own with a connection
// of its own, so that the program's windows never wait for it. The link
// sends the records that wait in the local queue (and the settings an
// adult changed while a child played), keeps the local copy of the class
// up to date, and reads a child's records when asked. After one failure
// it counts the server as away and tries again in the background every
// retryInterval(), never on a child's click; it says so with away() and
// back().
//
// Made and used on one thread (the interface thread); its work runs on its
// own.

#include "exercise_record.h"
#include "location.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QUuid>

#include <chrono>
#include <memory>

class QThread;

namespace zd {

class SchoolWork;
struct SchoolShared;

class SchoolLink : public QObject
{
    Q_OBJECT
public:
    explicit SchoolLink(const StorageLocation &location, QObject *parent = nullptr);
    // Ends the link's work: a call to the server in progress is abandoned
    // at once (the records it was sending stay in the queue for the next
    // time); a connection being made ends within its connect_timeout.
    ~SchoolLink() override;

    // Starts the thread, which connects, reads the class into the local
    // copy and sends what waits. True when the class was read within
    // `bound`; otherwise the link counts the server as away until its
    // work says otherwise.
    bool start(std::chrono::milliseconds bound);

    bool isAway() const { return m_away; }
    // Why, in Polish; and the system's own words for "Szczegóły".
    QString awayReason() const { return m_reason; }
    QString awayDetails() const { return m_details; }

    // Sends what waits, now, unless the server is counted away (then the
    // next try in the background sends it).
    void send();
    // Reads a child's newest records (recordsRead); while the server is
    // away, once it is back.
    void readRecords(qint64 childId, int limit);
    // The program's own connection failed: the server is counted away and
    // tried again in the background.
    void reportAway(const QString &reason, const QString &details);

    // The records the server has committed since the last call, which
    // leave the queue with the next record written to it.
    QList<QUuid> takeSent();
    // Records the link has sent and the queue still holds.
    int sentNotRemoved() const;

    std::chrono::milliseconds retryInterval() const { return m_retryInterval; }
    void setRetryInterval(std::chrono::milliseconds interval);

signals:
    void away(const QString &reason, const QString &details);
    void back();
    // The local copy of the class was read again from the server.
    void classRead();
    // A round of sending ended; `waiting` records are still to be sent.
    void sendingDone(int waiting);
    // Records the server refused for their content were set aside.
    void recordsSetAside(int count);
    void recordsRead(qint64 childId, const QList<zd::ExerciseRecord> &records);

private:
    void workState(bool away, const QString &reason, const QString &details);

    StorageLocation m_location;
    std::shared_ptr<SchoolShared> m_shared;
    QThread *m_thread = nullptr;
    SchoolWork *m_work = nullptr;
    bool m_away = false;
    QString m_reason;
    QString m_details;
    std::chrono::milliseconds m_retryInterval{20'000};
};

} // namespace zd
