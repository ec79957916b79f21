#pragma once
#include "core/Db.h"

#include <QString>
#include <memory>

// A database of its own for one test, on the private server that scripts/test starts
// (WARDEN_TEST_DB_HOST/PORT/USER/PASSWORD). It is created empty, with the shared attendance
// tables of db/shared_schema.sql, optionally upgraded by Guncelle (the tables Warden creates)
// and filled with the demo site of db/demo.sql, and dropped again when the object goes away.
// Tests are therefore independent and may run in parallel. The tables are on the engine
// WARDEN_TEST_DB_ENGINE names (MyISAM when unset); the tables Guncelle adds follow them.
class TestDatabase {
public:
    enum Content {
        Empty,
        SharedTables,          // db/shared_schema.sql only
        SharedTablesAndDemo,   // shared tables, Guncelle, db/demo.sql
        SharedTablesUpgraded,  // shared tables and Guncelle (occupancy columns off), no demo
    };
    explicit TestDatabase(Content content = SharedTables);
    // On another server (e.g. a cluster's list) with the tables on that engine.
    TestDatabase(Content content, const DbParams& server, const QString& engine);
    ~TestDatabase();

    bool ok() const { return m_ok; }
    const QString& error() const { return m_error; }
    const DbParams& params() const { return m_params; }
    // An Ayarlar.ini in `folder` (owner-only, as a file with a password must be) pointing the
    // programs at this database; `more` is appended as it stands ("[Ayarlar]\r\nKey=value\r\n").
    bool writeSettingsFile(const QString& folder, const QString& more = {}) const;
    Db& db() { return *m_db; }   // an open connection to the test database

    static DbParams serverParams();          // from the environment, no database chosen
    static QString sourceFile(const QString& relative); // a file of the source tree
    static QString readSourceFile(const QString& relative);
    static QString engine();                 // MyISAM or InnoDB, from WARDEN_TEST_DB_ENGINE

private:
    bool runSourceScript(const QString& relative);
    void create(Content content, const DbParams& server);

    bool m_ok = false;
    QString m_error;
    DbParams m_params;
    std::unique_ptr<Db> m_db;
    QString m_engine;
};
