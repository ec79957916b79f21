/*
 * Registers one opener per definition table plus the users screen. Each opener builds a fresh
 * modal dialog on the stack and runs it until closed.
 */
#include "WardenEkranlari.h"

#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "Komutlar.h"
#include "TKullaniciForm.h"
#include "TTanimForm.h"

namespace WardenEkranlari {
void kaydet() {
    for (const TanimTablosu& t : tanimTablolari()) {
        const TanimTablosu* tablo = &t;
        // The lambda captures the table entry by pointer, so tanimTablolari() must keep its
        // entries alive for as long as the registry holds the opener.
        EkranKaydet(QLatin1String(t.komut), [tablo](QWidget* parent) {
            TTanimForm f(WardenOturum::db(), tanimBasligi(*tablo), QLatin1String(tablo->tablo), parent);
            f.exec();
        });
    }
    EkranKaydet(QStringLiteral("KullaniciAc"), [](QWidget* parent) {
        TKullaniciForm f(WardenOturum::db(), parent);
        f.exec();
    });
}
} // namespace WardenEkranlari
