/*
 * Fills a Child by column position from the row the caller has already stepped the query to.
 */
#include "child.h"

#include "exercise_record.h"

#include <QSqlQuery>
#include <QVariant>

namespace zd {

Child readChild(const QSqlQuery &query)
{
    Child child;
    child.id = query.value(0).toLongLong();
    child.name = query.value(1).toString();
    child.picture = query.value(2).toString();
    child.library = query.value(3).toString();
    child.created = timeFromStored(query.value(4).toString());
    // Text that is no UUID gives a null one, without an error.
    child.uuid = QUuid::fromString(query.value(5).toString());
    return child;
}

} // namespace zd
