/*
 * Keeps a claim on a named resource as a row of is_kilitleri keyed by Kaynak, holding a random key
 * for each holder and an expiry time computed by the database. al() tries to insert the row. On a
 * collision it reads the holder through sahibiOku() and deletes that holder's row only when it has
 * expired or its process on this computer is gone, then tries again. yenile() pushes the expiry
 * forward while the work runs, and birak(), also called by the destructor, deletes the row by its
 * own key. mesgulMetni() turns the recorded holder into a Turkish busy message.
 */
#include "IsKilidi.h"

#include "Db.h"
#include "IslemKaydi.h"
#include "Schema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QThread>
#include <QUuid>

#include <cerrno>
#include <csignal>
#include <unistd.h>

namespace {
constexpr int kTekrarKey = 1062;        // duplicate key: someone holds it
constexpr int kKilitlenme = 1213;       // a cluster node lost the race at commit (certification)
constexpr int kKilitBekleme = 1205;
// On this error al() creates the table once and repeats the insert.
constexpr int kTabloYok = 1146;

// Signal 0 only checks that the process exists. EPERM means it exists under another user, so it
// counts as alive. Zero or negative pids, which would address process groups, give false.
bool surecYasiyor(qint64 pid) {
    if (pid <= 0) return false;
    return ::kill(pid_t(pid), 0) == 0 || errno == EPERM;
}

QString programAdi() {
    const QString p = IslemKaydi::kimlik().program;
    if (!p.isEmpty()) return p;
    return QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
}

QString kullaniciAdi() {
    const QString k = IslemKaydi::kimlik().kullanici;
    if (!k.isEmpty()) return k;
    return qEnvironmentVariable("USER");
}
} // namespace

// Program "X" with process 42 gives "X (süreç 42)". When no detail is known, only the program name
// or "başka bir program" remains.
QString mesgulMetni(const QString& neyi, const KilitSahibi& s) {
    QString kim = s.program.isEmpty() ? QStringLiteral("başka bir program") : s.program;
    QStringList ayrinti;
    if (!s.bilgisayar.isEmpty()) ayrinti << QStringLiteral("bilgisayar %1").arg(s.bilgisayar);
    if (s.surec > 0) ayrinti << QStringLiteral("süreç %1").arg(s.surec);
    if (!s.kullanici.isEmpty()) ayrinti << QStringLiteral("kullanıcı %1").arg(s.kullanici);
    if (s.alindi.isValid()) ayrinti << QStringLiteral("%1 tarihinden beri").arg(s.alindi.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss")));
    if (!ayrinti.isEmpty()) kim += QStringLiteral(" (%1)").arg(ayrinti.join(QStringLiteral(", ")));
    return QStringLiteral("%1 şu anda başka bir işlem tarafından kullanılıyor: %2. Bu iş bitince yeniden deneyin.")
        .arg(neyi, kim);
}

IsKilidi::IsKilidi(const Db& db, const QString& kaynak, int omurSaniye)
    : m_db(db), m_kaynak(kaynak.left(250)), m_omur(qMax(5, omurSaniye)) {}

IsKilidi::~IsKilidi() { birak(); }

QString IsKilidi::cihaz(int cihazId) { return QStringLiteral("cihaz:%1").arg(cihazId); }

QString IsKilidi::dosya(const QString& yol) {
    const QFileInfo f(yol);
    // The folder is resolved through links, so two paths to one file give one key. When the folder
    // does not exist, canonicalFilePath is empty and the cleaned absolute path is used instead.
    const QString klasor = QFileInfo(f.absolutePath()).canonicalFilePath();
    return QStringLiteral("dosya:") + (klasor.isEmpty() ? QDir::cleanPath(f.absoluteFilePath()) : QDir(klasor).filePath(f.fileName()));
}

QString IsKilidi::mesgulMetni() const {
    QString neyi = m_kaynak;
    // Both prefixes are 6 characters long, so mid(6) leaves the record number or the path.
    if (m_kaynak.startsWith(QLatin1String("cihaz:"))) neyi = QStringLiteral("Cihaz (kayıt %1)").arg(m_kaynak.mid(6));
    else if (m_kaynak.startsWith(QLatin1String("dosya:"))) neyi = QStringLiteral("%1 dosyası").arg(m_kaynak.mid(6));
    else if (m_kaynak == QLatin1String("transfer:isleme")) neyi = QStringLiteral("Aktarım tablosunun işlenmesi");
    return ::mesgulMetni(neyi, m_sahip);
}

// Returns false only when the query fails. When no row exists, the key comes back empty and *bayat
// is left as it was. Expiry is judged by the database's clock, not this computer's.
bool IsKilidi::sahibiOku(bool* bayat, QString* anahtar, QString* hata) {
    QSqlQuery q = m_db.query();
    if (!m_db.exec(q,
                   QStringLiteral("select Program, Bilgisayar, Surec, Kullanici, Alindi, Anahtar, Gecerlilik < now() "
                                  "from is_kilitleri where Kaynak=?"),
                   {m_kaynak}, hata))
        return false;
    if (!q.next()) {
        anahtar->clear();
        return true;
    }
    m_sahip = {q.value(0).toString(), q.value(1).toString(), q.value(3).toString(), q.value(2).toLongLong(),
               q.value(4).toDateTime()};
    *anahtar = q.value(5).toString();
    // A holder on this computer whose process is gone was killed: its claim is free now.
    *bayat = q.value(6).toInt() == 1 ||
             (m_sahip.bilgisayar == IslemKaydi::bilgisayar().left(64) && !surecYasiyor(m_sahip.surec));
    return true;
}

IsKilidi::Sonuc IsKilidi::al(QString* hata) {
    if (m_tutuluyor) return Alindi;
    // The key is made once per object and reused by later al() calls after birak().
    if (m_anahtar.isEmpty()) m_anahtar = QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool tabloKuruldu = false;
    // Four attempts: creating the table and removing a stale holder each use one.
    for (int deneme = 0; deneme < 4; ++deneme) {
        QSqlQuery q = m_db.query();
        QString e;
        int no = 0;
        if (m_db.exec(q,
                      QStringLiteral("insert into is_kilitleri (Kaynak, Anahtar, Program, Bilgisayar, Surec, Kullanici, "
                                     "Alindi, Gecerlilik) values (?, ?, ?, ?, ?, ?, now(), now() + interval ? second)"),
                      {m_kaynak, m_anahtar, programAdi().left(30), IslemKaydi::bilgisayar().left(64),
                       qlonglong(QCoreApplication::applicationPid()), kullaniciAdi().left(30), m_omur},
                      &e, &no)) {
            m_tutuluyor = true;
            m_sonYenileme = QDateTime::currentMSecsSinceEpoch();
            m_sahip = {};
            return Alindi;
        }
        if (no == kTabloYok && !tabloKuruldu) {
            tabloKuruldu = true;
            if (!isKilitleriTablosunuKur(m_db, &e)) break;
            continue;
        }
        // Any other error is final. These three lead to reading the current holder.
        if (no != kTekrarKey && no != kKilitlenme && no != kKilitBekleme) {
            if (hata) *hata = e;
            return Hata;
        }
        bool bayat = false;
        QString onunAnahtari;
        if (!sahibiOku(&bayat, &onunAnahtari, &e)) {
            if (hata) *hata = e;
            return Hata;
        }
        if (onunAnahtari.isEmpty()) continue;   // given back meanwhile
        if (!bayat) return Mesgul;
        // Only that holder's row goes: a worker that took it over meanwhile keeps its claim.
        if (!m_db.run(QStringLiteral("delete from is_kilitleri where Kaynak=? and Anahtar=?"), {m_kaynak, onunAnahtari},
                      &e)) {
            if (hata) *hata = e;
            return Hata;
        }
    }
    // Out of attempts: a default error text is set only if none was given. The result is Mesgul
    // when m_sahip names a holder, otherwise Hata.
    if (hata && hata->isEmpty()) *hata = QStringLiteral("%1 için iş kilidi alınamadı").arg(m_kaynak);
    return m_sahip.program.isEmpty() && m_sahip.surec == 0 ? Hata : Mesgul;
}

IsKilidi::Sonuc IsKilidi::bekleyerekAl(int beklemeMs, QString* hata) {
    // Polls al() every 250 ms until it no longer answers Mesgul or the deadline has passed. Alindi
    // and Hata return at once.
    const qint64 son = QDateTime::currentMSecsSinceEpoch() + beklemeMs;
    for (;;) {
        const Sonuc s = al(hata);
        if (s != Mesgul || QDateTime::currentMSecsSinceEpoch() >= son) return s;
        // Held by this very process (work started again from within its own events): waiting
        // would only hold up the holder.
        if (m_sahip.surec == QCoreApplication::applicationPid() && m_sahip.bilgisayar == IslemKaydi::bilgisayar().left(64))
            return s;
        QThread::msleep(250);
    }
}

bool IsKilidi::yenile(bool zorla) {
    if (!m_tutuluyor) return false;
    const qint64 simdi = QDateTime::currentMSecsSinceEpoch();
    // Without zorla, renewals are throttled to one per quarter of the lifetime: m_omur 60 gives 60
    // * 250 = 15000 ms.
    if (!zorla && simdi - m_sonYenileme < m_omur * 250) return true;
    QSqlQuery q = m_db.query();
    if (!m_db.exec(q,
                   QStringLiteral("update is_kilitleri set Gecerlilik=now() + interval ? second where Kaynak=? and Anahtar=?"),
                   {m_omur, m_kaynak, m_anahtar}))
        return true;   // a failed renewal is not a lost claim; the next one tries again
    m_sonYenileme = simdi;
    // No row changed: the claim expired and another worker holds it now.
    if (q.numRowsAffected() == 0) {
        bool bayat = false;
        QString anahtar;
        QString e;
        // Another key on the row, or no row at all (an empty key), gives up the claim. A failed
        // read keeps it.
        if (sahibiOku(&bayat, &anahtar, &e) && anahtar != m_anahtar) m_tutuluyor = false;
    }
    return m_tutuluyor;
}

void IsKilidi::birak() {
    if (!m_tutuluyor) return;
    // The flag is cleared first, so a failed delete is not retried. The leftover row then counts
    // as stale once its expiry passes.
    m_tutuluyor = false;
    m_db.run(QStringLiteral("delete from is_kilitleri where Kaynak=? and Anahtar=?"), {m_kaynak, m_anahtar});
}
