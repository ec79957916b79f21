/*
 * Reads and saves the two general settings of break tracking, the extra time and the grouping
 * type, held in the genel_ayarlar rows MolaTakipEkSure and MolaTakipGrupTip. Saving updates the
 * caller's in-memory copy first and then writes both rows. If a statement fails, the copy can
 * therefore hold values the database did not take.
 */
#include "MolaGenelAyar.h"

#include "Db.h"
#include "IslemKaydi.h"
#include "GenelAyarlar.h"

#include <QVariant>

int MolaEkSureOku(const Db& db, int bellektekiDeger) {
    const QVariant v = db.scalar(QStringLiteral("Select DegerInt from genel_ayarlar where Alan='MolaTakipEkSure'"));
    // A missing row or a NULL value keeps the value already in memory.
    return v.isValid() && !v.isNull() ? v.toInt() : bellektekiDeger;
}

bool MolaGenelAyarKaydet(const Db& db, MolaGenelDegerler& bellek, const QString& ekSureMetni, int secilenTip,
                         QString* hata) {
    bool sayi = false;
    const int ek = ekSureMetni.trimmed().toInt(&sayi);
    // Text that is not an integer keeps the previous extra time, and a type below 1 keeps the
    // previous type.
    if (sayi) bellek.ekSure = ek;
    if (secilenTip >= 1) bellek.grupTipi = secilenTip;
    IslemKaydi::Iz iz(db, QStringLiteral("genel_ayarlar"), QStringLiteral("id"),
                      QStringLiteral("Alan in ('MolaTakipEkSure', 'MolaTakipGrupTip')"), {});
    // && skips the second update when the first one fails, so the type row then stays as it was.
    const bool ok =
        db.run(QStringLiteral("Update genel_ayarlar set DegerInt=? where Alan='MolaTakipEkSure'"), {bellek.ekSure}, hata) &&
        db.run(QStringLiteral("Update genel_ayarlar set DegerInt=? where Alan='MolaTakipGrupTip'"), {bellek.grupTipi}, hata);
    iz.kaydet();   // what did change, even when the second statement failed
    return ok;
}

bool MolaGenelDegerleriOku(Db& db, int dosyadakiGrupTipi, MolaGenelDegerler& d, QString* hata) {
    try {
        // The defaults are 10 for the extra time and the file's grouping type for the type.
        d.ekSure = AyarOkuInt(db, QStringLiteral("MolaTakipEkSure"), 10);
        d.grupTipi = AyarOkuInt(db, QStringLiteral("MolaTakipGrupTip"), dosyadakiGrupTipi);
        return true;
    } catch (const SqlFailure& e) {
        if (hata) *hata = QString::fromUtf8(e.what());
        return false;
    }
}
