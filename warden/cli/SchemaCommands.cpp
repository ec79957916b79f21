/*
 * Implements the initdb and schema batch commands. Each one checks its flags with onlyFlags, opens
 * the database named in Ayarlar.ini through connect, and then creates or upgrades tables. initdb
 * runs the compiled-in shared script, then the schema upgrade, then the demo script when asked.
 * schema runs the upgrade and then converts the table engine when asked. Progress goes to stdout.
 * Every failure ends as one stderr line from fail with exit 1, or exit 2 for a bad command line.
 */
#include "WardenBatch.h"

#include "Ayarlar.h"
#include "HataCevirisi.h"
#include "ProgramFolder.h"
#include "Db.h"
#include "GenelAyarlar.h"
#include "Schema.h"
#include "TabloMotoru.h"

#include <QFile>
#include <QFileInfo>
#include <cstdio>

// initdb and schema: connect with [Database] of Ayarlar.ini, create and upgrade the schema.
namespace {

// Text for stderr passes through HataCevirisi::goster before printing; stdout text is printed as
// given, encoded as UTF-8, one line per call.
void say(FILE* f, const QString& shown) {
    const QString text = f == stderr ? HataCevirisi::goster(shown) : shown;
    std::fputs(text.toUtf8().constData(), f);
    std::fputc('\n', f);
}

// Newlines become spaces, so a multi-line driver error still prints as a single "warden: ..."
// line; the 1 returned is the exit status that callers pass on.
int fail(const QString& message) {
    QString line = message;
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    say(stderr, QStringLiteral("warden: ") + line.trimmed());
    return 1;
}

// Accepts only the flags the command knows and "--engine MyISAM|InnoDB" (into *engine, empty
// when not given); anything else is a usage error.
bool onlyFlags(const QStringList& args, const QStringList& known, const QString& usage, QString* engine) {
    // "--engine" takes a value only when one follows; a trailing "--engine" falls through to the
    // known-flag check and is reported as unexpected. An empty result from tabloMotoruAdi means
    // the name was not recognised. Example: "--engine InnoDB --demo" sets InnoDB and lets --demo
    // pass as known.
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--engine") && i + 1 < args.size()) {
            *engine = tabloMotoruAdi(args[++i]);
            if (!engine->isEmpty()) continue;
            say(stderr, QStringLiteral("warden: bilinmeyen tablo motoru %1 (MyISAM veya InnoDB)").arg(args[i]));
            return false;
        }
        if (!known.contains(a)) {
            say(stderr,
                QStringLiteral("warden: beklenmeyen argüman %1; kullanım: warden [--dir KLASÖR] %2").arg(a, usage));
            return false;
        }
    }
    return true;
}

// The SQL scripts compiled into the program (db/shared_schema.sql, db/demo.sql).
QString script(const QString& name) {
    // Reads from the Qt resource prefix :/db/; a resource that cannot be opened gives an empty
    // string, which initdb treats as the scripts being absent.
    QFile f(QStringLiteral(":/db/") + name);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll());
}

QString where(const DbParams& p) {
    // The database and host fill %1 and %2, then the port fills %3 and the user %4. Example:
    // database warden on db1:3306 as w gives "db1:3306 sunucusundaki warden veritabanı (kullanıcı
    // w)".
    return QStringLiteral("%2:%3 sunucusundaki %1 veritabanı (kullanıcı %4)").arg(p.database, p.host).arg(p.port).arg(p.user);
}

// Opens the connection of Ayarlar.ini; the message never carries the password.
bool connect(Db& db, bool createDatabase, DbParams* params, QString* message) {
    const QString dosya = ProgramFolder::file(QStringLiteral("Ayarlar.ini"));
    if (!QFileInfo::exists(dosya)) {
        *message = ayarDosyasiYokMetni(dosya);
        return false;
    }
    AyarDosyasi ayarlar;
    *params = wardenDbParams(ayarlar);
    QString error;
    if (db.open(*params, &error, createDatabase)) return true;
    // The driver's error text may echo the password, so every occurrence becomes *** before it
    // reaches the message.
    if (!params->password.isEmpty()) error.replace(params->password, QStringLiteral("***"));
    *message = QStringLiteral("bağlanılamadı: %1: %2").arg(where(*params), error.simplified());
    // The initdb hint is added only for schema, since initdb opens with createDatabase set.
    if (!createDatabase && error.contains(QStringLiteral("Unknown database")))
        *message += QStringLiteral(" (warden initdb oluşturur)");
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
    // A database without a personel table counts as having no personnel, instead of failing the
    // count query.
    if (!tabloVarMi(db, QStringLiteral("personel"), TestFailure::AnswerFalse)) return 0;
    return db.scalar(QStringLiteral("select count(*) from personel")).toInt();
}

// Prints each change; false when one of them did not take effect.
bool printReport(const SchemaReport& report) {
    // Failed steps are marked BAŞARISIZ, and the result comes from allOk over the whole report.
    for (const SchemaChange& c : report)
        say(stdout, (c.ok ? QStringLiteral("  ") : QStringLiteral("  BAŞARISIZ: ")) + c.description);
    return allOk(report);
}

int upgrade(const Db& db, bool repair) {
    SchemaReport report;
    try {
        // A SqlFailure stops the upgrade at once as one stderr line with exit 1. A report with
        // failed steps instead prints every step and then fails.
        report = Guncelle(db, repair, dolulukKontrol());
    } catch (const SqlFailure& e) {
        return fail(QStringLiteral("şema güncellemesi durdu: %1").arg(QString::fromStdString(e.what())));
    }
    if (report.isEmpty()) {
        say(stdout, QStringLiteral("schema: yapılacak değişiklik yok"));
        return 0;
    }
    say(stdout, QStringLiteral("şema:"));
    if (!printReport(report))
        return fail(QStringLiteral("bazı şema adımları başarısız; bir sonraki çalıştırma yeniden dener"));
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
    say(stdout, QStringLiteral("bağlanıldı: ") + where(db.nodeParams()));

    // The demo check runs before any script, so the demo site loads only into a database with zero
    // personel rows, and a database that has personnel is left untouched.
    if (demo) {
        const int persons = personCount(db);
        if (persons > 0)
            return fail(QStringLiteral("örnek site yüklenmedi: %1 veritabanında zaten %2 personel var; "
                                       "örnek site yalnızca personeli olmayan bir veritabanına yüklenir")
                            .arg(params.database)
                            .arg(persons));
    }

    const QString shared = script(QStringLiteral("shared_schema.sql"));
    const QString demoSite = script(QStringLiteral("demo.sql"));
    // Both scripts are required even without --demo.
    if (shared.isEmpty() || demoSite.isEmpty())
        return fail(QStringLiteral("bu derlemede SQL betikleri yok"));

    const int before = tableCount(db);
    // A database that has tables keeps their engine (schema --engine converts it).
    if (engine.isEmpty() || before > 0) engine = veritabaniMotoru(db);
    say(stdout, QStringLiteral("tablo motoru: ") + engine);
    QString error;
    if (!runSqlScript(db, motorla(shared, engine), &error))
        return fail(QStringLiteral("ortak tablolar oluşturulamadı: ") + error);
    const int created = tableCount(db) - before;
    say(stdout, created > 0 ? QStringLiteral("ortak tablolar: %1 tablo oluşturuldu").arg(created)
                            : QStringLiteral("ortak tablolar: hepsi mevcut"));

    // The upgrade runs without repair, after the shared tables and before the demo data; its
    // failure status ends initdb.
    if (const int rc = upgrade(db, false); rc != 0) return rc;
    if (!demo) return 0;

    if (!runSqlScript(db, motorla(demoSite, engine), &error))
        return fail(QStringLiteral("örnek site yüklenemedi: ") + error);
    say(stdout, QStringLiteral("örnek site yüklendi: %1 personel, %2 cihaz")
                    .arg(personCount(db))
                    .arg(db.scalar(QStringLiteral("select count(*) from access_cihazlar")).toInt()));
    return 0;
}

int convert(const Db& db, const QString& engine) {
    say(stdout, QStringLiteral("tablo motoru -> ") + engine + QLatin1Char(':'));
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
    say(stdout, QStringLiteral("bağlanıldı: ") + where(db.nodeParams()));
    // Engine conversion happens only after a successful upgrade, and only when --engine was given.
    if (const int rc = upgrade(db, args.contains(QStringLiteral("--repair"))); rc != 0) return rc;
    return engine.isEmpty() ? 0 : convert(db, engine);
}

} // namespace

void WardenBatch::addSchemaCommands(std::vector<Command>& list) {
    // Both commands have needsLogin false, so run() skips the user and permission checks and they
    // act with the database account of Ayarlar.ini.
    list.push_back(
        {QStringLiteral("initdb"),
         QStringLiteral("initdb [--demo] [--engine MyISAM|InnoDB]   veritabanını ve tablolarını oluşturur (--demo: "
                        "örnek siteyi yükler; --engine: tablo motoru, verilmezse MyISAM)"),
         false, initdb});
    list.push_back(
        {QStringLiteral("schema"),
         QStringLiteral("schema [--repair] [--engine MyISAM|InnoDB]   şemayı günceller (--repair: önce her tabloyu "
                        "onarır; --engine: her tabloyu o motora çevirir)"),
         false,
         schema});
}
