#pragma once
#include <QString>

class Db;

// The two general values of break tracking as the general settings screen stores them.
struct MolaGenelDegerler {
    int ekSure = 10;     // MolaTakipEkSure, minutes
    int grupTipi = 3;    // MolaTakipGrupTip, access grouping
};

// The two values as every connection reads them (rows created with the defaults when missing); the
// grouping's default is the one of Ayarlar.ini. False with *hata when the database refused.
bool MolaGenelDegerleriOku(Db& db, int dosyadakiGrupTipi, MolaGenelDegerler& d, QString* hata = nullptr);

// Extra time shown by the screen: the stored row, or the value in memory when there is none.
int MolaEkSureOku(const Db& db, int bellektekiDeger);

// "Kaydet ve Kapat": the typed extra time as a whole number (the value in memory when it is not
// one) and the chosen grouping (the value in memory when none, i.e. secilenTip < 1) become the
// new values in memory and in Genel_Ayarlar.
bool MolaGenelAyarKaydet(const Db& db, MolaGenelDegerler& bellek, const QString& ekSureMetni, int secilenTip,
                         QString* hata = nullptr);
