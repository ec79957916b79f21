// What a decision sends to its terminal: relay, voice, SonGecisZamani and the four display lines.
#include "DecisionFixture.h"

#include <vector>

namespace {

TEST(DecisionDisplay, FourLinesWithBlanksAndCentring) {
    struct Vaka {
        bool izinli;
        const char* kart;
        const char* isim;
        const char* satir2;
        const char* satir3;
    };
    const std::vector<Vaka> vakalar = {
        {true, "004711", "Ali Yılmaz", "     004711", "   Ali Yılmaz"},
        {false, "004711", "Ayşe Kaya Demi", "     004711", " Ayşe Kaya Demi"},          // 14: one blank
        {true, "004711", "Ayşe Kaya Demir", "     004711", "Ayşe Kaya Demir"},          // 15: none
        {true, "004711", "", "     004711", "        "},
        {true, "12345678901234", "Şükrü Öztürkoğlu Çağlayan", "     1234567890", "Şükrü Öztürkoğlu Çağ"},
        {false, "?????", "Tanımsız Personel", "     ?????", "Tanımsız Personel"},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.isim);
        const QStringList s = GecisMotoru::ekranSatirlari(v.izinli, QString::fromUtf8(v.kart), QString::fromUtf8(v.isim));
        ASSERT_EQ(s.size(), 4);
        EXPECT_EQ(s[0], v.izinli ? QStringLiteral("  İzin verildi  ") : QStringLiteral(" İzin verilmedi  "));
        EXPECT_EQ(s[1], QString::fromUtf8(v.satir2));
        EXPECT_EQ(s[2], QString::fromUtf8(v.satir3));
        EXPECT_EQ(s[3], QString());
    }
}

// Terminals 1 and 2 share the door group Ana Kapı, but department 10 is authorized only at
// terminal 1.
class DecisionFeedback : public DecisionFixture {
protected:
    void SetUp() override {
        DecisionFixture::SetUp();
        if (HasFatalFailure()) return;
        const int g = kapiGrubu(QStringLiteral("Ana Kapı"));
        cihaz(1, g);
        cihaz(2, g);
        personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), 10);
        yetki(1, 10, 1, 0);
    }
    // testCevabi is the recording terminal's answer to its test call; with a nonzero answer, the
    // cases below expect no display lines written after it.
    std::shared_ptr<KayitliTerminal> bagla(int cihazNo, int testCevabi = 0) {
        auto t = std::make_shared<KayitliTerminal>(testCevabi);
        motor().setFeedback(cihazNo, t);
        return t;
    }
};

TEST_F(DecisionFeedback, TerminalCallsForEachOutcome) {
    struct Vaka {
        const char* ad;
        const char* kart;
        int testCevabi;
        QStringList cagrilar;
        bool sonGecis;
    };
    const QStringList izinliSatirlar{QStringLiteral("write 0 0 [  İzin verildi  ]"), QStringLiteral("write 1 0 [     004711]"),
                                     QStringLiteral("write 2 0 [   Ali Yılmaz]"), QStringLiteral("write 3 0 []")};
    const QStringList bilinmeyenSatirlar{QStringLiteral("write 0 0 [ İzin verilmedi  ]"),
                                         QStringLiteral("write 1 0 [     123456]"),
                                         QStringLiteral("write 2 0 [Tanımsız Personel]"), QStringLiteral("write 3 0 []")};
    // A grant unlocks and plays voice 0; a refusal plays voice 2 and clears; both test the
    // display, clear it, write the four lines, and restore.
    const std::vector<Vaka> vakalar = {
        {"granted",
         "004711",
         0,
         QStringList{"unlock 1 30", "voice 0", "test 1", "clear"} + izinliSatirlar + QStringList{"restore 1"},
         true},
        {"refused",
         "123456",
         0,
         QStringList{"voice 2", "clear", "test 1", "clear"} + bilinmeyenSatirlar + QStringList{"restore 1"},
         false},
        {"granted, display does not show text", "004711", -1, {"unlock 1 30", "voice 0", "test 1"}, true},
        {"refused, display does not show text", "123456", 1, {"voice 2", "clear", "test 1"}, false},
    };
    int n = 0;
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // The clock moves each case so SonGecisZamani can be matched to saat.now(); a refusal
        // leaves it 0.
        saat.set(QDateTime(QDate(2026, 12, 14), QTime(9, 0, n)));
        auto t = bagla(1, v.testCevabi);
        const QDateTime z = zaman("2026-12-14 09:00:00").addSecs(10 * ++n);
        motor().GecisKontrolEt(QString::fromLatin1(v.kart), 1, 2, z, 0);
        ASSERT_TRUE(motor().waitForFeedback(10000));
        EXPECT_EQ(t->cagrilar(), v.cagrilar);
        EXPECT_EQ(t->SonGecisZamani.load(), v.sonGecis ? saat.now().toMSecsSinceEpoch() : 0);
    }
}

// tetikSuresi becomes unlock's second value and the two voice settings replace 0 and 2; the
// fingerprint decision is granted like the card one.
TEST_F(DecisionFeedback, SettingsDriveRelayAndVoices) {
    ayarlar.tetikSuresi = 7;
    ayarlar.izinliSesi = 4;
    ayarlar.izinsizSesi = 5;
    yeniMotor();
    auto t = bagla(1, 1);
    motor().GecisKontrolEt(QStringLiteral("004711"), 1, 2, zaman("2026-12-14 09:00:00"), 0);
    motor().GecisKontrolEt(QStringLiteral("004711"), 1, 1, zaman("2026-12-14 09:01:00"), 0);  // fingerprint: allowed
    motor().GecisKontrolEt(QStringLiteral("999999"), 1, 2, zaman("2026-12-14 09:02:00"), 0);
    ASSERT_TRUE(motor().waitForFeedback(10000));
    const QStringList c = t->cagrilar();
    EXPECT_EQ(c.count(QStringLiteral("unlock 1 7")), 2);
    EXPECT_EQ(c.count(QStringLiteral("voice 4")), 2);
    EXPECT_EQ(c.count(QStringLiteral("voice 5")), 1);
}

// Feedback runs on a thread other than the caller's, recorded in iplik, and only the deciding
// terminal receives calls.
TEST_F(DecisionFeedback, RunsOffTheDecidingThreadAndOnlyAtItsTerminal) {
    auto t1 = bagla(1);
    auto t2 = bagla(2);
    const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("004711"), 1, 2, zaman("2026-12-14 09:00:00"), 0);
    ASSERT_TRUE(motor().waitForFeedback(10000));
    EXPECT_TRUE(s.izinli);
    EXPECT_NE(t1->iplik.load(), nullptr);
    EXPECT_NE(t1->iplik.load(), QThread::currentThread());
    EXPECT_TRUE(t2->cagrilar().isEmpty());
    EXPECT_EQ(s.ekranSatirlari, GecisMotoru::ekranSatirlari(true, QStringLiteral("004711"), QStringLiteral("Ali Yılmaz")));

    // A repeat sends nothing; a terminal without a target is still decided and written.
    motor().GecisKontrolEt(QStringLiteral("004711"), 1, 2, zaman("2026-12-14 09:00:02"), 0);
    // With terminal 2's target removed and terminal 3 unauthorized (13), decisions still complete;
    // unlock stays at one, so the repeat at terminal 1 sent none.
    motor().removeFeedback(2);
    EXPECT_EQ(motor().feedback(2), nullptr);
    EXPECT_EQ(motor().GecisKontrolEt(QStringLiteral("004711"), 3, 2, zaman("2026-12-14 09:00:03"), 0).kod, 13);
    ASSERT_TRUE(motor().waitForFeedback(10000));
    EXPECT_EQ(t1->cagrilar().count(QStringLiteral("unlock 1 30")), 1);
    EXPECT_TRUE(t2->cagrilar().isEmpty());
    EXPECT_EQ(logSayisi(), 2);
}

// A card of question marks marks the decision kartsiz and shows Tanımsız Personel after the
// refusal voice.
TEST_F(DecisionFeedback, EventWithoutNumberIsRefusedAtTheTerminal) {
    auto t = bagla(1);
    const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("?????"), 1, 2, zaman("2026-12-14 09:00:00"), 0);
    ASSERT_TRUE(motor().waitForFeedback(10000));
    EXPECT_TRUE(s.kartsiz);
    EXPECT_EQ(t->cagrilar().first(), QStringLiteral("voice 2"));
    EXPECT_TRUE(t->cagrilar().contains(QStringLiteral("write 2 0 [Tanımsız Personel]")));
}

} // namespace
