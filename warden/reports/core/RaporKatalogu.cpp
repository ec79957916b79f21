/*
 * Lists the report folders under the program folder with their codes and groups, scans them for
 * .php scripts to build the report items, and finds a script's path from a folder code and base
 * name. Folder code 20 falls back to Raporlar/ itself when Raporlar/Access/ is not a directory.
 * Both the scan and the lookup resolve paths through klasorYolu, so they always agree on where a
 * folder is.
 */
#include "RaporKatalogu.h"

#include "RaporBasligi.h"

#include <QDir>
#include <QFileInfo>

const QList<RaporKlasoru>& RaporKlasorleri() {
    // The order of this list is the scan order; a report found in an earlier folder comes first.
    static const QList<RaporKlasoru> k{
        {QStringLiteral("Raporlar/Özel/"), 3, QStringLiteral("OzelRaporGrup"), QStringLiteral("Özel Raporlar")},
        {QStringLiteral("Raporlar/Test/"), 99, QStringLiteral("RaporTestGrup"), QStringLiteral("RaporTestGrup")},
        {QStringLiteral("Raporlar/Access/"), 20, QStringLiteral("AccessRaporGrup"), QStringLiteral("Genel Raporlar")},
        {QStringLiteral("Raporlar/Ziyaretci/"), 25, QStringLiteral("ZiyaretciGrup"), QStringLiteral("Ziyaretçi Takip")},
        {QStringLiteral("Raporlar/MolaTakip/"), 30, QStringLiteral("MolaTakipGrup"), QStringLiteral("Mola Takip")},
    };
    return k;
}

namespace {
QString klasorYolu(const QString& program, const RaporKlasoru& k) {
    QString yol = QDir(program).filePath(k.klasor);
    // Only code 20 has a fallback folder; a missing folder of any other code keeps its path, and
    // the scan then skips it.
    if (k.kod == 20 && !QFileInfo(yol).isDir()) yol = QDir(program).filePath(QStringLiteral("Raporlar/"));
    return yol;
}
} // namespace

QList<RaporOgesi> RaporlariYukle(const QString& programKlasoru) {
    QList<RaporOgesi> liste;
    for (const RaporKlasoru& k : RaporKlasorleri()) {
        const QDir d(klasorYolu(programKlasoru, k));
        if (!d.exists() || !d.isReadable()) continue;
        // The pattern also lists longer extensions (a.phpx); they are counted but not shown.
        const QFileInfoList dosyalar =
            d.entryInfoList({QStringLiteral("*.php*")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
        // The counter also counts files that are skipped. With a.php, a.phpx and b.php, b.php gets
        // a count of 3, so resimNo is 3 % 4 + 1 = 4.
        int sayac = 0;
        for (const QFileInfo& f : dosyalar) {
            ++sayac;
            // The suffix check ignores case, so A.PHP is listed as well.
            if (f.suffix().toUpper() != QLatin1String("PHP")) continue;
            RaporOgesi o;
            o.ipucu = RaporTabanAdi(f.fileName());
            o.baslik = RaporBasligiOku(f.absoluteFilePath()).baslik;
            o.resimNo = sayac % 4 + 1;
            o.kod = k.kod;
            o.grup = k.grup;
            o.dosya = f.absoluteFilePath();
            liste.append(o);
        }
    }
    return liste;
}

QString RaporDosyasi(const QString& programKlasoru, int kod, const QString& tabanAd) {
    for (const RaporKlasoru& k : RaporKlasorleri())
        if (k.kod == kod) return QDir(klasorYolu(programKlasoru, k)).filePath(tabanAd + QStringLiteral(".php"));
    return QString();
}
