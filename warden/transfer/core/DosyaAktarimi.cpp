/*
 * Stages the lines of the transfer file into access_transfer, then cuts them from the file, in a
 * way a killed run can resume. Under a per-file lock it reads the whole file and resumes from the
 * AktarimKonumu record when that still matches the file's start. It settles the statement left in
 * flight, then inserts the rest in parts of 400, writing the record around each part. Finally it
 * appends the lines to the day's backup once, cuts the read bytes and deletes the record.
 */
#include "DosyaAktarimi.h"

#include "AktarimKonumu.h"

#include "Db.h"
#include "IsKilidi.h"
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
    // A file whose start has changed is left whole, and this counts as success.
    if (!simdi.startsWith(okunan)) return true;
    const QByteArray kalan = simdi.mid(okunan.size());
    f.seek(0);
    // The remaining bytes move to the front and the file is cut to their length; with nothing
    // left, the file is just emptied.
    if ((!kalan.isEmpty() && f.write(kalan) != kalan.size()) || !f.resize(kalan.size()) || !f.flush()) {
        if (hata) *hata = QStringLiteral("%1: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

} // namespace

QStringList DosyaAktarimSonucu::reddedilenMetinleri() const {
    QStringList out;
    for (const Reddedilen& r : reddedilen)
        out << QStringLiteral("%1. satır alınmadı: %2 (satır yedek dosyasında duruyor)").arg(r.satirNo).arg(r.neden);
    return out;
}

QString IceAktarimYedegi(const QString& programKlasoru, const QDate& gun) {
    // Gives programKlasoru/Yedekler/ plus year, month and day joined by hyphens, month and day
    // zero-padded to two digits, and ".txt".
    return QDir(programKlasoru).filePath(QStringLiteral("Yedekler/%1.txt").arg(
        QString::asprintf("%4.4d-%2.2d-%2.2d", gun.year(), gun.month(), gun.day())));
}

namespace {

QVariantList satirDegerleri(const QByteArray& satir, const TransferAyarlari& a, QString* neden = nullptr) {
    const QString metin = TransferSatirlari::metin(satir);
    if (const QString r = TransferSatirlari::reddetmeNedeni(metin, a.aktarimFormat); !r.isEmpty()) {
        if (neden) *neden = r;
        return {};
    }
    const auto t = TransferSatirlari::coz(metin, a.aktarimFormat, a.girisSTR, a.cikisSTR);
    // A line that cannot be parsed but has no refusal reason also gives an empty list; the five
    // values follow the column order of the INSERT.
    if (!t) return {};
    return {t->kartNo, t->tarih, t->saat, t->cihazNo, t->gcDurum};
}

// Whether the statement in flight when the last import stopped got in: its last row above the id
// recorded before it.
bool bekleyenGirdiMi(const Db& db, const AktarimKonumu& k, const QList<QByteArray>& satirlar,
                     const TransferAyarlari& a, bool* girdi, QString* hata) {
    *girdi = false;
    // No statement was in flight (bekleyen not past alinan), or the record reaches past the lines
    // now read: girdi stays false.
    if (k.bekleyen <= k.alinan || k.bekleyen > satirlar.size()) return true;
    QVariantList binds{k.enBuyukId.isValid() ? k.enBuyukId : QVariant(qlonglong(0))};
    // The part's last line that was staged (refused lines are not).
    QVariantList son;
    for (int i = k.bekleyen - 1; i >= k.alinan && son.isEmpty(); --i) son = satirDegerleri(satirlar[i], a);
    // If every line of the part was refused, the part inserted nothing, so restaging it from
    // alinan adds nothing.
    if (son.isEmpty()) return true;
    binds += son;
    QString e;
    const QVariant n = db.scalar(QStringLiteral("select count(*) from access_transfer where id>? and KartNo=? and "
                                                "Tarih=? and Saat=? and CihazNo=? and GCDurum=?"),
                                 binds, &e);
    if (!e.isEmpty()) {
        if (hata) *hata = e;
        return false;
    }
    *girdi = n.toLongLong() > 0;
    return true;
}

} // namespace

DosyaAktarimSonucu KayitlariDosyadanAl(const Db& db, const TransferAyarlari& a, const QDate& bugun,
                                       const TransferGozlemci& g) {
    DosyaAktarimSonucu s;
    QFile f(a.aktarimDosyasi);
    if (a.aktarimDosyasi.trimmed().isEmpty() || !f.exists()) {
        s.durum = DosyaAktarimSonucu::DosyaYok;
        s.hata = QString::fromUtf8(DosyaYokMetni);
        return s;
    }
    // One worker per file: a download writing it or another import waits for this one (and the
    // other way round); after half a minute the holder is named instead.
    IsKilidi kilit(db, IsKilidi::dosya(a.aktarimDosyasi));
    QString kilitHatasi;
    if (const IsKilidi::Sonuc k = kilit.bekleyerekAl(30000, &kilitHatasi); k != IsKilidi::Alindi) {
        s.durum = DosyaAktarimSonucu::Hata;
        s.hata = k == IsKilidi::Mesgul ? kilit.mesgulMetni() : kilitHatasi;
        return s;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        s.durum = DosyaAktarimSonucu::Hata;
        s.hata = QStringLiteral("%1: %2").arg(a.aktarimDosyasi, f.errorString());
        return s;
    }
    const QByteArray dosya = f.readAll();
    f.close();
    // An empty file returns at once: no record is read or written and nothing is staged.
    if (dosya.isEmpty()) return s;

    // An import that stopped half-way left its position: the same bytes go on from there.
    AktarimKonumu k = AktarimKonumu::oku(a.aktarimDosyasi);
    if (!k.ayni(dosya)) {
        k = {};
        k.boyut = dosya.size();
        k.ozet = AktarimKonumu::ozetle(dosya);
    }
    // Only the bytes the record covers are used; bytes appended since stay in the file for the
    // next run, because okunaniCikar removes only these.
    const QByteArray okunan = dosya.left(k.boyut);
    QList<int> satirNolari;
    const QList<QByteArray> satirlar = TransferSatirlari::satirlar(okunan, &satirNolari);
    const auto hataIle = [&s](const QString& e) {
        s.durum = DosyaAktarimSonucu::Hata;
        s.hata = e;
        return s;
    };
    bool girdi = false;
    if (!bekleyenGirdiMi(db, k, satirlar, a, &girdi, &s.hata)) return hataIle(s.hata);
    if (girdi) k.alinan = k.bekleyen;
    k.bekleyen = 0;
    k.alinan = qMin<int>(k.alinan, int(satirlar.size()));
    const int oncedenAlinan = k.alinan;

    // One INSERT statement per part, so that a part is either staged whole or not at all.
    constexpr int kParca = 400;
    const int toplam = int(satirlar.size());
    while (k.alinan < toplam) {
        const int son = qMin(toplam, k.alinan + kParca);
        QList<QVariantList> parti;
        for (int i = k.alinan; i < son; ++i) {
            QString neden;
            QVariantList v = satirDegerleri(satirlar[i], a, &neden);
            if (!neden.isEmpty()) s.reddedilen.append(DosyaAktarimSonucu::Reddedilen{satirNolari.value(i), neden});
            if (v.isEmpty()) continue;
            // NedenKodu "0" and HataNo 0 complete the seven columns of the INSERT.
            v << QStringLiteral("0") << 0;
            parti << v;
        }
        QString e;
        const QVariant enBuyuk = db.scalar(QStringLiteral("select coalesce(max(id), 0) from access_transfer"), {}, &e);
        if (!e.isEmpty()) return hataIle(e);
        // The record marks this part as in flight, with the highest id before it, and is written
        // before the INSERT; a kill during the statement is then settled by bekleyenGirdiMi on the
        // next run.
        k.bekleyen = son;
        k.enBuyukId = enBuyuk;
        if (!k.yaz(a.aktarimDosyasi, &e)) return hataIle(e);
        if (!parti.isEmpty() &&
            !TopluYazim::ekle(db, QStringLiteral("access_transfer (KartNo, Tarih, Saat, CihazNo, GCDurum, NedenKodu, HataNo)"),
                              7, parti, &e))
            return hataIle(e);
        k.alinan = son;
        k.bekleyen = 0;
        // Updated after each part, so a later failure still reports what got in; lines refused
        // with a reason are not counted.
        s.alinan = k.alinan - oncedenAlinan - int(s.reddedilen.size());
        if (!k.yaz(a.aktarimDosyasi, &e)) return hataIle(e);
        kilit.yenile();
        g.bildir(son, toplam);
    }
    s.alinan = k.alinan - oncedenAlinan - int(s.reddedilen.size());
    g.bildir(toplam, toplam);

    // yedeklendi is written right after the backup, so a rerun after a kill does not append the
    // same lines to the backup again.
    if (!k.yedeklendi && !satirlar.isEmpty()) {
        if (!TransferSatirlari::satirEkle(IceAktarimYedegi(a.programKlasoru, bugun), satirlar, &s.hata))
            return hataIle(s.hata);
        k.yedeklendi = true;
        if (!k.yaz(a.aktarimDosyasi, &s.hata)) return hataIle(s.hata);
    }
    if (!okunaniCikar(a.aktarimDosyasi, okunan, &s.hata)) return hataIle(s.hata);
    // Deleted only after the file was cut; a kill between the two leaves a record whose size and
    // digest were taken from the old file start.
    if (!AktarimKonumu::sil(a.aktarimDosyasi, &s.hata)) return hataIle(s.hata);
    return s;
}
