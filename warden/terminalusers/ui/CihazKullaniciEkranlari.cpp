#include "CihazKullaniciEkranlari.h"

#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "TCihazPersonelForm.h"

namespace CihazKullaniciEkranlari {
void kaydet() {
    // Opened by the download window ("Cihaz Personel Kayıtları"), which the data transfer screen opens.
    EkranKaydet(
        QStringLiteral("CihazPersonelKayitlari"),
        [](QWidget* parent) {
            TCihazPersonelForm f(WardenOturum::db(), parent);
            f.exec();
        },
        QStringLiteral("TransferAC"));
}
} // namespace CihazKullaniciEkranlari
