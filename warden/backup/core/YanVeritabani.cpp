/*
 * Carries out a restore through two side databases named after the live one. hazirla empties the
 * load target and creates it, denetle and semaDenetle check what was loaded, and degistir swaps
 * all tables in one RENAME TABLE and then drops the leftovers. The expected order is hazirla, the
 * load, the checks, then degistir; temizle comes after a failed load. Pass rows can be carried
 * across the swap through GecisIsaretleri: gecisIsaretleri takes the marks before the work, and
 * each copy moves them forward so no row is copied twice.
 */
#include "YanVeritabani.h"

#include "Db.h"
#include "PaylasilanSema.h"
#include "QuotedIdentifier.h"
#include "Schema.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace YanVeritabani {
namespace {
// The suffix "_gy_yeni" has 7 characters, so a live name may have at most 57 characters.
constexpr int AdAzami = 64;   // the server's limit for a database name

// Builds a database-qualified, quoted table name such as `db`.`t`.
QString ad(const QString& v, const QString& t) { return quotedIdentifier(v) + QLatin1Char('.') + quotedIdentifier(t); }

// Splits the result of SHOW FULL TABLES by its second column: rows typed VIEW go to gorunum, and
// every other type goes to tablo.
bool tablolar(const Db& db, const QString& veritabani, QStringList* tablo, QStringList* gorunum, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("Show full tables from ") + quotedIdentifier(veritabani), {}, hata)) return false;
    while (q.next()) {
        const bool v = q.value(1).toString().compare(QLatin1String("VIEW"), Qt::CaseInsensitive) == 0;
        (v ? gorunum : tablo)->append(q.value(0).toString());
    }
    return true;
}

// Table -> columns (lower case) of a database.
bool kolonlar(const Db& db, const QString& veritabani, QHash<QString, QSet<QString>>* out, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select TABLE_NAME, COLUMN_NAME from information_schema.COLUMNS where TABLE_SCHEMA=?"),
                 {veritabani}, hata))
        return false;
    while (q.next()) (*out)[q.value(0).toString().toLower()].insert(q.value(1).toString().toLower());
    return true;
}

// The only tables that gecisIsaretleri marks and that gecisleriKopyala can copy.
const char* const GecisTablolari[] = {"access_hareketler", "access_hareket_logs", "ziyaretci_hareket"};

// Rows of kaynak.t above the mark go into hedef.t (new keys: the columns both tables have but
// the key); the mark moves to the highest key copied.
bool gecisleriKopyala(const Db& db, const QString& kaynak, const QString& hedef, GecisIsaretleri& isaretler,
                      int* tasinan, QString* hata) {
    QHash<QString, QSet<QString>> k, h;
    if (!kolonlar(db, kaynak, &k, hata) || !kolonlar(db, hedef, &h, hata)) return false;
    for (auto it = isaretler.begin(); it != isaretler.end(); ++it) {
        const QString& t = it.key();
        if (!k.contains(t) || !h.contains(t)) continue;
        // An invalid result means the query failed and aborts the copy. A null maximum (empty
        // table) or a maximum at or below the mark means nothing new, so the table is skipped.
        const QVariant enBuyuk = db.scalar(QStringLiteral("select max(id) from %1").arg(ad(kaynak, t)), {}, hata);
        if (!enBuyuk.isValid()) return false;
        if (enBuyuk.isNull() || enBuyuk.toLongLong() <= it.value()) continue;
        // id is left out so the target assigns new keys. Only columns present in both tables are
        // copied, sorted so that the insert list and the select list match. Example: with mark 100
        // and source maximum 130, ids 101 to 130 are copied and the mark becomes 130.
        QStringList ortak;
        for (const QString& c : k.value(t))
            if (c != QLatin1String("id") && h.value(t).contains(c)) ortak << quotedIdentifier(c);
        ortak.sort();
        const QString liste = ortak.join(QStringLiteral(", "));
        QSqlQuery q = db.query();
        if (!db.exec(q, QStringLiteral("insert into %1 (%2) select %2 from %3 where id>? and id<=? order by id")
                            .arg(ad(hedef, t), liste, ad(kaynak, t)),
                     {it.value(), enBuyuk}, hata))
            return false;
        if (tasinan) *tasinan += q.numRowsAffected();
        it.value() = enBuyuk.toLongLong();
    }
    return true;
}

bool sil(const Db& db, const QString& veritabani, QString* hata) {
    return db.run(QStringLiteral("Drop database if exists ") + quotedIdentifier(veritabani), {}, hata);
}
} // namespace

QString yeni(const QString& canli) { return canli + QStringLiteral("_gy_yeni"); }
QString eski(const QString& canli) { return canli + QStringLiteral("_gy_eski"); }

// Refuses a name that is too long before touching the server, then drops the leftovers of an
// interrupted restore, so the load starts in an empty side database.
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
    // When the SCHEMATA query returns no row, the side database is created with utf8mb4 and
    // without a collate clause.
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
    // The checks stop at the first failure: views, then expected tables missing (compared
    // lower-cased), then an empty load, then triggers in either database.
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
    // group_concat gives null when neither database has a trigger; any non-empty list refuses the
    // swap.
    if (!tetik.isNull() && !tetik.toString().isEmpty()) {
        *hata = QStringLiteral("tetikleyicisi (TRIGGER) olan tablolar bütün olarak değiştirilemez: %1").arg(tetik.toString());
        return false;
    }
    return true;
}

// Only live tables that the shared schema or sistemTablolari knows are required. For a system-only
// table, its presence is enough. For a shared table, every column that the live table has and the
// schema lists must also be in the loaded table, so a local extra column of the live table is not
// asked for.
bool semaDenetle(const Db& db, const QString& canli, QString* hata) {
    QHash<QString, QSet<QString>> canliKolonlar, yeniKolonlar;
    if (!kolonlar(db, canli, &canliKolonlar, hata) || !kolonlar(db, yeni(canli), &yeniKolonlar, hata)) return false;
    const QHash<QString, QSet<QString>> paylasilan = paylasilanTablolar();
    const QStringList sistem = sistemTablolari();
    QStringList eksikTablo, eksikKolon;
    for (auto it = canliKolonlar.constBegin(); it != canliKolonlar.constEnd(); ++it) {
        const QString& t = it.key();
        const bool paylasilanMi = paylasilan.contains(t);
        if (!paylasilanMi && !sistem.contains(t)) continue;
        if (!yeniKolonlar.contains(t)) {
            eksikTablo << t;
            continue;
        }
        if (!paylasilanMi) continue;
        for (const QString& c : it.value())
            if (paylasilan.value(t).contains(c) && !yeniKolonlar.value(t).contains(c)) eksikKolon << t + QLatin1Char('.') + c;
    }
    if (eksikTablo.isEmpty() && eksikKolon.isEmpty()) return true;
    eksikTablo.sort();
    eksikKolon.sort();
    QStringList parcalar;
    if (!eksikTablo.isEmpty()) parcalar << QStringLiteral("tablolar eksik: %1").arg(eksikTablo.join(QStringLiteral(", ")));
    if (!eksikKolon.isEmpty()) parcalar << QStringLiteral("sütunlar eksik: %1").arg(eksikKolon.join(QStringLiteral(", ")));
    *hata = QStringLiteral("yedek bu veritabanının bütün tablolarını taşımıyor (%1)").arg(parcalar.join(QStringLiteral("; ")));
    return false;
}

// A table whose query fails gets no mark, so gecisleriKopyala skips it; an empty table is marked
// 0. The error text is discarded.
GecisIsaretleri gecisIsaretleri(const Db& db, const QString& canli) {
    GecisIsaretleri out;
    for (const char* t : GecisTablolari) {
        const QString tablo = QString::fromLatin1(t);
        QString e;
        const QVariant v = db.scalar(QStringLiteral("select coalesce(max(id), 0) from %1").arg(ad(canli, tablo)), {}, &e);
        if (v.isValid()) out.insert(tablo, v.toLongLong());
    }
    return out;
}

bool degistir(const Db& db, const QString& canli, QString* hata, QString* uyari, GecisIsaretleri* isaretler,
              int* tasinan) {
    // Passes written since the marks: into the loaded tables before they take the live place.
    if (isaretler && !gecisleriKopyala(db, canli, yeni(canli), *isaretler, tasinan, hata)) return false;
    // Both table lists are read before the old side database is made, so the single rename covers
    // every base table of both sides; views take no part in the rename.
    QStringList eskiTablolar, eskiGorunumler, yeniTablolar, yeniGorunumler;
    if (!tablolar(db, canli, &eskiTablolar, &eskiGorunumler, hata) ||
        !tablolar(db, yeni(canli), &yeniTablolar, &yeniGorunumler, hata))
        return false;
    // "if not exists" keeps an old side database that already exists; hazirla normally dropped it
    // earlier.
    if (!db.run(QStringLiteral("Create database if not exists ") + quotedIdentifier(eski(canli)), {}, hata))
        return false;
    // One clause per table: live to the old side, then loaded to live. With all clauses in one
    // statement, the server applies all of them or none.
    QStringList parcalar;
    for (const QString& t : eskiTablolar) parcalar << ad(canli, t) + QStringLiteral(" to ") + ad(eski(canli), t);
    for (const QString& t : yeniTablolar) parcalar << ad(yeni(canli), t) + QStringLiteral(" to ") + ad(canli, t);
    // The one statement that changes the live database.
    if (!db.run(QStringLiteral("Rename table ") + parcalar.join(QStringLiteral(", ")), {}, hata)) return false;
    // Errors after the rename go into h and only become a warning, since the swap has already
    // happened and the function returns true.
    QString h;
    // Those written during the copy went into the replaced tables: after them too.
    if (isaretler && !gecisleriKopyala(db, eski(canli), canli, *isaretler, tasinan, &h)) {
        *uyari = QStringLiteral("geri yükleme sırasında yazılan geçişler %1 veritabanında kaldı: %2").arg(eski(canli), h);
        return true;   // the old set is kept for them
    }
    // The side databases are dropped only when the second copy succeeded or no marks were given.
    if (!sil(db, eski(canli), &h) || !sil(db, yeni(canli), &h))
        *uyari = QStringLiteral("eski tablolar silinemedi (%1): %2").arg(eski(canli), h);
    return true;
}

// Errors are collected into a local string and discarded.
void temizle(const Db& db, const QString& canli) {
    QString h;
    sil(db, yeni(canli), &h);
    sil(db, eski(canli), &h);
}

} // namespace YanVeritabani
