#pragma once
#include <QList>
#include <QString>

class Db;

// The payroll field file Dosyalar/RaporGenelBordro.dt: which payroll fields a payroll report
// (RaporTipi 2) gets, in which order. Our layout: a tab-separated text file with a header line.
struct BordroAlani {
    int id = 0;
    QString adi;
    int siraNo = 0, goster = 0, gun = 0, saat = 0, ucret = 0, bordroTipi = 0;
};

// Reads the file (sorted by SiraNo) and appends the payroll fields it lacks; creates the file
// from bordroalanlari when it is missing. False with *hata when a statement or the file fails.
bool AlanlariAl(const Db& db, const QString& dosya, QList<BordroAlani>* alanlar, QString* hata);
bool AlanlariYaz(const QString& dosya, const QList<BordroAlani>& alanlar, QString* hata);
// "ID;Gun;Saat;Ucret ID;Gun;Saat;Ucret" of the shown fields, trimmed (variable bordro_alanlari).
QString BordroAlanlariMetni(const QList<BordroAlani>& alanlar);
// Both for the program folder's file; *hata stays empty on success.
QString BordroAlanlariDegiskeni(const Db& db, const QString& programKlasoru, QString* hata);
