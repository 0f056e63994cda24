#pragma once
// A child who plays under their own name.

#include <QDateTime>
#include <QString>

class QSqlQuery;

namespace zd {

struct Child
{
    qint64 id = 0;
    QString name;     // NFC
    QString picture;  // a colour "#rrggbb" or the name of a bundled drawing
    QString library;  // the child's picture library folder; empty: the user's own
    QDateTime created;  // UTC

    friend bool operator==(const Child &, const Child &) = default;
};

// The columns a child is read from, in the order readChild() reads them.
inline constexpr char ChildColumns[] = "id, name, picture, library, created";
// The child in the query's current row.
Child readChild(const QSqlQuery &query);

} // namespace zd
