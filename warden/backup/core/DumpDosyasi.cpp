#include "DumpDosyasi.h"

#include <QFile>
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

// Table names of the CREATE TABLE lines, lower-cased.
QSet<QByteArray> olusturulanTablolar(QFile& f) {
    QSet<QByteArray> tablolar;
    static const QByteArray onek = "CREATE TABLE `";
    while (!f.atEnd()) {
        // Long INSERT lines are read in pieces; only line starts matter.
        const QByteArray satir = f.readLine(1 << 16);
        if (!satir.startsWith(onek)) continue;
        const int son = satir.indexOf('`', onek.size());
        if (son > 0) tablolar.insert(satir.mid(onek.size(), son - onek.size()).toLower());
    }
    return tablolar;
}
} // namespace

const char* const* isaretTablolari() { return Isaretler; }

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
    const QSet<QByteArray> tablolar = olusturulanTablolar(f);
    for (const char* const* t = Isaretler; *t; ++t) {
        if (!tablolar.contains(QByteArray(*t))) {
            *neden = QStringLiteral("dosya bu programın veritabanının yedeği değil (%1 tablosu yok)").arg(QLatin1String(*t));
            return false;
        }
    }
    return true;
}
} // namespace DumpDosyasi
