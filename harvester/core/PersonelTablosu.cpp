/*
 * Holds the user table in memory through BellekTablosu columns, each with a getter and a setter.
 * The table is saved as a whole to a versioned JSON file, and fingerprint templates are kept as
 * one text file per finger. Users and templates also move between a terminal and these files.
 * yukle sets the path and the last recId, and kaydet and ekle depend on both. A refused file
 * leaves the table empty, and kaydet does not overwrite it with nothing. Each terminal transfer
 * sets the terminal inactive and sets it active again at the end.
 */
#include "PersonelTablosu.h"

#include "HarvesterMetinleri.h"
#include "SurumluDosya.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QSaveFile>

#include <cmath>

const char* const PersonelTablosu::DosyaBicimi = "Harvester.Personel";

namespace {

// Backup numbers 0..9 are fingers. This decides which backups carry a template and which file
// names cihazaGonder probes.
constexpr int kParmakSayisi = 10;

// Card numbers and enrolment numbers are unsigned 32-bit; a typed value outside that is refused.
bool isaretsizAl(const QVariant& v, quint32& hedef) {
    // The text goes through trimmed, so " 42 " is accepted. "4294967296" exceeds the limit and
    // returns false. On failure the target keeps its old value, so the edit has no effect.
    bool ok = false;
    const qulonglong n = v.toString().trimmed().toULongLong(&ok);
    if (!ok || n > 0xFFFFFFFFull) return false;
    hedef = quint32(n);
    return true;
}

std::vector<BellekTablosu<PersonelKaydi>::Sutun> personelSutunlari() {
    using P = PersonelKaydi;
    return {
        {"PersonelNo", [](const P& p) { return qlonglong(p.personelNo); },
         [](P& p, const QVariant& v) { isaretsizAl(v, p.personelNo); }},
        {"KartNo", [](const P& p) { return qlonglong(p.kartNo); },
         [](P& p, const QVariant& v) { isaretsizAl(v, p.kartNo); }},
        {"Yetki", [](const P& p) { return p.yetki; }, [](P& p, const QVariant& v) { p.yetki = v.toInt(); }},
        {"Sifre", [](const P& p) { return p.sifre; }, [](P& p, const QVariant& v) { p.sifre = v.toInt(); }},
        {"IzinDurum", [](const P& p) { return p.izinDurum; },
         [](P& p, const QVariant& v) { p.izinDurum = v.toInt(); }},
        {"Secim", [](const P& p) { return p.secim; }, [](P& p, const QVariant& v) { p.secim = v.toInt(); }},
    };
}

std::vector<BellekTablosu<TerminalKullanici>::Sutun> kullaniciSutunlari() {
    using K = TerminalKullanici;
    return {
        {"Secim", [](const K& k) { return k.secim; }, [](K& k, const QVariant& v) { k.secim = v.toInt(); }},
        {"PersonelNo", [](const K& k) { return qlonglong(k.personelNo); }, {}},
        {"Yetki", [](const K& k) { return k.yetki; }, {}},
        {"IzinDurum", [](const K& k) { return k.izinDurum; }, {}},
        {"Backup", [](const K& k) { return HarvesterMetinleri::yedekAdi(k.backupInt); }, {}},
    };
}

// One row of Personel.PDT; "" when every value lies in its column's range, else the reason.
QString kayitOku(const QJsonObject& j, PersonelKaydi& p) {
    struct Aralik {
        const char* ad;
        double enAz, enCok;
    };
    // Limits are doubles because JSON numbers are doubles. RecId is not checked here.
    static const Aralik araliklar[] = {{"PersonelNo", 0, 4294967295.0}, {"KartNo", 0, 4294967295.0},
                                       {"Yetki", 0, 3},  {"Sifre", -2147483648.0, 2147483647.0},
                                       {"IzinDurum", 0, 1}, {"Secim", 0, 1}};
    for (const Aralik& a : araliklar) {
        const QJsonValue v = j.value(QLatin1String(a.ad));
        if (v.isUndefined()) continue;   // a missing column reads as 0, as before
        const double d = v.toDouble(std::nan(""));
        // A value must be a JSON number, whole, and within its limits. For example, Yetki 4,
        // KartNo 1.5, and PersonelNo given as the string "12" are all refused. For a non-number,
        // the message shows the value's text form.
        if (!v.isDouble() || d != std::floor(d) || d < a.enAz || d > a.enCok)
            return QStringLiteral("%1 değeri %2 geçersiz (%3..%4 arası bir tam sayı olmalı)")
                .arg(QLatin1String(a.ad), v.isDouble() ? QString::number(d, 'f', 0) : v.toVariant().toString())
                .arg(qlonglong(a.enAz))
                .arg(qlonglong(a.enCok));
    }
    p.recId = j.value("RecId").toInt();
    // These casts run only after the checks above, so every double here is a whole number within
    // the target type's range.
    p.personelNo = quint32(j.value("PersonelNo").toDouble());
    p.kartNo = quint32(j.value("KartNo").toDouble());
    p.yetki = j.value("Yetki").toInt();
    p.sifre = int(j.value("Sifre").toDouble());
    p.izinDurum = j.value("IzinDurum").toInt();
    p.secim = j.value("Secim").toInt();
    return {};
}

} // namespace

PersonelTablosu::PersonelTablosu(QObject* parent) : BellekTablosu<PersonelKaydi>(personelSutunlari(), parent) {}

TerminalKullaniciTablosu::TerminalKullaniciTablosu(QObject* parent)
    : BellekTablosu<TerminalKullanici>(kullaniciSutunlari(), parent) {}

bool PersonelTablosu::yukle(const QString& yol, QString* hata) {
    // The path is kept even when loading fails, so that a later kaydet targets this file.
    m_yol = yol;
    if (!QFileInfo::exists(yol)) {
        // When the file is missing, the table is emptied and an empty file of this format is
        // written. The read below then goes the same way as for an existing file.
        satirlariKoy({});
        m_reddedildi = false;
        if (!surumluDosyaYaz(yol, QString::fromUtf8(DosyaBicimi), DosyaSurumu, {}, hata)) return false;
    }
    SurumluDosyaOkuma o = surumluDosyaOku(yol, QString::fromUtf8(DosyaBicimi), DosyaSurumu);
    QList<PersonelKaydi> liste;
    m_sonRecId = 0;
    for (qsizetype i = 0; i < o.kayitlar.size(); ++i) {
        const QJsonObject j = o.kayitlar.at(i).toObject();
        PersonelKaydi p;
        // A number outside its column's range would reach the terminal wrapped, as another user:
        // the file is refused as the screen refuses such a value.
        const QString neden = kayitOku(j, p);
        if (!neden.isEmpty()) {
            // One bad row refuses the whole file. o is replaced by the refusal result, and the
            // rows read so far are dropped. Row numbers are 1-based, so the third row is reported
            // as "3. kayıt".
            o = surumluDosyaReddet(yol, QStringLiteral("%1. kayıt: %2").arg(i + 1).arg(neden));
            liste.clear();
            break;
        }
        // Track the highest recId so that ids handed out later cannot collide with any read id.
        m_sonRecId = std::max(m_sonRecId, p.recId);
        liste.append(p);
    }
    m_reddedildi = o.durum == SurumluDosyaOkuma::Bozuk;
    m_yazmaEngeli = o.yazmaEngeli();
    for (PersonelKaydi& p : liste)
        if (p.recId <= 0) p.recId = ++m_sonRecId;
    satirlariKoy(liste);
    // hata is written only when the file was refused.
    if (m_reddedildi && hata) *hata = o.hata;
    return !m_reddedildi;
}

bool PersonelTablosu::kaydet(QString* hata) {
    if (m_yol.isEmpty()) {
        if (hata) *hata = QStringLiteral("Personel kayıtları kaydedilemiyor: Data klasörü yok");
        return false;
    }
    // While a refused file is in place and the table is still empty, nothing is written. Once rows
    // are added, the save proceeds, subject to m_yazmaEngeli.
    if (m_reddedildi && satirlar().isEmpty()) return true;   // the refused file stays as it is
    if (!m_yazmaEngeli.isEmpty()) {
        if (hata) *hata = m_yazmaEngeli;
        return false;
    }
    QJsonArray a;
    for (const PersonelKaydi& p : satirlar())
        a.append(QJsonObject{{"RecId", p.recId},
                             {"PersonelNo", double(p.personelNo)},
                             {"KartNo", double(p.kartNo)},
                             {"Yetki", p.yetki},
                             {"Sifre", p.sifre},
                             {"IzinDurum", p.izinDurum},
                             {"Secim", p.secim}});
    if (!surumluDosyaYaz(m_yol, QString::fromUtf8(DosyaBicimi), DosyaSurumu, a, hata)) return false;
    // After a successful write, the refusal no longer applies, so an emptied table is saved
    // normally from then on.
    m_reddedildi = false;
    return true;
}

int PersonelTablosu::satirBul(quint32 personelNo) const {
    // This is a linear scan, and the first row with the number wins. ekle does not refuse a
    // duplicate personelNo.
    for (int r = 0; r < satirlar().size(); ++r)
        if (satirlar()[r].personelNo == personelNo) return r;
    return -1;
}

int PersonelTablosu::ekle(PersonelKaydi p) {
    // Ids come from the running maximum, so they stay above every id loaded or already assigned.
    p.recId = ++m_sonRecId;
    return satirEkle(p);
}

namespace ParmakDosyasi {

QString yol(const QString& dataKlasoru, quint32 personelNo, int parmak) {
    // For example, personel 42, finger 3 gives Parmak-42-3.Piz in the given folder.
    return QDir(dataKlasoru).filePath(QStringLiteral("Parmak-%1-%2.Piz").arg(personelNo).arg(parmak));
}

bool yaz(const QString& dosya, const FingerTemplate& sablon, QString* hata) {
    QByteArray veri;
    // About 8 bytes are reserved per value: digits, a sign and the CRLF.
    veri.reserve(int(sablon.size()) * 8);
    for (const std::int32_t v : sablon) veri += QByteArray::number(v) + "\r\n";
    // QSaveFile writes to a temporary file and replaces the target only on commit. A failed write
    // therefore leaves any earlier file intact.
    QSaveFile f(dosya);
    if (f.open(QIODevice::WriteOnly) && f.write(veri) == veri.size() && f.commit()) return true;
    if (hata) *hata = QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString());
    return false;
}

bool oku(const QString& dosya, FingerTemplate& sablon, QString* hata) {
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) {
        if (hata) *hata = QStringLiteral("%1 okunamadı: %2").arg(dosya, f.errorString());
        return false;
    }
    // Splitting on '\n' leaves a '\r' on CRLF lines, and trimmed removes it below.
    QList<QByteArray> satirlar = f.readAll().split('\n');
    // The final line break, and blank lines an editor added after the last value, hold no value.
    while (!satirlar.isEmpty() && satirlar.last().trimmed().isEmpty()) satirlar.removeLast();
    if (satirlar.size() != int(sablon.size())) {
        if (hata)
            *hata = QStringLiteral("%1: %2 satır yerine %3 satır var; şablon gönderilmedi")
                        .arg(dosya)
                        .arg(sablon.size())
                        .arg(satirlar.size());
        return false;
    }
    for (std::size_t i = 0; i < sablon.size(); ++i) {
        bool ok = false;
        const int v = satirlar[int(i)].trimmed().toInt(&ok);
        // The line count was checked above, so every index is in range.
        sablon[i] = ok ? v : 0;
    }
    return true;
}

} // namespace ParmakDosyasi

namespace PersonelAktarimi {

const char* const ListeEksik =
    "Cihazdaki personel listesi tam okunamadı (cihaz yanıt vermedi ya da bağlantı koptu); liste eksik.";

QList<TerminalKullanici> listeOku(CardTerminal& t, int m, QString* eksik) {
    QList<TerminalKullanici> liste;
    // The terminal is set active again after the read, including when LoadUserList fails.
    t.SetTerminalActive(m, 0);
    const bool yuklendi = t.LoadUserList(m);
    if (yuklendi) {
        int no, x, yedek, yetki, etkin;
        // kartNo and sifre are not filled from the terminal and stay 0.
        while (t.FetchUser(m, no, x, yedek, yetki, etkin)) {
            TerminalKullanici k;
            k.personelNo = quint32(no);
            k.yetki = yetki;
            k.izinDurum = etkin & 1;   // bit 0 is the enable flag
            k.backupInt = yedek;
            liste.append(k);
        }
    }
    // When the list was read to its end, *eksik is cleared, so a reused string carries no stale
    // message.
    if (eksik) *eksik = !yuklendi || t.fetchFailed() ? QString::fromUtf8(ListeEksik) : QString();
    t.SetTerminalActive(m, 1);
    return liste;
}

Sonuc bilgisayaraKopyala(CardTerminal& t, int m, const QList<TerminalKullanici>& liste, PersonelTablosu& tablo,
                         const QString& dataKlasoru) {
    Sonuc s;
    t.SetTerminalActive(m, 0);
    QList<quint32> kopyalanan;
    for (const TerminalKullanici& k : liste) {
        // A user appears once per backup number. The row is updated on each appearance, and
        // kopyalanan counts distinct numbers. For example, user 7 with backups 0, 1 and 10 counts
        // as one user with up to two templates.
        if (k.secim != 1) continue;
        // Backup numbers 10 (password) and 11 (card) hold no fingerprint.
        FingerTemplate sablon{};
        const bool parmak = k.backupInt >= 0 && k.backupInt < kParmakSayisi;
        int yetki = 0, boyut = 0;
        // Short-circuiting skips ReadTemplate for password and card backups.
        const bool okundu = parmak && t.ReadTemplate(m, int(k.personelNo), m, k.backupInt, yetki, sablon, boyut);

        PersonelKaydi p;
        int satir = tablo.satirBul(k.personelNo);
        // Starting from the existing row keeps its recId. Without an existing row, ekle assigns a
        // new id.
        if (satir >= 0) p = tablo.satir(satir);
        p.personelNo = k.personelNo;
        p.kartNo = k.kartNo;
        p.yetki = k.yetki;
        p.izinDurum = k.izinDurum;
        p.sifre = k.sifre;
        p.secim = 1;
        // The row is updated even when the template read below failed.
        if (satir >= 0) tablo.satirDegistir(satir, p);
        else tablo.ekle(p);
        if (!kopyalanan.contains(k.personelNo)) kopyalanan << k.personelNo;

        // Password and card entries end here, after their row has been updated.
        if (!parmak) continue;
        QString hata;
        if (!okundu)
            s.hatalar << QStringLiteral("%1 numaralı personelin %2 numaralı parmak izi cihazdan okunamadı")
                             .arg(k.personelNo)
                             .arg(k.backupInt);
        else if (ParmakDosyasi::yaz(ParmakDosyasi::yol(dataKlasoru, k.personelNo, k.backupInt), sablon, &hata))
            ++s.sablon;
        else
            s.hatalar << hata;
    }
    s.kullanici = int(kopyalanan.size());
    QString hata;
    // The table is saved once, after every entry. A failed save is reported among the errors,
    // while the template files already written remain.
    if (!tablo.kaydet(&hata)) s.hatalar << hata;
    t.SetTerminalActive(m, 1);
    return s;
}

Sonuc cihazaGonder(CardTerminal& t, int m, const PersonelTablosu& tablo, const QString& dataKlasoru) {
    Sonuc s;
    t.SetTerminalActive(m, 0);
    for (const PersonelKaydi& p : tablo.satirlar()) {
        if (p.secim != 1) continue;
        bool gonderildi = false;
        // Every finger file present is tried. A file that fails to read is recorded and skipped,
        // without stopping the user's other fingers.
        for (int parmak = 0; parmak < kParmakSayisi; ++parmak) {
            const QString dosya = ParmakDosyasi::yol(dataKlasoru, p.personelNo, parmak);
            if (!QFileInfo::exists(dosya)) continue;
            FingerTemplate sablon{};
            QString hata;
            if (!ParmakDosyasi::oku(dosya, sablon, &hata)) {
                s.hatalar << hata;
                continue;
            }
            if (t.WriteTemplate(m, int(p.personelNo), m, parmak, p.yetki, sablon, p.sifre)) {
                ++s.sablon;
                gonderildi = true;
            } else {
                s.hatalar << QStringLiteral("%1 numaralı personelin %2 numaralı parmak izi cihaza yazılamadı")
                                 .arg(p.personelNo)
                                 .arg(parmak);
            }
        }
        // A user counts only if the terminal accepted at least one template.
        if (gonderildi) ++s.kullanici;
    }
    t.SetTerminalActive(m, 1);
    return s;
}

} // namespace PersonelAktarimi
