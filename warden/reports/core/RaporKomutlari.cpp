/*
 * Registers three batch commands, compute, report and personnel-report, with the batch runner.
 * Each command parses its arguments through Secenekler, checks them, and calls into the report
 * code using the logged-in session's database and identity. A bad command line ends with exit code
 * 2, any later failure with 1, and success with 0. Messages go to stdout and errors to stderr,
 * each as one UTF-8 line. report and personnel-report write their HTML either straight to the
 * --out file or through the PDF writer when --pdf is given.
 */
#include "RaporKomutlari.h"

#include "BordroAlanDosyasi.h"
#include "OzlukRaporu.h"
#include "RaporBasligi.h"
#include "RaporCalistir.h"
#include "RaporKatalogu.h"
#include "RaporPdfYazici.h"

#include "Clock.h"
#include "GirisDurumu.h"
#include "ProgramFolder.h"
#include "WardenBatch.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

namespace {

// Writes the text as UTF-8 followed by a newline.
void say(FILE* f, const QString& text) {
    std::fputs(text.toUtf8().constData(), f);
    std::fputc('\n', f);
}

// Adds the "warden: " prefix and trims the message before printing it to stderr.
int fail(const QString& message, int kod = 1) {
    say(stderr, QStringLiteral("warden: ") + message.trimmed());
    return kod;
}

// A wrong command line: exit 2, as for every batch command.
int kullanimHatasi(const QString& message) { return fail(message, 2); }

// The options of a command: "--name value" pairs, bare flags and positional words.
struct Secenekler {
    QHash<QString, QString> degerler;
    QStringList bayraklar, kelimeler, ayarlar;   // ayarlar: every --set value in order
    QString hata;

    // Value options take the next argument even if it starts with "--". Repeating a value option
    // keeps the last value, except --set, whose values all build up in order. A value option with
    // nothing after it, or an unknown "--" argument, sets hata and stops parsing, so the rest of
    // the arguments are not read.
    Secenekler(const QStringList& args, const QStringList& degerli, const QStringList& bayrakli) {
        for (int i = 0; i < args.size(); ++i) {
            const QString& a = args[i];
            if (degerli.contains(a)) {
                if (i + 1 >= args.size()) {
                    hata = QStringLiteral("%1 bir değer ister").arg(a);
                    return;
                }
                if (a == QLatin1String("--set"))
                    ayarlar << args[++i];
                else
                    degerler[a] = args[++i];
            } else if (bayrakli.contains(a)) {
                bayraklar << a;
            } else if (a.startsWith(QLatin1String("--"))) {
                hata = QStringLiteral("beklenmeyen argüman %1").arg(a);
                return;
            } else {
                kelimeler << a;
            }
        }
    }
    // A missing option reads as an empty string, which is not a valid date, so it gets the same
    // error as a badly formed one.
    bool tarih(const char* ad, QDate* d) {
        const QString v = degerler.value(QString::fromLatin1(ad));
        *d = QDate::fromString(v, QStringLiteral("yyyy-MM-dd"));
        if (!d->isValid()) hata = QStringLiteral("%1 bir tarih ister (YYYY-AA-GG)").arg(QString::fromLatin1(ad));
        return d->isValid();
    }
};

bool dosyaYaz(const QString& yol, const QByteArray& icerik, QString* hata) {
    QFile f(yol);
    // A short write counts as a failure, the same as a failed open.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(icerik) != icerik.size()) {
        *hata = QStringLiteral("%1 yazılamadı: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

bool ciktiYaz(const QString& html, const QString& hedef, bool pdf, const QString& baslik, QString* hata) {
    return pdf ? RaporPdfYaz(html, hedef, baslik, hata) : dosyaYaz(hedef, html.toUtf8(), hata);
}

int compute(const QStringList& args) {
    Secenekler s(args, {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--persons")}, {});
    HesapAyarlari a;
    // The checks run in order and stop at the first failure, so hata holds the first problem.
    // compute takes no positional words.
    if (!s.hata.isEmpty() || !s.tarih("--from", &a.baslangic) || !s.tarih("--to", &a.bitis) || !s.kelimeler.isEmpty())
        return kullanimHatasi((s.hata.isEmpty() ? QStringLiteral("beklenmeyen argüman") : s.hata) +
                    QStringLiteral("; kullanım: warden compute --from T --to T [--persons L]"));
    // The user, group scope and permissions come from the session identity, not from the command
    // line.
    const RaporKimligi k = OturumKimligi();
    a.secim = s.degerler.value(QStringLiteral("--persons"));
    a.kullaniciId = k.kullaniciId;
    a.tumGruplar = k.tumGruplar;
    a.grupTipi = k.grupTipi;
    a.yetkiler = k.yetkiler;
    a.simdi = Clock::current().now();
    HesapSonucu sonuc;
    QString hata;
    if (!RaporHesapla(WardenOturum::db(), a, &sonuc, &hata)) return fail(QStringLiteral("hesaplama başarısız: ") + hata);
    say(stdout, QStringLiteral("%1 gün satırı, %2 hareket satırı yazıldı").arg(sonuc.gunSatiri).arg(sonuc.hareketSatiri));
    return 0;
}

QString raporBul(const QString& ad) {
    // A path to an existing file is used as given; otherwise the name is matched, ignoring case,
    // against each report's base name, and the first folder in scan order wins.
    if (QFileInfo(ad).isFile()) return QFileInfo(ad).absoluteFilePath();
    for (const RaporOgesi& o : RaporlariYukle(ProgramFolder::path()))
        if (o.ipucu.compare(ad, Qt::CaseInsensitive) == 0) return o.dosya;
    return QString();
}

int report(const QStringList& args) {
    static const QString kullanim = QStringLiteral(
        "; kullanım: warden report AD --from T --to T (--persons L | --all) [--monthly] [--set DEĞİŞKEN=DEĞER]... --out DOSYA [--pdf]");
    Secenekler s(args,
                 {QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--persons"), QStringLiteral("--set"),
                  QStringLiteral("--out")},
                 {QStringLiteral("--all"), QStringLiteral("--monthly"), QStringLiteral("--pdf")});
    RaporSecimi secim;
    if (!s.hata.isEmpty() || !s.tarih("--from", &secim.baslangic) || !s.tarih("--to", &secim.bitis))
        return kullanimHatasi(s.hata + kullanim);
    if (s.kelimeler.size() != 1 || !s.degerler.contains(QStringLiteral("--out")))
        return kullanimHatasi(QStringLiteral("bir rapor adı ve --out gerekir") + kullanim);
    secim.tumPersonel = s.bayraklar.contains(QStringLiteral("--all"));
    secim.gelen = s.degerler.value(QStringLiteral("--persons"));
    secim.aylik = s.bayraklar.contains(QStringLiteral("--monthly"));
    // A person list of zero or one character counts as no selection, unless --all is given.
    if (secim.gelen.size() <= 1 && !secim.tumPersonel)
        return kullanimHatasi(QStringLiteral("Personel seçimini yapmadınız (--persons ya da --all)"));
    for (const QString& v : s.ayarlar) {
        const int esit = v.indexOf(QLatin1Char('='));
        // indexOf gives -1 when there is no '=' and 0 for "=x", so both a missing '=' and an empty
        // name are rejected.
        if (esit <= 0) return kullanimHatasi(QStringLiteral("--set DEĞİŞKEN=DEĞER ister") + kullanim);
        secim.nesneler.append({v.left(esit).trimmed(), v.mid(esit + 1)});
    }
    const QString dosya = raporBul(s.kelimeler.first());
    if (dosya.isEmpty()) return fail(QStringLiteral("%2/Raporlar altında %1 adında bir rapor yok").arg(s.kelimeler.first(), ProgramFolder::path()));
    const RaporBasligi baslik = RaporBasligiOku(dosya);
    // Reports of type 2 also get the payroll field variable. A non-empty hata counts as failure,
    // whatever value comes back.
    if (baslik.raporTipi == 2) {
        secim.bordroVar = true;
        QString hata;
        secim.bordroAlanlari = BordroAlanlariDegiskeni(WardenOturum::db(), ProgramFolder::path(), &hata);
        if (!hata.isEmpty()) return fail(hata);
    }
    const RaporSonucu r = RaporuCalistir(WardenOturum::db(), dosya, secim, OturumKimligi());
    // The row counts are printed only when this run computed and had no error.
    if (r.hesaplandi && r.hata.isEmpty())
        say(stdout, QStringLiteral("%1 gün satırı, %2 hareket satırı hesaplandı").arg(r.hesap.gunSatiri).arg(r.hesap.hareketSatiri));
    // PHP errors are printed before the success check, so they appear even when the report
    // succeeds.
    for (const PhpHatasi& h : r.php.hatalar) say(stderr, h.metin());
    if (!r.basarili()) return fail(r.hata);
    QString hata;
    const QString hedef = s.degerler.value(QStringLiteral("--out"));
    if (!ciktiYaz(r.html(), hedef, s.bayraklar.contains(QStringLiteral("--pdf")), baslik.baslik, &hata)) return fail(hata);
    say(stdout, s.bayraklar.contains(QStringLiteral("--pdf"))
                    ? QStringLiteral("%1 yazıldı (PDF)").arg(hedef)
                    : QStringLiteral("%1 yazıldı (HTML, %2 bayt)").arg(hedef).arg(r.php.cikti.size()));
    return 0;
}

int personnelReport(const QStringList& args) {
    Secenekler s(args, {QStringLiteral("--persons"), QStringLiteral("--out")}, {QStringLiteral("--pdf")});
    if (!s.hata.isEmpty() || !s.kelimeler.isEmpty() || !s.degerler.contains(QStringLiteral("--out")))
        return kullanimHatasi((s.hata.isEmpty() ? QStringLiteral("--out gerekir") : s.hata) +
                    QStringLiteral("; kullanım: warden personnel-report [--persons L] --out DOSYA [--pdf]"));
    QString hata;
    OzlukRaporu rapor(WardenOturum::db(), WardenOturum::giris());
    if (!rapor.yukle(s.degerler.value(QStringLiteral("--persons")), &hata)) return fail(hata);
    rapor.duzeniOku(ProgramFolder::file(QStringLiteral("Dosyalar/OzlukRapor.dt")));
    // When the layout file gives no visible columns, the default layout is used.
    if (rapor.gorunenKolonlar().isEmpty()) rapor.varsayilanDuzen();
    const QString html = rapor.html(QDateTime::currentDateTime());
    const QString hedef = s.degerler.value(QStringLiteral("--out"));
    if (!ciktiYaz(html, hedef, s.bayraklar.contains(QStringLiteral("--pdf")), QStringLiteral("Personel Özlük Raporu"), &hata)) return fail(hata);
    say(stdout, QStringLiteral("%1 yazıldı (%2 personel)").arg(hedef).arg(rapor.satirSayisi()));
    return 0;
}

} // namespace

namespace RaporKomutlari {
void kaydet() {
    // The static flag makes any later call do nothing, so the commands are added only once.
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
        list.push_back({QStringLiteral("compute"),
                        QStringLiteral("compute --from T --to T [--persons L]   puantaj gün hesabı"), true, compute});
        list.push_back({QStringLiteral("report"),
                        QStringLiteral("report AD --from T --to T (--persons L | --all) [--monthly] [--set DEĞİŞKEN=DEĞER]... "
                                       "--out DOSYA [--pdf]   bir rapor betiğini çalıştırır"),
                        true, report});
        list.push_back({QStringLiteral("personnel-report"),
                        QStringLiteral("personnel-report [--persons L] --out DOSYA [--pdf]   personel özlük raporu"), true,
                        personnelReport});
    });
}
} // namespace RaporKomutlari
