/*
 * Words the Polish notice about refused results: a summary that quotes only the first reason, and
 * a line for one record.
 */
#include "set_aside_note.h"

#include "polish_count.h"

namespace zd {

QString setAsideNote(const QList<RecordQueue::SetAside> &aside)
{
    if (aside.isEmpty())
        return {};
    return QStringLiteral("%1: serwer %2 nie przyjął. %3")
        .arg(countOf(int(aside.size()), "wynik czeka", "wyniki czekają", "wyników czeka"),
             aside.size() == 1 ? QStringLiteral("go") : QStringLiteral("ich"), aside.first().reason);
}

QString setAsideLine(const RecordQueue::SetAside &one)
{
    // All four values go into one arg() call, so a "%3" inside a sentence stays as typed;
    // trimmed() drops the space left by empty details.
    return QStringLiteral("%1 „%2”: %3 %4")
        .arg(one.record.when.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")), one.record.sentence, one.reason,
             one.details)
        .trimmed();
}

} // namespace zd
