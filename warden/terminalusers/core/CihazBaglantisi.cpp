#include "CihazBaglantisi.h"

#include "Db.h"
#include "IsKilidi.h"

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

QString isAl(const Db& db, const KartCihazi& cihaz, std::unique_ptr<IsKilidi>* kilit) {
    // Sending thousands of users over a slow line takes a while; a killed holder on this computer
    // frees the terminal at once anyway.
    *kilit = std::make_unique<IsKilidi>(db, IsKilidi::cihaz(cihaz.id), 1800);
    QString hata;
    const IsKilidi::Sonuc s = (*kilit)->al(&hata);
    if (s == IsKilidi::Alindi) return {};
    const QString metin = s == IsKilidi::Mesgul ? (*kilit)->mesgulMetni() : hata;
    kilit->reset();
    return metin;
}

} // namespace CihazBaglantisi
