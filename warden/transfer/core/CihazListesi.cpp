/*
 * Database operations and fixed choice lists for the terminal list, plus the count of staged
 * transfer rows. Each selection and reset change runs as one UPDATE over every row of
 * access_cihazlar. yeniCihaz proposes a new terminal's values from the highest CihazNo present.
 */
#include "CihazListesi.h"

#include "CihazProtokolu.h"
#include "Db.h"
#include "TransferIsleme.h"

namespace CihazListesi {

bool secimDegistir(const Db& db, Secim s, QString* hata) {
    switch (s) {
    case Secim::Tumu: return db.run(QStringLiteral("update access_cihazlar set Secim=1"), {}, hata);
    case Secim::Hicbiri: return db.run(QStringLiteral("update access_cihazlar set Secim=0"), {}, hata);
    // Tersi sets 1 to 0 and every other value, not only 0, to 1.
    case Secim::Tersi: return db.run(QStringLiteral("update access_cihazlar set Secim=if(Secim=1,0,1)"), {}, hata);
    }
    // Reached only for a value outside the three enumerators.
    return false;
}

bool durumlariSifirla(const Db& db, QString* hata) {
    return db.run(QStringLiteral("update access_cihazlar set Durum=0, TransferDurumu=0, Aciklama=''"), {}, hata);
}

QHash<QString, QVariant> yeniCihaz(const Db& db, bool face) {
    // The number after the highest taken: a proposal that is free (the highest itself never is).
    const QVariant enBuyuk = db.scalar(QStringLiteral("select max(CihazNo) from access_cihazlar"));
    // An empty table gives a NULL max and so number 1; numbers 3 and 7 give 8, and gaps are not
    // filled.
    const int no = enBuyuk.isNull() ? 1 : enBuyuk.toInt() + 1;
    QHash<QString, QVariant> c{{QStringLiteral("BaglantiTipi"), 1},
            {QStringLiteral("IPPort"), face ? 9922 : CihazProtokolu::VarsayilanPort},
            {QStringLiteral("MakineNo"), 1},
            {QStringLiteral("Secim"), 1},
            {QStringLiteral("GirisCikisDurum"), 0},
            {QStringLiteral("CihazNo"), no},
            {QStringLiteral("Adi"), QStringLiteral("Cihaz%1").arg(no)}};
    // A card terminal speaks the terminals' own protocol over TCP unless told otherwise.
    if (!face) c.insert(QStringLiteral("Protokol"), CihazProtokolu::Tcp);
    return c;
}

QList<QPair<int, QString>> baglantiTipleri() {
    return {{1, QStringLiteral("Ethernet")}, {2, QStringLiteral("Comm Port")}, {3, QStringLiteral("USB Bağlantısı")}};
}

QList<QPair<int, QString>> girisCikisDurumlari() {
    return {{0, QStringLiteral("Giriş / Çıkış")}, {1, QStringLiteral("Giriş")}, {2, QStringLiteral("Çıkış")}};
}

} // namespace CihazListesi

namespace BekleyenSatirlar {
int sayi(const Db& db, QString* hata) {
    QString e;
    const QVariant n = db.scalar(QStringLiteral("select count(*) from access_transfer"), {}, &e);
    // A failure is told apart by the error text, not the value; -1 keeps it apart from an empty
    // table's 0.
    if (!e.isEmpty()) {
        if (hata) *hata = e;
        return -1;
    }
    return n.toInt();
}

QList<QPair<int, QString>> hataKodlari() {
    QList<QPair<int, QString>> l;
    for (int k = 1; k <= 5; ++k) l << qMakePair(k, HataNoMetni(k));
    return l;
}
} // namespace BekleyenSatirlar
