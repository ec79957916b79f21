/*
 * Registers the "IceridekilerAC" screen. Each time it is opened, a modal dialog is built from the
 * session database, the user's visibility and their visitor permission, and run until it is
 * closed.
 */
#include "IceridekilerEkranlari.h"

#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "IzinliPersonel.h"
#include "TIceridekilerForm.h"

namespace IceridekilerEkranlari {

void kaydet() {
    EkranKaydet(QStringLiteral("IceridekilerAC"), [](QWidget* parent) {
        const GirisDurumu& giris = WardenOturum::giris();
        TIceridekilerForm f(WardenOturum::db(), PersonelErisimi::girisDurumundan(giris),
                            giris.izinVar(QStringLiteral("ZiyaretciTakip")), parent);
        f.exec();
    });
}

} // namespace IceridekilerEkranlari
