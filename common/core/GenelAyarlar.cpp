/*
 * Reads a setting from genel_ayarlar and writes the default back when the row is missing or its
 * value is unusable. oku reads a single column; calistir turns every failing statement into
 * SqlFailure, naming the key, so a get-or-create call either returns a value or throws.
 */
#include "GenelAyarlar.h"

#include "Db.h"

#include <QSqlQuery>

namespace {
// Runs one statement of the get-or-create steps; a failure becomes SqlFailure.
void calistir(const Db& db, QSqlQuery& q, const QString& sql, const QVariantList& binds,
              const QString& alan) {
    QString hata;
    if (!db.exec(q, sql, binds, &hata))
        throw SqlFailure(QStringLiteral("genel_ayarlar '%1': %2").arg(alan, hata).toStdString());
}

void calistir(const Db& db, const QString& sql, const QVariantList& binds, const QString& alan) {
    QSqlQuery q = db.query();
    calistir(db, q, sql, binds, alan);
}

// The stored value of one column, or an invalid QVariant when there is no row.
QVariant oku(const Db& db, const char* sutun, const QString& alan) {
    QSqlQuery q = db.query();
    calistir(db, q, QStringLiteral("select %1 from genel_ayarlar where Alan=?").arg(QLatin1String(sutun)),
             {alan}, alan);
    if (!q.next()) return {};
    const QVariant v = q.value(0);
    // A NULL column becomes an empty string, so the callers see the row as present but empty and
    // update it rather than inserting a duplicate row.
    return v.isNull() ? QVariant(QString()) : v;
}
} // namespace

QString AyarOkuSTR(const Db& db, const QString& alan, const QString& varsayilan) {
    const QVariant v = oku(db, "DegerSTR", alan);
    if (!v.isValid()) {
        calistir(db, QStringLiteral("insert into genel_ayarlar (Alan, DegerSTR) values (?, ?)"),
                 {alan, varsayilan}, alan);
        return varsayilan;
    }
    // A value of only spaces counts as empty and is replaced by the default.
    const QString deger = v.toString().trimmed();
    if (!deger.isEmpty()) return deger;
    calistir(db, QStringLiteral("update genel_ayarlar set DegerSTR=? where Alan=?"), {varsayilan, alan},
             alan);
    return varsayilan;
}

int AyarOkuInt(const Db& db, const QString& alan, int varsayilan) {
    // The marker for an unusable number. A NULL or non-numeric value, and a stored -33, are all
    // rewritten with the default; for example, NULL reads as "", toInt fails, deger becomes -33
    // and the update runs.
    constexpr int yedek = -33;
    const QVariant v = oku(db, "DegerInt", alan);
    if (!v.isValid()) {
        calistir(db, QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values (?, ?)"),
                 {alan, varsayilan}, alan);
        return varsayilan;
    }
    bool ok = false;
    int deger = v.toString().trimmed().toInt(&ok);
    if (!ok) deger = yedek;
    if (deger != yedek) return deger;
    calistir(db, QStringLiteral("update genel_ayarlar set DegerInt=? where Alan=?"), {varsayilan, alan},
             alan);
    return varsayilan;
}
