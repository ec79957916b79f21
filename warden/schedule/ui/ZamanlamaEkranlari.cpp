/*
 * Registers three hooks. After login, the shared task object is made and its timer started. When
 * the main window is activated, the timer is started again if the object exists. The
 * AC_OtomatikIslemler command opens the settings dialog over that same object, and editing is
 * allowed only when the login has the task-settings permission.
 */
#include "ZamanlamaEkranlari.h"

#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "IslemYetkileri.h"
#include "TZamanlanmisGorevForm.h"
#include "ZamanlamaBaglantilariKur.h"
#include "ZamanlanmisGorevler.h"

#include <QPointer>
#include <QWidget>

namespace ZamanlamaEkranlari {
namespace {
// A function-local static QPointer gives every hook the same object, and it reads as null again
// once that object is destroyed with its parent window.
QPointer<ZamanlanmisGorevler>& gorevler() {
    static QPointer<ZamanlanmisGorevler> g;
    return g;
}

ZamanlanmisGorevler* olustur(QWidget* anaForm) {
    if (!gorevler())
        gorevler() = new ZamanlanmisGorevler(WardenOturum::db(), OtoMailDosyasi(),
                                             ZamanlamaBaglantilariKur(WardenOturum::db()), anaForm);
    return gorevler();
}
} // namespace

void kaydet() {
    GirisSonrasiKaydet([](QWidget* anaForm) { olustur(anaForm)->baslat(); });
    AktiflesinceKaydet([](QWidget*) {
        if (gorevler()) gorevler()->baslat();
    });
    EkranKaydet(QStringLiteral("AC_OtomatikIslemler"), [](QWidget* parent) {
        TZamanlanmisGorevForm f(WardenOturum::db(), *olustur(parent ? parent->window() : nullptr), parent);
        f.yetkileriUygula(islemIzinli(WardenOturum::giris(), QLatin1String(Islem::ZamanlanmisGorevAyarlari)));
        f.exec();
    });
}
} // namespace ZamanlamaEkranlari
