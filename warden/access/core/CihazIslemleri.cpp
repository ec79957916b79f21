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

QString CihazNoHatasi(const Db& db, const QVariant& cihazNo, int satirId, QString* hata) {
    bool sayi = false;
    const int no = cihazNo.toString().trimmed().toInt(&sayi);
    if (!sayi) return QStringLiteral("Cihaz numarası (Chz.No) bir tam sayı olmalıdır.");
    QString e;
    const QVariant adet = db.scalar(QStringLiteral("select count(*) from access_cihazlar where CihazNo=? and id<>?"),
                                    {no, satirId}, &e);
    if (!e.isEmpty()) {
        if (hata) *hata = e;
        return e;
    }
    if (adet.toInt() > 0)
        return QStringLiteral("%1 numaralı cihaz zaten tanımlı. Her cihazın numarası (Chz.No) farklı olmalıdır.").arg(no);
    return {};
}
