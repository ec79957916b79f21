/*
 * Keeps one backup dialog for the whole run and registers two entry points: the YedeklemeAC
 * screen, which applies the login's permissions and shows the dialog modally, and a post-login
 * hook that guards the main window and starts automatic backups.
 */
#include "YedeklemeEkranlari.h"

#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "TYedeklemeForm.h"

#include <QPointer>

namespace YedeklemeEkranlari {

TYedeklemeForm* form(QWidget* parent) {
    static QPointer<TYedeklemeForm> f;
    if (!f) f = new TYedeklemeForm(WardenOturum::db(), parent);
    return f;
}

void kaydet() {
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    EkranKaydet(QStringLiteral("YedeklemeAC"), [](QWidget* parent) {
        TYedeklemeForm* f = form(parent);
        f->yetkileriUygula(WardenOturum::giris());
        f->exec();
    });
    GirisSonrasiKaydet([](QWidget* anaForm) {
        TYedeklemeForm* f = form(anaForm);
        f->anaPencereyiKoru(anaForm);
        f->otomatikYedeklemeyiBaslat();
    });
}

} // namespace YedeklemeEkranlari
