#pragma once
#include <QList>
#include <QString>

class Db;

// What "Yardım → Hakkında" shows: the program and its version (compiled in), the database
// server the program is connected to, and the licences of the libraries it ships with.
struct KutuphaneLisansi {
    QString kutuphane;
    QString lisans;
};

struct HakkindaBilgisi {
    QString program;   // "Norvasta Warden"
    QString surum;     // the build's version
    QString sunucu;    // "127.0.0.1:3306, veritabanı demo (MariaDB 10.11.6)" or "bağlı değil"
    QList<KutuphaneLisansi> lisanslar;
};

HakkindaBilgisi hakkindaBilgisi(const Db& db);
