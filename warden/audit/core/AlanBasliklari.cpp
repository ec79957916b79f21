/*
 * Turns table and field names into the captions users know from the windows. tablo() handles the
 * other-code tables by the login state's titles, then a fixed list, and falls back to the name
 * itself. alan() tries, in order, the personnel sub-section fields, a per-table caption map, the
 * shared field captions, and finally splits the raw name into words. All lookups ignore case.
 */
#include "AlanBasliklari.h"

#include "GirisDurumu.h"
#include "GrupYetkileri.h"
#include "ProgramYetkileri.h"

#include <QHash>
#include <iterator>

namespace AlanBasliklari {

namespace {

struct Baslik {
    const char* ad;
    const char* baslik;
};

// The windows that write each table, by the names their users know them by.
const Baslik kTablolar[] = {
    {"personel", "Personel Kartları"},
    {"access_cihazlar", "Cihaz Tanımları"},
    {"access_kapi_gruplari", "Kapı Tanımları"},
    {"access_kapi_yetkileri", "Grup Yetkilendirme Ayarları"},
    {"access_gunler", "Grup Yetkilendirme Günleri"},
    {"access_gun_detay", "Grup Yetkilendirme Saatleri"},
    {"access_ozel_izinler", "Özel İzinler"},
    {"access_hareketler", "Personel Hareketleri"},
    {"ziyaretler", "Ziyaretçi Kayıt"},
    {"kartlar", "Kart Tanımları"},
    {"ziyaretci_gecisyetkileri", "Ziyaretçi Cihaz İzinleri"},
    {"ziyaretci_hareket", "Ziyaretçi Hareketleri"},
    {"kullanicilar", "Kullanıcı Ayarları"},
    {"yetki_program", "Program Yetki Düzeyleri"},
    {"yetki_personel", "Personel Grup Bazında Yetki Düzeyleri"},
    {"kullanicigrupyetkileri", "Kullanıcı Grup Yetkileri"},
    {"sirketler", "Şirket Tanımları"},
    {"departmanlar", "Departman Tanımları"},
    {"bolumler", "Bölüm Tanımları"},
    {"genel_ayarlar", "Genel Ayarlar"},
    {"cihaz_personel", "Cihaz Personel Kayıtları"},
    {"zamanlanmis_raporlar", "Zamanlanmış Görevler"},
    {"mola_kapi_yetkileri", "Mola Takip Kapıları"},
    {"mola_planlari", "Mola Planları"},
    {"mola_gunluk_planlar", "Mola Günlük Planları"},
    {"mola_gunluk_plan_ayrintilar", "Mola Hesap Ayrıntıları"},
    {"mola_gunluk_mola", "Mola Saatleri"},
};

// Field captions shared by every table ("id" is the "Kod" of the definition grids).
const Baslik kOrtak[] = {
    {"id", "Kod"},
    {"kartno", "Kart No"},
    {"adi", "Adı"},
    {"soyadi", "Soyadı"},
    {"cihazno", "Cihaz"},
    {"cihazid", "Cihaz"},
    {"personelid", "Personel"},
    {"ziyaretid", "Ziyaret No"},
    {"kapiid", "Kapı"},
    {"tarih", "Tarih"},
    {"saat", "Saat"},
    {"tarihinden", "Tarihinden"},
    {"tarihine", "Tarihine"},
    {"baslasaat", "Başla"},
    {"bitissaat", "Bitiş"},
    {"basla", "Başla"},
    {"bitis", "Bitiş"},
    {"adet", "Adet"},
    {"izindurum", "İzin Durumu"},
    {"parmakyetki", "Parmak izi"},
    {"kartyetki", "Kart"},
    {"sifreyetki", "Şifre"},
    {"tamyetkili", "Tam Yetkili"},
    {"yetkiadi", "Yetki Adı"},
    {"grupid", "Grup"},
    {"gruptipi", "Grup Tipi"},
    {"mesaj", "Mesaj"},
    {"aciklama", "Açıklama"},
    {"durum", "Durumu"},
    {"pazartesi", "Pazartesi"},
    {"sali", "Salı"},
    {"carsamba", "Çarşamba"},
    {"persembe", "Perşembe"},
    {"cuma", "Cuma"},
    {"cumartesi", "Cumartesi"},
    {"pazar", "Pazar"},
};

struct TabloAlani {
    const char* tablo;
    const char* alan;
    const char* baslik;
};

// Captions a table's own window gives a field, where they differ from the shared ones.
const TabloAlani kTabloAlanlari[] = {
    {"personel", "id", "Personel No"},
    {"personel", "kartno2", "Diğer Kart No"},
    {"personel", "sicilno", "Sicili No"},
    {"personel", "unvani", "Ünvanı"},
    {"personel", "giristarihi", "İşe Giriş Tarihi"},
    {"personel", "cikistarihi", "İşten Ayrılma Tarihi"},
    {"personel", "kurum", "Kurum"},
    {"personel", "departman", "Departman"},
    {"personel", "bolum", "Bölüm"},
    {"personel", "tckimlikno", "TC Kimlik No"},
    {"personel", "vergino", "Vergi No"},
    {"personel", "vergidairesi", "Vergi Dairesi"},
    {"personel", "babaadi", "Baba Adı"},
    {"personel", "anaadi", "Ana Adı"},
    {"personel", "sigortano", "Sigorta No"},
    {"personel", "dogumtarihi", "Doğum Tarihi"},
    {"personel", "dogumyeri", "Doğum Yeri"},
    {"personel", "telefonno", "Telefon No"},
    {"personel", "ceptelno", "Cep Telefon No"},
    {"personel", "faxno", "Faks No"},
    {"personel", "emailadresi", "EMail Adresi"},
    {"personel", "adresi", "Adresi"},
    {"personel", "adres_il", "İl"},
    {"personel", "adres_ilce", "İlçe"},
    {"personel", "cinsiyeti", "Cinsiyeti"},
    {"personel", "medenidurumu", "Medeni Durumu"},
    {"personel", "cocuksayisi", "Çocuk Sayısı"},
    {"personel", "bakimigereklikisisayisi", "Diğer (Ebeveyn vs.)"},
    {"personel", "ogrenimdurumu", "Öğrenim Durumu"},
    {"access_cihazlar", "cihazno", "Chz.No"},
    {"access_cihazlar", "adi", "Cihaz Adı"},
    {"access_cihazlar", "kapigrupid", "Kapı Grubu"},
    {"access_cihazlar", "giriscikisdurum", "Giriş/Çıkış"},
    {"access_cihazlar", "ipadres", "IP Adres"},
    {"access_cihazlar", "ipport", "Port"},
    {"access_cihazlar", "parola", "Parola"},
    {"access_cihazlar", "durum", "Durum"},
    {"access_cihazlar", "secim", "Aktif"},
    {"access_cihazlar", "yasakla", "Yasakla"},
    {"access_kapi_gruplari", "kapiadi", "Adı"},
    {"access_kapi_gruplari", "dolulukkontrol", "Doluluk Kontrol"},
    {"access_kapi_gruplari", "dolumu", "Kapı Dolu"},
    {"ziyaretler", "id", "Z.No"},
    {"ziyaretler", "ziyaretciadi", "Ziyaretçi Adı"},
    {"ziyaretler", "kimlikno", "Kimlik No"},
    {"ziyaretler", "plakano", "Plaka No"},
    {"ziyaretler", "ziyaretcifirma", "Ziyaretçi Firma Adı"},
    {"ziyaretler", "telefon", "Telefon"},
    {"ziyaretler", "ziyaretcisayisi", "Ziyaretçi Sayısı"},
    {"ziyaretler", "basla", "Ziyaret Başlangıcı"},
    {"ziyaretler", "bitis", "Ziyaret Bitişi"},
    {"ziyaretler", "ziyaretedilen", "Ziyaret Edilen"},
    {"ziyaretler", "ziyaretedilenfirma", "Ziyaret Edilen Firma"},
    {"ziyaretler", "ziyaretedilendepartman", "Ziyaret Edilen Departman"},
    {"ziyaretler", "cikisdurum", "Durumu"},
    {"ziyaretler", "kartiade", "Kart İade"},
    {"ziyaretci_gecisyetkileri", "izindurum", "İzin ver"},
    {"ziyaretci_hareket", "giriscikis", "Gir/Çık. Durum"},
    {"kullanicilar", "adi", "Kullanıcı Adı"},
    {"kullanicilar", "mailadres", "Mail Adresi"},
    {"kullanicilar", "programyetkisi", "Program Kullanım Yetkisi"},
    {"kullanicilar", "gruplaratamyetkili", "Gruplara Tam Yetkili"},
    {"kullanicilar", "yetkigruplamatipi", "Yetki Gruplama Tipi"},
    {"kullanicigrupyetkileri", "kullaniciid", "Kullanıcı"},
    {"kullanicigrupyetkileri", "yetkiid", "Yetki"},
    {"genel_ayarlar", "alan", "Ayar"},
    {"genel_ayarlar", "degerstr", "Değer"},
    {"genel_ayarlar", "degerint", "Değer"},
    {"zamanlanmis_raporlar", "raporadi", "Rapor Adı"},
};

// Keys are "table.field" in lower case, so "Personel"/"KartNo2" and "personel"/"kartno2" hit the
// same entry.
QString anahtar(const QString& tablo, const QString& alan) { return tablo.toLower() + QLatin1Char('.') + alan.toLower(); }

const QHash<QString, QString>& tabloAlanlari() {
    // The map is built once on first use.
    static const QHash<QString, QString> h = [] {
        QHash<QString, QString> x;
        for (const TabloAlani& t : kTabloAlanlari)
            x.insert(anahtar(QLatin1String(t.tablo), QLatin1String(t.alan)), QString::fromUtf8(t.baslik));
        // The level screens' boxes.
        for (const ProgramYetkiTanimi& p : programYetkiTanimlari())
            if (*p.baslik) x.insert(anahtar(QStringLiteral("yetki_program"), QLatin1String(p.kolon)), QString::fromUtf8(p.baslik));
        for (const SeviyeKolonu& s : seviyeKolonTanimlari())
            if (s.baslik) x.insert(anahtar(QStringLiteral("yetki_personel"), QLatin1String(s.kolon)), QString::fromUtf8(s.baslik));
        return x;
    }();
    return h;
}

// A linear search that lowers the name, so the list's names must be written in lower case to
// match; an empty result means not found.
QString ara(const Baslik* b, std::size_t n, const QString& ad) {
    const QString k = ad.toLower();
    for (std::size_t i = 0; i < n; ++i)
        if (k == QLatin1String(b[i].ad)) return QString::fromUtf8(b[i].baslik);
    return {};
}

// "ZiyaretciAdi" -> "Ziyaretci Adi", "KartNo2" -> "Kart No 2", "Adres_IL" -> "Adres IL".
QString acik(const QString& ad) {
    QString out;
    for (int i = 0; i < ad.size(); ++i) {
        const QChar c = ad[i];
        if (c == QLatin1Char('_')) {
            out += QLatin1Char(' ');
            continue;
        }
        // A space is added at a case, letter or digit boundary, but never right after an
        // underscore's space, so "Adres_IL" stays "Adres IL".
        if (i > 0 && !out.endsWith(QLatin1Char(' '))) {
            const QChar p = ad[i - 1];
            // Trace "KartNo2": "N" follows the lower "t", so a space is added; "2" follows the
            // letter "o", so another: "Kart No 2".
            if ((c.isUpper() && p.isLower()) || (c.isDigit() && p.isLetter()) || (c.isLetter() && p.isDigit()))
                out += QLatin1Char(' ');
        }
        out += c;
    }
    return out;
}

} // namespace

QString tablo(const QString& ad) {
    if (ad.isEmpty()) return {};
    const QString k = ad.toLower();
    // Only "digerkod" plus a single digit 1 to 3 (nine characters) matches; "digerkod4" or
    // "digerkod12" fall through to the fixed list and come back unchanged.
    if (k.startsWith(QLatin1String("digerkod")) && k.size() == 9 && k[8] >= QLatin1Char('1') && k[8] <= QLatin1Char('3'))
        return WardenOturum::digerKodBasligi(k[8].digitValue()) + QStringLiteral(" Tanımları");
    const QString b = ara(kTablolar, std::size(kTablolar), ad);
    // An unknown table name is returned as given, with its original case.
    return b.isEmpty() ? ad : b;
}

QString alan(const QString& t, const QString& a) {
    const QString k = a.toLower();
    // Only the personel table's "altbolum1".."altbolum3" take the other-code titles; the same
    // field names in other tables go through the normal lookups.
    if (t.compare(QLatin1String("personel"), Qt::CaseInsensitive) == 0 && k.startsWith(QLatin1String("altbolum")) &&
        k.size() == 9 && k[8] >= QLatin1Char('1') && k[8] <= QLatin1Char('3'))
        return WardenOturum::digerKodBasligi(k[8].digitValue());
    // A table-specific caption wins over the shared one: ("ziyaretler", "id") gives "Z.No", while
    // ("bolumler", "id") falls through to "Kod".
    const auto it = tabloAlanlari().constFind(anahtar(t, a));
    if (it != tabloAlanlari().constEnd()) return *it;
    const QString b = ara(kOrtak, std::size(kOrtak), a);
    // With no caption anywhere, the field name is split into words, so an unlisted "PlakaNo"
    // becomes "Plaka No".
    return b.isEmpty() ? acik(a) : b;
}

} // namespace AlanBasliklari
