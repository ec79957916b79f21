// Failing statements: each is logged to Log.ini and handled where it happens; the decision and
// its feedback still complete.
#include "DecisionFixture.h"

#include <vector>

namespace {

class DecisionFailure : public DecisionFixture {
protected:
    bool kendiVeritabani() const override { return true; }
    void SetUp() override {
        DecisionFixture::SetUp();
        if (HasFatalFailure()) return;
        apb = kapiGrubu(QStringLiteral("Turnike"), 1);
        cihaz(1, apb);
        personelId = personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), 10);
    }
    // Renaming the pass table makes every statement on access_hareketler fail while the other
    // tables stay, so counts and anti-passback reads on passes fail, and so does the pass insert.
    void passTablosunuKaldir() { sql(QStringLiteral("rename table access_hareketler to access_hareketler_yok")); }
    int apb = 0;
    int personelId = 0;
};

TEST_F(DecisionFailure, FailedWindowCountRefusesWithFour) {
    const int pr = profil(QStringLiteral("Mesai"));
    const int w = pencere(pr, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), 3);
    yetki(1, 10, 0, pr);
    passTablosunuKaldir();
    const GecisSonucu s = karar({"004711", 1, "2026-12-14 09:00:00"});
    EXPECT_EQ(s.kod, 4);
    EXPECT_EQ(s.planId, w);
    EXPECT_EQ(logSayisi(), 1) << "the log line is still written";
    EXPECT_TRUE(logIni().contains(QLatin1String("access_hareketler"))) << logIni().toStdString();
}

// When the special permission's use count fails, ozelIzinYasaklasin chooses the outcome: 1 refuses
// with 4 and plan type 1 naming the permission; 0 falls through to the department's own
// authorization and grants 1 with plan type 0 and plan id -1.
TEST_F(DecisionFailure, FailedPermissionCountRefusesWithFourOrFallsThrough) {
    const int oz = ozelIzin(personelId, 1, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"),
                            QStringLiteral("00:00:00"), QStringLiteral("23:59:00"), 2);
    yetki(1, 10, 1, 0, 1, 1, 1, 1);
    passTablosunuKaldir();
    struct Vaka {
        int yasakla;
        int kod;
        int planTip;
        int planId;
    };
    int n = 0;
    for (const Vaka& v : std::vector<Vaka>{{1, 4, 1, oz}, {0, 1, 0, -1}}) {
        SCOPED_TRACE(v.yasakla);
        ayarlar.ozelIzinYasaklasin = v.yasakla;
        // setAyarlar hands the changed setting to the running engine, so no yeniMotor is needed
        // between the two cases.
        motor().setAyarlar(ayarlar);
        const GecisSonucu s =
            motor().GecisKontrolEt(QStringLiteral("004711"), 1, 2, zaman("2026-12-14 09:00:00").addSecs(10 * ++n), 0);
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.planTip, v.planTip);
        EXPECT_EQ(s.planId, v.planId);
    }
}

// A failed anti-passback read counts as no earlier pass, so two entries a minute apart both grant;
// the failed pass insert still leaves the feedback and the log row of each decision.
TEST_F(DecisionFailure, FailedAntiPassBackQueryLetsThePersonPass) {
    yetki(1, 10, 1, 0);
    auto t = std::make_shared<KayitliTerminal>();
    motor().setFeedback(1, t);
    passTablosunuKaldir();
    for (const char* z : {"2026-12-14 09:00:00", "2026-12-14 09:01:00"}) {
        const GecisSonucu s = karar({"004711", 1, z});
        EXPECT_EQ(s.kod, 1);
        EXPECT_TRUE(s.izinli);
    }
    ASSERT_TRUE(motor().waitForFeedback(10000));
    EXPECT_EQ(t->cagrilar().count(QStringLiteral("unlock 1 30")), 2) << "a failed insert still gives the feedback";
    EXPECT_EQ(logSayisi(), 2);
}

// Dropping NoAntiPassBack makes the authorization lookup fail; the refusal is 11 plus the third
// argument of GecisKontrolEt, e.g. 2 gives 13 and 3 gives 14, always with plan id 0.
TEST_F(DecisionFailure, FailedAuthorizationLookupRefusesWithElevenPlusIndex) {
    yetki(1, 10, 1, 0);
    sql(QStringLiteral("alter table access_kapi_yetkileri drop column NoAntiPassBack"));
    struct Vaka {
        int dogrulama;
        int kod;
    };
    int n = 0;
    for (const Vaka& v : std::vector<Vaka>{{2, 13}, {1, 12}, {0, 11}, {3, 14}}) {
        const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("004711"), 1, v.dogrulama,
                                                     zaman("2026-12-14 09:00:00").addSecs(10 * ++n), 0);
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.planId, 0);
    }
    EXPECT_TRUE(logIni().contains(QLatin1String("NoAntiPassBack")));
}

// Without the DoluMu column the terminal lookup fails; the decision still grants, at door group
// -1, and its log row carries KapiID -1.
TEST_F(DecisionFailure, FailedTerminalLookupDecidesAtNoDoorGroup) {
    // Occupancy control switched on while the door groups lack its columns.
    sql(QStringLiteral("alter table access_kapi_gruplari drop column DoluMu"));
    yetki(1, 10, 1, 0);
    ayarlar.dolulukKontrol = true;
    yeniMotor();
    const GecisSonucu s = karar({"004711", 1, "2026-12-14 09:00:00"});
    EXPECT_EQ(s.kod, 1);
    EXPECT_EQ(s.kapiGrupId, -1);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareket_logs where KapiID=-1")), 1);
}

// After a reconnect and resetStatements, the engine sends statements again (sqlSayaci grows) and
// anti-passback finds the first entry, so the answer is 6 and nothing is logged.
TEST_F(DecisionFailure, StatementsArePreparedAgainAfterReconnecting) {
    yetki(1, 10, 1, 0);
    EXPECT_EQ(karar({"004711", 1, "2026-12-14 09:00:00"}).kod, 1);
    const qint64 once = motor().sqlSayaci();
    EXPECT_GT(once, 0);
    db().close();
    const DbParams p = db().params();
    ASSERT_TRUE(db().open(p));
    motor().resetStatements();
    EXPECT_EQ(karar({"004711", 1, "2026-12-14 09:01:00"}).kod, 6) << "anti-passback sees the first entry";
    EXPECT_GT(motor().sqlSayaci(), once);
    EXPECT_TRUE(logIni().isEmpty()) << logIni().toStdString();

    // Without being told, the engine notices the new connection and prepares afresh.
    db().close();
    ASSERT_TRUE(db().open(p));
    // Truncating the passes removes the earlier entry so a grant of 1 is expected; an empty
    // Log.ini shows no statement prepared on the old connection was used.
    sql(QStringLiteral("truncate table access_hareketler"));
    EXPECT_EQ(karar({"004711", 1, "2026-12-14 09:02:00"}).kod, 1);
    EXPECT_TRUE(logIni().isEmpty()) << logIni().toStdString();
}

TEST_F(DecisionFailure, LostConnectionStillEndsInADecisionAndFeedback) {
    yetki(1, 10, 1, 0);
    auto t = std::make_shared<KayitliTerminal>();
    motor().setFeedback(1, t);
    int koptu = 0;
    motor().setBaglantiKoptu([&] { ++koptu; });
    EXPECT_EQ(karar({"004711", 1, "2026-12-14 09:00:00"}).kod, 1);
    // deger runs on db(), the engine's own connection, so id names the session that a second
    // connection then kills.
    const QVariant id = deger(QStringLiteral("select connection_id()"));
    Db yonetici;
    ASSERT_TRUE(yonetici.open(db().params()));
    ASSERT_TRUE(yonetici.run(QStringLiteral("kill ?"), {id}));

    // The first statement finds the server gone and is logged; the rest of the decision and the
    // next decisions send nothing and log nothing: the selects read as no row, the card is unknown.
    for (const char* z : {"2026-12-14 09:01:00", "2026-12-14 09:02:00"}) {
        const GecisSonucu s = karar({"004711", 1, z});
        EXPECT_EQ(s.kod, 5);
        EXPECT_FALSE(s.izinli);
    }
    // The lost-connection callback fires once, although three statements or more would have needed
    // the server.
    EXPECT_EQ(koptu, 1);
    EXPECT_TRUE(motor().baglantiKopuk());
    ASSERT_TRUE(motor().waitForFeedback(10000));
    // Both decisions during the loss end in the refusal voice at terminal 1.
    EXPECT_EQ(t->cagrilar().count(QStringLiteral("voice 2")), 2);
    const QString log = logIni();
    // One Sql_Text entry, for access_cihazlar, the first statement after the kill; no personnel
    // lookup reached the server.
    EXPECT_EQ(log.count(QLatin1String("Sql_Text=")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QLatin1String("access_cihazlar"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QLatin1String("personel"))) << log.toStdString();

    // Connected again: decisions are written again.
    const DbParams p = db().params();
    ASSERT_TRUE(db().open(p));
    motor().setBaglantiKopuk(false);
    // The entry written before the kill is still read, so anti-passback answers 6.
    EXPECT_EQ(karar({"004711", 1, "2026-12-14 09:03:00"}).kod, 6) << "anti-passback reads the entry before the loss";
    // Two log rows: the first decision's and this one's; the two decisions during the loss wrote
    // none.
    EXPECT_EQ(logSayisi(), 2);
}

// The server goes away while a granted decision writes: the door opens as decided, and once
// connected again the decision is written once under its key. On MyISAM the pass went in before
// the loss and is not written a second time; on InnoDB the transaction was rolled back and is
// written whole.
TEST_F(DecisionFailure, WritesCutOffByALostServerGoInOnceWhenItIsBack) {
    yetki(1, 10, 1, 0, 1, 1, 1, 1);
    auto t = std::make_shared<KayitliTerminal>();
    motor().setFeedback(1, t);
    GecisSonucu s;
    // logYazarkenKopar tells whether the tables are InnoDB, which decides how much went in before
    // the loss.
    const bool innodb = logYazarkenKopar([&] { s = karar({"004711", 1, "2026-12-14 09:00:00"}); });
    EXPECT_EQ(s.kod, 1);
    EXPECT_TRUE(s.izinli);
    EXPECT_TRUE(motor().baglantiKopuk());
    EXPECT_EQ(motor().bekleyenYaziSayisi(), 1);
    ASSERT_TRUE(motor().waitForFeedback(10000));
    EXPECT_TRUE(t->cagrilar().join(QLatin1Char(',')).contains(QLatin1String("unlock"))) << "the door opens as decided";

    EXPECT_EQ(hareketSayisi(), innodb ? 0 : 1) << "what went in before the loss";
    EXPECT_EQ(logSayisi(), 0);
    motor().setBaglantiKopuk(false);
    motor().bekleyenleriYaz();
    EXPECT_EQ(motor().bekleyenYaziSayisi(), 0);
    EXPECT_EQ(hareketSayisi(), 1);
    EXPECT_EQ(logSayisi(), 1);
    // Counting distinct KararNo over passes and log rows together checks that both share one key.
    EXPECT_EQ(sayi(QStringLiteral("select count(distinct KararNo) from (select KararNo from access_hareketler union all "
                                  "select KararNo from access_hareket_logs) k where KararNo is not null")),
              1)
        << "pass and log line carry the decision's key";

    // The next decision has a key of its own.
    EXPECT_EQ(karar({"004711", 1, "2026-12-14 09:05:00"}).kod, 1);
    // A second distinct key among passes proves the next decision did not reuse the first one's
    // key.
    EXPECT_EQ(sayi(QStringLiteral("select count(distinct KararNo) from access_hareketler")), 2);
}

} // namespace
