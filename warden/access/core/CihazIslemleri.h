#pragma once
#include <QString>
#include <QVariant>

class Db;

// Ban commands of the terminal list. A ban only sets Access_Cihazlar.Yasakla; the ban menu is
// offered only for relay types 3 and 4.
bool YasakMenusuVar(int tetikTipi);
bool CihaziYasakla(const Db& db, int satirId, QString* hata = nullptr);
bool TumCihazlariYasakla(const Db& db, QString* hata = nullptr);

// Two terminals with one CihazNo break every look-up by terminal number: the text that refuses a
// number already used by another row (satirId 0 for a new row), or "" when it is free.
QString CihazNoHatasi(const Db& db, const QVariant& cihazNo, int satirId, QString* hata = nullptr);
