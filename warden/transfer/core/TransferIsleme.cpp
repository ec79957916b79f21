#include "TransferIsleme.h"

#include "BulkStatement.h"
#include "Db.h"
#include "Metin.h"
#include "IstemciApisi.h"
#include "SilmeKuyrugu.h"
#include "TopluYazim.h"
#include "TransferCozumleme.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

using namespace TransferCozumleme;

namespace {

// The outcome of the checks of one staged row.
struct Karar {
    int hataNo = 0;
    int personelId = 0;
    QString tarih, saat;   // "yyyy-mm-dd", "hh:mm:00"
    int cihazNo = 0, kapiId = 0, yon = 0;
};

// The resolution a run works against: the statement-per-row form asks the database, the fast
// form asks tables loaded once.
class Cozucu {
public:
    virtual ~Cozucu() = default;
    virtual int personel(const QString& kart) = 0;              // 0: none
    virtual std::optional<int> kapiGrubu(int cihazNo) = 0;      // none: no terminal
    virtual bool kapiGrubuVar(int kapiGrupId) = 0;
    // The card with its retries.
    virtual int kisi(const QString& kart) {
        return kartCoz(kart, [&](const QString& m) { return personel(m); });
    }
    // Staged date and time as the pass columns take them ("" when they do not parse). Both repeat
    // over the staged rows, so each distinct text is read once.
    const QString& tarihMetni(const QString& tarih) {
        auto it = m_tarihler.constFind(tarih);
        if (it == m_tarihler.constEnd()) {
            const QDate d = tarihCoz(tarih);
            it = m_tarihler.insert(tarih, d.isValid() ? TarihMetni(d) : QString());
        }
        return *it;
    }
    const QString& saatMetni(const QString& saat) {
        auto it = m_saatler.constFind(saat);
        if (it == m_saatler.constEnd()) {
            const QTime t = saatCoz(saat);
            it = m_saatler.insert(saat, t.isValid() ? SaatMetni(t) : QString());
        }
        return *it;
    }
    bool hataVar = false;
    QString hata;

private:
    QHash<QString, QString> m_tarihler, m_saatler;
};

Karar karar(const THareketItem& it, Cozucu& c) {
    Karar k;
    const QString& tarih = c.tarihMetni(it.Tarih);
    const QString& saat = c.saatMetni(it.Saat);
    if (tarih.isEmpty() || saat.isEmpty()) {
        k.hataNo = 1;
        return k;
    }
    k.personelId = c.kisi(it.KartNo);
    if (k.personelId <= 0) {
        k.hataNo = 2;
        return k;
    }
    k.cihazNo = cihazNoCoz(it.CihazNo);
    k.yon = yonCoz(it.GCdurum);
    k.tarih = tarih;
    k.saat = saat;
    const std::optional<int> grup = c.kapiGrubu(k.cihazNo);
    if (!grup) {
        k.hataNo = 4;
        return k;
    }
    if (!c.kapiGrubuVar(*grup)) {
        k.hataNo = 5;
        return k;
    }
    k.kapiId = *grup;
    // A direction no pass column can hold would stop every run at this row.
    if (k.yon < -128 || k.yon > 127) {
        k.hataNo = 3;
        return k;
    }
    return k;
}

// The texts of one column of the snapshot. Most values repeat (dates, times, terminals, cards):
// a repeated one shares the text made for its first row instead of a new one per row.
class KolonMetinleri {
public:
    QString operator()(const char* a, unsigned long n) {
        if (!a) return {};
        const std::string_view v(a, n);
        if (const auto it = m_metinler.find(v); it != m_metinler.end()) return it->second;
        QString s = QString::fromUtf8(a, qsizetype(n));
        if (m_metinler.size() < kEnFazla) {
            m_baytlar.emplace_back(v);
            m_metinler.emplace(std::string_view(m_baytlar.back()), s);
        }
        return s;
    }

private:
    static constexpr size_t kEnFazla = 50000;
    std::deque<std::string> m_baytlar;   // the keys' bytes (a deque never moves them)
    std::unordered_map<std::string_view, QString> m_metinler;
};

bool anlikGoruntu(const Db& db, std::vector<THareketItem>& items, QString* hata) {
    KolonMetinleri kolon[6];
    return IstemciApisi::oku(
        db,
        QStringLiteral("select id, KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu from access_transfer "
                       "order by Tarih, Saat, ID"),
        7,
        [&](const char* const* a, const unsigned long* n) {
            items.push_back({a[0] ? QString::fromLatin1(a[0], qsizetype(n[0])) : QString(), kolon[0](a[1], n[1]),
                             kolon[1](a[2], n[2]), kolon[2](a[3], n[3]), kolon[3](a[4], n[4]), kolon[4](a[5], n[5]),
                             kolon[5](a[6], n[6])});
        },
        hata);
}

// ---- statement per row -------------------------------------------------------------------

class SorguCozucu : public Cozucu {
public:
    explicit SorguCozucu(const Db& db) : m_db(db) {}
    int personel(const QString& kart) override {
        const QVariant v = tek(QStringLiteral("select id from personel where (KartNo=?) or (KartNo2=?) order by id limit 1"),
                               {kart, kart});
        return v.isValid() ? v.toInt() : 0;
    }
    std::optional<int> kapiGrubu(int cihazNo) override {
        const QVariant v = tek(QStringLiteral("select KapiGrupID from access_cihazlar where CihazNo=? order by id limit 1"),
                               {cihazNo});
        if (!v.isValid()) return std::nullopt;
        return v.toInt();
    }
    bool kapiGrubuVar(int id) override {
        return tek(QStringLiteral("select id from access_kapi_gruplari where id=?"), {id}).isValid();
    }

private:
    QVariant tek(const QString& sql, const QVariantList& binds) {
        QSqlQuery q = m_db.query();
        QString e;
        if (!m_db.exec(q, sql, binds, &e)) {
            if (!hataVar) hata = e;
            hataVar = true;
            return {};
        }
        return q.next() ? q.value(0) : QVariant();
    }
    const Db& m_db;
};

bool isaretle(const Db& db, const QString& id, int hataNo, QString* hata) {
    return db.run(QStringLiteral("UPDATE access_transfer SET HataNo=? where id=?"), {hataNo, id}, hata);
}

bool satirIsle(const Db& db, const THareketItem& it, TransferSayaclari& sayac, QString* hata) {
    SorguCozucu c(db);
    const Karar k = karar(it, c);
    if (c.hataVar) {
        if (hata) *hata = c.hata;
        return false;
    }
    if (k.hataNo) {
        ++sayac.hatali;
        return isaretle(db, it.Id, k.hataNo, hata);
    }
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("select id from access_hareketler where (PersonelId=?) and (Tarih=?) and (Saat=?) "
                                "and (CihazID=?) and (GirisCikisDurum=?) order by id limit 1"),
                 {k.personelId, k.tarih, k.saat, k.cihazNo, k.yon}, hata))
        return false;
    bool ok;
    if (q.next()) {
        ok = db.run(QStringLiteral("Update access_hareketler Set ElleGiris='0' where id=?"), {q.value(0)}, hata);
    } else {
        ok = db.run(QStringLiteral("Insert Into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, "
                                   "CihazID, KapiID, Mesaj, GirisCikisDurum, GecisTip) "
                                   "values(?, ?, ?, '0', '1', ?, ?, '1', ?, '1')"),
                    {k.personelId, k.tarih, k.saat, k.cihazNo, k.kapiId, k.yon}, hata);
    }
    return ok && db.run(QStringLiteral("DELETE FROM access_transfer WHERE id=?"), {it.Id}, hata);
}

bool satirSatirIsle(const Db& db, const std::vector<THareketItem>& items, TransferSayaclari& sayac,
                    const TransferGozlemci& g, QString* hata) {
    const int toplam = int(items.size());
    for (int i = 0; i < toplam; ++i) {
        if (g.olayIsle) g.olayIsle();
        if (!satirIsle(db, items[i], sayac, hata)) return false;
        ++sayac.islenen;
        if (g.ilerleme) g.ilerleme(i + 1, toplam);
    }
    return true;
}

// ---- fast form ---------------------------------------------------------------------------

// Card texts compared in memory: ASCII letters and digits only (trailing blanks do not count,
// as on the server), letters folded. i and I are equal under some collations and not under the
// Turkish one, so texts holding them are left to the server.
enum class KartMetni { Bellekte, IHarfli, Ozel };

KartMetni kartMetni(const QString& kart, QString* anahtar) {
    QString s = kart;
    while (s.endsWith(QLatin1Char(' '))) s.chop(1);
    bool iHarfli = false;
    for (QChar& c : s) {
        const ushort u = c.unicode();
        if (u >= '0' && u <= '9') continue;
        if (u == 'i' || u == 'I') iHarfli = true;
        else if (u >= 'a' && u <= 'z') c = QChar(u - 32);
        else if (!(u >= 'A' && u <= 'Z')) return KartMetni::Ozel;
    }
    if (iHarfli) return KartMetni::IHarfli;
    *anahtar = s;
    return KartMetni::Bellekte;
}

// Card columns whose collation folds case and ignores trailing blanks; others (binary, NO PAD,
// numeric) are compared by the server only.
bool kartKolonlariKatlanir(const Db& db, QString* e) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select collation_name from information_schema.columns where table_schema=database() "
                                   "and table_name='personel' and column_name in ('KartNo', 'KartNo2')"),
                 {}, e))
        return false;
    int n = 0;
    while (q.next()) {
        const QString c = q.value(0).toString().toLower();
        if (!c.endsWith(QLatin1String("_ci")) || c.contains(QLatin1String("nopad"))) return false;
        ++n;
    }
    return n == 2;
}

class BellekCozucu : public Cozucu {
public:
    explicit BellekCozucu(const Db& db) : m_sorgu(db) {}

    bool yukle(const Db& db, QString* e) {
        QSqlQuery q = db.query();
        q.setForwardOnly(true);
        QString ke;
        m_ozelKartVar = !kartKolonlariKatlanir(db, &ke);
        if (!db.exec(q, QStringLiteral("select id, KartNo, KartNo2 from personel order by id"), {}, e)) return false;
        while (q.next()) {
            const int id = q.value(0).toInt();
            for (int k = 1; k <= 2; ++k) {
                if (q.value(k).isNull()) continue;
                QString anahtar;
                const KartMetni tur = kartMetni(q.value(k).toString(), &anahtar);
                // A card with i or I can only match staged texts with those letters, which the
                // server compares; any other special card sends every lookup to the server.
                if (tur == KartMetni::Ozel) m_ozelKartVar = true;
                else if (tur == KartMetni::Bellekte && !m_kartlar.contains(anahtar)) m_kartlar.insert(anahtar, id);
            }
        }
        if (!db.exec(q, QStringLiteral("select CihazNo, KapiGrupID from access_cihazlar order by id"), {}, e)) return false;
        while (q.next())
            if (!m_cihazlar.contains(q.value(0).toInt())) m_cihazlar.insert(q.value(0).toInt(), q.value(1).toInt());
        if (!db.exec(q, QStringLiteral("select id from access_kapi_gruplari"), {}, e)) return false;
        while (q.next()) m_gruplar.insert(q.value(0).toInt());
        return true;
    }

    int personel(const QString& kart) override {
        QString anahtar;
        if (kartMetni(kart, &anahtar) != KartMetni::Bellekte || m_ozelKartVar) {
            const int id = m_sorgu.personel(kart);
            if (m_sorgu.hataVar && !hataVar) {
                hataVar = true;
                hata = m_sorgu.hata;
            }
            return id;
        }
        return m_kartlar.value(anahtar, 0);
    }
    // The same card comes on many rows: resolved once per run.
    int kisi(const QString& kart) override {
        auto it = m_kisiler.constFind(kart);
        if (it == m_kisiler.constEnd()) {
            const int id = Cozucu::kisi(kart);
            if (hataVar) return 0;
            it = m_kisiler.insert(kart, id);
        }
        return *it;
    }
    std::optional<int> kapiGrubu(int cihazNo) override {
        const auto it = m_cihazlar.constFind(cihazNo);
        if (it == m_cihazlar.constEnd()) return std::nullopt;
        return *it;
    }
    bool kapiGrubuVar(int id) override { return m_gruplar.contains(id); }

private:
    SorguCozucu m_sorgu;
    QHash<QString, int> m_kartlar, m_kisiler;
    bool m_ozelKartVar = false;
    QHash<int, int> m_cihazlar;
    QSet<int> m_gruplar;
};

// The key of a pass as the duplicate check compares it. Date and time are compared as the
// server's text of the columns; only the canonical forms ("yyyy-mm-dd", "hh:mm:ss") can equal a
// pass this run writes, so other texts (24:00:00 is a time, not midnight) get no key.
struct GecisAnahtari {
    qlonglong personel = 0, cihaz = 0, yon = 0;
    int tarih = 0, saat = 0;
    bool operator==(const GecisAnahtari&) const = default;
};
size_t qHash(const GecisAnahtari& k, size_t seed = 0) {
    return qHashMulti(seed, k.personel, k.cihaz, k.yon, k.tarih, k.saat);
}

// Digits at the given positions of t, the other positions holding `ayrac`; -1 otherwise.
int kaliptanSayi(const QString& t, qsizetype uzunluk, QChar ayrac, std::initializer_list<qsizetype> ayracYerleri) {
    if (t.size() != uzunluk) return -1;
    int v = 0;
    for (qsizetype i = 0; i < uzunluk; ++i) {
        const QChar c = t[i];
        if (std::find(ayracYerleri.begin(), ayracYerleri.end(), i) != ayracYerleri.end()) {
            if (c != ayrac) return -1;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            v = v * 10 + (c.unicode() - '0');
        } else {
            return -1;
        }
    }
    return v;
}

std::optional<GecisAnahtari> gecisAnahtari(qlonglong personel, const QString& tarih, const QString& saat, qlonglong cihaz,
                                           qlonglong yon) {
    const int t = kaliptanSayi(tarih, 10, QLatin1Char('-'), {4, 7});
    const int s = kaliptanSayi(saat, 8, QLatin1Char(':'), {2, 5});
    if (t < 0 || s < 0) return std::nullopt;
    return GecisAnahtari{personel, cihaz, yon, t, s};
}

GecisAnahtari anahtar(const Karar& k) {
    return *gecisAnahtari(k.personelId, k.tarih, k.saat, k.cihazNo, k.yon);   // both texts are ours
}

// The existing passes of the days first met in a batch: the first (lowest id) one of each key
// some row of the run may write. The run's own passes (-1) are of days read before.
bool mevcutGecisler(const Db& db, const QStringList& tarihler, const QSet<GecisAnahtari>& adaylar,
                    QHash<GecisAnahtari, qlonglong>& gecisler, QString* hata) {
    constexpr int kParca = 500;
    for (qsizetype bas = 0; bas < tarihler.size(); bas += kParca) {
        const QStringList parca = tarihler.mid(bas, kParca);
        QString sql = QStringLiteral("select id, PersonelID, cast(Tarih as char), cast(Saat as char), CihazID, "
                                     "GirisCikisDurum from access_hareketler where CihazID is not null and "
                                     "Saat is not null and GirisCikisDurum is not null and Tarih in (");
        QVariantList binds;
        for (qsizetype i = 0; i < parca.size(); ++i) {
            sql += i ? QStringLiteral(",?") : QStringLiteral("?");
            binds << parca[i];
        }
        sql += QStringLiteral(") order by id");
        QSqlQuery q = db.query();
        q.setForwardOnly(true);
        if (!db.exec(q, sql, binds, hata)) return false;
        while (q.next()) {
            const auto a = gecisAnahtari(q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                                         q.value(4).toLongLong(), q.value(5).toLongLong());
            if (a && adaylar.contains(*a) && !gecisler.contains(*a)) gecisler.insert(*a, q.value(0).toLongLong());
        }
    }
    return true;
}

double ms(QElapsedTimer& t) {
    const double v = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return v;
}

// Writes the passes of a batch: one LOAD DATA LOCAL from memory (about the server's cost of an
// INSERT ... SELECT), or, where the client or server allows no local loading, multi-row inserts.
class GecisYazici {
public:
    explicit GecisYazici(const Db& db) : m_db(db) {}
    void ekle(const Karar& k) {
        m_veri += QByteArray::number(k.personelId);
        m_veri += '\t';
        m_veri += k.tarih.toLatin1();
        m_veri += '\t';
        m_veri += k.saat.toLatin1();
        m_veri += '\t';
        m_veri += QByteArray::number(k.cihazNo);
        m_veri += '\t';
        m_veri += QByteArray::number(k.kapiId);
        m_veri += '\t';
        m_veri += QByteArray::number(k.yon);
        m_veri += '\n';
        m_kararlar.push_back(&k);
    }
    bool yaz(QString* hata) {
        if (m_kararlar.empty()) return true;
        bool ok = false;
        if (m_yerelYukleme) {
            qulonglong yuklenen = 0;
            switch (IstemciApisi::yukle(m_db, QStringLiteral("load data local infile 'gecisler' into table "
                                                             "access_hareketler (PersonelID, Tarih, Saat, CihazID, "
                                                             "KapiID, GirisCikisDurum) set ElleGiris='0', "
                                                             "GirisIzin='1', Mesaj='1', GecisTip='1'"),
                                        m_veri, &yuklenen, hata)) {
            case IstemciApisi::Yukleme::Tamam:
                ok = yuklenen == m_kararlar.size();
                if (!ok && hata)
                    *hata = QStringLiteral("geçişler yazılamadı: %1 satırdan %2 satır yüklendi")
                                .arg(m_kararlar.size())
                                .arg(yuklenen);
                break;
            case IstemciApisi::Yukleme::Yok:
                m_yerelYukleme = false;
                ok = satirlarla(hata);
                break;
            case IstemciApisi::Yukleme::Hata: break;
            }
        } else {
            ok = satirlarla(hata);
        }
        m_veri.clear();
        m_kararlar.clear();
        return ok;
    }
private:
    bool satirlarla(QString* hata) {
        BulkStatement b(m_db,
                        QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, CihazID, KapiID, "
                                       "GirisCikisDurum, ElleGiris, GirisIzin, Mesaj, GecisTip) values "),
                        QStringLiteral("(?,?,?,?,?,?,'0','1','1','1')"), 6, 1000);
        for (const Karar* k : m_kararlar) {
            b << k->personelId << k->tarih << k->saat << k->cihazNo << k->kapiId << k->yon;
            if (!b.rowDone(hata)) return false;
        }
        return b.finish(hata);
    }

    const Db& m_db;
    QByteArray m_veri;
    std::vector<const Karar*> m_kararlar;
    bool m_yerelYukleme = true;
};

bool hizliIsle(const Db& db, const std::vector<THareketItem>& items, TransferSayaclari& sayac,
               const TransferGozlemci& g, QString* hata) {
    QElapsedTimer t;
    t.start();
    BellekCozucu c(db);
    if (!c.yukle(db, hata)) return false;
    g.sure("load cards, terminals, door groups", ms(t));
    // The checks run first, the writes after: each half moves the bar, and the checks hand the
    // screen its events as they go (cards the server compares cost a statement each).
    const int toplam = int(items.size());
    constexpr int kBildirim = 100;
    std::vector<Karar> kararlar;
    kararlar.reserve(items.size());
    QSet<GecisAnahtari> adaylar;
    for (int i = 0; i < toplam; ++i) {
        kararlar.push_back(karar(items[size_t(i)], c));
        if (c.hataVar) {
            if (hata) *hata = c.hata;
            return false;
        }
        if (!kararlar.back().hataNo) adaylar.insert(anahtar(kararlar.back()));
        if ((i + 1) % kBildirim == 0) g.bildir(i + 1, 2 * toplam);
    }
    g.sure("check the rows", ms(t));

    // Batch after batch: the passes are written (and found passes confirmed, failed rows marked)
    // here, while the staged rows of the batches before are deleted on the second connection.
    constexpr int kParti = 5000;
    SilmeKuyrugu silme(db);
    GecisYazici yazici(db);
    QHash<GecisAnahtari, qlonglong> gecisler;
    QSet<QString> okunanGunler;
    struct Parti {
        int satir, hatali;
    };
    std::vector<Parti> partiler;
    const auto bitenSatir = [&] {
        int n = 0;
        for (int i = 0, biten = silme.biten(); i < biten; ++i) n += partiler[size_t(i)].satir;
        return n;
    };
    double sure[5] = {0, 0, 0, 0, 0};   // existing passes, insert, ElleGiris, building, waiting
    bool ok = true;
    for (int bas = 0; ok && bas < toplam; bas += kParti) {
        const int son = qMin(toplam, bas + kParti);
        QStringList yeniGunler;
        for (int i = bas; i < son; ++i) {
            const Karar& k = kararlar[size_t(i)];
            if (!k.hataNo && !okunanGunler.contains(k.tarih)) {
                okunanGunler.insert(k.tarih);
                yeniGunler << k.tarih;
            }
        }
        sure[3] += ms(t);
        if (!yeniGunler.isEmpty() && !mevcutGecisler(db, yeniGunler, adaylar, gecisler, hata)) {
            ok = false;
            break;
        }
        sure[0] += ms(t);
        QVariantList elleGiris;
        SilinecekParti parti;
        parti.silinecek.reserve(son - bas);
        int hatali = 0;
        for (int i = bas; i < son; ++i) {
            const Karar& k = kararlar[size_t(i)];
            const qlonglong id = items[size_t(i)].Id.toLongLong();
            if (k.hataNo) {
                parti.isaretli[k.hataNo] << id;
                ++hatali;
                continue;
            }
            const GecisAnahtari a = anahtar(k);
            const auto var = gecisler.constFind(a);
            if (var == gecisler.constEnd()) {
                gecisler.insert(a, -1);
                yazici.ekle(k);
            } else if (*var > 0) {
                elleGiris << *var;
            }
            parti.silinecek << id;
        }
        sure[3] += ms(t);
        ok = yazici.yaz(hata);
        sure[1] += ms(t);
        ok = ok && (elleGiris.isEmpty() ||
                    TopluYazim::idListesiyle(db, QStringLiteral("update access_hareketler set ElleGiris='0' where id in"),
                                             elleGiris, hata));
        sure[2] += ms(t);
        // Handed over only now that its passes are written.
        if (ok) {
            partiler.push_back({son - bas, hatali});
            ok = silme.ekle(std::move(parti), hata);
        }
        g.bildir(toplam + bitenSatir(), 2 * toplam);
    }
    // What was handed over is deleted also after a failure: those passes are written.
    QString silmeHatasi;
    const bool silindi = silme.bitir([&] { g.bildir(toplam + bitenSatir(), 2 * toplam); }, &silmeHatasi);
    if (ok && !silindi) {
        ok = false;
        if (hata) *hata = silmeHatasi;
    }
    sure[4] += ms(t);
    for (int i = 0, biten = silme.biten(); i < biten; ++i) {
        sayac.islenen += partiler[size_t(i)].satir;
        sayac.hatali += partiler[size_t(i)].hatali;
    }
    if (ok) g.bildir(2 * toplam, 2 * toplam);
    g.sure("read the existing passes of those days", sure[0]);
    g.sure("insert the passes", sure[1]);
    g.sure("reset ElleGiris of passes found", sure[2]);
    g.sure("build the batches", sure[3]);
    g.sure("mark failed, delete done staged rows (2nd conn.)", silme.sureMs());
    g.sure("wait for the last deletions", sure[4]);
    return ok;
}

} // namespace

bool TransferIsle(const Db& db, TransferSayaclari& sayac, IslemeBicimi bicim, const TransferGozlemci& gozlemci,
                  QString* hata) {
    // A download killed during its copy left marked rows: they are staged (once) before the run.
    if (!YarimKalanAktarimiTamamla(db, hata)) return false;
    QElapsedTimer t;
    t.start();
    std::vector<THareketItem> items;
    if (!anlikGoruntu(db, items, hata)) return false;
    gozlemci.sure("read the staged rows", ms(t));
    if (items.empty()) return true;
    if (gozlemci.ilerleme) gozlemci.ilerleme(0, int(items.size()));
    return bicim == IslemeBicimi::SatirSatir ? satirSatirIsle(db, items, sayac, gozlemci, hata)
                                             : hizliIsle(db, items, sayac, gozlemci, hata);
}

namespace {

// Copies the marked rows of cihaz_hareket into access_transfer and deletes them. Each copy carries
// its source's key (mark and id) under a unique key, so a copy that was cut short by a killed run
// is completed here without staging a row twice.
bool isaretlileriTasi(const Db& db, QString* hata) {
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, QStringLiteral("select distinct AktarimNo from cihaz_hareket where AktarimNo is not null"), {}, hata))
        return false;
    // The marks present now: a mark made later belongs to a run that copies its own rows.
    QVariantList isaretler;
    while (q.next()) isaretler << q.value(0);
    if (isaretler.isEmpty()) return true;
    return TopluYazim::idListesiyle(
               db,
               QStringLiteral("insert into access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo, "
                              "KaynakNo) select PersonelID, DATE_FORMAT(Tarih,'%Y/%m/%d'), Saat, CihazNo, "
                              "if (GirisCikis=2,'0','1'), '0', '0', concat(AktarimNo, '/', ID) from cihaz_hareket "
                              "where AktarimNo in"),
               isaretler, hata, QStringLiteral(" on duplicate key update KaynakNo=values(KaynakNo)")) &&
           TopluYazim::idListesiyle(db, QStringLiteral("delete from cihaz_hareket where AktarimNo in"), isaretler, hata) &&
           db.run(QStringLiteral("alter table cihaz_hareket AUTO_INCREMENT=1"), {}, hata);
}

} // namespace

QString CihazHareketleriniIsaretle(const Db& db, QString* hata) {
    const QString isaret = QUuid::createUuid().toString(QUuid::WithoutBraces);
    if (!db.run(QStringLiteral("update cihaz_hareket set AktarimNo=? where AktarimNo is null"), {isaret}, hata)) return {};
    return isaret;
}

bool CihazHareketleriniAktar(const Db& db, QString* hata) {
    return !CihazHareketleriniIsaretle(db, hata).isEmpty() && isaretlileriTasi(db, hata);
}

bool YarimKalanAktarimiTamamla(const Db& db, QString* hata) { return isaretlileriTasi(db, hata); }

bool CihazHareketleriniSil(const Db& db, const QVariantList& idler, QString* hata) {
    return TopluYazim::idListesiyle(db, QStringLiteral("delete from cihaz_hareket where ID in"), idler, hata) &&
           db.run(QStringLiteral("alter table cihaz_hareket AUTO_INCREMENT=1"), {}, hata);
}

QString HataNoMetni(int hataNo) {
    switch (hataNo) {
    case 1: return QStringLiteral("Tarih veya Saat");
    case 2: return QStringLiteral("Tanımsız Kart");
    case 3: return QStringLiteral("Durum Belirtilmemiş");
    case 4: return QStringLiteral("Cihaz Bulunamadı");
    case 5: return QStringLiteral("Kapı Grubu Bulunamadı");
    default: return {};
    }
}
