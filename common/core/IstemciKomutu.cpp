/*
 * Runs one SQL statement through the MySQL client's prepared-statement API on the handle behind a
 * Db connection. hazirla prepares it on first use, and again whenever mysqlBaglantisi returns a
 * different handle. calistir checks the parameter count, binds the values through MysqlDegerleri
 * and executes; it then keeps the affected row count, or calls sonuclariAl to buffer every row as
 * a QVariantList. Each run first clears the rows, the count and the error fields, and a failure
 * leaves its number and text in m_hataNo and m_hata.
 */
#include "IstemciKomutu.h"

#include "Db.h"
#include "MysqlBaglantisi.h"
#include "MysqlDegerleri.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cstring>
#include <mysql.h>

namespace {
// The header keeps the statement as void*, so it needs no mysql.h; this casts it back.
MYSQL_STMT* st(void* p) { return static_cast<MYSQL_STMT*>(p); }

// second_part is in microseconds and is divided by 1000 for QTime's milliseconds.
QVariant zamanDegeri(const MYSQL_TIME& t, enum_field_types tur) {
    const QDate g(int(t.year), int(t.month), int(t.day));
    const QTime s(int(t.hour), int(t.minute), int(t.second), int(t.second_part / 1000));
    switch (tur) {
    case MYSQL_TYPE_DATE:
    case MYSQL_TYPE_NEWDATE:
        // A date Qt rejects, such as a zero date, becomes a typed null QDate.
        return g.isValid() ? QVariant(g) : QVariant(QMetaType(QMetaType::QDate));
    // A negative TIME of 1 day, 2 h, 5 min and 9 s gives "-26:05:09"; fractions of a second are
    // dropped.
    case MYSQL_TYPE_TIME:
        // As Qt's driver gives it: a text, also for durations beyond a day or below zero.
        return QVariant(QStringLiteral("%1%2:%3:%4")
                            .arg(t.neg ? QStringLiteral("-") : QString())
                            .arg(t.hour + t.day * 24, 2, 10, QLatin1Char('0'))
                            .arg(t.minute, 2, 10, QLatin1Char('0'))
                            .arg(t.second, 2, 10, QLatin1Char('0')));
    default:
        // DATETIME and TIMESTAMP; a date Qt rejects becomes a typed null QDateTime.
        return g.isValid() ? QVariant(QDateTime(g, s)) : QVariant(QMetaType(QMetaType::QDateTime));
    }
}
} // namespace

IstemciKomutu::IstemciKomutu(const Db& db, QString sql) : m_db(db), m_sql(std::move(sql)) {}

IstemciKomutu::~IstemciKomutu() { unut(); }

// Closes the statement and clears the handle, so the next hazirla prepares from scratch.
void IstemciKomutu::unut() {
    if (m_st) mysql_stmt_close(st(m_st));
    m_st = nullptr;
    m_baglanti = nullptr;
}

void IstemciKomutu::hataAl() {
    m_hataNo = int(mysql_stmt_errno(st(m_st)));
    m_hata = QString::fromUtf8(mysql_stmt_error(st(m_st)));
}

bool IstemciKomutu::hazirla() {
    MYSQL* m = mysqlBaglantisi(m_db);
    // The handle is asked for on every run; when Db's connection now has a different MYSQL*, the
    // old statement is closed and the SQL is prepared on the new one.
    if (m_st && m == m_baglanti) return true;
    unut();
    // Without a handle nothing is prepared; the run fails with a fixed error number and text.
    if (!m) {
        m_hataNo = 2006;
        m_hata = QStringLiteral("veritabanı bağlantısı yok");
        return false;
    }
    m_st = mysql_stmt_init(m);
    if (!m_st) {
        m_hataNo = int(mysql_errno(m));
        m_hata = QString::fromUtf8(mysql_error(m));
        return false;
    }
    const QByteArray s = m_sql.toUtf8();
    // The error is read from the statement before unut closes it, because the text is kept on the
    // statement.
    if (mysql_stmt_prepare(st(m_st), s.constData(), static_cast<unsigned long>(s.size())) != 0) {
        hataAl();
        unut();
        return false;
    }
    m_baglanti = m;
    return true;
}

bool IstemciKomutu::calistir(const QVariantList& degerler) {
    m_satirlar.clear();
    m_etkilenen = 0;
    m_hataNo = 0;
    m_hata.clear();
    if (!hazirla()) return false;
    MYSQL_STMT* s = st(m_st);
    const qsizetype n = degerler.size();
    // A wrong value count is caught before binding, with error number 0; "… a=? and b=?" run with
    // one value gives "2 değer bekleniyordu, 1 verildi".
    if (mysql_stmt_param_count(s) != static_cast<unsigned long>(n)) {
        m_hataNo = 0;
        m_hata = QStringLiteral("%1 değer bekleniyordu, %2 verildi").arg(mysql_stmt_param_count(s)).arg(n);
        return false;
    }
    // b stays in scope until execute returns, so the bound buffers are valid while the statement
    // runs.
    MysqlDegerleri b(degerler.constData(), n);
    // A statement without placeholders binds nothing.
    if ((n && mysql_stmt_bind_param(s, b.bind()) != 0) || mysql_stmt_execute(s) != 0) {
        hataAl();
        return false;
    }
    // Zero result columns means no result set (an insert, update or delete), so only the affected
    // row count is kept.
    if (mysql_stmt_field_count(s) == 0) {
        m_etkilenen = static_cast<long long>(mysql_stmt_affected_rows(s));
        return true;
    }
    return sonuclariAl();
}

// Reads the whole result: each column into a buffer of its kind, then into a QVariant.
bool IstemciKomutu::sonuclariAl() {
    MYSQL_STMT* s = st(m_st);
    MYSQL_RES* meta = mysql_stmt_result_metadata(s);
    if (!meta) {
        hataAl();
        return false;
    }
    // Each column has one slot in each parallel vector and its MYSQL_BIND points into them, so the
    // vectors must not grow while the binding is in use.
    const unsigned kolon = mysql_num_fields(meta);
    MYSQL_FIELD* alanlar = mysql_fetch_fields(meta);
    std::vector<MYSQL_BIND> b(kolon);
    std::memset(b.data(), 0, b.size() * sizeof(MYSQL_BIND));
    std::vector<long long> sayilar(kolon);
    std::vector<double> ondaliklar(kolon);
    std::vector<MYSQL_TIME> zamanlar(kolon);
    std::vector<QByteArray> metinler(kolon);
    std::vector<unsigned long> uzunluklar(kolon);
    std::vector<my_bool> bos(kolon), hata(kolon);
    for (unsigned i = 0; i < kolon; ++i) {
        MYSQL_BIND& x = b[i];
        x.is_null = &bos[i];
        x.error = &hata[i];
        x.length = &uzunluklar[i];
        // Every integer kind, YEAR included, is fetched as 64-bit with the column's unsigned flag;
        // FLOAT and DOUBLE as double; date and time kinds into MYSQL_TIME with their own type;
        // everything else as a string.
        switch (alanlar[i].type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG:
        case MYSQL_TYPE_LONGLONG:
        case MYSQL_TYPE_YEAR:
            x.buffer_type = MYSQL_TYPE_LONGLONG;
            x.buffer = &sayilar[i];
            x.is_unsigned = (alanlar[i].flags & UNSIGNED_FLAG) != 0;
            break;
        case MYSQL_TYPE_FLOAT:
        case MYSQL_TYPE_DOUBLE:
            x.buffer_type = MYSQL_TYPE_DOUBLE;
            x.buffer = &ondaliklar[i];
            break;
        case MYSQL_TYPE_DATE:
        case MYSQL_TYPE_NEWDATE:
        case MYSQL_TYPE_TIME:
        case MYSQL_TYPE_DATETIME:
        case MYSQL_TYPE_TIMESTAMP:
            x.buffer_type = alanlar[i].type;
            x.buffer = &zamanlar[i];
            break;
        default:
            // The text buffer follows the declared width, at least 1 and at most 4096 bytes: a
            // width of 80 gets 80 bytes, a wider column 4096.
            metinler[i].resize(qMax<qsizetype>(1, qMin<qsizetype>(alanlar[i].length, 4096)));
            x.buffer_type = MYSQL_TYPE_STRING;
            x.buffer = metinler[i].data();
            x.buffer_length = static_cast<unsigned long>(metinler[i].size());
            break;
        }
    }
    // store_result reads the whole result into the client, which the row loop and the column
    // re-fetch below work from.
    bool ok = mysql_stmt_bind_result(s, b.data()) == 0 && mysql_stmt_store_result(s) == 0;
    if (!ok) hataAl();
    while (ok) {
        const int r = mysql_stmt_fetch(s);
        if (r == MYSQL_NO_DATA) break;
        // Only 1 stops the loop as an error; a value longer than its buffer is not counted as one,
        // and it is fetched again column by column below.
        if (r == 1) {
            hataAl();
            ok = false;
            break;
        }
        QVariantList satir;
        satir.reserve(kolon);
        for (unsigned i = 0; i < kolon; ++i) {
            const enum_field_types tur = alanlar[i].type;
            if (bos[i]) {
                satir << QVariant();
                continue;
            }
            switch (b[i].buffer_type) {
            case MYSQL_TYPE_LONGLONG:
                satir << (b[i].is_unsigned ? QVariant(static_cast<qulonglong>(sayilar[i])) : QVariant(sayilar[i]));
                break;
            case MYSQL_TYPE_DOUBLE:
                satir << QVariant(ondaliklar[i]);
                break;
            case MYSQL_TYPE_STRING: {
                // length reports the value's full size even when the buffer was too small, so a
                // larger buffer can be filled from offset 0.
                if (uzunluklar[i] > static_cast<unsigned long>(metinler[i].size())) {
                    // Longer than the column's declared width said: fetch it whole.
                    QByteArray uzun(qsizetype(uzunluklar[i]), Qt::Uninitialized);
                    MYSQL_BIND t;
                    std::memset(&t, 0, sizeof t);
                    t.buffer_type = MYSQL_TYPE_STRING;
                    t.buffer = uzun.data();
                    t.buffer_length = uzunluklar[i];
                    mysql_stmt_fetch_column(s, &t, i, 0);
                    satir << QVariant(QString::fromUtf8(uzun));
                } else {
                    satir << QVariant(QString::fromUtf8(metinler[i].constData(), qsizetype(uzunluklar[i])));
                }
                break;
            }
            default:
                // Date and time buffers are converted according to the column's own type.
                satir << zamanDegeri(zamanlar[i], tur);
                break;
            }
        }
        m_satirlar.push_back(std::move(satir));
    }
    // Both the buffered result and the metadata are freed once the loop ends, after an error too.
    mysql_stmt_free_result(s);
    mysql_free_result(meta);
    return ok;
}
