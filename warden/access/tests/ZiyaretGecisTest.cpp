// A visit saved with a card and one allowed terminal, decided by Gatekeeper's service while
// terminal-sim plays the terminals: the card passes only at that terminal, only inside the
// window, and no more once the visitor has left.
#include "Clock.h"
#include "GatekeeperServis.h"
#include "GecisMotoru.h"
#include "KanalOrtami.h"
#include "WaitUntil.h"
#include "PanelKomutSatiri.h"
#include "ScopedClock.h"
#include "Ziyaret.h"

#include <gtest/gtest.h>

namespace {

// Runs Gatekeeper's service in-process against simulated terminals for devices 1 and 2, after
// saving a visit through ZiyaretIslem under a fixed clock. Each step moves the clock and may run
// the exit first. It then sends one card event from the simulator and waits for the next
// kararVerildi decision before checking it. The log tables are counted only after the service's
// block has ended.
TEST(ZiyaretGecisTest, CardPassesOnlyAtItsTerminalInsideTheWindowAndNotAfterTheExit) {
    KanalOrtami o({1, 2});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.cihazEkle(2);
    ASSERT_TRUE(o.calistir(QStringLiteral("insert into kartlar (id, KartNo) values (1, '000777')")));

    // The visit is saved at 10:00 on 2026-03-02, the moment of the first step.
    ScopedClock saat(QDateTime(QDate(2026, 3, 2), QTime(10, 0)));
    Db& db = o.veritabani().db();
    ZiyaretCalismaDurumu durum;
    Ziyaret z = ZiyaretIslem::YeniZiyaret();
    z.ziyaretciAdi = QStringLiteral("Deniz Aksoy");
    z.kartNo = QStringLiteral("000777");
    QList<ZiyaretCihazi> cihazlar;
    ASSERT_TRUE(ZiyaretIslem::YeniCihazListesi(db, cihazlar));
    ASSERT_EQ(cihazlar.size(), 2);
    // Entries follow terminal order; only the first is allowed, from 09:00 to 17:00.
    cihazlar[0].izin = 1;
    cihazlar[0].basla = QTime(9, 0);
    cihazlar[0].bitis = QTime(17, 0);
    QString hata;
    ASSERT_TRUE(ZiyaretIslem::Kaydet(db, durum, z, cihazlar, &hata)) << hata.toStdString();

    {
        GatekeeperServis servis(PanelKomutSatiri::coz({}));
        servis.setAraliklar(1000, 5000, 50, 1);
        QList<GecisSonucu> kararlar;
        QObject::connect(&servis, &GatekeeperServis::kararVerildi, &servis,
                         [&](const GecisSonucu& s) { kararlar.append(s); });
        ASSERT_TRUE(servis.baslat()) << servis.sonHata().toStdString();
        servis.ilkGosterim();
        // Events are sent only once both simulated terminals report state 1.
        ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1 && o.durum(2) == 1; }));

        struct Adim {
            const char* ad;
            QDateTime zaman;
            int cihaz;
            bool cikisOnce;   // run the exit procedure before this event
            bool izinli;
        } const adimlar[] = {
            {"pencerede, izinli cihaz", QDateTime(QDate(2026, 3, 2), QTime(10, 0)), 1, false, true},
            {"izinsiz cihaz", QDateTime(QDate(2026, 3, 2), QTime(10, 1)), 2, false, false},
            {"pencere disinda", QDateTime(QDate(2026, 3, 2), QTime(18, 0)), 1, false, false},
            {"ertesi gun pencerede", QDateTime(QDate(2026, 3, 3), QTime(10, 0)), 1, false, true},
            {"cikistan sonra", QDateTime(QDate(2026, 3, 3), QTime(10, 30)), 1, true, false},
        };
        // Worked: 10:00 inside 09:00-17:00 passes, and device 2 is denied. 18:00 falls outside the
        // window. The next day at 10:00 passes again because the window is a time of day. After
        // CikisYap the card leads to no visit and is denied.
        for (const Adim& a : adimlar) {
            SCOPED_TRACE(a.ad);
            saat.set(a.zaman);
            if (a.cikisOnce) ASSERT_TRUE(ZiyaretIslem::CikisYap(db, z.id));
            // Counted before sending, so the wait sees only this event's decision.
            const int once = kararlar.size();
            ASSERT_GE(o.sim().event(a.cihaz, QStringLiteral("777"), 2, 0), 0);
            ASSERT_TRUE(waitUntil([&] { return kararlar.size() > once; }));
            const GecisSonucu& s = kararlar.last();
            EXPECT_TRUE(s.ziyaretci);
            // After the exit the card is back in the pool and leads to no visit.
            EXPECT_EQ(s.ziyaretId, a.cikisOnce ? 0 : z.id);
            EXPECT_EQ(s.izinli, a.izinli) << "kod " << s.kod;
        }
    }
    // Only the first and fourth steps leave allowed visitor passes, while all five events are
    // logged, denied ones included.
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from ziyaretci_hareket where ZiyaretID=? and IzinDurum=1"), {z.id}),
              2);
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareket_logs where KartNo='000777'")), 5);
}

} // namespace
