#pragma once
#include <QSqlQuery>
#include <QString>
#include <QVariantList>

class Db;

// Warden's runners: Islem runs a select into q and returns the row count, -1 when it fails
// (the failure is swallowed); Komut runs one or more statements and swallows failures.
int Islem(const Db& db, QSqlQuery& q, const QString& sql, const QVariantList& binds = {});
void Komut(const Db& db, const QString& sql, const QVariantList& binds = {});

// Gatekeeper's runners: the same, but a failure appends the statement with its values and the
// MySQL error number to Log.ini in the program folder (SqlHataYaz) and returns -1.
// KomutCalistir returns the number of affected rows.
//
// Log.ini layout (Windows-1254 profile file, written by LogIni: appended, size-capped, owner-only):
//   [dd.MM.yyyy HH:mm:ss]   one section per failure; a further failure within the same second
//                           replaces the entry of the first
//   Sql_Text=statement      HataKodu=MySQL error number (0 when not from the server)
//   HataMesaji=the server's message
// "statement" is the SQL text with each bound value put in place of its "?" for reading only
// (texts quoted, NULL as NULL, binary values as their size). These runners carry no passwords;
// should a statement name a password column anyway, its values are logged as '***'.
int SorguAc(const Db& db, QSqlQuery& q, const QString& sql, const QVariantList& binds = {});
int KomutCalistir(const Db& db, const QString& sql, const QVariantList& binds = {});
void SqlHataYaz(const QString& sql, const QVariantList& binds, int errorNumber, const QString& message);

// The statement as SqlHataYaz logs it.
QString SqlMetniGoster(const QString& sql, const QVariantList& binds);

// True for the client errors of a connection that is gone: cannot connect (2002, 2003), server
// gone away (2006), connection lost (2013, 2055); and for a cluster node that has lost the
// majority and refuses statements (1047): it is as good as gone until it rejoins.
bool BaglantiKoptuMu(int mysqlHataNo);
