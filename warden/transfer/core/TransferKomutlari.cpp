#include "TransferKomutlari.h"

#include "Ayarlar.h"
#include "Clock.h"
#include "GirisDurumu.h"
#include "KartCihazAktarimi.h"
#include "FaceCihazAktarimi.h"
#include "TcpCardTerminal.h"
#include "VeritabaninaIsle.h"
#include "WardenBatch.h"
#include "ZamanlanmisTransfer.h"

#include <cstdio>

namespace TransferKomutlari {

namespace {

void yaz(FILE* f, const QString& s) {
    std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), f);
    std::fflush(f);
}

// The program permissions of the screens apply to the batch commands too.
bool yetkili(std::initializer_list<const char*> bayraklar) {
    for (const char* b : bayraklar)
        if (!WardenOturum::giris().izinVar(QLatin1String(b))) {
            yaz(stderr, QStringLiteral("warden: Bu menüye giriş yetkiniz yok. (%1)").arg(QLatin1String(b)));
            return false;
        }
    return true;
}

TransferAyarlari ayarlar() {
    AyarDosyasi d;
    return TransferAyarlari::oku(d);
}

void sayaclariYaz(const TransferSayaclari& s) {
    yaz(stdout, QStringLiteral("lines taken from the transfer file: %1").arg(s.dosyadanAlinan));
    yaz(stdout, QStringLiteral("rows marked with an error: %1").arg(s.hatali));
    yaz(stdout, QStringLiteral("rows processed: %1").arg(s.islenen));
}

QString durumMetni(CihazIndirmeSonucu::Durum d) {
    switch (d) {
    case CihazIndirmeSonucu::Baglanamadi: return QStringLiteral("could not connect");
    case CihazIndirmeSonucu::Tamamlandi: return QStringLiteral("read");
    case CihazIndirmeSonucu::YaridaKaldi: return QStringLiteral("broken off: the terminal stopped answering or the connection was lost");
    case CihazIndirmeSonucu::Durduruldu: return QStringLiteral("stopped");
    case CihazIndirmeSonucu::KayitKaldi: return QStringLiteral("incomplete, new records left on the terminal");
    }
    return {};
}

void kartCihazlariniYaz(const QList<CihazIndirmeSonucu>& l) {
    for (const CihazIndirmeSonucu& r : l)
        yaz(stdout, QStringLiteral("terminal %1 (%2): %3, %4 records delivered, %5 stored")
                        .arg(r.cihaz.cihazNo)
                        .arg(r.cihaz.adi, durumMetni(r.durum))
                        .arg(r.teslim)
                        .arg(r.gecerli));
}

void faceCihazlariniYaz(const QList<FaceCihazSonucu>& l) {
    for (const FaceCihazSonucu& r : l)
        yaz(stdout, QStringLiteral("face terminal %1 (%2): %3, %4 lines%5")
                        .arg(r.cihaz.cihazNo)
                        .arg(r.cihaz.adi,
                             r.durum == FaceCihazSonucu::Tamamlandi ? QStringLiteral("read")
                                                                    : QStringLiteral("could not connect"))
                        .arg(r.satir)
                        .arg(r.silindi ? QStringLiteral(", erased on the terminal") : QString()));
}

int hata(const QString& s) {
    yaz(stderr, QStringLiteral("warden: ") + s);
    return 1;
}

int transferKomutu(const QStringList& args) {
    const QString alt = args.value(0);
    const TransferAyarlari a = ayarlar();
    const Db& db = WardenOturum::db();
    if (alt == QLatin1String("import") && args.size() == 1) {
        if (!yetkili({"VeriTransferi", "VeritabaninaIsle"})) return 1;
        const DosyaAktarimSonucu r = KayitlariDosyadanAl(db, a, Clock::current().now().date());
        if (r.durum != DosyaAktarimSonucu::Tamam) {
            if (r.alinan) yaz(stdout, QStringLiteral("lines taken from the transfer file: %1").arg(r.alinan));
            return hata(r.hata);
        }
        yaz(stdout, QStringLiteral("lines taken from the transfer file: %1").arg(r.alinan));
        return 0;
    }
    if (alt == QLatin1String("run") && args.size() == 1) {
        if (!yetkili({"VeriTransferi", "VeritabaninaIsle"})) return 1;
        TransferSayaclari s;
        const VeritabaninaIsleSonucu r = VeritabaninaIsle(db, a, s, Clock::current().now().date());
        if (r.dosyaYokUyarisi) yaz(stderr, QStringLiteral("warden: ") + r.dosya.hata);
        sayaclariYaz(s);
        return r.basarili ? 0 : hata(r.hata);
    }
    if (alt == QLatin1String("scheduled") && args.size() <= 2) {
        if (!yetkili({"VeriTransferi"})) return 1;
        const ZamanlanmisTransferSonucu r = ZamanlanmisTransferBaslat(db, a, args.value(1));
        kartCihazlariniYaz(r.kartCihazlari);
        faceCihazlariniYaz(r.faceCihazlari);
        if (r.bekle) yaz(stdout, QStringLiteral("started %1; process the transfer file once it has ended").arg(r.programAdi));
        else if (r.transferYapildi) sayaclariYaz(r.sayac);
        else if (r.basarili) yaz(stdout, QStringLiteral("nothing to do for TransferCihazTip %1").arg(r.tur));
        return r.basarili ? 0 : hata(r.hata);
    }
    return hata(QStringLiteral("usage: transfer import | transfer run | transfer scheduled [PARAMETER]"));
}

int indirKomutu(const QStringList& args) {
    KartIndirmeSecenekleri s;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--all")) {
            s.tumKayitlar = true;
        } else if ((a == QLatin1String("--from") || a == QLatin1String("--to")) && i + 1 < args.size()) {
            const QDate d = QDate::fromString(args[++i], QStringLiteral("yyyy-MM-dd"));
            if (!d.isValid()) return hata(QStringLiteral("%1 wants a date YYYY-MM-DD, not %2").arg(a, args[i]));
            (a == QLatin1String("--from") ? s.baslangic : s.bitis) = d;
        } else {
            return hata(QStringLiteral("usage: download [--all] [--from YYYY-MM-DD] [--to YYYY-MM-DD]"));
        }
    }
    // A date range chooses among all stored records, as in the dialog.
    if (s.baslangic.isValid() || s.bitis.isValid()) s.tumKayitlar = true;
    if (!yetkili({"VeriTransferi", "CihazdanVeriAl"})) return 1;
    const KartIndirmeSonucu r = KartCihazlarindanIndir(WardenOturum::db(), ayarlar(), s,
                                                       [] { return std::make_unique<TcpCardTerminal>(); });
    kartCihazlariniYaz(r.cihazlar);
    if (r.cihazlar.isEmpty()) yaz(stdout, QStringLiteral("no terminal is ticked for the download"));
    yaz(stdout, QStringLiteral("lines added to the backup file: %1").arg(r.yedegeYazilan));
    if (r.transferDosyasiYazilamadi)
        yaz(stderr, QStringLiteral("warden: the transfer file could not be written; the records stay for the next run"));
    return r.basarili ? 0 : hata(r.hata);
}

int faceKomutu(const QStringList& args) {
    if (!args.isEmpty()) return hata(QStringLiteral("usage: face-download"));
    if (!yetkili({"VeriTransferi", "CihazdanVeriAl"})) return 1;
    const TransferAyarlari a = ayarlar();
    const QString klasor = FaceKutuphanesi::bul(a.programKlasoru);
    if (klasor.isEmpty()) return hata(QStringLiteral("libHwDevComm.so dosyası program klasöründe bulunamadı"));
    const FaceIndirmeSonucu r = FaceCihazlarindanIndir(WardenOturum::db(), a, klasor);
    faceCihazlariniYaz(r.cihazlar);
    return r.basarili ? 0 : hata(r.hata);
}

} // namespace

void kaydet() {
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
        list.push_back({QStringLiteral("transfer"),
                        QStringLiteral("transfer import|run|scheduled [PARAMETER]   transfer file into staging; "
                                       "import and processing into passes; the scheduled transfer start"),
                        true, transferKomutu});
        list.push_back({QStringLiteral("download"),
                        QStringLiteral("download [--all] [--from YYYY-MM-DD] [--to YYYY-MM-DD]   logs of the ticked "
                                       "card/fingerprint terminals"),
                        true, indirKomutu});
        list.push_back({QStringLiteral("face-download"),
                        QStringLiteral("face-download     records of the ticked face terminals into the transfer file"),
                        true, faceKomutu});
    });
}

} // namespace TransferKomutlari
