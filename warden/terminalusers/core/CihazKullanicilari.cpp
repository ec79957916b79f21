/*
 * Moves terminal users between a card terminal and two tables. cihaz_personel_tampon is a buffer
 * filled from the terminal's list; cihaz_personel with cihaz_parmakizi is the stored copy that is
 * sent to terminals. Every terminal job disables the terminal, works, and ends in etkinlestir. Its
 * Sonuc counts done users in tamam and gathers per-user reasons in hatalar, so a bad user usually
 * skips only that user. The Secim column marks which rows a job acts on. Fingerprint templates are
 * stored as text, one number per line.
 */
#include "CihazKullanicilari.h"

#include "Db.h"
#include "TopluYazim.h"

#include <QHash>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace CihazKullanicilari {
namespace {
// Backup numbers of the password and card entries in a user's list; finger entries use 0 to 9.
constexpr int kParola = 10;
constexpr int kKart = 11;

QString kullaniciAdi(quint32 no) { return QStringLiteral("Kullanıcı %1").arg(no); }

// The terminal is enabled again at the end of every job; when that fails too, it has gone away.
void etkinlestir(CardTerminal& t, int m, Sonuc& s) {
    if (!t.SetTerminalActive(m, 1))
        s.hatalar << QStringLiteral("Cihaz yanıt vermiyor; bağlantı kopmuş olabilir.");
}

// One user merged from the several list entries the terminal gives for them, one per backup
// number; a non-empty hata keeps the user out of the buffer.
struct OkunanKullanici {
    quint32 no = 0;
    QString isim, kart, sifre;
    int yetki = 0, izin = 0, ilkYedek = 0;
    QStringList yedekler;
    QString hata;
};

// Comma-separated numbers, dropping parts that are not numbers: "0, 10,x,11" gives 0, 10 and 11.
QList<int> sayilar(const QString& liste) {
    QList<int> l;
    for (const QString& p : liste.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int n = p.trimmed().toInt(&ok);
        if (ok) l << n;
    }
    return l;
}

struct TamponSatiri {
    quint32 no = 0;
    QString kart, isim, sifre, yedekler;
    int yetki = 0, izin = 0;
};

// The ticked buffer rows; false (the reason in s) when they cannot be read.
bool seciliTampon(const Db& db, QList<TamponSatiri>* l, Sonuc& s) {
    QSqlQuery q = db.query();
    QString hata;
    if (!db.exec(q, QStringLiteral("select PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, BackupList from "
                                   "cihaz_personel_tampon where Secim=1 order by PersonelNo"),
                 {}, &hata)) {
        s.hatalar << hata;
        return false;
    }
    // Values are read by column index in the brace order of TamponSatiri: 4 (Sifre) comes before 6
    // (BackupList), then 3 and 5 fill the two ints.
    while (q.next())
        l->append({q.value(0).toUInt(), q.value(1).toString(), q.value(2).toString(), q.value(4).toString(),
                   q.value(6).toString(), q.value(3).toInt(), q.value(5).toInt()});
    return true;
}

// A text of digits as a number; `ok` false when it is not one.
qint64 sayi(const QString& metin, bool* ok) { return metin.trimmed().toLongLong(ok); }

// The card number a user is sent with: KartNo read as a 64-bit number, 0 when it is not a number
// (no card is written), a negative one by its low 32 bits. A positive number beyond 32 bits would
// reach the terminal as another card: nullopt, the user is refused.
std::optional<quint32> kartDegeri(const QString& kartNo) {
    static const QRegularExpression tamSayi(QStringLiteral("^[+-]?[0-9]+$"));
    const QString metin = kartNo.trimmed();
    bool ok = false;
    // Traces: "12345" gives 12345; "-1" becomes 0xFFFFFFFF through its low 32 bits; "4294967296"
    // is above 0xFFFFFFFF and is refused; "abc" gives 0, so it is sent with no card.
    const qint64 deger = metin.toLongLong(&ok);
    if (!ok) {
        if (tamSayi.match(metin).hasMatch()) return std::nullopt;   // digits beyond 64 bits
        return 0u;
    }
    if (deger > 0xFFFFFFFFLL) return std::nullopt;
    return quint32(quint64(deger));
}
} // namespace

// Writes one line per template value in order; sablonCoz reads this form back.
QString sablonMetni(const FingerTemplate& sablon) {
    QStringList satirlar;
    satirlar.reserve(int(sablon.size()));
    for (std::int32_t v : sablon) satirlar << QString::number(v);
    return satirlar.join(QLatin1Char('\n'));
}

// Accepts CRLF and trailing blank lines, but needs exactly as many lines as the template has
// values, each an integer. When a line fails, the values before it have already been written into
// sablon.
bool sablonCoz(const QString& metin, FingerTemplate& sablon, QString* hata) {
    QString t = metin;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList satirlar = t.split(QLatin1Char('\n'));
    while (!satirlar.isEmpty() && satirlar.last().trimmed().isEmpty()) satirlar.removeLast();
    if (satirlar.size() != int(sablon.size())) {
        if (hata) *hata = QStringLiteral("parmak izi şablonu %1 değer yerine %2 satır").arg(sablon.size()).arg(satirlar.size());
        return false;
    }
    for (int i = 0; i < satirlar.size(); ++i) {
        bool ok = false;
        sablon[size_t(i)] = satirlar[i].trimmed().toInt(&ok);
        if (!ok) {
            if (hata) *hata = QStringLiteral("parmak izi şablonunun %1. satırı sayı değil").arg(i + 1);
            return false;
        }
    }
    return true;
}

// A level outside 0 to 3 gives an empty name.
QString yetkiAdi(int yetki) {
    switch (yetki) {
    case 0: return QStringLiteral("Kullanıcı");
    case 1: return QStringLiteral("Tam Yetkili Admin");
    case 2: return QStringLiteral("Kayıtçı");
    case 3: return QStringLiteral("Admin");
    default: return QString();
    }
}

// Clears the buffer first, so a failed read leaves it empty rather than stale. The terminal
// reports several entries per user; sira merges them by user number, keeping the order of first
// appearance. Rows are written in one batch only after the whole list is read and the terminal is
// enabled again.
Sonuc tamponaOku(const Db& db, CardTerminal& t, int m, const Ilerleme& ilerleme) {
    Sonuc s;
    QString hata;
    if (!db.run(QStringLiteral("truncate cihaz_personel_tampon"), {}, &hata)) {
        s.hatalar << hata;
        return s;
    }
    // Disabled while the list is read; whether the terminal went away shows in etkinlestir at the
    // end.
    t.SetTerminalActive(m, 0);
    if (!t.LoadUserList(m)) {
        s.hatalar << QStringLiteral("Cihazın kullanıcı listesi okunamadı.");
        etkinlestir(t, m, s);
        return s;
    }
    QList<OkunanKullanici> liste;
    QHash<quint32, int> sira;
    int e = 0, x = 0, b = 0, p = 0, etkin = 0, girdi = 0;
    while (t.FetchUser(m, e, x, b, p, etkin)) {
        // Progress counts entries, not users, and the total is 0 because it is unknown ahead.
        if (ilerleme) ilerleme(++girdi, 0);
        const quint32 no = quint32(e);
        auto it = sira.find(no);
        if (it == sira.end()) {
            OkunanKullanici k;
            k.no = no;
            // Name, level, enabled bit and first backup number come only from the user's first
            // entry; later entries add only their backup number.
            if (!t.ReadUserName(m, e, k.isim)) k.hata = QStringLiteral("adı okunamadı");
            k.yetki = p;
            // Only bit 0 of the enabled value is kept.
            k.izin = etkin & 1;
            k.ilkYedek = b;
            it = sira.insert(no, int(liste.size()));
            liste.append(k);
        }
        OkunanKullanici& k = liste[*it];
        k.yedekler << QString::number(b);
        // Only the card and password entries carry a value to read; finger entries are just
        // listed. A card value is shown unsigned, so a negative int reads back in its 32-bit form.
        if (b == kParola || b == kKart) {
            int yetki = 0, bos = 0, deger = 0;
            if (!t.ReadCredential(m, e, b, yetki, bos, deger))
                k.hata = b == kKart ? QStringLiteral("kart numarası okunamadı") : QStringLiteral("şifresi okunamadı");
            else if (b == kKart)
                k.kart = QString::number(quint32(deger));
            else
                k.sifre = QString::number(deger);
        }
    }
    // A list cut short (no answer in time, the link broke) is not the end of the list.
    if (t.fetchFailed()) s.hatalar << QStringLiteral("Cihaz kullanıcı listesini tam vermedi.");
    etkinlestir(t, m, s);
    // Any list-level error stops before writing, including a failed re-enable, so the buffer stays
    // empty.
    if (!s.hatalar.isEmpty()) {
        s.hatalar.prepend(QStringLiteral("Kullanıcı listesi sonuna kadar okunamadı; tampon boş bırakıldı."));
        return s;
    }
    QList<QVariantList> satirlar;
    for (const OkunanKullanici& k : liste) {
        // A user whose name or credential could not be read is reported and left out; the others
        // are still written.
        if (!k.hata.isEmpty()) {
            s.hatalar << QStringLiteral("%1: %2").arg(kullaniciAdi(k.no), k.hata);
            continue;
        }
        satirlar.append({k.no, k.kart, k.isim, k.yetki, k.sifre, k.izin, k.yedekler.join(QLatin1Char(',')),
                         k.ilkYedek, 1});
    }
    // Nine values per row, matching the list above. BackupInt gets the first backup number and
    // Secim gets 1, so every user read starts ticked.
    if (!TopluYazim::ekle(db,
                          QStringLiteral("cihaz_personel_tampon (PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, "
                                         "BackupList, BackupInt, Secim)"),
                          9, satirlar, &hata)) {
        s.hatalar << hata;
        return s;
    }
    // Counts users written, not entries read: 3 entries for user 5 and 1 for user 7 give 2.
    s.tamam = int(satirlar.size());
    return s;
}

// Copies the ticked buffer rows into cihaz_personel, reading each user's finger templates from the
// terminal into cihaz_parmakizi. A user is matched by PersonelNo, updated when present and
// inserted otherwise, and is left ticked either way.
Sonuc bilgisayaraAktar(const Db& db, CardTerminal& t, int m, const Ilerleme& ilerleme) {
    Sonuc s;
    QList<TamponSatiri> liste;
    if (!seciliTampon(db, &liste, s)) return s;
    QString hata;
    t.SetTerminalActive(m, 0);
    int yapilan = 0;
    for (const TamponSatiri& k : liste) {
        // Progress gets the number done before this user and the total.
        if (ilerleme) ilerleme(yapilan++, int(liste.size()));
        // Every template first: a user whose finger cannot be read is not taken over at all.
        QList<QPair<int, QString>> sablonlar;
        QString neden;
        for (int f : sayilar(k.yedekler)) {
            // Backup numbers outside 0 to 9, such as the password 10 and the card 11, are not
            // fingers and are skipped.
            if (f < 0 || f > 9) continue;
            FingerTemplate sablon{};
            int yetki = 0, boyut = 0;
            if (!t.ReadTemplate(m, int(k.no), m, f, yetki, sablon, boyut)) {
                neden = QStringLiteral("%1. parmak izi okunamadı").arg(f);
                break;
            }
            sablonlar.append({f, sablonMetni(sablon)});
        }
        if (!neden.isEmpty()) {
            s.hatalar << QStringLiteral("%1: %2").arg(kullaniciAdi(k.no), neden);
            continue;
        }
        const QVariant id = db.scalar(
            QStringLiteral("select id from cihaz_personel where PersonelNo=? order by id limit 1"), {k.no}, &hata);
        // An empty error text means the lookup worked; an invalid id then means there is no row
        // yet.
        bool ok = hata.isEmpty();
        if (ok && id.isValid())
            ok = db.run(QStringLiteral("update cihaz_personel set PersonelNo=?, KartNo=?, isim=?, Yetki=?, IzinDurum=?, "
                                       "Sifre=?, Secim=1 where id=?"),
                        {k.no, k.kart, k.isim, k.yetki, k.izin, k.sifre, id}, &hata);
        else if (ok)
            ok = db.run(QStringLiteral("insert into cihaz_personel (PersonelNo, KartNo, isim, Yetki, IzinDurum, Sifre, "
                                       "Secim) values (?,?,?,?,?,?,1)"),
                        {k.no, k.kart, k.isim, k.yetki, k.izin, k.sifre}, &hata);
        // Templates are matched by PersonelID, here the terminal user number, and by finger. The
        // oldest row per finger is updated, the same row cihazaGonder reads.
        for (int i = 0; ok && i < sablonlar.size(); ++i) {
            const auto& [f, metin] = sablonlar[i];
            const QVariant sid = db.scalar(
                QStringLiteral("select id from cihaz_parmakizi where PersonelID=? and ParmakNo=? order by id limit 1"),
                {k.no, f}, &hata);
            ok = hata.isEmpty();
            if (ok && sid.isValid())
                ok = db.run(QStringLiteral("update cihaz_parmakizi set Parmakizi=? where id=?"), {metin, sid}, &hata);
            else if (ok)
                ok = db.run(QStringLiteral("insert into cihaz_parmakizi (PersonelID, ParmakNo, Parmakizi) values (?,?,?)"),
                            {k.no, f, metin}, &hata);
        }
        // When a later write fails, the user row and any templates already written stay in place;
        // the user is not counted.
        if (!ok) {
            s.hatalar << QStringLiteral("%1: %2").arg(kullaniciAdi(k.no), hata);
            break;   // the database refused: the next users would fail alike
        }
        ++s.tamam;
    }
    etkinlestir(t, m, s);
    return s;
}

// Sends the ticked rows of cihaz_personel to the terminal. All rows are read first. For each user,
// the card and password are checked and the stored templates parsed before anything is written.
// Then the templates, card, password, enable switch and name are written in that order.
Sonuc cihazaGonder(const Db& db, CardTerminal& t, int m, const Ilerleme& ilerleme) {
    Sonuc s;
    QSqlQuery q = db.query();
    QString hata;
    if (!db.exec(q, QStringLiteral("select PersonelNo, Yetki, IzinDurum, KartNo, Sifre, isim from cihaz_personel "
                                   "where Secim=1 order by PersonelNo"),
                 {}, &hata)) {
        s.hatalar << hata;
        return s;
    }
    struct Gonderilecek {
        quint32 no;
        int yetki, izin;
        QString kart, sifre, isim;
    };
    QList<Gonderilecek> liste;
    while (q.next())
        liste.append({q.value(0).toUInt(), q.value(1).toInt(), q.value(2).toInt(), q.value(3).toString(),
                      q.value(4).toString(), q.value(5).toString()});

    t.SetTerminalActive(m, 0);
    int yapilan = 0;
    for (const Gonderilecek& k : liste) {
        if (ilerleme) ilerleme(yapilan++, int(liste.size()));
        const QString ad = kullaniciAdi(k.no);
        const std::optional<quint32> kart = kartDegeri(k.kart);
        if (!kart) {
            s.hatalar << QStringLiteral("%1: kart numarası 32 bite sığmıyor (%2)").arg(ad, k.kart);
            continue;
        }
        bool sayiMi = false;
        const qint64 sifre64 = sayi(k.sifre, &sayiMi);
        // "123" sends 123; "abc" is not a number and becomes 0, which writes no password; "-5" and
        // "3000000000" are refused.
        if (sayiMi && (sifre64 < 0 || sifre64 > 0x7FFFFFFF)) {
            s.hatalar << QStringLiteral("%1: şifre cihazın sayı aralığında değil (%2)").arg(ad, k.sifre);
            continue;
        }
        const int sifre = sayiMi ? int(sifre64) : 0;

        // The stored templates are checked before anything of this user goes to the terminal.
        QSqlQuery sq = db.query();
        if (!db.exec(sq, QStringLiteral("select ParmakNo, Parmakizi from cihaz_parmakizi where PersonelID=? and "
                                        "ParmakNo between 0 and 9 order by ParmakNo, id"),
                     {k.no}, &hata)) {
            s.hatalar << QStringLiteral("%1: %2").arg(ad, hata);
            continue;
        }
        QList<QPair<int, FingerTemplate>> sablonlar;
        QString neden;
        int sonParmak = -1;
        // Stops at the first template that does not parse; rows come ordered by finger, then by
        // id.
        while (sq.next() && neden.isEmpty()) {
            const int f = sq.value(0).toInt();
            if (f == sonParmak) continue;   // one template per finger: the oldest row
            sonParmak = f;
            FingerTemplate sablon{};
            if (!sablonCoz(sq.value(1).toString(), sablon, &neden))
                neden = QStringLiteral("%1. parmak: %2").arg(f).arg(neden);
            else
                sablonlar.append({f, sablon});
        }
        if (!neden.isEmpty()) {
            s.hatalar << QStringLiteral("%1: %2").arg(ad, neden);
            continue;
        }

        const int e = int(k.no);
        bool ok = true;
        // && short-circuits: after one refused write, none of the remaining writes are tried for
        // this user.
        for (const auto& [f, sablon] : sablonlar) ok = ok && t.WriteTemplate(m, e, m, f, k.yetki, sablon, sifre);
        // The enable switch targets the card entry, or the password entry once a password is
        // written.
        int yedek = kKart, bos = 0;
        if (ok && *kart != 0) ok = t.WriteCredential(m, e, kKart, k.yetki, bos, int(*kart));
        if (ok && sifre > 0) {
            yedek = kParola;
            ok = t.WriteCredential(m, e, kParola, k.yetki, bos, sifre);
        }
        // A user with neither card nor password has no entry 11 to switch; the terminal may say no.
        const bool aktif = t.SetUserActive(m, e, m, yedek, k.izin == 1 ? 1 : 0);
        // SetUserActive is called even after a failed write, but then its answer no longer changes
        // ok.
        ok = ok && (aktif || (*kart == 0 && sifre == 0));
        ok = ok && t.WriteUserName(m, e, k.isim);
        if (ok)
            ++s.tamam;
        else
            s.hatalar << QStringLiteral("%1: cihaz kaydı kabul etmedi").arg(ad);
    }
    etkinlestir(t, m, s);
    return s;
}

// Removes each ticked buffer user's entries from the terminal, one RemoveEnrollment per backup
// number. Every removal is tried even after one fails, because the call comes before && ok; the
// user counts only if all removals succeeded.
Sonuc cihazdanSil(const Db& db, CardTerminal& t, int m) {
    Sonuc s;
    QList<TamponSatiri> liste;
    if (!seciliTampon(db, &liste, s)) return s;
    t.SetTerminalActive(m, 0);
    for (const TamponSatiri& k : liste) {
        bool ok = true;
        for (int b : sayilar(k.yedekler)) ok = t.RemoveEnrollment(m, int(k.no), m, b) && ok;
        if (ok)
            ++s.tamam;
        else
            s.hatalar << QStringLiteral("%1: cihaz silmeyi kabul etmedi").arg(kullaniciAdi(k.no));
    }
    etkinlestir(t, m, s);
    return s;
}

bool secimiKartlaraGore(const Db& db, const QList<qint64>& kartNolari, QString* hata) {
    // Every tick is cleared first, so an empty list leaves no row ticked; PersonelNo is then
    // compared with the card numbers.
    if (!db.run(QStringLiteral("update cihaz_personel set Secim=0"), {}, hata)) return false;
    if (kartNolari.isEmpty()) return true;
    QVariantList idler;
    for (qint64 k : kartNolari) idler << k;
    return TopluYazim::idListesiyle(db, QStringLiteral("update cihaz_personel set Secim=1 where PersonelNo in"), idler,
                                    hata);
}

// Reads personel.KartNo for the given ids, with one placeholder per id. Card numbers that are not
// integers are dropped, so the result can be shorter than the input. On a query error the empty
// list comes back with *hata set.
QList<qint64> kisilerinKartlari(const Db& db, const QList<int>& personelIdleri, QString* hata) {
    QList<qint64> kartlar;
    if (personelIdleri.isEmpty()) return kartlar;
    QStringList yerler;
    QVariantList degerler;
    for (int id : personelIdleri) {
        yerler << QStringLiteral("?");
        degerler << id;
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select KartNo from personel where id in (%1)").arg(yerler.join(QLatin1Char(','))),
                 degerler, hata))
        return kartlar;
    while (q.next()) {
        bool ok = false;
        const qint64 k = sayi(q.value(0).toString(), &ok);
        if (ok) kartlar << k;
    }
    return kartlar;
}

// Copies names from personel into cihaz_personel rows whose PersonelNo equals the person's KartNo.
// Persons with a non-numeric or non-positive card, or with no copy row, are skipped. A database
// error stops the loop and keeps the rows already updated; *degisen is set only on success.
bool isimleriEsitle(const Db& db, int* degisen, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select KartNo, Adi, Soyadi from personel order by KartNo"), {}, hata)) return false;
    int n = 0;
    while (q.next()) {
        bool ok = false;
        const qint64 no = sayi(q.value(0).toString(), &ok);
        if (!ok || no <= 0) continue;
        const QString adi = q.value(1).toString().trimmed(), soyadi = q.value(2).toString().trimmed();
        // Adi "A" with a blank Soyadi gives "A"; both set give "A B".
        const QString isim = adi.isEmpty() ? soyadi : soyadi.isEmpty() ? adi : adi + QLatin1Char(' ') + soyadi;
        QString h;
        const QVariant id = db.scalar(
            QStringLiteral("select id from cihaz_personel where PersonelNo=? order by id limit 1"), {no}, &h);
        if (!h.isEmpty()) {
            if (hata) *hata = h;
            return false;
        }
        if (!id.isValid()) continue;
        if (!db.run(QStringLiteral("update cihaz_personel set isim=? where id=?"), {isim, id}, hata)) return false;
        ++n;
    }
    if (degisen) *degisen = n;
    return true;
}

bool secimDegistir(const Db& db, KullaniciTablosu tablo, SecimIslemi islem, QString* hata) {
    const QString ad = tablo == KullaniciTablosu::Kopya ? QStringLiteral("cihaz_personel")
                                                        : QStringLiteral("cihaz_personel_tampon");
    // The value goes into the text rather than a parameter because the flip is an expression:
    // Secim 1 becomes 0 and any other value becomes 1.
    const QString deger = islem == SecimIslemi::TumunuSec      ? QStringLiteral("1")
                          : islem == SecimIslemi::TumunuKaldir ? QStringLiteral("0")
                                                               : QStringLiteral("if(Secim=1,0,1)");
    return db.run(QStringLiteral("update %1 set Secim=%2").arg(ad, deger), {}, hata);
}

} // namespace CihazKullanicilari
