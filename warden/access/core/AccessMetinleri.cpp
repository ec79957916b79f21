/*
 * Holds the fixed code-to-text lists of the access screens and the look-ups over them. Each list
 * is a function-local static, built on the first call and returned by reference, so every caller
 * shares one instance. GirisCikis and SonucMesaji hand out the lists of GecisYonu and SonucKodlari
 * instead. Metni scans a list for a stored value given as an int or as a database QVariant.
 * TarihGunMetni joins a date with its weekday name from HaftaGunleri.
 */
#include "AccessMetinleri.h"

#include "GecisYonu.h"
#include "HaftaGunleri.h"
#include "SonucKodlari.h"

#include <QVariant>

namespace AccessMetin {

// The C++ language guarantees a local static is built once, on first use, even with concurrent
// callers.
const KodMetinleri& GirisIzin() {
    static const KodMetinleri l{{1, QStringLiteral("İzin verildi")}, {2, QStringLiteral("İzin verilmedi")}};
    return l;
}
const KodMetinleri& GirisCikis() { return GecisYonu::etiketler(); }
// The decision's labels, shared with Gatekeeper.
const KodMetinleri& SonucMesaji() { return SonucKodlari::etiketler(); }
const KodMetinleri& CihazBaglanti() {
    static const KodMetinleri l{{1, QStringLiteral("Bağlantı Kuruldu")}, {2, QStringLiteral("Bağlantı Kurulamadı")}};
    return l;
}
const KodMetinleri& ZiyaretDurumu() {
    static const KodMetinleri l{{0, QStringLiteral("Ziyaretçi İçerde")}, {1, QStringLiteral("Çıkış Yapıldı")}};
    return l;
}
const KodMetinleri& KartIade() {
    static const KodMetinleri l{{0, QStringLiteral("İade Edilmemiş")}, {1, QStringLiteral("İade Edilmiş")}};
    return l;
}
const KodMetinleri& KartDurumu() {
    static const KodMetinleri l{{0, QStringLiteral("Aktif")}, {1, QStringLiteral("Kullanımda")}};
    return l;
}
const KodMetinleri& ZiyaretciIzin() {
    static const KodMetinleri l{{1, QStringLiteral("İzin Verildi")}, {2, QStringLiteral("İzin Verilmedi")}};
    return l;
}
const KodMetinleri& MolaHesapTipi() {
    static const KodMetinleri l{{0, QStringLiteral("Giriş sayısına göre")}, {1, QStringLiteral("Toplam süreye göre")}};
    return l;
}
const KodMetinleri& MolaGrupTipiAdi() {
    static const KodMetinleri l{{1, QStringLiteral("Hesap Grubu Bazında")}, {2, QStringLiteral("Şirket Bazında")},
                                {3, QStringLiteral("Departman Bazında")},   {4, QStringLiteral("Bölüm Bazında")},
                                {5, QStringLiteral("Diğer Kod1 Bazında")},  {6, QStringLiteral("Diğer Kod2 Bazında")},
                                {7, QStringLiteral("Diğer Kod3 Bazında")}};
    return l;
}
// These are the same codes as MolaGrupTipiAdi with different spellings: code 1 differs, and code 3
// ends in a blank. The two lists are not interchangeable where their texts matter.
const KodMetinleri& MolaGruplamaSecimi() {
    static const KodMetinleri l{{1, QStringLiteral("Hesap Grup Bazında")}, {2, QStringLiteral("Şirket Bazında")},
                                {3, QStringLiteral("Departman Bazında ")}, {4, QStringLiteral("Bölüm Bazında")},
                                {5, QStringLiteral("Diğer Kod1 Bazında")}, {6, QStringLiteral("Diğer Kod2 Bazında")},
                                {7, QStringLiteral("Diğer Kod3 Bazında")}};
    return l;
}
const KodMetinleri& Cinsiyet() {
    static const KodMetinleri l{{1, QStringLiteral("Kadın")}, {2, QStringLiteral("Erkek")}};
    return l;
}
const KodMetinleri& MedeniDurum() {
    static const KodMetinleri l{{1, QStringLiteral("Evli")}, {2, QStringLiteral("Bekar")}};
    return l;
}
const KodMetinleri& OgrenimDurumu() {
    // Several texts end in a blank and are returned exactly as written.
    static const KodMetinleri l{{1, QStringLiteral("İlkokul ")}, {2, QStringLiteral("Orta Okul ")},
                                {3, QStringLiteral("Lise")},     {4, QStringLiteral("Önlisans")},
                                {5, QStringLiteral("Lisans ")},  {6, QStringLiteral("Yüksek Lisans")},
                                {7, QStringLiteral("Doktora ve Üstü")}, {8, QStringLiteral("Okur Yazar")},
                                {9, QStringLiteral("Cahil")}};
    return l;
}

// A linear scan where the first matching pair wins; a missing value gives an empty string, never a
// fallback text.
QString Metni(const KodMetinleri& liste, int deger) {
    for (const auto& p : liste)
        if (p.first == deger) return p.second;
    return {};
}

QString Metni(const KodMetinleri& liste, const QVariant& deger) {
    // A NULL database value shows as empty, rather than reading as 0 and taking the text of code 0
    // (for example "Ziyaretçi İçerde").
    if (deger.isNull()) return {};
    bool ok = false;
    // The value goes through text, so a string with blanks such as " 2 " still reads as 2. "abc"
    // or an empty string fail and give "".
    const int v = deger.toString().trimmed().toInt(&ok);
    return ok ? Metni(liste, v) : QString();
}

QString GunAdi(int qtGunu) {
    return HaftaGunleri::ad(qtGunu);
}

QString TarihGunMetni(const QDate& tarih) {
    if (!tarih.isValid()) return {};
    // dayOfWeek numbers Monday 1 through Sunday 7, the numbering GunAdi expects; a Monday gives
    // the "dd.MM.yyyy" date, ", " and Monday's name.
    return tarih.toString(QStringLiteral("dd.MM.yyyy")) + QStringLiteral(", ") + GunAdi(tarih.dayOfWeek());
}

} // namespace AccessMetin
