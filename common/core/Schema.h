#pragma once
#include <QList>
#include <QString>

class Db;

// Creation, upgrade and repair of the tables this system owns. Every step tests first and
// creates or alters only what is missing, so the same steps serve a new database and every
// later connect. Statements go through the command runners, which swallow failures: a failed
// step is reported here as not done and the next connect tries again.

// One thing a schema run did (or tried and failed to do).
struct SchemaChange {
    QString description; // "access_cihazlar tablosu oluşturuldu", "access_cihazlar.Yasakla sütunu eklendi", ...
    bool ok = true;      // false: the statement was issued but the object is still missing
};
using SchemaReport = QList<SchemaChange>;

// How the table and column tests treat a failing "Show ..." statement: Warden lets the server's
// error end the upgrade (SqlFailure from GenelAyarlar.h), Gatekeeper answers "missing".
enum class TestFailure { Throw, AnswerFalse };

// "Show tables" / "Show columns from T", names compared in upper case.
bool tabloVarMi(const Db& db, const QString& tablo, TestFailure onFailure = TestFailure::Throw);
bool kolonVarMi(const Db& db, const QString& tablo, const QString& kolon,
                TestFailure onFailure = TestFailure::Throw);

// Warden's upgrade: repair first when asked, then the creation and upgrade steps in their fixed
// order. The occupancy columns of door groups are added only when dolulukKontrol is on.
// Throws SqlFailure when a table or column test fails (for example without yetki_program), and
// before any step when the database lacks its key tables (EksikVeritabani.h).
SchemaReport Guncelle(const Db& db, bool tamirEt, bool dolulukKontrol);

// The tables Guncelle and v_Update create (lower case).
QStringList sistemTablolari();

// "Repair Table" over every table of the database; nothing when there is none.
SchemaReport TamirEt(const Db& db);

// Gatekeeper's own steps; failures are ignored (and logged by its runner). Over a database that
// lacks its key tables no step runs; the report holds one failed entry saying so.
SchemaReport v_Update(const Db& db);

// The claims table (IsKilidi.h) when it is missing, on the database's engine: a claim taken before
// the upgrade ran creates it.
bool isKilitleriTablosunuKur(const Db& db, QString* hata = nullptr);

// True when every change of the report succeeded.
bool allOk(const SchemaReport& report);
