#include "VeritabaninaIsle.h"

#include "TransferAyarlari.h"

VeritabaninaIsleSonucu VeritabaninaIsle(const Db& db, const TransferAyarlari& ayarlar, TransferSayaclari& sayac,
                                        const QDate& bugun, const TransferGozlemci& gozlemci, IslemeBicimi bicim) {
    VeritabaninaIsleSonucu s;
    sayac = {};
    s.dosya = KayitlariDosyadanAl(db, ayarlar, bugun, gozlemci);
    sayac.dosyadanAlinan = s.dosya.alinan;
    s.dosyaYokUyarisi =
        s.dosya.durum == DosyaAktarimSonucu::DosyaYok && !(ayarlar.tabloKayit && ayarlar.transferCihazTip == 0);
    if (s.dosya.durum == DosyaAktarimSonucu::Hata) {
        s.basarili = false;
        s.hata = s.dosya.hata;
        return s;
    }
    if (!TransferIsle(db, sayac, bicim, gozlemci, &s.hata)) s.basarili = false;
    return s;
}
