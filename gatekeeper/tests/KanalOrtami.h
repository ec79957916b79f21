#pragma once
// A Gatekeeper site for end-to-end tests: its own database, a program folder with Ayarlar.ini
// pointing at it, and terminal-sim playing the online terminals that the database lists.
#include "SimProcess.h"
#include "TestDatabase.h"
#include "WaitUntil.h"

#include <QList>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

// A QCoreApplication for tests that do not make their own (event loops need one).
void uygulamaHazirla();

class KanalOrtami {
public:
    // Online terminals with these numbers are played by the simulator: of our own protocol, or with
    // tur "zk" of the terminals' own protocol (their rows then say so, over TCP).
    explicit KanalOrtami(const QList<int>& cihazlar, const QString& tur = QStringLiteral("online"));
    ~KanalOrtami();

    bool hazir() const { return m_hata.isEmpty(); }
    const QString& hata() const { return m_hata; }

    // A terminal row pointing at its simulated terminal (or at a closed port with ulasilamaz).
    void cihazEkle(int no, int secim = 1, int girisCikis = 1, int kapiGrup = 1, bool ulasilamaz = false);
    // A person of department `departman` with full rights at `cihazNo`.
    void yetkiliPersonelEkle(const QString& kartNo, const QString& adi, const QString& soyadi, int cihazNo,
                             int departman = 5);
    void ayarYaz(const QString& anahtar, const QVariant& deger);   // section RovereZavidad

    int durum(int cihazNo);                     // access_cihazlar.Durum
    int sayi(const QString& sql, const QVariantList& binds = {});   // first column of a count
    bool calistir(const QString& sql, const QVariantList& binds = {});

    // The journal of one terminal as "OP ARGS" texts.
    QStringList gunluk(int no);
    // Waits until the journal of `no` holds an entry starting with `bas`.
    bool gunlukteBekle(int no, const QString& bas, int ms = 15000);

    TestDatabase& veritabani() { return m_db; }
    SimProcess& sim() { return m_sim; }
    QString klasor() const { return m_klasor.path(); }

private:
    TestDatabase m_db{TestDatabase::SharedTablesUpgraded};
    SimProcess m_sim;
    QTemporaryDir m_klasor;
    QString m_hata;
    int m_protokol = 0;
};
