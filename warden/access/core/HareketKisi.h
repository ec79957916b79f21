#pragma once
#include <QByteArray>
#include <QDate>
#include <QList>
#include <QTime>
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

// What the monitor shows for a pass a door panel decided offline: its journal key ends in the
// panel's snapshot age in minutes ("Çevrimdışı karar (görüntü 3 dk)"); "" for an online one.
QString CevrimdisiKararMetni(const QString& cevrimdisiNo);

// One line of the movements monitor with the names it shows.
struct HareketLogSatiri {
    qint64 id = 0;
    QString kartNo, isim;
    QDate tarih;
    QTime saat;
    int cihaz = 0, gecisDurum = 0, durumMesaj = 0, kapiId = 0, gcDurum = 0;
    QString cihazAdi, kapiAdi;
    QString cevrimdisiNo;   // journal key of a pass decided offline; empty otherwise
};
// The newest `enFazla` lines the user may see (HareketLogKosulu), newest first: the monitor's rows
// for readers without its grid (the web view).
bool SonHareketLoglari(const Db& db, const PersonelErisimi& erisim, bool ziyaretciGor, int enFazla,
                       QList<HareketLogSatiri>* satirlar, QString* hata = nullptr);
