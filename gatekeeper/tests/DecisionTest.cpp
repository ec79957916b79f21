// The decision path by path: repeat filter, card lookup, dates, occupancy, special permissions,
// group authorization with windows, identification kinds, anti-passback, visitors, unknown cards.
#include "DecisionFixture.h"

#include <array>
#include <vector>

namespace {

// Used both as personel.Departman and as GrupID of the authorization rows, which yetki writes with
// GrupTipi 3, so under the default group column the rows match the person.
constexpr int Departman = 10;

// A small site: door group 1 without anti-passback and terminals 1 and 2 in it, one person
// (card 004711) with full rights at both terminals.
class Decision : public DecisionFixture {
protected:
    void SetUp() override {
        DecisionFixture::SetUp();
        // A fatal failure in the base SetUp returns here before any row is written into an
        // unprepared database.
        if (HasFatalFailure()) return;
        // Both terminals get direction 1 and belong to this group, which has anti-passback and
        // occupancy off.
        anaKapi = kapiGrubu(QStringLiteral("Ana Kapı"));
        cihaz(1, anaKapi);
        cihaz(2, anaKapi);
    }
    // Profile 0 with TamYetkili 1 on terminals 1 and 2; the tests expect such rows to grant at any
    // hour with planId -1.
    int tamYetkiliAli(const QString& kart = QStringLiteral("004711")) {
        const int id = personel(kart, QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
        yetki(1, Departman, 1, 0);
        yetki(2, Departman, 1, 0);
        return id;
    }
    int anaKapi = 0;
};

struct Beklenen {
    bool karar;
    int kod;
};

// --- repeat filter -----------------------------------------------------------------------------
struct TekrarVakasi {
    const char* ad;
    int aralik;
    std::vector<Olay> olaylar;
    // One expected karar per event in olaylar; aralik becomes pespeseGecisAraligi in seconds.
    std::vector<bool> kararlar;
};

// karar false marks an event the filter dropped; every decided event, granted or not, adds one log
// line, as the unknown 009999 shows. Worked case: interval 5 with events at 0 and 3 s drops the
// second, while 0 and 5 s passes both, so only a gap below the interval is dropped. In the 0, 3, 6
// case the 6 s event passes because the memory still holds 0 s.
TEST_F(Decision, RepeatFilterIgnoresSameCardSameTerminalWithinInterval) {
    tamYetkiliAli();
    const std::vector<TekrarVakasi> vakalar = {
        {"same card, same terminal, 3 s", 5, {{"004711", 1, "2026-12-14 08:00:00"}, {"004711", 1, "2026-12-14 08:00:03"}}, {true, false}},
        {"same card, other terminal, 3 s", 5, {{"004711", 1, "2026-12-14 08:00:00"}, {"004711", 2, "2026-12-14 08:00:03"}}, {true, true}},
        {"0, 3 and 6 s: the ignored one does not move the memory", 5,
         {{"004711", 1, "2026-12-14 08:00:00"}, {"004711", 1, "2026-12-14 08:00:03"}, {"004711", 1, "2026-12-14 08:00:06"}},
         {true, false, true}},
        {"exactly the interval apart", 5, {{"004711", 1, "2026-12-14 08:00:00"}, {"004711", 1, "2026-12-14 08:00:05"}}, {true, true}},
        {"another card in between: one memory for the program", 5,
         {{"004711", 1, "2026-12-14 08:00:00"}, {"009999", 1, "2026-12-14 08:00:01"}, {"004711", 1, "2026-12-14 08:00:02"}},
         {true, true, true}},
        {"events without a number are filtered too", 5, {{"?????", 1, "2026-12-14 08:00:00"}, {"?????", 1, "2026-12-14 08:00:02"}}, {true, false}},
        {"interval 0 lets the same second through", 0, {{"004711", 1, "2026-12-14 08:00:00"}, {"004711", 1, "2026-12-14 08:00:00"}}, {true, true}},
        {"a longer interval", 30, {{"004711", 1, "2026-12-14 08:00:00"}, {"004711", 1, "2026-12-14 08:00:20"}}, {true, false}},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        ayarlar.pespeseGecisAraligi = v.aralik;
        // A new engine per case applies the interval and clears the memory left by the previous
        // case.
        yeniMotor();
        // Logs are deleted per case so the count below covers this case only; the person and rows
        // stay.
        sql(QStringLiteral("delete from access_hareket_logs"));
        int beklenenLog = 0;
        for (size_t i = 0; i < v.olaylar.size(); ++i) {
            const GecisSonucu s = karar(v.olaylar[i]);
            EXPECT_EQ(s.karar, v.kararlar[i]) << "event " << i;
            beklenenLog += v.kararlar[i] ? 1 : 0;
        }
        EXPECT_EQ(logSayisi(), beklenenLog) << "an ignored event leaves no log line";
    }
}

// --- card lookup with zero-padding retries ---------------------------------------------------------
struct DolguVakasi {
    const char* ad;
    const char* kayitli;    // KartNo of the person ("" none)
    const char* olay;
    bool bulunur;
    int sqlSayisi;          // statements of the whole decision
};

TEST_F(Decision, CardLookupRetriesZeroPaddedFormsBothWays) {
    // A found person with full rights takes: terminal, N lookups, special permission,
    // authorization, pass, log = N + 5. An unknown card: terminal, N person lookups, N visitor
    // card lookups, log.
    const std::vector<DolguVakasi> vakalar = {
        {"stored as sent", "004711", "004711", true, 1 + 5},
        {"stored without zeros: first retry", "4711", "004711", true, 2 + 5},
        {"stored with more zeros: seventh retry", "0000004711", "004711", true, 8 + 5},
        {"stored with zeros, sent short", "004711", "4711", true, 4 + 5},
        {"ten digits are tried once more only", "", "1234567890", false, 1 + 2 + 2 + 1},
        {"eleven digits are tried once more only", "", "12345678901", false, 1 + 2 + 2 + 1},
        {"unknown short number tries up to ten characters", "", "004711", false, 1 + 8 + 8 + 1},
        {"zero is not retried", "", "000000", false, 1 + 1 + 1 + 1},
        {"not a number is not retried", "", "AB12", false, 1 + 1 + 1 + 1},
    };
    // One full-right row for terminal 1 serves every case; only the person is replaced.
    yetki(1, Departman, 1, 0);
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        sql(QStringLiteral("delete from personel"));
        if (*v.kayitli) personel(QString::fromLatin1(v.kayitli), QStringLiteral("Ayşe"), QStringLiteral("Kaya"), Departman);
        // A new engine per case also starts the repeat memory empty, which matters because several
        // cases send 004711 to terminal 1 at the same second.
        yeniMotor();
        const GecisSonucu s = karar({v.olay, 1, "2026-12-14 08:00:00"});
        // Worked counts: an unknown 004711 costs 1 + 8 + 8 + 1 = 18 statements, while a non-number
        // such as AB12 is looked up once per table, 4 in all.
        EXPECT_EQ(s.kod, v.bulunur ? 1 : 5);
        EXPECT_EQ(s.sqlSayisi, v.sqlSayisi);
        if (v.bulunur) {
            // The person path reports the stored form, e.g. sent 004711 and stored 4711 gives
            // 4711; only an unknown card keeps the sent text.
            EXPECT_EQ(s.kartNo, QString::fromLatin1(v.kayitli)) << "the stored card number is written";
            EXPECT_EQ(s.isim, QStringLiteral("Ayşe Kaya"));
        } else {
            EXPECT_EQ(s.kartNo, QString::fromLatin1(v.olay)) << "the card text of the event is written";
        }
    }
}

// Visitor cards get the same retries: stored 4711 is found from 004711, but unlike a person the
// result and the visitor pass keep the sent text 004711. The authorization spans the whole day at
// terminal 1.
TEST_F(Decision, VisitorCardIsFoundWithZeroPaddedRetries) {
    const int z = ziyaret(QStringLiteral("Deniz Şahin"), QStringLiteral("2026-12-14 07:00:00"));
    ziyaretKarti(QStringLiteral("4711"), z);
    ziyaretYetkisi(z, 1, QStringLiteral("00:00:00"), QStringLiteral("23:59:59"));
    const GecisSonucu s = karar({"004711", 1, "2026-12-14 08:00:00"});
    EXPECT_EQ(s.kod, 1);
    EXPECT_TRUE(s.ziyaretci);
    EXPECT_EQ(s.kartNo, QStringLiteral("004711"));
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from ziyaretci_hareket where KartNo='004711' and ZiyaretID=?"), {z}), 1);
}

// --- employment dates ---------------------------------------------------------------------------
TEST_F(Decision, EmploymentDatesRefuseOutsideTheWorkingPeriod) {
    // Every event falls at 08:00 on the fixed day. The first working day may equal that day and so
    // may the leaving day; one day outside either bound gives 9. NULL, the zero date and a very
    // early leaving date count as no leaving date. planId -1 and planTip 0 hold both when the full
    // right grants and when a date refuses.
    struct Vaka {
        const char* ad;
        QVariant giris, cikis;
        int kod;
    };
    // A null QVariant is bound as NULL.
    const QVariant yok;
    const std::vector<Vaka> vakalar = {
        {"before the first working day", QStringLiteral("2026-12-15"), yok, 9},
        {"on the first working day", QStringLiteral("2026-12-14"), yok, 1},
        {"on the leaving day", QStringLiteral("2020-01-01"), QStringLiteral("2026-12-14"), 1},
        {"one day after the leaving day", QStringLiteral("2020-01-01"), QStringLiteral("2026-12-13"), 9},
        {"empty leaving date", QStringLiteral("2020-01-01"), yok, 1},
        {"zero leaving date", QStringLiteral("2020-01-01"), QStringLiteral("0000-00-00"), 1},
        {"leaving date before 1900-01-09 counts as none", QStringLiteral("2020-01-01"), QStringLiteral("1900-01-01"), 1},
        {"leaving date 1900-01-09 counts", QStringLiteral("2020-01-01"), QStringLiteral("1900-01-09"), 9},
        {"no first working day", yok, yok, 1},
    };
    yetki(1, Departman, 1, 0);
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        sql(QStringLiteral("delete from personel"));
        personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman, v.giris, v.cikis);
        yeniMotor();
        const GecisSonucu s = karar({"004711", 1, "2026-12-14 08:00:00"});
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.planId, -1);
        EXPECT_EQ(s.planTip, 0);
    }
}

// --- occupancy ----------------------------------------------------------------------------------
TEST_F(Decision, OccupancyRefusesEntriesWhileTheGroupIsOccupied) {
    // Door group with DolulukKontrol 1: terminal 5 is its entry (direction 1) and terminal 6 its
    // exit (direction 2).
    const int dolu = kapiGrubu(QStringLiteral("Otopark"), 0, 1);
    cihaz(5, dolu, 1);
    cihaz(6, dolu, 2);
    personel(QStringLiteral("000001"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    personel(QStringLiteral("000002"), QStringLiteral("Elif"), QStringLiteral("Demir"), Departman);
    yetki(5, Departman, 1, 0);
    yetki(6, Departman, 1, 0);
    auto doluMu = [&] { return sayi(QStringLiteral("select DoluMu from access_kapi_gruplari where id=?"), {dolu}); };

    struct Adim {
        Olay olay;
        int kod;
        int doluSonra;
    };
    struct Vaka {
        const char* ad;
        bool ayar;
        std::vector<Adim> adimlar;
    };
    // With the setting on, the first entry sets the flag, a second person's entry is refused with
    // 11 while it is set, the exit clears it and the next entry sets it again. The off case
    // expects 1 throughout because the flag keeps the value left by the last step of the on case.
    const std::vector<Vaka> vakalar = {
        {"setting on",
         true,
         {{{"000001", 5, "2026-12-14 08:00:00"}, 1, 1},
          {{"000002", 5, "2026-12-14 08:00:10"}, 11, 1},
          {{"000002", 6, "2026-12-14 08:00:20"}, 1, 0},
          {{"000002", 5, "2026-12-14 08:00:30"}, 1, 1}}},
        {"setting off: the flag is neither read nor written",
         false,
         {{{"000001", 5, "2026-12-14 09:00:00"}, 1, 1}, {{"000002", 5, "2026-12-14 09:00:10"}, 1, 1}}},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        ayarlar.dolulukKontrol = v.ayar;
        yeniMotor();
        for (const auto& a : v.adimlar) {
            const GecisSonucu s = karar(a.olay);
            EXPECT_EQ(s.kod, a.kod) << a.olay.kart << " at " << a.olay.cihaz;
            EXPECT_EQ(doluMu(), a.doluSonra);
        }
    }
    // A granted pass sets the flag of any door group with the setting on, whatever its own column.
    ayarlar.dolulukKontrol = true;
    yeniMotor();
    // One row covers both people, who share Departman; terminal 1 belongs to anaKapi, whose own
    // DolulukKontrol column is 0.
    yetki(1, Departman, 1, 0);
    karar({"000001", 1, "2026-12-14 10:00:00"});
    EXPECT_EQ(sayi(QStringLiteral("select DoluMu from access_kapi_gruplari where id=?"), {anaKapi}), 1);
    EXPECT_EQ(karar({"000002", 1, "2026-12-14 10:00:10"}).kod, 1) << "the group's own DolulukKontrol is 0";
}

// --- special permissions ----------------------------------------------------------------------------
enum class Grup { Yok, TamYetkili, PencereDisi };
// Grup Yok means no group row, TamYetkili a full-right row and PencereDisi a profile whose only
// window, 20:00 to 22:00, misses the 09:00 events; Plan Ozel stands for the permission's id, Eksi1
// for -1 and Sifir for 0.
enum class Plan { Ozel, Eksi1, Sifir };

struct OzelAdim {
    int kod;
    int planTip;
    Plan plan;
};

struct OzelVaka {
    const char* ad;
    int yasakla;       // OzelIzinYasaklasin
    int adet;          // Adet of the permission
    int kartYetki;     // Kartyetki of the permission
    Grup grup;         // the group authorization behind it
    std::vector<OzelAdim> adimlar;  // one card event each, 10 s apart
};

// Each case rebuilds the person, a permission for terminal 1 from 08:00 to 18:00 over the whole
// month and the chosen group row, and passes are deleted so no earlier pass remains. Worked case
// limit 2, rule 1: the first two events are granted with planTip 1 and the permission as plan, the
// third is refused with 4 though a full-right row exists. With rule 0 and a full right, the third
// and fourth fall through to the group: planTip 0, plan -1.
TEST_F(Decision, SpecialPermissionsWithBothRuleValuesAndTheirLimits) {
    const std::vector<OzelVaka> vakalar = {
        {"unlimited, rule 1", 1, 0, 1, Grup::Yok, {{1, 1, Plan::Ozel}, {1, 1, Plan::Ozel}}},
        {"kind not allowed, rule 1: refused by the permission", 1, 0, 0, Grup::TamYetkili, {{13, 1, Plan::Ozel}}},
        {"kind not allowed, rule 0: the group decides", 0, 0, 0, Grup::TamYetkili, {{1, 0, Plan::Eksi1}}},
        {"kind not allowed, rule 0, no group row: tried permission as plan", 0, 0, 0, Grup::Yok, {{13, 0, Plan::Ozel}}},
        {"limit 2, rule 1: third use refused", 1, 2, 1, Grup::TamYetkili,
         {{1, 1, Plan::Ozel}, {1, 1, Plan::Ozel}, {4, 1, Plan::Ozel}}},
        {"limit 2, rule 0, no window: code 4 with the permission", 0, 2, 1, Grup::PencereDisi,
         {{1, 1, Plan::Ozel}, {1, 1, Plan::Ozel}, {4, 0, Plan::Ozel}}},
        {"limit 2, rule 0, full right: the group grants", 0, 2, 1, Grup::TamYetkili,
         {{1, 1, Plan::Ozel}, {1, 1, Plan::Ozel}, {1, 0, Plan::Eksi1}, {1, 0, Plan::Eksi1}}},
        {"the permission decides before the group", 1, 0, 1, Grup::PencereDisi, {{1, 1, Plan::Ozel}}},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        for (const char* t : {"personel", "access_ozel_izinler", "access_kapi_yetkileri", "access_hareketler",
                              "access_gunler", "access_gun_detay"})
            sql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        const int p = personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
        // Adet 0 means no limit in the cases that pass it; only the card right varies, fingerprint
        // and password rights are 1.
        const int oz = ozelIzin(p, 1, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"),
                                QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), v.adet, 1, v.kartYetki, 1);
        if (v.grup == Grup::TamYetkili) yetki(1, Departman, 1, 0);
        if (v.grup == Grup::PencereDisi) {
            const int pr = profil(QStringLiteral("Gece"));
            pencere(pr, QStringLiteral("20:00:00"), QStringLiteral("22:00:00"), 0);
            yetki(1, Departman, 0, pr);
        }
        ayarlar.ozelIzinYasaklasin = v.yasakla;
        yeniMotor();
        QDateTime t = zaman("2026-12-14 09:00:00");
        for (size_t i = 0; i < v.adimlar.size(); ++i) {
            const OzelAdim& a = v.adimlar[i];
            // Called directly with card method 2 and state 0 so that each event can be 10 s after
            // the previous one.
            const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("004711"), 1, 2, t, 0);
            t = t.addSecs(10);
            EXPECT_EQ(s.kod, a.kod) << "event " << i;
            EXPECT_EQ(s.planTip, a.planTip) << "event " << i;
            const int plan = a.plan == Plan::Ozel ? oz : a.plan == Plan::Eksi1 ? -1 : 0;
            EXPECT_EQ(s.planId, plan) << "event " << i;
        }
    }
}

// One unlimited permission for terminal 2 on the fixed day from 09:00 to 10:00, and no group row.
// Both ends count as inside: 10:00:00 is granted and 08:59:59 is not; the day before, the day
// after and terminal 1 all get 13.
TEST_F(Decision, SpecialPermissionAppliesOnlyToItsTerminalDaysAndHours) {
    const int p = personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    ozelIzin(p, 2, QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"), QStringLiteral("09:00:00"),
             QStringLiteral("10:00:00"), 0);
    struct Vaka {
        Olay olay;
        int kod;
    };
    // Without a group authorization anything the permission does not cover is refused with 13.
    const std::vector<Vaka> vakalar = {
        {{"004711", 2, "2026-12-13 09:30:00"}, 13},
        {{"004711", 2, "2026-12-14 08:59:59"}, 13},
        {{"004711", 2, "2026-12-14 09:30:00"}, 1},
        {{"004711", 1, "2026-12-14 09:30:10"}, 13},
        {{"004711", 2, "2026-12-14 10:00:00"}, 1},
        {{"004711", 2, "2026-12-15 09:30:00"}, 13},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.olay.zaman);
        EXPECT_EQ(karar(v.olay).kod, v.kod);
    }
}

// --- group authorization with the day profile and its windows -------------------------------------
TEST_F(Decision, TimeWindowsAndPerDayLimitsPerTerminal) {
    // The morning window allows one pass, the noon window (Adet 0) any number. Traced: 08:10 at
    // terminal 1 grants, 08:20 there is refused with 4 and still names the morning window, yet
    // 08:20 at terminal 2 grants, so the count is per terminal. 09:00:00 is still in the window
    // and gets 4, 10:00 is in none and gets 3 with planId -1, and the next day's 08:10 grants
    // again, so the count is per day.
    personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    const int pr = profil(QStringLiteral("Mesai"));
    const int sabah = pencere(pr, QStringLiteral("08:00:00"), QStringLiteral("09:00:00"), 1);
    const int oglen = pencere(pr, QStringLiteral("12:00:00"), QStringLiteral("13:00:00"), 0);
    yetki(1, Departman, 0, pr);
    yetki(2, Departman, 0, pr);
    struct Vaka {
        Olay olay;
        int kod;
        int planId;
    };
    const std::vector<Vaka> vakalar = {
        {{"004711", 1, "2026-12-14 08:10:00"}, 1, sabah},
        {{"004711", 1, "2026-12-14 08:20:00"}, 4, sabah},
        {{"004711", 2, "2026-12-14 08:20:00"}, 1, sabah},
        {{"004711", 1, "2026-12-14 09:00:00"}, 4, sabah},
        {{"004711", 1, "2026-12-14 10:00:00"}, 3, -1},
        {{"004711", 1, "2026-12-14 12:30:00"}, 1, oglen},
        {{"004711", 1, "2026-12-14 12:31:00"}, 1, oglen},
        {{"004711", 1, "2026-12-15 08:10:00"}, 1, sabah},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(std::string(v.olay.zaman) + " at " + std::to_string(v.olay.cihaz));
        const GecisSonucu s = karar(v.olay);
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.planId, v.planId);
        EXPECT_EQ(s.planTip, 0);
    }
}

TEST_F(Decision, TheWeekdaySelectsTheProfileColumn) {
    personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    const int hafta = profil(QStringLiteral("Hafta içi"));
    pencere(hafta, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), 0);
    const int pazar = profil(QStringLiteral("Pazar"));
    pencere(pazar, QStringLiteral("10:00:00"), QStringLiteral("11:00:00"), 0);
    const int id = yetki(1, Departman, 0, hafta);
    // The weekday profile filled every day column; this gives Sunday its own profile and leaves
    // Saturday without one.
    sql(QStringLiteral("update access_kapi_yetkileri set Pazar=?, Cumartesi=NULL where id=?"), {pazar, id});
    struct Vaka {
        Olay olay;
        int kod;
    };
    // Saturday with no profile and Sunday outside its 10:00 to 11:00 window both give 3, the same
    // code as a time outside any window.
    const std::vector<Vaka> vakalar = {
        {{"004711", 1, "2026-12-14 09:00:00"}, 1},   // Monday
        {{"004711", 1, "2026-12-18 17:00:00"}, 1},   // Friday
        {{"004711", 1, "2026-12-19 09:00:00"}, 3},   // Saturday: no profile
        {{"004711", 1, "2026-12-20 09:00:00"}, 3},   // Sunday, outside its window
        {{"004711", 1, "2026-12-20 10:30:00"}, 1},   // Sunday, inside
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.olay.zaman);
        EXPECT_EQ(karar(v.olay).kod, v.kod);
    }
}

// Terminal 1 has the department row (GrupTipi 3) and terminal 2 a raw row for Bolum 77 with
// GrupTipi 4. The trace label is tip*10+cihaz: 31 grants and 32 gets 13, while with type 4, 41
// gets 13 and 42 grants.
TEST_F(Decision, AuthorizationIsLookedUpByTheConfiguredGroupColumn) {
    // AccessGrupTipi 4 uses Bolum: a row for department 10 no longer applies.
    const int p = personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    sql(QStringLiteral("update personel set Bolum=77 where id=?"), {p});
    yetki(1, Departman, 1, 0);
    sql(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi) values (2, 1, 77, 4)"));
    struct Vaka {
        int tip;
        int cihaz;
        int kod;
    };
    for (const Vaka& v : std::vector<Vaka>{{3, 1, 1}, {3, 2, 13}, {4, 1, 13}, {4, 2, 1}}) {
        SCOPED_TRACE(v.tip * 10 + v.cihaz);
        ayarlar.accessGrupTipi = v.tip;
        yeniMotor();
        EXPECT_EQ(karar({"004711", v.cihaz, "2026-12-14 09:00:00"}).kod, v.kod);
    }
}

// --- identification kinds ------------------------------------------------------------------------
TEST_F(Decision, IdentificationKindMustBeAllowed) {
    // Each case replaces the row with a full-right row carrying its kind rights and sends one
    // event 10 s after the previous on the same engine. Expected mapping: 2 and 101 are card, 1
    // fingerprint, 0 and any unmatched code password, 3 face checked against the fingerprint
    // right; refusals are 13 for card even with a full right, 12 fingerprint, 11 password, 14
    // face. The identification index is both the result's gecisTipi and the log's GecisTipi.
    personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    struct Vaka {
        const char* ad;
        int parmak, kart, sifre;
        int dogrulama;
        int kod;
        int gecisTipi;
    };
    const std::vector<Vaka> vakalar = {
        {"card allowed", 0, 1, 0, 2, 1, 2},
        {"full right with a forbidden card", 1, 0, 1, 2, 13, 2},
        {"fingerprint forbidden", 0, 1, 1, 1, 12, 1},
        {"password forbidden", 1, 1, 0, 0, 11, 0},
        {"101 counts as card", 0, 1, 0, 101, 1, 2},
        {"an unmatched code counts as password", 0, 0, 1, 77, 1, 0},
        {"an unmatched code, password forbidden", 1, 1, 0, 77, 11, 0},
        {"face judged by the fingerprint right: allowed", 1, 0, 0, 3, 1, 3},
        {"face judged by the fingerprint right: forbidden", 0, 1, 1, 3, 14, 3},
    };
    int saniye = 0;
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        sql(QStringLiteral("delete from access_kapi_yetkileri"));
        yetki(1, Departman, 1, 0, v.parmak, v.kart, v.sifre);
        const QDateTime t = zaman("2026-12-14 09:00:00").addSecs(saniye += 10);
        const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("004711"), 1, v.dogrulama, t, 0);
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.gecisTipi, v.gecisTipi);
        EXPECT_EQ(sayi(QStringLiteral("select GecisTipi from access_hareket_logs order by ID desc limit 1")), v.gecisTipi);
    }
}

TEST_F(Decision, VerifyMethodMapsToIdentificationIndex) {
    struct Vaka {
        int yontem;
        int indeks;
    };
    // By default 0 to 3 map to themselves, 101 to 2, and anything else, including 4, 255 and -1,
    // to 0.
    for (const Vaka& v : std::vector<Vaka>{{0, 0}, {1, 1}, {2, 2}, {3, 3}, {101, 2}, {4, 0}, {255, 0}, {-1, 0}})
        EXPECT_EQ(motor().tanimaIndeksi(v.yontem), v.indeks) << v.yontem;
    // Codes come from the settings, tried in their order: the first match wins.
    ayarlar.dogrulamaKodlari = {10, 11, 12, 13, 20, 21, 22, 13};
    yeniMotor();
    // The expectations fit index = list position mod 4: 21 sits at position 5 and gives 1, 13
    // first matches at position 3 and gives 3, and 2 and 101, no longer listed, give 0.
    for (const Vaka& v : std::vector<Vaka>{{10, 0}, {21, 1}, {22, 2}, {13, 3}, {2, 0}, {101, 0}})
        EXPECT_EQ(motor().tanimaIndeksi(v.yontem), v.indeks) << v.yontem;
}

// --- anti-passback -----------------------------------------------------------------------------------
TEST_F(Decision, AntiPassBackWithAndWithoutExemption) {
    // Group with AntiPassBack 1: terminal 3 enters, terminal 4 exits, events a minute apart. In
    // the first case a second entry is refused with 6, the exit grants, a second exit gets 6 and
    // the next entry grants. With refused passes recorded, the refused entry does not count as the
    // last pass, so the exit after it still grants. NoAntiPassBack 1 on the rows grants every
    // repeat, and a first-ever exit grants too.
    const int apb = kapiGrubu(QStringLiteral("Turnike"), 1);
    cihaz(3, apb, 1);
    cihaz(4, apb, 2);
    struct Adim {
        int cihaz;
        int kod;
    };
    struct Vaka {
        const char* ad;
        int muaf;
        const char* kaydet;
        std::vector<Adim> adimlar;
    };
    const std::vector<Vaka> vakalar = {
        {"entry twice, then exits", 0, "0", {{3, 1}, {3, 6}, {4, 1}, {4, 6}, {3, 1}}},
        {"a refused pass is not the last pass", 0, "1", {{3, 1}, {3, 6}, {4, 1}, {3, 1}}},
        {"exempt authorization", 1, "0", {{3, 1}, {3, 1}, {4, 1}, {4, 1}}},
        {"first pass ever is an exit", 0, "0", {{4, 1}, {3, 1}}},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // Persons, rows and passes are cleared per case, so earlier passes never shape the next
        // case.
        for (const char* t : {"personel", "access_kapi_yetkileri", "access_hareketler"})
            sql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
        yetki(3, Departman, 1, 0, 1, 1, 1, v.muaf);
        yetki(4, Departman, 1, 0, 1, 1, 1, v.muaf);
        // The record rule matters only for the second case; the others use 0.
        ayarlar.izinsizleriKaydetMetni = QString::fromLatin1(v.kaydet);
        yeniMotor();
        QDateTime t = zaman("2026-12-14 08:00:00");
        for (size_t i = 0; i < v.adimlar.size(); ++i) {
            const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("004711"), v.adimlar[i].cihaz, 2, t, 0);
            t = t.addSecs(60);
            EXPECT_EQ(s.kod, v.adimlar[i].kod) << "event " << i;
            EXPECT_EQ(s.kapiGrupId, apb);
        }
    }
}

TEST_F(Decision, AntiPassBackInsideAWindowKeepsOrDropsThePlan) {
    // Both windows belong to terminal 3, the entry of an anti-passback group. The 08:20 repeat
    // entry is refused with 6 and drops the unlimited window's plan to -1, while the 12:10 entry,
    // still a repeat because the refused one is not the last pass, keeps the limited window (Adet
    // 5) as plan.
    const int apb = kapiGrubu(QStringLiteral("Turnike"), 1);
    cihaz(3, apb, 1);
    personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    const int pr = profil(QStringLiteral("Mesai"));
    const int sinirsiz = pencere(pr, QStringLiteral("08:00:00"), QStringLiteral("09:00:00"), 0);
    const int sinirli = pencere(pr, QStringLiteral("12:00:00"), QStringLiteral("13:00:00"), 5);
    yetki(3, Departman, 0, pr);
    struct Vaka {
        Olay olay;
        int kod;
        int planId;
    };
    const std::vector<Vaka> vakalar = {
        {{"004711", 3, "2026-12-14 08:10:00"}, 1, sinirsiz},
        {{"004711", 3, "2026-12-14 08:20:00"}, 6, -1},
        {{"004711", 3, "2026-12-14 12:10:00"}, 6, sinirli},
    };
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.olay.zaman);
        const GecisSonucu s = karar(v.olay);
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.planId, v.planId);
    }
}

// --- direction --------------------------------------------------------------------------------------
TEST_F(Decision, DirectionByKeyAtTerminalsWithDirectionThree) {
    // Terminal 7 has direction 3, which takes the direction from the key state: a state listed in
    // cikislar gives 2, anything else 1. The engine is kept and updated with setAyarlar, so events
    // step 10 s apart; each log line's GCDurum must equal the result's yon.
    cihaz(7, anaKapi, 3);
    tamYetkiliAli();
    yetki(7, Departman, 1, 0);
    struct Vaka {
        std::array<int, 3> cikislar;
        int durum;
        int yon;
    };
    const std::vector<Vaka> vakalar = {
        {{1, 3, 5}, 1, 2}, {{1, 3, 5}, 3, 2}, {{1, 3, 5}, 5, 2},   {{1, 3, 5}, 0, 1},
        {{1, 3, 5}, 2, 1}, {{1, 3, 5}, 300, 1}, {{7, 8, 9}, 8, 2}, {{7, 8, 9}, 1, 1},
    };
    int saniye = 0;
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.durum);
        ayarlar.cikislar = v.cikislar;
        motor().setAyarlar(ayarlar);
        EXPECT_EQ(motor().tusYonu(v.durum), v.yon);
        const QDateTime t = zaman("2026-12-14 09:00:00").addSecs(saniye += 10);
        const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("004711"), 7, 2, t, v.durum);
        EXPECT_EQ(s.yon, v.yon);
        EXPECT_EQ(sayi(QStringLiteral("select GCDurum from access_hareket_logs order by ID desc limit 1")), v.yon);
    }
    // A state above 255 is never an exit, even when it is listed.
    ayarlar.cikislar = {300, 3, 5};
    motor().setAyarlar(ayarlar);
    EXPECT_EQ(motor().tusYonu(300), 1);
    // Other terminals keep their own direction whatever the key.
    cihaz(8, anaKapi, 2);
    // Terminal 8 has fixed direction 2, so state 0 still yields 2.
    yetki(8, Departman, 1, 0);
    EXPECT_EQ(karar({"004711", 8, "2026-12-14 10:00:00", 2, 0}).yon, 2);
}

// Terminal 42 has an authorization row but no terminal row. An anti-passback group exists, yet two
// entries a minute apart both grant with door group -1, and -1 is what both tables store.
TEST_F(Decision, TerminalMissingFromTheTableIsAnEntryAtNoDoorGroup) {
    const int apb = kapiGrubu(QStringLiteral("Turnike"), 1);
    (void)apb;
    personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    yetki(42, Departman, 1, 0);
    for (const char* z : {"2026-12-14 08:00:00", "2026-12-14 08:01:00"}) {
        const GecisSonucu s = karar({"004711", 42, z});
        EXPECT_EQ(s.kod, 1) << "authorizations for the number still apply; anti-passback does not";
        EXPECT_EQ(s.yon, 1);
        EXPECT_EQ(s.kapiGrupId, -1);
    }
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareketler where KapiID=-1 and CihazID=42")), 2);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareket_logs where KapiID=-1 and Cihaz=42")), 2);
    EXPECT_EQ(karar({"004711", 43, "2026-12-14 08:02:00"}).kod, 13) << "no authorization at an unknown number";
}

// --- visitors ------------------------------------------------------------------------------------------
TEST_F(Decision, VisitorPath) {
    // Each case clears the visitor tables and lends card 900001 to a fresh visit or, with no
    // start, to visit 0. Events use method 1 yet are expected as card (2). Traced: outside the
    // hours or at another terminal gives 3 with the visitor's name; a visit starting after the
    // 09:00 event or already closed gives 15 with an empty name; a card lent to no visit gives 16
    // with the placeholder name. Only a grant adds a visitor pass, and every case adds exactly one
    // log line, deleted again at its end.
    struct Vaka {
        const char* ad;
        const char* basla;     // visit start ("" no visit: card lent to nobody)
        int cikisDurum;
        const char* yetkiBasla;
        const char* yetkiBitis;
        int yetkiCihaz;
        int kod;
        const char* isim;
    };
    const std::vector<Vaka> vakalar = {
        {"inside its hours", "2026-12-14 07:30:00", 0, "08:00:00", "17:00:00", 1, 1, "Deniz Şahin"},
        {"outside its hours", "2026-12-14 07:30:00", 0, "10:00:00", "17:00:00", 1, 3, "Deniz Şahin"},
        {"not at this terminal", "2026-12-14 07:30:00", 0, "08:00:00", "17:00:00", 2, 3, "Deniz Şahin"},
        {"visit begins later", "2026-12-14 09:30:00", 0, "08:00:00", "17:00:00", 1, 15, ""},
        {"visit closed", "2026-12-14 07:30:00", 1, "08:00:00", "17:00:00", 1, 15, ""},
        {"card lent to nobody", "", 0, "08:00:00", "17:00:00", 1, 16, "Tanımsız Ziyaretçi"},
    };
    int n = 0;
    for (const auto& v : vakalar) {
        SCOPED_TRACE(v.ad);
        for (const char* t : {"ziyaretler", "kartlar", "ziyaretci_gecisyetkileri", "ziyaretci_hareket"})
            sql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
        int z = 0;
        if (*v.basla) {
            z = ziyaret(QStringLiteral("Deniz Şahin"), QString::fromLatin1(v.basla), v.cikisDurum);
            ziyaretYetkisi(z, v.yetkiCihaz, QString::fromLatin1(v.yetkiBasla), QString::fromLatin1(v.yetkiBitis));
        }
        ziyaretKarti(QStringLiteral("900001"), z);
        const QDateTime t = zaman("2026-12-14 09:00:00").addSecs(10 * ++n);
        const GecisSonucu s = motor().GecisKontrolEt(QStringLiteral("900001"), 1, 1, t, 0);
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.isim, QString::fromUtf8(v.isim));
        EXPECT_TRUE(s.ziyaretci);
        EXPECT_EQ(s.ziyaretId, z);
        EXPECT_EQ(s.gecisTipi, 2) << "a visitor is always recorded as card";
        EXPECT_EQ(ziyaretciHareketSayisi(), v.kod == 1 ? 1 : 0);
        EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareket_logs where KartNo='900001' and DurumMesaj=? "
                                      "and GecisTipi=2 and Isim=?"),
                       {v.kod, QString::fromUtf8(v.isim)}),
                  1);
        sql(QStringLiteral("delete from access_hareket_logs"));
    }
    EXPECT_EQ(hareketSayisi(), 0) << "visitors never write person passes";
}

// --- unknown cards, "?????" and recording refused passes --------------------------------------------
TEST_F(Decision, UnknownCardsAndEventsWithoutNumber) {
    struct Vaka {
        const char* kart;
        const char* kaydet;
        int hareket;
        int kod;
    };
    const std::vector<Vaka> vakalar = {
        {"123456", "0", 0, 5}, {"123456", "1", 1, 5}, {"123456", "true", 0, 5},
        {"?????", "0", 0, 5},  {"?????", "1", 0, 5},
    };
    int n = 0;
    for (const auto& v : vakalar) {
        SCOPED_TRACE(std::string(v.kart) + " / " + v.kaydet);
        sql(QStringLiteral("delete from access_hareketler"));
        sql(QStringLiteral("delete from access_hareket_logs"));
        ayarlar.izinsizleriKaydetMetni = QString::fromLatin1(v.kaydet);
        motor().setAyarlar(ayarlar);
        const QDateTime t = zaman("2026-12-14 09:00:00").addSecs(10 * ++n);
        const GecisSonucu s = motor().GecisKontrolEt(QString::fromLatin1(v.kart), 1, 2, t, 0);
        EXPECT_EQ(s.kod, v.kod);
        EXPECT_EQ(s.isim, QStringLiteral("Tanımsız Personel"));
        EXPECT_EQ(hareketSayisi(), v.hareket);
        if (v.hareket) {
            EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareketler where PersonelID=0 and Mesaj=5 "
                                          "and GirisIzin=2 and GirisPlanID=-1 and KapiID=?"),
                           {anaKapi}),
                      1);
        }
        EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareket_logs where KartNo=? and Isim='Tanımsız "
                                      "Personel' and GecisDurum=2 and DurumMesaj=5"),
                       {QString::fromLatin1(v.kart)}),
                  1);
    }
    // The log line of an event without a number keeps the defaults of the other columns.
    EXPECT_EQ(deger(QStringLiteral("select KapiID from access_hareket_logs")).isNull(), true);
    EXPECT_EQ(deger(QStringLiteral("select GCDurum from access_hareket_logs")).isNull(), true);
}

TEST_F(Decision, RefusedPersonPassesAreRecordedOnlyWhenAsked) {
    // The person has no authorization row, so both runs get 13.
    personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    for (const char* kaydet : {"0", "1"}) {
        SCOPED_TRACE(kaydet);
        sql(QStringLiteral("delete from access_hareketler"));
        ayarlar.izinsizleriKaydetMetni = QString::fromLatin1(kaydet);
        yeniMotor();
        EXPECT_EQ(karar({"004711", 1, "2026-12-14 09:00:00"}).kod, 13);
        EXPECT_EQ(hareketSayisi(), QLatin1String(kaydet) == QLatin1String("1") ? 1 : 0);
    }
    // After both runs only the row from rule 1 remains; a refused person's pass stores plan 0
    // where an unknown number stores -1.
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareketler where GirisIzin=2 and Mesaj=13 and GirisPlanID=0")), 1);
}

// --- what a granted pass writes ------------------------------------------------------------------------
TEST_F(Decision, GrantedPassWritesThePassAndTheLogLine) {
    // Sent 4711 finds stored 004711 and method 101 counts as card, so the pass stores GecisTip 2,
    // the log stores the stored number, and the plan is window w.
    const int p = personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Departman);
    const int pr = profil(QStringLiteral("Mesai"));
    const int w = pencere(pr, QStringLiteral("08:00:00"), QStringLiteral("18:00:00"), 0);
    yetki(2, Departman, 0, pr);
    const GecisSonucu s = karar({"4711", 2, "2026-12-14 08:15:42", 101});
    ASSERT_TRUE(s.karar);
    EXPECT_TRUE(s.izinli);
    EXPECT_EQ(s.personelId, p);
    QSqlQuery q = db().query();
    ASSERT_TRUE(db().exec(q, QStringLiteral("select PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, GirisCikisDurum, "
                                            "GirisPlanTip, GirisPlanID, ElleGiris, Mesaj, GecisTip from access_hareketler")));
    ASSERT_TRUE(q.next());
    const QVariantList hareket{p, QDate(2026, 12, 14), QStringLiteral("08:15:42"), 1, 2, anaKapi, 1, 0, w, 0, 1, 2};
    // Values are compared as text, so the QDate matches the stored date column.
    for (int i = 0; i < hareket.size(); ++i) EXPECT_EQ(q.value(i).toString(), hareket[i].toString()) << "column " << i;
    EXPECT_FALSE(q.next());
    ASSERT_TRUE(db().exec(q, QStringLiteral("select KartNo, Isim, Tarih, Saat, KapiID, Cihaz, GecisDurum, DurumMesaj, "
                                            "GCDurum, GecisTipi from access_hareket_logs")));
    ASSERT_TRUE(q.next());
    const QVariantList log{QStringLiteral("004711"), QStringLiteral("Ali Yılmaz"), QDate(2026, 12, 14), QStringLiteral("08:15:42"),
                           anaKapi, 2, 1, 1, 1, 2};
    for (int i = 0; i < log.size(); ++i) EXPECT_EQ(q.value(i).toString(), log[i].toString()) << "column " << i;
}

// Quote characters in the card text are treated as data: the card is unknown (5), exactly one log
// line carries the text unchanged, and the single person row is untouched.
TEST_F(Decision, CardTextIsNeverPartOfTheStatement) {
    tamYetkiliAli();
    const char* kotu = "1' or '1'='1";
    const GecisSonucu s = karar({kotu, 1, "2026-12-14 09:00:00"});
    EXPECT_EQ(s.kod, 5);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareket_logs where KartNo=?"),
                   {QString::fromLatin1(kotu)}),
              1);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from personel")), 1);
}

// The joined name has 47 characters: the result keeps 40 and the log 30. The 20-digit card matches
// as stored, yet the log keeps only its first 15 characters.
TEST_F(Decision, LongNamesAndCardNumbersAreCutToTheLogColumns) {
    // Names of up to 40 characters and stored card numbers of up to 20 fit the pass, not the log.
    personel(QStringLiteral("00000000000000004711"), QStringLiteral("Muhammed Mustafa Kemal"),
             QStringLiteral("Karamanoğlu Yıldırımoğlu"), Departman);
    yetki(1, Departman, 1, 0);
    const GecisSonucu s = karar({"00000000000000004711", 1, "2026-12-14 09:00:00"});
    EXPECT_EQ(s.kod, 1);
    EXPECT_EQ(s.isim, QStringLiteral("Muhammed Mustafa Kemal Karamanoğlu Yıldı"));
    EXPECT_EQ(deger(QStringLiteral("select Isim from access_hareket_logs")).toString(),
              QStringLiteral("Muhammed Mustafa Kemal Karaman"));
    EXPECT_EQ(deger(QStringLiteral("select KartNo from access_hareket_logs")).toString(),
              QStringLiteral("000000000000000"));
}

} // namespace
