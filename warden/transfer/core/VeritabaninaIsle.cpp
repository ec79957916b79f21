#include "VeritabaninaIsle.h"

#include "IsKilidi.h"
#include "TransferAyarlari.h"

VeritabaninaIsleSonucu VeritabaninaIsle(const Db& db, const TransferAyarlari& ayarlar, TransferSayaclari& sayac,
                                        const QDate& bugun, const TransferGozlemci& gozlemci, IslemeBicimi bicim) {
    VeritabaninaIsleSonucu s;
    sayac = {};
    // One processing run at a time on the database: a second one (another window, the service's
    // schedule, another computer) waits for it and then finds the rows done.
    IsKilidi kilit(db, QStringLiteral("transfer:isleme"));
    QString kilitHatasi;
    if (const IsKilidi::Sonuc k = kilit.bekleyerekAl(120000, &kilitHatasi); k != IsKilidi::Alindi) {
        s.basarili = false;
        s.hata = k == IsKilidi::Mesgul ? kilit.mesgulMetni() : kilitHatasi;
        return s;
    }
    TransferGozlemci g = gozlemci;
    g.olayIsle = [&kilit, &gozlemci] {
        kilit.yenile();
        if (gozlemci.olayIsle) gozlemci.olayIsle();
    };
    s.dosya = KayitlariDosyadanAl(db, ayarlar, bugun, g);
    sayac.dosyadanAlinan = s.dosya.alinan;
    s.dosyaYokUyarisi =
        s.dosya.durum == DosyaAktarimSonucu::DosyaYok && !(ayarlar.tabloKayit && ayarlar.transferCihazTip == 0);
    if (s.dosya.durum == DosyaAktarimSonucu::Hata) {
        s.basarili = false;
        s.hata = s.dosya.hata;
        return s;
    }
    if (!TransferIsle(db, sayac, bicim, g, &s.hata)) s.basarili = false;
    return s;
}
