#pragma once
#include <QString>

class Db;

// Listings that guarantee one rights row per (item, grouping, group) before they are shown.

// Group door authorizations: one Access_Kapi_Yetkileri row per terminal for the group.
// Terminals without a row get one (TamYetkili 0, fingerprint/card/PIN 1, no day profile);
// exactly two rows are reduced to the one with the lower id; three or more are left alone.
// Rows created before a failure stay. False with *hata set when a statement fails.
bool TerminalYetkileriniHazirla(const Db& db, int accessGrupTipi, int grupId, QString* hata = nullptr);
// The authorization rows of the group, ordered by terminal number.
QString TerminalYetkileriSorgusu();  // binds: GrupTipi, GrupID

// Break tracking door rights: one mola_kapi_yetkileri row per door group for the group.
// Door groups without a row get one with TamYetkili 0; two to ten rows are reduced to the
// oldest; eleven or more are left alone.
bool MolaKapiYetkileriniHazirla(const Db& db, int molaGrupTipi, int grupId, QString* hata = nullptr);
QString MolaKapiYetkileriSorgusu();  // binds: GrupTipi, GrupID
