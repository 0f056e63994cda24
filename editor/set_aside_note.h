#pragma once
// What an adult is told of the records a school's server would not take,
// which wait on this computer (the children window, "postepy").

#include "record_queue.h"

#include <QList>
#include <QString>

namespace zd {

// "2 wyniki czekają: serwer ich nie przyjął. " and the first one's reason;
// empty when there is none.
QString setAsideNote(const QList<RecordQueue::SetAside> &aside);

// One line of a record set aside: when, the sentence, the reason and the
// server's own words.
QString setAsideLine(const RecordQueue::SetAside &one);

} // namespace zd
