#pragma once
#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVariant>

class Db;

// The audit trail: every change made through the programs, one row per change in
// islem_kayitlari (created by the schema upgrade; rows are only ever added, and pruned by age).
// This is the one place that writes it: the screen toolkit's save path (LiveTableModel) and the
// batch commands call it; no screen writes audit rows of its own.
//
// A row holds when, who (user id and name, computer, program), what (Ekle, Değiştir, Sil, Komut,
// Kapı Aç, Geri Yükle), the table and row, the person concerned when the table is about one, and the fields
// with their old and new values. A password field never shows a value: only that it changed.
namespace IslemKaydi {

inline const char* const Tablo = "islem_kayitlari";
inline const char* const Ekle = "Ekle";
inline const char* const Degistir = "Değiştir";
inline const char* const Sil = "Sil";
inline const char* const Komut = "Komut";
inline const char* const KapiAc = "Kapı Aç";
inline const char* const GeriYukle = "Geri Yükle";
inline const char* const ParolaDegisti = "(değişti)";

// Who is working in this process; set by the login (or the panel at start).
struct Kimlik {
    int kullaniciId = 0;
    QString kullanici;
    QString program;
};
void kimlikAyarla(const Kimlik& k);
const Kimlik& kimlik();
QString bilgisayar();   // this computer's host name

struct Alan {
    QString ad;
    QVariant eski, yeni;
};

// True for the fields whose values are never recorded: names ending in Parola, Sifre, Şifre,
// Password or Passwd (a rights flag such as SifreYetki is recorded).
bool gizliAlan(const QString& ad);

// One change. Texts of the fields are kept as JSON ({"alan":…,"eski":…,"yeni":…} per field).
bool kaydet(const Db& db, const QString& islem, const QString& tablo, const QString& satir,
            const QList<Alan>& alanlar, const QString& aciklama = {}, QString* hata = nullptr);

// The fields of a change between a row as it was and as it is (absent: an insert or a delete).
// Only fields whose value changed are listed; a password field shows "(değişti)" on both sides.
QList<Alan> farklar(const QSqlRecord& eski, const QSqlRecord& yeni);

// A row as it is stored now (empty record when it is gone or the read fails).
QSqlRecord satirOku(const Db& db, const QString& tablo, const QString& anahtar, const QVariant& deger,
                    QString* hata = nullptr);

// A change made by code rather than a grid row (a visit saved, a permission grid, a setting):
// the rows of `tablo` that `kosul` selects are read when the Iz is made, read again by kaydet()
// after the change took effect, and every row added, changed or deleted is recorded. Make it
// before the change; call kaydet() only when the change succeeded (a failed one leaves nothing).
// A failed record is logged, returned as false with *hata, and never undoes the change.
class Iz {
public:
    Iz(const Db& db, const QString& tablo, const QString& anahtar, const QString& kosul, const QVariantList& binds);
    bool kaydet(QString* hata = nullptr) { return kaydet(m_binds, hata); }
    // With other binds: an insert learns its row's key only afterwards.
    bool kaydet(const QVariantList& binds, QString* hata = nullptr);

    // Rows about to be inserted: there is nothing to read before.
    static Iz yeni(const Db& db, const QString& tablo, const QString& anahtar, const QString& kosul);

private:
    Iz(const Db& db, const QString& tablo, const QString& anahtar, const QString& kosul, const QVariantList& binds,
       bool onceOku);
    QList<QSqlRecord> oku(const QVariantList& binds) const;
    const Db& m_db;
    QString m_tablo, m_anahtar, m_kosul;
    QVariantList m_binds;
    QList<QSqlRecord> m_once;
};
// One row by its key; a row being inserted (its key known afterwards) has nothing before.
Iz satirIzi(const Db& db, const QString& tablo, const QVariant& id, const QString& anahtar = QStringLiteral("id"));
Iz yeniSatirIzi(const Db& db, const QString& tablo, const QString& anahtar = QStringLiteral("id"));

// Deletes the rows older than that many days (the retention); returns the rows removed or -1.
int eskileriSil(const Db& db, int gun, QString* hata = nullptr);
// Retention in days from genel_ayarlar (IslemKaydiGun, default 365), and the daily pruning:
// runs at most once per calendar day per process.
inline const char* const SaklamaAyari = "IslemKaydiGun";
int saklamaGunu(const Db& db);
void gunlukTemizlik(const Db& db);

} // namespace IslemKaydi
