#pragma once
#include <QString>

#include <array>

// The [RovereZavidad] values the access decision and its feedback use. A plain struct so that
// tests set fields directly; GecisAyarlariOku (GecisAyarlariOku.h) fills it from Ayarlar.ini.
struct GecisAyarlari {
    QString izinsizleriKaydetMetni = QStringLiteral("0"); // exactly "1": refused passes are recorded too
    int izinliSesi = 0;            // voice for a granted pass
    int izinsizSesi = 2;           // voice for a refused pass
    int tetikSuresi = 30;          // unlock duration passed to the terminal
    int pespeseGecisAraligi = 5;    // seconds: same card on the same terminal is ignored
    int ozelIzinYasaklasin = 1;     // 1: a matching special permission that does not allow refuses
    bool dolulukKontrol = false;    // occupancy control of door groups
    int accessGrupTipi = 3;         // personnel column holding the group (1..7)
    std::array<int, 3> cikislar{1, 3, 5}; // attendance states meaning exit (direction 3 terminals)
    // Verify-method codes in the order they are tried: password, fingerprint, card, face,
    // then the second code of each. The first match gives the identification index.
    std::array<int, 8> dogrulamaKodlari{0, 1, 2, 3, 0, 1, 101, 3};
    // How long the result stays on the terminal display before it is restored (ms).
    int ekranBeklemeMs = 1000;
    // The door opens as soon as the result is known and the decision's rows are written right
    // after, before the next event is decided (off: written first, then the door opens).
    bool kapiOnceAcilir = false;

    bool izinsizleriKaydet() const { return izinsizleriKaydetMetni == QLatin1String("1"); }
};
