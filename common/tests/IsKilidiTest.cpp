#include "CoreApp.h"
#include "IsKilidi.h"
#include "KlasorKilidi.h"
#include "Schema.h"
#include "TestDatabase.h"

#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <atomic>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

// Claims in the database: one holder at a time, the second one told who it is, and a killed or
// expired holder blocking nobody.
TEST(IsKilidi, OneHolderTheSecondIsToldWhoHoldsIt) {
    ensureCoreApp();
    TestDatabase t;   // without the upgrade: the first claim creates its table
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    Db ikinciBaglanti;
    ASSERT_TRUE(ikinciBaglanti.open(t.params()));

    IsKilidi a(t.db(), IsKilidi::cihaz(3));
    QString e;
    ASSERT_EQ(a.al(&e), IsKilidi::Alindi) << e.toStdString();
    IsKilidi b(ikinciBaglanti, IsKilidi::cihaz(3));
    ASSERT_EQ(b.al(&e), IsKilidi::Mesgul);
    EXPECT_EQ(b.sahip().surec, QCoreApplication::applicationPid());
    EXPECT_FALSE(b.sahip().bilgisayar.isEmpty());
    EXPECT_TRUE(b.mesgulMetni().contains(QStringLiteral("başka bir işlem tarafından kullanılıyor"))) << b.mesgulMetni().toStdString();
    EXPECT_TRUE(b.mesgulMetni().contains(QString::number(QCoreApplication::applicationPid())));
    // Another terminal is free meanwhile.
    IsKilidi c(ikinciBaglanti, IsKilidi::cihaz(4));
    EXPECT_EQ(c.al(&e), IsKilidi::Alindi);

    a.birak();
    EXPECT_EQ(b.al(&e), IsKilidi::Alindi);
    EXPECT_EQ(b.yenile(true), true);
}

TEST(IsKilidi, DeadOrExpiredHoldersAreTakenOver) {
    ensureCoreApp();
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    ASSERT_TRUE(isKilitleriTablosunuKur(t.db()));
    // A process that is gone for sure: one that ran and ended.
    QProcess bitti;
    bitti.start(QStringLiteral("true"));
    ASSERT_TRUE(bitti.waitForFinished());
    const qint64 olu = bitti.processId() > 0 ? bitti.processId() : 999999;
    struct Durum {
        const char* ne;
        QString bilgisayar;
        qint64 surec;
        int kalanSaniye;   // of its expiry
        bool alinir;
    };
    const QString buBilgisayar = QSysInfo::machineHostName();
    const Durum durumlar[] = {
        {"live holder on another computer", QStringLiteral("baska-pc"), 1, 300, false},
        {"expired holder on another computer", QStringLiteral("baska-pc"), 1, -5, true},
        {"killed holder on this computer", buBilgisayar, olu, 300, true},
        {"live holder on this computer", buBilgisayar, QCoreApplication::applicationPid(), 300, false},
    };
    for (const Durum& d : durumlar) {
        ASSERT_TRUE(t.db().run(QStringLiteral("delete from is_kilitleri")));
        ASSERT_TRUE(t.db().run(QStringLiteral("insert into is_kilitleri (Kaynak, Anahtar, Program, Bilgisayar, Surec, "
                                              "Kullanici, Alindi, Gecerlilik) values ('dosya:/x', 'onceki', 'Warden', ?, ?, "
                                              "'ayse', now(), now() + interval ? second)"),
                               {d.bilgisayar, d.surec, d.kalanSaniye}));
        IsKilidi k(t.db(), QStringLiteral("dosya:/x"));
        QString e;
        EXPECT_EQ(k.al(&e), d.alinir ? IsKilidi::Alindi : IsKilidi::Mesgul) << d.ne << " " << e.toStdString();
        if (!d.alinir) {
            EXPECT_EQ(k.sahip().kullanici, QStringLiteral("ayse")) << d.ne;
            EXPECT_TRUE(k.mesgulMetni().contains(QStringLiteral("/x dosyası"))) << d.ne;
        }
    }
}

TEST(IsKilidi, AnExpiredHolderLearnsItLostTheClaim) {
    ensureCoreApp();
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    IsKilidi a(t.db(), IsKilidi::cihaz(1));
    ASSERT_EQ(a.al(), IsKilidi::Alindi);
    // It stopped renewing and its expiry passed; a worker on another computer takes over.
    ASSERT_TRUE(t.db().run(QStringLiteral("update is_kilitleri set Gecerlilik=now() - interval 1 second, "
                                          "Bilgisayar='baska-pc'")));
    IsKilidi b(t.db(), IsKilidi::cihaz(1));
    ASSERT_EQ(b.al(), IsKilidi::Alindi);
    EXPECT_FALSE(a.yenile(true));
    a.birak();   // must not free b's claim
    EXPECT_EQ(t.db().scalar(QStringLiteral("select count(*) from is_kilitleri")).toInt(), 1);
}

// Many workers at the same moment, each on its own connection: exactly one gets in.
TEST(IsKilidi, ManyWorkersAtOnceOneWins) {
    ensureCoreApp();
    TestDatabase t;
    ASSERT_TRUE(t.ok()) << t.error().toStdString();
    ASSERT_TRUE(isKilitleriTablosunuKur(t.db()));
    constexpr int kIsci = 6;
    std::atomic<int> hazir{0}, kazanan{0}, hata{0};
    std::vector<std::thread> isciler;
    for (int i = 0; i < kIsci; ++i)
        isciler.emplace_back([&, i] {
            Db db(QStringLiteral("isci-%1").arg(i));
            if (!db.open(t.params())) {
                ++hata;
                ++hazir;
                return;
            }
            IsKilidi k(db, QStringLiteral("dosya:/ortak"));
            ++hazir;
            while (hazir.load() < kIsci) std::this_thread::yield();
            const IsKilidi::Sonuc s = k.al();
            if (s == IsKilidi::Alindi) ++kazanan;
            if (s == IsKilidi::Hata) ++hata;
            QThread::msleep(200);   // everyone has tried before the winner lets go
        });
    for (auto& th : isciler) th.join();
    EXPECT_EQ(hata.load(), 0);
    EXPECT_EQ(kazanan.load(), 1);
}

// The lock file in the program folder: a second holder is refused and told the process.
TEST(KlasorKilidi, SecondHolderIsRefusedUntilTheFirstLetsGo) {
    ensureCoreApp();
    QTemporaryDir klasor;
    KlasorKilidi a(klasor.path(), QStringLiteral("cihaz-1"));
    ASSERT_TRUE(a.al());
    EXPECT_TRUE(a.yol().startsWith(klasor.path() + QStringLiteral("/Kilitler/")));
    KlasorKilidi b(klasor.path(), QStringLiteral("cihaz-1"));
    EXPECT_FALSE(b.al());
    EXPECT_EQ(b.sahip().surec, QCoreApplication::applicationPid());
    EXPECT_TRUE(b.mesgulMetni(QStringLiteral("Cihaz 1")).startsWith(QStringLiteral("Cihaz 1 şu anda")));
    a.birak();
    EXPECT_TRUE(b.al());
}
