// The writes of one decision on the database: sent together at the decision's end, as one
// transaction when the pass tables are InnoDB (one commit, one replication round on a cluster),
// statement by statement on MyISAM. Every row carries the decision's key (KararNo, unique), so a
// decision sent again after its server went away is written once.
#include "GecisMotoruIc.h"

#include "core/Db.h"
#include "core/SqlRunner.h"

#include <QRandomGenerator>
#include <QSqlError>
#include <QThread>

using namespace GecisSorgulari;

namespace {
constexpr int KilitDenemesi = 5;   // a transaction that lost a deadlock or certification runs again
constexpr int YinelenenAnahtar = 1062;
constexpr int Kilitlenme = 1213;

int hataNo(const QSqlError& e) { return e.nativeErrorCode().toInt(); }
} // namespace

QString GecisMotoru::Ic::yeniKararNo() {
    if (kararOnEki.isEmpty()) {
        // Unique across engines, restarts and machines without asking the server: 64 random bits.
        const quint64 r = QRandomGenerator::system()->generate64();
        kararOnEki = QStringLiteral("%1").arg(r, 16, 16, QLatin1Char('0'));
    }
    return kararOnEki + QLatin1Char('-') + QString::number(++kararSira);
}

bool GecisMotoru::Ic::islemli() {
    if (motorTuru < 0) {
        QSqlQuery q = db.query();
        if (!db.exec(q, QStringLiteral("select engine from information_schema.tables "
                                       "where table_schema=database() and table_name='access_hareketler'")))
            return false;   // asked again with the next decision
        motorTuru = q.next() && q.value(0).toString().compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0;
    }
    return motorTuru == 1;
}

bool GecisMotoru::Ic::satirVar(const Yazi& y, bool* emin) {
    *emin = false;
    const char* tablo = kararTablosu(y.tur);
    if (!tablo) return false;
    QSqlQuery q = db.query();
    int no = 0;
    ++sqlSayaci;
    if (!db.exec(q, QStringLiteral("select 1 from %1 where KararNo=?").arg(QLatin1String(tablo)), {y.binds.last()},
                 nullptr, &no)) {
        hataBak(no);
        return false;
    }
    *emin = true;
    return q.next();
}

bool GecisMotoru::Ic::paketYaz(const Paket& p, bool tekrar) { return paketleriYaz({&p, 1}, tekrar); }

bool GecisMotoru::Ic::paketleriYaz(std::span<const Paket> paketler, bool tekrar) {
    if (kopuk) return false;
    const bool islem = islemli();
    QSqlDatabase baglanti = db.database();
    for (int deneme = 1;; ++deneme) {
        if (islem && !baglanti.transaction()) {
            const int no = hataNo(baglanti.lastError());
            hataBak(no);
            if (kopuk) return false;
            SqlHataYaz(QStringLiteral("start transaction"), {}, no, baglanti.lastError().text());
        }
        bool kilit = false;
        for (const Paket& p : paketler) {
            bool varmis = false;   // a row of this decision was already there: an earlier send took effect
            for (const Yazi& y : p.yazilar) {
                if (tekrar) {
                    if (y.tur == DolulukYaz) {
                        // Setting the flag again could undo a later pass's change.
                        if (varmis) continue;
                    } else {
                        bool emin = false;
                        const bool var = satirVar(y, &emin);
                        if (kopuk) return false;
                        if (var) {
                            varmis = true;
                            continue;
                        }
                    }
                }
                ++sqlSayaci;
                if (islem ? vt.islemdeYaz(y.tur, y.binds) : vt.yaz(y.tur, y.binds)) continue;
                const int no = vt.sonHataNo();
                hataBak(no);
                if (kopuk) return false;   // the transaction went with the connection
                if (islem && no == Kilitlenme) {
                    kilit = true;           // the server rolled the whole transaction back
                    break;
                }
                if (no == YinelenenAnahtar) varmis = true;
                // Any other failure is logged; the decision's other rows are still written.
            }
            if (kilit) break;
        }
        if (!islem) return true;
        if (!kilit) {
            if (baglanti.commit()) return true;
            const int no = hataNo(baglanti.lastError());
            hataBak(no);
            if (kopuk) return false;   // committed or not: the next send finds out by the keys
            SqlHataYaz(QStringLiteral("commit"), {paketler.front().kararNo}, no, baglanti.lastError().text());
            if (no != Kilitlenme) return true;
        } else {
            baglanti.rollback();
        }
        // Rolled back whole, nothing of it is in: run again after a short pause (a cluster that is
        // changing its members aborts transactions for a moment); still refused, the decisions wait
        // like those a lost server cut off, instead of being given up.
        if (deneme >= KilitDenemesi) return false;
        QThread::msleep(ulong(10 * deneme));
    }
}

void GecisMotoru::Ic::bekleyeAl(Paket p) {
    // Journaled when the server is gone; with the server there (a transaction refused again and
    // again) they are sent again before the next decision.
    if (yedek && kopuk) {
        // The journal keeps it across a restart; its replay skips rows whose key is there.
        for (const Yazi& y : p.yazilar) yedek->yaz(y.tur, y.binds);
        if (yedek->kararBitti()) return;
    }
    bekleyenler.push_back(std::move(p));
}

void GecisMotoru::Ic::ertele(Paket p) {
    ertelenen.push_back(std::move(p));
    if (ertelenen.size() >= ErtelemeSiniri) ertelenenleriYaz();
}

void GecisMotoru::Ic::ertelenenleriYaz() {
    if (ertelenen.empty()) return;
    std::vector<Paket> paketler = std::exchange(ertelenen, {});
    if (!bekleyenler.empty() || !paketleriYaz(paketler, false))
        for (Paket& p : paketler) bekleyeAl(std::move(p));   // behind those already waiting, in order
}

bool GecisMotoru::Ic::ertelenenDegistirir(Tur tur, const QVariantList& binds) const {
    const auto hareketVar = [this](auto uyar) {
        for (const Paket& p : ertelenen)
            for (const Yazi& y : p.yazilar)
                if (y.tur == HareketYaz && uyar(y.binds)) return true;
        return false;
    };
    switch (tur) {
    case CihazDoluluk:   // the occupied flag of any door group
        for (const Paket& p : ertelenen)
            for (const Yazi& y : p.yazilar)
                if (y.tur == DolulukYaz) return true;
        return false;
    case AntiPassBack:   // the person's passes
    case PencereSayi: {
        const QVariant kisi = binds.last();
        return hareketVar([&](const QVariantList& b) { return b[0].toInt() == kisi.toInt(); });
    }
    case OzelIzinSayi: {   // the uses of a special permission, by anybody
        const int izin = binds.value(0).toInt();
        return hareketVar([&](const QVariantList& b) { return b[7].toInt() == 1 && b[8].toInt() == izin; });
    }
    default:
        return false;
    }
}

void GecisMotoru::Ic::bekleyenleriYaz() {
    while (!bekleyenler.empty() && !kopuk) {
        if (!paketYaz(bekleyenler.front(), true)) return;
        bekleyenler.pop_front();
    }
}
