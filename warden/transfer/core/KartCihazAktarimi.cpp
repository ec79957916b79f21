#include "KartCihazAktarimi.h"

#include "CardTerminal.h"
#include "Clock.h"
#include "Db.h"
#include "IsKilidi.h"
#include "KartCihazBakimi.h"
#include "Metin.h"
#include "TerminalFactory.h"
#include "TopluYazim.h"
#include "TransferSatiri.h"

#include <QDir>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace {

const QString kHareketTablosu = QStringLiteral(
    "cihaz_hareket (Tarih, Saat, PersonelId, GirisCikis, CihazGCDurum, OnayTipi, Cihazno, CihazHarf, NedenKodu, "
    "KartNo, Yeni, CihazId)");
constexpr int kHareketKolonSayisi = 12;

const QString kCihazKolonlari = QStringLiteral(
    "id, CihazNo, Adi, BaglantiTipi, MakineNo, IPPort, SeriPortNo, Baudrate, IpAdres, Parola, GirisCikisDurum, "
    "Protokol");

KartCihazi cihazSatiri(const QSqlQuery& q) {
    KartCihazi c;
    c.id = q.value(0).toInt();
    c.cihazNo = q.value(1).toInt();
    c.adi = q.value(2).toString();
    c.baglantiTipi = q.value(3).toInt();
    c.makineNo = q.value(4).toInt();
    c.ipPort = q.value(5).toInt();
    c.seriPortNo = q.value(6).toInt();
    c.baudRate = q.value(7).toInt();
    c.ipAdres = q.value(8).toString().trimmed().left(20);
    bool ok = false;
    c.parola = q.value(9).toString().trimmed().toInt(&ok);
    if (!ok) c.parola = 0;
    c.girisCikisDurum = q.value(10).toInt();
    c.protokol = q.value(11).toInt();
    return c;
}

// The enrolment number fitted to `uzunluk` digits: the rightmost ones, or zeros in front.
QString personelNo(int enroll, int uzunluk) {
    const QString s = QString::number(enroll);
    if (uzunluk <= 0) return s;
    return (s.size() >= uzunluk ? s.right(uzunluk) : s.rightJustified(uzunluk, QLatin1Char('0'))).left(20);
}

// Day numbers as the date filter compares them (days since 1899-12-30).
qint64 gunNo(const QDate& d) { return QDate(1899, 12, 30).daysTo(d); }

class Indirme {
public:
    Indirme(const Db& db, const TransferAyarlari& a, const KartIndirmeSecenekleri& s, const TransferGozlemci& g)
        : m_db(db), m_a(a), m_s(s), m_g(g) {
        if (s.tumKayitlar) {
            m_alt = s.baslangic.isValid() ? gunNo(s.baslangic) : 0;
            m_ust = s.bitis.isValid() ? gunNo(s.bitis) : 0;
            m_filtre = m_alt > 1000 || m_ust > 1000;
            if (m_alt < 1000) m_alt = 0;
            if (m_ust < 1000) m_ust = 70000;
        }
    }

    bool durum(int id, const char* aciklama) {
        return m_db.run(QStringLiteral("update access_cihazlar set Aciklama=? where id=?"),
                        {QString::fromUtf8(aciklama), id}, &m_hata) &&
               yenile();
    }
    bool yuzde(int id, int deger) {
        return m_db.run(QStringLiteral("update access_cihazlar set TransferDurumu=? where id=?"), {deger, id}, &m_hata) &&
               yenile();
    }
    bool yenile() {
        if (m_g.olayIsle) m_g.olayIsle();
        return true;
    }

    // No terminal object for the row (a protocol value this build does not know): not reached.
    bool yapilamadi(const KartCihazi& c, CihazIndirmeSonucu& r) {
        r.cihaz = c;
        r.durum = CihazIndirmeSonucu::Baglanamadi;
        return durum(c.id, KartDurumMetni::Kurulamadi) && cihazDurumu(c, 2, 0);
    }

    bool cihazDurumu(const KartCihazi& c, int baglanti, int sayi) {
        const QDateTime simdi = Clock::current().now();
        return m_db.run(QStringLiteral("insert into cihaz_durum (CihazID, CihazNo, Tarih, Saat, BaglantiTipi, "
                                       "BaglantiDurumu, AktarilanKayitSayisi) values (?, ?, ?, ?, ?, ?, ?)"),
                        {c.id, c.cihazNo, TarihMetni(simdi), SaatMetni(simdi), c.baglantiTipi, baglanti, sayi}, &m_hata);
    }

    bool baglan(CardTerminal& t, const KartCihazi& c) {
        switch (c.baglantiTipi) {
        case 1: return t.OpenTcp(c.makineNo, c.ipAdres, c.ipPort, c.parola);
        case 2: return t.OpenSerial(c.makineNo, c.seriPortNo, c.baudRate);
        case 3: return t.OpenSerial(1, 0, c.baudRate);
        default: return false;
        }
    }

    // The batch in hand into cihaz_hareket and, for a terminal without a delivered flag, the row's
    // mark moved past it.
    bool yaz() {
        const bool isaretYazilir = m_isaretli && m_isaret != m_yazilanIsaret;
        if (m_tampon.isEmpty() && !isaretYazilir) return true;
        const bool ok = isaretYazilir ? isaretleYaz()
                                      : TopluYazim::ekle(m_db, kHareketTablosu, kHareketKolonSayisi, m_tampon, &m_hata);
        m_tampon.clear();
        return ok;
    }

    // The batch (one statement) and the mark in one transaction (on MyISAM the two statements right
    // after each other). Run without the connection's retry of a lost deadlock: the server rolled
    // the whole transaction back then, and a retried statement would be committed on its own.
    bool isaretleYaz() {
        QSqlDatabase db = m_db.database();
        QSqlQuery q(db);
        bool ok = db.transaction();
        if (ok && !m_tampon.isEmpty()) {
            QString sql = QStringLiteral("insert into %1 values ").arg(kHareketTablosu);
            const QString satir = QStringLiteral("(?") + QStringLiteral(",?").repeated(kHareketKolonSayisi - 1) +
                                  QLatin1Char(')');
            for (qsizetype i = 0; i < m_tampon.size(); ++i) sql += (i ? QStringLiteral(",") : QString()) + satir;
            ok = q.prepare(sql);
            int k = 0;
            for (const QVariantList& r : m_tampon)
                for (const QVariant& v : r) q.bindValue(k++, v);
            ok = ok && q.exec();
        }
        ok = ok && q.prepare(QStringLiteral("update access_cihazlar set KayitIsareti=? where id=?"));
        if (ok) {
            q.bindValue(0, m_isaret);
            q.bindValue(1, m_cihazId);
            ok = q.exec();
        }
        ok = ok && db.commit();
        if (!ok) {
            m_hata = q.lastError().isValid() ? q.lastError().text() : db.lastError().text();
            db.rollback();
            return false;
        }
        m_yazilanIsaret = m_isaret;
        return true;
    }

    // One terminal; false on a database error (the run ends). The records of each batch the
    // terminal sent are in cihaz_hareket before the next batch is asked for (asking confirms them
    // to the terminal), so a killed run leaves every record either stored or still new there.
    bool cihazIndir(CardTerminal& t, const KartCihazi& c, CihazIndirmeSonucu& r) {
        r.cihaz = c;
        if (!durum(c.id, KartDurumMetni::Kuruluyor)) return false;
        if (!baglan(t, c)) {
            r.durum = CihazIndirmeSonucu::Baglanamadi;
            return durum(c.id, KartDurumMetni::Kurulamadi) && cihazDurumu(c, 2, 0);
        }
        if (!durum(c.id, KartDurumMetni::Aktariliyor)) return false;
        const int m = c.makineNo;
        t.setNewOnly(!m_s.tumKayitlar);
        // A terminal that keeps no delivered flag: "new" is what comes after the row's mark.
        m_cihazId = c.id;
        m_isaretli = !t.keepsDeliveredFlag() && !m_s.tumKayitlar;
        m_isaret.clear();
        if (m_isaretli) {
            const QVariant v = m_db.scalar(QStringLiteral("select KayitIsareti from access_cihazlar where id=?"), {c.id},
                                           &m_hata);
            if (!m_hata.isEmpty()) return false;
            m_isaret = v.isNull() ? QString() : v.toString();
            t.setLogMark(m_isaret);
        }
        m_yazilanIsaret = m_isaret;
        int sayi = 0;
        if (!t.QueryLogCount(m, m_s.tumKayitlar ? 8 : 6, sayi) || sayi <= 0) sayi = 1;
        r.durum = CihazIndirmeSonucu::Tamamlandi;
        int n = 0, sonYuzde = -1;
        int partiTeslim = 0, partiGecerli = 0;   // of the batch not yet confirmed to the terminal
        QElapsedTimer saat;
        saat.start();
        int tm, e, em, vm, y, mo, d, h, mi, s;
        // Records the terminal took as new while its list was read come in one more round or two.
        for (int tur = 0; tur < 3 && r.durum == CihazIndirmeSonucu::Tamamlandi; ++tur) {
            if (m_isaretli) t.setLogMark(m_yazilanIsaret);
            if (!t.LoadLogs(m)) {
                r.durum = CihazIndirmeSonucu::YaridaKaldi;
                break;
            }
            for (;;) {
                if (t.heldLogCount() == 0) {
                    if (m_isaretli) m_isaret = t.logMark();
                    if (!yaz()) return false;
                    partiTeslim = partiGecerli = 0;
                }
                if (!t.FetchLog(m, tm, e, em, vm, y, mo, d, h, mi, s)) {
                    if (!t.fetchFailed()) {
                        if (m_isaretli) m_isaret = t.logMark();
                    } else {
                        r.durum = CihazIndirmeSonucu::YaridaKaldi;
                        // Past the mark nothing is confirmed: the records come again next time,
                        // so they are not stored now as well.
                        if (m_isaretli) birak(n, r, partiTeslim, partiGecerli);
                    }
                    break;
                }
                ++n;
                ++partiTeslim;
                int yon = c.girisCikisDurum;
                if (yon == 0) {
                    const int durumBayti = (vm / 256) % 256;
                    yon = (durumBayti == 5 || durumBayti == 7) ? 2 : 1;
                    vm %= 256;
                }
                const QDate tarih(y, mo, d);
                bool gecerli = e > 0 && y >= 1951 && y <= 2099 && mo >= 1 && mo <= 12 && d >= 1 && d <= 31 && h >= 0 &&
                               h <= 24 && mi >= 0 && mi <= 59 && s >= 0 && s <= 59;
                // A day the calendar does not have (31 April) cannot be stored in a date column.
                if (gecerli && !tarih.isValid()) gecerli = false;
                if (gecerli && m_filtre) gecerli = gunNo(tarih) >= m_alt && gunNo(tarih) <= m_ust;
                if (gecerli) {
                    ++r.gecerli;
                    ++partiGecerli;
                    m_tampon << QVariantList{QString::asprintf("%4.4d-%2.2d-%2.2d", y, mo, d),
                                             QString::asprintf("%2.2d:%2.2d:%2.2d", h, mi, s),
                                             personelNo(e, m_a.kartNoUzunluk),
                                             yon,
                                             c.girisCikisDurum,
                                             vm,
                                             c.cihazNo,
                                             QString::number(c.cihazNo),
                                             QStringLiteral("0"),
                                             QStringLiteral("0"),
                                             QStringLiteral("1"),
                                             QStringLiteral("1")};
                }
                // The percentage is written when it changes, at most every 100 ms.
                const int yeniYuzde = int(std::lround(double(n) / sayi * 100.0));
                if (yeniYuzde != sonYuzde && saat.elapsed() >= 100) {
                    sonYuzde = yeniYuzde;
                    saat.restart();
                    if (!yuzde(c.id, yeniYuzde)) return false;
                } else if (m_g.olayIsle && (n % 256) == 0) {
                    m_g.olayIsle();
                }
                if (m_g.durdurulsun()) {
                    // The batch in hand was not confirmed: it stays new on the terminal and comes
                    // with the next download instead of twice.
                    r.durum = CihazIndirmeSonucu::Durduruldu;
                    birak(n, r, partiTeslim, partiGecerli);
                    break;
                }
            }
            // The list's last batch is stored before the terminal is asked again.
            if (r.durum == CihazIndirmeSonucu::Tamamlandi && !yaz()) return false;
            // The end of the list is trusted only when the terminal says nothing new is left.
            if (r.durum != CihazIndirmeSonucu::Tamamlandi || m_s.tumKayitlar) break;
            if (!t.QueryLogCount(m, 6, r.kalan)) r.durum = CihazIndirmeSonucu::YaridaKaldi;
            else if (r.kalan <= 0) break;
        }
        if (r.durum == CihazIndirmeSonucu::Tamamlandi && r.kalan > 0) r.durum = CihazIndirmeSonucu::KayitKaldi;
        r.teslim = n;
        t.CloseLink();
        if (!yaz()) return false;
        const QString metin = r.durum == CihazIndirmeSonucu::YaridaKaldi ? QString::fromUtf8(KartDurumMetni::YaridaKaldi)
                              : r.durum == CihazIndirmeSonucu::Durduruldu ? QString::fromUtf8(KartDurumMetni::Durduruldu)
                              : r.durum == CihazIndirmeSonucu::KayitKaldi ? KartDurumMetni::kayitKaldi(r.kalan)
                                                                          : QString::fromUtf8(KartDurumMetni::Tamamlandi);
        const bool ok = n >= 1 ? m_db.run(QStringLiteral("update access_cihazlar set TransferDurumu=?, Aciklama=? where id=?"),
                                          {r.durum == CihazIndirmeSonucu::Tamamlandi ? 100 : sonYuzde < 0 ? 0 : sonYuzde,
                                           metin, c.id},
                                          &m_hata) && yenile()
                               : m_db.run(QStringLiteral("update access_cihazlar set Aciklama=? where id=?"), {metin, c.id},
                                          &m_hata) && yenile();
        return ok && cihazDurumu(c, 1, n);
    }

    // Backup lines, then the move into access_transfer or the transfer file.
    bool sonrasi(KartIndirmeSonucu& sonuc) {
        const QVariant var = m_db.scalar(QStringLiteral("select count(*) from cihaz_hareket"), {}, &m_hata);
        if (!var.isValid()) return false;
        if (var.toInt() == 0) return true;
        // The rows present now get this run's mark: the backup takes exactly those, so rows that
        // another download moves at the same time are not backed up twice.
        const QString isaret = CihazHareketleriniIsaretle(m_db, &m_hata);
        if (isaret.isEmpty()) return false;
        QList<QByteArray> yedek;
        if (!satirlar(QStringLiteral("where AktarimNo=? "), {isaret}, yedek, nullptr)) return false;
        if (!TransferSatirlari::satirEkle(IndirmeYedegi(m_a.programKlasoru, Clock::current().now().date()), yedek,
                                          &m_hata))
            return false;
        sonuc.yedegeYazilan = int(yedek.size());
        if (m_a.tabloKayit) return YarimKalanAktarimiTamamla(m_db, &m_hata);

        // Transfer file and emptying of cihaz_hareket together or not at all; a failure keeps
        // the rows for the next run and is not an error of the run. The file has one writer at a
        // time (its import takes the same claim). Exactly the rows written to the file are
        // deleted: a row another download adds meanwhile stays for the next run.
        QString e;
        IsKilidi dosyaKilidi(m_db, IsKilidi::dosya(m_a.aktarimDosyasi));
        if (dosyaKilidi.bekleyerekAl(30000, &e) != IsKilidi::Alindi) {
            sonuc.transferDosyasiYazilamadi = true;
            sonuc.hata = dosyaKilidi.sahip().program.isEmpty() ? e : dosyaKilidi.mesgulMetni();
            return true;
        }
        QList<QByteArray> dosya;
        QVariantList idler;
        if (!satirlar(QStringLiteral("where AktarimNo is not null "), {}, dosya, &idler) ||
            !TransferSatirlari::satirEkle(m_a.aktarimDosyasi, dosya, &e) || !CihazHareketleriniSil(m_db, idler, &e))
            sonuc.transferDosyasiYazilamadi = true;
        return true;
    }

    bool satirlar(const QString& kosul, const QVariantList& binds, QList<QByteArray>& out, QVariantList* idler) {
        QSqlQuery q = m_db.query();
        q.setForwardOnly(true);
        if (!m_db.exec(q,
                       QStringLiteral("select Cihazno, PersonelId, GirisCikis, cast(Tarih as char), cast(Saat as char), ID "
                                      "from cihaz_hareket ") +
                           kosul + QStringLiteral("order by Tarih, Saat, PersonelID, ID"),
                       binds, &m_hata))
            return false;
        while (q.next()) {
            if (idler) *idler << q.value(5);
            const QStringList t = q.value(3).toString().split(QLatin1Char('-'));
            const QStringList s = q.value(4).toString().split(QLatin1Char(':'));
            const QString yon = q.value(2).toInt() == 2 ? m_a.cikisSTR : m_a.girisSTR;
            const QString satir = TransferSatirlari::kartCihaziSatiri(
                q.value(0).toInt(), q.value(1).toString(), yon, t.value(0).toInt(), t.value(1).toInt(), t.value(2).toInt(),
                s.value(0).toInt(), s.value(1).toInt(), s.value(2).toInt());
            out << TransferSatirlari::kodla(satir);
        }
        return true;
    }

    // The batch in hand is dropped unconfirmed.
    void birak(int& n, CihazIndirmeSonucu& r, int partiTeslim, int partiGecerli) {
        m_tampon.clear();
        n -= partiTeslim;
        r.gecerli -= partiGecerli;
    }

    QString m_hata;

private:
    const Db& m_db;
    const TransferAyarlari& m_a;
    const KartIndirmeSecenekleri& m_s;
    const TransferGozlemci& m_g;
    bool m_filtre = false;
    qint64 m_alt = 0, m_ust = 70000;
    QList<QVariantList> m_tampon;
    // The mark of a terminal without a delivered flag: after the records in hand, and as stored.
    bool m_isaretli = false;
    int m_cihazId = 0;
    QString m_isaret, m_yazilanIsaret;
};

} // namespace

std::unique_ptr<CardTerminal> KartCihaziYap(const KartCihazi& c) {
    const std::optional<TerminalProtocol> p = terminalProtocolFromValue(c.protokol);
    return p ? makeCardTerminal(*p) : nullptr;
}

QString IndirmeYedegi(const QString& programKlasoru, const QDate& gun) {
    return QDir(programKlasoru).filePath(QStringLiteral("Harvester/Backup/%1.txt").arg(
        QString::asprintf("%4.4d-%2.2d-%2.2d", gun.year(), gun.month(), gun.day())));
}

bool SeciliKartCihazlari(const Db& db, QList<KartCihazi>& cihazlar, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select %1 from access_cihazlar where Secim=1 order by CihazNo").arg(kCihazKolonlari),
                 {}, hata))
        return false;
    while (q.next()) cihazlar << cihazSatiri(q);
    return true;
}

bool KartCihaziOku(const Db& db, int id, KartCihazi& cihaz, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select %1 from access_cihazlar where id=?").arg(kCihazKolonlari), {id}, hata))
        return false;
    if (!q.next()) return false;
    cihaz = cihazSatiri(q);
    return true;
}

KartIndirmeSonucu KartCihazlarindanIndir(const Db& db, const TransferAyarlari& a, const KartIndirmeSecenekleri& s,
                                         const KartCihaziUretici& uretici, const TransferGozlemci& g) {
    KartIndirmeSonucu sonuc;
    // The claim of the terminal being read is renewed whenever the run reports progress.
    IsKilidi* kilit = nullptr;
    TransferGozlemci gk = g;
    gk.olayIsle = [&kilit, &g] {
        if (kilit) kilit->yenile();
        if (g.olayIsle) g.olayIsle();
    };
    Indirme ind(db, a, s, gk);
    const auto bitir = [&](bool ok) {
        sonuc.basarili = ok;
        if (!ok) sonuc.hata = ind.m_hata;
        return sonuc;
    };
    QDir().mkpath(QDir(a.programKlasoru).filePath(QStringLiteral("Harvester/Backup")));
    QList<KartCihazi> cihazlar;
    if (!db.run(QStringLiteral("update access_cihazlar set Aciklama='', TransferDurumu=0"), {}, &ind.m_hata) ||
        !SeciliKartCihazlari(db, cihazlar, &ind.m_hata))
        return bitir(false);
    ind.yenile();
    for (const KartCihazi& c : cihazlar) {
        if (g.durdurulsun()) break;
        CihazIndirmeSonucu r;
        IsKilidi cihazKilidi(db, IsKilidi::cihaz(c.id));
        const IsKilidi::Sonuc alindi = cihazKilidi.al(&ind.m_hata);
        if (alindi == IsKilidi::Hata) return bitir(false);
        if (alindi == IsKilidi::Mesgul) {
            r.cihaz = c;
            r.durum = CihazIndirmeSonucu::Mesgul;
            r.mesgul = cihazKilidi.mesgulMetni();
            sonuc.cihazlar << r;
            if (!ind.durum(c.id, KartDurumMetni::Mesgul)) return bitir(false);
            continue;
        }
        kilit = &cihazKilidi;
        std::unique_ptr<CardTerminal> t = uretici(c);
        const bool ok = t ? ind.cihazIndir(*t, c, r) : ind.yapilamadi(c, r);
        kilit = nullptr;
        sonuc.cihazlar << r;
        if (!ok) return bitir(false);
    }
    return bitir(ind.sonrasi(sonuc));
}

namespace KartCihaziBakim {

bool baglan(CardTerminal& t, const KartCihazi& c) {
    switch (c.baglantiTipi) {
    case 1: return t.OpenTcp(c.makineNo, c.ipAdres, c.ipPort, c.parola);
    case 2: return t.OpenSerial(c.makineNo, c.seriPortNo, 115200);
    case 3: return t.OpenSerial(c.makineNo, 0, 115200);
    default: return false;
    }
}

bool baglantiTest(CardTerminal& t, const KartCihazi& c) {
    if (!baglan(t, c)) return false;
    t.CloseLink();
    return true;
}

BakimSonucu yetkilileriSil(CardTerminal& t, const KartCihazi& c) {
    if (!baglan(t, c)) return BakimSonucu::Baglanamadi;
    const bool tamam = KartCihazBakimi::yetkileriKaldir(t, c.makineNo);
    t.CloseLink();
    return tamam ? BakimSonucu::Tamam : BakimSonucu::Yarim;
}

BakimSonucu hareketleriSil(const Db& db, CardTerminal& t, const KartCihazi& c, QString* hata) {
    if (!baglan(t, c)) return BakimSonucu::Baglanamadi;
    const bool silindi = KartCihazBakimi::kayitlariSil(t, c.makineNo);
    t.CloseLink();
    if (!silindi) return BakimSonucu::Yarim;
    // The terminal numbers its records afresh: a mark into the erased list would skip new ones.
    if (!db.run(QStringLiteral("update access_cihazlar set KayitIsareti=NULL where id=?"), {c.id}, hata))
        return BakimSonucu::Yarim;
    return BakimSonucu::Tamam;
}

} // namespace KartCihaziBakim
