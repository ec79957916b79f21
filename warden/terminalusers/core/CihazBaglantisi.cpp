#include "CihazBaglantisi.h"

#include "Db.h"

namespace CihazBaglantisi {

bool cihazBul(const Db& db, int no, KartCihazi* cihaz, QString* hata) {
    QString h;
    const QVariant id = db.scalar(QStringLiteral("select id from access_cihazlar where CihazNo=? order by id limit 1"),
                                  {no}, &h);
    if (!id.isValid()) {
        if (hata) *hata = h.isEmpty() ? QStringLiteral("%1 numaralı cihaz tanımlı değil").arg(no) : h;
        return false;
    }
    return KartCihaziOku(db, id.toInt(), *cihaz, hata);
}

std::unique_ptr<CardTerminal> yeniCihaz(const KartCihazi& cihaz) { return KartCihaziYap(cihaz); }

} // namespace CihazBaglantisi
