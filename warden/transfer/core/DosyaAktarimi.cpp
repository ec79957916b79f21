#include "DosyaAktarimi.h"

#include "Db.h"
#include "TopluYazim.h"
#include "TransferAyarlari.h"
#include "TransferSatiri.h"

#include <QDir>
#include <QFile>

namespace {

// Takes the first `okunan` bytes out of the file when they are still its beginning; a file that
// was replaced meanwhile is left alone (its lines are staged again later, never lost).
bool okunaniCikar(const QString& yol, const QByteArray& okunan, QString* hata) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadWrite)) {
        if (hata) *hata = QStringLiteral("%1: %2").arg(yol, f.errorString());
        return false;
    }
    const QByteArray simdi = f.readAll();
    if (!simdi.startsWith(okunan)) return true;
    const QByteArray kalan = simdi.mid(okunan.size());
    f.seek(0);
    if ((!kalan.isEmpty() && f.write(kalan) != kalan.size()) || !f.resize(kalan.size()) || !f.flush()) {
        if (hata) *hata = QStringLiteral("%1: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

} // namespace

QString IceAktarimYedegi(const QString& programKlasoru, const QDate& gun) {
    return QDir(programKlasoru).filePath(QStringLiteral("Yedekler/%1.txt").arg(
        QString::asprintf("%4.4d-%2.2d-%2.2d", gun.year(), gun.month(), gun.day())));
}

DosyaAktarimSonucu KayitlariDosyadanAl(const Db& db, const TransferAyarlari& a, const QDate& bugun,
                                       const TransferGozlemci& g) {
    DosyaAktarimSonucu s;
    QFile f(a.aktarimDosyasi);
    if (a.aktarimDosyasi.trimmed().isEmpty() || !f.exists()) {
        s.durum = DosyaAktarimSonucu::DosyaYok;
        s.hata = QString::fromUtf8(DosyaYokMetni);
        return s;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        s.durum = DosyaAktarimSonucu::Hata;
        s.hata = QStringLiteral("%1: %2").arg(a.aktarimDosyasi, f.errorString());
        return s;
    }
    const QByteArray okunan = f.readAll();
    f.close();
    const QList<QByteArray> satirlar = TransferSatirlari::satirlar(okunan);

    constexpr int kParti = 1000;
    QList<QVariantList> parti;
    const auto yaz = [&]() {
        const bool ok = TopluYazim::ekle(
            db, QStringLiteral("access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo)"), 7, parti,
            &s.hata);
        if (ok) s.alinan += int(parti.size());
        parti.clear();
        return ok;
    };
    for (qsizetype i = 0; i < satirlar.size(); ++i) {
        const auto t = TransferSatirlari::coz(TransferSatirlari::metin(satirlar[i]), a.aktarimFormat, a.girisSTR,
                                              a.cikisSTR);
        if (!t) continue;
        parti << QVariantList{t->kartNo, t->tarih, t->saat, t->cihazNo, t->gcDurum, QStringLiteral("0"), 0};
        if (parti.size() >= kParti) {
            if (!yaz()) break;
            g.bildir(int(i + 1), int(satirlar.size()));
        }
    }
    if (s.hata.isEmpty() && !parti.isEmpty()) yaz();
    if (!s.hata.isEmpty()) {
        s.durum = DosyaAktarimSonucu::Hata;
        return s;
    }
    g.bildir(int(satirlar.size()), int(satirlar.size()));

    if (!satirlar.isEmpty() &&
        !TransferSatirlari::satirEkle(IceAktarimYedegi(a.programKlasoru, bugun), satirlar, &s.hata)) {
        s.durum = DosyaAktarimSonucu::Hata;
        return s;
    }
    if (!okunan.isEmpty() && !okunaniCikar(a.aktarimDosyasi, okunan, &s.hata)) s.durum = DosyaAktarimSonucu::Hata;
    return s;
}
