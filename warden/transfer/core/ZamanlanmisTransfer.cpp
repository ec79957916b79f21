/*
 * Starts a scheduled transfer for the configured terminal type and reports what ran in one result.
 * Types 0 and 1 share the isle lambda, which runs an injected processing step or else
 * ZamanlanmisIsle (VeritabaninaIsle with today's date). A failed download then overrides the
 * success flag and the error. Type 2 only calls DisProgramiBaslat, and TransferProgramiCalisiyor
 * scans /proc for a program of a given file name.
 */
#include "ZamanlanmisTransfer.h"

#include "Clock.h"
#include "VeritabaninaIsle.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

bool ZamanlanmisIsle(const Db& db, const TransferAyarlari& a, TransferSayaclari& sayac, QString* hata) {
    const VeritabaninaIsleSonucu r = VeritabaninaIsle(db, a, sayac, Clock::current().now().date());
    // hata is written only on failure, so a caller's text survives a successful run.
    if (!r.basarili && hata) *hata = r.hata;
    return r.basarili;
}

ZamanlanmisTransferSonucu ZamanlanmisTransferBaslat(const Db& db, const TransferAyarlari& a, const QString& parametre,
                                                    const ZamanlanmisTransferAdimlari& adim) {
    ZamanlanmisTransferSonucu s;
    s.tur = a.transferCihazTip;
    // transferYapildi and the finish time are set whether processing succeeded or not.
    const auto isle = [&]() {
        s.basarili = adim.isle ? adim.isle(s.sayac, &s.hata) : ZamanlanmisIsle(db, a, s.sayac, &s.hata);
        s.transferYapildi = true;
        s.sonTransferZamani = Clock::current().now();
    };
    switch (a.transferCihazTip) {
    case 0: {
        const KartIndirmeSonucu k = adim.kartIndir
                                        ? adim.kartIndir()
                                        : KartCihazlarindanIndir(db, a, {}, KartCihaziYap);
        s.kartCihazlari = k.cihazlar;
        if (!k.basarili) s.hata = k.hata;
        // Processing runs even after a failed download; since it may replace s.hata, the download
        // error is applied again and is the one reported when both fail.
        isle();
        if (!k.basarili) {
            s.basarili = false;
            s.hata = k.hata;
        }
        break;
    }
    case 1: {
        const QString klasor = FaceKutuphanesi::bul(a.programKlasoru);
        // A missing library ends this case with basarili true and nothing done.
        if (klasor.isEmpty()) break;
        const FaceIndirmeSonucu f = adim.faceIndir ? adim.faceIndir(klasor) : FaceCihazlarindanIndir(db, a, klasor);
        s.faceCihazlari = f.cihazlar;
        isle();
        if (!f.basarili) {
            s.basarili = false;
            s.hata = f.hata;
        }
        break;
    }
    case 2: {
        if (!DisProgramiBaslat(a, parametre, &s.hata)) {
            s.basarili = false;
            break;
        }
        s.bekle = true;
        s.programAdi = QFileInfo(a.aktarimProgrami).fileName();
        break;
    }
    default:
        break;
    }
    return s;
}

bool TransferProgramiCalisiyor(const QString& programAdi) {
    if (programAdi.isEmpty()) return false;
    const QStringList pidler = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pidler) {
        bool sayi = false;
        pid.toInt(&sayi);
        if (!sayi) continue;
        // symLinkTarget is empty when the link cannot be read; the first NUL-separated cmdline
        // argument is then compared instead. Only file names are compared, so a same-named program
        // in another folder counts too.
        const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
        if (!exe.isEmpty() && QFileInfo(exe).fileName() == programAdi) return true;
        QFile cmd(QStringLiteral("/proc/%1/cmdline").arg(pid));
        if (cmd.open(QIODevice::ReadOnly)) {
            const QByteArray ilk = cmd.readAll().split('\0').value(0);
            if (!ilk.isEmpty() && QFileInfo(QString::fromLocal8Bit(ilk)).fileName() == programAdi) return true;
        }
    }
    return false;
}

bool DisProgramiBaslat(const TransferAyarlari& a, const QString& parametre, QString* hata) {
    if (a.aktarimProgrami.trimmed().isEmpty()) {
        if (hata)
            *hata = QStringLiteral("Veri transfer programı tanımlı değil: \"Veri Transfer Ayarları\" penceresindeki "
                                   "\"Veri Transfer Programı\" alanına (Ayarlar.ini, [Ayarlar] AktarimProgrami) yazın");
        return false;
    }
    // Started directly, without a shell: the parameter text only becomes arguments.
    if (!QProcess::startDetached(a.aktarimProgrami, QProcess::splitCommand(parametre), a.programKlasoru)) {
        if (hata) *hata = QStringLiteral("%1 başlatılamadı").arg(a.aktarimProgrami);
        return false;
    }
    return true;
}
