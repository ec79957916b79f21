#include "CihazIslemleri.h"

#include "Db.h"

bool YasakMenusuVar(int tetikTipi) {
    return tetikTipi == 3 || tetikTipi == 4;
}

bool CihaziYasakla(const Db& db, int satirId, QString* hata) {
    return db.run(QStringLiteral("Update access_cihazlar set Yasakla=1 Where id=?"), {satirId}, hata);
}

bool TumCihazlariYasakla(const Db& db, QString* hata) {
    return db.run(QStringLiteral("Update access_cihazlar set Yasakla=1"), {}, hata);
}
