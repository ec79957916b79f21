#pragma once
#include <QString>
#include <vector>

struct GirisDurumu;

// The main window's commands: name, category, caption and the program permission flag that
// must allow it ("" when the command always opens).
struct KomutTanimi {
    const char* ad;
    const char* kategori;
    const char* baslik;
    const char* bayrak;
};

const std::vector<KomutTanimi>& anaFormKomutlari();
const KomutTanimi* komutTanimi(const QString& ad);

// The command may open for this login state (a command without a flag always may; an unknown
// command never does).
bool komutIzinli(const GirisDurumu& giris, const QString& ad);

// Commands of the menus that are not in the command list but are gated the same way.
namespace Komut {
inline constexpr const char* KullaniciDegistir = "KullaniciDegistir";
inline constexpr const char* Yedekleme = "YedeklemeAC"; // "Veritabanı Yedekleme", flag YedeklemeAyarlari
inline constexpr const char* ZamanlanmisGorevler = "AC_OtomatikIslemler";
inline constexpr const char* Hakkinda = "HakkindaAC";
} // namespace Komut

// The six code tables edited by the definition screen.
struct TanimTablosu {
    const char* komut;  // the command that opens it
    const char* tablo;  // table (lower case)
    const char* baslik; // window title ("" for the other codes: their title + " Tanımları")
    int digerKodNo;     // 1..3 for the other codes, 0 otherwise
};
const std::vector<TanimTablosu>& tanimTablolari();
const TanimTablosu* tanimTablosu(const QString& komut);
// The title of a definition screen: fixed, or the other code's current title + " Tanımları".
QString tanimBasligi(const TanimTablosu& t);
