/*
 * Chooses table engines for the current database and converts its tables between engines.
 * tabloMotoruAdi accepts only MyISAM and InnoDB. veritabaniMotoru takes the engine of the personel
 * table, or else of the first table by name. motorla rewrites ENGINE=MyISAM in a statement to a
 * chosen engine. MotoraDonustur alters the base tables one by one in name order, reports each
 * through satir, and stops at the first failure.
 */
#include "TabloMotoru.h"

#include "Db.h"
#include "QuotedIdentifier.h"

#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>

namespace {
constexpr int KilitBeklemeSaniye = 5;   // how long a table another program holds may keep us waiting
constexpr int KilitBeklemeAsildi = 1205;
} // namespace

// Case and surrounding spaces are ignored, so " innodb " gives "InnoDB", while "Aria" or an empty
// text gives "".
QString tabloMotoruAdi(const QString& ad) {
    for (const char* m : {"MyISAM", "InnoDB"})
        if (ad.trimmed().compare(QLatin1String(m), Qt::CaseInsensitive) == 0) return QString::fromLatin1(m);
    return {};
}

bool kumeDugumu(const Db& db) {
    // The server answers the variable as 1/0 (a select of a boolean variable), older ones as ON/OFF.
    const QString v = db.scalar(QStringLiteral("select @@wsrep_on")).toString().trimmed();
    return v == QLatin1String("1") || v.compare(QLatin1String("ON"), Qt::CaseInsensitive) == 0;
}

QString veritabaniMotoru(const Db& db) {
    const QVariant m = db.scalar(QStringLiteral("select ENGINE from information_schema.tables where "
                                                "table_schema=database() and table_type='BASE TABLE' "
                                                "order by table_name<>'personel', table_name limit 1"));
    const QString ad = tabloMotoruAdi(m.toString());
    return ad.isEmpty() ? QStringLiteral("MyISAM") : ad;
}

QString motorla(const QString& sql, const QString& motor) {
    static const QRegularExpression re(QStringLiteral("\\bENGINE\\s*=\\s*MyISAM\\b"),
                                       QRegularExpression::CaseInsensitiveOption);
    QString out = sql;
    // An empty engine or MyISAM returns the statement unchanged. A statement without the clause
    // also stays unchanged.
    if (motor.isEmpty() || motor == QLatin1String("MyISAM")) return out;
    return out.replace(re, QStringLiteral("ENGINE=") + motor);
}

bool MotoraDonustur(const Db& db, const QString& motor, const std::function<void(const QString&)>& satir,
                    QString* hata) {
    auto hataVer = [&](const QString& m) {
        if (hata) *hata = m;
        return false;
    };
    // A conversion to MyISAM is refused on a cluster node, before any table is read or altered.
    if (motor == QLatin1String("MyISAM") && kumeDugumu(db))
        return hataVer(QStringLiteral("Bu sunucu bir veritabanı kümesinin düğümü: MyISAM tablolar küme içinde "
                                      "çoğaltılmaz, dönüştürme yapılmadı."));
    QSqlQuery q = db.query();
    QString e;
    if (!db.exec(q,
                 QStringLiteral("select table_name, ENGINE from information_schema.tables where table_schema=database() "
                                "and table_type='BASE TABLE' order by table_name"),
                 {}, &e))
        return hataVer(QStringLiteral("Tablolar okunamadı: ") + e);
    QList<QPair<QString, QString>> tablolar;
    while (q.next()) tablolar.append({q.value(0).toString(), q.value(1).toString()});
    // A table another program holds (a long statement, a lock, an open transaction) is not waited
    // for: the conversion stops with a message instead of stalling that program behind it.
    if (!db.run(QStringLiteral("SET SESSION lock_wait_timeout=%1").arg(KilitBeklemeSaniye), {}, &e))
        return hataVer(e);
    for (const auto& [tablo, eski] : tablolar) {
        // A table already on the target engine, compared without case, is reported and left alone.
        if (eski.compare(motor, Qt::CaseInsensitive) == 0) {
            satir(QStringLiteral("%1: zaten %2").arg(tablo, motor));
            continue;
        }
        QSqlQuery a = db.query();
        int no = 0;
        if (!db.exec(a, QStringLiteral("ALTER TABLE %1 ENGINE=%2").arg(quotedIdentifier(tablo), motor), {}, &e, &no)) {
            // Error 1205 means the five-second lock wait set above ran out. Tables converted
            // before this one keep their new engine, and the tables after it are not attempted.
            if (no == KilitBeklemeAsildi)
                return hataVer(QStringLiteral("%1 tablosu başka bir program tarafından kullanılıyor; dönüştürülmedi. "
                                              "Veritabanını kullanan programları (Gatekeeper, Warden) kapatıp yeniden "
                                              "deneyin. Bu tablo (%2 olarak) ve sıradakiler dönüştürülmedi.")
                                   .arg(tablo, eski));
            // Any other error also stops the run. The message names the table and the engine it
            // kept.
            return hataVer(QStringLiteral("%1 tablosu dönüştürülemedi (%2 olarak kaldı): %3").arg(tablo, eski, e));
        }
        satir(QStringLiteral("%1: %2 -> %3").arg(tablo, eski, motor));
    }
    return true;
}
