#pragma once
#include "OtoMailAyarlari.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class Db;

// One row of zamanlanmis_raporlar.
struct ZamanlanmisRapor {
    int id = 0;
    QString raporAdi;
    QString raporDosyaAdi;
    int raporNo = 0;
    QTime gonderimSaati;
    QDate gonderimTarihi;
    int baslaGun = 0;
    int bitisGun = 0;
    QString kullanicilar;   // user ids joined by ";", or "Tümü" / empty for all users
    bool pdfEki = false;    // the mail carries the report's PDF too ([PdfEki] of OtoMail.ini)
};

// A user who receives a report.
struct RaporAlicisi {
    int id = 0;
    int grupTipi = 0;      // YetkiGruplamaTipi
    int tumGruplar = 0;    // GruplaraTamYetkili
    QString adres;         // MailAdres
};

// The general report run for one recipient: the report script `dosyaAdi` of Raporlar/Access/,
// with the recipient's identity and visibility and the period; the HTML it printed.
struct RaporIstegi {
    QString dosyaAdi;
    int kullaniciId = 0;
    QDate baslangic;
    QDate bitis;
    int grupTipi = 0;
    int tumGruplar = 0;
};
using RaporUretici = std::function<bool(const RaporIstegi& istek, QString* html, QString* hata)>;

// The report's PDF (title: the report's name) for a mail attachment.
using PdfUretici = std::function<bool(const QString& html, const QString& baslik, QByteArray* pdf, QString* hata)>;

// Sends one built message; false (and *hata) when the server refused it.
using MesajGonderici = std::function<bool(const QString& kime, const QByteArray& mesaj, QString* hata)>;

namespace RaporTeslimi {

// The recipients of a row: every user for "Tümü" or an empty list, otherwise the users whose id
// is in the ";" list (bound values), ordered by name; only addresses containing "@".
// Reading stops at the first error and keeps what it got.
QList<RaporAlicisi> alicilar(const Db& db, const QString& kullanicilar, QString* hata = nullptr);

// The due rows: not yet delivered today and due at or before the time of day, by time.
QList<ZamanlanmisRapor> bekleyenler(const Db& db, const QDateTime& simdi, QString* hata = nullptr);
bool raporOku(const Db& db, int id, ZamanlanmisRapor* rapor, QString* hata = nullptr);
bool teslimEdildi(const Db& db, int id, const QDate& gun, QString* hata = nullptr);

struct Sonuc {
    bool baglandi = false;
    QList<int> sunulan;      // recipients served in this delivery
    QList<int> atlanan;      // served earlier today, not sent again
    QStringList hatalar;     // one line per recipient that failed
    int adresli = 0;         // recipients with a usable address
    // The row counts as delivered only when every recipient with an address got the report.
    bool tamam() const { return baglandi && adresli > 0 && hatalar.isEmpty(); }
};

// The delivery of one row: connect (baglan), recipients, one report run and one message per
// recipient. `oncedenSunulan` are skipped (served by an earlier attempt on this day). A row with
// pdfEki attaches the report's PDF (pdfUret); a recipient whose PDF cannot be made fails.
Sonuc teslimEt(const Db& db, const ZamanlanmisRapor& rapor, const OtoMailAyarlari& ayarlar, const QDate& bugun,
               const QDateTime& simdi, const std::function<bool(QString* hata)>& baglan,
               const MesajGonderici& gonder, const RaporUretici& uret, const QList<int>& oncedenSunulan = {},
               const PdfUretici& pdfUret = {});

// The subject of a row's message: Baslik + " : [" + RaporAdi + "]".
QString konu(const OtoMailAyarlari& ayarlar, const ZamanlanmisRapor& rapor);

} // namespace RaporTeslimi
