/*
 * Builds a test database on shared tables, with or without demo data, and brings its schema up to
 * date before any test uses it. The helpers then run SQL and report failures as non-fatal gtest
 * expectations carrying the statement and error text, so a test goes on after a bad statement.
 * kisitliErisim builds personnel access from per-group lists of enabled level columns.
 */
#include "AccessTestVerisi.h"

#include "Schema.h"

#include <QSqlQuery>
#include <QVariant>
#include <gtest/gtest.h>

AccessTestDb::AccessTestDb(bool demo, bool dolulukKontrol)
    : m_test(std::make_unique<TestDatabase>(demo ? TestDatabase::SharedTablesAndDemo : TestDatabase::SharedTables)) {
    // m_ok is set only after the database opens and every schema check passes. Otherwise m_error
    // holds the open error, each failing check's description on its own line, or the exception
    // text.
    if (!m_test->ok()) {
        m_error = m_test->error();
        return;
    }
    // Catching here turns a throwing schema update into m_error instead of ending the test run.
    try {
        const SchemaReport r = Guncelle(m_test->db(), false, dolulukKontrol);
        if (!allOk(r)) {
            for (const auto& c : r)
                if (!c.ok) m_error += c.description + QLatin1Char('\n');
            return;
        }
    } catch (const std::exception& e) {
        m_error = QString::fromLocal8Bit(e.what());
        return;
    }
    m_ok = true;
}

void AccessTestDb::run(const QString& sql, const QVariantList& binds) {
    QString e;
    EXPECT_TRUE(db().run(sql, binds, &e)) << sql.toStdString() << ": " << e.toStdString();
}

QVariant AccessTestDb::scalar(const QString& sql, const QVariantList& binds) {
    QString e;
    const QVariant v = db().scalar(sql, binds, &e);
    // Failure is judged by the error text, not by the value, since a null result can be valid.
    EXPECT_TRUE(e.isEmpty()) << sql.toStdString() << ": " << e.toStdString();
    return v;
}

int AccessTestDb::count(const QString& sql, const QVariantList& binds) {
    // A null or non-numeric result becomes 0.
    return scalar(sql, binds).toInt();
}

QList<int> AccessTestDb::ints(const QString& sql, const QVariantList& binds) {
    QSqlQuery q = db().query();
    QString e;
    EXPECT_TRUE(db().exec(q, sql, binds, &e)) << sql.toStdString() << ": " << e.toStdString();
    QList<int> out;
    while (q.next()) out << q.value(0).toInt();
    return out;
}

void AccessTestDb::terminal(int cihazNo, const QString& adi, int kapiGrup, int secim) {
    run(QStringLiteral("insert into access_cihazlar (CihazNo, CihazNoSTR, Adi, KapiGrupID, Secim) values (?,?,?,?,?)"),
        {cihazNo, QString::number(cihazNo), adi, kapiGrup, secim});
}

void AccessTestDb::kapiGrubu(int id, const QString& adi) {
    run(QStringLiteral("insert into access_kapi_gruplari (id, KapiAdi) values (?,?)"), {id, adi});
}

void AccessTestDb::kart(int id, const QString& kartNo, int durum, int ziyaretId) {
    run(QStringLiteral("insert into kartlar (id, KartNo, Durum, ZiyaretID) values (?,?,?,?)"),
        {id, kartNo, durum, ziyaretId});
}

PersonelErisimi kisitliErisim(const QList<QPair<int, QStringList>>& gruplar, int gruplama) {
    IslemYetkiTablo tablo;
    for (const auto& [id, acik] : gruplar) {
        IslemYetkiSatiri s;
        s.id = id;
        s.tamYetkili = 0;
        // Each level is stored under its lower-case name, with 1 if acik lists it and 0 otherwise.
        // The lookup in acik uses the name's original case.
        for (const QString& k : seviyeKolonlari()) s.seviye.insert(k.toLower(), acik.contains(k) ? 1 : 0);
        tablo.ekle(s);
    }
    return PersonelErisimi(gruplama, tablo);
}
