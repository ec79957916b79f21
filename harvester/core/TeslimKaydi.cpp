#include "TeslimKaydi.h"

#include <QFile>
#include <QSaveFile>

namespace TeslimKaydi {

namespace {
// One line per terminal: "NO<TAB>key<TAB>key…".
QHash<int, QString> satirlar(const QString& dosya) {
    QHash<int, QString> out;
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& satir : f.readAll().split('\n')) {
        const int sekme = satir.indexOf('\t');
        bool ok = false;
        const int no = satir.left(sekme).toInt(&ok);
        if (ok && sekme > 0) out.insert(no, QString::fromLatin1(satir.mid(sekme + 1)));
    }
    return out;
}
} // namespace

QString anahtar(quint32 kayitNo, int y, int ay, int g, int s, int d, int sn, int dogrulama) {
    return QStringLiteral("%1/%2-%3-%4/%5:%6:%7/%8").arg(kayitNo).arg(y).arg(ay).arg(g).arg(s).arg(d).arg(sn).arg(dogrulama);
}

QSet<QString> oku(const QString& dosya, int cihazNo) {
    const QStringList l = satirlar(dosya).value(cihazNo).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    return QSet<QString>(l.begin(), l.end());
}

bool yaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, QString* hata) {
    QHash<int, QString> hepsi = satirlar(dosya);
    hepsi.insert(cihazNo, anahtarlar.join(QLatin1Char('\t')));
    QSaveFile f(dosya);
    if (f.open(QIODevice::WriteOnly)) {
        for (auto it = hepsi.constBegin(); it != hepsi.constEnd(); ++it)
            f.write(QByteArray::number(it.key()) + '\t' + it.value().toLatin1() + '\n');
        if (f.commit()) return true;
    }
    if (hata) *hata = QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString());
    return false;
}

} // namespace TeslimKaydi
