/*
 * Turns a Format template into a list of pieces and renders one record as a line from it.
 * FormatDuzenle groups runs of equal characters: a run of a field letter becomes one piece with a
 * width, and a run of other characters becomes one literal piece. It then settles the widths and
 * checks the required letters, leaving the result as the default line when the template is too
 * short or incomplete. SatirHazirla either builds the fixed default line or walks the pieces in
 * order, formatting each field to its width.
 */
#include "SatirSablonu.h"

#include <algorithm>

namespace {

// A longer literal run is cut to this many characters, though it stays one piece.
constexpr int kEnUzunMetin = 15;

// T, % and @ have no value here; they and & reach the zero-filling default case of SatirHazirla.
bool alanHarfiMi(QChar c) {
    static const QString harfler = QStringLiteral("#YAGSDNX$T%&@");
    return harfler.contains(c);
}

// Year: a run of 1, 2 or 4 keeps its length, any other run gives 4; the other date and time
// fields are always two digits; the rest take their run length.
int genislikAyarla(QChar harf, int uzunluk) {
    if (harf == u'Y') return (uzunluk == 1 || uzunluk == 2 || uzunluk == 4) ? uzunluk : 4;
    if (QStringLiteral("AGSDN").contains(harf)) return 2;
    return uzunluk;
}

QString solaSifir(const QString& s, int genislik) {
    // A longer text keeps its rightmost characters: enrolment number 1234567 at width 6 gives
    // "234567".
    if (s.size() >= genislik) return s.right(genislik);
    return QString(genislik - s.size(), u'0') + s;
}

// value modulo 10^width, zero-padded to width.
QString sayiAlani(qint64 deger, int genislik) {
    const bool eksi = deger < 0;
    // -(deger + 1) fits in qint64 even for the smallest value, and the +1 is then done unsigned;
    // -5 gives 4, then 5.
    quint64 mutlak = eksi ? quint64(-(deger + 1)) + 1 : quint64(deger);
    // From width 19 on, no remainder is taken, so the divisor never passes 10^18; the digits are
    // only padded.
    if (genislik < 19) {
        quint64 bolen = 1;
        for (int i = 0; i < genislik; ++i) bolen *= 10;
        mutlak %= bolen;
    }
    QString rakamlar = QString::number(mutlak);
    if (rakamlar.size() < genislik) rakamlar.prepend(QString(genislik - rakamlar.size(), u'0'));
    // A sign is shown only for a non-zero remainder, and it widens the field by one: year 2026 at
    // width 2 gives "26", -100 at width 2 gives "00".
    return eksi && mutlak != 0 ? QStringLiteral("-") + rakamlar : rakamlar;
}

// printf "%n.nd": at least n digits.
QString sayiAlaniEnAz(qint64 deger, int enAz) {
    // Nothing is cut here, unlike sayiAlani: 2026 at enAz 2 stays "2026", and 7 gives "07".
    QString rakamlar = QString::number(deger < 0 ? -deger : deger);
    if (rakamlar.size() < enAz) rakamlar.prepend(QString(enAz - rakamlar.size(), u'0'));
    return deger < 0 ? QStringLiteral("-") + rakamlar : rakamlar;
}

} // namespace

SatirSablonu FormatDuzenle(const QString& format) {
    SatirSablonu s;
    const QString f = format.trimmed();
    // The returned s still has varsayilan true, so the default line is used.
    if (f.size() < 5) return s;

    QList<SablonParcasi> parcalar;
    QList<int> uzunluklar;
    for (const QChar c : f) {
        // Literal characters all carry the null letter, so adjacent ones join one piece, e.g. "XX
        // ######## " gives X (2), " " (1), # (8), " " (1).
        const QChar harf = alanHarfiMi(c) ? c : QChar();
        if (!parcalar.isEmpty() && parcalar.last().harf == harf) {
            ++uzunluklar.last();
            if (harf.isNull() && parcalar.last().metin.size() < kEnUzunMetin) parcalar.last().metin += c;
            continue;
        }
        parcalar.append(SablonParcasi{harf, 0, harf.isNull() ? QString(c) : QString()});
        uzunluklar.append(1);
    }
    // Literal pieces keep width 0; SatirHazirla prints their text instead.
    for (int i = 0; i < parcalar.size(); ++i)
        if (!parcalar[i].harf.isNull()) parcalar[i].genislik = genislikAyarla(parcalar[i].harf, uzunluklar[i]);

    // These letters take the width of their last run everywhere.
    for (const QChar harf : {u'#', u'$', u'&', u'@'}) {
        // son stays -1 only when the letter is absent, and then no piece is changed; "## x ####"
        // gives both # runs width 4.
        int son = -1;
        for (const SablonParcasi& p : parcalar)
            if (p.harf == harf) son = p.genislik;
        for (SablonParcasi& p : parcalar)
            if (p.harf == harf) p.genislik = son;
    }

    // A missing one returns s unchanged, i.e. the default line; X, N, $ and the zero letters are
    // optional.
    for (const QChar gerekli : {u'#', u'Y', u'A', u'G', u'S', u'D'}) {
        const bool var = std::any_of(parcalar.cbegin(), parcalar.cend(),
                                     [gerekli](const SablonParcasi& p) { return p.harf == gerekli; });
        if (!var) return s;
    }
    s.varsayilan = false;
    s.parcalar = parcalar;
    return s;
}

QString SatirHazirla(const SatirSablonu& sablon, const HareketBilgisi& h) {
    const QString kayitNo = QString::number(h.kayitNo);
    // Terminal number at least three digits, the last six digits of the enrolment number, the
    // direction text as it is, then date and time: terminal 1, number 4711 start "001,004711,".
    if (sablon.varsayilan) {
        return QStringLiteral("%1,%2,%3,%4/%5/%6,%7:%8:%9")
            .arg(sayiAlaniEnAz(h.cihazNo, 3), solaSifir(kayitNo, 6), h.yon, sayiAlaniEnAz(h.yil, 4),
                 sayiAlaniEnAz(h.ay, 2), sayiAlaniEnAz(h.gun, 2), sayiAlaniEnAz(h.saat, 2), sayiAlaniEnAz(h.dakika, 2),
                 sayiAlaniEnAz(h.saniye, 2));
    }
    QString satir;
    for (const SablonParcasi& p : sablon.parcalar) {
        switch (p.harf.unicode()) {
        // A null QChar has code 0, which marks literal text.
        case 0: satir += p.metin; break;
        case u'#': satir += solaSifir(kayitNo, p.genislik); break;
        case u'Y': satir += sayiAlani(h.yil, p.genislik); break;
        case u'A': satir += sayiAlani(h.ay, p.genislik); break;
        case u'G': satir += sayiAlani(h.gun, p.genislik); break;
        case u'S': satir += sayiAlani(h.saat, p.genislik); break;
        case u'D': satir += sayiAlani(h.dakika, p.genislik); break;
        case u'N': satir += sayiAlani(h.saniye, p.genislik); break;
        case u'X': satir += sayiAlani(h.cihazNo, p.genislik); break;
        // The direction text is cut or zero-padded on the left like a number: "ÇIKIŞ" at width 3
        // gives "KIŞ".
        case u'$': satir += solaSifir(h.yon, p.genislik); break;
        default: satir += QString(p.genislik, u'0'); break;
        }
    }
    return satir;
}
