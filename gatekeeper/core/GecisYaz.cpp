// The writers of a decision and the terminal feedback they start.
#include "GecisMotoruIc.h"

#include "core/Clock.h"

#include <QThreadPool>

using namespace GecisSorgulari;

namespace {
// Column widths of the log table: longer texts are cut so that the row is still written.
constexpr int LogKartNoGenislik = 15;
// Log rows keep up to 30 characters of the name.
constexpr int LogIsimGenislik = 30;
// Visitor movement rows keep up to 20 characters of the card, where log rows keep 15.
constexpr int ZiyaretciKartNoGenislik = 20;

// A text column value: at most `genislik` characters, an empty text (not NULL) when there is none.
QString sutun(const QString& s, int genislik) {
    // A null text becomes "" so the column gets an empty value and not NULL; e.g. an 18-character
    // card is cut to 15 for the log.
    return s.isNull() ? QStringLiteral("") : s.left(genislik);
}

// Parts shared by every writer. gecisDurumu uses the same 1 (granted) or 2 (refused) that the rows
// carry.
void sonucDoldur(GecisSonucu& s, int kod, bool izinli, const QString& kartNo, const QString& isim) {
    s.karar = true;
    s.kod = kod;
    s.izinli = izinli;
    s.gecisDurumu = izinli ? 1 : 2;
    s.kartNo = kartNo;
    s.isim = isim;
}
} // namespace

// Queues the movement row only when granted or when refused ones are kept, and the log row always.
// It then fills d.sonuc. The bind order must match the HareketYaz columns.
void GecisMotoru::Ic::PersonelGecisYaz(Durum& d, int personelId, const QString& kartNo, const QString& isim,
                                       int kod, int planId, int planTip, bool izinli) {
    const int durum = izinli ? 1 : 2;
    if (izinli || ayarlar.izinsizleriKaydet())
        komut(HareketYaz, {personelId, d.tarihMetni, d.saatMetni, durum, d.cihazNo, d.kapiGrup, d.yon, planTip,
                           planId, kod, d.indeks});
    // Only granted passes set the flag, to yon % 2: yon 1 gives 1, yon 2 gives 0.
    if (ayarlar.dolulukKontrol && izinli) komut(DolulukYaz, {d.yon % 2, d.kapiGrup});
    komut(LogYaz, {sutun(kartNo, LogKartNoGenislik), sutun(isim, LogIsimGenislik), d.tarihMetni, d.saatMetni,
                   d.kapiGrup, d.cihazNo, durum, kod, d.yon, d.indeks});

    GecisSonucu& s = d.sonuc;
    sonucDoldur(s, kod, izinli, kartNo, isim);
    s.planTip = planTip;
    s.planId = planId;
    s.personelId = personelId;
    s.yon = d.yon;
    s.kapiGrupId = d.kapiGrup;
    s.gecisTipi = d.indeks;
}

void GecisMotoru::Ic::ZiyaretciGecisYaz(Durum& d, int ziyaretId, const QString& isim, int kod, bool izinli) {
    const int durum = izinli ? 1 : 2;
    if (izinli || ayarlar.izinsizleriKaydet())
        komut(ZiyaretciHareketYaz, {ziyaretId, sutun(d.kartMetni, ZiyaretciKartNoGenislik), d.tarihMetni,
                                    d.saatMetni, durum, d.cihazNo, d.kapiGrup, kod, d.yon});
    komut(ZiyaretciLogYaz, {sutun(d.kartMetni, LogKartNoGenislik), sutun(isim, LogIsimGenislik), d.tarihMetni,
                            d.saatMetni, d.cihazNo, durum, kod, d.kapiGrup, d.yon});

    GecisSonucu& s = d.sonuc;
    sonucDoldur(s, kod, izinli, d.kartMetni, isim);
    s.ziyaretci = true;
    s.ziyaretId = ziyaretId;
    s.planId = -1;
    s.yon = d.yon;
    s.kapiGrupId = d.kapiGrup;
    s.gecisTipi = GecisTipi::Kart;
}

// Writes only a log row, with no movement row. The pass is always refused, and has no direction or
// door group (0 and -1).
void GecisMotoru::Ic::KartsizGecisYaz(Durum& d, const QString& isim, int kod) {
    komut(KartsizLogYaz,
          {sutun(d.kartMetni, LogKartNoGenislik), sutun(isim, LogIsimGenislik), d.tarihMetni, d.saatMetni,
           d.cihazNo, kod});
    GecisSonucu& s = d.sonuc;
    sonucDoldur(s, kod, false, d.kartMetni, isim);
    s.kartsiz = true;
    s.planId = -1;
    s.yon = 0;
    s.kapiGrupId = -1;
    s.gecisTipi = d.indeks;
}

// The screen lines go into the result even when the terminal has no registered target. The task
// copies the target, the lines and the settings, so it depends neither on d nor on later changes
// to ayarlar.
void GecisMotoru::Ic::CihazaGonder(Durum& d, bool izinli, const QString& kartNo, const QString& isim) {
    d.sonuc.ekranSatirlari = GecisMotoru::ekranSatirlari(izinli, kartNo, isim);
    const auto it = hedefler.find(d.cihazNo);
    if (it == hedefler.end() || !it->second) return;

    std::shared_ptr<TerminalFeedback> hedef = it->second;
    const QStringList satirlar = d.sonuc.ekranSatirlari;
    const GecisAyarlari a = ayarlar;
    QThreadPool* h = &havuz;
    GecikmeliIsler* e = &ekranlar;
    havuz.start([hedef, satirlar, izinli, a, h, e] {
        if (izinli) {
            hedef->unlock(1, a.tetikSuresi);
            hedef->playVoice(a.izinliSesi);
            hedef->SonGecisZamani.store(Clock::current().now().toMSecsSinceEpoch());
        } else {
            hedef->playVoice(a.izinsizSesi);
            hedef->displayClear();
        }
        // A terminal that cannot show text lines stops here, after the relay and the voice were
        // already handled.
        if (hedef->displayTest(1) != 0) return;
        hedef->displayClear();
        for (int satir = 0; satir < satirlar.size(); ++satir) hedef->displayWrite(satir, 0, satirlar[satir]);
        if (a.ekranBeklemeMs <= 0) {
            hedef->displayRestore(1);
            return;
        }
        // After ekranBeklemeMs the restore runs as another pool task, and the lines stay shown
        // until then.
        e->ekle(a.ekranBeklemeMs, [hedef, h] { h->start([hedef] { hedef->displayRestore(1); }); });
    });
}
