/*
 * Reads attendance records from face terminals through a library loaded at run time and turns them
 * into transfer lines. The FaceKutuphanesi helpers find the library, build the device text, send
 * one command and pick attribute values out of the result text. FaceCihazlarindanIndir takes each
 * ticked Ethernet terminal in id order and claims it. It runs GetRecord and turns the result into
 * lines with FaceSatirlari. It appends them to the day's backup and then, under the file claim, to
 * the transfer file. Each step's state goes to the row's Aciklama, and progress goes through the
 * observer.
 */
#include "FaceCihazAktarimi.h"

#include "IsKilidi.h"

#include "Cp1254.h"
#include "Db.h"
#include "FaceLibrary.h"
#include "KartCihazAktarimi.h"
#include "TransferSatiri.h"

#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QSqlQuery>
#include <cmath>

namespace FaceKutuphanesi {

QString bul(const QString& programKlasoru) {
    // The program folder is checked before its Harvester subfolder, so when both hold the library
    // the program folder wins.
    for (const QString& klasor : {programKlasoru, QDir(programKlasoru).filePath(QStringLiteral("Harvester"))})
        if (QFile::exists(QDir(klasor).filePath(QStringLiteral(HWDEV_LIBRARY_FILE_NAME)))) return klasor;
    return {};
}

// The library is loaded and unloaded around every command. The result is decoded into sonuc before
// unload, because metin points at text the library handed back.
QString calistir(const QString& klasor, const QString& cihaz, const QString& komut) {
    const QString yol = QDir(klasor).filePath(QStringLiteral(HWDEV_LIBRARY_FILE_NAME));
    if (klasor.isEmpty() || !QFile::exists(yol)) return {};
    QLibrary lib(yol);
    if (!lib.load()) return {};
    QString sonuc;
    if (auto fn = reinterpret_cast<HwDevExecuteFn>(lib.resolve(HWDEV_EXECUTE_SYMBOL))) {
        const QByteArray d = Cp1254::encode(cihaz), k = Cp1254::encode(komut);
        char* metin = nullptr;
        int uzunluk = 0;
        fn(d.constData(), int(d.size()), k.constData(), int(k.size()), &metin, &uzunluk, 0);
        // A length of zero or less means the text is read up to its first NUL byte.
        if (metin) sonuc = Cp1254::decode(uzunluk > 0 ? QByteArray(metin, uzunluk) : QByteArray(metin));
    }
    lib.unload();
    return sonuc;
}

QString cihazMetni(const QString& ip, const QString& port, const QString& parola) {
    bool ok = false;
    // Example: Parola " 1234 " is sent as 1234, while "abc" or "0" leave the password empty.
    // dev_id is always 0.
    const int p = parola.trimmed().toInt(&ok);
    return QStringLiteral("DeviceInfo(dev_id = \"%1\" dev_type = \"HW_HDCP\" comm_type = \"ip\" ip_address = \"%2\" "
                          "port_number = \"%3\" password = \"%4\")")
        .arg(0)
        .arg(ip.trimmed(), port, ok && p != 0 ? parola.trimmed() : QString());
}

// Example: with ad " id" the search text is ` id="`, so `x id="17" y` gives "17". The leading
// space keeps it from matching an attribute whose name ends in id, such as dev_id.
QString deger(const QString& metin, const QString& ad) {
    const QString arama = ad + QStringLiteral("=\"");
    const qsizetype bas = metin.indexOf(arama);
    if (bas < 0) return {};
    const qsizetype d = bas + arama.size();
    const qsizetype son = metin.indexOf(QLatin1Char('"'), d);
    // Without a closing quote the rest of the text is returned.
    return son < 0 ? metin.mid(d) : metin.mid(d, son - d);
}

// Example: `result = "success"` and `result="success"` both count, because the first double quote
// after "result" is looked for, wherever it is.
bool basarili(const QString& sonuc) {
    const qsizetype r = sonuc.indexOf(QStringLiteral("result"));
    if (r < 0) return false;
    const qsizetype a = sonuc.indexOf(QLatin1Char('"'), r);
    if (a < 0) return false;
    const qsizetype b = sonuc.indexOf(QLatin1Char('"'), a + 1);
    return b > a && sonuc.mid(a + 1, b - a - 1) == QStringLiteral("success");
}

} // namespace FaceKutuphanesi

QString FaceCihazi::cihazMetni() const { return FaceKutuphanesi::cihazMetni(ipAdres, port, parola); }

namespace {

// satir reads these by position, so its indices must follow this order.
const QString kKolonlar =
    QStringLiteral("id, CihazNo, BaglantiTipi, GirisCikisDurum, Secim, Adi, IpAdres, IPPort, Parola");

FaceCihazi satir(const QSqlQuery& q) {
    FaceCihazi c;
    c.id = q.value(0).toInt();
    c.cihazNo = q.value(1).toInt();
    c.baglantiTipi = q.value(2).toInt();
    c.girisCikisDurum = q.value(3).toInt();
    c.secili = q.value(4).toInt() == 1;
    c.adi = q.value(5).toString();
    c.ipAdres = q.value(6).toString().trimmed();
    c.port = q.value(7).toString();
    c.parola = q.value(8).toString();
    return c;
}

// Splitting on LF and dropping a trailing CR lets CRLF results parse the same way as LF ones.
QStringList sonucSatirlari(const QString& sonuc) {
    QStringList l = sonuc.split(QLatin1Char('\n'));
    for (QString& s : l)
        if (s.endsWith(QLatin1Char('\r'))) s.chop(1);
    return l;
}

} // namespace

// A result of a single line counts as incomplete. A last line without an id value (the closing
// line, or an empty piece after a final newline) counts as complete.
bool FaceSonucuTam(const QString& sonuc) {
    const QStringList l = sonucSatirlari(sonuc);
    return l.size() >= 2 && FaceKutuphanesi::deger(l.last(), QStringLiteral(" id")).isEmpty();
}

QStringList FaceSatirlari(const QString& sonuc, int cihazNo, int gcd, int faceDurumTip, int* kontrolEdilen) {
    const QStringList l = sonucSatirlari(sonuc);
    const int L = int(l.size()) - 1;
    if (kontrolEdilen) *kontrolEdilen = L;
    QStringList out;
    for (int i = 0; i < L; ++i) {
        QString zaman = FaceKutuphanesi::deger(l[i], QStringLiteral("time"));
        int yon;
        // GirisCikisDurum 1 forces direction 1 and 2 forces 0. Otherwise a status or workcode
        // value of "2" (chosen by faceDurumTip) gives 0, and anything else gives 1.
        if (gcd == 1) yon = 1;
        else if (gcd == 2) yon = 0;
        else
            yon = FaceKutuphanesi::deger(l[i], faceDurumTip == 1 ? QStringLiteral("status") : QStringLiteral("workcode")) ==
                          QStringLiteral("2")
                      ? 0
                      : 1;
        bool ok = false;
        const int id = FaceKutuphanesi::deger(l[i], QStringLiteral(" id")).toInt(&ok);
        // A line needs a positive numeric id and a time of at least 17 characters, or it is
        // dropped.
        if (ok && id > 0 && zaman.size() >= 17) out << TransferSatirlari::faceSatiri(cihazNo, id, yon, zaman);
    }
    return out;
}

// False both on a query error (with hata) and when no row has this id (hata untouched).
bool FaceCihaziOku(const Db& db, int id, FaceCihazi& c, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select %1 from access_cihazlar where id=?").arg(kKolonlar), {id}, hata) || !q.next())
        return false;
    c = satir(q);
    return true;
}

FaceIndirmeSonucu FaceCihazlarindanIndir(const Db& db, const TransferAyarlari& a, const QString& klasor,
                                         const TransferGozlemci& g) {
    FaceIndirmeSonucu s;
    // The text is cut to 30 characters. olayIsle runs after every update, even one that failed,
    // and a failure leaves its message in s.hata.
    const auto durum = [&](int id, const char* metin, std::optional<int> yuzde = std::nullopt) {
        const bool ok = yuzde ? db.run(QStringLiteral("update access_cihazlar set Aciklama=?, TransferDurumu=? where id=?"),
                                       {QString::fromUtf8(metin).left(30), *yuzde, id}, &s.hata)
                              : db.run(QStringLiteral("update access_cihazlar set Aciklama=? where id=?"),
                                       {QString::fromUtf8(metin).left(30), id}, &s.hata);
        if (g.olayIsle) g.olayIsle();
        return ok;
    };
    const auto bitir = [&](bool ok) {
        s.basarili = ok;
        return s;
    };
    // The backup is named after the date at the start of the run, even if the run passes midnight.
    const QString yedek = IndirmeYedegi(a.programKlasoru, QDate::currentDate());
    QDir().mkpath(QFileInfo(yedek).absolutePath());

    // Every row is read into the list before any terminal is contacted, so the select is finished
    // before the loop sends its own updates.
    QList<FaceCihazi> cihazlar;
    {
        QSqlQuery q = db.query();
        if (!db.exec(q, QStringLiteral("select %1 from access_cihazlar order by id").arg(kKolonlar), {}, &s.hata))
            return bitir(false);
        while (q.next()) cihazlar << satir(q);
    }
    for (const FaceCihazi& c : cihazlar) {
        if (!c.secili || c.baglantiTipi != 1) continue;
        if (g.durdurulsun()) break;
        FaceCihazSonucu r;
        r.cihaz = c;
        // One worker per terminal (IsKilidi.h): one another program reads is left to it.
        IsKilidi cihazKilidi(db, IsKilidi::cihaz(c.id));
        const IsKilidi::Sonuc alindi = cihazKilidi.al(&s.hata);
        if (alindi == IsKilidi::Hata) return bitir(false);
        if (alindi == IsKilidi::Mesgul) {
            r.durum = FaceCihazSonucu::Mesgul;
            r.mesgul = cihazKilidi.mesgulMetni();
            s.cihazlar << r;
            if (!durum(c.id, "Başka bir işlem aktarıyor")) return bitir(false);
            continue;
        }
        if (!durum(c.id, "Bağlantı kuruluyor")) return bitir(false);
        const QString sonuc = FaceKutuphanesi::calistir(klasor, c.cihazMetni(), QString::fromUtf8(FaceKutuphanesi::KayitlariAl));
        const QStringList l = sonucSatirlari(sonuc);
        // Only a first line whose result value is success lets the terminal's records be used.
        // Otherwise nothing is written for it.
        if (FaceKutuphanesi::deger(l.value(0), QStringLiteral("result")) != QStringLiteral("success")) {
            r.durum = FaceCihazSonucu::Baglanamadi;
            s.cihazlar << r;
            if (!durum(c.id, "Bağlantı kurulamadı")) return bitir(false);
            continue;
        }
        if (!durum(c.id, "Bilgiler Aktarılıyor...")) return bitir(false);
        int L = 0;
        const QStringList satirlar = FaceSatirlari(sonuc, c.cihazNo, c.girisCikisDurum, a.faceDurumTip, &L);
        r.durum = FaceCihazSonucu::Tamamlandi;
        r.satir = int(satirlar.size());
        // L >= 1 means the result had at least two lines, even if none of them made a valid
        // record.
        if (L >= 1) {
            QList<QByteArray> baytlar;
            for (const QString& x : satirlar) baytlar << TransferSatirlari::kodla(x);
            // The lines reach the backup and the transfer file before the terminal is erased.
            QString e;
            // A backup that fails does not end the run, but it blocks the erase further down.
            const bool yedekYazildi = TransferSatirlari::satirEkle(yedek, baytlar, &e);
            // The transfer file has one writer at a time (its import takes the same claim).
            IsKilidi dosyaKilidi(db, IsKilidi::dosya(a.aktarimDosyasi));
            // Waits up to 30 seconds for the file claim. A busy holder is reported by its text,
            // any other failure by e, and the run ends.
            if (const IsKilidi::Sonuc k = dosyaKilidi.bekleyerekAl(30000, &e); k != IsKilidi::Alindi) {
                s.hata = k == IsKilidi::Mesgul ? dosyaKilidi.mesgulMetni() : e;
                s.cihazlar << r;
                return bitir(false);
            }
            if (!TransferSatirlari::satirEkle(a.aktarimDosyasi, baytlar, &e)) {
                s.hata = e;
                s.cihazlar << r;
                return bitir(false);
            }
            if (!durum(c.id, "Bilgiler Aktarılıyor...", 100)) return bitir(false);
            // Erasing needs the setting, a written backup and a complete result. silindi is set
            // once the delete command is sent; its result text is not read.
            if (a.aktarimdanSonraSil && yedekYazildi && FaceSonucuTam(sonuc)) {
                if (!durum(c.id, "Cihazdaki kayıtlar siliniyor...")) return bitir(false);
                FaceKutuphanesi::calistir(klasor, c.cihazMetni(), QString::fromUtf8(FaceKutuphanesi::KayitlariSil));
                r.silindi = true;
            }
        } else if (!durum(c.id, "Bilgiler Aktarılıyor...", 0)) {
            return bitir(false);
        }
        s.cihazlar << r;
        if (!durum(c.id, "Aktarım Tamamlandı")) return bitir(false);
    }
    return bitir(true);
}
