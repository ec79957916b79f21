#include "IstemciApisi.h"

#include "Db.h"
#include "MysqlBaglantisi.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QThread>
#include <cstring>
#include <errmsg.h>
#include <mysql.h>
#include <vector>

namespace IstemciApisi {

namespace {

const unsigned DeadlockHatasi = 1213;
const int Deneme = 3;
// The server refuses LOCAL loading (local_infile off): MySQL 5.x, MySQL 8, MariaDB 10.5 and later.
const unsigned YerelYuklemeKapali[] = {1148, 3948, 4166};

MYSQL* baglanti(const Db& db) { return mysqlBaglantisi(db); }

QString hataMetni(MYSQL* m) {
    return QStringLiteral("%1 (%2)").arg(QString::fromUtf8(mysql_error(m))).arg(mysql_errno(m));
}

// The bytes one LOAD DATA LOCAL reads; the name the server asks for is ignored.
struct Kaynak {
    const QByteArray* veri = nullptr;
    qsizetype konum = 0;
};

int kaynakAc(void** ptr, const char*, void* userdata) {
    auto* k = static_cast<Kaynak*>(userdata);
    *ptr = k;
    if (!k || !k->veri) return 1;
    k->konum = 0;
    return 0;
}

int kaynakOku(void* ptr, char* buf, unsigned int uzunluk) {
    auto* k = static_cast<Kaynak*>(ptr);
    const qsizetype n = qMin<qsizetype>(uzunluk, k->veri->size() - k->konum);
    std::memcpy(buf, k->veri->constData() + k->konum, size_t(n));
    k->konum += n;
    return int(n);
}

void kaynakKapat(void*) {}

int kaynakHatasi(void*, char* mesaj, unsigned int uzunluk) {
    std::snprintf(mesaj, uzunluk, "%s", "yerel yükleme için veri yok");
    return CR_UNKNOWN_ERROR;
}

} // namespace

bool oku(const Db& db, const QString& sql, int kolonSayisi, const Satir& satir, QString* hata) {
    // A select the server did not start (a lost server, say) goes the driver's way below, which
    // reports it or, with failover, runs it on the next server.
    MYSQL* m = baglanti(db);
    const QByteArray s = sql.toUtf8();
    if (m && mysql_real_query(m, s.constData(), static_cast<unsigned long>(s.size())) == 0) {
        MYSQL_RES* r = mysql_use_result(m);
        if (!r) {
            if (hata) *hata = hataMetni(m);
            return false;
        }
        while (MYSQL_ROW row = mysql_fetch_row(r)) satir(row, mysql_fetch_lengths(r));
        const bool ok = mysql_errno(m) == 0;   // a fetch that broke off sets the error
        if (!ok && hata) *hata = hataMetni(m);
        mysql_free_result(r);
        return ok;
    }
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, {}, hata)) return false;
    const size_t n = size_t(qMax(0, kolonSayisi));
    std::vector<QByteArray> metin(n);
    std::vector<const char*> alan(n);
    std::vector<unsigned long> uzunluk(n);
    while (q.next()) {
        for (int i = 0; i < kolonSayisi; ++i) {
            const QVariant v = q.value(i);
            metin[size_t(i)] = v.toString().toUtf8();
            alan[size_t(i)] = v.isNull() ? nullptr : metin[size_t(i)].constData();
            uzunluk[size_t(i)] = static_cast<unsigned long>(metin[size_t(i)].size());
        }
        satir(alan.data(), uzunluk.data());
    }
    return true;
}

Yukleme yukle(const Db& db, const QString& sql, const QByteArray& veri, qulonglong* satir, QString* hata) {
    MYSQL* m = baglanti(db);
    if (!m || !(m->client_flag & CLIENT_LOCAL_FILES)) return Yukleme::Yok;
    Kaynak k{&veri, 0};
    const QByteArray s = sql.toUtf8();
    int sonuc = 1;
    for (int i = 0; i < Deneme; ++i) {
        mysql_set_local_infile_handler(m, kaynakAc, kaynakOku, kaynakKapat, kaynakHatasi, &k);
        sonuc = mysql_real_query(m, s.constData(), static_cast<unsigned long>(s.size()));
        // The connection answers later requests as it did before (the library's own handler).
        mysql_set_local_infile_default(m);
        if (sonuc == 0 || mysql_errno(m) != DeadlockHatasi) break;
        QThread::msleep(10 * (i + 1));
    }
    if (sonuc == 0) {
        if (satir) *satir = mysql_affected_rows(m);
        return Yukleme::Tamam;
    }
    const unsigned no = mysql_errno(m);
    for (unsigned kapali : YerelYuklemeKapali)
        if (no == kapali) return Yukleme::Yok;
    if (hata) *hata = hataMetni(m);
    return Yukleme::Hata;
}

} // namespace IstemciApisi
