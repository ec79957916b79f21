/*
 * Holds the fixed table of main-window commands with the permission flag each needs, and the table
 * of the six code-definition screens. Lookups are linear searches by name. komutIzinli joins the
 * two steps: it finds the command, then asks the login state about its flag. tanimBasligi picks a
 * fixed title or builds one from the session's current title for the other code.
 */
#include "Komutlar.h"

#include "GirisDurumu.h"
#include "GrupTurleri.h"

// Built once as a function-local static, so pointers returned by komutTanimi stay valid. Each flag
// is a program permission column name handed to GirisDurumu::izinVar.
const std::vector<KomutTanimi>& anaFormKomutlari() {
    static const std::vector<KomutTanimi> list = {
        {"PersonelAC", "Personel", "Personel Tanımları", "PersonelTanimlari"},
        {"AC_OnlineHareketler", "Personel", "Online Hareketler", ""},
        {"TransferAC", "Transfer", "Veri Transferi", "VeriTransferi"},
        {"TransferAyarAC", "Transfer", "Veri Transfer Ayarları", "VeriTransferi"},
        {"RaporAC", "Raporlar", "Raporlar", ""},
        {"SirketTanimAC", "Tanımlar", "Şirket Tanımları", "SirketTanimlari"},
        {"DepartmanTanimAc", "Tanımlar", "Departman Tanımları", "DepartmanTanimlari"},
        {"BolumTanimAc", "Tanımlar", "Bölüm Tanımları", "BolumTanimlari"},
        {"DigerKod1TanimAc", "Tanımlar", "Diğer Kod Tanımları-1", "DigerKod1Tanimlari"},
        {"DigerKod2TanimAc", "Tanımlar", "Diğer Kod Tanımları-2", "DigerKod2Tanimlari"},
        {"DigerKod3TanimAc", "Tanımlar", "Diğer Kod Tanımları-3", "DigerKod3Tanimlari"},
        {"CihazTanimAC", "Tanımlar", "Cihaz Tanımları", "AccessCihazAyarlari"},
        {"KullaniciAc", "Tanımlar", "Kullanıcı Tanımları", "KullaniciTanimlari"},
        {"YardimAC", "", "Yardım", ""},
        {"CikisAC", "Program", "Çıkış", ""},
        {"AccessCihazAC", "Access", "Cihaz Tanımları", "AccessCihazAyarlari"},
        {"GrupYetkiFormAC", "Access", "Grup Yetkilendirme Ayarları", "AccessYetkilendirme"},
        {"AC_PersonelAC", "Access", "Personel İşlemleri", "PersonelTanimlari"},
        {"AC_KapiForm", "Access", "Kapı Tanımları", "AccessCihazAyarlari"},
        {"AC_Ziyaretci", "Access", "Ziyaretçi Takip", "ZiyaretciTakip"},
        {"IceridekilerAC", "Access", "İçeridekiler", "Iceridekiler"},
        {"MolaTakipAyarAC", "MolaTakip", "Grup Yetkilendirme Ayarları", "MolaYetkilendirme"},
        {"MolaTakipGenelAyar", "MolaTakip", "Genel Ayarlar", "MolaYetkilendirme"},
        {"AC_OtomatikIslemler", "Araclar", "Zamanlanmış Görevler", ""},
        {Komut::Yedekleme, "Araclar", "Veritabanı Yedekleme", "YedeklemeAyarlari"},
        {"IslemKayitlariAC", "Araclar", "İşlem Kayıtları", "IslemKayitlari"},
        {Komut::KullaniciDegistir, "Program", "Kullanıcı Değiştir", ""},
        {Komut::Hakkinda, "Program", "Hakkında", ""},
    };
    return list;
}

// Exact, case-sensitive match on the command name; nullptr when none matches.
const KomutTanimi* komutTanimi(const QString& ad) {
    for (const KomutTanimi& k : anaFormKomutlari())
        if (ad == QLatin1String(k.ad)) return &k;
    return nullptr;
}

bool komutIzinli(const GirisDurumu& giris, const QString& ad) {
    const KomutTanimi* k = komutTanimi(ad);
    // An unknown name is refused before any flag is looked at.
    if (!k) return false;
    // An empty flag, as for RaporAC or CikisAC, opens for everyone the lookup reaches; the login
    // state is not consulted.
    if (!*k->bayrak) return true;
    return giris.izinVar(QLatin1String(k->bayrak));
}

// Keyed by the same command names as the main-window list, so a definition screen is found from
// the command that opened it.
const std::vector<TanimTablosu>& tanimTablolari() {
    static const std::vector<TanimTablosu> list = {
        {"SirketTanimAC", GrupTurleri::Sirket.tablo, "Şirket Tanımları", 0},
        {"DepartmanTanimAc", GrupTurleri::Departman.tablo, "Depertman Tanımları", 0},
        {"BolumTanimAc", GrupTurleri::Bolum.tablo, "Bölüm Tanımları", 0},
        {"DigerKod1TanimAc", GrupTurleri::DigerKod1.tablo, "", 1},
        {"DigerKod2TanimAc", GrupTurleri::DigerKod2.tablo, "", 2},
        {"DigerKod3TanimAc", GrupTurleri::DigerKod3.tablo, "", 3},
    };
    return list;
}

// Linear, case-sensitive search; nullptr for a command that opens no code table.
const TanimTablosu* tanimTablosu(const QString& komut) {
    for (const TanimTablosu& t : tanimTablolari())
        if (komut == QLatin1String(t.komut)) return &t;
    return nullptr;
}

QString tanimBasligi(const TanimTablosu& t) {
    // digerKodNo 0 marks the company, department and section tables, whose captions are fixed in
    // the table.
    if (t.digerKodNo == 0) return QString::fromUtf8(t.baslik);
    // For digerKodNo 2 the title is the session's current title for other code 2 followed by "
    // Tanımları", so renaming that code changes the window title with it.
    return WardenOturum::digerKodBasligi(t.digerKodNo) + QStringLiteral(" Tanımları");
}
