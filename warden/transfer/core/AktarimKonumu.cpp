/*
 * Reads, writes and removes the progress record kept beside a transfer file as key=value lines,
 * and checks whether it still describes the file's start. oku accepts a record only when it has a
 * positive size, a 64-character digest and non-negative counts. Otherwise it gives a fresh record,
 * so a damaged one just restarts the import from the first line.
 */
#include "AktarimKonumu.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <cstdio>

QString AktarimKonumu::yol(const QString& aktarimDosyasi) { return aktarimDosyasi + QStringLiteral(".konum"); }

QByteArray AktarimKonumu::ozetle(const QByteArray& bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

AktarimKonumu AktarimKonumu::oku(const QString& aktarimDosyasi) {
    AktarimKonumu k;
    QFile f(yol(aktarimDosyasi));
    if (!f.open(QIODevice::ReadOnly)) return k;
    for (const QByteArray& satir : f.readAll().split('\n')) {
        const qsizetype esit = satir.indexOf('=');
        if (esit < 0) continue;
        const QByteArray ad = satir.left(esit).trimmed(), deger = satir.mid(esit + 1).trimmed();
        // Unknown keys and lines without '=' are skipped; an empty enBuyukId leaves it an invalid
        // QVariant, which is how yaz writes "no id".
        if (ad == "boyut") k.boyut = deger.toLongLong();
        else if (ad == "ozet") k.ozet = deger;
        else if (ad == "alinan") k.alinan = deger.toInt();
        else if (ad == "bekleyen") k.bekleyen = deger.toInt();
        else if (ad == "enBuyukId" && !deger.isEmpty()) k.enBuyukId = deger.toLongLong();
        else if (ad == "yedeklendi") k.yedeklendi = deger == "1";
    }
    if (k.boyut <= 0 || k.ozet.size() != 64 || k.alinan < 0 || k.bekleyen < 0) return {};
    return k;
}

bool AktarimKonumu::yaz(const QString& aktarimDosyasi, QString* hata) const {
    const QString hedef = yol(aktarimDosyasi);
    const QString gecici = hedef + QStringLiteral(".yeni");
    QByteArray icerik;
    icerik += "boyut=" + QByteArray::number(boyut) + "\n";
    icerik += "ozet=" + ozet + "\n";
    icerik += "alinan=" + QByteArray::number(alinan) + "\n";
    icerik += "bekleyen=" + QByteArray::number(bekleyen) + "\n";
    icerik += "enBuyukId=" + (enBuyukId.isValid() ? enBuyukId.toString().toLatin1() : QByteArray()) + "\n";
    icerik += QByteArray("yedeklendi=") + (yedeklendi ? "1" : "0") + "\n";
    QFile f(gecici);
    // Only a kill of this process is guarded against, so no sync to disk (the page cache survives it).
    bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(icerik) == icerik.size() && f.flush();
    f.close();
    ok = ok && std::rename(QFile::encodeName(gecici).constData(), QFile::encodeName(hedef).constData()) == 0;
    // On any failure the temporary file is removed and the record already on disk stays as it was.
    if (!ok) {
        if (hata) *hata = QStringLiteral("%1: %2").arg(hedef, f.errorString());
        QFile::remove(gecici);
    }
    return ok;
}

bool AktarimKonumu::sil(const QString& aktarimDosyasi, QString* hata) {
    QFile f(yol(aktarimDosyasi));
    // A record that is already gone counts as removed.
    if (!f.exists() || f.remove()) return true;
    if (hata) *hata = QStringLiteral("%1: %2").arg(f.fileName(), f.errorString());
    return false;
}

bool AktarimKonumu::ayni(const QByteArray& okunan) const {
    // Example: a record with boyut 1000 matches a file now 1500 bytes long whose first 1000 bytes
    // hash to ozet; a file shorter than 1000 bytes never matches.
    return boyut > 0 && okunan.size() >= boyut && ozetle(okunan.left(boyut)) == ozet;
}
