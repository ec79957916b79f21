#pragma once
#include <QHash>
#include <QSet>
#include <QString>

class Db;

// A restore that the outside sees as one step: the dump is loaded into a side database next to
// the live one, checked there, and then every table changes place in one RENAME TABLE (MariaDB
// renames atomically, also after a crash of the server). The live tables move into a second side
// database, which is dropped afterwards. Whenever the work stops — the tool killed, the program
// killed, the server gone — the live database holds either all of its old tables or all of the
// backup's; what is left over are the side databases, which the next restore drops first.
// Works for MyISAM and InnoDB tables alike; needs CREATE and DROP on the side databases.
namespace YanVeritabani {

// "<db>_gy_yeni" (the load goes here) and "<db>_gy_eski" (the replaced tables go here).
QString yeni(const QString& canli);
QString eski(const QString& canli);

// Drops what an interrupted restore left and creates an empty "yeni" with the live database's
// character set and collation. False (with *hata) when the server refuses.
bool hazirla(const Db& db, const QString& canli, QString* hata);

// The loaded side database holds every table of `beklenen` (lower-case names), no view, and
// neither database has triggers (they cannot move with RENAME TABLE).
bool denetle(const Db& db, const QString& canli, const QSet<QString>& beklenen, QString* hata);

// The loaded side database holds every table of the schema (the shared tables and those the
// upgrade creates) that the live database has, and each shared table every column of the
// schema's that the live one has. Tables the schema does not know, and columns the next connect's
// upgrade adds, are not asked for. *hata names what is missing.
bool semaDenetle(const Db& db, const QString& canli, QString* hata);

// The passes Gatekeeper writes while a restore runs: the highest key of each pass table now
// (access_hareketler, access_hareket_logs, ziyaretci_hareket), taken before the safety backup.
using GecisIsaretleri = QHash<QString, qlonglong>;
GecisIsaretleri gecisIsaretleri(const Db& db, const QString& canli);

// The one-statement swap, then the old tables are dropped. False (with *hata) when the swap was
// refused (the live database is unchanged then). A failure to drop the old set afterwards is
// only reported through *uyari; the restore itself has happened.
// With isaretler, the passes written after them are kept: copied into the side database just
// before the swap, and those that came in during the copy from the replaced tables just after
// it, before these are dropped (new keys; *tasinan counts them).
bool degistir(const Db& db, const QString& canli, QString* hata, QString* uyari, GecisIsaretleri* isaretler = nullptr,
              int* tasinan = nullptr);

// Drops both side databases (after a failed load); errors are ignored.
void temizle(const Db& db, const QString& canli);

} // namespace YanVeritabani
