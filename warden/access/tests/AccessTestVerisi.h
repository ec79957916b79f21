#pragma once
#include "IzinliPersonel.h"
#include "TestDatabase.h"

#include <QPair>
#include <QStringList>

#include <QList>
#include <QString>
#include <QVariantList>
#include <memory>

// Ends a test whose private database could not be made, with the reason.
#define REQUIRE_DB(t) ASSERT_TRUE((t).ok()) << (t).error().toStdString()

// A private test database with the shared tables and this system's tables, plus small helpers
// to seed rows and read values back.
class AccessTestDb {
public:
    explicit AccessTestDb(bool demo = false, bool dolulukKontrol = false);
    bool ok() const { return m_ok; }
    QString error() const { return m_error; }
    Db& db() { return m_test->db(); }
    const DbParams& params() const { return m_test->params(); }

    void run(const QString& sql, const QVariantList& binds = {});   // fails the test on error
    QVariant scalar(const QString& sql, const QVariantList& binds = {});
    int count(const QString& sql, const QVariantList& binds = {});   // "select count(*) ..."
    QList<int> ints(const QString& sql, const QVariantList& binds = {});   // first column of every row

    void terminal(int cihazNo, const QString& adi, int kapiGrup = 1, int secim = 1);
    void kapiGrubu(int id, const QString& adi);
    void kart(int id, const QString& kartNo, int durum = 0, int ziyaretId = 0);

private:
    std::unique_ptr<TestDatabase> m_test;
    bool m_ok = false;
    QString m_error;
};

// A restricted user's access by the permission grouping (2: departments): each group with the level
// columns that are 1 for it; every other column is 0.
PersonelErisimi kisitliErisim(const QList<QPair<int, QStringList>>& gruplar, int gruplama = 2);
