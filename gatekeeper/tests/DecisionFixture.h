#pragma once
#include "GecisMotoru.h"
#include "TestDatabase.h"
#include "core/Clock.h"

#include <QMutex>
#include <QThread>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>

// A terminal stand-in that records what the feedback sends to it, one text per call.
class KayitliTerminal : public TerminalFeedback {
public:
    explicit KayitliTerminal(int testCevabi = 0) : m_testCevabi(testCevabi) {}
    bool unlock(int machine, int duration) override {
        iplik = QThread::currentThread();
        return kaydet(QStringLiteral("unlock %1 %2").arg(machine).arg(duration));
    }
    bool playVoice(int index) override { return kaydet(QStringLiteral("voice %1").arg(index)); }
    bool displayClear() override { return kaydet(QStringLiteral("clear")); }
    bool displayWrite(int row, int column, const QString& text) override {
        return kaydet(QStringLiteral("write %1 %2 [%3]").arg(row).arg(column).arg(text));
    }
    int displayTest(int machine) override {
        kaydet(QStringLiteral("test %1").arg(machine));
        return m_testCevabi;
    }
    bool displayRestore(int machine) override { return kaydet(QStringLiteral("restore %1").arg(machine)); }

    std::atomic<QThread*> iplik{nullptr};  // thread of the last unlock

    QStringList cagrilar() const {
        QMutexLocker l(&m_kilit);
        return m_cagrilar;
    }

private:
    bool kaydet(const QString& s) {
        QMutexLocker l(&m_kilit);
        m_cagrilar << s;
        return true;
    }
    mutable QMutex m_kilit;
    QStringList m_cagrilar;
    int m_testCevabi;
};

// One event as a test writes it.
struct Olay {
    const char* kart;
    int cihaz;
    const char* zaman;     // "yyyy-MM-dd HH:mm:ss"
    int dogrulama = 2;     // verify method (2: card)
    int durum = 0;         // attendance state
};

// A private database with the shared tables and this system's schema, a program folder for
// Log.ini, a fixed clock and an engine with default settings (feedback pause 0 ms).
// The database is made once per test suite and emptied before each test; a suite whose tests
// change the schema asks for a database of its own per test.
class DecisionFixture : public ::testing::Test {
protected:
    static void TearDownTestSuite() { s_tdb.reset(); }
    void SetUp() override;
    void TearDown() override;
    virtual bool kendiVeritabani() const { return false; }

    Db& db() { return (m_tdb ? m_tdb : s_tdb)->db(); }
    GecisMotoru& motor();                 // made on first use with `ayarlar`
    void yeniMotor();                     // apply changed `ayarlar` (new engine, empty memory)

    void sql(const QString& s, const QVariantList& binds = {});
    QVariant deger(const QString& s, const QVariantList& binds = {});
    int sayi(const QString& s, const QVariantList& binds = {}) { return deger(s, binds).toInt(); }

    // Site building blocks; each returns the new row's id.
    int kapiGrubu(const QString& ad, int antiPassBack = 0, int doluluk = 0);
    void cihaz(int no, int kapiGrup, int yon = 1);
    int personel(const QString& kartNo, const QString& adi, const QString& soyadi, int departman,
                 const QVariant& girisTarihi = QStringLiteral("2020-01-01"), const QVariant& cikisTarihi = {});
    int profil(const QString& ad);
    int pencere(int profilId, const QString& basla, const QString& bitis, int adet);
    // Authorization of a department at a terminal, the same profile on every day.
    int yetki(int cihazNo, int departman, int tamYetkili, int profilId, int parmak = 1, int kart = 1, int sifre = 1,
              int noAntiPassBack = 0);
    int ozelIzin(int personelId, int cihazNo, const QString& tarihinden, const QString& tarihine,
                 const QString& basla, const QString& bitis, int adet, int parmak = 1, int kart = 1, int sifre = 1);
    int ziyaret(const QString& adi, const QString& basla, int cikisDurum = 0);
    void ziyaretKarti(const QString& kartNo, int ziyaretId);
    void ziyaretYetkisi(int ziyaretId, int cihazNo, const QString& basla, const QString& bitis, int izin = 1);

    GecisSonucu karar(const Olay& o);
    static QDateTime zaman(const char* metin);
    // Runs `f` (a decision) while the log line's insert waits in a trigger, and kills the engine's
    // connection there: the server goes away while the decision writes. Then connects again
    // (the engine is not told) and drops the trigger. The table engine of the passes: true InnoDB.
    bool logYazarkenKopar(const std::function<void()>& f);

    // Row counts of the written tables.
    int hareketSayisi() { return sayi(QStringLiteral("select count(*) from access_hareketler")); }
    int logSayisi() { return sayi(QStringLiteral("select count(*) from access_hareket_logs")); }
    int ziyaretciHareketSayisi() { return sayi(QStringLiteral("select count(*) from ziyaretci_hareket")); }
    QString logIni() const;

    GecisAyarlari ayarlar;
    FixedClock saat{QDateTime(QDate(2026, 12, 14), QTime(8, 0))};

private:
    static std::unique_ptr<TestDatabase> hazirla();
    static inline std::unique_ptr<TestDatabase> s_tdb;
    std::unique_ptr<TestDatabase> m_tdb;
    std::unique_ptr<GecisMotoru> m_motor;
    QTemporaryDir m_klasor;
};
