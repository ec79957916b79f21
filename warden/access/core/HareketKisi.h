#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>

class Db;
class PersonelErisimi;

// The person of a card as the movements monitor's panel shows it.
struct HareketKisisi {
    QString kartNo, adi, soyadi, grupAdi;
    QDate girisTarihi, cikisTarihi;
    QByteArray resim;   // JPEG bytes; empty when the person has no picture
};

// Looks the card up in personel with the group name of the access grouping (accounting groups
// by PuantajGruplari.GrupAdi; a grouping outside 1..7 gives no group name). Returns false when
// no person has the card (kisi untouched) or the read fails (*hata set).
bool HareketKisisiBul(const Db& db, int accessGrupTipi, const QString& kartNo, HareketKisisi& kisi,
                      QString* hata = nullptr);

// Label of the group in the person panel ("Departmanı :" ...); "Grubu :" for other groupings.
QString HareketGrupEtiketi(int accessGrupTipi);

// The log lines of the movements monitor the user may see: those of persons whose group allows
// HareketGor, of visitor cards only with the visitor permission, and of cards that belong to
// nobody (an unknown card shows no one's data). "" when every line may be seen.
QString HareketLogKosulu(const PersonelErisimi& erisim, bool ziyaretciGor);
