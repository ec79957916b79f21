#pragma once
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <vector>

class Db;

// One statement prepared once in the client library under Qt's MySQL driver and run again with
// new values: one round trip per run (QSqlQuery's prepared path resets the statement on the
// server before each run and builds a name per bound value). For the statements of a hot path
// that run thousands of times, e.g. the access decision's.
//
// Values: integers, texts, null (an invalid or null QVariant); anything else is sent as its text.
// Result columns come back as Qt's driver gives them: integers, doubles, QDate/QDateTime (a zero
// date as a null value), times as "hh:mm:ss" texts, texts, null.
class IstemciKomutu {
public:
    IstemciKomutu(const Db& db, QString sql);
    ~IstemciKomutu();
    IstemciKomutu(const IstemciKomutu&) = delete;
    IstemciKomutu& operator=(const IstemciKomutu&) = delete;

    // Runs the statement (prepares it first on the connection's current handle when needed).
    // A select keeps its rows in satirlar(). False on failure: hataNo()/hata() tell why.
    bool calistir(const QVariantList& degerler);
    std::vector<QVariantList>& satirlar() { return m_satirlar; }
    long long etkilenen() const { return m_etkilenen; }
    void satirlariBirak() { m_satirlar.clear(); }
    // Forgets the prepared form (prepared again by the next run).
    void unut();

    int hataNo() const { return m_hataNo; }
    const QString& hata() const { return m_hata; }
    const QString& sql() const { return m_sql; }

private:
    bool hazirla();
    bool sonuclariAl();
    void hataAl();

    const Db& m_db;
    QString m_sql;
    void* m_st = nullptr;        // MYSQL_STMT*
    void* m_baglanti = nullptr;  // the MYSQL* it was prepared on
    std::vector<QVariantList> m_satirlar;
    long long m_etkilenen = 0;
    int m_hataNo = 0;
    QString m_hata;
};
