#pragma once
#include <QByteArray>
#include <QString>

// Files that must survive a crash or a power cut as a whole: the offline snapshot and journal.
namespace DosyaYaz {
// Replaces `dosya` with `veri`: written to a temporary file beside it (owner-only), synced, renamed
// over it, and the folder synced, so that after a crash the file is the old one or the new one,
// never a part. False with hata.
bool guvenli(const QString& dosya, const QByteArray& veri, QString* hata);
// Syncs the folder that holds `dosya` (a new or renamed file's name is durable only then).
bool klasoruSenkronla(const QString& dosya);
// strerror(hataNo) for a line the user reads.
QString sistemHatasi(int hataNo);
} // namespace DosyaYaz
