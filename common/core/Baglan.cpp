#include "Baglan.h"

#include "GenelAyarlar.h"
#include "SqlRunner.h"

#include <QSqlQuery>

namespace {
// An existing row replaces the title, also when it is empty; only the first 30 characters count.
void digerKodBasliklariniOku(const Db& db, std::array<QString, 3>& basliklar) {
    for (int i = 0; i < 3; ++i) {
        QSqlQuery q = db.query();
        const QString alan = QStringLiteral("digerkod%1basligi").arg(i + 1);
        if (Islem(db, q, QStringLiteral("Select DegerSTR from genel_ayarlar Where Alan=? "), {alan}) > 0 && q.next())
            basliklar[i] = q.value(0).toString().left(30);
    }
}

// In the order the settings are created; defaults come from the current connection.
// The password is never copied into the table: a missing or empty MolaTakipParola row stays
// empty there and the current connection's password is used in memory.
MolaTakipAyarlari molaTakipAyarlariniOku(const Db& db, const DbParams& p) {
    MolaTakipAyarlari m;
    m.ekSure = AyarOkuInt(db, QStringLiteral("MolaTakipEkSure"), 10);
    m.sunucu = AyarOkuSTR(db, QStringLiteral("MolaTakipSunucu"), p.host);
    m.veritabani = AyarOkuSTR(db, QStringLiteral("MolaTakipVeritabani"), p.database);
    m.kullanici = AyarOkuSTR(db, QStringLiteral("MolaTakipKullanici"), p.user);
    const QString parola = AyarOkuSTR(db, QStringLiteral("MolaTakipParola"), QString());
    m.parola = parola.isEmpty() ? p.password : parola;
    m.port = AyarOkuInt(db, QStringLiteral("MolaTakipPort"), p.port);
    m.grupTip = AyarOkuInt(db, QStringLiteral("MolaTakipGrupTip"), 3);
    return m;
}

bool ac(Db& db, const DbParams& params, QString* hata) {
    if (!db.open(params, hata)) return false;
    if (!db.isOpen()) {
        if (hata) *hata = QStringLiteral("Veritabanı bağlantısı açılamadı");
        return false;
    }
    return true;
}
} // namespace

bool Baglan(Db& db, const DbParams& params, const BaglanSecenekleri& secenek, BaglanSonucu& sonuc) {
    sonuc = BaglanSonucu();
    if (!ac(db, params, &sonuc.hata)) return false;
    try {
        sonuc.semaDegisiklikleri = Guncelle(db, secenek.tamirEt, secenek.dolulukKontrol);
        if (secenek.sorgulariAc && !secenek.sorgulariAc(&sonuc.hata)) return false;
        digerKodBasliklariniOku(db, sonuc.digerKodBasliklari);
        sonuc.molaTakip = molaTakipAyarlariniOku(db, params);
    } catch (const SqlFailure& e) {
        sonuc.hata = QString::fromStdString(e.what());
        return false;
    }
    return true;
}

bool baglantikur(Db& db, const DbParams& params, QString* hata, SchemaReport* degisiklikler) {
    if (!ac(db, params, hata)) return false;
    const SchemaReport r = v_Update(db);
    if (degisiklikler) *degisiklikler = r;
    return true;
}
