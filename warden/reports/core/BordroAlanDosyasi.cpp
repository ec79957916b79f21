/*
 * Keeps the payroll field list of the general payroll report in a tab-separated text file and
 * turns it into a compact string. AlanlariAl reads the file when it exists and sorts it by siraNo.
 * It then appends each database payroll field whose id the file lacks, and writes the merged list
 * back only when the file was missing. BordroAlanlariDegiskeni runs this for the program folder's
 * file and passes the result to BordroAlanlariMetni.
 */
#include "BordroAlanDosyasi.h"

#include "Db.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSqlQuery>

#include <algorithm>

namespace {
const char* const Baslik = "ID\tAdi\tSiraNo\tGoster\tGun\tSaat\tUcret\tBordroTipi";
}

bool AlanlariYaz(const QString& dosya, const QList<BordroAlani>& alanlar, QString* hata) {
    // The folder is created first so that the first save into a fresh program folder can succeed.
    QDir().mkpath(QFileInfo(dosya).absolutePath());
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the previous file as it was.
    QSaveFile f(dosya);
    if (!f.open(QIODevice::WriteOnly)) {
        *hata = QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString());
        return false;
    }
    QByteArray metin = QByteArray(Baslik) + '\n';
    for (const BordroAlani& a : alanlar) {
        QString ad = a.adi;
        // A tab or newline in a name would shift the columns or split the row when the file is
        // read back, so each becomes a space.
        ad.replace(QLatin1Char('\t'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        metin += QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6\t%7\t%8\n")
                     .arg(a.id).arg(ad).arg(a.siraNo).arg(a.goster).arg(a.gun).arg(a.saat).arg(a.ucret).arg(a.bordroTipi)
                     .toUtf8();
    }
    f.write(metin);
    if (!f.commit()) {
        *hata = QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString());
        return false;
    }
    return true;
}

bool AlanlariAl(const Db& db, const QString& dosya, QList<BordroAlani>* alanlar, QString* hata) {
    alanlar->clear();
    QFile f(dosya);
    const bool vardi = f.exists();
    if (vardi && f.open(QIODevice::ReadOnly)) {
        const QList<QByteArray> satirlar = f.readAll().split('\n');
        // Starts at 1 to skip the header; the empty piece after the final newline has fewer than 8
        // fields and is dropped below.
        for (int i = 1; i < satirlar.size(); ++i) {
            const QStringList p = QString::fromUtf8(satirlar[i]).split(QLatin1Char('\t'));
            if (p.size() < 8) continue;
            // Non-numeric fields become 0 through toInt, and the name is cut to 30 characters like
            // the database names.
            BordroAlani a{p[0].toInt(), p[1].left(30), p[2].toInt(), p[3].toInt(), p[4].toInt(),
                          p[5].toInt(), p[6].toInt(), p[7].toInt()};
            alanlar->append(a);
        }
        // stable_sort keeps the file's order among fields that share a siraNo.
        std::stable_sort(alanlar->begin(), alanlar->end(),
                         [](const BordroAlani& a, const BordroAlani& b) { return a.siraNo < b.siraNo; });
    }
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("Select Id, BordroAdi, BordroTipi from bordroalanlari order By ID"), {}, hata))
        return false;
    while (q.next()) {
        const int id = q.value(0).toInt();
        // A field already in the file keeps its settings; a new id is added with goster 0, so it
        // stays out of the text until it is switched on.
        if (std::any_of(alanlar->begin(), alanlar->end(), [id](const BordroAlani& a) { return a.id == id; })) continue;
        BordroAlani a;
        a.id = id;
        a.adi = q.value(1).toString().left(30);
        // For example, with 5 fields read from the file, the first new field gets siraNo 6 and the
        // next one 7.
        a.siraNo = int(alanlar->size()) + 1;
        a.bordroTipi = q.value(2).toInt();
        alanlar->append(a);
    }
    // An existing file is not rewritten, so fields appended here appear only in *alanlar; the file
    // is written only when it did not exist.
    return vardi || AlanlariYaz(dosya, *alanlar, hata);
}

QString BordroAlanlariMetni(const QList<BordroAlani>& alanlar) {
    QList<BordroAlani> sirali = alanlar;
    std::stable_sort(sirali.begin(), sirali.end(), [](const BordroAlani& a, const BordroAlani& b) { return a.siraNo < b.siraNo; });
    QString metin;
    for (const BordroAlani& a : sirali)
        if (a.goster == 1) metin += QStringLiteral("%1;%2;%3;%4 ").arg(a.id).arg(a.gun).arg(a.saat).arg(a.ucret);
    return metin.trimmed();
}

QString BordroAlanlariDegiskeni(const Db& db, const QString& programKlasoru, QString* hata) {
    QList<BordroAlani> alanlar;
    // Clearing first makes an empty *hata mean success, even when no field is shown and the
    // returned text is empty.
    hata->clear();
    if (!AlanlariAl(db, QDir(programKlasoru).filePath(QStringLiteral("Dosyalar/RaporGenelBordro.dt")), &alanlar, hata))
        return QString();
    return BordroAlanlariMetni(alanlar);
}
