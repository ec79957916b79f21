// Channels, event handler and service end to end: terminal-sim plays the terminals, the
// service runs against a database of its own.
#include "GatekeeperServis.h"
#include "GecisMotoru.h"
#include "KapiAcKaydi.h"
#include "KanalOrtami.h"
#include "OlayIsleyici.h"
#include "ScopedClock.h"

#include <QMap>
#include <QSemaphore>
#include <QThread>

#include <memory>

#include <gtest/gtest.h>

namespace {
// A service with short rounds (about one second) and the state reports it wrote.
struct Servis {
    // The state signal is connected before baslat, so even the first report is kept. Reports are
    // listed per terminal in the order they arrive.
    explicit Servis(const QStringList& args = {}) : s(PanelKomutSatiri::coz(args)) {
        s.setAraliklar(1000, 5000, 50, 1);
        QObject::connect(&s, &GatekeeperServis::cihazDurumuDegisti, &s,
                         [this](int no, int durum) { raporlar[no].append(durum); });
    }
    // ilkGosterim is called whether or not baslat succeeded, and baslat's result is returned.
    bool baslat() {
        const bool ok = s.baslat();
        s.ilkGosterim();
        return ok;
    }
    GatekeeperServis s;
    QMap<int, QList<int>> raporlar;
};

// Counts by prefix. "disconnect" does not start with "connect", so the two counts stay apart.
int sayGunluk(const QStringList& g, const QString& bas) {
    int n = 0;
    for (const QString& s : g) n += s.startsWith(bas) ? 1 : 0;
    return n;
}
} // namespace

// Terminal 1 is simulated and active. Terminal 2 is simulated but has Secim 0. Terminal 3 points
// at a closed port. In these checks Durum 1 is up and 2 is down.
TEST(KanalTest, StateReportedOnceAfterFirstRoundAndThenOnlyOnChange) {
    KanalOrtami o({1, 2});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.cihazEkle(2, /*secim*/ 0);
    o.cihazEkle(3, 1, 1, 1, /*ulasilamaz*/ true);
    Servis v;
    ASSERT_TRUE(v.baslat()) << v.s.sonHata().toStdString();
    ASSERT_EQ(v.s.kanalSayisi(), 3);

    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1 && o.durum(2) == 2 && o.durum(3) == 2; }));
    ASSERT_TRUE(o.sim().command(QStringLiteral("down 1")).ok);
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 2; }));
    ASSERT_TRUE(o.sim().command(QStringLiteral("up 1")).ok);
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1; }));
    // Some more rounds with nothing changing: no further report.
    const int problar = sayGunluk(o.gunluk(1), QStringLiteral("probe"));
    ASSERT_TRUE(waitUntil([&] { return sayGunluk(o.gunluk(1), QStringLiteral("probe")) >= problar + 2; }));

    // Terminal 1 reports up, down, up. "register" appears twice: at the first connect and again
    // after "up 1".
    EXPECT_EQ(v.raporlar.value(1), (QList<int>{1, 2, 1}));
    EXPECT_EQ(v.raporlar.value(2), (QList<int>{2}));   // inactive: never connects
    EXPECT_EQ(v.raporlar.value(3), (QList<int>{2}));   // unreachable: retried, reported once
    EXPECT_EQ(sayGunluk(o.gunluk(2), QStringLiteral("connect")), 0);
    EXPECT_EQ(sayGunluk(o.gunluk(1), QStringLiteral("register")), 2);
}

TEST(KanalTest, DroppedLineReportedAtOnceAndTriedAgainWithinSeconds) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    Servis v;
    // The last argument is raised to 10 here. A drop then has to be noticed well before the next
    // probe.
    v.s.setAraliklar(1000, 5000, 50, 10);   // probes the normal ten seconds apart
    ASSERT_TRUE(v.baslat());
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1; }));
    for (int tur = 0; tur < 2; ++tur) {
        SCOPED_TRACE(tur);
        ASSERT_TRUE(o.sim().command(QStringLiteral("down 1")).ok);
        // 4000 ms is shorter than the ten-second probe gap, so the drop must be seen from the line
        // itself.
        EXPECT_TRUE(waitUntil([&] { return o.durum(1) == 2; }, 4000)) << "not left to the next probe";
        ASSERT_TRUE(o.sim().command(QStringLiteral("up 1")).ok);
        EXPECT_TRUE(waitUntil([&] { return o.durum(1) == 1; }, 6000));
        // Events raised once it is back find the channel registered.
        EXPECT_GE(o.sim().event(1, QStringLiteral("5"), 2, 0), 0);
    }
    // Two down/up cycles after the first report give 1, then 2, 1 twice.
    EXPECT_EQ(v.raporlar.value(1), (QList<int>{1, 2, 1, 2, 1}));
}

TEST(KanalTest, EventDecidedAndResultShownAtTheTerminal) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.yetkiliPersonelEkle(QStringLiteral("004711"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), 1);
    Servis v;
    QList<GecisSonucu> kararlar;
    QObject::connect(&v.s, &GatekeeperServis::kararVerildi, &v.s,
                     [&](const GecisSonucu& s) { kararlar.append(s); });
    ASSERT_TRUE(v.baslat());
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1; }));

    struct Durum {
        const char* enroll;
        int verify;
        const char* kart;
        int kod;
        QStringList satirlar;   // display lines 0..2 as journaled ("display ROW COL TEXT")
        bool unlock;
    } const durumlar[] = {
        {"4711", 2, "004711", 1,
         {"display 0 0   İzin verildi  ", "display 1 0      004711", "display 2 0   Ayşe Yılmaz"}, true},
        {"999", 2, "000999", 5,
         {"display 0 0  İzin verilmedi  ", "display 1 0      000999", "display 2 0 Tanımsız Personel"}, false},
        {"abc", 2, "?????", 5, {"display 0 0  İzin verilmedi  ", "display 1 0      ?????"}, false},
    };
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.enroll);
        // Clearing the journal first means the checks below only see this event's entries.
        ASSERT_TRUE(o.sim().command(QStringLiteral("clear 1")).ok);
        const int once = kararlar.size();
        ASSERT_GE(o.sim().event(1, QString::fromLatin1(d.enroll), d.verify, 0), 0);
        // "display-restore" comes last, so once it is there the decision must already have been
        // emitted exactly once.
        ASSERT_TRUE(o.gunlukteBekle(1, QStringLiteral("display-restore")));
        ASSERT_EQ(kararlar.size(), once + 1);
        EXPECT_EQ(kararlar.last().kartNo, QString::fromLatin1(d.kart));
        EXPECT_EQ(kararlar.last().kod, d.kod);
        const QStringList g = o.gunluk(1);
        for (const QString& s : d.satirlar) EXPECT_TRUE(g.contains(s)) << s.toStdString() << "\n" << g.join('\n').toStdString();
        // With no Tetik_Suresi set, the unlock carries 30.
        // ManualDoorOpeningOnlyForConnectedTerminals sets 12 and expects "unlock 1 12".
        EXPECT_EQ(sayGunluk(g, QStringLiteral("unlock 1 30")), d.unlock ? 1 : 0);
        EXPECT_EQ(sayGunluk(g, d.unlock ? QStringLiteral("voice 0") : QStringLiteral("voice 2")), 1);
    }
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareket_logs")), 3);
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareket_logs where KartNo=? and DurumMesaj=5"), {QStringLiteral("?????")}), 1);
}

TEST(KanalTest, TerminalPauseDropsEventsOfThatTerminalOnly) {
    KanalOrtami o({1, 2});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.cihazEkle(2);
    o.yetkiliPersonelEkle(QStringLiteral("001001"), QStringLiteral("Ali"), QStringLiteral("Kaya"), 1);
    // Because of the helper's department-5 row on terminal 1 and this group-5 row on terminal 2,
    // both people are authorised at both terminals.
    o.calistir(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, KartYetki) "
                              "values (2, 1, 5, 3, 1)"));
    o.calistir(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, GirisTarihi, Departman) "
                              "values ('001002', 'Can', 'Demir', '2000-01-01', 5)"));
    // With 3 here, an event at terminal 1 2 s after a granted pass is skipped, and one 4 s after
    // is decided.
    o.ayarYaz(QStringLiteral("PespeseGecisCihaz"), 3);
    // The fixed clock means only advanceMs moves time, so the 2 s and 4 s gaps are exact.
    ScopedClock saat(QDateTime(QDate(2026, 3, 2), QTime(10, 0, 0)));
    {
        Servis v;
        QList<int> atlanan;
        ASSERT_TRUE(v.baslat());
        QObject::connect(&v.s.olayIsleyici(), &OlayIsleyici::olayAtlandi, &v.s, [&](int no) { atlanan << no; });
        ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1 && o.durum(2) == 1; }));
        auto loglar = [&](int cihaz, const char* kart) {
            return o.sayi(QStringLiteral("select count(*) from access_hareket_logs where Cihaz=? and KartNo=?"),
                          {cihaz, QString::fromLatin1(kart)});
        };

        o.sim().event(1, QStringLiteral("1001"), 2, 0);
        ASSERT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock")));
        // The pass time must be recorded before the clock moves. Otherwise the next event has no
        // granted pass to measure against.
        ASSERT_TRUE(waitUntil([&] { return v.s.motor().feedback(1)->SonGecisZamani.load() != 0; }));
        saat.advanceMs(2000);
        o.sim().event(1, QStringLiteral("1002"), 2, 0);   // 2 s after the granted pass: no trace
        o.sim().event(2, QStringLiteral("1002"), 2, 0);   // another terminal: decided
        // The skipped event leaves no log row at terminal 1. The same card at terminal 2 is
        // decided and logged.
        ASSERT_TRUE(waitUntil([&] { return atlanan.size() == 1 && loglar(2, "001002") == 1; }));
        EXPECT_EQ(atlanan, QList<int>{1});
        EXPECT_EQ(loglar(1, "001002"), 0);
        saat.advanceMs(2000);                              // 4 s after: decided again
        o.sim().event(1, QStringLiteral("1002"), 2, 0);
        ASSERT_TRUE(waitUntil([&] { return loglar(1, "001002") == 1; }));
        // The later event is decided, not added to the skips.
        EXPECT_EQ(atlanan.size(), 1);
    }
}

// CihazlariKapat 0 gives "disconnect" and 1 gives "poweroff". Each connected terminal gets exactly
// one of the chosen op and none of the other.
TEST(KanalTest, ShutdownDisconnectsOrPowersOffEveryConnectedTerminal) {
    struct Durum {
        int cihazlariKapat;
        const char* op;
    } const durumlar[] = {{0, "disconnect"}, {1, "poweroff"}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.op);
        KanalOrtami o({1, 2});
        ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
        o.cihazEkle(1);
        o.cihazEkle(2);
        o.cihazEkle(3, 1, 1, 1, /*ulasilamaz*/ true);
        o.ayarYaz(QStringLiteral("CihazlariKapat"), d.cihazlariKapat);
        Servis v;
        int toplam = -1, ilerleme = 0;
        bool kapandi = false;
        QObject::connect(&v.s, &GatekeeperServis::kapanisBasladi, &v.s, [&](int n) { toplam = n; });
        QObject::connect(&v.s, &GatekeeperServis::kapanisIlerledi, &v.s, [&](int n) { ilerleme = n; });
        QObject::connect(&v.s, &GatekeeperServis::kapandi, &v.s, [&] { kapandi = true; });
        ASSERT_TRUE(v.baslat());
        ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1 && o.durum(2) == 1 && o.durum(3) == 2; }));
        v.s.kapat();
        ASSERT_TRUE(waitUntil([&] { return kapandi; }));
        // The count includes unreachable terminal 3, so both start and progress reach 3 while only
        // terminals 1 and 2 get a journal entry.
        EXPECT_EQ(toplam, 3);
        EXPECT_EQ(ilerleme, 3);
        EXPECT_EQ(v.s.kanalSayisi(), 0);
        for (int no : {1, 2}) {
            const QStringList g = o.gunluk(no);
            EXPECT_EQ(sayGunluk(g, QString::fromLatin1(d.op)), 1) << no;
            EXPECT_EQ(sayGunluk(g, d.cihazlariKapat ? QStringLiteral("disconnect") : QStringLiteral("poweroff")), 0);
        }
    }
}

TEST(KanalTest, RefreshingConnectionsRemakesChannelsAndReportsAgain) {
    KanalOrtami o({1, 2});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.cihazEkle(2);
    // A panel for terminal 2 only; terminal 1 belongs to another panel.
    Servis v({QStringLiteral("Kat2"), QStringLiteral("2")});
    ASSERT_TRUE(v.baslat());
    ASSERT_EQ(v.s.kanalSayisi(), 1);
    ASSERT_TRUE(waitUntil([&] { return o.durum(2) == 1; }));
    o.calistir(QStringLiteral("update access_cihazlar set Durum=7 where CihazNo=1"));

    // The refresh sets the panel's terminals back to Durum 0 before it returns. The new channel
    // then reports 1 again, so reports read {1, 1} and the journal shows a second connect.
    v.s.BaglantilariGuncelle();
    ASSERT_EQ(v.s.kanalSayisi(), 1);
    EXPECT_EQ(o.durum(2), 0);   // reset before the new channel's first report
    ASSERT_TRUE(waitUntil([&] { return o.durum(2) == 1; }));
    EXPECT_EQ(v.raporlar.value(2), (QList<int>{1, 1}));
    EXPECT_EQ(o.durum(1), 7);   // other panels' terminals are left alone
    const QStringList g = o.gunluk(2);
    EXPECT_EQ(sayGunluk(g, QStringLiteral("connect")), 2);
    EXPECT_GE(sayGunluk(g, QStringLiteral("disconnect")), 1);
    EXPECT_EQ(sayGunluk(o.gunluk(1), QStringLiteral("connect")), 0);
}

TEST(KanalTest, ManualDoorOpeningOnlyForConnectedTerminals) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.ayarYaz(QStringLiteral("Tetik_Suresi"), 12);
    Servis v;
    ASSERT_TRUE(v.baslat());
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1; }));
    // Terminal 9 has no row here. Terminal 1 is refused when the second argument is 2 and accepted
    // with 1.
    EXPECT_FALSE(v.s.KapiyiAc(1, 2));
    EXPECT_FALSE(v.s.KapiyiAc(9, 1));
    EXPECT_TRUE(v.s.KapiyiAc(1, 1));
    // The unlock uses Tetik_Suresi, 12, and happens once. It writes no movement log or movement
    // row.
    ASSERT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock 1 12")));
    EXPECT_EQ(sayGunluk(o.gunluk(1), QStringLiteral("unlock")), 1);
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareket_logs")), 0);
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareketler")), 0);
    // The opening that happened, and only it, is in the audit trail with the program's name and
    // the account the panel runs under.
    ASSERT_TRUE(waitUntil([&] { return o.sayi(QStringLiteral("select count(*) from islem_kayitlari")) == 1; }));
    EXPECT_FALSE(KapiAcKaydi::kullanici().isEmpty());
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from islem_kayitlari where Islem='Kapı Aç' and SatirID='1' "
                                    "and Program='Gatekeeper' and Kullanici=? and Aciklama like 'Panel: %'"),
                     {KapiAcKaydi::kullanici()}),
              1);
}

// The audit row of "Kapıyı Aç" is written beside the decisions: while it cannot be written (its
// table held locked by another connection) the door opens and events are decided and written;
// the row follows once the table is free.
TEST(KanalTest, ManualDoorOpeningsAuditRowNeverHoldsTheDecisions) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.yetkiliPersonelEkle(QStringLiteral("004711"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), 1);
    Servis v;
    ASSERT_TRUE(v.baslat());
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1; }));
    QList<GecisSonucu> kararlar;
    QObject::connect(&v.s, &GatekeeperServis::kararVerildi, &v.s, [&](const GecisSonucu& k) { kararlar << k; });

    // The lock is held on a thread of its own and let go when the test says so (or after a
    // minute, so that a panel that waits for the row ends the test instead of hanging it).
    QSemaphore birak, kilitli;
    // The parameters are copied so the thread opens a connection of its own, which holds the table
    // lock.
    const DbParams p = o.veritabani().params();
    std::unique_ptr<QThread> kilit(QThread::create([&] {
        Db db;
        // kilitli is released even when locking failed, so the main thread is not kept waiting for
        // 30 s. The check further down then fails because the thread has ended.
        const bool ok = db.open(p) && db.run(QStringLiteral("lock tables islem_kayitlari write"));
        kilitli.release();
        if (!ok) return;
        birak.tryAcquire(1, 60000);
        db.run(QStringLiteral("unlock tables"));
    }));
    kilit->start();
    ASSERT_TRUE(kilitli.tryAcquire(1, 30000));

    EXPECT_TRUE(v.s.KapiyiAc(1, 1));
    ASSERT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock")));
    o.sim().event(1, QStringLiteral("4711"), 2, 0);
    const bool karar = waitUntil([&] { return kararlar.size() == 1; }, 20000);
    // Read right after the decision. If release was not given and the thread still runs, the
    // decision was made while the table was locked.
    const bool kilitliyken = birak.available() == 0 && kilit->isRunning();
    EXPECT_TRUE(karar && kilitliyken) << "the decision waited for the audit row";
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareket_logs")), 1);
    // While the lock holds, the audit writer is still busy with its row.
    EXPECT_TRUE(v.s.kapiAcKaydi() && v.s.kapiAcKaydi()->calisiyor());
    birak.release();
    kilit->wait();
    // After the lock is released, the row arrives and the writer goes idle with nothing pending.
    ASSERT_TRUE(waitUntil([&] { return o.sayi(QStringLiteral("select count(*) from islem_kayitlari where Islem='Kapı Aç'")) == 1; }));
    EXPECT_TRUE(waitUntil([&] { return !v.s.kapiAcKaydi()->calisiyor() && v.s.kapiAcKaydi()->bekleyen() == 0; }));
}

TEST(KanalTest, LogRefreshPrunesOldestRows) {
    KanalOrtami o({});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    struct Durum {
        int satir;
        // Traced: 520 rows is over 500, so the 100 oldest go and 420 remain. 500 is not over, so
        // nothing goes. 30 rows with limit 20 lose 5, leaving 25. Only one batch goes per refresh,
        // although 25 is still above 20.
        int limit, silinen;   // 0: defaults (500, 100)
        int kalan;
    } const durumlar[] = {{520, 0, 0, 420}, {500, 0, 0, 500}, {30, 20, 5, 25}, {501, 0, 0, 401}};
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.satir);
        // Truncating restarts IDs at 1, which the min(ID) check relies on.
        o.calistir(QStringLiteral("truncate access_hareket_logs"));
        o.calistir(QStringLiteral("insert into access_hareket_logs (KartNo, Tarih, Saat) "
                                  "select lpad(seq, 6, '0'), '2026-03-02', '10:00:00' from seq_1_to_%1")
                       .arg(d.satir));
        o.ayarYaz(QStringLiteral("HareketSilLimit"), d.limit ? d.limit : 500);
        o.ayarYaz(QStringLiteral("HareketSilSayi"), d.silinen ? d.silinen : 100);
        Servis v;
        int tazelendi = 0;
        QObject::connect(&v.s, &GatekeeperServis::hareketlerTazelendi, &v.s, [&] { ++tazelendi; });
        ASSERT_TRUE(v.baslat());
        v.s.HareketleriTazele();
        EXPECT_EQ(tazelendi, 1);
        EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareket_logs")), d.kalan);
        // The lowest ID left shows that the oldest rows went. For example, 520 rows with 420 kept
        // gives 101.
        EXPECT_EQ(o.sayi(QStringLiteral("select min(ID) from access_hareket_logs")), 1 + d.satir - d.kalan);
    }
    Servis v;
    ASSERT_TRUE(v.baslat());
    // Clearing empties the table whatever the limits are.
    v.s.TabloyuTemizle();
    EXPECT_EQ(o.sayi(QStringLiteral("select count(*) from access_hareket_logs")), 0);
}

// A channel's protocol and comm key from its row: a row of an older offline snapshot (eight columns)
// is our own protocol without a key; a value no protocol has keeps the channel from connecting.
TEST(KanalTest, ProtocolAndCommKeyFromTheRow) {
    // The first column gives cihazNo 5. The other seven columns are the same in every case.
    const QVariantList eski{5, 1, 47005, QStringLiteral("10.0.0.5"), 1, 0, 1, 1};
    struct Durum {
        QVariantList ek;   // Protokol, Parola
        int protokol, parola;
        bool aktif;
    } const durumlar[] = {
        {{}, 0, 0, true},
        {{1, QStringLiteral("1234")}, 1, 1234, true},
        {{2, QStringLiteral(" 77 ")}, 2, 77, true},
        {{1, QStringLiteral("abc")}, 1, 0, true},
        {{7, QStringLiteral("0")}, 7, 0, false},
    };
    // No extra columns gives protocol 0 and key 0. " 77 " is trimmed to 77. "abc" gives key 0 but
    // stays active. Protocol 7 is kept as read but makes the channel inactive.
    for (const auto& d : durumlar) {
        SCOPED_TRACE(d.protokol);
        const KanalTanimi t = kanalTanimi(eski + d.ek);
        EXPECT_EQ(t.cihazNo, 5);
        EXPECT_EQ(t.protokol, d.protokol);
        EXPECT_EQ(t.parola, d.parola);
        EXPECT_EQ(t.aktif, d.aktif);
    }
}
