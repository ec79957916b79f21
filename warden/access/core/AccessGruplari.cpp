#include "AccessGruplari.h"

#include "Db.h"

#include <QSqlQuery>

namespace {
const AccessGrupTuru kTurler[] = {
    {1, "puantajgruplari", "GrupAdi", "HesapGrupKodu", "Grubu :"},
    {2, "sirketler", "Adi", "Kurum", "Kurumu :"},
    {3, "departmanlar", "Adi", "Departman", "Departmanı :"},
    {4, "bolumler", "Adi", "Bolum", "Bölümü :"},
    {5, "digerkod1", "Adi", "AltBolum1", "Grubu :"},
    {6, "digerkod2", "Adi", "AltBolum2", "Grubu :"},
    {7, "digerkod3", "Adi", "AltBolum3", "Grubu :"},
};

QString listeSorgusu(const AccessGrupTuru& t, const char* siralama) {
    return QStringLiteral("Select id, %1 as Adi from %2 Order by %3")
        .arg(QString::fromLatin1(t.adSutunu), QString::fromLatin1(t.tablo), QString::fromLatin1(siralama));
}
} // namespace

const AccessGrupTuru* AccessGrupTuruBul(int tip) {
    for (const auto& t : kTurler)
        if (t.tip == tip) return &t;
    return nullptr;
}

QString YetkiGrupListesiSorgusu(int accessGrupTipi) {
    const AccessGrupTuru* t = AccessGrupTuruBul(accessGrupTipi);
    if (!t) return QStringLiteral("select id, Adi from departmanlar Order By ID");
    return listeSorgusu(*t, "ID");
}

QString MolaGrupListesiSorgusu(int molaGrupTipi) {
    const AccessGrupTuru* t = AccessGrupTuruBul(molaGrupTipi);
    if (!t) return QStringLiteral("select id, Adi from departmanlar Order By ID");
    return listeSorgusu(*t, t->adSutunu);
}

bool GrupListesiDuzenlenebilir(int accessGrupTipi) {
    return accessGrupTipi != 1;
}

bool MolaGrupListesiAc(const Db& db, int molaGrupTipi, QSqlQuery& q, QString* hata) {
    q = db.query();
    return db.exec(q, MolaGrupListesiSorgusu(molaGrupTipi), {}, hata);
}
