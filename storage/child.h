#pragma once
// A child who plays under their own name.

#include <QDateTime>
#include <QString>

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

} // namespace zd
