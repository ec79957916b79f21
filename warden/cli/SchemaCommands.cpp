#include "WardenBatch.h"

#include "Ayarlar.h"
#include "Db.h"
#include "GenelAyarlar.h"
#include "Schema.h"
#include "TabloMotoru.h"

#include <QFile>
#include <cstdio>

// initdb and schema: connect with [Database] of Ayarlar.ini, create and upgrade the schema.
namespace {

void say(FILE* f, const QString& text) {
    std::fputs(text.toUtf8().constData(), f);
    std::fputc('\n', f);
}

int fail(const QString& message) {
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    say(stderr, QStringLiteral("warden: ") + line.trimmed());
    return 1;
}

// Accepts only the flags the command knows and "--engine MyISAM|InnoDB" (into *engine, empty
// when not given); anything else is a usage error.
bool onlyFlags(const QStringList& args, const QStringList& known, const QString& usage, QString* engine) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--engine") && i + 1 < args.size()) {
            *engine = tabloMotoruAdi(args[++i]);
            if (!engine->isEmpty()) continue;
            say(stderr, QStringLiteral("warden: unknown table engine %1 (MyISAM or InnoDB)").arg(args[i]));
            return false;
        }
        if (!known.contains(a)) {
            say(stderr,
                QStringLiteral("warden: unexpected argument %1; usage: warden [--dir DIR] %2").arg(a, usage));
            return false;
        }
    }
    return true;
}

// The SQL scripts compiled into the program (db/shared_schema.sql, db/demo.sql).
QString script(const QString& name) {
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString where(const DbParams& p) {
    return QStringLiteral("database %1 on %2:%3 as %4").arg(p.database, p.host).arg(p.port).arg(p.user);
}

// Opens the connection of Ayarlar.ini; the message never carries the password.
bool connect(Db& db, bool createDatabase, DbParams* params, QString* message) {
    AyarDosyasi ayarlar;
    *params = wardenDbParams(ayarlar);
    QString error;
    if (db.open(*params, &error, createDatabase)) return true;
    if (!params->password.isEmpty()) error.replace(params->password, QStringLiteral("***"));
    *message = QStringLiteral("cannot connect to %1: %2").arg(where(*params), error.simplified());
    if (!createDatabase && error.contains(QStringLiteral("Unknown database")))
        *message += QStringLiteral(" (warden initdb creates it)");
    return false;
}

bool dolulukKontrol() {
    AyarDosyasi ayarlar;
    return ayarlar.mantik(Ayar::DolulukKontrol);
}

int tableCount(const Db& db) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("Show tables"))) return -1;
    int n = 0;
    while (q.next())
        ++n;
    return n;
}

int personCount(const Db& db) {
    if (!tabloVarMi(db, QStringLiteral("personel"), TestFailure::AnswerFalse)) return 0;
    return db.scalar(QStringLiteral("select count(*) from personel")).toInt();
}

// Prints each change; false when one of them did not take effect.
bool printReport(const SchemaReport& report) {
    for (const SchemaChange& c : report)
        say(stdout, (c.ok ? QStringLiteral("  ") : QStringLiteral("  FAILED: ")) + c.description);
    return allOk(report);
}

int upgrade(const Db& db, bool repair) {
    SchemaReport report;
    try {
        report = Guncelle(db, repair, dolulukKontrol());
    } catch (const SqlFailure& e) {
        return fail(QStringLiteral("schema upgrade stopped: %1").arg(QString::fromStdString(e.what())));
    }
    if (report.isEmpty()) {
        say(stdout, QStringLiteral("schema: nothing to do"));
        return 0;
    }
    say(stdout, QStringLiteral("schema:"));
    if (!printReport(report))
        return fail(QStringLiteral("some schema steps failed; the next run tries them again"));
    return 0;
}

int initdb(const QStringList& args) {
    QString engine;
    if (!onlyFlags(args, {QStringLiteral("--demo")}, QStringLiteral("initdb [--demo] [--engine MyISAM|InnoDB]"),
                   &engine))
        return 2;
    const bool demo = args.contains(QStringLiteral("--demo"));
    Db db;
    DbParams params;
    QString message;
    if (!connect(db, true, &params, &message)) return fail(message);
    say(stdout, QStringLiteral("connected to ") + where(db.nodeParams()));

    if (demo) {
        const int persons = personCount(db);
        if (persons > 0)
            return fail(QStringLiteral("refusing to load the demo site: %1 already holds %2 persons; "
                                       "the demo goes only into a database without persons")
                            .arg(params.database)
                            .arg(persons));
    }

    const QString shared = script(QStringLiteral("shared_schema.sql"));
    const QString demoSite = script(QStringLiteral("demo.sql"));
    if (shared.isEmpty() || demoSite.isEmpty())
        return fail(QStringLiteral("the SQL scripts are missing from this build"));

    const int before = tableCount(db);
    // A database that has tables keeps their engine (schema --engine converts it).
    if (engine.isEmpty() || before > 0) engine = veritabaniMotoru(db);
    say(stdout, QStringLiteral("table engine: ") + engine);
    QString error;
    if (!runSqlScript(db, motorla(shared, engine), &error))
        return fail(QStringLiteral("creating the shared tables failed: ") + error);
    const int created = tableCount(db) - before;
    say(stdout, created > 0 ? QStringLiteral("shared tables: created %1").arg(created)
                            : QStringLiteral("shared tables: all present"));

    if (const int rc = upgrade(db, false); rc != 0) return rc;
    if (!demo) return 0;

    if (!runSqlScript(db, motorla(demoSite, engine), &error))
        return fail(QStringLiteral("loading the demo site failed: ") + error);
    say(stdout, QStringLiteral("demo site loaded: %1 persons, %2 terminals")
                    .arg(personCount(db))
                    .arg(db.scalar(QStringLiteral("select count(*) from access_cihazlar")).toInt()));
    return 0;
}

int convert(const Db& db, const QString& engine) {
    say(stdout, QStringLiteral("table engine -> ") + engine + QLatin1Char(':'));
    QString error;
    if (!MotoraDonustur(db, engine, [](const QString& line) { say(stdout, QStringLiteral("  ") + line); }, &error))
        return fail(error);
    return 0;
}

int schema(const QStringList& args) {
    QString engine;
    if (!onlyFlags(args, {QStringLiteral("--repair")}, QStringLiteral("schema [--repair] [--engine MyISAM|InnoDB]"),
                   &engine))
        return 2;
    Db db;
    DbParams params;
    QString message;
    if (!connect(db, false, &params, &message)) return fail(message);
    say(stdout, QStringLiteral("connected to ") + where(db.nodeParams()));
    if (const int rc = upgrade(db, args.contains(QStringLiteral("--repair"))); rc != 0) return rc;
    return engine.isEmpty() ? 0 : convert(db, engine);
}

} // namespace

void WardenBatch::addSchemaCommands(std::vector<Command>& list) {
    list.push_back(
        {QStringLiteral("initdb"),
         QStringLiteral("initdb [--demo] [--engine MyISAM|InnoDB]   create the database and its tables (--demo: load "
                        "the demo site; --engine: table engine, MyISAM when not given)"),
         false, initdb});
    list.push_back(
        {QStringLiteral("schema"),
         QStringLiteral("schema [--repair] [--engine MyISAM|InnoDB]   upgrade (--repair: repair every table first) "
                        "the schema; --engine: convert every table to that engine"),
         false,
         schema});
}
