/*
 * Joins name=value pairs with " and ": a single pair gives "(X=1)", and an empty list gives "".
 */
#include "DetayKosulu.h"

#include <QStringList>

QString DetayKosulu(const QList<QPair<const char*, int>>& alanlar) {
    QStringList l;
    for (const auto& [alan, deger] : alanlar) l << QStringLiteral("(%1=%2)").arg(QLatin1String(alan)).arg(deger);
    return l.join(QStringLiteral(" and "));
}
