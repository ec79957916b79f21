#include "TeslimKaydi.h"

#include <QCryptographicHash>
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

namespace {
// "@size:length:sha1" in front of the keys marks a batch about to be written.
bool niyetTutuldu(const QString& niyet, const QString& cikisDosyasi) {
    const QStringList p = niyet.mid(1).split(QLatin1Char(':'));
    bool ok1 = false, ok2 = false;
    const qint64 boyut = p.value(0).toLongLong(&ok1), uzunluk = p.value(1).toLongLong(&ok2);
    if (!ok1 || !ok2 || p.size() != 3 || cikisDosyasi.isEmpty()) return false;
    QFile f(cikisDosyasi);
    if (!f.open(QIODevice::ReadOnly) || f.size() < boyut + uzunluk || !f.seek(boyut)) return false;
    // A line break may have been put in front of the batch (a file whose last line lacked one).
    const QByteArray sonra = f.read(uzunluk + 2);
    for (const qsizetype bas : {qsizetype(0), qsizetype(2)})
        if (QCryptographicHash::hash(sonra.mid(bas, uzunluk), QCryptographicHash::Sha1).toHex() == p.value(2).toLatin1())
            return true;
    return false;
}

bool satirYaz(const QString& dosya, int cihazNo, const QString& deger, QString* hata) {
    QHash<int, QString> hepsi = satirlar(dosya);
    hepsi.insert(cihazNo, deger);
    QSaveFile f(dosya);
    if (f.open(QIODevice::WriteOnly)) {
        for (auto it = hepsi.constBegin(); it != hepsi.constEnd(); ++it)
            f.write(QByteArray::number(it.key()) + '\t' + it.value().toLatin1() + '\n');
        if (f.commit()) return true;
    }
    if (hata) *hata = QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString());
    return false;
}
} // namespace

QSet<QString> oku(const QString& dosya, int cihazNo, const QString& cikisDosyasi) {
    QStringList l = satirlar(dosya).value(cihazNo).split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    if (!l.isEmpty() && l.first().startsWith(QLatin1Char('@'))) {
        if (!niyetTutuldu(l.first(), cikisDosyasi)) return {};
        l.removeFirst();
    }
    return QSet<QString>(l.begin(), l.end());
}

bool niyetYaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, qint64 eskiBoyut,
              const QByteArray& bayt, QString* hata) {
    const QString niyet = QStringLiteral("@%1:%2:%3").arg(eskiBoyut).arg(bayt.size()).arg(
        QString::fromLatin1(QCryptographicHash::hash(bayt, QCryptographicHash::Sha1).toHex()));
    return satirYaz(dosya, cihazNo, (QStringList{niyet} + anahtarlar).join(QLatin1Char('\t')), hata);
}

bool yaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, QString* hata) {
    return satirYaz(dosya, cihazNo, anahtarlar.join(QLatin1Char('\t')), hata);
}

} // namespace TeslimKaydi
