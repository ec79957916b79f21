// Who is inside: the last pass per area decides, visitors with their host, areas without an exit
// reader apart, the window (site setting and --since), and the user's visibility.
#include "CoreApp.h"
#include "Iceridekiler.h"
#include "IzinliPersonel.h"
#include "TestDatabase.h"

#include <QSqlQuery>
#include <gtest/gtest.h>

namespace {

// Builds a small site with fixed passes and a fixed "now" of 12:00 on 13.12.2026, so the expected
// lists do not depend on the clock.
class IceridekilerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureCoreApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        // Door group 1 has entry and exit readers and group 2 only an entry reader. Visit 2 is
        // closed (CikisDurum 1) and visit 1 is open.
        for (const char* sql : {
                 "insert into access_kapi_gruplari (id, KapiAdi) values (1, 'Ana Bina'), (2, 'Depo')",
                 // Group 1 has an entry and an exit reader; group 2 only an entry reader.
                 "insert into access_cihazlar (CihazNo, Adi, KapiGrupID, GirisCikisDurum) values "
                 "(1, 'Giriş', 1, 1), (2, 'Çıkış', 1, 2), (3, 'Depo', 2, 1)",
                 "insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Muhasebe')",
                 "insert into sirketler (id, Adi) values (1, 'Anadolu')",
                 "insert into personel (id, KartNo, Adi, Soyadi, Departman, Kurum) values "
                 "(1, '101', 'Ali', 'Yılmaz', 1, 1), (2, '102', 'Ayşe', 'Kaya', 2, 1), (3, '103', 'Can', 'Demir', 1, 1),"
                 "(4, '104', 'Deniz', 'Ak', 1, 1), (5, '105', 'Ece', 'Su', 1, 1), (6, '106', 'Fatma', 'Öz', 2, 1)",
                 "insert into ziyaretler (id, KartNo, ZiyaretciAdi, ZiyaretciFirma, ZiyaretEdilen, CikisDurum) values "
                 "(1, 'Z1', 'Murat Konuk', 'Tedarik AŞ', 1, 0), (2, 'Z2', 'Eski Ziyaret', 'X', 1, 1)",
             })
            ASSERT_TRUE(tdb.db().run(QString::fromUtf8(sql))) << sql;
        // person, date, time, door group, direction, allowed
        gecis(1, "2026-12-13", "08:00", 1, 1);
        gecis(2, "2026-12-13", "08:00", 1, 1);
        gecis(2, "2026-12-13", "11:00", 1, 2);              // left
        gecis(3, "2026-12-13", "08:00", 1, 1);
        gecis(3, "2026-12-13", "09:00", 2, 1);              // into the store, which has no exit reader
        gecis(4, "2026-12-12", "22:00", 1, 1);              // night shift, since yesterday
        gecis(5, "2026-12-13", "08:00", 1, 1, 0);           // refused: never went in
        gecis(6, "2026-12-13", "07:30", 1, 1);
        gecis(1, "2026-12-13", "12:30", 1, 2);              // after "now": not yet
        ASSERT_TRUE(tdb.db().run(QStringLiteral(
            "insert into ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, IzinDurum, CihazNo, KapiID, GirisCikis) values "
            "(1, 'Z1', '2026-12-13', '10:00', 1, 1, 1, 1), (2, 'Z2', '2026-12-13', '10:00', 1, 1, 1, 1)")));
    }
    // The device follows the door group and direction: group 2 always uses device 3, and group 1
    // uses device 2 for exits and device 1 for entries. This matches the readers inserted in
    // SetUp.
    void gecis(int kisi, const char* tarih, const char* saat, int kapi, int yon, int izin = 1) {
        ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, "
                                                "KapiID, GirisCikisDurum) values (?, ?, ?, ?, ?, ?, ?)"),
                                 {kisi, tarih, saat, izin, kapi == 2 ? 3 : (yon == 2 ? 2 : 1), kapi, yon}));
    }
    // "area:name surname[*]" per row (* apart: no exit reader), in list order.
    QStringList liste(const PersonelErisimi& e, Iceridekiler::Secenek s) {
        // A Secenek without its own simdi gets the fixture's fixed time.
        if (!s.simdi.isValid()) s.simdi = simdi;
        QList<Iceridekiler::Kisi> l;
        QString hata;
        EXPECT_TRUE(Iceridekiler::listele(tdb.db(), e, s, &l, &hata)) << hata.toStdString();
        QStringList out;
        for (const auto& k : l)
            out << QStringLiteral("%1:%2 %3%4%5").arg(k.bolge).arg(k.adi, k.soyadi, k.cikisiBilinmeyen ? QStringLiteral("*") : QString(),
                                                   k.ziyaretci ? QStringLiteral(" [") + k.evSahibi + QLatin1Char(']') : QString());
        return out;
    }
    TestDatabase tdb{TestDatabase::SharedTablesUpgraded};
    const QDateTime simdi{QDate(2026, 12, 13), QTime(12, 0)};
};

// A permission table with one row (id 1) that is not fully authorised and has level 1 on
// "personelgor", wrapped in a PersonelErisimi.
PersonelErisimi uretim() {
    IslemYetkiTablo t;
    IslemYetkiSatiri s;
    s.id = 1;
    s.tamYetkili = 0;
    s.seviye.insert(QStringLiteral("personelgor"), 1);
    t.ekle(s);
    return PersonelErisimi(2, t);   // grouped by department, sees Üretim only
}

} // namespace

// With the default window from midnight: Ayşe is left out because her last pass is an exit, Ece
// because her pass was refused, Deniz because his 22:00 pass is before the window, and the closed
// visit as well. Can is in groups 1 and 2; his last pass across the site was into the store, so
// area 0 and area 2 mark him "*".
TEST_F(IceridekilerTest, SonGecisGirisOlanlarBolgeBolge) {
    Iceridekiler::Secenek s;
    EXPECT_EQ(liste(PersonelErisimi::tumu(), s),
              (QStringList{"0:Murat Konuk  [Ali Yılmaz]", "0:Fatma Öz", "0:Ali Yılmaz", "0:Can Demir*",
                           "1:Can Demir", "1:Murat Konuk  [Ali Yılmaz]", "1:Fatma Öz", "1:Ali Yılmaz", "2:Can Demir*"}));
}

TEST_F(IceridekilerTest, BolgePencereVeGorunurluk) {
    struct Durum {
        const char* ad;
        int bolge;
        QDateTime baslangic;
        int saatAyari;   // IceridekilerSaat
        bool kisitli;
        bool ziyaretci;
        QStringList beklenen;
    };
    // 20:00 yesterday is before Deniz's 22:00 pass, so he is listed.
    const QDateTime dun20(QDate(2026, 12, 12), QTime(20, 0));
    const Durum durumlar[] = {
        {"store only", 2, {}, 0, false, true, {"2:Can Demir*"}},
        {"site, no visitors", 0, {}, 0, false, false, {"0:Fatma Öz", "0:Ali Yılmaz", "0:Can Demir*"}},
        {"since 20:00 yesterday", 1, dun20, 0, false, false, {"1:Deniz Ak", "1:Can Demir", "1:Fatma Öz", "1:Ali Yılmaz"}},
        {"site window of 16 hours", 1, {}, 16, false, false, {"1:Deniz Ak", "1:Can Demir", "1:Fatma Öz", "1:Ali Yılmaz"}},
        {"restricted to Üretim", 0, {}, 0, true, false, {"0:Ali Yılmaz", "0:Can Demir*"}},
    };
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        // The setting is deleted in every case so a window set by an earlier case does not carry
        // over.
        ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from genel_ayarlar where Alan='IceridekilerSaat'")));
        if (d.saatAyari)
            ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values ('IceridekilerSaat', ?)"),
                                     {d.saatAyari}));
        Iceridekiler::Secenek s;
        s.bolge = d.bolge;
        s.baslangic = d.baslangic;
        s.ziyaretciler = d.ziyaretci;
        EXPECT_EQ(liste(d.kisitli ? uretim() : PersonelErisimi::tumu(), s), d.beklenen);
    }
}

TEST(IceridekilerSaatTest, SinceSaatiEnSonGecenAn) {
    const QDateTime simdi(QDate(2026, 12, 13), QTime(6, 30));
    bool ok = false;
    // 05:00 is before 06:30, so it means today; 22:00 is after 06:30, so it means yesterday.
    EXPECT_EQ(Iceridekiler::saattenBaslangic(simdi, QStringLiteral("05:00"), &ok), QDateTime(QDate(2026, 12, 13), QTime(5, 0)));
    EXPECT_TRUE(ok);
    EXPECT_EQ(Iceridekiler::saattenBaslangic(simdi, QStringLiteral("22:00"), &ok), QDateTime(QDate(2026, 12, 12), QTime(22, 0)));
    // Hours over 23, non-numbers, empty text, seconds and a bare number must all set ok to false.
    for (const char* yanlis : {"25:00", "x", "", "10:00:00", "7"}) {
        Iceridekiler::saattenBaslangic(simdi, QString::fromLatin1(yanlis), &ok);
        EXPECT_FALSE(ok) << yanlis;
    }
    EXPECT_EQ(Iceridekiler::pencereBaslangici(simdi, 0), QDateTime(QDate(2026, 12, 13), QTime(0, 0)));
    // Twelve hours before 06:30 on 13.12 is 18:30 on 12.12; an hour setting of 0 gives today's
    // midnight.
    EXPECT_EQ(Iceridekiler::pencereBaslangici(simdi, 12), QDateTime(QDate(2026, 12, 12), QTime(18, 30)));
}

TEST(IceridekilerCsvTest, UtfSekizVeTirnak) {
    Iceridekiler::Kisi k;
    k.bolgeAdi = QStringLiteral("Depo");
    k.cikisiBilinmeyen = true;
    k.kartNo = QStringLiteral("000127");
    k.adi = QStringLiteral("Çağrı \"Ç\"");
    k.soyadi = QStringLiteral("Işık;");
    k.departman = QStringLiteral("Üretim");
    k.giris = QDateTime(QDate(2026, 12, 13), QTime(8, 5));
    // Embedded quotes are doubled, a ";" stays inside the quotes, and the area name gets " (çıkışı
    // bilinmeyen)". The time is written as dd.MM.yyyy HH:mm:ss.
    EXPECT_EQ(QString::fromUtf8(Iceridekiler::csv({k})),
              QStringLiteral("Bölge;Kart No;Adı;Soyadı;Departman;Giriş Zamanı\r\n"
                             "\"Depo (çıkışı bilinmeyen)\";\"000127\";\"Çağrı \"\"Ç\"\"\";\"Işık;\";\"Üretim\";\"13.12.2026 08:05:00\"\r\n"));
}
