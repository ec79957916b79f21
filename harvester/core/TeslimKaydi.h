#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

// The records of the last batch each terminal handed over and Harvester wrote, kept in one small
// file (Teslim.dat in the program folder, written atomically after the batch's lines were
// flushed). A terminal forgets a batch only when the next one is asked for; a run killed between
// writing a batch and that request gets the same records again next time, and these are then
// recognised and not written twice. A record is known by its person number, time and verify mode.
//
// The same file keeps, for terminals that keep no "delivered" flag of their own, the terminal's
// mark after the last record written: it is replaced together with the batch's records, in the
// same atomic write, so the two never disagree.
//
// Lines: "NO<TAB>key<TAB>key…" per terminal, and "I<TAB>NO<TAB>mark" (percent-encoded) per
// terminal with a mark; a reader that knows only the first kind skips the second.
namespace TeslimKaydi {

QString anahtar(quint32 kayitNo, int y, int ay, int g, int s, int d, int sn, int dogrulama);

// The last batch written for the terminal (empty when none is kept or the file is unreadable).
// A batch recorded only as about to be written (niyetYaz) counts when the output file holds its
// bytes after the length it had then: the run was killed after writing them.
QSet<QString> oku(const QString& dosya, int cihazNo, const QString& cikisDosyasi = {});
// The terminal's mark (empty when none is kept).
QString isaret(const QString& dosya, int cihazNo);
// Records, before the batch's bytes are appended to the output file (now eskiBoyut long), that it
// is about to be written; the terminal's mark stays as it is. yaz() replaces the record once the
// bytes are flushed. A run killed between the two then neither loses nor repeats the batch.
bool niyetYaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, qint64 eskiBoyut,
              const QByteArray& bayt, QString* hata);
// Replaces the terminal's batch and its mark (an empty mark: none kept); false with *hata when
// the file could not be written.
bool yaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, const QString& isaret, QString* hata);
// Forgets the terminal's batch and mark (its records were erased).
bool unut(const QString& dosya, int cihazNo, QString* hata);

} // namespace TeslimKaydi
