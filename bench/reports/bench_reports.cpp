// Figures of the reports: the attendance day computation for 1000 persons x 31 days (bulk form,
// median of runs, and the statement-per-step form on a sample of the same site, per person-day),
// and the monthly timesheet for 1000 persons end to end (computation, script, HTML).
#include "PuantajVerisi.h"
#include "RaporCalistir.h"
#include "RaporHesapla.h"

#include "CoreApp.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double saniye(const QElapsedTimer& t) { return double(t.nsecsElapsed()) / 1e9; }
double ortanca(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}
} // namespace

int main(int argc, char** argv) {
    ensureCoreApp();
    const int kisi = argc > 1 ? std::atoi(argv[1]) : 1000;
    const int ornek = argc > 2 ? std::atoi(argv[2]) : 100;
    TestDatabase t(TestDatabase::SharedTablesAndDemo);
    if (!t.ok()) {
        std::fprintf(stderr, "database: %s\n", qPrintable(t.error()));
        return 1;
    }
    // The generated site replaces the demo's attendance tables; the demo's users stay.
    for (const char* tablo : {"personel", "hareketler", "personelizin", "planlar", "grupozelplanlari", "personel_ozel_planlari",
                              "vardiyalar", "gunluk_hesap", "gunluk_hesap_bordrolar", "bordroalanlari", "tatiller", "cihazlar"})
        t.db().run(QStringLiteral("delete from %1").arg(QLatin1String(tablo)));
    PuantajVerisiAyarlari v;
    v.kisiSayisi = kisi;
    QString hata;
    QElapsedTimer uret;
    uret.start();
    if (!PuantajVerisiUret(t.db(), v, &hata)) {
        std::fprintf(stderr, "data: %s\n", qPrintable(hata));
        return 1;
    }
    const int gecis = t.db().scalar(QStringLiteral("select count(*) from hareketler")).toInt();
    std::printf("site: %d persons, %lld days, %d pass rows (generated in %.1f s)\n", kisi,
                static_cast<long long>(v.baslangic.daysTo(v.bitis) + 1), gecis, saniye(uret));

    HesapAyarlari a;
    a.baslangic = v.baslangic;
    a.bitis = v.bitis;
    a.kullaniciId = 1;
    std::vector<double> sureler;
    HesapSonucu s;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer z;
        z.start();
        if (!RaporHesapla(t.db(), a, &s, &hata)) {
            std::fprintf(stderr, "compute: %s\n", qPrintable(hata));
            return 1;
        }
        sureler.push_back(saniye(z));
    }
    const double hizli = ortanca(sureler);
    const double kisiGun = double(s.raporId);
    std::printf("bulk computation: median %.3f s of 5 runs (min %.3f, max %.3f) for %d person-days: %d day rows, %d pass rows\n",
                hizli, *std::min_element(sureler.begin(), sureler.end()), *std::max_element(sureler.begin(), sureler.end()),
                s.raporId, s.gunSatiri, s.hareketSatiri);

    // The statement-per-step form on the first persons of the same site.
    QStringList idler;
    for (int i = 1; i <= ornek; ++i) idler << QStringLiteral("'%1'").arg(i);
    HesapAyarlari o = a;
    o.secim = QLatin1Char('(') + idler.join(QLatin1Char(',')) + QLatin1Char(')');
    o.kullaniciId = 2;
    QElapsedTimer z;
    z.start();
    HesapSonucu so;
    if (!RaporHesaplaAdimAdim(t.db(), o, &so, &hata)) {
        std::fprintf(stderr, "reference: %s\n", qPrintable(hata));
        return 1;
    }
    const double adim = saniye(z);
    const double adimKisiGun = adim / so.raporId, hizliKisiGun = hizli / kisiGun;
    std::printf("statement-per-step computation: %.2f s for %d person-days (%d persons), %.3f ms per person-day "
                "(bulk: %.4f ms); bulk form is %.0f times faster per person-day\n",
                adim, so.raporId, ornek, adimKisiGun * 1e3, hizliKisiGun * 1e3, adimKisiGun / hizliKisiGun);

    // The monthly timesheet end to end.
    RaporSecimi secim;
    secim.baslangic = v.baslangic;
    secim.bitis = v.bitis;
    secim.tumPersonel = true;
    RaporKimligi k;
    k.kullaniciId = 1;
    std::vector<double> rapor;
    qsizetype boyut = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer r;
        r.start();
        const RaporSonucu sonuc = RaporuCalistir(t.db(), TestDatabase::sourceFile(QStringLiteral("Raporlar/Access/AylikPuantaj.php")),
                                                 secim, k);
        rapor.push_back(saniye(r));
        if (!sonuc.basarili()) {
            std::fprintf(stderr, "timesheet: %s\n", qPrintable(sonuc.hata));
            return 1;
        }
        boyut = sonuc.php.cikti.size();
    }
    std::printf("monthly timesheet end to end (computation + script + HTML): median %.3f s of 3 runs, %lld bytes of HTML\n",
                ortanca(rapor), static_cast<long long>(boyut));
    return 0;
}
