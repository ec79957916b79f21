#pragma once
#include <QString>

// The texts the backup and restore write to the log.
namespace YedeklemeMetni {
// The line of 45 "-" around a command.
QString ayirici();
extern const char* const DumpYok;          // the dump tool is missing
extern const char* const IstemciYok;       // the client tool is missing
QString yedeklendi(const QString& dosya);
QString yedekAlinamadi(const QString& dosya, const QString& neden);
QString geriYuklendi(const QString& dosya);
QString geriYuklemedeSorun(const QString& dosya);
QString uygunDegil(const QString& dosya, const QString& neden);
extern const char* const GuvenlikYedegiYok;
// The one question before a restore overwrites the database (the backup's file name in it).
QString geriYuklemeOnayi(const QString& dosya);
extern const char* const Degismedi;
} // namespace YedeklemeMetni
