#pragma once
#include <QByteArray>
#include <QString>

// Appending record lines to the output and backup files without ever dropping them.
namespace SatirDosyasi {

// Appends the bytes (whole lines, each ending in CR LF) to the file, creating it when missing
// (and its folder when klasorOlustur); a file whose last line lacks its line break gets one first.
// The data is flushed to the disk before returning. False with the reason in hata; the file is
// then cut back to its old length, so no half line stays in it.
bool ekle(const QString& yol, const QByteArray& satirlar, QString* hata, bool klasorOlustur = true);

// Creates the file empty when it does not exist (and its folder when klasorOlustur). False with
// the reason.
bool yoksaOlustur(const QString& yol, QString* hata, bool klasorOlustur = true);

// The folder of an output file the user chose must exist: a mistyped or unmounted path is refused
// instead of being created. "" when it exists, otherwise the message.
QString klasorYoksa(const QString& yol);

// Keeps lines that could not reach their file: appends them to a recovery file named after the
// file (base name, date and time) in the folder kurtarmaKlasoru, else in the system's temporary
// folder. Returns the path written, "" when nothing could be written anywhere.
QString kurtar(const QString& hedefYol, const QString& kurtarmaKlasoru, const QByteArray& satirlar);

} // namespace SatirDosyasi
