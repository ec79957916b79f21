/*
 * Fills the scheduled tasks' hooks for this build. With reports compiled in, it sets the report
 * run and the PDF builder; with transfer compiled in, it sets the transfer start, the processing
 * after the external program, the program name and the process check. Every lambda captures the Db
 * by reference, so that connection must outlive the returned struct.
 */
#include "ZamanlamaBaglantilariKur.h"

#include "Ayarlar.h"
#include "Db.h"
#include "ProgramFolder.h"
#include "ZamanlamaPlani.h"

#ifdef WARDEN_SCHEDULE_HAS_REPORTS
#include "RaporCalistir.h"
#include "RaporPdfYazici.h"
#endif
#ifdef WARDEN_SCHEDULE_HAS_TRANSFER
#include "ZamanlanmisTransfer.h"
#endif

ZamanlamaBaglantilari ZamanlamaBaglantilariKur(Db& db) {
    ZamanlamaBaglantilari b;
#ifdef WARDEN_SCHEDULE_HAS_REPORTS
    b.raporUret = [&db](const RaporIstegi& i, QString* html, QString* hata) {
        // The last argument is true for any non-zero tumGruplar, not only for 1.
        const RaporSonucu r = GenelRaporal(db, ProgramFolder::path(), i.dosyaAdi, i.kullaniciId, i.baslangic, i.bitis,
                                           i.grupTipi, i.tumGruplar != 0);
        if (!r.basarili()) {
            *hata = r.hata.isEmpty() ? r.php.aciklama() : r.hata;
            return false;
        }
        *html = r.html();
        return true;
    };
    b.pdfUret = RaporPdfUret;
#endif
#ifdef WARDEN_SCHEDULE_HAS_TRANSFER
    b.transferBaslat = [&db](const QString& parametre, QString* ozet) {
        AyarDosyasi ayarlar;
        // The settings are read again at each call, so a saved change reaches the next scheduled
        // start without rebuilding the hooks.
        const ZamanlanmisTransferSonucu r = ZamanlanmisTransferBaslat(db, TransferAyarlari::oku(ayarlar), parametre);
        if (!r.basarili) {
            *ozet = r.hata;
            return TransferBaslangici::Basarisiz;
        }
        // The external program is still running and ozet stays untouched; the scheduler polls for
        // the program's end before it processes the records.
        if (r.bekle) return TransferBaslangici::HariciBasladi;
        *ozet = QStringLiteral("%1 satır alındı, %2 kayıt işlendi, %3 hatalı")
                    .arg(r.sayac.dosyadanAlinan)
                    .arg(r.sayac.islenen)
                    .arg(r.sayac.hatali);
        return TransferBaslangici::Tamamlandi;
    };
    b.kayitlariIsle = [&db](QString* ozet) {
        AyarDosyasi ayarlar;
        TransferSayaclari sayac;
        QString hata;
        const bool ok = ZamanlanmisIsle(db, TransferAyarlari::oku(ayarlar), sayac, &hata);
        *ozet = ok ? QStringLiteral("%1 kayıt işlendi, %2 hatalı").arg(sayac.islenen).arg(sayac.hatali) : hata;
        return ok;
    };
    b.hariciProgram = [] {
        AyarDosyasi ayarlar;
        const TransferAyarlari t = TransferAyarlari::oku(ayarlar);
        // Only type 2 yields a program name; any other value gives an empty string, and
        // transferPlani then has no program to wait for.
        return t.transferCihazTip == 2 ? ZamanlamaPlani::programAdi(t.aktarimProgrami) : QString();
    };
    b.programCalisiyor = TransferProgramiCalisiyor;
#endif
    return b;
}
