/*
 * Registers two screen factories by name, TransferAC and TransferAyarAC; each one builds its modal
 * dialog from the current login when it is invoked and blocks in exec until the dialog closes.
 */
#include "TransferEkranlari.h"

#include "Ayarlar.h"
#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "TTransferAyarForm.h"
#include "TTransferForm.h"
#include "TransferYetkileri.h"

namespace TransferEkranlari {
void kaydet() {
    EkranKaydet(QStringLiteral("TransferAC"), [](QWidget* parent) {
        // The permissions are derived from the login again on every opening, so the dialog always
        // reflects the current user.
        TTransferForm f(WardenOturum::db(), TransferYetkileri::girisDurumundan(WardenOturum::giris()), parent);
        f.exec();
    });
    EkranKaydet(QStringLiteral("TransferAyarAC"), [](QWidget* parent) {
        AyarDosyasi d;
        TTransferAyarForm f(TransferAyarlari::oku(d),
                            TransferYetkileri::girisDurumundan(WardenOturum::giris()).transferAyarMudahale, parent);
        f.exec();
    });
}
} // namespace TransferEkranlari
