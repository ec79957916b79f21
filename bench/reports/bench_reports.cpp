// Figures of the reports: the attendance day computation for 1000 persons x 31 days (the fast
// form over the same period again, as a first run and over another period, medians of runs; the
// statement-per-step form on a sample of the same site, per person-day), and the monthly
// timesheet for 1000 persons end to end (computation, script, HTML).
#include "../CpuZamani.h"
#include "PuantajVerisi.h"
#include "RaporCalistir.h"
#include "RaporHesapla.h"

#include "CoreApp.h"
#include "TestDatabase.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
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
    // The floor: the month's passes read once into the client, as the computation must.
    std::vector<double> taban;
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer z;
        z.start();
        QSqlQuery q = t.db().query();
        q.setForwardOnly(true);
        t.db().exec(q, QStringLiteral("select PersonelId, Tarih, GirisSaat, CikisSaat, GirisCihazID, CikisCihazID, GirisMudahale, "
                                      "CikisMudahale from hareketler where Tarih between ? and ?"),
                    {v.baslangic.addDays(-1), v.bitis.addDays(1)});
        int n = 0;
        while (q.next()) n += q.value(0).toInt() > 0;
        taban.push_back(saniye(z));
    }

    // The fast form in the cases a user meets. The rows of the run before decide how much is
    // written: the same period again finds them in place; a first run inserts everything; another
    // period overwrites every row.
    const qint64 sunucu = sunucuPid(t.db());
    struct Olcum {
        std::vector<double> sureler, istemciCpu, sunucuCpu;
        std::vector<HesapSonucu> sonuclar;
        double ortanca() const { return ::ortanca(sureler); }
        double asama(double HesapSonucu::Sureler::*alan) const {
            std::vector<double> v;
            for (const HesapSonucu& r : sonuclar) v.push_back(r.sure.*alan);
            return ::ortanca(v);
        }
    };
    HesapSonucu s;
    auto sil = [&](int kullanici) {
        for (const char* tablo : {"raporpersonelgun", "raporpersonelhareket"})
            t.db().run(QStringLiteral("delete from %1 where KullaniciID=?").arg(QLatin1String(tablo)), {kullanici});
    };
    auto hesapla = [&](const HesapAyarlari& h) {
        if (!RaporHesapla(t.db(), h, &s, &hata)) {
            std::fprintf(stderr, "compute: %s\n", qPrintable(hata));
            std::exit(1);
        }
    };
    // once: runs (untimed) before each timed run.
    auto olc = [&](int tur, const std::function<HesapAyarlari(int)>& ayar, const std::function<void()>& once, Olcum* o) {
        for (int i = 0; i < tur; ++i) {
            const HesapAyarlari h = ayar(i);
            if (once) once();
            QElapsedTimer z;
            z.start();
            const CpuZamani cpuOnce = cpuSimdi(sunucu);
            hesapla(h);
            o->sureler.push_back(saniye(z));
            const CpuZamani cpu = cpuSimdi(sunucu) - cpuOnce;
            o->istemciCpu.push_back(cpu.istemci);
            o->sunucuCpu.push_back(cpu.sunucu);
            o->sonuclar.push_back(s);
        }
    };
    auto ay = [&](int) { return a; };
    // Another period every time: the month and the month without its first day take turns, so
    // every row's date differs from the row it lands on.
    auto kayik = [&](int i) {
        HesapAyarlari h = a;
        if (i % 2 == 0) h.baslangic = a.baslangic.addDays(1);
        return h;
    };
    Olcum ilk, tekrar, baska;
    olc(3, ay, [&] { sil(1); }, &ilk);
    hesapla(a);   // the rows are in place from here on
    olc(5, ay, nullptr, &tekrar);
    hesapla(kayik(1));
    olc(4, kayik, nullptr, &baska);
    // What every run did before: the user's rows deleted, then all rows inserted.
    std::vector<double> silme, silmeSunucu;
    for (int i = 0; i < 3; ++i) {
        hesapla(a);
        const CpuZamani once = cpuSimdi(sunucu);
        QElapsedTimer z;
        z.start();
        sil(1);
        silme.push_back(saniye(z));
        silmeSunucu.push_back((cpuSimdi(sunucu) - once).sunucu);
    }
    hesapla(a);
    const double hizli = tekrar.ortanca();
    const double kisiGun = double(s.raporId);
    std::printf("computation: %d person-days, %d day rows, %d pass rows\n", s.raporId, s.gunSatiri, s.hareketSatiri);
    for (const auto& [ad, o] : {std::pair<const char*, const Olcum*>{"same period again (rows in place)", &tekrar},
                                {"first run (the user has no rows)", &ilk},
                                {"another period (every row differs)", &baska}}) {
        const HesapSonucu::Yazim& y = o->sonuclar.back().yazim;
        std::printf("  %-36s median %.3f s of %zu (min %.3f, max %.3f); stages (median ms): tables + persons %.0f, read the "
                    "period %.0f, decide the days %.0f, bring the user's rows to them %.0f; rows kept %d, overwritten %d, "
                    "inserted %d, deleted %d; CPU s: this process %.2f, server %.2f\n",
                    ad, o->ortanca(), o->sureler.size(), *std::min_element(o->sureler.begin(), o->sureler.end()),
                    *std::max_element(o->sureler.begin(), o->sureler.end()), o->asama(&HesapSonucu::Sureler::hazirlik),
                    o->asama(&HesapSonucu::Sureler::okuma), o->asama(&HesapSonucu::Sureler::hesap),
                    o->asama(&HesapSonucu::Sureler::yazma), y.ayni, y.guncellenen, y.eklenen, y.silinen,
                    ::ortanca(o->istemciCpu), ::ortanca(o->sunucuCpu));
    }
    std::printf("  the earlier form's way (delete the user's rows, insert all): delete %.3f s + first run %.3f s = %.3f s "
                "(server CPU of the delete %.2f s)\n",
                ortanca(silme), ilk.ortanca(), ortanca(silme) + ilk.ortanca(), ortanca(silmeSunucu));

    // The server's own floor for these rows: the same day and pass rows copied by INSERT ... SELECT
    // (no client, no statement text) and deleted again.
    {
        const CpuZamani once = cpuSimdi(sunucu);
        QElapsedTimer z;
        z.start();
        t.db().run(QStringLiteral("insert into raporpersonelgun (KullaniciID, RaporID, PersonelID, Tarih, KartNo, SicilNo, Adi, "
                                  "Soyadi, Durum, Vardiya, GecGelme, ErkenCikma, FazlaMesai, NormalCalisma) select 99, RaporID, "
                                  "PersonelID, Tarih, KartNo, SicilNo, Adi, Soyadi, Durum, Vardiya, GecGelme, ErkenCikma, "
                                  "FazlaMesai, NormalCalisma from raporpersonelgun where KullaniciID=1"));
        t.db().run(QStringLiteral("insert into raporpersonelhareket (KullaniciID, RaporID, GirisSaat, GirisMudahale, GirisCihaz, "
                                  "GirisCihazID, CikisSaat, CikisMudahale, CikisCihaz, CikisCihazID) select 99, RaporID, GirisSaat, "
                                  "GirisMudahale, GirisCihaz, GirisCihazID, CikisSaat, CikisMudahale, CikisCihaz, CikisCihazID "
                                  "from raporpersonelhareket where KullaniciID=1"));
        const double yaz = saniye(z);
        z.restart();
        sil(99);
        const double silSure = saniye(z);
        const CpuZamani cpu = cpuSimdi(sunucu) - once;
        std::printf("  server floor for the rows: INSERT ... SELECT of the same rows %.3f s, their deletion %.3f s (server CPU "
                    "%.2f s); first run / (passes read + rows copied) = %.1f; another period / (passes read + rows copied + "
                    "rows deleted) = %.1f\n",
                    yaz, silSure, cpu.sunucu, ilk.ortanca() / (ortanca(taban) + yaz),
                    baska.ortanca() / (ortanca(taban) + yaz + silSure));
    }
    std::printf("  floor (the period's passes read once): median %.3f s; same period again / floor = %.1f; goal 0.5 s: %.2f "
                "of it (first run %.2f, another period %.2f)\n",
                ortanca(taban), hizli / ortanca(taban), hizli / 0.5, ilk.ortanca() / 0.5, baska.ortanca() / 0.5);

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
    std::vector<double> rapor, raporHesap, raporCpu, raporSunucuCpu;
    qsizetype boyut = 0;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer r;
        r.start();
        const CpuZamani once = cpuSimdi(sunucu);
        const RaporSonucu sonuc = RaporuCalistir(t.db(), TestDatabase::sourceFile(QStringLiteral("Raporlar/Access/AylikPuantaj.php")),
                                                 secim, k);
        rapor.push_back(saniye(r));
        const CpuZamani cpu = cpuSimdi(sunucu) - once;
        raporCpu.push_back(cpu.istemci);
        raporSunucuCpu.push_back(cpu.sunucu);
        raporHesap.push_back((sonuc.hesap.sure.hazirlik + sonuc.hesap.sure.okuma + sonuc.hesap.sure.hesap + sonuc.hesap.sure.yazma) / 1e3);
        if (!sonuc.basarili()) {
            std::fprintf(stderr, "timesheet: %s\n", qPrintable(sonuc.hata));
            return 1;
        }
        boyut = sonuc.php.cikti.size();
    }
    std::printf("monthly timesheet end to end (computation + script + HTML): median %.3f s of 3 runs, %lld bytes of HTML\n"
                "  of which computation %.3f s, script and HTML %.3f s; goal 2 s: %.2f of it; CPU s: this process %.2f, "
                "server %.2f\n",
                ortanca(rapor), static_cast<long long>(boyut), ortanca(raporHesap), ortanca(rapor) - ortanca(raporHesap),
                ortanca(rapor) / 2.0, ortanca(raporCpu), ortanca(raporSunucuCpu));
    return 0;
}
