#include "TransferIsleme.h"

#include "BulkStatement.h"
#include "Db.h"
#include "Metin.h"
#include "TopluYazim.h"
#include "TransferCozumleme.h"

#include <QElapsedTimer>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUuid>
#include <optional>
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
    bool hataVar = false;
    QString hata;
};

Karar karar(const THareketItem& it, Cozucu& c) {
    Karar k;
    const QDate tarih = tarihCoz(it.Tarih);
    const QTime saat = saatCoz(it.Saat);
    if (!tarih.isValid() || !saat.isValid()) {
        k.hataNo = 1;
        return k;
    }
    k.personelId = kartCoz(it.KartNo, [&](const QString& m) { return c.personel(m); });
    if (k.personelId <= 0) {
        k.hataNo = 2;
        return k;
    }
    k.cihazNo = cihazNoCoz(it.CihazNo);
    k.yon = yonCoz(it.GCdurum);
    k.tarih = TarihMetni(tarih);
    k.saat = SaatMetni(saat);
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

bool anlikGoruntu(const Db& db, std::vector<THareketItem>& items, QString* hata) {
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, QStringLiteral("select id, KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu from access_transfer "
                                   "order by Tarih, Saat, ID"),
                 {}, hata))
        return false;
    while (q.next())
        items.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(),
                         q.value(4).toString(), q.value(5).toString(), q.value(6).toString()});
    return true;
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
    std::optional<int> kapiGrubu(int cihazNo) override {
        const auto it = m_cihazlar.constFind(cihazNo);
        if (it == m_cihazlar.constEnd()) return std::nullopt;
        return *it;
    }
    bool kapiGrubuVar(int id) override { return m_gruplar.contains(id); }

private:
    SorguCozucu m_sorgu;
    QHash<QString, int> m_kartlar;
    bool m_ozelKartVar = false;
    QHash<int, int> m_cihazlar;
    QSet<int> m_gruplar;
};

QString gecisAnahtari(qlonglong personel, const QString& tarih, const QString& saat, qlonglong cihaz, qlonglong yon) {
    return QStringLiteral("%1|%2|%3|%4|%5").arg(personel).arg(tarih, saat).arg(cihaz).arg(yon);
}

// The first (lowest id) existing pass of every key the run may write; -1 marks a pass this run
// writes itself.
bool mevcutGecisler(const Db& db, const std::vector<Karar>& kararlar, QHash<QString, qlonglong>& gecisler,
                    QString* hata) {
    QSet<QString> adaylar, tarihler;
    for (const Karar& k : kararlar) {
        if (k.hataNo) continue;
        adaylar.insert(gecisAnahtari(k.personelId, k.tarih, k.saat, k.cihazNo, k.yon));
        tarihler.insert(k.tarih);
    }
    const QStringList liste(tarihler.begin(), tarihler.end());
    constexpr int kParca = 500;
    for (qsizetype bas = 0; bas < liste.size(); bas += kParca) {
        const QStringList parca = liste.mid(bas, kParca);
        // Date and time as the server's text: a time beyond 23:59:59 has no QTime and must not
        // pass for midnight.
        QString sql = QStringLiteral("select id, PersonelID, cast(Tarih as char), cast(Saat as char), CihazID, "
                                     "GirisCikisDurum from access_hareketler "
                                     "where CihazID is not null and Saat is not null and Tarih in (");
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
            const QString a = gecisAnahtari(q.value(1).toLongLong(), q.value(2).toString(), q.value(3).toString(),
                                            q.value(4).toLongLong(), q.value(5).toLongLong());
            if (adaylar.contains(a) && !gecisler.contains(a)) gecisler.insert(a, q.value(0).toLongLong());
        }
    }
    return true;
}

double ms(QElapsedTimer& t) {
    const double v = double(t.nsecsElapsed()) / 1e6;
    t.restart();
    return v;
}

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
    for (int i = 0; i < toplam; ++i) {
        kararlar.push_back(karar(items[size_t(i)], c));
        if (c.hataVar) {
            if (hata) *hata = c.hata;
            return false;
        }
        if ((i + 1) % kBildirim == 0) g.bildir(i + 1, 2 * toplam);
    }
    g.sure("check the rows", ms(t));
    QHash<QString, qlonglong> gecisler;
    if (!mevcutGecisler(db, kararlar, gecisler, hata)) return false;
    g.sure("read the existing passes of those days", ms(t));
    double yazma[5] = {0, 0, 0, 0, 0};   // insert, update, delete, mark, building the batches

    // Each batch writes its passes before it deletes their staged rows, so a failure in between
    // leaves rows that the next run finds as duplicates: nothing is lost or doubled.
    constexpr int kParti = 10000, kSatir = 1000;
    BulkStatement ekle(db,
                       QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, CihazID, KapiID, "
                                      "GirisCikisDurum, ElleGiris, GirisIzin, Mesaj, GecisTip) values "),
                       QStringLiteral("(?,?,?,?,?,?,'0','1','1','1')"), 6, kSatir);
    // One deletion per batch, after the batch's passes (it never fills up before).
    BulkStatement sil(db, QStringLiteral("delete from access_transfer where id in ("), QStringLiteral("?"), 1, kParti + 1,
                      QStringLiteral(")"));
    for (int bas = 0; bas < toplam; bas += kParti) {
        const int son = qMin(toplam, bas + kParti);
        QVariantList elleGiris;
        QVariantList isaret[6];
        int hatali = 0;
        for (int i = bas; i < son; ++i) {
            const Karar& k = kararlar[size_t(i)];
            const qlonglong id = items[size_t(i)].Id.toLongLong();
            if (k.hataNo) {
                isaret[k.hataNo] << id;
                ++hatali;
                continue;
            }
            const QString a = gecisAnahtari(k.personelId, k.tarih, k.saat, k.cihazNo, k.yon);
            const auto var = gecisler.constFind(a);
            if (var == gecisler.constEnd()) {
                gecisler.insert(a, -1);
                ekle << k.personelId << k.tarih << k.saat << k.cihazNo << k.kapiId << k.yon;
                yazma[4] += ms(t);
                if (!ekle.rowDone(hata)) return false;
                yazma[0] += ms(t);
            } else if (*var > 0) {
                elleGiris << *var;
            }
            sil << id;
            if (!sil.rowDone(hata)) return false;
        }
        yazma[4] += ms(t);
        if (!ekle.finish(hata)) return false;
        yazma[0] += ms(t);
        if (!elleGiris.isEmpty() &&
            !TopluYazim::idListesiyle(db, QStringLiteral("update access_hareketler set ElleGiris='0' where id in"),
                                      elleGiris, hata))
            return false;
        yazma[1] += ms(t);
        if (!sil.finish(hata)) return false;
        yazma[2] += ms(t);
        for (int kod = 1; kod <= 5; ++kod)
            if (!isaret[kod].isEmpty() &&
                !TopluYazim::idListesiyle(db, QStringLiteral("update access_transfer set HataNo=%1 where id in").arg(kod),
                                          isaret[kod], hata))
                return false;
        yazma[3] += ms(t);
        sayac.hatali += hatali;
        sayac.islenen += son - bas;
        g.bildir(toplam + son, 2 * toplam);
    }
    g.sure("insert the passes", yazma[0]);
    g.sure("reset ElleGiris of passes found", yazma[1]);
    g.sure("delete the staged rows", yazma[2]);
    g.sure("mark the failed rows", yazma[3]);
    g.sure("build the batches", yazma[4]);
    return true;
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
