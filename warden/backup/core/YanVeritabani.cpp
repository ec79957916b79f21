#include "YanVeritabani.h"

#include "Db.h"
#include "QuotedIdentifier.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace YanVeritabani {
namespace {
constexpr int AdAzami = 64;   // the server's limit for a database name

QString ad(const QString& v, const QString& t) { return quotedIdentifier(v) + QLatin1Char('.') + quotedIdentifier(t); }

bool tablolar(const Db& db, const QString& veritabani, QStringList* tablo, QStringList* gorunum, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("Show full tables from ") + quotedIdentifier(veritabani), {}, hata)) return false;
    while (q.next()) {
        const bool v = q.value(1).toString().compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0;
        (v ? gorunum : tablo)->append(q.value(0).toString());
    }
    return true;
}

bool sil(const Db& db, const QString& veritabani, QString* hata) {
    return db.run(QStringLiteral("Drop database if exists ") + quotedIdentifier(veritabani), {}, hata);
}
} // namespace

QString yeni(const QString& canli) { return canli + QStringLiteral("_gy_yeni"); }
QString eski(const QString& canli) { return canli + QStringLiteral("_gy_eski"); }

bool hazirla(const Db& db, const QString& canli, QString* hata) {
    if (yeni(canli).size() > AdAzami) {
        *hata = QStringLiteral("veritabanı adı geri yükleme için çok uzun (en çok %1 karakter)").arg(AdAzami - 7);
        return false;
    }
    if (!sil(db, yeni(canli), hata) || !sil(db, eski(canli), hata)) return false;
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("select DEFAULT_CHARACTER_SET_NAME, DEFAULT_COLLATION_NAME from "
                                "information_schema.SCHEMATA where SCHEMA_NAME=?"),
                 {canli}, hata))
        return false;
    QString karakter = QStringLiteral("utf8mb4"), siralama;
    if (q.next()) {
        karakter = q.value(0).toString();
        siralama = q.value(1).toString();
    }
    // Names from the server itself; still quoted as identifiers cannot be bound.
    QString sql = QStringLiteral("Create database ") + quotedIdentifier(yeni(canli)) +
                  QStringLiteral(" character set ") + quotedIdentifier(karakter);
    if (!siralama.isEmpty()) sql += QStringLiteral(" collate ") + quotedIdentifier(siralama);
    return db.run(sql, {}, hata);
}

bool denetle(const Db& db, const QString& canli, const QSet<QString>& beklenen, QString* hata) {
    QStringList tablo, gorunum;
    if (!tablolar(db, yeni(canli), &tablo, &gorunum, hata)) return false;
    if (!gorunum.isEmpty()) {
        *hata = QStringLiteral("yedekte görünüm (VIEW) var, görünümler geri yüklenemez: %1").arg(gorunum.join(QStringLiteral(", ")));
        return false;
    }
    QSet<QString> var;
    for (const QString& t : tablo) var.insert(t.toLower());
    QStringList eksik;
    for (const QString& t : beklenen)
        if (!var.contains(t)) eksik << t;
    if (!eksik.isEmpty()) {
        eksik.sort();
        *hata = QStringLiteral("yüklenen veritabanında tablolar eksik: %1").arg(eksik.join(QStringLiteral(", ")));
        return false;
    }
    if (tablo.isEmpty()) {
        *hata = QStringLiteral("yedekten hiç tablo yüklenmedi");
        return false;
    }
    // A table with triggers cannot change database by RENAME TABLE; said here, before the swap.
    const QVariant tetik = db.scalar(QStringLiteral("select group_concat(distinct EVENT_OBJECT_TABLE) from "
                                                    "information_schema.TRIGGERS where TRIGGER_SCHEMA in (?, ?)"),
                                     {canli, yeni(canli)}, hata);
    if (!tetik.isNull() && !tetik.toString().isEmpty()) {
        *hata = QStringLiteral("tetikleyicisi (TRIGGER) olan tablolar bütün olarak değiştirilemez: %1").arg(tetik.toString());
        return false;
    }
    return true;
}

bool degistir(const Db& db, const QString& canli, QString* hata, QString* uyari) {
    QStringList eskiTablolar, eskiGorunumler, yeniTablolar, yeniGorunumler;
    if (!tablolar(db, canli, &eskiTablolar, &eskiGorunumler, hata) ||
        !tablolar(db, yeni(canli), &yeniTablolar, &yeniGorunumler, hata))
        return false;
    if (!db.run(QStringLiteral("Create database if not exists ") + quotedIdentifier(eski(canli)), {}, hata))
        return false;
    QStringList parcalar;
    for (const QString& t : eskiTablolar) parcalar << ad(canli, t) + QStringLiteral(" to ") + ad(eski(canli), t);
    for (const QString& t : yeniTablolar) parcalar << ad(yeni(canli), t) + QStringLiteral(" to ") + ad(canli, t);
    // The one statement that changes the live database.
    if (!db.run(QStringLiteral("Rename table ") + parcalar.join(QStringLiteral(", ")), {}, hata)) return false;
    QString h;
    if (!sil(db, eski(canli), &h) || !sil(db, yeni(canli), &h))
        *uyari = QStringLiteral("eski tablolar silinemedi (%1): %2").arg(eski(canli), h);
    return true;
}

void temizle(const Db& db, const QString& canli) {
    QString h;
    sil(db, yeni(canli), &h);
    sil(db, eski(canli), &h);
}

} // namespace YanVeritabani
