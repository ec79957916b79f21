/*
 * Reads the column defaults of one table of the current database from information_schema. Only
 * defaults that are plain values are kept, without their quotes.
 */
#include "SutunVarsayilanlari.h"

#include "Db.h"

#include <QSqlQuery>

bool sutunVarsayilanlari(const Db& db, const QString& tablo, QHash<QString, QVariant>* varsayilanlar,
                         QString* hata) {
    // The map is cleared first, so it stays empty when the lookup fails.
    varsayilanlar->clear();
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("select COLUMN_NAME, COLUMN_DEFAULT from information_schema.COLUMNS "
                                "where TABLE_SCHEMA=database() and TABLE_NAME=?"),
                 {tablo}, hata))
        return false;
    while (q.next()) {
        if (q.value(1).isNull()) continue;
        QString v = q.value(1).toString();
        // Skips a default written as NULL and any value holding "(", such as a function call.
        if (v.compare(QStringLiteral("NULL"), Qt::CaseInsensitive) == 0 || v.contains(QLatin1Char('('))) continue;
        // A quoted default loses its quotes, and doubled quotes inside it are undone: 'O''Neil'
        // becomes O'Neil. An unquoted current_timestamp is skipped.
        if (v.size() >= 2 && v.startsWith(QLatin1Char('\'')) && v.endsWith(QLatin1Char('\'')))
            v = v.mid(1, v.size() - 2).replace(QStringLiteral("''"), QStringLiteral("'"));
        else if (v.compare(QStringLiteral("current_timestamp"), Qt::CaseInsensitive) == 0)
            continue;
        // This test runs after the quotes are removed, so a quoted '0000-00-00 00:00:00' is
        // skipped as well.
        if (v.startsWith(QStringLiteral("0000-00-00"))) continue;
        varsayilanlar->insert(q.value(0).toString().toLower(), v);
    }
    return true;
}
