/*
 * Builds a throwaway Gatekeeper site for end-to-end tests and gives the helpers that seed and
 * query it. The constructor stops at its first failure and keeps the reason in m_hata, so callers
 * check hazir() before using anything else. On success the simulator runs the listed terminals,
 * the program folder is the temporary directory, its settings name the test database, and door
 * groups 1 and 2 exist. Row helpers all go through calistir, which turns any SQL error into a
 * gtest failure. Journal helpers read the simulator's per-terminal log and poll it with waitUntil.
 */
#include "KanalOrtami.h"
#include "CoreApp.h"

#include "core/Ayarlar.h"
#include "core/Clock.h"
#include "core/ProgramFolder.h"

#include <QCoreApplication>
#include <QSqlQuery>
#include <QThread>

#include <gtest/gtest.h>

// Constructing a KanalOrtami calls this too, so tests that only use the other helpers here call it
// themselves.
void uygulamaHazirla() { ensureCoreApp(); }

KanalOrtami::KanalOrtami(const QList<int>& cihazlar, const QString& tur) {
    uygulamaHazirla();
    if (!m_db.ok()) {
        m_hata = m_db.error();
        return;
    }
    QList<QPair<int, QString>> t;
    for (int no : cihazlar) t.append({no, tur});
    // Each row cihazEkle inserts copies this value into its Protokol column: 1 for "zk", 0 for any
    // other tur.
    m_protokol = tur == QLatin1String("zk") ? 1 : 0;
    // With an empty terminal list, as in KanalOrtami({}), the simulator is never started and only
    // the database and folder are prepared.
    if (!t.isEmpty() && !m_sim.start(t)) {
        m_hata = QStringLiteral("terminal-sim: ") + m_sim.lastError();
        return;
    }
    // ayarYaz later resolves Ayarlar.ini through ProgramFolder::file, so this must be set before
    // any setting is written.
    ProgramFolder::set(m_klasor.path());
    AyarDosyasi d;
    const DbParams& p = m_db.params();
    d.yaz(Ayar::HostName, p.host);
    d.yaz(Ayar::UserName, p.user);
    d.yaz(Ayar::password, p.password);
    d.yaz(Ayar::Gatekeeper_Database, p.database);
    d.yaz(Ayar::port, p.port);
    // Group 1 exists because cihazEkle's kapiGrup defaults to 1.
    calistir(QStringLiteral("insert into access_kapi_gruplari (id, KapiAdi) values (1, 'Ana Kapı'), (2, 'Depo')"));
}

KanalOrtami::~KanalOrtami() { m_sim.stop(); }

void KanalOrtami::cihazEkle(int no, int secim, int girisCikis, int kapiGrup, bool ulasilamaz) {
    // Port 9 on the loopback (discard) is closed on a test machine: connects are refused.
    const int port = ulasilamaz ? 9 : m_sim.port(no);
    calistir(QStringLiteral("insert into access_cihazlar (CihazNo, CihazNoSTR, Adi, BaglantiTipi, MakineNo, IpAdres, "
                            "IPPort, GirisCikisDurum, Secim, KapiGrupID, Protokol) "
                            "values (?, ?, ?, 1, 1, '127.0.0.1', ?, ?, ?, ?, ?)"),
             {no, QString::number(no), QStringLiteral("Kapı %1").arg(no), port, girisCikis, secim, kapiGrup, m_protokol});
}

// Writes two rows. The first is the person. The second is an authority row for cihazNo with GrupID
// equal to the department, GrupTipi 3, and card, finger and password all allowed. Anyone else in
// the same department is therefore authorised at that terminal too.
void KanalOrtami::yetkiliPersonelEkle(const QString& kartNo, const QString& adi, const QString& soyadi, int cihazNo,
                                      int departman) {
    calistir(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, GirisTarihi, Departman) "
                            "values (?, ?, ?, '2000-01-01', ?)"),
             {kartNo, adi, soyadi, departman});
    calistir(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, ParmakYetki, "
                            "KartYetki, SifreYetki) values (?, 1, ?, 3, 1, 1, 1)"),
             {cihazNo, departman});
}

// Values are stored as text, so 3 becomes "3".
void KanalOrtami::ayarYaz(const QString& anahtar, const QVariant& deger) {
    IniFile ini(ProgramFolder::file(QStringLiteral("Ayarlar.ini")));
    ini.writeString(QStringLiteral("RovereZavidad"), anahtar, deger.toString());
}

// An error is a non-fatal failure that names the statement, so the test goes on. The return value
// lets a caller stop if it needs to.
bool KanalOrtami::calistir(const QString& sql, const QVariantList& binds) {
    QString hata;
    const bool ok = m_db.db().run(sql, binds, &hata);
    if (!ok) ADD_FAILURE() << sql.toStdString() << ": " << hata.toStdString();
    return ok;
}

// Gives -1 when the scalar is not valid. For example, durum for a terminal with no row gives -1.
int KanalOrtami::sayi(const QString& sql, const QVariantList& binds) {
    const QVariant v = m_db.db().scalar(sql, binds);
    return v.isValid() ? v.toInt() : -1;
}

int KanalOrtami::durum(int cihazNo) {
    return sayi(QStringLiteral("select Durum from access_cihazlar where CihazNo=?"), {cihazNo});
}

// Each entry is "op args", or just "op" when there are no args, e.g. "unlock 1 30" or "connect".
QStringList KanalOrtami::gunluk(int no) {
    QStringList s;
    for (const auto& e : m_sim.journal(no)) s << (e.args.isEmpty() ? e.op : e.op + QLatin1Char(' ') + e.args);
    return s;
}

// Matches by prefix, so "unlock" also matches "unlock 1 30". Journals are re-read on every poll,
// up to ms (15 s by default).
bool KanalOrtami::gunlukteBekle(int no, const QString& bas, int ms) {
    return waitUntil(
        [&] {
            for (const QString& s : gunluk(no))
                if (s.startsWith(bas)) return true;
            return false;
        },
        ms);
}
