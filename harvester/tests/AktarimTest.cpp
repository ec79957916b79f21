#include "Ayarlar.h"
#include "CihazIslemleri.h"
#include "Cp1254.h"
#include "HareketAktarimi.h"
#include "HarvesterMetinleri.h"
#include "HarvesterOrtam.h"
#include "HarvesterOrtami.h"
#include "PersonelTablosu.h"
#include "TeslimKaydi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QThread>
#include <algorithm>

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
        HareketAktarimi calisan(terminaller, cihazlar, a);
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
    const QList<QByteArray> satirlar = dosya(QStringLiteral("Hareketler.txt")).split('\n');
    const int birinciden = int(satirlar.size()) - 2;   // the lines, less terminal 2's
    EXPECT_GT(birinciden, 0);
    EXPECT_LT(birinciden, 5000);
    // Every record the terminal let go of is in the file; the batch in hand when it went down was
    // written too but not confirmed, so it is still new there.
    EXPECT_LE(teslim, birinciden);
    EXPECT_LE(birinciden, teslim + TcpCardTerminal::kFetchBatch);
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

namespace {

QStringList satirListesi(const QByteArray& veri) {
    QStringList l = QString::fromLatin1(veri).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    return l;
}

// The same collection cases on a terminal of our own protocol, which keeps a delivered flag, and
// on terminals of the terminals' own protocol (TCP and UDP), which keep none: there the mark kept
// in Teslim.dat says what is new.
struct SimTuru {
    const char* tur;
    int protokol;
    bool bayrakli() const { return protokol == 0; }
};
std::string turAdi(const ::testing::TestParamInfo<SimTuru>& i) {
    return i.param.protokol == 0 ? "Kendi" : i.param.protokol == 1 ? "ZkTcp" : "ZkUdp";
}
class AktarimTuru : public Aktarim, public ::testing::WithParamInterface<SimTuru> {
protected:
    void baslat(int n) { Aktarim::baslat(n, QString::fromLatin1(GetParam().tur), GetParam().protokol); }
};
INSTANTIATE_TEST_SUITE_P(Turler, AktarimTuru,
                         ::testing::Values(SimTuru{"card", 0}, SimTuru{"zk", 1}, SimTuru{"zk", 2}), turAdi);

// A slow line: batches that take several call timeouts to arrive all reach the file, and the run
// is a success only because the terminal holds nothing new afterwards.
TEST_P(AktarimTuru, YavasHattaHicKayitKaybolmaz) {
    // Waits for now: the client of the terminals' own protocol restarts its call timeout per packet,
    // not per byte, so a buffered chunk that takes longer than the timeout to arrive fails the read.
    baslat(1);
    komut(QStringLiteral("genlogs 1 900"));
    komut(QStringLiteral("rate 1 15000"));
    terminaller.setTimeoutMs(400);   // a batch of 500 records needs about 2 s on this line
    const AktarimSonucu s = calistir();
    EXPECT_TRUE(s.basarili()) << s.hatalar.join('\n').toStdString();
    EXPECT_EQ(s.dosyayaYazilan, 900);
    EXPECT_EQ(satirListesi(dosya(QStringLiteral("Hareketler.txt"))).size(), 900);
    if (GetParam().bayrakli()) EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("900 0"));
    EXPECT_EQ(cihazlar.satir(0).aciklama, QString::fromUtf8(HarvesterMetinleri::AktarimTamamlandi));
    // Nothing new is left: a second run writes no line.
    komut(QStringLiteral("rate 1 0"));
    EXPECT_EQ(calistir().dosyayaYazilan, 0);
}

// What is new on a terminal without a delivered flag: the records after the kept mark. Reading
// all of them ("yedekleri al") moves no mark; erasing the terminal's records forgets it.
TEST_P(AktarimTuru, YeniKayitlarIsaretten) {
    if (GetParam().bayrakli()) GTEST_SKIP() << "the terminal keeps its own flag";
    baslat(1);
    kayitEkle(1, "11", 1, "2026-04-01 08:00:00");
    kayitEkle(1, "12", 1281, "2026-04-01 17:00:05");   // state 5: exit
    ASSERT_TRUE(calistir().basarili());
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")),
              "001,000011,1,2026/04/01,08:00:00\r\n001,000012,0,2026/04/01,17:00:05\r\n");
    EXPECT_FALSE(TeslimKaydi::isaret(yol(QStringLiteral("Teslim.dat")), 1).isEmpty());
    EXPECT_EQ(calistir().dosyayaYazilan, 0);
    kayitEkle(1, "13", 1, "2026-04-02 08:00:00");
    EXPECT_EQ(calistir().dosyayaYazilan, 1);
    EXPECT_EQ(calistir(true).dosyayaYazilan, 3);
    EXPECT_EQ(calistir().dosyayaYazilan, 0);

    cihazlar.yukle(HarvesterOrtami::cihazlarDosyasi());
    ASSERT_EQ(CihazIslemleri::yedekleriSil(terminaller, cihazlar.satir(0), yol(QStringLiteral("Teslim.dat"))),
              CihazIslemleri::IslemSonucu::Tamam);
    EXPECT_TRUE(TeslimKaydi::isaret(yol(QStringLiteral("Teslim.dat")), 1).isEmpty());
    kayitEkle(1, "14", 1, "2026-04-03 08:00:00");
    QFile::remove(yol(QStringLiteral("Hareketler.txt")));
    ASSERT_TRUE(calistir().basarili());
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")), "001,000014,1,2026/04/03,08:00:00\r\n");
}

// While the download runs, a record the terminal no longer counts as new is always in the file
// already: the lines of a batch are written before the next batch is asked for.
TEST_F(Aktarim, TeslimEdilenKayitHepDosyada) {
    baslat(1);
    komut(QStringLiteral("genlogs 1 3000"));
    int kontrol = 0;
    olayIsle = [&] {
        const QStringList sayilar = sim.command(QStringLiteral("logcount 1")).text.split(' ');
        const int teslim = sayilar.value(0).toInt() - sayilar.value(1).toInt();
        const int dosyada = int(dosya(QStringLiteral("Hareketler.txt")).count('\n'));
        EXPECT_LE(teslim, dosyada);
        EXPECT_LE(teslim, int(dosya(yedekAdi()).count('\n')));
        ++kontrol;
    };
    ASSERT_TRUE(calistir().basarili());
    EXPECT_GT(kontrol, 10);
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")).count('\n'), 3000);
}

// A terminal that stops answering in the middle of its list: not the end of the list, a failure.
TEST_F(Aktarim, YanitVermeyenCihazBasariSayilmaz) {
    baslat(1);
    komut(QStringLiteral("genlogs 1 1200"));
    terminaller.setTimeoutMs(300);
    bool susturuldu = false;
    olayIsle = [&] {
        if (!susturuldu && cihazlar.satir(0).transferDurumu >= 10) {
            susturuldu = true;
            komut(QStringLiteral("refuse 1 FetchLog 1"));
        }
    };
    const AktarimSonucu s = calistir();
    ASSERT_TRUE(susturuldu);
    EXPECT_FALSE(s.basarili());
    EXPECT_EQ(cihazlar.satir(0).aciklama, QString::fromUtf8(HarvesterMetinleri::BaglantiKoptu));
    // Nothing the terminal let go of is missing from the file.
    const QStringList sayilar = sim.command(QStringLiteral("logcount 1")).text.split(' ');
    EXPECT_LE(sayilar[0].toInt() - sayilar[1].toInt(), int(dosya(QStringLiteral("Hareketler.txt")).count('\n')));
    EXPECT_GT(sayilar[1].toInt(), 0);
}

// A run killed after writing a batch and before asking for the next one leaves that batch new on
// the terminal, and the next run gets the same records again: they are recognised and not written
// a second time. Reading the stored records on purpose ("yedekleri al") still writes every one.
TEST_F(Aktarim, YazilipOnaylanmayanPartiIkinciKezYazilmaz) {
    baslat(1);
    kayitEkle(1, "11", 1, "2026-04-01 08:00:00");
    kayitEkle(1, "12", 1, "2026-04-01 08:00:05");
    ASSERT_TRUE(calistir().basarili());
    ASSERT_EQ(satirListesi(dosya(QStringLiteral("Hareketler.txt"))).size(), 2);
    // The same two records new again (as after such a kill), and one that is really new.
    kayitEkle(1, "11", 1, "2026-04-01 08:00:00");
    kayitEkle(1, "12", 1, "2026-04-01 08:00:05");
    kayitEkle(1, "13", 1, "2026-04-01 08:00:09");
    ASSERT_TRUE(calistir().basarili());
    const QStringList satirlar = satirListesi(dosya(QStringLiteral("Hareketler.txt")));
    ASSERT_EQ(satirlar.size(), 3);
    EXPECT_TRUE(satirlar[2].contains(QStringLiteral("000013"))) << satirlar[2].toStdString();
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("5 0"));

    ASSERT_TRUE(calistir(true).basarili());
    EXPECT_EQ(satirListesi(dosya(QStringLiteral("Hareketler.txt"))).size(), 3 + 5);
}

// A run killed between writing a batch and recording it as written: the batch was recorded as
// about to be written first, and the output file tells whether its bytes got there. Either way the
// records the terminal hands over again are in the file once.
TEST_F(Aktarim, YazilmakUzereOlanPartiDosyadanTaninir) {
    baslat(1);
    for (const bool yazildi : {true, false}) {
        SCOPED_TRACE(yazildi ? "killed after the lines" : "killed before the lines");
        QFile::remove(klasor.filePath(QStringLiteral("Hareketler.txt")));
        QFile::remove(klasor.filePath(QStringLiteral("Teslim.dat")));
        kayitEkle(1, "11", 1, "2026-04-01 08:00:00");
        kayitEkle(1, "12", 1, "2026-04-01 08:00:05");
        ASSERT_TRUE(calistir().basarili());
        const QByteArray satirlar = dosya(QStringLiteral("Hareketler.txt"));
        ASSERT_EQ(satirListesi(satirlar).size(), 2);
        // The state that kill leaves: the batch recorded as about to be written over an empty file,
        // its lines there or not.
        const QString teslim = klasor.filePath(QStringLiteral("Teslim.dat"));
        const QStringList anahtarlar = QString::fromLatin1(dosya(QStringLiteral("Teslim.dat"))).trimmed().split('\t').mid(1);
        ASSERT_EQ(anahtarlar.size(), 2);
        QFile::remove(teslim);
        ASSERT_TRUE(TeslimKaydi::niyetYaz(teslim, 1, anahtarlar, 0, satirlar, nullptr));
        if (!yazildi) {
            QFile f(klasor.filePath(QStringLiteral("Hareketler.txt")));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        }
        kayitEkle(1, "11", 1, "2026-04-01 08:00:00");
        kayitEkle(1, "12", 1, "2026-04-01 08:00:05");
        ASSERT_TRUE(calistir().basarili());
        EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")), satirlar);
    }
}

// kill -9 of `harvester transfer` at several points of a download, then a full run: every record
// is in the output file exactly once.
TEST_P(AktarimTuru, OldurulenAktarimKayitKaybetmez) {
    const QString program = qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/harvester");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    baslat(1);
    const int toplam = 3000;
    komut(QStringLiteral("genlogs 1 %1").arg(toplam));
    komut(QStringLiteral("rate 1 60000"));   // a batch of 500 in about half a second
    // Killed at the start, and once the terminal has let go of at least `esik` records (the next
    // batch is then on its way over the slow line).
    for (const int esik : {0, 1, 1000, 2000}) {
        SCOPED_TRACE(esik);
        QProcess p;
        p.start(program, {QStringLiteral("--dir"), klasor.path(), QStringLiteral("transfer")});
        ASSERT_TRUE(p.waitForStarted());
        QElapsedTimer sure;
        sure.start();
        // Records let go of: as the terminal counts them, or (no flag) the lines written.
        const auto teslim = [&] {
            if (!GetParam().bayrakli()) return int(dosya(QStringLiteral("Hareketler.txt")).count('\n'));
            const QStringList sayilar = sim.command(QStringLiteral("logcount 1")).text.split(' ');
            return sayilar.value(0).toInt() - sayilar.value(1).toInt();
        };
        if (esik == 0) QThread::msleep(150);
        while (esik > 0 && teslim() < esik && sure.elapsed() < 30000 && p.state() == QProcess::Running)
            QThread::msleep(5);
        ASSERT_EQ(p.state(), QProcess::Running) << "the run ended before it could be killed";
        p.kill();
        p.waitForFinished();
    }
    QProcess son;
    son.start(program, {QStringLiteral("--dir"), klasor.path(), QStringLiteral("transfer")});
    ASSERT_TRUE(son.waitForFinished(60000));
    EXPECT_EQ(son.exitCode(), 0) << son.readAllStandardError().toStdString();
    const QStringList satirlar = satirListesi(dosya(QStringLiteral("Hareketler.txt")));
    EXPECT_EQ(QSet<QString>(satirlar.begin(), satirlar.end()).size(), toplam);
    if (GetParam().bayrakli()) {
        EXPECT_EQ(satirlar.size(), toplam);
    } else {
        // Without a flag the kill lands (these kill points aim at it: lines just written) between the
        // flush of a batch's lines and Teslim.dat's replace; that batch comes once more.
        EXPECT_LE(satirlar.size(), toplam + 4 * TcpCardTerminal::kFetchBatch);
    }
    // The backup holds every record too (twice at most for a kill between its write and the file's).
    // A kill in the middle of the backup's write may leave the start of one line behind it: such a
    // piece is the beginning of a line of the output file, and there is one per kill at most.
    const QStringList yedek = satirListesi(dosya(yedekAdi()));
    const QSet<QString> cikti(satirlar.begin(), satirlar.end());
    QSet<QString> yedekSatirlari(yedek.begin(), yedek.end());
    int parca = 0;
    for (auto it = yedekSatirlari.begin(); it != yedekSatirlari.end();) {
        if (cikti.contains(*it)) {
            ++it;
            continue;
        }
        const QString s = *it;
        EXPECT_TRUE(std::any_of(cikti.begin(), cikti.end(), [&](const QString& c) { return c.startsWith(s); }))
            << "not a record: " << s.toStdString();
        ++parca;
        it = yedekSatirlari.erase(it);
    }
    EXPECT_LE(parca, 4);
    EXPECT_EQ(yedekSatirlari, cikti);
    if (GetParam().bayrakli())
        EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("%1 0").arg(toplam));
}

// Two `harvester transfer` at once on one program folder: the second waits for the first's output
// file, and every record is in it once.
TEST_F(Aktarim, IkiAktarimAyniAndaCiftlemez) {
    const QString program = qEnvironmentVariable("SUITE_BIN_DIR") + QStringLiteral("/harvester");
    ASSERT_TRUE(QFile::exists(program)) << program.toStdString();
    baslat(1);
    const int toplam = 3000;
    komut(QStringLiteral("genlogs 1 %1").arg(toplam));
    komut(QStringLiteral("rate 1 60000"));
    QProcess a, b;
    a.start(program, {QStringLiteral("--dir"), klasor.path(), QStringLiteral("transfer")});
    b.start(program, {QStringLiteral("--dir"), klasor.path(), QStringLiteral("transfer")});
    ASSERT_TRUE(a.waitForFinished(90000));
    ASSERT_TRUE(b.waitForFinished(90000));
    EXPECT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    EXPECT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();
    const QStringList satirlar = satirListesi(dosya(QStringLiteral("Hareketler.txt")));
    EXPECT_EQ(satirlar.size(), toplam);
    EXPECT_EQ(QSet<QString>(satirlar.begin(), satirlar.end()).size(), toplam);
}

// "Yetkilileri Sil" and the terminal user list through a slow line: every user is reached; a
// refused erase is not reported as a connection failure.
TEST_F(Aktarim, BakimYavasHattaVeRetYanlisBildirilmez) {
    baslat(1);
    for (int e = 1; e <= 100; ++e) komut(QStringLiteral("credential 1 %1 11 %1 3").arg(e));
    komut(QStringLiteral("rate 1 2500"));
    terminaller.setTimeoutMs(300);   // the 100 entries (~3 KB) take about 1.2 s to arrive
    cihazlar.yukle(HarvesterOrtami::cihazlarDosyasi());
    const Cihaz c = cihazlar.satir(0);
    QString eksik = QStringLiteral("?");
    CardTerminal* t = cihazaBaglan(terminaller, c);
    ASSERT_TRUE(t);
    EXPECT_EQ(PersonelAktarimi::listeOku(*t, 1, &eksik).size(), 100);
    EXPECT_TRUE(eksik.isEmpty()) << eksik.toStdString();
    terminaller.kapat();
    EXPECT_EQ(CihazIslemleri::yetkilileriSil(terminaller, c), CihazIslemleri::IslemSonucu::Tamam);
    komut(QStringLiteral("rate 1 0"));
    for (const int e : {1, 50, 100})
        EXPECT_TRUE(sim.commandLines(QStringLiteral("userinfo 1 %1").arg(e)).lines.contains(
            QStringLiteral("entry 11 0 1 %1").arg(e)));

    komut(QStringLiteral("refuse 1 EraseLogs 1"));
    EXPECT_EQ(CihazIslemleri::yedekleriSil(terminaller, c, yol(QStringLiteral("Teslim.dat"))), CihazIslemleri::IslemSonucu::Yarim);
    komut(QStringLiteral("refuse 1 EraseLogs 0"));
    EXPECT_EQ(CihazIslemleri::yedekleriSil(terminaller, c, yol(QStringLiteral("Teslim.dat"))), CihazIslemleri::IslemSonucu::Tamam);
    komut(QStringLiteral("refuse 1 ChangePrivilege 1"));
    EXPECT_EQ(CihazIslemleri::yetkilileriSil(terminaller, c), CihazIslemleri::IslemSonucu::Yarim);
    komut(QStringLiteral("down 1"));
    EXPECT_EQ(CihazIslemleri::yedekleriSil(terminaller, c, yol(QStringLiteral("Teslim.dat"))), CihazIslemleri::IslemSonucu::Baglanamadi);
}

// The output file's folder is the user's: a missing one is refused before any terminal is asked.
TEST_F(Aktarim, KayitDosyasiKlasoruYoksaReddedilir) {
    baslat(1);
    kayitEkle(1, "4711", 1, "2010-05-23 08:15:00");
    ayarYaz(QStringLiteral("KayitDosyasi"), yol(QStringLiteral("yok/Hareketler.txt")));
    const AktarimSonucu s = calistir();
    EXPECT_TRUE(s.klasorYok);
    EXPECT_FALSE(s.basarili());
    ASSERT_EQ(s.hatalar.size(), 1);
    EXPECT_TRUE(s.hatalar[0].contains(yol(QStringLiteral("yok")))) << s.hatalar[0].toStdString();
    EXPECT_FALSE(QFileInfo::exists(yol(QStringLiteral("yok"))));
    EXPECT_TRUE(sim.journal(1).isEmpty());
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("1 1"));
}

} // namespace
