#pragma once
#include <QString>

class Db;

// Ban commands of the terminal list. A ban only sets Access_Cihazlar.Yasakla; the ban menu is
// offered only for relay types 3 and 4.
bool YasakMenusuVar(int tetikTipi);
bool CihaziYasakla(const Db& db, int satirId, QString* hata = nullptr);
bool TumCihazlariYasakla(const Db& db, QString* hata = nullptr);
