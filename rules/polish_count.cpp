/*
 * Picks the noun form by the number's last two digits, so 22 takes `few` but 112 takes `many`.
 */
#include "polish_count.h"

namespace zd {

QString countOf(int n, const char *one, const char *few, const char *many)
{
    const int tens = n % 100;
    const int units = n % 10;
    const char *form = many;
    if (n == 1)
        form = one;
    else if (units >= 2 && units <= 4 && (tens < 12 || tens > 14))
        form = few;
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(form));
}

}  // namespace zd
