/*
 * Minute arithmetic for one attendance day, with no database access. Shift options, pass pairs,
 * part-day leaves and payroll bands are moved by whole days (1440 minutes) onto one timeline that
 * starts at the window's day. Midnight crossings then become plain integer comparisons. Late
 * arrival, early leave and the band totals are computed on that timeline.
 */
#include "GunKurallari.h"

#include "RaporSaat.h"

#include <algorithm>

QString TamGunIzin::durum() const {
    QString s = ad;
    if (!aciklama.isEmpty()) s += QStringLiteral(" (") + aciklama + QLatin1Char(')');
    return s;
}

namespace GunKurallari {

QString kes(const QString& s, int n) { return s.left(n); }

bool secenekleriDuzenle(QList<VardiyaSecenegi>& secenekler) {
    if (secenekler.isEmpty()) return false;
    // The first option's vardiyaGun decides for the whole list; in a previous-day list, each day-0
    // option is moved a full day forward.
    const bool oncekiGun = secenekler.first().vardiyaGun == 1;
    for (VardiyaSecenegi& s : secenekler) {
        if (oncekiGun && s.vardiyaGun == 0) {
            for (int* v : {&s.basla, &s.bitis, &s.girisSaati, &s.cikisSaati, &s.gecGelme, &s.erkenCikma}) *v += 1440;
        }
        // The earliest entry is never earlier than the shift start.
        if (s.basla > s.enErkenGiris) s.enErkenGiris = s.basla;
        // A shift crossing midnight ends the next day: basla 1320 (22:00) with bitis 360 (06:00)
        // gives bitis 1800.
        if (s.basla > s.bitis) s.bitis += 1440;
        // Entry times before the shift start belong to the next day, so entry, exit and both
        // tolerances move together.
        if (s.basla > s.girisSaati) {
            for (int* v : {&s.girisSaati, &s.cikisSaati, &s.gecGelme, &s.erkenCikma}) *v += 1440;
        }
        // The tolerances and the exit are kept after the entry time: entry 1380 with exit 420
        // gives exit 1860.
        if (s.girisSaati > s.gecGelme) s.gecGelme += 1440;
        if (s.girisSaati > s.erkenCikma) s.erkenCikma += 1440;
        if (s.girisSaati > s.cikisSaati) s.cikisSaati += 1440;
    }
    return oncekiGun;
}

GunGecisi gecis(int girisDk, int cikisDk, bool ikinci, int girisCihaz, int cikisCihaz, int girisMud, int cikisMud) {
    GunGecisi g;
    g.girisCihazId = girisCihaz;
    g.cikisCihazId = cikisCihaz;
    g.girisMudahale = girisMud;
    g.cikisMudahale = cikisMud;
    // Rows of the second statement lie one day later on the timeline.
    g.giris = girisDk + (ikinci ? 1440 : 0);
    g.cikis = cikisDk + (ikinci ? 1440 : 0);
    // A negative exit marks a missing one and stays as it is; any other exit before the entry is
    // taken to be on the next day.
    if (g.cikis >= 0 && g.cikis < g.giris) g.cikis += 1440;
    return g;
}

const VardiyaSecenegi& secenekSec(const QList<VardiyaSecenegi>& secenekler, int e) {
    // The list must not be empty; gunuHesapla returns before this when there are no options. A
    // single option is returned whatever e is.
    if (secenekler.size() > 1) {
        for (const VardiyaSecenegi& s : secenekler)
            if (s.basla <= e && e < s.bitis) return s;
    }
    return secenekler.first();
}

HamAralik araligiDuzenle(HamAralik a, bool ikinci, int secilenEnErkenGiris) {
    if (a.basla > a.bitis) a.bitis += 1440;
    if (ikinci) {
        a.basla += 1440;
        a.bitis += 1440;
    }
    // When the chosen option's earliest entry falls on the next day (1440 or more), the window
    // starts a day later, and leaves and bands move with it.
    if (secilenEnErkenGiris >= 1440) {
        a.basla += 1440;
        a.bitis += 1440;
    }
    return a;
}

GecErken gecErken(const QList<GunGecisi>& gecisler, const VardiyaSecenegi& s, const QList<HamAralik>& izinler) {
    GecErken r;
    if (gecisler.isEmpty()) return r;
    // e is the earliest start and l the latest end over all pairs; bas and son fall back to the
    // other side of a pair with a missing side.
    int e = gecisler.first().bas(), l = gecisler.first().son();
    for (const GunGecisi& g : gecisler) {
        e = std::min(e, g.bas());
        l = std::max(l, g.son());
    }
    // With girisSaati 480 and gecGelme 490, e 500 gives gec 20 and e 490 gives 0;
    // gecErkenHesaplama 1 turns both amounts off.
    r.gec = (e <= s.gecGelme || s.gecErkenHesaplama == 1) ? 0 : e - s.girisSaati;
    r.erken = (l >= s.erkenCikma || s.gecErkenHesaplama == 1) ? 0 : s.cikisSaati - l;
    if (!izinler.isEmpty()) {
        const HamAralik& ilk = izinler.first();
        // A leave that starts before the first pass and no later than the late limit covers the
        // lateness; only the arrival after the leave's end counts.
        if (e > ilk.basla && ilk.basla <= s.gecGelme) r.gec = e > ilk.bitis ? e - ilk.bitis : 0;
        const HamAralik& son = izinler.last();
        // Likewise, a leave that runs to or past the early-leave limit and ends after the last
        // pass leaves only the gap from the last pass to the leave's start.
        if (son.bitis > l && son.bitis >= s.erkenCikma) r.erken = son.basla > l ? son.basla - l : 0;
    }
    // A missing first entry or last exit (negative) gives no late or early amount.
    if (gecisler.first().giris < 0) r.gec = 0;
    if (gecisler.last().cikis < 0) r.erken = 0;
    return r;
}

BantToplami bantlar(const QList<GunGecisi>& gecisler, const QList<HamAralik>& bantListesi) {
    BantToplami t;
    for (const HamAralik& b : bantListesi) {
        int miktar = 0;
        for (const GunGecisi& g : gecisler) {
            // Pairs missing a side (a value of 0 or less) add no time to any band.
            if (g.giris <= 0 || g.cikis <= 0) continue;
            const int bas = std::max(g.giris, b.basla), son = std::min(g.cikis, b.bitis);
            if (son > bas) miktar += son - bas;
        }
        // Overlap 100 with min 30 and ekle 15 gives 115; overlap 30 with min 30 gives 0, since the
        // overlap must exceed min. max is not used here.
        miktar = miktar > b.min ? miktar + b.ekle : 0;
        (b.bordroTipi == 5 ? t.fazlaMesai : t.normalCalisma) += miktar;
    }
    return t;
}

} // namespace GunKurallari
