/*
 * Holds the table of in-screen actions and batch commands with the permissions each one needs, and
 * answers three questions from it: whether a login may do an action, which row a batch command
 * line belongs to, and what to name when refusing. A row allows only when the user is logged in,
 * the row's screen command passes komutIzinli and each extra flag passes izinVar. islemReddi
 * rebuilds the same flag list so that the missing flags can be named by their captions.
 */
#include "IslemYetkileri.h"

#include "GirisDurumu.h"
#include "Komutlar.h"

// Built once on first call as a function-local static and returned by reference, so the row
// pointers handed out by islemYetkisi and komutunIslemi stay valid for the rest of the program.
const std::vector<IslemYetkisi>& islemYetkileri() {
    // The terminal page and the terminal users sit in the download windows, which only
    // "Bilgileri Cihazdan Al" opens; hence CihazdanVeriAl before their own flag.
    static const std::vector<IslemYetkisi> list = {
        {Islem::BilgileriCihazdanAl, "Bilgileri Cihazdan Al", "TransferAC", {"CihazdanVeriAl"},
         {QStringLiteral("download"), QStringLiteral("face-download")}},
        {Islem::BilgileriProgramaAktar, "Bilgileri Programa Aktar", "TransferAC", {"VeritabaninaIsle"},
         {QStringLiteral("transfer import"), QStringLiteral("transfer run")}},
        {Islem::ZamanlanmisTransfer, "Zamanlanmış Transfer", "TransferAC", {"CihazdanVeriAl", "VeritabaninaIsle"},
         {QStringLiteral("transfer scheduled")}},
        {Islem::CihazTanimlari, "Cihaz Ekle / Düzenle / Sil", "TransferAC", {"CihazdanVeriAl", "CihazTanimlari"}, {}},
        {Islem::TarihSaatAyarla, "Tarih-Saat Ayarla", "TransferAC", {"CihazdanVeriAl", "CihazTanimlari"},
         {QStringLiteral("clock")}},
        {Islem::CihazPersonelKayitlari, "Cihaz Personel Kayıtları", "TransferAC",
         {"CihazdanVeriAl", "CihazPersonelIslemleri"}, {QStringLiteral("terminal-users")}},
        {Islem::YedekAl, "Yedek Al", Komut::Yedekleme, {"YedekAlma"}, {QStringLiteral("backup")}},
        {Islem::YedektenGeriYukle, "Yedekten Geri Yükle", Komut::Yedekleme, {"YedektenGeriYukleme"},
         {QStringLiteral("restore")}},
        {Islem::ZamanlanmisGorevAyarlari, "Zamanlanmış Görevler (ayarlar)", Komut::ZamanlanmisGorevler,
         {"ZamanlanmisGorevler"}, {QStringLiteral("mail-test")}},
        {Islem::Iceridekiler, "İçeridekiler", "IceridekilerAC", {}, {QStringLiteral("muster")}},
        // Open to every user: the report window, and what the main window's timers run for
        // whoever is logged in (scheduled tasks, the automatic backup).
        {Islem::Serbest, "", "", {},
         {QStringLiteral("whoami"), QStringLiteral("compute"), QStringLiteral("report"),
          QStringLiteral("personnel-report"), QStringLiteral("schedule"), QStringLiteral("autobackup")}},
    };
    return list;
}

// Linear search on the Islem key; the first row with that key wins. An unknown key gives nullptr,
// which islemIzinli turns into a refusal.
const IslemYetkisi* islemYetkisi(const QString& islem) {
    for (const IslemYetkisi& y : islemYetkileri())
        if (islem == QLatin1String(y.islem)) return &y;
    return nullptr;
}

namespace {
bool satirIzinli(const GirisDurumu& giris, const IslemYetkisi& y) {
    // Checked first, so without a login even the Serbest row, which has no screen and no flags, is
    // refused.
    if (!giris.girisYapildi) return false;
    // An empty ekran skips the screen check, as for Serbest. Otherwise the screen's own flag must
    // allow before the row's flags are looked at.
    if (*y.ekran && !komutIzinli(giris, QLatin1String(y.ekran))) return false;
    for (const char* b : y.bayraklar)
        if (!giris.izinVar(QLatin1String(b))) return false;
    return true;
}
} // namespace

bool islemIzinli(const GirisDurumu& giris, const QString& islem) {
    const IslemYetkisi* y = islemYetkisi(islem);
    return y && satirIzinli(giris, *y);
}

const IslemYetkisi* komutunIslemi(const QString& komut, const QStringList& args) {
    // With komut "transfer" and args {"run"}, ikili is "transfer run". With no args, value(0)
    // gives an empty string, so ikili becomes "transfer " and only the one-word pass can match.
    const QString ikili = komut + QLatin1Char(' ') + args.value(0);
    // The two-word form is tried against every row before the bare command word, so "transfer run"
    // finds BilgileriProgramaAktar even if some row listed "transfer" alone.
    for (const QString& aranan : {ikili, komut})
        for (const IslemYetkisi& y : islemYetkileri())
            if (y.komutlar.contains(aranan)) return &y;
    return nullptr;
}

QString islemReddi(const GirisDurumu& giris, const IslemYetkisi& y) {
    // The captions of the level screen for the flags that are missing.
    QStringList eksik;
    // A copy, so the screen's flag can be put in front without touching the shared table.
    std::vector<const char*> bayraklar = y.bayraklar;
    // The screen command's flag goes first, matching the order satirIzinli checks. For YedekAl the
    // screen YeklemeAC carries YedeklemeAyarlari, so the list is {YedeklemeAyarlari, YedekAlma}. A
    // user lacking only YedekAlma reads "Yedek Al (Yedek Alma)". An unknown screen command adds
    // nothing.
    if (const KomutTanimi* k = *y.ekran ? komutTanimi(QLatin1String(y.ekran)) : nullptr; k && *k->bayrak)
        bayraklar.insert(bayraklar.begin(), k->bayrak);
    for (const char* b : bayraklar) {
        if (giris.izinVar(QLatin1String(b))) continue;
        const ProgramYetkiTanimi* t = programYetkiTanimi(QLatin1String(b));
        // Falls back to the raw flag name when the flag has no definition or its caption is empty,
        // as for OzelCalismaPlanlari.
        eksik << (t && *t->baslik ? QString::fromUtf8(t->baslik) : QString::fromLatin1(b));
    }
    return QStringLiteral("Bu işlem için yetkiniz yok: %1 (%2).")
        .arg(QString::fromUtf8(y.ad), eksik.join(QStringLiteral(", ")));
}
