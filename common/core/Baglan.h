#pragma once
#include "Db.h"
#include "Schema.h"

#include <QString>
#include <array>
#include <functional>

// Break-tracking settings kept in genel_ayarlar, read at every connect of Warden.
struct MolaTakipAyarlari {
    int ekSure = 10;
    QString sunucu;
    QString veritabani;
    QString kullanici;
    QString parola;
    int port = 3306;
    int grupTip = 3;  // replaces the value read from section MolaTakip of Ayarlar.ini
};

struct BaglanSecenekleri {
    bool tamirEt = false;        // "Veritabanı Güncelle" of the settings dialog: repair all tables first
    bool dolulukKontrol = false; // DolulukKontrol of section RovereZavidad: add the occupancy columns
    // Opens the data module's standing queries after the upgrade; false (with a message) fails the connect.
    std::function<bool(QString* error)> sorgulariAc;
};

struct BaglanSonucu {
    std::array<QString, 3> digerKodBasliklari{QStringLiteral("Diğer Kod 1"), QStringLiteral("Diğer Kod 2"),
                                              QStringLiteral("Diğer Kod 3")};
    MolaTakipAyarlari molaTakip;
    SchemaReport semaDegisiklikleri;  // what the upgrade created or altered
    QString hata;                     // why the connect failed
};

// Warden's connect and prepare: open the connection, upgrade the schema, open the standing
// queries, read the other-code titles and the break-tracking settings. False with sonuc.hata
// when the server refuses, a schema test fails or a settings statement fails.
bool Baglan(Db& db, const DbParams& params, const BaglanSecenekleri& secenek, BaglanSonucu& sonuc);

// Gatekeeper's connect and prepare: open the connection and add Gatekeeper's own tables and
// columns. The panel opens its queries itself afterwards.
bool baglantikur(Db& db, const DbParams& params, QString* hata = nullptr, SchemaReport* degisiklikler = nullptr);
