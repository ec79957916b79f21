// The offline files of a panel seen from the service: a damaged disk snapshot is named as such and
// decides nothing; a journal that cannot be written keeps the doors shut, says so on the decision's
// line and, once per change of state, on the panel and in Log.ini.
#include "CevrimdisiYonetici.h"
#include "GatekeeperServis.h"
#include "Headless.h"
#include "KanalOrtami.h"
#include "core/Ayarlar.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// A site whose panel was connected once (so its snapshot is on disk) and whose server is now
// "down" (a closed port).
void cevrimdisiSite(KanalOrtami& o) {
    o.cihazEkle(1);
    o.yetkiliPersonelEkle(QStringLiteral("004711"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), 1);
    o.ayarYaz(QStringLiteral("CevrimdisiKarar"), 1);
    o.ayarYaz(QStringLiteral("pespesegecisaraligi"), 0);
    {
        GatekeeperServis s(PanelKomutSatiri::coz({}));
        ASSERT_TRUE(s.baslat()) << s.sonHata().toStdString();
    }
    ASSERT_TRUE(QFile::exists(CevrimdisiYonetici::goruntuDosyasi({})));
    AyarDosyasi().yaz(Ayar::port, 9);
}

int sayiIcinde(const QString& dosya, const QByteArray& aranan) {
    QFile f(dosya);
    return f.open(QIODevice::ReadOnly) ? int(f.readAll().count(aranan)) : 0;
}
} // namespace

TEST(CevrimdisiDosyaTest, ADamagedSnapshotIsNamedAndDecidesNothing) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    cevrimdisiSite(o);
    ASSERT_FALSE(::testing::Test::HasFailure());
    {
        QFile f(CevrimdisiYonetici::goruntuDosyasi({}));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        QByteArray v = f.readAll();
        v[v.size() / 2] = char(v[v.size() / 2] ^ 0x01);
        ASSERT_TRUE(f.seek(0));
        ASSERT_EQ(f.write(v), v.size());
    }
    GatekeeperServis s(PanelKomutSatiri::coz({}));
    s.setAraliklar(60000, 200, 50, 1);
    QStringList hatalar;
    QObject::connect(&s, &GatekeeperServis::hataOlustu, &s, [&](const QString& m) { hatalar << m; });
    EXPECT_FALSE(s.baslat());
    s.ilkGosterim();
    ASSERT_NE(s.cevrimdisi(), nullptr);
    EXPECT_FALSE(s.cevrimdisi()->hazir());
    EXPECT_EQ(s.cevrimdisi()->durumMetni(), QStringLiteral("Çevrimdışı karar yapılamıyor: anlık görüntü bozuk"));
    EXPECT_EQ(hatalar.filter(QStringLiteral("anlık görüntü bozuk")).size(), 1) << hatalar.join('\n').toStdString();
    EXPECT_EQ(s.kanalSayisi(), 0);
}

TEST(CevrimdisiDosyaTest, AJournalThatCannotBeWrittenKeepsTheDoorShutAndSaysSoOncePerChange) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    cevrimdisiSite(o);
    ASSERT_FALSE(::testing::Test::HasFailure());
    // A folder where the journal should be: it cannot be opened for writing (also by root).
    const QString gunluk = CevrimdisiYonetici::gunlukDosyasi({});
    ASSERT_TRUE(QDir().mkpath(gunluk));

    GatekeeperServis s(PanelKomutSatiri::coz({}));
    s.setAraliklar(60000, 200, 50, 1);
    QList<GecisSonucu> kararlar;
    QStringList hatalar;
    QObject::connect(&s, &GatekeeperServis::kararVerildi, &s, [&](const GecisSonucu& k) { kararlar << k; });
    QObject::connect(&s, &GatekeeperServis::hataOlustu, &s, [&](const QString& m) { hatalar << m; });
    EXPECT_FALSE(s.baslat());
    s.ilkGosterim();
    ASSERT_TRUE(waitUntil([&] { return s.kanal(1) && s.kanal(1)->bagli(); }));
    for (int i = 1; i <= 2; ++i) {
        o.sim().event(1, QStringLiteral("4711"), 2, 0);
        ASSERT_TRUE(waitUntil([&] { return kararlar.size() == i; }));
    }
    for (const GecisSonucu& k : kararlar) {
        EXPECT_TRUE(k.cevrimdisi);
        EXPECT_TRUE(k.gunlukHatasi);
        EXPECT_FALSE(k.izinli);
        EXPECT_EQ(k.gecisDurumu, 2);
        const QString satir = KararSatiri(k);
        EXPECT_FALSE(satir.contains(QStringLiteral("Geçiş İzni Verildi"))) << satir.toStdString();
        EXPECT_TRUE(satir.contains(QStringLiteral("günlüğe yazılamadı; kapı açılmadı"))) << satir.toStdString();
    }
    const QString log = ProgramFolder::file(QStringLiteral("Log.ini"));
    const QStringList yazilamiyor = hatalar.filter(QStringLiteral("günlüğü yazılamıyor"));
    ASSERT_EQ(yazilamiyor.size(), 1) << hatalar.join('\n').toStdString();
    EXPECT_TRUE(yazilamiyor[0].contains(gunluk)) << "the line names the journal";
    EXPECT_EQ(sayiIcinde(log, "Cevrimdisi_Gunluk=" + gunluk.toLocal8Bit()), 1);

    // The journal can be written again: said once; the door opens.
    ASSERT_TRUE(QDir(gunluk).removeRecursively());
    o.sim().event(1, QStringLiteral("4711"), 2, 0);
    ASSERT_TRUE(waitUntil([&] { return kararlar.size() == 3; }));
    EXPECT_TRUE(kararlar[2].izinli);
    EXPECT_FALSE(kararlar[2].gunlukHatasi);
    EXPECT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock")));
    EXPECT_EQ(hatalar.filter(QStringLiteral("günlüğü yeniden yazılabiliyor")).size(), 1) << hatalar.join('\n').toStdString();
    EXPECT_EQ(sayiIcinde(log, "Cevrimdisi_Gunluk=" + gunluk.toLocal8Bit()), 2);
    EXPECT_EQ(s.cevrimdisi()->bekleyenKayit(), 1);
}
