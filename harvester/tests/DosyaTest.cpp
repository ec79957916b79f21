#include "CihazTablosu.h"
#include "CoreApp.h"
#include "PersonelTablosu.h"
#include "SatirDosyasi.h"
#include "TeslimKaydi.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace {

QByteArray oku(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void yaz(const QString& yol, const QByteArray& veri) {
    QFile f(yol);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(veri);
}
QStringList kenaraAlinanlar(const QTemporaryDir& d) {
    return QDir(d.path()).entryList({QStringLiteral("*.bozuk-*")}, QDir::Files);
}

Cihaz ornekCihaz() {
    Cihaz c = yeniCihaz(7);
    c.cihazAdi = QStringLiteral("Çıkış Kapısı \"B\"");
    c.makineNo = 3;
    c.baglantiTipi = 2;
    c.ipAdres = QStringLiteral("10.0.0.7");
    c.parola = QStringLiteral("1234");
    c.port = 4;
    c.isaret = 0;
    c.gcTip = 2;
    c.protokol = 2;
    return c;
}

TEST(CihazlarDat, KayitVeOkumaAyni) {
    ensureCoreApp();
    QTemporaryDir d;
    const QString yol = d.filePath(QStringLiteral("Cihazlar.Dat"));
    CihazTablosu t;
    EXPECT_TRUE(t.yukle(yol));   // missing file: empty list
    EXPECT_EQ(t.rowCount(), 0);
    t.ekle(ornekCihaz());
    Cihaz ikinci = yeniCihaz(8);
    ikinci.aciklama = QStringLiteral("Aktarım Tamamlandı");
    ikinci.transferDurumu = 100;
    t.ekle(ikinci);
    ASSERT_TRUE(t.kaydet());
    // The terminals' passwords are in it: only the owner may read it.
    EXPECT_EQ(QFile::permissions(yol) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

    CihazTablosu geri;
    ASSERT_TRUE(geri.yukle(yol));
    ASSERT_EQ(geri.rowCount(), 2);
    EXPECT_EQ(geri.satir(0), t.satir(0));
    // Progress and status start empty at every load.
    EXPECT_EQ(geri.satir(1).aciklama, QString());
    EXPECT_EQ(geri.satir(1).transferDurumu, 0);
    EXPECT_EQ(geri.satir(1).cihazAdi, QStringLiteral("Cihaz8"));
    // A new terminal speaks the terminals' own protocol over TCP on their port.
    EXPECT_EQ(geri.satir(1).port, 4370);
    EXPECT_EQ(geri.satir(1).protokol, 1);
    EXPECT_EQ(geri.satir(1).isaret, 1);
    // New rows continue the record numbers.
    EXPECT_GT(geri.satir(geri.ekle(yeniCihaz(9))).recId, geri.satir(1).recId);

    // A row written before the protocol was kept is our own protocol.
    QFile eski(yol);
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.write(R"({"bicim": "Harvester.Cihazlar", "surum": 1, "kayitSayisi": 1,
                  "kayitlar": [{"RecID": 1, "CihazNo": 3, "IPAdres": "10.0.0.3", "Port": 5005}]})");
    eski.close();
    ASSERT_TRUE(geri.yukle(yol));
    ASSERT_EQ(geri.rowCount(), 1);
    EXPECT_EQ(geri.satir(0).protokol, 0);
}

// A damaged or foreign file is refused, copied aside byte for byte and never replaced by an empty list.
TEST(CihazlarDat, BozukDosyaReddedilirVeKorunur) {
    ensureCoreApp();
    QTemporaryDir kaynak;
    CihazTablosu t;
    t.yukle(kaynak.filePath(QStringLiteral("Cihazlar.Dat")));
    t.ekle(ornekCihaz());
    t.kaydet();
    const QByteArray saglam = oku(t.dosyaYolu());

    const std::pair<const char*, QByteArray> durumlar[] = {
        {"yarim", saglam.left(saglam.size() / 2)},
        {"bos", QByteArray()},
        {"ini", "[Ayarlar]\r\nKayitDosyasi=C:\\x.txt\r\n"},
        {"ikili", QByteArray("\x00\xff\xfe\x01", 4)},
        {"baskaBicim", R"({"bicim":"Harvester.Personel","surum":1,"kayitSayisi":0,"kayitlar":[]})"},
        {"yeniSurum", R"({"bicim":"Harvester.Cihazlar","surum":9,"kayitSayisi":0,"kayitlar":[]})"},
        {"sayiTutmuyor", R"({"bicim":"Harvester.Cihazlar","surum":1,"kayitSayisi":2,"kayitlar":[{}]})"},
        {"kayitNesneDegil", R"({"bicim":"Harvester.Cihazlar","surum":1,"kayitSayisi":1,"kayitlar":[3]})"},
    };
    for (const auto& [ad, icerik] : durumlar) {
        SCOPED_TRACE(ad);
        QTemporaryDir d;
        const QString yol = d.filePath(QStringLiteral("Cihazlar.Dat"));
        yaz(yol, icerik);
        CihazTablosu b;
        QString hata;
        EXPECT_FALSE(b.yukle(yol, &hata));
        EXPECT_TRUE(hata.contains(QStringLiteral("Cihazlar.Dat okunamadı"))) << hata.toStdString();
        EXPECT_EQ(b.rowCount(), 0);
        const QStringList kopyalar = kenaraAlinanlar(d);
        ASSERT_EQ(kopyalar.size(), 1);
        EXPECT_TRUE(hata.contains(kopyalar.first()));
        EXPECT_EQ(oku(d.filePath(kopyalar.first())), icerik);
        EXPECT_TRUE(b.kaydet());   // closing the window: nothing written over it
        EXPECT_EQ(oku(yol), icerik);
        b.ekle(yeniCihaz(1));      // a list the user made replaces it; the copy stays
        EXPECT_TRUE(b.kaydet());
        CihazTablosu yeni;
        EXPECT_TRUE(yeni.yukle(yol));
        EXPECT_EQ(yeni.rowCount(), 1);
        EXPECT_EQ(kenaraAlinanlar(d).size(), 1);
    }
}

// A refused file that could not be copied aside (here the file size limit stops the copy) holds
// the only copy of its rows: a list built afterwards is not written over it.
TEST(CihazlarDat, KopyasiAlinamayanBozukDosyaninUzerineYazilmaz) {
    ensureCoreApp();
    QTemporaryDir d;
    const QString yol = d.filePath(QStringLiteral("Cihazlar.Dat"));
    const QByteArray icerik(64 * 1024, 'x');
    yaz(yol, icerik);

    rlimit once{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &once), 0);
    rlimit sinir = once;
    sinir.rlim_cur = 16 * 1024;
    const auto eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &sinir), 0);
    CihazTablosu b;
    const bool yuklendi = b.yukle(yol);
    b.ekle(yeniCihaz(1));
    QString hata;
    const bool kaydedildi = b.kaydet(&hata);
    setrlimit(RLIMIT_FSIZE, &once);
    std::signal(SIGXFSZ, eskiSinyal);

    EXPECT_FALSE(yuklendi);
    EXPECT_TRUE(kenaraAlinanlar(d).isEmpty());
    EXPECT_FALSE(kaydedildi);
    EXPECT_TRUE(hata.contains(QStringLiteral("üzerine yazılmadı"))) << hata.toStdString();
    EXPECT_EQ(oku(yol), icerik);
}

TEST(PersonelPdt, OlusturulurKaydedilirSayiTutmazsaReddedilir) {
    ensureCoreApp();
    QTemporaryDir d;
    const QString yol = d.filePath(QStringLiteral("Personel.PDT"));
    PersonelTablosu t;
    // Never loaded (the Data folder could not be made at start): saving fails with a reason to show.
    QString neden;
    EXPECT_FALSE(t.kaydet(&neden));
    EXPECT_FALSE(neden.isEmpty());
    ASSERT_TRUE(t.yukle(yol));
    EXPECT_TRUE(QFile::exists(yol));   // created empty at start
    t.ekle(PersonelKaydi{0, 4294967295u, 4294967294u, 3, 1234, 0, 1});
    t.ekle(PersonelKaydi{0, 12, 0, 0, 0, 1, 0});
    ASSERT_TRUE(t.kaydet());
    PersonelTablosu geri;
    ASSERT_TRUE(geri.yukle(yol));
    ASSERT_EQ(geri.rowCount(), 2);
    EXPECT_EQ(geri.satir(0), t.satir(0));
    EXPECT_EQ(geri.satir(1), t.satir(1));
    EXPECT_EQ(geri.satirBul(4294967295u), 0);

    QByteArray bozuk = oku(yol);
    bozuk.replace("\"kayitSayisi\": 2", "\"kayitSayisi\": 3");
    yaz(yol, bozuk);
    PersonelTablosu b;
    QString hata;
    EXPECT_FALSE(b.yukle(yol, &hata));
    EXPECT_TRUE(hata.contains(QStringLiteral("kayıt sayısı tutmuyor"))) << hata.toStdString();
    EXPECT_EQ(kenaraAlinanlar(d).size(), 1);
}

// Card numbers typed into the grid are unsigned 32-bit; anything else leaves the value alone.
TEST(PersonelPdt, KartNoIsaretsiz) {
    PersonelTablosu t;
    t.ekle(PersonelKaydi{0, 1, 5});
    const QModelIndex kart = t.index(0, t.sutun("KartNo"));
    for (const auto& [girilen, beklenen] : {std::pair{"4294967295", 4294967295u}, {"4294967296", 4294967295u},
                                            {"-1", 4294967295u}, {"abc", 4294967295u}, {" 0 ", 0u}}) {
        t.setData(kart, QString::fromLatin1(girilen), Qt::EditRole);
        EXPECT_EQ(t.satir(0).kartNo, beklenen) << girilen;
    }
}

// A number outside its column's range would reach a terminal wrapped, as another user: the file is
// refused when it is read (copied aside, never written over), as the grid refuses such a value.
TEST(PersonelPdt, AraligiDisindakiSayiDosyayiReddettirir) {
    ensureCoreApp();
    struct Durum {
        const char* sutun;
        double deger;
    };
    for (const Durum& d : {Durum{"PersonelNo", 4294967301.0}, Durum{"PersonelNo", -4294967291.0},
                           Durum{"KartNo", 4294967296.0}, Durum{"Yetki", -5}, Durum{"Yetki", 4},
                           Durum{"IzinDurum", 2}, Durum{"Sifre", 2147483648.0}, Durum{"PersonelNo", 12.5}}) {
        SCOPED_TRACE(d.sutun);
        QTemporaryDir k;
        const QString yol = k.filePath(QStringLiteral("Personel.PDT"));
        QJsonObject satir{{"RecId", 1}, {"PersonelNo", 7}, {"KartNo", 0}, {"Yetki", 0},
                          {"Sifre", 0}, {"IzinDurum", 1}, {"Secim", 1}};
        satir.insert(QLatin1String(d.sutun), d.deger);
        const QJsonObject dosyaIcerigi{{"bicim", QString::fromUtf8(PersonelTablosu::DosyaBicimi)},
                                       {"surum", PersonelTablosu::DosyaSurumu},
                                       {"kayitSayisi", 1},
                                       {"kayitlar", QJsonArray{satir}}};
        yaz(yol, QJsonDocument(dosyaIcerigi).toJson());
        const QByteArray once = oku(yol);
        PersonelTablosu t;
        QString hata;
        EXPECT_FALSE(t.yukle(yol, &hata));
        EXPECT_TRUE(hata.contains(QLatin1String(d.sutun))) << hata.toStdString();
        EXPECT_EQ(t.rowCount(), 0);
        EXPECT_EQ(kenaraAlinanlar(k).size(), 1);
        EXPECT_TRUE(t.kaydet());   // nothing typed since: the refused file stays as it is
        EXPECT_EQ(oku(yol), once);
    }
}

TEST(ParmakDosyasi, SatirSayisiVeSayiOlmayanSatirlar) {
    QTemporaryDir d;
    FingerTemplate s{};
    for (std::size_t i = 0; i < s.size(); ++i) s[i] = int(i) * 1000 - 7;
    const QString yol = ParmakDosyasi::yol(d.path(), 4294967295u, 3);
    EXPECT_TRUE(yol.endsWith(QStringLiteral("Parmak-4294967295-3.Piz")));
    ASSERT_TRUE(ParmakDosyasi::yaz(yol, s, nullptr));
    FingerTemplate geri{};
    ASSERT_TRUE(ParmakDosyasi::oku(yol, geri, nullptr));
    EXPECT_EQ(geri, s);

    QByteArray satirlar;
    for (int i = 0; i < 354; ++i) satirlar += (i == 5 ? QByteArray("x1") : QByteArray::number(i)) + "\n";
    yaz(yol, satirlar);   // LF only, one line not a number
    ASSERT_TRUE(ParmakDosyasi::oku(yol, geri, nullptr));
    EXPECT_EQ(geri[5], 0);
    EXPECT_EQ(geri[353], 353);

    // Editors add a blank line after the last value: the file is still read.
    QByteArray bosSatirli;
    for (int i = 0; i < 354; ++i) bosSatirli += QByteArray::number(i) + "\r\n";
    yaz(yol, bosSatirli + "\r\n");
    ASSERT_TRUE(ParmakDosyasi::oku(yol, geri, nullptr));
    EXPECT_EQ(geri[353], 353);

    for (const int n : {0, 353, 355, 1000}) {
        QByteArray v;
        for (int i = 0; i < n; ++i) v += "1\r\n";
        yaz(yol, v);
        QString hata;
        EXPECT_FALSE(ParmakDosyasi::oku(yol, geri, &hata)) << n;
        EXPECT_TRUE(hata.contains(QStringLiteral("354 satır yerine %1 satır").arg(n))) << hata.toStdString();
    }
}

} // namespace

// A write the disk cuts short (here the file size limit) leaves the file as it was: no half line
// stays behind, as the caller keeps the whole lines in a recovery file.
TEST(SatirDosyasi, YarimKalanYazmaDosyayiEskiHalindeBirakir) {
    QTemporaryDir k;
    const QString yol = k.filePath(QStringLiteral("Hareketler.txt"));
    const QByteArray satir = "001,004711,1,2010/05/23,08:15:00\r\n";
    ASSERT_TRUE(SatirDosyasi::ekle(yol, satir, nullptr));

    rlimit once{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &once), 0);
    rlimit sinir = once;
    sinir.rlim_cur = rlim_t(satir.size() + 10);
    const auto eskiSinyal = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &sinir), 0);
    QString hata;
    const bool yazildi = SatirDosyasi::ekle(yol, satir + satir, &hata);
    setrlimit(RLIMIT_FSIZE, &once);
    std::signal(SIGXFSZ, eskiSinyal);

    EXPECT_FALSE(yazildi);
    EXPECT_FALSE(hata.isEmpty());
    EXPECT_EQ(oku(yol), satir);
}

// Teslim.dat: each terminal's last batch and mark survive any text the mark holds, other terminals'
// lines stay as they are, and forgetting one terminal leaves the others.
TEST(TeslimDat, PartiVeIsaretTerminalBasina) {
    ensureCoreApp();
    QTemporaryDir d;
    const QString yol = d.filePath(QStringLiteral("Teslim.dat"));
    QFile eski(yol);   // a file written before marks were kept
    ASSERT_TRUE(eski.open(QIODevice::WriteOnly));
    eski.write("3\t7/2026-4-1/8:0:0/1\t8/2026-4-1/8:0:5/1\n");
    eski.close();
    const QString isaretler[] = {QStringLiteral("1200:8f3a"), QStringLiteral("a\tb\nc %41 ğ"), QStringLiteral("I\t3")};
    for (const QString& isaret : isaretler) {
        SCOPED_TRACE(isaret.toStdString());
        ASSERT_TRUE(TeslimKaydi::yaz(yol, 5, {QStringLiteral("1/2026-4-2/9:0:0/1")}, isaret, nullptr));
        EXPECT_EQ(TeslimKaydi::isaret(yol, 5), isaret);
        EXPECT_EQ(TeslimKaydi::oku(yol, 5), QSet<QString>{QStringLiteral("1/2026-4-2/9:0:0/1")});
        EXPECT_EQ(TeslimKaydi::oku(yol, 3).size(), 2);
        EXPECT_TRUE(TeslimKaydi::isaret(yol, 3).isEmpty());
    }
    ASSERT_TRUE(TeslimKaydi::unut(yol, 5, nullptr));
    EXPECT_TRUE(TeslimKaydi::isaret(yol, 5).isEmpty());
    EXPECT_TRUE(TeslimKaydi::oku(yol, 5).isEmpty());
    EXPECT_EQ(TeslimKaydi::oku(yol, 3).size(), 2);
}
