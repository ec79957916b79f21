#include "HareketAktarimi.h"

#include "CardTerminal.h"
#include "CihazTablosu.h"
#include "Cp1254.h"
#include "HarvesterMetinleri.h"
#include "KlasorKilidi.h"
#include "SatirDosyasi.h"
#include "TeslimKaydi.h"
#include "Terminaller.h"

#include <QFileInfo>

#include <algorithm>
#include <cmath>

namespace {
constexpr int kAltSinir = 1000;
constexpr int kUstSinirYok = 70000;
constexpr int kDurumCikis5 = 5, kDurumCikis7 = 7;

bool gecerliZaman(int y, int ay, int g, int s, int d, int sn) {
    return y >= 1951 && y <= 2099 && ay >= 1 && ay <= 12 && g >= 1 && g <= 31 && s >= 0 && s <= 24 && d >= 0 &&
           d <= 59 && sn >= 0 && sn <= 59;
}
} // namespace

struct HareketAktarimi::Cikti {
    int cihazNo = 0;
    QString satirlar;   // the batch not yet written
    QStringList anahtarlar;   // its records (TeslimKaydi)
    bool isaretli = false;    // the terminal keeps no delivered flag: its mark is kept with the batch
    QString isaret;           // the mark after the records handed out up to the last confirmed point
    QString yazilanIsaret;    // the mark as stored
    int bekleyen = 0;   // its lines
    int sayi = 0;       // lines of this terminal
    bool dosyaHatasi = false;
};

HareketAktarimi::HareketAktarimi(Terminaller& terminaller, CihazTablosu& cihazlar, AktarimAyarlari ayarlar)
    : m_t(terminaller), m_cihazlar(cihazlar), m_a(std::move(ayarlar)) {}

int HareketAktarimi::gunNo(const QDate& d) { return d.isValid() ? int(QDate(1899, 12, 30).daysTo(d)) : 0; }

void HareketAktarimi::durumYaz(int satir, const char* aciklama, int ilerleme) {
    Cihaz c = m_cihazlar.satir(satir);
    if (aciklama) c.aciklama = QString::fromUtf8(aciklama);
    if (ilerleme >= 0) c.transferDurumu = ilerleme;
    m_cihazlar.satirDegistir(satir, c);
    if (olayIsle) olayIsle();
}

AktarimSonucu HareketAktarimi::calistir() {
    AktarimSonucu sonuc;
    m_t.kapat();
    m_cihazlar.durumlariSifirla(false);

    // The output file's folder is the user's choice: a missing one (mistyped, not mounted) stops the
    // run before any terminal is asked; the Backup folder is ours and made when missing.
    if (const QString yok = SatirDosyasi::klasorYoksa(m_a.kayitDosyasi); !yok.isEmpty()) {
        sonuc.klasorYok = true;
        sonuc.hatalar << yok;
        return sonuc;
    }
    // Both files exist after a run, as the reader expects, even when no line came.
    for (const QString& yol : {m_a.kayitDosyasi, m_a.yedekDosyasi}) {
        QString hata;
        if (!SatirDosyasi::yoksaOlustur(yol, &hata, yol != m_a.kayitDosyasi)) sonuc.hatalar << hata;
    }

    m_cihazlar.durumlariSifirla(true);
    QList<int> secilenler;
    for (int r = 0; r < m_cihazlar.rowCount(); ++r)
        if (m_cihazlar.satir(r).isaret == 1) secilenler << r;
    if (secilenler.isEmpty()) {
        sonuc.cihazSecilmedi = true;
        return sonuc;
    }

    // One run per output file: a second one waits for it, then names it.
    std::unique_ptr<KlasorKilidi> dosyaKilidi;
    if (!m_a.kilitKlasoru.isEmpty()) {
        dosyaKilidi = std::make_unique<KlasorKilidi>(m_a.kilitKlasoru, KlasorKilidi::dosyaAdi(m_a.kayitDosyasi));
        if (!dosyaKilidi->al(30000)) {
            sonuc.dosyaMesgul = true;
            sonuc.hatalar << dosyaKilidi->mesgulMetni(QStringLiteral("%1 dosyası").arg(m_a.kayitDosyasi));
            return sonuc;
        }
    }

    m_durdur = false;
    m_kurtarma.clear();
    for (const int r : secilenler) {
        if (m_durdur) {
            durumYaz(r, HarvesterMetinleri::AktarimDurduruldu);
            ++sonuc.basarisizCihaz;
            sonuc.cihazlar.append({r, 0});
            continue;
        }
        Cikti cikti;
        bool tamam = terminaliAktar(r, cikti, sonuc);
        if (tamam && cikti.dosyaHatasi) {
            durumYaz(r, HarvesterMetinleri::DosyayaYazilamadi);
            tamam = false;
        }
        if (!tamam) ++sonuc.basarisizCihaz;
        sonuc.cihazlar.append({r, cikti.sayi});
    }
    return sonuc;
}

bool HareketAktarimi::terminaliAktar(int r, Cikti& cikti, AktarimSonucu& sonuc) {
    const Cihaz c = m_cihazlar.satir(r);
    const int m = c.makineNo;
    // A terminal another run reads (from another output file) is left to it.
    KlasorKilidi cihazKilidi(m_a.kilitKlasoru, QStringLiteral("cihaz-%1").arg(c.cihazNo));
    if (!m_a.kilitKlasoru.isEmpty() && !cihazKilidi.al()) {
        durumYaz(r, HarvesterMetinleri::BaskaIslemde);
        sonuc.hatalar << cihazKilidi.mesgulMetni(QStringLiteral("Cihaz %1").arg(c.cihazNo));
        return false;
    }
    durumYaz(r, HarvesterMetinleri::BaglantiKuruluyor);
    CardTerminal* const tp = cihazaBaglan(m_t, c);
    if (!tp) {
        durumYaz(r, HarvesterMetinleri::BaglantiKurulamadi);
        return false;
    }
    CardTerminal& t = *tp;
    durumYaz(r, HarvesterMetinleri::BilgilerAktariliyor);

    bool filtre = false;
    int alt = 0, ust = kUstSinirYok;
    if (m_a.yedekleriAl) {
        const int g1 = gunNo(m_a.baslangic), g2 = gunNo(m_a.bitis);
        filtre = g1 > kAltSinir || g2 > kAltSinir;
        alt = g1 < kAltSinir ? 0 : g1;
        ust = g2 < kAltSinir ? kUstSinirYok : g2;
    }

    t.setNewOnly(!m_a.yedekleriAl);
    // A terminal without a delivered flag: "new" is what comes after the mark kept for it.
    cikti.isaretli = !t.keepsDeliveredFlag() && !m_a.yedekleriAl && !m_a.teslimDosyasi.isEmpty();
    if (cikti.isaretli) cikti.yazilanIsaret = cikti.isaret = TeslimKaydi::isaret(m_a.teslimDosyasi, c.cihazNo);
    if (cikti.isaretli) t.setLogMark(cikti.isaret);
    int kayitSayisi = 0;
    if (!t.QueryLogCount(m, m_a.yedekleriAl ? 8 : 6, kayitSayisi) || kayitSayisi < 1) kayitSayisi = 1;

    // The batch this terminal handed over last and that was written: if a killed run never asked
    // for the next one, its records come again and are not written twice.
    const QSet<QString> yazilmis =
        m_a.yedekleriAl || m_a.teslimDosyasi.isEmpty() ? QSet<QString>() : TeslimKaydi::oku(m_a.teslimDosyasi, c.cihazNo, m_a.kayitDosyasi);
    cikti.cihazNo = c.cihazNo;

    const QString giris = m_a.girisStr, cikis = m_a.cikisStr;
    HareketBilgisi h;
    h.cihazNo = c.cihazNo;
    int ilerleme = 0;
    int tm, kayitNo, em, dogrulama, y, ay, g, s, d, sn;
    bool saglam = true, yazildi = true;
    int kalan = 0;
    // Records the terminal took as new while its list was read come in one more round or two.
    for (int tur = 0; tur < 3 && saglam && yazildi; ++tur) {
        if (cikti.isaretli) t.setLogMark(cikti.yazilanIsaret);
        saglam = t.LoadLogs(m);
        // A stop request does not end this loop (see durdur).
        while (saglam) {
            // The batch handed out so far reaches the files before the terminal is asked for more.
            if (t.heldLogCount() == 0) {
                if (cikti.isaretli) cikti.isaret = t.logMark();
                if ((cikti.bekleyen > 0 || cikti.isaret != cikti.yazilanIsaret) && !(yazildi = yaz(cikti, sonuc))) break;
            }
            if (!t.FetchLog(m, tm, kayitNo, em, dogrulama, y, ay, g, s, d, sn)) {
                saglam = !t.fetchFailed();
                if (saglam && cikti.isaretli) cikti.isaret = t.logMark();
                break;
            }
            bool cikisMi = false;
            if (c.gcTip == 0) {
                const int durum = (dogrulama / 256) % 256;
                cikisMi = durum == kDurumCikis5 || durum == kDurumCikis7;
            } else if (c.gcTip == 2) {
                cikisMi = true;
            }
            if (!gecerliZaman(y, ay, g, s, d, sn)) continue;
            if (filtre) {
                const int gun = gunNo(QDate(y, ay, g));
                if (gun == 0 || gun < alt || gun > ust) continue;   // an impossible date cannot be placed
            }
            // Every record of the batch goes into its marker, those already written too: the whole
            // batch comes again if this run is killed before it is confirmed.
            const QString anahtar = TeslimKaydi::anahtar(quint32(kayitNo), y, ay, g, s, d, sn, dogrulama);
            cikti.anahtarlar << anahtar;
            if (yazilmis.contains(anahtar)) continue;
            h.kayitNo = quint32(kayitNo);
            h.yon = cikisMi ? cikis : giris;
            h.yil = y, h.ay = ay, h.gun = g, h.saat = s, h.dakika = d, h.saniye = sn;
            cikti.satirlar += SatirHazirla(m_a.sablon, h);
            cikti.satirlar += QLatin1String("\r\n");
            ++cikti.bekleyen;
            ++cikti.sayi;
            const int yeni = std::min(100, int(std::lround(double(cikti.sayi) / kayitSayisi * 100)));
            if (yeni != ilerleme) {
                ilerleme = yeni;
                durumYaz(r, nullptr, ilerleme);
            }
        }
        if (yazildi && (cikti.bekleyen > 0 || cikti.isaret != cikti.yazilanIsaret)) yazildi = yaz(cikti, sonuc);
        // The end of the list is trusted only when the terminal says nothing new is left on it.
        if (!saglam || !yazildi || m_a.yedekleriAl) break;
        saglam = t.QueryLogCount(m, 6, kalan);
        if (kalan <= 0) break;
    }
    sonuc.satirSayisi += cikti.sayi;
    t.CloseLink();
    if (!yazildi) {
        durumYaz(r, HarvesterMetinleri::DosyayaYazilamadi);
        return false;
    }
    if (!saglam) {
        durumYaz(r, HarvesterMetinleri::BaglantiKoptu);
        return false;
    }
    if (kalan > 0) {
        Cihaz satir = m_cihazlar.satir(r);
        satir.aciklama = HarvesterMetinleri::kayitKaldi(kalan);
        m_cihazlar.satirDegistir(r, satir);
        if (olayIsle) olayIsle();
        return false;
    }
    durumYaz(r, HarvesterMetinleri::AktarimTamamlandi, cikti.sayi > 0 ? 100 : -1);
    return true;
}

bool HareketAktarimi::yaz(Cikti& cikti, AktarimSonucu& sonuc) {
    const QByteArray bayt = Cp1254::encode(cikti.satirlar);
    const int adet = cikti.bekleyen;
    cikti.satirlar.clear();
    cikti.bekleyen = 0;
    bool tutuldu = true;
    // The batch is recorded as about to be written before its bytes go out, and as written after
    // (TeslimKaydi.h): a kill in between is recognised from the output file itself.
    const bool teslimKaydi = !m_a.yedekleriAl && !m_a.teslimDosyasi.isEmpty();
    if (teslimKaydi && adet > 0) {
        QString hata;
        if (!TeslimKaydi::niyetYaz(m_a.teslimDosyasi, cikti.cihazNo, cikti.anahtarlar, QFileInfo(m_a.kayitDosyasi).size(),
                                   bayt, &hata))
            qWarning("harvester: %s", qPrintable(hata));
    }
    // A batch without a line to write (records skipped) only moves the mark.
    for (const QString& yol : adet > 0 ? QStringList{m_a.yedekDosyasi, m_a.kayitDosyasi} : QStringList()) {
        const bool cikisDosyasi = yol == m_a.kayitDosyasi;
        QString hata;
        if (SatirDosyasi::ekle(yol, bayt, &hata, !cikisDosyasi)) {
            if (cikisDosyasi) sonuc.dosyayaYazilan += adet;
            continue;
        }
        cikti.dosyaHatasi = true;
        // Later batches of the run follow the first ones into the same recovery file.
        QString kurtarma = m_kurtarma.value(yol);
        if (kurtarma.isEmpty() || !SatirDosyasi::ekle(kurtarma, bayt, nullptr))
            kurtarma = SatirDosyasi::kurtar(yol, m_a.kurtarmaKlasoru, bayt);
        const bool ilkKez = !m_kurtarma.contains(yol) || m_kurtarma.value(yol) != kurtarma;
        if (kurtarma.isEmpty()) {
            sonuc.hatalar << QStringLiteral("%1. Satırlar hiçbir yere yazılamadı; kayıtlar cihazda yeni olarak kaldı.")
                                 .arg(hata);
            if (cikisDosyasi) tutuldu = false;
            continue;
        }
        m_kurtarma.insert(yol, kurtarma);
        if (ilkKez) sonuc.hatalar << QStringLiteral("%1. Satırlar %2 dosyasında saklandı.").arg(hata, kurtarma);
        if (!cikisDosyasi) continue;
        auto it = std::find_if(sonuc.kurtarilan.begin(), sonuc.kurtarilan.end(),
                               [&](const auto& k) { return k.first == kurtarma; });
        if (it == sonuc.kurtarilan.end())
            sonuc.kurtarilan.append({kurtarma, adet});
        else
            it->second += adet;
    }
    // Only now, with the lines flushed, is the batch marked as written (see TeslimKaydi.h).
    if (tutuldu && teslimKaydi) {
        QString hata;
        if (TeslimKaydi::yaz(m_a.teslimDosyasi, cikti.cihazNo, cikti.anahtarlar, cikti.isaret, &hata))
            cikti.yazilanIsaret = cikti.isaret;
        else if (cikti.isaretli)
            // The lines are safe, but without the mark the next run would bring them again.
            sonuc.hatalar << hata;
        else
            qWarning("harvester: %s", qPrintable(hata));   // the lines are safe; a kill now may repeat them
    }
    cikti.anahtarlar.clear();
    return tutuldu;
}
