/*
 * Registers two openers under the same screen name: a general one for everyone's trail, and a
 * per-person one that checks the audit permission before opening the same form set to that person.
 */
#include "IslemKaydiEkranlari.h"

#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "MessageBoxes.h"
#include "TIslemKayitlariForm.h"

namespace IslemKaydiEkranlari {

void kaydet() {
    EkranKaydet(QStringLiteral("IslemKayitlariAC"), [](QWidget* parent) {
        TIslemKayitlariForm f(WardenOturum::db(), WardenOturum::giris(), 0, parent);
        f.exec();
    });
    KisiEkraniKaydet(QStringLiteral("IslemKayitlariAC"), [](QWidget* parent, int personelId) {
        // The per-person opener refuses up front, while the general one leaves refusal to the
        // form, whose first listing fails without the permission.
        if (!WardenOturum::giris().izinVar(QLatin1String(IslemKayitlari::Izin))) {
            MessageBoxes::refuse(parent);
            return;
        }
        TIslemKayitlariForm f(WardenOturum::db(), WardenOturum::giris(), personelId, parent);
        f.exec();
    });
}

} // namespace IslemKaydiEkranlari
