#pragma once
#include <QSet>
#include <QString>
#include <QStringList>

// The records of the last batch each terminal handed over and Harvester wrote, kept in one small
// file (Teslim.dat in the program folder, written atomically after the batch's lines were
// flushed). A terminal forgets a batch only when the next one is asked for; a run killed between
// writing a batch and that request gets the same records again next time, and these are then
// recognised and not written twice. A record is known by its person number, time and verify mode.
namespace TeslimKaydi {

QString anahtar(quint32 kayitNo, int y, int ay, int g, int s, int d, int sn, int dogrulama);

// The last batch written for the terminal (empty when none is kept or the file is unreadable).
// A batch recorded only as about to be written (niyetYaz) counts when the output file holds its
// bytes after the length it had then: the run was killed after writing them.
QSet<QString> oku(const QString& dosya, int cihazNo, const QString& cikisDosyasi = {});
// Records, before the batch's bytes are appended to the output file (now eskiBoyut long), that it
// is about to be written; yaz() replaces the record once they are flushed. A run killed between
// the two then neither loses nor repeats the batch.
bool niyetYaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, qint64 eskiBoyut,
              const QByteArray& bayt, QString* hata);
// Replaces the terminal's batch; false with *hata when the file could not be written.
bool yaz(const QString& dosya, int cihazNo, const QStringList& anahtarlar, QString* hata);

} // namespace TeslimKaydi
