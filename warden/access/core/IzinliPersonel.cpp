#include "IzinliPersonel.h"

#include "GirisDurumu.h"
#include "GrupYetkileri.h"

QString IzinliPersonelFiltresi(const GirisDurumu& giris) {
    if (giris.gruplaraTamYetkili != 0) return {};
    const GruplamaTipi* t = gruplamaTipi(giris.gruplamaTipi);
    if (!t) return QStringLiteral("1=0");
    QList<int> gorunur;
    for (const IslemYetkiSatiri& s : giris.islemYetkiTablo.satirlar())
        if (giris.personelGorebilir(s.id) && !gorunur.contains(s.id)) gorunur << s.id;
    return QStringLiteral("%1 in %2").arg(QString::fromLatin1(t->personelKolonu), GorunurGrupListesi(gorunur));
}
