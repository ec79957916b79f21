/*
 * Writes the audit trail. kaydet turns a list of field changes into a compact JSON array with
 * secret fields masked, stamps it with the shared identity, the computer name and the clock's
 * time, runs the once-a-day pruning, and inserts one row into islem_kayitlari. farklar builds that
 * list by comparing an old and a new record field by field. Iz reads the rows its condition
 * selects before a change, reads them again in kaydet, and records each row as added, changed or
 * deleted, matched by its key column. kimlikAyarla sets the shared identity under a mutex, and
 * kaydet copies it under the same mutex.
 */
#include "IslemKaydi.h"

#include "Clock.h"
#include "Db.h"
#include "QuotedIdentifier.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>
#include <QSqlField>
#include <QSqlQuery>
#include <QSysInfo>

namespace IslemKaydi {

namespace {
// One mutex guards the shared Kimlik; both function-local statics are built on first use.
QMutex& kilit() {
    static QMutex m;
    return m;
}
Kimlik& kimlikNesnesi() {
    static Kimlik k;
    return k;
}

// How a field value appears in the JSON: null for an invalid or null variant, only a byte count
// for binary data (a 12-byte blob gives "(12 bayt)"), otherwise its text.
QJsonValue jsonDegeri(const QVariant& v) {
    if (!v.isValid() || v.isNull()) return QJsonValue::Null;
    if (v.typeId() == QMetaType::QByteArray) return QStringLiteral("(%1 bayt)").arg(v.toByteArray().size());
    return v.toString();
}

// The person a row is about: the row of personel itself, or its PersonelID column.
QVariant kisi(const QString& tablo, const QString& satir, const QList<Alan>& alanlar) {
    // For the personel table the row key itself is the person id; toLongLong gives 0 when the key
    // text is not a number.
    if (tablo.compare(QLatin1String("personel"), Qt::CaseInsensitive) == 0) return satir.toLongLong();
    for (const Alan& a : alanlar)
        if (a.ad.compare(QLatin1String("PersonelID"), Qt::CaseInsensitive) == 0) {
            // The new value wins; a deleted row has only its old value, so the person still comes
            // from the row as it was.
            const QVariant v = a.yeni.isNull() ? a.eski : a.yeni;
            bool ok = false;
            const qlonglong id = v.toLongLong(&ok);
            if (ok) return id;
        }
    // A typed null LongLong, so the PersonelID column is written as SQL NULL when no person is
    // found.
    return QVariant(QMetaType(QMetaType::LongLong));
}

// Values are compared as text, so one value read back as different QVariant types (int 5 and
// string "5") counts as unchanged; two nulls are equal, a null and a non-null never are.
bool esit(const QVariant& a, const QVariant& b) {
    if (a.isNull() != b.isNull()) return false;
    if (a.isNull()) return true;
    if (a.typeId() == QMetaType::QByteArray || b.typeId() == QMetaType::QByteArray) return a.toByteArray() == b.toByteArray();
    return a.toString() == b.toString();
}
} // namespace

void kimlikAyarla(const Kimlik& k) {
    QMutexLocker l(&kilit());
    kimlikNesnesi() = k;
}

const Kimlik& kimlik() { return kimlikNesnesi(); }

QString bilgisayar() { return QSysInfo::machineHostName(); }

bool gizliAlan(const QString& ad) {
    // The secret word ends the name (Parola, MolaTakipParola, SmtpPassword); a name that goes on
    // after it is about the secret, not the secret itself (SifreYetki, ParolaHatirla).
    const QString a = ad.toLower();
    // Each word is decoded as UTF-8 because "şifre" has a non-ASCII letter; since the name is
    // lower-cased first, "Şifre" matches it too.
    for (const char* s : {"parola", "sifre", "şifre", "password", "passwd"})
        if (a.endsWith(QString::fromUtf8(s))) return true;
    return false;
}

QList<Alan> farklar(const QSqlRecord& eski, const QSqlRecord& yeni) {
    QList<Alan> out;
    // Fields are taken from the new record unless it is empty (a delete); for an insert the old
    // record is empty, so every field has e < 0.
    const QSqlRecord& ornek = yeni.isEmpty() ? eski : yeni;
    for (int i = 0; i < ornek.count(); ++i) {
        const QString ad = ornek.fieldName(i);
        const int e = eski.indexOf(ad), y = yeni.indexOf(ad);
        const QVariant ev = e >= 0 ? eski.value(e) : QVariant(), yv = y >= 0 ? yeni.value(y) : QVariant();
        // Fields present on both sides with equal values are left out: an update that changes only
        // one column yields a single Alan.
        if (e >= 0 && y >= 0 && esit(ev, yv)) continue;
        if (e < 0 && yv.isNull()) continue;   // an insert leaves this field empty
        if (y < 0 && ev.isNull()) continue;   // a deleted row had nothing here
        // For a secret field each side that exists gets the marker text instead of its value, so
        // the trail shows only that it changed.
        if (gizliAlan(ad)) {
            const QString d = QString::fromUtf8(ParolaDegisti);
            out << Alan{ad, e >= 0 ? QVariant(d) : QVariant(), y >= 0 ? QVariant(d) : QVariant()};
        } else {
            out << Alan{ad, ev, yv};
        }
    }
    return out;
}

// Table and key names are quoted into the SQL, the value is bound; a failed query or no matching
// row gives an empty record, and only the first row is returned.
QSqlRecord satirOku(const Db& db, const QString& tablo, const QString& anahtar, const QVariant& deger, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select * from %1 where %2=?").arg(quotedIdentifier(tablo), quotedIdentifier(anahtar)),
                 {deger}, hata) ||
        !q.next())
        return {};
    return q.record();
}

bool kaydet(const Db& db, const QString& islem, const QString& tablo, const QString& satir, const QList<Alan>& alanlar,
            const QString& aciklama, QString* hata) {
    QJsonArray dizi;
    for (const Alan& a : alanlar) {
        // kaydet takes any Alan list, not only one from farklar, so secrets are masked again here;
        // a null or invalid secret stays null.
        const bool gizli = gizliAlan(a.ad);
        const auto deger = [gizli](const QVariant& v) {
            if (gizli && !(v.isNull() || !v.isValid())) return QJsonValue(QString::fromUtf8(ParolaDegisti));
            return jsonDegeri(v);
        };
        dizi.append(QJsonObject{{QStringLiteral("alan"), a.ad}, {QStringLiteral("eski"), deger(a.eski)},
                                {QStringLiteral("yeni"), deger(a.yeni)}});
    }
    // The identity is copied under the lock, so the row is built from one consistent Kimlik even
    // if kimlikAyarla runs on another thread.
    Kimlik k;
    {
        QMutexLocker l(&kilit());
        k = kimlikNesnesi();
    }
    gunlukTemizlik(db);   // any process that records also keeps the retention, once a day
    const QDateTime simdi = Clock::current().now();
    QSqlQuery q = db.query();
    int no = 0;
    QString e;
    // Texts are cut to fixed lengths (30, 64, 40 and 255 characters) before the insert; on failure
    // no receives the database's error number.
    if (db.exec(q, QStringLiteral("insert into islem_kayitlari (Zaman, KullaniciID, Kullanici, Bilgisayar, Program, Islem, "
                                  "Tablo, SatirID, PersonelID, Alanlar, Aciklama) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                {simdi.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")), k.kullaniciId, k.kullanici.left(30),
                 bilgisayar().left(64), k.program.left(30), islem, tablo.left(64), satir.left(40),
                 kisi(tablo, satir, alanlar), QString::fromUtf8(QJsonDocument(dizi).toJson(QJsonDocument::Compact)),
                 aciklama.left(255)},
                &e, &no))
        return true;
    // A database the schema upgrade has not reached yet has no trail to write to (the upgrade
    // runs at every Warden connect); anything else is a failure the caller shows.
    if (no == 1146) {
        // The warning is printed once per process; every later record while the table is missing
        // also returns true, without writing anything.
        static bool bildirildi = false;
        if (!bildirildi) qWarning("İşlem kayıtları tablosu (islem_kayitlari) yok: şema güncellenene kadar değişiklikler kaydedilmiyor");
        bildirildi = true;
        return true;
    }
    if (hata) *hata = e;
    return false;
}

Iz::Iz(const Db& db, const QString& tablo, const QString& anahtar, const QString& kosul, const QVariantList& binds)
    : Iz(db, tablo, anahtar, kosul, binds, true) {}

// onceOku false skips the first read, for rows that do not exist yet.
Iz::Iz(const Db& db, const QString& tablo, const QString& anahtar, const QString& kosul, const QVariantList& binds,
       bool onceOku)
    : m_db(db), m_tablo(tablo), m_anahtar(anahtar), m_kosul(kosul), m_binds(binds) {
    if (onceOku) m_once = oku(binds);
}

Iz Iz::yeni(const Db& db, const QString& tablo, const QString& anahtar, const QString& kosul) {
    return Iz(db, tablo, anahtar, kosul, {}, false);
}

// kosul goes into the SQL as written and binds fill its placeholders; a failed read is logged and
// gives an empty list, which kaydet treats as "no rows".
QList<QSqlRecord> Iz::oku(const QVariantList& binds) const {
    QList<QSqlRecord> out;
    QSqlQuery q = m_db.query();
    QString e;
    if (!m_db.exec(q, QStringLiteral("select * from %1 where %2").arg(quotedIdentifier(m_tablo), m_kosul), binds, &e)) {
        qWarning("İşlem kaydı: %s okunamadı: %s", qPrintable(m_tablo), qPrintable(e));
        return out;
    }
    while (q.next()) out << q.record();
    return out;
}

bool Iz::kaydet(const QVariantList& binds, QString* hata) {
    // Rows from before are indexed by the text of the key column. Each row read now is a Değiştir
    // if its key was there before and an Ekle if not, and keys left unmatched were deleted. Before
    // {1,2}, after {2,3}: 3 Ekle, 2 Değiştir (only if a field differs), 1 Sil.
    const QList<QSqlRecord> sonra = oku(binds);
    QHash<QString, QSqlRecord> onceki;
    for (const QSqlRecord& r : m_once) onceki.insert(r.value(m_anahtar).toString(), r);
    QString e;
    bool ok = true;
    const auto yaz = [&](const char* islem, const QString& satir, const QSqlRecord& eski, const QSqlRecord& yeni) {
        const QList<Alan> alanlar = farklar(eski, yeni);
        // An update with no differing field writes nothing; inserts and deletes are written even
        // with no fields.
        if (alanlar.isEmpty() && islem == Degistir) return;
        // A failed record does not stop the loop: the remaining rows are still recorded and e
        // keeps the last error.
        if (!IslemKaydi::kaydet(m_db, QString::fromUtf8(islem), m_tablo, satir, alanlar, {}, &e)) ok = false;
    };
    for (const QSqlRecord& r : sonra) {
        const QString satir = r.value(m_anahtar).toString();
        const auto it = onceki.constFind(satir);
        yaz(it == onceki.constEnd() ? Ekle : Degistir, satir, it == onceki.constEnd() ? QSqlRecord() : *it, r);
        // Removing each matched key leaves in onceki only the rows that are gone.
        onceki.remove(satir);
    }
    for (const QSqlRecord& r : m_once)
        if (onceki.contains(r.value(m_anahtar).toString())) yaz(Sil, r.value(m_anahtar).toString(), r, QSqlRecord());
    // The new read becomes the baseline, so a later kaydet records only what changed since this
    // one.
    m_once = sonra;
    m_binds = binds;
    if (!ok) {
        qWarning("İşlem kaydı: %s tablosundaki değişiklik kaydedilemedi: %s", qPrintable(m_tablo), qPrintable(e));
        if (hata) *hata = e;
    }
    return ok;
}

Iz satirIzi(const Db& db, const QString& tablo, const QVariant& id, const QString& anahtar) {
    return Iz(db, tablo, anahtar, quotedIdentifier(anahtar) + QStringLiteral("=?"), {id});
}

Iz yeniSatirIzi(const Db& db, const QString& tablo, const QString& anahtar) {
    return Iz::yeni(db, tablo, anahtar, quotedIdentifier(anahtar) + QStringLiteral("=?"));
}

// With gun = 30, every row whose Zaman is more than 30 days before the clock's now is deleted; -1
// when the delete fails.
int eskileriSil(const Db& db, int gun, QString* hata) {
    if (gun <= 0) return 0;   // 0 or less: kept for ever
    const QDateTime sinir = Clock::current().now().addDays(-gun);
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("delete from islem_kayitlari where Zaman < ?"),
                 {sinir.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))}, hata))
        return -1;
    return q.numRowsAffected();
}

int saklamaGunu(const Db& db) {
    QString e;
    const QVariant v = db.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan=? limit 1"),
                                 {QString::fromLatin1(SaklamaAyari)}, &e);
    // No setting row, or a null value, gives 365; a value that is not a number becomes 0, which
    // eskileriSil treats as keeping rows for ever.
    if (!v.isValid() || v.isNull()) return 365;
    return v.toInt();
}

void gunlukTemizlik(const Db& db) {
    // son is set only when the prune did not fail, so a failed prune is tried again at the next
    // record the same day.
    static QDate son;
    const QDate bugun = Clock::current().now().date();
    if (son == bugun) return;
    QString e;
    if (eskileriSil(db, saklamaGunu(db), &e) >= 0) son = bugun;
}

} // namespace IslemKaydi
