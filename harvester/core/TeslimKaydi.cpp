/*
 * Keeps, per terminal, the keys of the last written batch and a mark, in one text file. Each
 * change reads the whole file with icerik, replaces one terminal's entries and rewrites everything
 * with kaydet. A missing file or a malformed line counts as nothing kept. niyetYaz stores the
 * batch prefixed with "@size:length:sha1". oku honours such a batch only when the output file
 * holds the same bytes at that offset. So the expected order is niyetYaz before appending the
 * lines, then yaz after they are flushed.
 */
#include "TeslimKaydi.h"

#include <QCryptographicHash>
#include <QFile>
#include <QHash>
#include <QSaveFile>
#include <QUrl>

#include <map>

namespace TeslimKaydi {

namespace {
struct Icerik {
    std::map<int, QString> partiler;   // NO -> "key<TAB>key…"
    std::map<int, QString> isaretler;  // NO -> mark
};

Icerik icerik(const QString& dosya) {
    Icerik out;
    QFile f(dosya);
    // A missing or unopenable file reads as empty.
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& satir : f.readAll().split('\n')) {
        const int sekme = satir.indexOf('\t');
        // Lines without a tab, or starting with one, are skipped.
        if (sekme <= 0) continue;
        bool ok = false;
        // The terminal number lies between the first and second tab and the percent-encoded mark
        // after it; a line with no second tab is dropped.
        if (satir.left(sekme) == "I") {
            const int ikinci = satir.indexOf('\t', sekme + 1);
            const int no = satir.mid(sekme + 1, ikinci - sekme - 1).toInt(&ok);
            if (ok && ikinci > 0) out.isaretler[no] = QUrl::fromPercentEncoding(satir.mid(ikinci + 1));
            continue;
        }
        // Any other first field must be an integer terminal number; a later line for the same
        // number replaces an earlier one.
        const int no = satir.left(sekme).toInt(&ok);
        // Keys come from anahtar and niyetYaz (digits and punctuation), so Latin-1 round-trips
        // them.
        if (ok) out.partiler[no] = QString::fromLatin1(satir.mid(sekme + 1));
    }
    return out;
}

bool kaydet(const QString& dosya, const Icerik& i, QString* hata) {
    QSaveFile f(dosya);   // a new file, flushed to disk, then renamed over the old one
    if (f.open(QIODevice::WriteOnly)) {
        // Batch lines come first, then mark lines, each in ascending terminal order as std::map
        // keeps them.
        for (const auto& [no, anahtarlar] : i.partiler)
            f.write(QByteArray::number(no) + '\t' + anahtarlar.toLatin1() + '\n');
        for (const auto& [no, isaret] : i.isaretler)
            f.write("I\t" + QByteArray::number(no) + '\t' + QUrl::toPercentEncoding(isaret) + '\n');
        if (f.commit()) return true;
    }
    // A failed write leaves the previous file in place.
    if (hata) *hata = QStringLiteral("%1 yazılamadı: %2").arg(dosya, f.errorString());
    return false;
}
} // namespace

QString anahtar(quint32 kayitNo, int y, int ay, int g, int s, int d, int sn, int dogrulama) {
    // The fields are not padded but separated, e.g. (4711, 2010, 5, 23, 8, 15, 0, 1) gives
    // "4711/2010-5-23/8:15:0/1".
    return QStringLiteral("%1/%2-%3-%4/%5:%6:%7/%8").arg(kayitNo).arg(y).arg(ay).arg(g).arg(s).arg(d).arg(sn).arg(dogrulama);
}

namespace {
// "@size:length:sha1" in front of the keys marks a batch about to be written.
bool niyetTutuldu(const QString& niyet, const QString& cikisDosyasi) {
    // "@1200:68:<hex>" splits into the old size, the batch length and the SHA-1.
    const QStringList p = niyet.mid(1).split(QLatin1Char(':'));
    bool ok1 = false, ok2 = false;
    const qint64 boyut = p.value(0).toLongLong(&ok1), uzunluk = p.value(1).toLongLong(&ok2);
    // A malformed intent, or no output path given, counts as not written.
    if (!ok1 || !ok2 || p.size() != 3 || cikisDosyasi.isEmpty()) return false;
    QFile f(cikisDosyasi);
    if (!f.open(QIODevice::ReadOnly) || f.size() < boyut + uzunluk || !f.seek(boyut)) return false;
    // A line break may have been put in front of the batch (a file whose last line lacked one).
    const QByteArray sonra = f.read(uzunluk + 2);
    // The batch is checked at the old size and two bytes later, past a CR LF put in front.
    for (const qsizetype bas : {qsizetype(0), qsizetype(2)})
        if (QCryptographicHash::hash(sonra.mid(bas, uzunluk), QCryptographicHash::Sha1).toHex() == p.value(2).toLatin1())
            return true;
    return false;
}
} // namespace

QSet<QString> oku(const QString& dosya, int cihazNo, const QString& cikisDosyasi) {
    const Icerik i = icerik(dosya);
    const auto it = i.partiler.find(cihazNo);
    // SkipEmptyParts makes an empty batch give no keys.
    QStringList l = it == i.partiler.end() ? QStringList() : it->second.split(QLatin1Char('\t'), Qt::SkipEmptyParts);
    if (!l.isEmpty() && l.first().startsWith(QLatin1Char('@'))) {
        // The bytes are not in the file, so none of the batch counts as written; these records
        // will be written again.
        if (!niyetTutuldu(l.first(), cikisDosyasi)) return {};
        l.removeFirst();
    }
    return QSet<QString>(l.begin(), l.end());
}

QString isaret(const QString& dosya, int cihazNo) {
    const Icerik i = icerik(dosya);
    const auto it = i.isaretler.find(cihazNo);
    return it == i.isaretler.end() ? QString() : it->second;
}

bool niyetYaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, qint64 eskiBoyut,
              const QByteArray& bayt, QString* hata) {
    // For example, old size 1200 and 68 bytes give "@1200:68:" followed by 40 hex digits.
    const QString niyet = QStringLiteral("@%1:%2:%3").arg(eskiBoyut).arg(bayt.size()).arg(
        QString::fromLatin1(QCryptographicHash::hash(bayt, QCryptographicHash::Sha1).toHex()));
    Icerik i = icerik(dosya);
    // The mark is left as it is, so it still describes the previous batch.
    i.partiler[cihazNo] = (QStringList{niyet} + anahtarlar).join(QLatin1Char('\t'));
    return kaydet(dosya, i, hata);
}

bool yaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, const QString& isaret, QString* hata) {
    Icerik i = icerik(dosya);
    i.partiler[cihazNo] = anahtarlar.join(QLatin1Char('\t'));
    // An empty mark removes the terminal's mark line.
    if (isaret.isEmpty())
        i.isaretler.erase(cihazNo);
    else
        i.isaretler[cihazNo] = isaret;
    return kaydet(dosya, i, hata);
}

bool unut(const QString& dosya, int cihazNo, QString* hata) {
    Icerik i = icerik(dosya);
    const bool parti = i.partiler.erase(cihazNo) > 0;
    const bool isaretVardi = i.isaretler.erase(cihazNo) > 0;
    if (!parti && !isaretVardi) return true;   // nothing kept
    return kaydet(dosya, i, hata);
}

} // namespace TeslimKaydi
