#include "HareketAktarimi.h"

#include "CardTerminal.h"
#include "CihazTablosu.h"
#include "Cp1254.h"
#include "HarvesterMetinleri.h"
#include "SatirDosyasi.h"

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
    QString satirlar;
    int sayi = 0;
};

HareketAktarimi::HareketAktarimi(CardTerminal& terminal, CihazTablosu& cihazlar, AktarimAyarlari ayarlar)
    : m_t(terminal), m_cihazlar(cihazlar), m_a(std::move(ayarlar)) {}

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
    m_t.CloseLink();
    m_cihazlar.durumlariSifirla(false);

    // Both files exist after a run, as the reader expects, even when no line came.
    for (const QString& yol : {m_a.kayitDosyasi, m_a.yedekDosyasi}) {
        QString hata;
        if (!SatirDosyasi::yoksaOlustur(yol, &hata)) sonuc.hatalar << hata;
    }

    m_cihazlar.durumlariSifirla(true);
    QList<int> secilenler;
    for (int r = 0; r < m_cihazlar.rowCount(); ++r)
        if (m_cihazlar.satir(r).isaret == 1) secilenler << r;
    if (secilenler.isEmpty()) {
        sonuc.cihazSecilmedi = true;
        return sonuc;
    }

    m_durdur = false;
    for (const int r : secilenler) {
        if (m_durdur) {
            durumYaz(r, HarvesterMetinleri::AktarimDurduruldu);
            ++sonuc.basarisizCihaz;
            sonuc.cihazlar.append({r, 0});
            continue;
        }
        Cikti cikti;
        if (!terminaliAktar(r, cikti, sonuc)) ++sonuc.basarisizCihaz;
        sonuc.cihazlar.append({r, cikti.sayi});
        const int hataSayisi = sonuc.hatalar.size();
        yaz(cikti.satirlar, sonuc);
        if (sonuc.hatalar.size() != hataSayisi) {
            durumYaz(r, HarvesterMetinleri::DosyayaYazilamadi);
            ++sonuc.basarisizCihaz;
        }
    }
    return sonuc;
}

bool HareketAktarimi::terminaliAktar(int r, Cikti& cikti, AktarimSonucu& sonuc) {
    const Cihaz c = m_cihazlar.satir(r);
    const int m = c.makineNo;
    durumYaz(r, HarvesterMetinleri::BaglantiKuruluyor);
    if (!cihazaBaglan(m_t, c)) {
        durumYaz(r, HarvesterMetinleri::BaglantiKurulamadi);
        return false;
    }
    durumYaz(r, HarvesterMetinleri::BilgilerAktariliyor);

    bool filtre = false;
    int alt = 0, ust = kUstSinirYok;
    if (m_a.yedekleriAl) {
        const int g1 = gunNo(m_a.baslangic), g2 = gunNo(m_a.bitis);
        filtre = g1 > kAltSinir || g2 > kAltSinir;
        alt = g1 < kAltSinir ? 0 : g1;
        ust = g2 < kAltSinir ? kUstSinirYok : g2;
    }

    m_t.setNewOnly(!m_a.yedekleriAl);
    int kayitSayisi = 0;
    if (!m_t.QueryLogCount(m, m_a.yedekleriAl ? 8 : 6, kayitSayisi) || kayitSayisi < 1) kayitSayisi = 1;
    bool saglam = m_t.LoadLogs(m);

    const QString giris = m_a.girisStr, cikis = m_a.cikisStr;
    HareketBilgisi h;
    h.cihazNo = c.cihazNo;
    int sayac = 0, ilerleme = 0;
    int tm, kayitNo, em, dogrulama, y, ay, g, s, d, sn;
    // A stop request does not end this loop: the records of a batch the terminal has already sent
    // are no longer new there, so the download runs to its end and the stop takes the next terminal.
    while (saglam && m_t.FetchLog(m, tm, kayitNo, em, dogrulama, y, ay, g, s, d, sn)) {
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
        h.kayitNo = quint32(kayitNo);
        h.yon = cikisMi ? cikis : giris;
        h.yil = y, h.ay = ay, h.gun = g, h.saat = s, h.dakika = d, h.saniye = sn;
        cikti.satirlar += SatirHazirla(m_a.sablon, h);
        cikti.satirlar += QLatin1String("\r\n");
        ++sayac;
        const int yeni = std::min(100, int(std::lround(double(sayac) / kayitSayisi * 100)));
        if (yeni != ilerleme) {
            ilerleme = yeni;
            durumYaz(r, nullptr, ilerleme);
        }
    }
    sonuc.satirSayisi += sayac;
    cikti.sayi = sayac;
    // The end of the list and a broken link look alike; a terminal still answering tells them apart.
    int kalan = 0;
    if (saglam) saglam = m_t.QueryLogCount(m, 6, kalan);
    m_t.CloseLink();
    if (!saglam) {
        durumYaz(r, HarvesterMetinleri::BaglantiKoptu);
        return false;
    }
    durumYaz(r, HarvesterMetinleri::AktarimTamamlandi, sayac > 0 ? 100 : -1);
    return true;
}

void HareketAktarimi::yaz(const QString& satirlar, AktarimSonucu& sonuc) {
    if (satirlar.isEmpty()) return;
    const QByteArray bayt = Cp1254::encode(satirlar);
    for (const QString& yol : {m_a.kayitDosyasi, m_a.yedekDosyasi}) {
        QString hata;
        if (SatirDosyasi::ekle(yol, bayt, &hata)) continue;
        const QString kurtarma = SatirDosyasi::kurtar(yol, m_a.kurtarmaKlasoru, bayt);
        sonuc.hatalar << (kurtarma.isEmpty()
                              ? QStringLiteral("%1. Satırlar hiçbir yere yazılamadı.").arg(hata)
                              : QStringLiteral("%1. Satırlar %2 dosyasında saklandı.").arg(hata, kurtarma));
    }
}
