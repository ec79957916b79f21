/*
 * Turns the transfer file's bytes into record lines and fields, and builds and appends the lines
 * that downloads write. satirlar cuts the bytes at CR, LF or CRLF and keeps trimmed lines whose
 * decoded text (metin: UTF-8, else Windows-1254) exceeds 10 characters. The length rule therefore
 * counts characters, not bytes. reddetmeNedeni and coz trim and split a line the same way, on
 * every comma and space. On the writing side kartCihaziSatiri and faceSatiri format a line, kodla
 * encodes it, and satirEkle rewrites the target file with the new lines at its end.
 */
#include "TransferSatiri.h"

#include "Cp1254.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTime>

namespace TransferSatirlari {

namespace {
// The unsigned cast keeps bytes from 0x80 up (letters in both encodings) from counting as blank;
// everything up to and including the space does, NUL, tab and CR among them.
bool bosluk(char c) { return static_cast<unsigned char>(c) <= ' '; }

QByteArray kirp(const QByteArray& s) {
    qsizetype bas = 0, son = s.size();
    while (bas < son && bosluk(s[bas])) ++bas;
    while (son > bas && bosluk(s[son - 1])) --son;
    return s.mid(bas, son - bas);
}

QString kirp(const QString& s) {
    qsizetype bas = 0, son = s.size();
    while (bas < son && s[bas].unicode() <= ' ') ++bas;
    while (son > bas && s[son - 1].unicode() <= ' ') --son;
    return s.mid(bas, son - bas);
}

// Every comma and every space is a separator of its own, so "a, b" gives three fields "a", "" and
// "b". The result always has at least one field, even for empty text, and tabs are not separators.
QStringList alanlar(const QString& s) {
    QStringList out;
    QString alan;
    for (const QChar c : s) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' ')) {
            out << alan;
            alan.clear();
        } else {
            alan += c;
        }
    }
    out << alan;
    return out;
}

// Surrounding blanks are ignored; text that is not a number or overflows int yields the fallback,
// so "?" gives yoksa.
int tamsayi(const QString& s, int yoksa) {
    bool ok = false;
    const int v = s.trimmed().toInt(&ok);
    return ok ? v : yoksa;
}
} // namespace

QList<QByteArray> satirlar(const QByteArray& dosya, QList<int>* satirNolari) {
    QList<QByteArray> out;
    // A UTF-8 byte order mark (files saved by Windows editors) is not part of the first line.
    qsizetype bas = dosya.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    int no = 1;
    // The loop runs to i == size so the last line is cut even without a final line break; each CR
    // and each LF ends a piece, and the empty piece between CR and LF is dropped by the length
    // check.
    for (qsizetype i = bas; i <= dosya.size(); ++i) {
        if (i < dosya.size() && dosya[i] != '\n' && dosya[i] != '\r') continue;
        const QByteArray satir = kirp(dosya.mid(bas, i - bas));
        if (metin(satir).size() > 10) {
            out << satir;
            if (satirNolari) *satirNolari << no;
        }
        // CR LF ends one line, not two.
        if (i < dosya.size() && !(dosya[i] == '\r' && i + 1 < dosya.size() && dosya[i + 1] == '\n')) ++no;
        bas = i + 1;
    }
    return out;
}

QString reddetmeNedeni(const QString& ham, int format) {
    const QString satir = kirp(ham);
    if (satir.size() > EnUzunSatir)
        return QStringLiteral("satır çok uzun (%1 karakter; bir kayıt satırı en çok %2)").arg(satir.size()).arg(EnUzunSatir);
    // Formats 0 to 2 need 5 fields, format 3 needs 7 and any other number 0. So "001,00012345"
    // under format 1 has 2 fields and is refused as "eksik alan (2 alan var, bu biçim 5 alan
    // okur)".
    const int gereken = format >= 0 && format <= 2 ? 5 : format == 3 ? 7 : 0;
    const qsizetype alan = alanlar(satir).size();
    if (alan < gereken) return QStringLiteral("eksik alan (%1 alan var, bu biçim %2 alan okur)").arg(alan).arg(gereken);
    return {};
}

QString metin(const QByteArray& satir) {
    // Stateless decoding treats each line alone; one invalid sequence anywhere sends the whole
    // line to Windows-1254.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString s = utf8(satir);
    if (!utf8.hasError()) return s;
    return Cp1254::decode(satir);
}

std::optional<TransferSatiri> coz(const QString& ham, int format, const QString& girisSTR, const QString& cikisSTR) {
    const QString satir = kirp(ham);
    // This is the same 10-character limit as satirlar, measured after trimming; missing fields
    // read as null strings through value().
    if (satir.size() <= 10) return std::nullopt;
    const QStringList f = alanlar(satir);
    TransferSatiri t;
    switch (format) {
    case 0:
    case 1:
    case 2:
        t = {f.value(1), f.value(3), f.value(4).left(5), f.value(0), f.value(2)};
        break;
    case 3: {
        // With girisSTR "G", girisNo falls back to 1, so a direction field "?" reads as 1 and
        // yields "G"; only a field reading 2 yields cikisSTR. The terminal is computed in 64 bits,
        // so 2147483647 and 9 give 21474836479, which the cut below makes "21474".
        const int girisNo = tamsayi(girisSTR, 1);
        const int yon = tamsayi(f.value(4), girisNo);
        t = {f.value(3), f.value(5), f.value(6), QString::number(qlonglong(tamsayi(f.value(0), 0)) * 10 + tamsayi(f.value(1), 0)),
             yon == 2 ? cikisSTR : girisSTR};
        break;
    }
    // An unknown format leaves every field null, which the lambda below turns into empty text.
    default:
        break;
    }
    // A missing field is staged as empty text, never NULL: other programs read this table.
    const auto alan = [](QString& s, int uzunluk) {
        // truncate keeps a null string null, so the empty literal is assigned afterwards.
        s.truncate(uzunluk);
        if (s.isNull()) s = QStringLiteral("");
    };
    alan(t.kartNo, 20);
    alan(t.tarih, 10);
    alan(t.saat, 10);
    alan(t.cihazNo, 5);
    alan(t.gcDurum, 5);
    return t;
}

QString kartCihaziSatiri(int cihazNo, const QString& personelNo, const QString& yon, int yil, int ay, int gun,
                         int saat, int dakika, int saniye) {
    QString no = personelNo.trimmed();
    // "42" becomes "000042" and "1234567" keeps its last six, "234567"; %3.3d pads the terminal to
    // three digits but writes a larger number whole.
    no = no.size() >= 6 ? no.right(6) : no.rightJustified(6, QLatin1Char('0'));
    return QString::asprintf("%3.3d,", cihazNo) + no + QLatin1Char(',') + yon.left(7) +
           QString::asprintf(",%4.4d/%2.2d/%2.2d,%2.2d:%2.2d:%2.2d", yil, ay, gun, saat, dakika, saniye);
}

QString faceSatiri(int cihazNo, int id, int yon, const QString& zaman) {
    // replace works on a copy, leaving the caller's text unchanged.
    return QString::asprintf("%3.3d,%6.6d,%d,", cihazNo, id, yon) + QString(zaman).replace(QLatin1Char('-'), QLatin1Char('/'));
}

QByteArray kodla(const QString& satir) { return Cp1254::encode(satir); }

bool satirEkle(const QString& yol, const QList<QByteArray>& yeni, QString* hata) {
    QByteArray icerik;
    QFile eski(yol);
    if (eski.exists()) {
        if (!eski.open(QIODevice::ReadOnly)) {
            if (hata) *hata = QStringLiteral("%1: %2").arg(yol, eski.errorString());
            return false;
        }
        icerik = eski.readAll();
        eski.close();
        // Without this, a file not ending in a line break would have its last line joined to the
        // first new one.
        if (!icerik.isEmpty() && !icerik.endsWith('\n') && !icerik.endsWith('\r')) icerik += "\r\n";
    }
    for (const QByteArray& s : yeni) icerik += s + "\r\n";
    // The whole old file is read into memory and written again on every append; QSaveFile writes
    // beside it and commit renames the result into place.
    QDir().mkpath(QFileInfo(yol).absolutePath());
    QSaveFile f(yol);
    if (!f.open(QIODevice::WriteOnly) || f.write(icerik) != icerik.size() || !f.commit()) {
        if (hata) *hata = QStringLiteral("%1: %2").arg(yol, f.errorString());
        return false;
    }
    return true;
}

} // namespace TransferSatirlari
