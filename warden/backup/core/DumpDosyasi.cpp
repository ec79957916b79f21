#include "DumpDosyasi.h"

#include <QFile>
#include <QByteArrayMatcher>
#include <QFileInfo>
#include <QSet>

namespace DumpDosyasi {
namespace {
const char* const Isaretler[] = {"yetki_program", "yetki_personel", nullptr};

// The dump tools write the header within the first lines (MariaDB puts a sandbox comment first).
bool basligiVar(QFile& f) {
    for (int i = 0; i < 3 && !f.atEnd(); ++i) {
        const QByteArray satir = f.readLine(4096);
        if (satir.startsWith("-- MariaDB dump") || satir.startsWith("-- MySQL dump")) return true;
    }
    return false;
}

struct Icerik {
    QSet<QByteArray> tablolar;   // names of the CREATE TABLE lines, lower-cased
    bool veritabaniSeciyor = false;   // a USE line: the load would go into another database
};

// Reads the file in large blocks (dumps of a busy site run to gigabytes) and looks only at the
// starts of lines.
Icerik icerik(QFile& f) {
    static const QByteArray onek = "\nCREATE TABLE `";
    static const QByteArrayMatcher bulucu(onek);
    static const QByteArrayMatcher kullan("\nUSE `");
    constexpr qsizetype Blok = 4 << 20;
    constexpr qsizetype Artik = 512;   // a line start cut at the end of a block is searched again
    Icerik sonuc;
    QByteArray tampon = "\n";
    f.seek(0);
    while (!f.atEnd()) {
        tampon += f.read(Blok);
        if (kullan.indexIn(tampon) >= 0) sonuc.veritabaniSeciyor = true;
        qsizetype i = 0;
        while ((i = bulucu.indexIn(tampon, i)) >= 0) {
            const qsizetype bas = i + onek.size();
            const qsizetype son = tampon.indexOf('`', bas);
            if (son < 0) break;   // the name continues in the next block
            sonuc.tablolar.insert(tampon.mid(bas, son - bas).toLower());
            i = son;
        }
        const qsizetype kalan = i >= 0 ? tampon.size() - i : qMin(Artik, tampon.size());
        tampon = tampon.right(kalan);
    }
    return sonuc;
}
} // namespace

const char* const* isaretTablolari() { return Isaretler; }

QSet<QString> tablolar(const QString& yol) {
    QFile f(yol);
    QSet<QString> sonuc;
    if (!f.open(QIODevice::ReadOnly)) return sonuc;
    for (const QByteArray& ad : icerik(f).tablolar) sonuc.insert(QString::fromUtf8(ad));
    return sonuc;
}

QString veritabaniAdi(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return {};
    for (int i = 0; i < 12 && !f.atEnd(); ++i) {
        const QByteArray satir = f.readLine(4096).trimmed();
        if (!satir.startsWith("-- Host:")) continue;
        const int yer = satir.indexOf("Database: ");
        return yer < 0 ? QString() : QString::fromUtf8(satir.mid(yer + 10).trimmed());
    }
    return {};
}

bool tamamlanmis(const QString& yol) {
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return false;
    const qint64 boyut = f.size();
    const qint64 kuyruk = qMin<qint64>(boyut, 512);
    if (!f.seek(boyut - kuyruk)) return false;
    const QByteArray son = f.read(kuyruk);
    const int i = son.lastIndexOf("-- Dump completed");
    // The completion line is the file's last line.
    return i >= 0 && (i == 0 || son.at(i - 1) == '\n') && !son.mid(i).trimmed().contains('\n');
}

bool geriYuklenebilir(const QString& yol, QString* neden) {
    const QFileInfo bilgi(yol);
    if (!bilgi.isFile()) {
        *neden = QStringLiteral("dosya bulunamadı");
        return false;
    }
    if (bilgi.size() == 0) {
        *neden = QStringLiteral("dosya boş");
        return false;
    }
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) {
        *neden = QStringLiteral("dosya okunamadı: ") + f.errorString();
        return false;
    }
    if (!basligiVar(f)) {
        *neden = QStringLiteral("dosya bir veritabanı yedeği değil");
        return false;
    }
    if (!tamamlanmis(yol)) {
        *neden = QStringLiteral("dosya eksik, yedeğin sonu yok");
        return false;
    }
    const Icerik ic = icerik(f);
    if (ic.veritabaniSeciyor) {
        *neden = QStringLiteral("dosya başka bir veritabanını seçiyor (USE)");
        return false;
    }
    for (const char* const* t = Isaretler; *t; ++t) {
        if (!ic.tablolar.contains(QByteArray(*t))) {
            *neden = QStringLiteral("dosya bu programın veritabanının yedeği değil (%1 tablosu yok)").arg(QLatin1String(*t));
            return false;
        }
    }
    return true;
}
} // namespace DumpDosyasi
