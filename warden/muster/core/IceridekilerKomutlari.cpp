/*
 * Implements the "muster" batch command. It parses the options into an Iceridekiler::Secenek,
 * reads who is inside with the logged-in user's visibility and visitor permission, writes the file
 * and prints the person count. musterKomutu returns 2 for usage errors, 1 when reading or writing
 * fails and 0 on success. kaydet hands the command to WardenBatch through a provider callback.
 */
#include "IceridekilerKomutlari.h"

#include "Clock.h"
#include "GirisDurumu.h"
#include "Iceridekiler.h"
#include "IceridekilerCikti.h"
#include "IzinliPersonel.h"
#include "WardenBatch.h"

#include <QSaveFile>
#include <cstdio>

namespace IceridekilerKomutlari {

namespace {

void yaz(FILE* f, const QString& s) {
    // Each message gets its newline and is flushed at once, so a parent process reading the pipe
    // gets the text even if the program ends abruptly.
    std::fputs((s + QLatin1Char('\n')).toLocal8Bit().constData(), f);
    std::fflush(f);
}

int hata(const QString& s) {
    yaz(stderr, QStringLiteral("warden: ") + s);
    return 1;
}

const char* const kKullanim = "muster [--area N] [--since SS:DD] --out DOSYA [--pdf|--csv]";

int kullanim(const QString& neden) {
    yaz(stderr, QStringLiteral("warden: %1; kullanım: warden %2").arg(neden, QString::fromUtf8(kKullanim)));
    return 2;
}

int musterKomutu(const QStringList& args) {
    const GirisDurumu& giris = WardenOturum::giris();
    Iceridekiler::Secenek s;
    s.simdi = Clock::current().now();
    s.ziyaretciler = giris.izinVar(QStringLiteral("ZiyaretciTakip"));
    QString hedef;
    bool pdf = false, csv = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        // Options that need a value are checked before reading it. A trailing "--out" is reported
        // as a usage error instead of indexing past the list.
        const bool degerli = a == QLatin1String("--area") || a == QLatin1String("--since") || a == QLatin1String("--out");
        if (degerli && i + 1 >= args.size()) return kullanim(QStringLiteral("%1 bir değer ister").arg(a));
        if (a == QLatin1String("--area")) {
            bool ok = false;
            s.bolge = args[++i].toInt(&ok);
            // Only the number is checked here: a non-number or a negative value is a usage error,
            // and 0 means the whole site. A number with no door group behind it is refused later
            // by listele, which gives exit code 1.
            if (!ok || s.bolge < 0) return kullanim(QStringLiteral("--area bir kapı grubu numarası (0: tüm tesis) ister"));
        } else if (a == QLatin1String("--since")) {
            bool ok = false;
            s.baslangic = Iceridekiler::saattenBaslangic(s.simdi, args[++i], &ok);
            if (!ok) return kullanim(QStringLiteral("--since SS:DD biçiminde bir saat ister"));
        } else if (a == QLatin1String("--out")) {
            hedef = args[++i];
        } else if (a == QLatin1String("--pdf")) {
            pdf = true;
        } else if (a == QLatin1String("--csv")) {
            csv = true;
        } else {
            return kullanim(QStringLiteral("bilinmeyen seçenek %1").arg(a));
        }
    }
    if (hedef.isEmpty()) return kullanim(QStringLiteral("--out DOSYA gerekli"));
    // Both format flags may appear anywhere, so the conflict can only be checked once the loop is
    // done.
    if (pdf && csv) return kullanim(QStringLiteral("--pdf ile --csv birlikte verilemez"));

    QList<Iceridekiler::Kisi> liste;
    QString e;
    if (!Iceridekiler::listele(WardenOturum::db(), PersonelErisimi::girisDurumundan(giris), s, &liste, &e)) return hata(e);
    IceridekilerCikti::Bicim bicim = csv ? IceridekilerCikti::Csv : pdf ? IceridekilerCikti::Pdf : IceridekilerCikti::Html;
    if (!IceridekilerCikti::yaz(liste, s.simdi, bicim, hedef, &e)) return hata(e);
    // kisiSayisi counts persons, not rows. A person inside several areas appears in several rows
    // but is counted once.
    yaz(stdout, QStringLiteral("içerideki kişi sayısı: %1; yazıldı: %2").arg(Iceridekiler::kisiSayisi(liste)).arg(hedef));
    return 0;
}

} // namespace

void kaydet() {
    // Later calls return early, so the provider is added to WardenBatch only on the first call.
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
        list.push_back({QStringLiteral("muster"),
                        QString::fromUtf8(kKullanim) + QStringLiteral("   şu an içeride olanların listesi, bölgelere göre"), true, musterKomutu});
    });
}

} // namespace IceridekilerKomutlari
