#pragma once
#include <QByteArray>
#include <QDate>
#include <QTime>
#include <QList>
#include <QString>
#include <optional>

// Lines of the transfer text file and of the daily backup files.
//
// Reading: a line is trimmed (every character up to the blank counts as blank); 10 characters or
// fewer are skipped. Fields are separated by "," and by " ", each character a separator of its
// own. Formats (card, date, time, terminal, direction by field number):
//   1 "Standart" (also 0), 2 "Promag TR510": 1, 3, first 5 characters of 4, 0, 2 as written;
//   3 "Moonwell MW-305": 3, 5, 6, field 0 × 10 + field 1, CikisSTR when field 4 reads as 2
//     (a field 4 that is no number counts as GirisSTR's number), otherwise GirisSTR.
// Other format numbers read no fields. Texts are cut to what the staging columns hold: card 20,
// date and time 10, terminal and direction 5 characters.
struct TransferSatiri {
    QString kartNo, tarih, saat, cihazNo, gcDurum;
    bool operator==(const TransferSatiri&) const = default;
};

namespace TransferSatirlari {

// The raw lines of a file's bytes (LF, CRLF or CR endings), each trimmed of blanks and control
// characters at both ends, without the ones of 10 characters or fewer; a leading UTF-8 byte
// order mark is dropped.
// satirNolari (when given) receives each line's number in the file (from 1).
QList<QByteArray> satirlar(const QByteArray& dosya, QList<int>* satirNolari = nullptr);
// Why a line longer than 10 characters cannot be staged: longer than any record line
// (EnUzunSatir characters) or fewer fields than its format reads; "" when it can. A line of
// another format number reads no fields and is not refused.
constexpr int EnUzunSatir = 250;
QString reddetmeNedeni(const QString& satir, int format);
// A line's text: UTF-8 when its bytes are valid UTF-8, otherwise Windows-1254.
QString metin(const QByteArray& satir);
// The fields of one line; nullopt when the line is too short.
std::optional<TransferSatiri> coz(const QString& satir, int format, const QString& girisSTR, const QString& cikisSTR);

// "%3.3d,%s,%s,%4.4d/%2.2d/%2.2d,%2.2d:%2.2d:%2.2d": terminal, person number fitted to 6
// characters (zeros in front, the rightmost 6 kept), direction text (cut to 7), date, time.
QString kartCihaziSatiri(int cihazNo, const QString& personelNo, const QString& yon, int yil, int ay, int gun,
                         int saat, int dakika, int saniye);
// "%3.3d,%6.6d,%d,%s": terminal, record id, direction 1/0, time text with "-" turned into "/".
QString faceSatiri(int cihazNo, int id, int yon, const QString& zaman);

// Appends lines (each followed by CRLF) to a Windows-1254 text file by writing the whole new
// file beside it and renaming it into place. False (file unchanged) when that fails.
bool satirEkle(const QString& yol, const QList<QByteArray>& satirlar, QString* hata);
QByteArray kodla(const QString& satir);   // a line in Windows-1254

} // namespace TransferSatirlari
