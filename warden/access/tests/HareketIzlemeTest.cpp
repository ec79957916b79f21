// The live movements monitor over passes that Gatekeeper's service decides while terminal-sim
// plays the terminal: the newest log line and the person's picture appear at the next refresh.
#include "Clock.h"
#include "OffscreenApp.h"
#include "GatekeeperServis.h"
#include "GecisMotoru.h"
#include "IzinliPersonel.h"
#include "KanalOrtami.h"
#include "WaitUntil.h"
#include "PanelKomutSatiri.h"
#include "THareketForm.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <gtest/gtest.h>

namespace {

// Runs one pass end to end: a terminal event is played, the service decides it, and the monitor is
// refreshed only after that decision is counted. Each wait has to finish before the next step, or
// the refresh could run before the log line exists.
TEST(HareketIzlemeTest, MonitorShowsGatekeepersLogLineAndThePersonsPicture) {
    ensureOffscreenApp();
    // The environment must report ready before any device or person is added. When it is not,
    // hata() gives the reason shown with the failed assertion.
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    // The person is stored under the padded card "004711", while the terminal plays "4711" at the
    // event below. The monitor is still expected to show the padded number from the personnel row.
    o.yetkiliPersonelEkle(QStringLiteral("004711"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), 1);
    o.calistir(QStringLiteral("insert into departmanlar (id, Adi) values (5, 'Ambar')"));
    // Builds a real JPEG in memory and stores it as the person's Resim, so that the monitor has a
    // decodable picture to show at the end.
    QImage img(60, 80, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer b(&jpeg);
    b.open(QIODevice::WriteOnly);
    ASSERT_TRUE(img.save(&b, "JPEG"));
    ASSERT_TRUE(o.calistir(QStringLiteral("update personel set Resim=? where KartNo='004711'"), {jpeg}));

    // Grouping type 3 is the one whose panel label is "Departmanı :", which is why the panel text
    // is checked against the department name "Ambar".
    THareketForm izleme(o.veritabani().db(), 3, PersonelErisimi::tumu(), true);
    GatekeeperServis servis(PanelKomutSatiri::coz({}));
    servis.setAraliklar(1000, 5000, 50, 1);
    int kararSayisi = 0;
    // Counts kararVerildi signals, so the test waits at the point where the service has decided
    // the pass, not on a fixed delay.
    QObject::connect(&servis, &GatekeeperServis::kararVerildi, &servis, [&] { ++kararSayisi; });
    ASSERT_TRUE(servis.baslat()) << servis.sonHata().toStdString();
    servis.ilkGosterim();
    // The card is played only after o.durum(1) reaches 1. An event sent earlier would not be
    // waited on correctly.
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1; }));
    ASSERT_GE(o.sim().event(1, QStringLiteral("4711"), 2, 0), 0);
    ASSERT_TRUE(waitUntil([&] { return kararSayisi == 1; }));

    // There is exactly one pass, so after the refresh the grid must hold one row.
    izleme.tazele();
    ASSERT_EQ(izleme.grid()->model()->rowCount(), 1);
    auto* m = izleme.grid()->model();
    // Finds a column by its header text, so the checks do not depend on column order. An unmatched
    // header returns an empty string, which then fails the comparison.
    auto hucre = [&](const char* alan) {
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal).toString() == QString::fromUtf8(alan))
                return m->index(0, c).data(Qt::EditRole).toString();
        return QString();
    };
    EXPECT_EQ(hucre("Kart No"), QStringLiteral("004711"));
    // The decided pass is expected to be logged with permission state "1".
    EXPECT_EQ(hucre("İzin Durumu"), QStringLiteral("1"));
    EXPECT_EQ(izleme.gosterilenKart(), QStringLiteral("004711"));
    EXPECT_TRUE(izleme.panelMetni().contains(QStringLiteral("Departmanı :Ambar")));
    EXPECT_FALSE(izleme.resim()->pixmap().isNull());
}

} // namespace
