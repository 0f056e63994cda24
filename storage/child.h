#pragma once
// A child who plays under their own name.

#include <QDateTime>
#include <QString>
#include <QUuid>

class QSqlQuery;

namespace zd {

struct Child
{
    qint64 id = 0;
    QString name;     // NFC
    QString picture;  // a colour "#rrggbb" or the name of a bundled drawing
    QString library;  // the child's picture library folder; empty: the user's own
    QDateTime created;  // UTC
    // Made when the child is added and kept for good: what a record waiting
    // on a computer names its child by (the id may differ after the
    // school's database is made again or restored).
    QUuid uuid;

    friend bool operator==(const Child &, const Child &) = default;
};

// The columns a child is read from, in the order readChild() reads them.
inline constexpr char ChildColumns[] = "id, name, picture, library, created, uuid";
// The child in the query's current row.
Child readChild(const QSqlQuery &query);

} // namespace zd
