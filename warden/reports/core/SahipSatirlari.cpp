#include "SahipSatirlari.h"

#include "BulkStatement.h"
#include "Db.h"

#include <QSqlQuery>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mysql.h>

namespace {
const quint32 Bos = 0xffffffffu;   // length mark of NULL

void ikiHane(char* p, int v) {
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
}
} // namespace

SatirKodu& SatirKodu::ham(const char* veri, qsizetype uzunluk) {
    const quint32 n = quint32(uzunluk);
    m_b.append(reinterpret_cast<const char*>(&n), sizeof n);
    m_b.append(veri, uzunluk);
    return *this;
}

SatirKodu& SatirKodu::bos() {
    m_b.append(reinterpret_cast<const char*>(&Bos), sizeof Bos);
    return *this;
}

SatirKodu& SatirKodu::sayi(qint64 v) {
    char t[24];
    const int n = std::snprintf(t, sizeof t, "%lld", static_cast<long long>(v));
    return ham(t, n);
}

SatirKodu& SatirKodu::metin(const QString& v) {
    const QByteArray u = v.toUtf8();
    return ham(u.constData(), u.size());
}

SatirKodu& SatirKodu::tarih(const QDate& d) {
    if (!d.isValid()) return bos();
    char t[16];
    const int n = std::snprintf(t, sizeof t, "%04d-%02d-%02d", d.year(), d.month(), d.day());
    return ham(t, n);
}

SatirKodu& SatirKodu::saat(int dakika) {
    int v = dakika % 1440;
    if (v < 0) v += 1440;
    char t[8] = {0, 0, ':', 0, 0, ':', '0', '0'};
    ikiHane(t, v / 60);
    ikiHane(t + 3, v % 60);
    return ham(t, 8);
}

QVariantList SatirKodu::degerler(const QByteArray& kod) {
    QVariantList l;
    for (qsizetype i = 0; i + qsizetype(sizeof(quint32)) <= kod.size();) {
        quint32 n;
        std::memcpy(&n, kod.constData() + i, sizeof n);
        i += sizeof n;
        if (n == Bos) {
            l << QVariant();
            continue;
        }
        l << QVariant(kod.mid(i, n));
        i += n;
    }
    return l;
}

SahipSatirlari::SahipSatirlari(const Db& db, QString tablo, QStringList kolonlar, int sahip)
    : m_db(db), m_tablo(std::move(tablo)), m_kolonlar(std::move(kolonlar)), m_sahip(sahip) {}

QString SahipSatirlari::okumaSql() const {
    // No "order by id": the server would sort whole rows; the ids are sorted here.
    return QStringLiteral("select id, %1 from %2 where KullaniciID=?")
        .arg(m_kolonlar.join(QStringLiteral(", ")), m_tablo);
}

bool SahipSatirlari::eskiler(std::vector<Eski>* liste, QString* hata) const {
    liste->clear();
    st_mysql* m = BulkStatement::clientConnection(m_db);
    if (!(m ? eskilerIstemci(m, liste, hata) : eskilerQt(liste, hata))) return false;
    std::sort(liste->begin(), liste->end(), [](const Eski& x, const Eski& y) { return x.id < y.id; });
    return true;
}

// Through the client library: every value is fetched as the server's text of it, straight into
// the row code (no QVariant per value).
bool SahipSatirlari::eskilerIstemci(st_mysql* m, std::vector<Eski>* liste, QString* hata) const {
    MYSQL_STMT* st = mysql_stmt_init(m);
    if (!st) {
        if (hata) *hata = QString::fromUtf8(mysql_error(m));
        return false;
    }
    struct Kapat {
        MYSQL_STMT* st;
        ~Kapat() { mysql_stmt_close(st); }
    } kapat{st};
    auto hataVer = [&] {
        if (hata) *hata = QStringLiteral("%1 (%2)").arg(QString::fromUtf8(mysql_stmt_error(st))).arg(mysql_stmt_errno(st));
        return false;
    };
    const QByteArray sql = okumaSql().toUtf8();
    if (mysql_stmt_prepare(st, sql.constData(), static_cast<unsigned long>(sql.size())) != 0) return hataVer();
    int sahip = m_sahip;
    MYSQL_BIND p;
    std::memset(&p, 0, sizeof p);
    p.buffer_type = MYSQL_TYPE_LONG;
    p.buffer = &sahip;
    if (mysql_stmt_bind_param(st, &p) != 0 || mysql_stmt_execute(st) != 0) return hataVer();

    const size_t n = size_t(m_kolonlar.size());
    const unsigned long Tampon = 256;
    std::vector<MYSQL_BIND> b(n + 1);
    std::memset(b.data(), 0, b.size() * sizeof(MYSQL_BIND));
    std::vector<char> tampon(n * Tampon);
    std::vector<unsigned long> uzunluk(n);
    std::vector<my_bool> bosMu(n), kesik(n);
    unsigned int id = 0;
    b[0].buffer_type = MYSQL_TYPE_LONG;
    b[0].is_unsigned = 1;
    b[0].buffer = &id;
    for (size_t i = 0; i < n; ++i) {
        MYSQL_BIND& x = b[i + 1];
        x.buffer_type = MYSQL_TYPE_STRING;
        x.buffer = tampon.data() + i * Tampon;
        x.buffer_length = Tampon;
        x.length = &uzunluk[i];
        x.is_null = &bosMu[i];
        x.error = &kesik[i];
    }
    if (mysql_stmt_bind_result(st, b.data()) != 0) return hataVer();
    QByteArray uzun;
    for (;;) {
        const int r = mysql_stmt_fetch(st);
        if (r == MYSQL_NO_DATA) break;
        if (r != 0 && r != MYSQL_DATA_TRUNCATED) return hataVer();
        SatirKodu k;
        for (size_t i = 0; i < n; ++i) {
            if (bosMu[i]) {
                k.bos();
            } else if (uzunluk[i] <= Tampon) {
                k.ham(tampon.data() + i * Tampon, qsizetype(uzunluk[i]));
            } else {   // longer than the buffer: fetch the whole value
                uzun.resize(qsizetype(uzunluk[i]));
                MYSQL_BIND t;
                std::memset(&t, 0, sizeof t);
                unsigned long l = 0;
                t.buffer_type = MYSQL_TYPE_STRING;
                t.buffer = uzun.data();
                t.buffer_length = uzunluk[i];
                t.length = &l;
                if (mysql_stmt_fetch_column(st, &t, unsigned(i + 1), 0) != 0) return hataVer();
                k.ham(uzun.constData(), qsizetype(l));
            }
        }
        liste->push_back({id, k.al()});
    }
    return true;
}

// Any other driver: the same codes from QSqlQuery's values.
bool SahipSatirlari::eskilerQt(std::vector<Eski>* liste, QString* hata) const {
    QSqlQuery q = m_db.query();
    q.setForwardOnly(true);
    if (!m_db.exec(q, okumaSql(), {m_sahip}, hata)) return false;
    const int n = int(m_kolonlar.size());
    while (q.next()) {
        SatirKodu k;
        for (int i = 1; i <= n; ++i) {
            const QVariant v = q.value(i);
            if (v.isNull())
                k.bos();
            else if (v.typeId() == QMetaType::QDate)
                k.tarih(v.toDate());
            else if (v.typeId() == QMetaType::QTime)
                k.metin(v.toTime().toString(QStringLiteral("HH:mm:ss")));
            else
                k.metin(v.toString());
        }
        liste->push_back({q.value(0).toUInt(), k.al()});
    }
    return true;
}

bool SahipSatirlari::esitle(Yazim* y, QString* hata) {
    *y = Yazim();
    std::vector<Eski> eski;
    if (!eskiler(&eski, hata)) return false;
    const qsizetype nEski = qsizetype(eski.size()), nYeni = qsizetype(m_yeni.size()), ortak = std::min(nEski, nYeni);

    // Where the rewrite starts: the position q with the least cost of the overwrites before it
    // (Guncelleme each) and the deletes and inserts from it on (1 each).
    const qint64 Guncelleme = 3;
    std::vector<qsizetype> farkli;
    for (qsizetype k = 0; k < ortak; ++k)
        if (eski[size_t(k)].kod != m_yeni[size_t(k)]) farkli.push_back(k);
    qsizetype q = ortak;
    qint64 enAz = Guncelleme * qint64(farkli.size()) + (nEski - ortak) + (nYeni - ortak);
    for (size_t i = 0; i < farkli.size(); ++i) {
        const qint64 maliyet = Guncelleme * qint64(i) + (nEski - farkli[i]) + (nYeni - farkli[i]);
        if (maliyet < enAz) {
            enAz = maliyet;
            q = farkli[i];
        }
    }
    size_t guncellenecek = 0;
    while (guncellenecek < farkli.size() && farkli[guncellenecek] < q) ++guncellenecek;
    y->guncellenen = int(guncellenecek);
    y->ayni = int(q - qsizetype(guncellenecek));

    const int n = int(m_kolonlar.size());
    const QString kolonlar = m_kolonlar.join(QStringLiteral(", "));
    QStringList yer(n + 1, QStringLiteral("?"));
    if (guncellenecek > 0) {
        // Overwrites by id; the owner stays (the row is the user's).
        QStringList atama;
        for (const QString& k : m_kolonlar) atama << QStringLiteral("%1=values(%1)").arg(k);
        BulkStatement b(m_db, QStringLiteral("insert into %1 (id, KullaniciID, %2) values ").arg(m_tablo, kolonlar),
                        QStringLiteral("(?,%1)").arg(yer.join(QLatin1Char(','))), n + 2, 1000,
                        QStringLiteral(" on duplicate key update ") + atama.join(QStringLiteral(", ")));
        for (size_t i = 0; i < guncellenecek; ++i) {
            const qsizetype k = farkli[i];
            b << qint64(eski[size_t(k)].id) << m_sahip;
            for (const QVariant& v : SatirKodu::degerler(m_yeni[size_t(k)])) b << v;
            if (!b.rowDone(hata)) return false;
        }
        if (!b.finish(hata)) return false;
    }
    if (nEski > q) {
        const quint32 sonKalan = q > 0 ? eski[size_t(q - 1)].id : 0;
        if (!m_db.run(QStringLiteral("delete from %1 where KullaniciID=? and id>?").arg(m_tablo), {m_sahip, sonKalan}, hata))
            return false;
        y->silinen = int(nEski - q);
    }
    if (nYeni > q) {
        BulkStatement b(m_db, QStringLiteral("insert into %1 (KullaniciID, %2) values ").arg(m_tablo, kolonlar),
                        QStringLiteral("(%1)").arg(yer.join(QLatin1Char(','))), n + 1);
        for (qsizetype k = q; k < nYeni; ++k) {
            b << m_sahip;
            for (const QVariant& v : SatirKodu::degerler(m_yeni[size_t(k)])) b << v;
            if (!b.rowDone(hata)) return false;
        }
        if (!b.finish(hata)) return false;
        y->eklenen = int(nYeni - q);
    }
    return true;
}
