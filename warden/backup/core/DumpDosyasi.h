#pragma once
#include <QSet>
#include <QString>

// Checks of a dump file made by mariadb-dump / mysqldump.
namespace DumpDosyasi {
// The file ends with the tool's completion line ("-- Dump completed"): it was not cut short.
bool tamamlanmis(const QString& yol);

// The file is a complete dump of this system's database: it exists, is not empty, starts with
// the tool's header, ends with the completion line, creates the permission tables and selects
// no database of its own (it loads into the connection's database).
// False with the reason (Turkish, for the log) otherwise.
bool geriYuklenebilir(const QString& yol, QString* neden);

// The database the dump tool names in its header ("-- Host: …    Database: NAME"); empty when
// the header names none (a dump of several databases, or not the tool's).
QString veritabaniAdi(const QString& yol);

// The tables the file creates (names of its CREATE TABLE lines, lower-cased); empty when it
// cannot be read.
QSet<QString> tablolar(const QString& yol);

// Tables whose presence marks a dump (and a restored database) as this system's.
const char* const* isaretTablolari();   // null-terminated
} // namespace DumpDosyasi
