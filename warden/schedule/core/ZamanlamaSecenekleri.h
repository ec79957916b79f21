#pragma once
#include <QList>
#include <QPair>
#include <QString>

class Db;

// What the scheduled report record dialog offers.
struct ZamanlanabilirRapor {
    QString baslik;    // the script header's Baslik (empty when missing)
    QString tabanAd;   // file name without ".php"
    int raporNo = 0;   // the header's RaporNo
};

namespace ZamanlamaSecenekleri {
// Every "*.php" of Raporlar/Access/ (extension compared without case), by file name; false when
// the folder cannot be entered (the dialog then keeps its old entries).
bool raporlar(const QString& programKlasoru, QList<ZamanlanabilirRapor>* liste);
// Every user: id and name, by name.
QList<QPair<int, QString>> kullanicilar(const Db& db, QString* hata = nullptr);
} // namespace ZamanlamaSecenekleri
