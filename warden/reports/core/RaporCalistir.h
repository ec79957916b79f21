#pragma once
#include "GrupYetkileri.h"
#include "PhpMotoru.h"
#include "RaporHesapla.h"

#include "Db.h"

#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

// Running a report script: the variables the script gets, the optional attendance computation
// before it (header key Hesapla=1) and the run itself. Shared by the report window, the batch
// commands and the scheduled delivery.

// Whose report it is: the user's identity and visibility.
struct RaporKimligi {
    int kullaniciId = 0;
    bool tumGruplar = true;
    int grupTipi = 0;
    IslemYetkiTablo yetkiler;
};
// The logged-in user of this process.
RaporKimligi OturumKimligi();

// What the selection dialog (or the command line) chose.
struct RaporSecimi {
    QDate baslangic, bitis;
    QString gelen;              // "('11','12')"; ignored when tumPersonel
    bool tumPersonel = false;
    bool aylik = false;
    bool bordroVar = false;     // RaporTipi 2
    QString bordroAlanlari;     // "%d;%d;%d;%d ..." trimmed
    QList<QPair<QString, QString>> nesneler;   // parameter-object variables in registry order
};

// The interactive run's variables, in their fixed order.
void EtkilesimliDegiskenleriEkle(PhpMotoru& motor, const RaporSecimi& s, const RaporKimligi& k, const DbParams& baglanti,
                                 int molaEkSure);
// The general (scheduled) run's variables; earlier variables stay in the list.
void GenelDegiskenleriEkle(PhpMotoru& motor, const QDate& baslangic, const QDate& bitis, const RaporKimligi& k,
                           const DbParams& baglanti);

struct RaporSonucu {
    PhpSonucu php;
    bool hesaplandi = false;
    HesapSonucu hesap;
    QString hata;   // computation failure or what stopped the script; empty on success
    bool basarili() const { return hata.isEmpty() && php.basarili(); }
    QString html() const { return QString::fromUtf8(php.cikti); }
};

// An interactive run: variables cleared, filled, computation when the header asks, script run,
// variables cleared.
RaporSonucu RaporuCalistir(const Db& db, const QString& dosya, const RaporSecimi& secim, const RaporKimligi& kimlik,
                           const PhpMotoru::Ayarlar& ayarlar = PhpMotoru::Ayarlar());

// The scheduled delivery's run for one recipient (the report's base name under Raporlar/Access/):
// the attendance computation for the period with the recipient's visibility (all persons), the
// general variables, then the script. The HTML is what a mail carries.
RaporSonucu GenelRaporal(const Db& db, const QString& programKlasoru, const QString& tabanAd, int kullaniciId,
                         const QDate& baslangic, const QDate& bitis, int grupTipi, bool tumGruplar);
// Runs a script with the variables as they stand.
RaporSonucu RunMailPHP(const QString& dosya);
