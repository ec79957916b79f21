#pragma once

struct GirisDurumu;

// The program permissions the transfer screens look at.
struct TransferYetkileri {
    bool veriTransferi = false;         // open the staging screen and its settings
    bool cihazdanVeriAl = false;        // "Bilgileri Cihazdan Al"
    bool veritabaninaIsle = false;      // "Bilgileri Programa Aktar"
    bool transferAyarMudahale = false;  // change the settings
    bool hataliMudahale = false;        // edit, insert and delete staged rows
    bool cihazTanimlari = false;        // download windows' terminal page: add, edit, delete, clock, erase
    bool cihazPersonel = false;         // "Cihaz Personel Kayıtları"

    static TransferYetkileri girisDurumundan(const GirisDurumu& g);
    static TransferYetkileri tam();
};
