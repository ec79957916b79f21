/*
 * Registers one launcher per screen name with EkranKaydet, and the main window's registry later
 * calls the launcher with a parent widget. Each launcher builds a dialog from the session database
 * and settings (WardenOturum) and runs it modally with exec, so the dialog lives only for that
 * call. The visitor panel is the exception: it is kept between openings. Some screens sit under
 * two names with one launcher. The two break tracking screens first read the break general values
 * and open nothing if that read fails.
 */
#include "AccessEkranlari.h"

#include "AnaFormAyarlari.h"
#include "Ayarlar.h"
#include "EkranKayit.h"
#include "GenelAyarlar.h"
#include "GirisDurumu.h"
#include "IzinliPersonel.h"
#include "MessageBoxes.h"
#include "MolaGenelAyar.h"
#include "TAC_KapiAyarForm.h"
#include "TAC_PersonelForm.h"
#include "TAC_YetkiAyarForm.h"
#include "TAccessCihazForm.h"
#include "THareketForm.h"
#include "TMolaTakipAyarForm.h"
#include "TMolaTakipGenelAyarForm.h"
#include "TZiyaretAnaForm.h"

#include "DataGrid.h"
#include "ModelChain.h"

#include <QAction>
#include <QPointer>
#include <QTableView>

namespace {

// Registered under both CihazTanimAC and AC_KapiForm. The session's occupancy setting decides
// whether the form adds its occupancy columns and extra width.
void kapiGruplari(QWidget* parent) {
    TAC_KapiAyarForm f(WardenOturum::db(), WardenOturum::ayarlar().dolulukKontrol, parent);
    f.exec();
}

void personel(QWidget* parent) {
    // The hide-leavers box follows the file, so a change made in this run is kept by the next opening.
    AyarDosyasi ayarlar;
    // The form checks its hide-leavers box when TumPersonel is false. It writes the inverse back
    // to the file when the box is toggled.
    TAC_PersonelForm f(WardenOturum::db(), PersonelErisimi::girisDurumundan(WardenOturum::giris()),
                       ayarlar.mantik(Ayar::TumPersonel), WardenOturum::ayarlar().zamanSaniye, parent);
    // The focused person's audit history, for those who may read the trail.
    if (KisiEkraniKayitli(QStringLiteral("IslemKayitlariAC")) &&
        WardenOturum::giris().izinVar(QStringLiteral("IslemKayitlari"))) {
        // The action is parented to the dialog and connected with the dialog as context, so it
        // dies with f. The by-reference capture of f never outlives this exec.
        auto* gecmis = new QAction(QStringLiteral("İşlem Geçmişi"), &f);
        QObject::connect(gecmis, &QAction::triggered, &f, [&f] {
            // The view's current index is mapped down through the proxy chain to the source model.
            // The id column is found by field name, so it does not depend on column order. With no
            // focused row or no id field, nothing opens.
            const QModelIndex i = ModelChain::toBottom(f.personelListesi()->view()->currentIndex());
            const int k = ModelChain::fieldColumn(f.personelListesi()->view()->model(), QStringLiteral("id"));
            if (!i.isValid() || k < 0) return;
            KisiEkraniAc(QStringLiteral("IslemKayitlariAC"), &f, i.model()->index(i.row(), k).data(Qt::EditRole).toInt());
        });
        // Offered from the personnel list's context menu only, and only when both the screen
        // registration and the permission checks above passed.
        f.personelListesi()->addContextAction(gecmis);
    }
    f.exec();
}

// The break tracking values in memory: read at every connect, changed by the general settings.
bool molaDegerleri(QWidget* parent, MolaGenelDegerler& d) {
    // The read uses the break group type from the session settings. On failure the error text in
    // hata is shown and false is returned, and the caller then opens nothing.
    QString hata;
    return MessageBoxes::succeeded(parent,
                     MolaGenelDegerleriOku(WardenOturum::db(), WardenOturum::ayarlar().molaTakipGrupTip, d, &hata), hata);
}

} // namespace

namespace AccessEkranlari {

void kaydet() {
    // The terminal form takes the trigger type and the occupancy flag from the session settings.
    EkranKaydet(QStringLiteral("AccessCihazAC"), [](QWidget* parent) {
        const AnaFormAyarlari& a = WardenOturum::ayarlar();
        TAccessCihazForm f(WardenOturum::db(), a.tetikTipi, a.dolulukKontrol, parent);
        f.exec();
    });
    // Both door-group names share one launcher, so they open the same screen.
    EkranKaydet(QStringLiteral("CihazTanimAC"), kapiGruplari);
    EkranKaydet(QStringLiteral("AC_KapiForm"), kapiGruplari);
    EkranKaydet(QStringLiteral("GrupYetkiFormAC"), [](QWidget* parent) {
        TAC_YetkiAyarForm f(WardenOturum::db(), WardenOturum::ayarlar().accessGrupTipi, parent);
        f.exec();
    });
    // Both personnel names share one launcher.
    EkranKaydet(QStringLiteral("PersonelAC"), personel);
    EkranKaydet(QStringLiteral("AC_PersonelAC"), personel);
    EkranKaydet(QStringLiteral("AC_OnlineHareketler"), [](QWidget* parent) {
        const GirisDurumu& giris = WardenOturum::giris();
        // The movement form gets the user's personnel access and whether the user holds the
        // ZiyaretciTakip permission.
        THareketForm f(WardenOturum::db(), WardenOturum::ayarlar().accessGrupTipi,
                       PersonelErisimi::girisDurumundan(giris), giris.izinVar(QStringLiteral("ZiyaretciTakip")), parent);
        f.exec();
    });
    EkranKaydet(QStringLiteral("AC_Ziyaretci"), [](QWidget* parent) {
        // The visitor panel keeps its choices and the visit record's working state between openings.
        static QPointer<TZiyaretAnaForm> panel;
        const PersonelErisimi erisim = PersonelErisimi::girisDurumundan(WardenOturum::giris());
        if (!panel) panel = new TZiyaretAnaForm(WardenOturum::db(), erisim, parent);
        // The access is reapplied and the list re-read on every opening, because the login state
        // may have changed since the panel was built.
        panel->erisimAyarla(erisim);
        panel->listeyiYenile();
        panel->exec();
    });
    EkranKaydet(QStringLiteral("MolaTakipAyarAC"), [](QWidget* parent) {
        MolaGenelDegerler d;
        // A failed read of the break values stops here, with the error already shown.
        if (!molaDegerleri(parent, d)) return;
        TMolaTakipAyarForm f(WardenOturum::db(), d.grupTipi, parent);
        f.exec();
    });
    EkranKaydet(QStringLiteral("MolaTakipGenelAyar"), [](QWidget* parent) {
        MolaGenelDegerler d;
        if (!molaDegerleri(parent, d)) return;
        // The general settings form receives the values just read and edits them.
        TMolaTakipGenelAyarForm f(WardenOturum::db(), d, parent);
        f.exec();
    });
}

} // namespace AccessEkranlari
