// The door opened before the decision's rows are written (KapiOnceAcilir): on InnoDB the rows of
// a backlog of decisions go in together, yet every decision reads what the ones before it wrote,
// so the results and rows equal those of deciding and writing one at a time.
#include "DecisionFixture.h"

#include <vector>

namespace {

constexpr int Departman = 10;

class DoorFirst : public DecisionFixture {
protected:
    bool kendiVeritabani() const override { return true; }
    void SetUp() override {
        DecisionFixture::SetUp();
        if (HasFatalFailure()) return;
        for (const char* t : {"access_hareketler", "access_hareket_logs", "ziyaretci_hareket", "access_kapi_gruplari"})
            sql(QStringLiteral("alter table %1 engine=InnoDB").arg(QString::fromLatin1(t)));
        // An anti-passback door group with occupancy (entry 3, exit 4), a terminal with one pass a
        // day in its window (5), a terminal reached only by a special permission of two uses (6).
        turnike = kapiGrubu(QStringLiteral("Turnike"), 1, 1);
        const int ofis = kapiGrubu(QStringLiteral("Ofis"));
        cihaz(3, turnike, 1);
        cihaz(4, turnike, 2);
        cihaz(5, ofis, 1);
        cihaz(6, ofis, 1);
        const int ali = personel(QStringLiteral("000001"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
        const int elif = personel(QStringLiteral("000002"), QStringLiteral("Elif"), QStringLiteral("Demir"), Departman);
        (void)ali;
        yetki(3, Departman, 1, 0);
        yetki(4, Departman, 1, 0);
        const int pr = profil(QStringLiteral("Sabah"));
        pencere(pr, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), 1);
        yetki(5, Departman, 0, pr);
        ozelIzin(elif, 6, QStringLiteral("2026-01-01"), QStringLiteral("2026-12-31"), QStringLiteral("00:00:00"),
                 QStringLiteral("23:59:59"), 2);
        ayarlar.dolulukKontrol = true;
    }

    // Decides the events one after the other (no event loop: nothing is sent between them),
    // then sends what waits; the result codes and the rows written.
    QStringList gecir(bool kapiOnce, int* enCokBekleyen = nullptr) {
        for (const char* t : {"access_hareketler", "access_hareket_logs"})
            sql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        sql(QStringLiteral("update access_kapi_gruplari set DoluMu=0"));
        ayarlar.kapiOnceAcilir = kapiOnce;
        yeniMotor();
        const std::vector<Olay> olaylar = {
            {"000001", 3, "2026-12-14 08:00:00"}, {"000001", 3, "2026-12-14 08:00:10"},   // entry, again: 11
            {"000002", 3, "2026-12-14 08:00:20"},                                         // group occupied: 11
            {"000001", 4, "2026-12-14 08:00:30"}, {"000002", 3, "2026-12-14 08:00:40"},   // exit frees it
            {"000001", 5, "2026-12-14 08:00:50"}, {"000001", 5, "2026-12-14 08:01:00"},   // window: 1, then 4
            {"000002", 5, "2026-12-14 08:01:10"},                                         // another person: 1
            {"000002", 6, "2026-12-14 08:01:20"}, {"000002", 6, "2026-12-14 08:01:30"},
            {"000002", 6, "2026-12-14 08:01:40"},                                         // third use: 4
        };
        QStringList sonuc;
        int enCok = 0;
        for (const Olay& o : olaylar) {
            sonuc << QString::number(karar(o).kod);
            enCok = qMax(enCok, motor().ertelenenSayisi());
        }
        motor().ertelenenleriYaz();
        EXPECT_EQ(motor().ertelenenSayisi(), 0);
        if (enCokBekleyen) *enCokBekleyen = enCok;
        QSqlQuery q = db().query();
        db().exec(q, QStringLiteral("select PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, GirisCikisDurum, "
                                    "GirisPlanTip, GirisPlanID, Mesaj, GecisTip from access_hareketler order by id"));
        while (q.next()) {
            QStringList s;
            for (int i = 0; i < 11; ++i) s << q.value(i).toString();
            sonuc << s.join(QLatin1Char('|'));
        }
        db().exec(q, QStringLiteral("select KartNo, Isim, Tarih, Saat, KapiID, Cihaz, GecisDurum, DurumMesaj, GCDurum, "
                                    "GecisTipi from access_hareket_logs order by ID"));
        while (q.next()) {
            QStringList s;
            for (int i = 0; i < 10; ++i) s << q.value(i).toString();
            sonuc << s.join(QLatin1Char('|'));
        }
        sonuc << QStringLiteral("dolu %1").arg(sayi(QStringLiteral("select DoluMu from access_kapi_gruplari where id=?"),
                                                     {turnike}));
        return sonuc;
    }

    int turnike = 0;
};

TEST_F(DoorFirst, ABacklogDecidesAndWritesAsOneAtATime) {
    const QStringList birerBirer = gecir(false);
    ASSERT_EQ(birerBirer.mid(0, 11).join(QLatin1Char(',')).toStdString(), "1,11,11,1,1,1,4,1,1,1,4");
    int enCok = 0;
    EXPECT_EQ(gecir(true).join(QLatin1Char('\n')).toStdString(), birerBirer.join(QLatin1Char('\n')).toStdString());

    // Without occupancy control: anti-passback, the window's count and the permission's count.
    ayarlar.dolulukKontrol = false;
    const QStringList birerBirer2 = gecir(false);
    ASSERT_EQ(birerBirer2.mid(0, 11).join(QLatin1Char(',')).toStdString(), "1,6,1,1,6,1,4,1,1,1,4");
    EXPECT_EQ(gecir(true, &enCok).join(QLatin1Char('\n')).toStdString(), birerBirer2.join(QLatin1Char('\n')).toStdString());
    EXPECT_GT(enCok, 1) << "rows of several decisions waited together";
}

TEST_F(DoorFirst, TheDoorOpensBeforeTheRowsAndALostServerLosesNone) {
    ayarlar.kapiOnceAcilir = true;
    ayarlar.dolulukKontrol = false;
    yeniMotor();
    auto t = std::make_shared<KayitliTerminal>();
    motor().setFeedback(5, t);
    EXPECT_EQ(karar({"000001", 5, "2026-12-14 09:00:00"}).kod, 1);
    EXPECT_EQ(karar({"000002", 5, "2026-12-14 09:00:10"}).kod, 1);
    ASSERT_TRUE(motor().waitForFeedback(10000));
    EXPECT_EQ(t->cagrilar().filter(QStringLiteral("unlock")).size(), 2) << "both doors opened";
    EXPECT_EQ(hareketSayisi(), 0) << "their rows wait";
    EXPECT_EQ(motor().ertelenenSayisi(), 2);

    // The server goes away while they are sent: they wait for its return and go in once.
    logYazarkenKopar([&] { motor().ertelenenleriYaz(); });
    EXPECT_TRUE(motor().baglantiKopuk());
    EXPECT_EQ(motor().bekleyenYaziSayisi(), 2);
    EXPECT_EQ(hareketSayisi(), 0) << "the transaction went with the connection";
    motor().setBaglantiKopuk(false);
    motor().bekleyenleriYaz();
    EXPECT_EQ(hareketSayisi(), 2);
    EXPECT_EQ(logSayisi(), 2);
    EXPECT_EQ(sayi(QStringLiteral("select count(distinct KararNo) from access_hareketler")), 2);

    // The owner finds the server gone (not a statement of the decision): the waiting rows move
    // to the cut-off writes all the same.
    EXPECT_EQ(karar({"000001", 3, "2026-12-14 09:01:00"}).kod, 1);
    EXPECT_EQ(motor().ertelenenSayisi(), 1);
    motor().setBaglantiKopuk(true);
    EXPECT_EQ(motor().ertelenenSayisi(), 0);
    EXPECT_EQ(motor().bekleyenYaziSayisi(), 1);
    motor().setBaglantiKopuk(false);
    motor().bekleyenleriYaz();
    EXPECT_EQ(hareketSayisi(), 3);
}

TEST_F(DoorFirst, ATransactionRefusedAgainAndAgainWaitsInsteadOfBeingLost) {
    // Written first (the default) and with the door first: the server rolls the decision's
    // transaction back every time (as a cluster changing its members may for a moment).
    for (const bool kapiOnce : {false, true}) {
        SCOPED_TRACE(kapiOnce ? "door first" : "written first");
        sql(QStringLiteral("delete from access_hareketler"));
        sql(QStringLiteral("delete from access_hareket_logs"));
        ayarlar.kapiOnceAcilir = kapiOnce;
        ayarlar.dolulukKontrol = false;
        yeniMotor();
        auto t = std::make_shared<KayitliTerminal>();
        motor().setFeedback(5, t);
        sql(QStringLiteral("create trigger reddet before insert on access_hareket_logs for each row "
                           "signal sqlstate '40001' set message_text = 'deadlock', mysql_errno = 1213"));
        EXPECT_EQ(karar({"000001", 5, "2026-12-14 09:00:00"}).kod, 1);
        motor().ertelenenleriYaz();
        ASSERT_TRUE(motor().waitForFeedback(10000));
        EXPECT_EQ(t->cagrilar().filter(QStringLiteral("unlock")).size(), 1) << "the door opens as decided";
        EXPECT_EQ(hareketSayisi(), 0);
        EXPECT_FALSE(motor().baglantiKopuk());
        EXPECT_EQ(motor().bekleyenYaziSayisi(), 1) << "kept, not given up";
        sql(QStringLiteral("drop trigger reddet"));
        // Sent again before the next decision.
        EXPECT_EQ(karar({"000002", 5, "2026-12-14 09:00:10"}).kod, 1);
        motor().ertelenenleriYaz();
        EXPECT_EQ(motor().bekleyenYaziSayisi(), 0);
        EXPECT_EQ(hareketSayisi(), 2);
        EXPECT_EQ(logSayisi(), 2);
    }
}

} // namespace
