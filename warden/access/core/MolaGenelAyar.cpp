#include "MolaGenelAyar.h"

#include "Db.h"

#include <QVariant>

int MolaEkSureOku(const Db& db, int bellektekiDeger) {
    const QVariant v = db.scalar(QStringLiteral("Select DegerInt from genel_ayarlar where Alan='MolaTakipEkSure'"));
    return v.isValid() && !v.isNull() ? v.toInt() : bellektekiDeger;
}

bool MolaGenelAyarKaydet(const Db& db, MolaGenelDegerler& bellek, const QString& ekSureMetni, int secilenTip,
                         QString* hata) {
    bool sayi = false;
    const int ek = ekSureMetni.trimmed().toInt(&sayi);
    if (sayi) bellek.ekSure = ek;
    if (secilenTip >= 1) bellek.grupTipi = secilenTip;
    return db.run(QStringLiteral("Update genel_ayarlar set DegerInt=? where Alan='MolaTakipEkSure'"), {bellek.ekSure},
                  hata) &&
           db.run(QStringLiteral("Update genel_ayarlar set DegerInt=? where Alan='MolaTakipGrupTip'"),
                  {bellek.grupTipi}, hata);
}
