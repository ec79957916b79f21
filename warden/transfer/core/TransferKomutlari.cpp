/*
 * Registers the batch commands "transfer", "download" and "face-download" with WardenBatch and
 * implements their handlers. Each handler checks its arguments and reads the transfer settings
 * afresh from the settings file. It then calls a core routine against the session database: file
 * import, processing run, scheduled start, card download or face download. The result becomes
 * text: per-terminal lines and counters go to stdout, and messages prefixed "warden: " go to
 * stderr. Handlers return 0 on success, 1 when the routine reports failure and 2 on a usage error.
 */
#include "TransferKomutlari.h"

#include "Ayarlar.h"
#include "Clock.h"
#include "GirisDurumu.h"
#include "KartCihazAktarimi.h"
#include "FaceCihazAktarimi.h"
#include "VeritabaninaIsle.h"
#include "WardenBatch.h"
#include "ZamanlanmisTransfer.h"

#include <cstdio>

namespace TransferKomutlari {

namespace {

// Each message becomes one line in the local 8-bit encoding and is flushed at once, so lines
// written to stdout and stderr keep their relative order.
void yaz(FILE* f, const QString& s) {
    std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), f);
    std::fflush(f);
}

// Nothing is cached: every command reads the settings file when it runs, so edits made between
// runs take effect.
TransferAyarlari ayarlar() {
    AyarDosyasi d;
    return TransferAyarlari::oku(d);
}

void sayaclariYaz(const TransferSayaclari& s) {
    yaz(stdout, QStringLiteral("transfer dosyasından alınan satır: %1").arg(s.dosyadanAlinan));
    yaz(stdout, QStringLiteral("hatalı işaretlenen kayıt: %1").arg(s.hatali));
    yaz(stdout, QStringLiteral("işlenen kayıt: %1").arg(s.islenen));
}

// The switch returns for every listed state; the trailing empty text is reached only by a value
// outside the enum.
QString durumMetni(CihazIndirmeSonucu::Durum d) {
    switch (d) {
    case CihazIndirmeSonucu::Baglanamadi: return QStringLiteral("bağlantı kurulamadı");
    case CihazIndirmeSonucu::Tamamlandi: return QStringLiteral("okundu");
    case CihazIndirmeSonucu::YaridaKaldi: return QStringLiteral("yarıda kaldı: cihaz yanıt vermedi ya da bağlantı koptu");
    case CihazIndirmeSonucu::Durduruldu: return QStringLiteral("durduruldu");
    case CihazIndirmeSonucu::KayitKaldi: return QStringLiteral("eksik kaldı, cihazda yeni kayıtlar var");
    case CihazIndirmeSonucu::Mesgul: return QStringLiteral("okunmadı");
    }
    return {};
}

// Prints one line per terminal with the delivered (teslim) and stored (gecerli) record counts; the
// two-string arg fills %2 and %3 in one call.
void kartCihazlariniYaz(const QList<CihazIndirmeSonucu>& l) {
    for (const CihazIndirmeSonucu& r : l) {
        yaz(stdout, QStringLiteral("cihaz %1 (%2): %3, %4 kayıt alındı, %5 kayıt saklandı")
                        .arg(r.cihaz.cihazNo)
                        .arg(r.cihaz.adi, durumMetni(r.durum))
                        .arg(r.teslim)
                        .arg(r.gecerli));
        // A busy terminal's state text says only "okunmadı", so its own busy message is added on
        // stderr.
        if (r.durum == CihazIndirmeSonucu::Mesgul) yaz(stderr, QStringLiteral("warden: ") + r.mesgul);
    }
}

// The state text is "okundu" when finished, the terminal's busy message when busy, and "bağlantı
// kurulamadı" in every other case; ", cihazda silindi" is appended only when the records were
// erased on the device.
void faceCihazlariniYaz(const QList<FaceCihazSonucu>& l) {
    for (const FaceCihazSonucu& r : l)
        yaz(stdout, QStringLiteral("yüz tanıma cihazı %1 (%2): %3, %4 satır%5")
                        .arg(r.cihaz.cihazNo)
                        .arg(r.cihaz.adi,
                             r.durum == FaceCihazSonucu::Tamamlandi ? QStringLiteral("okundu")
                             : r.durum == FaceCihazSonucu::Mesgul   ? r.mesgul
                                                                    : QStringLiteral("bağlantı kurulamadı"))
                        .arg(r.satir)
                        .arg(r.silindi ? QStringLiteral(", cihazda silindi") : QString()));
}

// The default code 1 marks a failed operation; usage errors pass 2.
int hata(const QString& s, int kod = 1) {
    yaz(stderr, QStringLiteral("warden: ") + s);
    return kod;
}

int transferKomutu(const QStringList& args) {
    // value(0) yields an empty string when no arguments are given, which matches no subcommand and
    // ends at the usage message with code 2.
    const QString alt = args.value(0);
    const TransferAyarlari a = ayarlar();
    const Db& db = WardenOturum::db();
    if (alt == QLatin1String("import") && args.size() == 1) {
        const DosyaAktarimSonucu r = KayitlariDosyadanAl(db, a, Clock::current().now().date());
        for (const QString& m : r.reddedilenMetinleri()) yaz(stderr, QStringLiteral("warden: ") + m);
        // Any status other than Tamam, a missing file included, exits with 1; the line count is
        // still printed first when some lines got in before the failure.
        if (r.durum != DosyaAktarimSonucu::Tamam) {
            if (r.alinan) yaz(stdout, QStringLiteral("transfer dosyasından alınan satır: %1").arg(r.alinan));
            return hata(r.hata);
        }
        yaz(stdout, QStringLiteral("transfer dosyasından alınan satır: %1").arg(r.alinan));
        return 0;
    }
    if (alt == QLatin1String("run") && args.size() == 1) {
        TransferSayaclari s;
        // VeritabaninaIsle resets the counters itself; they are printed even when the run fails,
        // so a partial run shows how far it got.
        const VeritabaninaIsleSonucu r = VeritabaninaIsle(db, a, s, Clock::current().now().date());
        for (const QString& m : r.dosya.reddedilenMetinleri()) yaz(stderr, QStringLiteral("warden: ") + m);
        // The missing-file text is only a warning; whether the command fails depends on basarili
        // alone.
        if (r.dosyaYokUyarisi) yaz(stderr, QStringLiteral("warden: ") + r.dosya.hata);
        sayaclariYaz(s);
        return r.basarili ? 0 : hata(r.hata);
    }
    // The optional second argument is the parameter text for the external program; args.value(1)
    // gives an empty string when it is absent.
    if (alt == QLatin1String("scheduled") && args.size() <= 2) {
        const ZamanlanmisTransferSonucu r = ZamanlanmisTransferBaslat(db, a, args.value(1));
        kartCihazlariniYaz(r.kartCihazlari);
        faceCihazlariniYaz(r.faceCihazlari);
        // Only one outcome is printed: a started program first, then a finished processing run.
        // Only a successful start that ran nothing reports "yapılacak iş yok", e.g. type 1 when
        // the face library is not found.
        if (r.bekle) yaz(stdout, QStringLiteral("%1 başlatıldı; bittiğinde transfer dosyasını işleyin").arg(r.programAdi));
        else if (r.transferYapildi) sayaclariYaz(r.sayac);
        else if (r.basarili) yaz(stdout, QStringLiteral("TransferCihazTip %1 için yapılacak iş yok").arg(r.tur));
        return r.basarili ? 0 : hata(r.hata);
    }
    return hata(QStringLiteral("kullanım: transfer import | transfer run | transfer scheduled [PARAMETRE]"), 2);
}

int indirKomutu(const QStringList& args) {
    KartIndirmeSecenekleri s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Flags may come in any order and may repeat; a later --from or --to overwrites the
        // earlier one.
        if (a == QLatin1String("--all")) {
            s.tumKayitlar = true;
        } else if ((a == QLatin1String("--from") || a == QLatin1String("--to")) && i + 1 < args.size()) {
            // ++i consumes the value so the loop does not read the date as a flag; a --from or
            // --to with nothing after it falls through to the usage error.
            const QDate d = QDate::fromString(args[++i], QStringLiteral("yyyy-MM-dd"));
            // A text that is not a yyyy-MM-dd date is a usage error (code 2) that names the flag
            // and the text given.
            if (!d.isValid()) return hata(QStringLiteral("%1 bir tarih ister (YYYY-AA-GG), %2 değil").arg(a, args[i]), 2);
            (a == QLatin1String("--from") ? s.baslangic : s.bitis) = d;
        } else {
            return hata(QStringLiteral("kullanım: download [--all] [--from YYYY-AA-GG] [--to YYYY-AA-GG]"), 2);
        }
    }
    // A date range chooses among all stored records, as in the dialog.
    if (s.baslangic.isValid() || s.bitis.isValid()) s.tumKayitlar = true;
    const KartIndirmeSonucu r = KartCihazlarindanIndir(WardenOturum::db(), ayarlar(), s, KartCihaziYap);
    kartCihazlariniYaz(r.cihazlar);
    if (r.cihazlar.isEmpty()) yaz(stdout, QStringLiteral("aktarım için seçili cihaz yok"));
    yaz(stdout, QStringLiteral("yedek dosyasına eklenen satır: %1").arg(r.yedegeYazilan));
    // A transfer file that could not be written is only a warning here; the exit code still
    // follows basarili.
    if (r.transferDosyasiYazilamadi)
        yaz(stderr, QStringLiteral("warden: transfer dosyası yazılamadı; kayıtlar bir sonraki çalışmaya kalır") +
                        (r.hata.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.hata)));
    return r.basarili ? 0 : hata(r.hata);
}

int faceKomutu(const QStringList& args) {
    // face-download takes no arguments, and any argument is a usage error with code 2.
    if (!args.isEmpty()) return hata(QStringLiteral("kullanım: face-download"), 2);
    const TransferAyarlari a = ayarlar();
    const QString klasor = FaceKutuphanesi::bul(a.programKlasoru);
    // Without the device library nothing is downloaded and the command fails with 1, whereas the
    // scheduled path treats the same case as nothing to do.
    if (klasor.isEmpty()) return hata(QStringLiteral("libHwDevComm.so dosyası program klasöründe bulunamadı"));
    const FaceIndirmeSonucu r = FaceCihazlarindanIndir(WardenOturum::db(), a, klasor);
    faceCihazlariniYaz(r.cihazlar);
    return r.basarili ? 0 : hata(r.hata);
}

} // namespace

// The static flag makes repeated calls harmless: the provider is added once, so the three commands
// are never listed twice.
void kaydet() {
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    // The provider is only stored here, not called; when run, it appends a name, a help text, a
    // flag and a handler for each command to the list it is given.
    WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
        list.push_back({QStringLiteral("transfer"),
                        QStringLiteral("transfer import|run|scheduled [PARAMETRE]   transfer dosyasını aktarım tablosuna "
                                       "alır; alır ve geçişlere işler; zamanlanmış transferi başlatır"),
                        true, transferKomutu});
        list.push_back({QStringLiteral("download"),
                        QStringLiteral("download [--all] [--from YYYY-AA-GG] [--to YYYY-AA-GG]   seçili kart/parmak "
                                       "izi cihazlarının hareketleri"),
                        true, indirKomutu});
        list.push_back({QStringLiteral("face-download"),
                        QStringLiteral("face-download     seçili yüz tanıma cihazlarının hareketleri transfer dosyasına"),
                        true, faceKomutu});
    });
}

} // namespace TransferKomutlari
