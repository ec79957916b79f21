// The online movements monitor.
#include "AccessUiOrtami.h"
#include "SonucKodlari.h"
#include "THareketForm.h"

#include <QBuffer>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QTimer>

namespace {

// Drives THareketForm against a test database. Log rows are inserted into access_hareket_logs, and
// tazele() is called by hand in place of the timer. After each refresh the test checks the grid,
// the side panel text, the photo and the lookup counter. The first test also covers the refresh
// checkbox, whose state is stored in the settings and read back by a second form, and the single
// menu action. The second test covers per-department PersonelErisimi and the last constructor
// argument.
TEST(THareketFormTest, NewestCardShownOnceGroupLabelAndClearing) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Used later to read back the value the refresh checkbox stores.
    AyarKlasoru ayar;
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (4,'Bilgi İşlem')"));
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    {
        // The buffer sits in its own block so it is closed before the JPEG bytes are bound as the
        // Resim value.
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPEG");
    }
    t.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman, GirisTarihi, Resim) values "
                         "('000123','Mehmet','Öztürk',4,'2020-05-01',?)"),
          {jpeg});
    // Every event has the same date, time, device and status codes; only the card number varies.
    auto olay = [&](const QString& kart) {
        t.run(QStringLiteral("insert into access_hareket_logs (KartNo, Isim, Tarih, Saat, Cihaz, GecisDurum, "
                             "DurumMesaj, GCDurum) values (?, 'x', '2026-03-04', '10:00:00', 1, 1, 1, 1)"),
              {kart});
    };
    THareketForm f(t.db(), 3, PersonelErisimi::tumu(), true);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Online Hareketler"));
    EXPECT_TRUE(f.guncelle()->isChecked());
    EXPECT_TRUE(f.zamanlayici()->isActive());
    EXPECT_EQ(f.zamanlayici()->interval(), 2000);
    olay(QStringLiteral("000123"));
    f.tazele();
    olay(QStringLiteral("000123"));
    f.tazele();
    // Two ticks with the same newest card cost a single person lookup.
    EXPECT_EQ(f.aramaSayisi(), 1);
    EXPECT_EQ(f.grid()->model()->rowCount(), 2);
    // The grid lists newest first, so ID 2 is on row 0 and ID 1 on row 1.
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("ID")), QStringLiteral("2"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Açıklama")), QStringLiteral("Geçiş İzni Verildi"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Karar")), QString()) << "decided online";
    // A line a door panel decided offline (written from its journal) says so, with the age of
    // the panel's snapshot at the decision.
    t.run(QStringLiteral("update access_hareket_logs set CevrimdisiNo='0a1b2c3d4e5f6a7b-4-2-12' where ID=1"));
    f.tazele();
    EXPECT_EQ(hucre(f.grid(), 1, QStringLiteral("Karar")), QStringLiteral("Çevrimdışı karar (görüntü 12 dk)"));
    // The department name comes from departmanlar through the Departman id 4 stored on the person.
    EXPECT_TRUE(f.panelMetni().contains(QStringLiteral("Departmanı :Bilgi İşlem"))) << f.panelMetni().toStdString();
    EXPECT_TRUE(f.panelMetni().contains(QStringLiteral("Soyadı : Öztürk")));
    EXPECT_FALSE(f.resim()->pixmap().isNull());
    // A card without a person empties the panel and is looked up again at every tick.
    olay(QStringLiteral("999999"));
    f.tazele();
    f.tazele();
    // The counter goes from 1 to 3 because each of the two refreshes looks the unknown card up
    // again.
    EXPECT_EQ(f.aramaSayisi(), 3);
    EXPECT_FALSE(f.panelMetni().contains(QStringLiteral("Mehmet")));
    EXPECT_TRUE(f.resim()->pixmap().isNull());
    // The panel follows the line the operator selects.
    f.grid()->setCurrentIndex(f.grid()->model()->index(1, 1));
    EXPECT_TRUE(f.panelMetni().contains(QStringLiteral("Adı : Mehmet")));

    f.guncelle()->setChecked(false);
    EXPECT_FALSE(f.zamanlayici()->isActive());
    // Unchecking stops the timer and writes 0 to the settings, which the next form reads when it
    // is built.
    EXPECT_EQ(ayar.oku("RovereZavidad", "TabloTazele"), QStringLiteral("0"));
    THareketForm g(t.db(), 3, PersonelErisimi::tumu(), true);
    EXPECT_FALSE(g.guncelle()->isChecked());
    EXPECT_FALSE(g.zamanlayici()->isActive());

    ASSERT_EQ(f.menu()->actions().size(), 1);
    EXPECT_EQ(f.menu()->actions()[0]->text(), QStringLiteral("Tabloyu Temizle"));
    f.menu()->actions()[0]->trigger();
    // The action deletes every log row, not only the listed ones.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_hareket_logs")), 0);
    EXPECT_EQ(f.grid()->model()->rowCount(), 0);
}

TEST(THareketFormTest, ListsOnlyLinesTheUserMaySee) {
    AccessTestDb t;
    REQUIRE_DB(t);
    AyarKlasoru ayar;
    // Department 2 has HareketGor, but department 5 has only PersonelGor, so the line of card 500
    // never shows.
    t.run(QStringLiteral("insert into personel (KartNo, Adi, Departman) values ('200','Gorunen',2),('500','Gizli',5)"));
    t.kart(1, QStringLiteral("9001"));
    for (const char* kart : {"200", "500", "9001"})
        t.run(QStringLiteral("insert into access_hareket_logs (KartNo, Tarih, DurumMesaj) values (?, '2026-03-04', 15)"),
              {QString::fromLatin1(kart)});
    const PersonelErisimi erisim =
        kisitliErisim({{2, {QStringLiteral("PersonelGor"), QStringLiteral("HareketGor")}}, {5, {QStringLiteral("PersonelGor")}}});
    THareketForm f(t.db(), 3, erisim, false);
    EXPECT_EQ(sutun(f.grid(), QStringLiteral("Kart No")).join(QLatin1Char(',')), QStringLiteral("200"));
    // With true, the line of card 9001, which has no personel row, is also listed and comes first
    // as the newest.
    THareketForm g(t.db(), 3, erisim, true);
    EXPECT_EQ(sutun(g.grid(), QStringLiteral("Kart No")).join(QLatin1Char(',')), QStringLiteral("9001,200"));
    // Codes past 11 show the decision's own label too.
    EXPECT_FALSE(SonucKodlari::etiket(15).isEmpty());
    EXPECT_EQ(hucre(g.grid(), 0, QStringLiteral("Açıklama")), SonucKodlari::etiket(15));
}

} // namespace
