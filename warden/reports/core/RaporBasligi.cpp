/*
 * Turns the INI-style header of a report script into a RaporBasligi. The bytes are decoded as
 * UTF-8, or as Windows-1254 when the UTF-8 decoder reports an error. coz then splits the text into
 * lower-cased sections and keys, and only the first value of each key in a section is kept.
 * Okuyucu reads typed values from one section, each with its own default. RaporBasligiCoz fills
 * the report fields from [rapor] and adds one NesneTanimi for each [nesne1]..[nesne20] section
 * that has both a name and a type.
 */
#include "RaporBasligi.h"

#include "Cp1254.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringDecoder>

namespace {

using Bolumler = QHash<QString, QHash<QString, QString>>;   // lower-case section -> lower-case key -> value

// The decoder's error flag decides for the whole buffer: one invalid UTF-8 sequence makes the
// entire text decode as Windows-1254 instead of keeping replacement characters.
QString metneCevir(const QByteArray& b) {
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString s = utf8(b);
    return utf8.hasError() ? Cp1254::decode(b) : s;
}

// Lines before the first section header are ignored. A key line needs an '=' after at least one
// character, so "=x" and lines without '=' are skipped. Lines starting with ';' are comments.
Bolumler coz(const QString& metin) {
    Bolumler b;
    QString bolum;
    bool bolumVar = false;
    for (QString satir : metin.split(QLatin1Char('\n'))) {
        satir = satir.trimmed();
        if (satir.startsWith(QLatin1Char('[')) && satir.endsWith(QLatin1Char(']'))) {
            // The name is trimmed and lower-cased, so "[ Rapor ]" and "[RAPOR]" both become
            // "rapor". A section that appears again merges into the earlier one.
            bolum = satir.mid(1, satir.size() - 2).trimmed().toLower();
            bolumVar = true;
            continue;
        }
        const int esit = satir.indexOf(QLatin1Char('='));
        if (!bolumVar || esit <= 0 || satir.startsWith(QLatin1Char(';'))) continue;
        const QString anahtar = satir.left(esit).trimmed().toLower();
        // Only the first '=' splits, so a value may itself contain '='. A later duplicate key in
        // the same section is ignored.
        if (!b[bolum].contains(anahtar)) b[bolum].insert(anahtar, satir.mid(esit + 1).trimmed());
    }
    return b;
}

// Okuyucu holds a reference to the section's hash, and key names are lower-cased to match what coz
// stored.
struct Okuyucu {
    const QHash<QString, QString>& k;
    bool var(const char* a) const { return k.contains(QString::fromLatin1(a).toLower()); }
    QString metin(const char* a, const QString& v) const { return k.value(QString::fromLatin1(a).toLower(), v); }
    // An absent key or text that is not a whole number gives the default; for example,
    // "RaporTipi=2x" gives 1.
    int sayi(const char* a, int v) const {
        bool ok = false;
        const int x = metin(a, QString()).toInt(&ok);
        return ok ? x : v;
    }
    // "true" and "false" are matched in any letter case. Otherwise any whole number counts, with
    // nonzero meaning true ("2" is true, "0" is false). Anything else, such as "yes", gives the
    // default.
    bool mantik(const char* a, bool v) const {
        const QString s = metin(a, QString()).toLower();
        if (s == QLatin1String("true")) return true;
        if (s == QLatin1String("false")) return false;
        bool ok = false;
        const int x = s.toInt(&ok);
        return ok ? x != 0 : v;
    }
};

} // namespace

// The match ignores letter case; any other text, including empty, is Bilinmiyor.
NesneTanimi::Tur NesneTanimi::tur() const {
    const QString t = tip.toLower();
    if (t == QLatin1String("textedit")) return TextEdit;
    if (t == QLatin1String("timeedit")) return TimeEdit;
    if (t == QLatin1String("dateedit")) return DateEdit;
    if (t == QLatin1String("checkbox")) return CheckBox;
    if (t == QLatin1String("checkcombobox")) return CheckComboBox;
    if (t == QLatin1String("imagecombobox")) return ImageComboBox;
    return Bilinmiyor;
}

// Each comma-separated pair splits at its last '='. For example, "Sabah=1,Gece=x,Aksam=2" gives
// (Sabah,1) and (Aksam,2). Pairs without '=' or with a number that is not whole are dropped.
QList<QPair<QString, int>> NesneTanimi::secenekler() const {
    QList<QPair<QString, int>> liste;
    for (const QString& cift : satirlar.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const int esit = cift.lastIndexOf(QLatin1Char('='));
        if (esit < 0) continue;
        bool ok = false;
        const int n = cift.mid(esit + 1).trimmed().toInt(&ok);
        if (ok) liste.append({cift.left(esit).trimmed(), n});
    }
    return liste;
}

// The part before the first '=' is the number and the part after it is the text. "3=Gece" gives 3,
// "Gece" and true; "5" gives 5, empty text and true. Both outputs are always written, so neither
// pointer may be null.
bool NesneTanimi::varsayilanDeger(int* deger, QString* metin) const {
    const int esit = varsayilan.indexOf(QLatin1Char('='));
    bool ok = false;
    *deger = (esit < 0 ? varsayilan : varsayilan.left(esit)).trimmed().toInt(&ok);
    *metin = esit < 0 ? QString() : varsayilan.mid(esit + 1).trimmed();
    return ok;
}

// Every ".php" is removed, wherever it is in the name: "Aylik.PHP.php" gives "Aylik", and
// "a.phpx.php" gives "ax".
QString RaporTabanAdi(const QString& dosyaAdi) {
    QString s = QFileInfo(dosyaAdi).fileName();
    static const QRegularExpression php(QStringLiteral("\\.php"), QRegularExpression::CaseInsensitiveOption);
    return s.remove(php);
}

RaporBasligi RaporBasligiCoz(const QByteArray& icerik, const QString& tabanAd) {
    const Bolumler b = coz(metneCevir(icerik));
    RaporBasligi r;
    const QHash<QString, QString> bos;
    // When there is no [rapor] section, the empty hash is read, so every report field takes its
    // default.
    const Okuyucu rapor{b.contains(QStringLiteral("rapor")) ? b[QStringLiteral("rapor")] : bos};
    r.baslik = rapor.metin("Baslik", tabanAd);
    // "Baslik=" with an empty value also falls back to the base name; baslikVar stays false in
    // that case.
    if (r.baslik.isEmpty()) r.baslik = tabanAd;
    r.raporTipi = rapor.sayi("RaporTipi", 1);
    r.durumGoster = rapor.mantik("DurumGoster", false);
    r.secimFormGenis = rapor.mantik("RaporSecimFormGenis", false);
    r.hesapla = rapor.mantik("Hesapla", false);
    r.raporNo = rapor.sayi("RaporNo", 0);
    r.baslikVar = !rapor.metin("Baslik", QString()).isEmpty();
    // Only nesne1..nesne20 are looked at. Gaps in the numbering are allowed, sira keeps n, and the
    // list follows section number order.
    for (int n = 1; n <= 20; ++n) {
        const QString ad = QStringLiteral("nesne%1").arg(n);
        if (!b.contains(ad)) continue;
        const Okuyucu o{b[ad]};
        // Only the presence of the keys is checked, so an empty NesneAdi still counts.
        if (!o.var("NesneAdi") || !o.var("NesneTipi")) continue;
        NesneTanimi t;
        t.sira = n;
        t.ad = o.metin("NesneAdi", QString());
        t.tip = o.metin("NesneTipi", QString());
        t.baslik = o.metin("NesneBasligi", QString());
        t.nesneLeft = o.sayi("NesneLeft", 488);
        // By default each object is placed 40 below the previous one: n=1 gives object top 97 and
        // label top 95, and n=3 gives 177 and 175.
        t.nesneTop = o.sayi("NesneTop", n * 40 + 57);
        t.nesneWidth = o.sayi("Nesnewidth", 161);
        t.nesneHeight = o.sayi("NesneHeight", 161);
        t.labelLeft = o.sayi("LabelLeft", 400);
        t.labelTop = o.sayi("LabelTop", n * 40 + 55);
        t.labelWidth = o.sayi("Labelwidth", 73);
        t.labelHeight = o.sayi("LabelHeight", 26);
        t.labelText = o.metin("LabelText", QString());
        t.itemSorgu = o.metin("ItemSorgu", QString());
        t.kodAlani = o.metin("KodAlani", QStringLiteral("ID"));
        t.aciklamaAlani = o.metin("AciklamaAlani", QStringLiteral("Adi"));
        t.sonucTipi = o.metin("NesneSonucTipi", QStringLiteral("text"));
        t.sonucAlani = o.metin("NesneSonucAlani", QStringLiteral("ogunler")).left(40);
        t.satirlar = o.metin("Satirlar", QString());
        t.degerTipi = o.metin("DegerTipi", QStringLiteral("smallint"));
        t.varsayilan = o.metin("Varsayilan", QString());
        r.nesneler.append(t);
    }
    return r;
}

RaporBasligi RaporBasligiOku(const QString& dosya) {
    QFile f(dosya);
    QByteArray icerik;
    // A file that cannot be opened gives empty content. The header then takes all defaults, and
    // the title is the base name. Header lines beyond the first 256 KiB are not seen.
    if (f.open(QIODevice::ReadOnly)) icerik = f.read(256 * 1024);   // the header is at the top
    return RaporBasligiCoz(icerik, RaporTabanAdi(dosya));
}
