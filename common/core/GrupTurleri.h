#pragma once

// The group kinds a person belongs to: the group table, its name column and the personel column
// that holds the person's group. Two numberings choose one and are never mixed:
// - the access numbering (AccessGrupTipi, Access_Kapi_Yetkileri.GrupTipi, break tracking):
//   1 accounting group, 2 company, 3 department, 4 section, 5..7 other codes 1..3;
// - the permission numbering (Kullanicilar.YetkiGruplamaTipi, KullaniciGrupYetkileri.GrupTipi,
//   report filters): 1 company, 2 department, 3 section, 4..6 other codes 1..3, 7 accounting group.
// Table and column names in statements come only from here, never from outside input.
struct GrupTuru {
    const char* tablo;            // group table (lower case, as created)
    const char* adKolonu;         // its name column
    const char* personelKolonu;   // the personel column holding the group id
};

namespace GrupTurleri {
extern const GrupTuru HesapGrubu;   // puantajgruplari.GrupAdi, HesapGrupKodu
extern const GrupTuru Sirket;       // sirketler.Adi, Kurum
extern const GrupTuru Departman;    // departmanlar.Adi, Departman
extern const GrupTuru Bolum;        // bolumler.Adi, Bolum
extern const GrupTuru DigerKod1;    // digerkod1.Adi, AltBolum1
extern const GrupTuru DigerKod2;
extern const GrupTuru DigerKod3;

const GrupTuru* accessTipi(int tip);   // access numbering; nullptr outside 1..7
const GrupTuru* yetkiTipi(int tip);    // permission numbering; nullptr outside 1..7
} // namespace GrupTurleri
