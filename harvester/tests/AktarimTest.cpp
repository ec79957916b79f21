#include "Ayarlar.h"
#include "Cp1254.h"
#include "HareketAktarimi.h"
#include "HarvesterMetinleri.h"
#include "HarvesterOrtam.h"
#include "HarvesterOrtami.h"

#include <QDir>

namespace {

class Aktarim : public HarvesterOrtam {
protected:
    AktarimSonucu calistir(bool yedekleriAl = false, QDate bas = {}, QDate bit = {}) {
        cihazlar.yukle(HarvesterOrtami::cihazlarDosyasi());
        AyarDosyasi ayarlar;
        AktarimAyarlari a = HarvesterOrtami::aktarimAyarlari(ayarlar, QDate::currentDate());
        a.yedekleriAl = yedekleriAl;
        a.baslangic = bas;
        a.bitis = bit;
        HareketAktarimi calisan(terminal, cihazlar, a);
        calisan.olayIsle = olayIsle;
        aktarim = &calisan;
        const AktarimSonucu s = calisan.calistir();
        aktarim = nullptr;
        return s;
    }
    QString yedekAdi() const { return QStringLiteral("Backup/%1.txt").arg(QDate::currentDate().toString(Qt::ISODate)); }
    void cihazDegistir(int satir, const std::function<void(Cihaz&)>& f) {
        CihazTablosu t;
        t.yukle(HarvesterOrtami::cihazlarDosyasi());
        Cihaz c = t.satir(satir);
        f(c);
        t.satirDegistir(satir, c);
        ASSERT_TRUE(t.kaydet());
    }

    CihazTablosu cihazlar;
    std::function<void()> olayIsle;
    HareketAktarimi* aktarim = nullptr;
};

TEST_F(Aktarim, SatirlarBaytBaytEklenirVeYedegeYazilir) {
    baslat(2);
    cihazDegistir(1, [](Cihaz& c) { c.gcTip = 2; });
    ayarYaz(QStringLiteral("GirisSTR"), QStringLiteral("GİRİŞ-KAPI"));
    ayarYaz(QStringLiteral("CikisSTR"), QStringLiteral("ÇIKIŞ"));
    QFile eski(yol(QStringLiteral("Hareketler.txt")));
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.write("ESKI SATIR");   // last line without its line break
    eski.close();

    kayitEkle(1, "4711", 1, "2010-05-23 08:15:00");
    kayitEkle(1, "1234567", 1281, "2010-05-23 08:16:00");   // state 5: exit
    kayitEkle(1, "99", 7 * 256 + 2, "2010-05-23 08:16:30");  // state 7: exit
    kayitEkle(1, "5", 1, "1950-12-31 23:59:59");             // impossible year: no line
    kayitEkle(1, "4294967295", 2, "2099-12-31 23:59:59");    // unsigned enrolment number
    kayitEkle(2, "42", 1, "2026-01-02 03:04:05");            // GCTip 2: always exit

    const AktarimSonucu s = calistir();
    EXPECT_TRUE(s.basarili()) << s.hatalar.join('\n').toStdString();
    EXPECT_EQ(s.satirSayisi, 5);
    const QByteArray yeni = Cp1254::encode(QStringLiteral("001,004711,GİRİŞ-K,2010/05/23,08:15:00\r\n"
                                                          "001,234567,ÇIKIŞ,2010/05/23,08:16:00\r\n"
                                                          "001,000099,ÇIKIŞ,2010/05/23,08:16:30\r\n"
                                                          "001,967295,GİRİŞ-K,2099/12/31,23:59:59\r\n"
                                                          "002,000042,ÇIKIŞ,2026/01/02,03:04:05\r\n"));
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")), "ESKI SATIR\r\n" + yeni);
    EXPECT_EQ(dosya(yedekAdi()), yeni);   // the Backup folder is created
    for (int r = 0; r < 2; ++r) {
        EXPECT_EQ(cihazlar.satir(r).aciklama, QString::fromUtf8(HarvesterMetinleri::AktarimTamamlandi));
        EXPECT_EQ(cihazlar.satir(r).transferDurumu, 100);
    }
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("5 0"));

    // Delivered records are not new any more: a second run adds only what came since.
    kayitEkle(2, "43", 1, "2026-01-02 03:04:06");
    ASSERT_TRUE(calistir().basarili());
    const QByteArray son = Cp1254::encode(QStringLiteral("002,000043,ÇIKIŞ,2026/01/02,03:04:06\r\n"));
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")), "ESKI SATIR\r\n" + yeni + son);
    EXPECT_EQ(dosya(yedekAdi()), yeni + son);
    EXPECT_EQ(cihazlar.satir(0).transferDurumu, 0);   // nothing came from terminal 1
}

TEST_F(Aktarim, SablonVeTumKayitlarTarihAraligiyla) {
    baslat(1);
    ayarYaz(QStringLiteral("Format"), QStringLiteral("XX ######## YYYYAAGG SSDDNN $"));
    kayitEkle(1, "1", 1, "2026-03-01 23:59:59");
    kayitEkle(1, "2", 1, "2026-03-02 00:00:00");
    kayitEkle(1, "3", 1, "2026-03-03 12:00:00");
    kayitEkle(1, "4", 1, "2026-03-04 00:00:00");
    ASSERT_TRUE(calistir().basarili());   // all four delivered once
    QFile::remove(yol(QStringLiteral("Hareketler.txt")));

    const AktarimSonucu s = calistir(true, QDate(2026, 3, 2), QDate(2026, 3, 3));
    EXPECT_TRUE(s.basarili());
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")),
              "01 00000002 20260302 000000 1\r\n01 00000003 20260303 120000 1\r\n");
    bool hepsi = false;
    for (const auto& e : sim.journal(1))
        if (e.op == QLatin1String("QueryLogCount") && e.args.endsWith(QLatin1String(" 8"))) hepsi = true;
    EXPECT_TRUE(hepsi);

    // Only an upper bound; a lower bound before 1902 counts as none.
    QFile::remove(yol(QStringLiteral("Hareketler.txt")));
    ASSERT_TRUE(calistir(true, QDate(1900, 1, 1), QDate(2026, 3, 1)).basarili());
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")), "01 00000001 20260301 235959 1\r\n");
}

// A terminal that goes down half-way: what it delivered reaches both files, the run goes on with
// the next terminal and the failure is reported.
TEST_F(Aktarim, CihazOrtadaKapanir) {
    baslat(2);
    komut(QStringLiteral("genlogs 1 5000"));
    kayitEkle(2, "42", 1, "2026-01-02 03:04:05");
    bool kapatildi = false;
    olayIsle = [&] {
        if (!kapatildi && cihazlar.rowCount() && cihazlar.satir(0).transferDurumu > 0) {
            kapatildi = true;
            komut(QStringLiteral("down 1"));
        }
    };
    const AktarimSonucu s = calistir();
    ASSERT_TRUE(kapatildi);
    EXPECT_EQ(s.basarisizCihaz, 1);
    EXPECT_FALSE(s.basarili());
    EXPECT_EQ(cihazlar.satir(0).aciklama, QString::fromUtf8(HarvesterMetinleri::BaglantiKoptu));
    EXPECT_EQ(cihazlar.satir(1).aciklama, QString::fromUtf8(HarvesterMetinleri::AktarimTamamlandi));

    komut(QStringLiteral("up 1"));
    const QStringList sayilar = sim.command(QStringLiteral("logcount 1")).text.split(' ');
    const int teslim = sayilar[0].toInt() - sayilar[1].toInt();
    EXPECT_GT(teslim, 0);
    EXPECT_LT(teslim, 5000);
    const QList<QByteArray> satirlar = dosya(QStringLiteral("Hareketler.txt")).split('\n');
    EXPECT_EQ(satirlar.size() - 1, teslim + 1);   // every delivered record, plus terminal 2's
    EXPECT_EQ(dosya(yedekAdi()), dosya(QStringLiteral("Hareketler.txt")));
    EXPECT_TRUE(satirlar[satirlar.size() - 2].startsWith("002,000042,"));
}

// Stopping (closing the window) mid-run: the terminal being read is read to its end, as the records it
// already sent are no longer new there; later terminals are left alone.
TEST_F(Aktarim, DurdurulanAktarimOkunanCihaziBitirir) {
    baslat(2);
    komut(QStringLiteral("genlogs 1 3000"));
    kayitEkle(2, "42", 1, "2026-01-02 03:04:05");
    olayIsle = [&] {
        if (aktarim && cihazlar.satir(0).transferDurumu >= 10) aktarim->durdur();
    };
    const AktarimSonucu s = calistir();
    EXPECT_EQ(s.basarisizCihaz, 1);
    EXPECT_EQ(cihazlar.satir(0).aciklama, QString::fromUtf8(HarvesterMetinleri::AktarimTamamlandi));
    EXPECT_EQ(cihazlar.satir(1).aciklama, QString::fromUtf8(HarvesterMetinleri::AktarimDurduruldu));
    EXPECT_TRUE(sim.journal(2).isEmpty());
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("3000 0"));
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")).count('\n'), 3000);
    EXPECT_EQ(dosya(yedekAdi()).count('\n'), 3000);
}

// An output file that cannot be written: the lines are kept in a recovery file and the run says so.
TEST_F(Aktarim, DosyaYazilamazsaSatirlarKurtarilir) {
    baslat(1);
    ASSERT_TRUE(QDir(klasor.path()).mkdir(QStringLiteral("klasor.txt")));
    ayarYaz(QStringLiteral("KayitDosyasi"), yol(QStringLiteral("klasor.txt")));
    kayitEkle(1, "4711", 1, "2010-05-23 08:15:00");
    const AktarimSonucu s = calistir();
    EXPECT_FALSE(s.basarili());
    ASSERT_FALSE(s.hatalar.isEmpty());
    EXPECT_EQ(cihazlar.satir(0).aciklama, QString::fromUtf8(HarvesterMetinleri::DosyayaYazilamadi));
    const QStringList kurtarma = QDir(yol(QStringLiteral("Kurtarma"))).entryList(QDir::Files);
    ASSERT_EQ(kurtarma.size(), 1);
    EXPECT_TRUE(s.hatalar.join('\n').contains(kurtarma.first()));
    const QByteArray satir = "001,004711,1,2010/05/23,08:15:00\r\n";
    EXPECT_EQ(dosya(QStringLiteral("Kurtarma/") + kurtarma.first()), satir);
    EXPECT_EQ(dosya(yedekAdi()), satir);
}

TEST_F(Aktarim, SeciliCihazYoksaHicBirCihazaGidilmez) {
    baslat(1);
    cihazDegistir(0, [](Cihaz& c) { c.isaret = 0; });
    kayitEkle(1, "4711", 1, "2010-05-23 08:15:00");
    const AktarimSonucu s = calistir();
    EXPECT_TRUE(s.cihazSecilmedi);
    EXPECT_TRUE(sim.journal(1).isEmpty());
    EXPECT_TRUE(QFile::exists(yol(QStringLiteral("Hareketler.txt"))));
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("1 1"));
}

TEST_F(Aktarim, UlasilamayanCihazAtlanir) {
    baslat(2);
    komut(QStringLiteral("down 1"));
    kayitEkle(2, "7", 1, "2010-05-23 08:15:00");
    const AktarimSonucu s = calistir();
    EXPECT_EQ(s.basarisizCihaz, 1);
    EXPECT_EQ(cihazlar.satir(0).aciklama, QString::fromUtf8(HarvesterMetinleri::BaglantiKurulamadi));
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")), "002,000007,1,2010/05/23,08:15:00\r\n");
}

} // namespace
