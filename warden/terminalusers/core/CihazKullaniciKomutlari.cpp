/*
 * Adds two batch commands, terminal-users and clock, through WardenBatch's command provider. Each
 * command parses its arguments, finds and connects the terminal through baglan, and closes the
 * link before printing. terminal-users also takes the terminal's work claim and holds it until it
 * returns. Results go to stdout and reasons go to stderr with the "warden: " prefix. The exit
 * status is 0 on success, 2 for usage mistakes and 1 for other failures.
 */
#include "CihazKullaniciKomutlari.h"

#include "IsKilidi.h"

#include "CihazBaglantisi.h"
#include "CihazKullanicilari.h"
#include "KartCihazSaati.h"
#include "Clock.h"
#include "GirisDurumu.h"
#include "WardenBatch.h"

#include <QRegularExpression>
#include <cstdio>

namespace CihazKullaniciKomutlari {
namespace {
// Text is written in the local 8-bit encoding, one line per call.
void satir(FILE* f, const QString& s) {
    std::fputs(s.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
}

// Prints the reason and returns kod, so callers can write return hata(...); usage mistakes pass 2.
int hata(const QString& s, int kod = 1) {
    satir(stderr, QStringLiteral("warden: ") + s);
    return kod;
}

// Terminal NO connected; 0 on success, otherwise the exit status (the reason printed).
// With kilit, the terminal's claim is taken first and held by it.
int baglan(const QString& noMetni, std::unique_ptr<CardTerminal>& t, KartCihazi& c,
           std::unique_ptr<IsKilidi>* kilit = nullptr) {
    bool ok = false;
    const int no = noMetni.toInt(&ok);
    if (!ok) return hata(QStringLiteral("bir cihaz numarası gerekir, \"%1\" değil").arg(noMetni), 2);
    QString h;
    if (!CihazBaglantisi::cihazBul(WardenOturum::db(), no, &c, &h)) return hata(h);
    // The claim is taken before connecting, so a terminal held by another worker is never opened;
    // the caller's unique_ptr keeps the claim after this returns.
    if (kilit) {
        if (const QString m = CihazBaglantisi::isAl(WardenOturum::db(), c, kilit); !m.isEmpty()) return hata(m);
    }
    t = CihazBaglantisi::yeniCihaz(c);
    // !t covers a row whose protocol value yeniCihaz cannot build.
    if (!t || !KartCihaziBakim::baglan(*t, c))
        return hata(QStringLiteral("%1 (%2 %3)").arg(QString::fromUtf8(CihazBaglantisi::BaglantiYok)).arg(no).arg(c.adi));
    return 0;
}

int sonucYaz(const CihazKullanicilari::Sonuc& s, const QString& ne) {
    satir(stdout, ne.arg(s.tamam));
    for (const QString& h : s.hatalar) satir(stderr, QStringLiteral("warden: ") + h);
    // The count goes to stdout even when some users failed; the exit status then follows
    // s.basarili().
    return s.basarili() ? 0 : 1;
}

// "('11','12')" or "11,12": the personnel ids in it.
QList<int> kisiler(const QString& liste) {
    // For "('11','12')" the digit pattern yields 11 and 12; text without digits gives an empty
    // list.
    QList<int> idler;
    static const QRegularExpression sayi(QStringLiteral("\\d+"));
    for (auto it = sayi.globalMatch(liste); it.hasNext();) idler << it.next().captured().toInt();
    return idler;
}

int kullanicilar(const QStringList& args) {
    if (args.size() < 2 || (args[0] != QLatin1String("get") && args[0] != QLatin1String("send")))
        return hata(QStringLiteral("kullanım: terminal-users get NO | terminal-users send NO [--persons LİSTE]"), 2);
    QStringList kalan = args.mid(2);
    QString kisiListesi;
    // --persons counts only as exactly the two words after NO. "send 3 --persons 11,12" sets
    // kisiVar, while "send 3 --persons" leaves one extra word and is refused below.
    const bool kisiVar = kalan.size() == 2 && kalan[0] == QLatin1String("--persons");
    if (kisiVar) kisiListesi = kalan[1];
    // Any leftover word is an error, and get never accepts --persons.
    if (!kalan.isEmpty() && (!kisiVar || args[0] != QLatin1String("send")))
        return hata(QStringLiteral("bilinmeyen seçenek %1").arg(kalan.first()), 2);

    Db& db = WardenOturum::db();
    // The copy table's ticks are replaced by those persons' card numbers before connecting, so the
    // send acts on that selection; a failed lookup stops before the terminal is touched.
    if (kisiVar) {
        QString h;
        const QList<int> idler = kisiler(kisiListesi);
        if (idler.isEmpty()) return hata(QStringLiteral("--persons hiçbir personel belirtmiyor"), 2);
        const QList<qint64> kartlar = CihazKullanicilari::kisilerinKartlari(db, idler, &h);
        if (!h.isEmpty() || !CihazKullanicilari::secimiKartlaraGore(db, kartlar, &h)) return hata(h);
    }
    // Declared before t, so the terminal object is destroyed first and the claim is released last.
    std::unique_ptr<IsKilidi> kilit;
    std::unique_ptr<CardTerminal> t;
    KartCihazi c;
    if (const int r = baglan(args[1], t, c, &kilit)) return r;
    CihazKullanicilari::Sonuc s;
    QString ne;
    if (args[0] == QLatin1String("get")) {
        s = CihazKullanicilari::tamponaOku(db, *t, c.makineNo);
        ne = QStringLiteral("terminal-users: cihaz ") + args[1] + QStringLiteral(" kullanıcılarından %1 kişi cihaz_personel_tampon tablosunda");
    } else {
        s = CihazKullanicilari::cihazaGonder(db, *t, c.makineNo);
        ne = QStringLiteral("terminal-users: %1 kullanıcı cihaz ") + args[1] + QStringLiteral(" cihazına gönderildi");
    }
    // The link is closed before printing; the claim is still held until return.
    t->CloseLink();
    return sonucYaz(s, ne);
}

int saat(const QStringList& args) {
    // Only "clock NO" or "clock NO --set" is accepted; any other second word, or a third word, is
    // a usage error.
    const bool ayarla = args.size() == 2 && args[1] == QLatin1String("--set");
    if (args.isEmpty() || (args.size() == 2 && !ayarla) || args.size() > 2)
        return hata(QStringLiteral("kullanım: clock NO [--set]"), 2);
    std::unique_ptr<CardTerminal> t;
    KartCihazi c;
    if (const int r = baglan(args[0], t, c)) return r;
    // The clock is set before it is read, so the printed time and difference show the terminal
    // after the change.
    const bool ayarlandi = ayarla && KartCihazSaati::esitle(*t, c.makineNo);
    const KartCihazSaati::Okunan s = KartCihazSaati::oku(*t, c.makineNo);
    t->CloseLink();
    if (!s.okundu) return hata(QStringLiteral("cihaz %1 saatini bildirmedi").arg(args[0]));
    // A refused set is reported, but the times are still printed; the status becomes 1 at the end.
    if (ayarla && !ayarlandi) hata(QStringLiteral("cihaz %1 saati kabul etmedi").arg(args[0]));
    const QDateTime simdi = Clock::current().now();
    satir(stdout, QStringLiteral("cihaz %1:    %2").arg(args[0], KartCihazSaati::cihazMetni(s)));
    satir(stdout, QStringLiteral("bilgisayar: %1").arg(KartCihazSaati::bilgisayarMetni(simdi)));
    if (s.zaman().isValid())
        satir(stdout, QStringLiteral("fark:       %1 sn (cihaz eksi bilgisayar)").arg(simdi.secsTo(s.zaman())));
    if (ayarlandi) satir(stdout, QString::fromUtf8(KartCihazSaati::Guncellendi));
    return ayarla && !ayarlandi ? 1 : 0;
}
} // namespace

void kaydet() {
    // Both entries pass true, in line with the login these commands need.
    WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
        list.push_back({QStringLiteral("terminal-users"),
                        QStringLiteral("terminal-users get NO | send NO [--persons \"('11','12')\"]  kart cihazının "
                                       "kullanıcıları tampon tabloya, ya da seçili kayıtlar cihaza"),
                        true, kullanicilar});
        list.push_back({QStringLiteral("clock"),
                        QStringLiteral("clock NO [--set]  kart cihazının saati ve bu bilgisayarla farkı"),
                        true, saat});
    });
}
} // namespace CihazKullaniciKomutlari
