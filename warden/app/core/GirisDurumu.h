#pragma once
#include "GrupYetkileri.h"
#include "ProgramYetkileri.h"

#include <QString>
#include <QStringList>

class Db;

// Warden's login state: who is logged in and what the user may do and see. Built by a
// successful login (dialog or batch --user/--password) and replaced only by the next one.
// Screens and reports read it through WardenOturum::giris().
struct GirisDurumu {
    bool girisYapildi = false;
    int kullaniciId = 0;             // Kullanicilar.ID
    QString kullaniciAdi;            // Kullanicilar.Adi, first 30 characters
    int gruplamaTipi = 0;            // YetkiGruplamaTipi (1 company ... 7 accounting group)
    int gruplaraTamYetkili = 0;      // GruplaraTamYetkili: 1 sees every person
    ProgramYetkileri program;        // program permission flags
    IslemYetkiTablo islemYetkiTablo; // group permission table (empty when all groups are allowed)
    QString personelSorgusu;         // the permitted personnel query (PersonelTable)

    // A program permission flag allows (exactly 1, or the full level).
    bool izinVar(const QString& bayrak) const { return girisYapildi && program.izinVar(bayrak); }
    // A person of this group may be shown: every group for an all-groups user, otherwise the
    // group's row has PersonelGor 1.
    bool personelGorebilir(int grupId) const {
        return gruplaraTamYetkili != 0 || islemYetkiTablo.izinVar(grupId, QStringLiteral("PersonelGor"));
    }
};

// The process-wide state of Warden that every screen shares: the one database connection
// (the data module's), the login state and the titles of the three free personnel codes.
namespace WardenOturum {
Db& db();
const GirisDurumu& giris();
void girisAyarla(const GirisDurumu& durum);
void girisTemizle();

// "Diğer Kod 1" .. "Diğer Kod 3" until a connection loads the titles from genel_ayarlar.
const QStringList& digerKodBasliklari();
QString digerKodBasligi(int n); // n = 1..3
void digerKodBasliklariAyarla(const QStringList& basliklar);
} // namespace WardenOturum
