#include "CihazKullaniciEkranlari.h"

#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "TCihazPersonelForm.h"

namespace CihazKullaniciEkranlari {
void kaydet() {
    EkranKaydet(QStringLiteral("CihazPersonelKayitlari"), [](QWidget* parent) {
        TCihazPersonelForm f(WardenOturum::db(), parent);
        f.exec();
    });
}
} // namespace CihazKullaniciEkranlari
