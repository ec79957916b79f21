/*
 * Encodes rows as length-prefixed byte codes and uses them to bring one owner's rows in a table to
 * a new list with few writes. SatirKodu appends values to a shared buffer, each as a native-order
 * quint32 length followed by its text, with the length 0xffffffff standing for NULL. SatirListesi
 * records where each row's code starts. SahipSatirlari reads the owner's existing rows into the
 * same codes, through the MySQL client library when BulkStatement yields a connection and through
 * QSqlQuery otherwise. It sorts them by id and compares them position by position with the new
 * codes. duzelt overwrites and deletes; ekle, which depends on duzelt having set m_eklemeBasi,
 * inserts the remaining rows.
 */
#include "SahipSatirlari.h"

#include "BulkStatement.h"
#include "Db.h"

#include <QSqlQuery>
#include <QStringEncoder>
#include <QTime>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mysql.h>

namespace {
// No real value has this length, so it keeps NULL apart from the empty text, whose length is 0.
const quint32 Bos = 0xffffffffu;   // length mark of NULL

// Writes v as two decimal digits; callers pass values from 0 to 99.
void ikiHane(char* p, int v) {
    p[0] = char('0' + v / 10);
    p[1] = char('0' + v % 10);
}
} // namespace

// Room for `ek` more bytes at the end; returns where they go. The buffer grows by doubling.
char* SatirKodu::yer(qsizetype ek) {
    const qsizetype bas = m_b.size();
    // Reserving twice the need plus 4096 keeps appends amortized: with 100 bytes held and 14 more
    // asked for, the capacity becomes 2*114+4096 = 4324.
    if (m_b.capacity() < bas + ek) m_b.reserve(2 * (bas + ek) + 4096);
    m_b.resize(bas + ek);
    // The returned pointer is valid only until the next call to yer, which may reallocate the
    // buffer.
    return m_b.data() + bas;
}

SatirKodu& SatirKodu::ham(const char* veri, qsizetype uzunluk) {
    // The prefix is followed directly by the bytes; a zero length writes only the prefix.
    const quint32 n = quint32(uzunluk);
    char* p = yer(qsizetype(sizeof n) + uzunluk);
    std::memcpy(p, &n, sizeof n);
    if (uzunluk) std::memcpy(p + sizeof n, veri, size_t(uzunluk));
    return *this;
}

SatirKodu& SatirKodu::bos() {
    std::memcpy(yer(sizeof Bos), &Bos, sizeof Bos);
    return *this;
}

SatirKodu& SatirKodu::sayi(qint64 v) {
    char t[24];
    char* son = t + sizeof t;
    char* p = son;
    // The magnitude is taken in unsigned arithmetic so that the most negative qint64 negates
    // without overflow. For -42, u is 42, the digits "42" are written backwards, and "-" goes in
    // front.
    quint64 u = v < 0 ? 0 - quint64(v) : quint64(v);
    do {
        *--p = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (v < 0) *--p = '-';
    return ham(p, son - p);
}

SatirKodu& SatirKodu::metin(const QString& v) {
    // Straight into the buffer: at most three bytes of UTF-8 per UTF-16 unit.
    static thread_local QStringEncoder utf8(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    const qsizetype bas = m_b.size();
    char* p = yer(qsizetype(sizeof(quint32)) + 3 * v.size());
    char* son = utf8.appendToBuffer(p + sizeof(quint32), v);
    // The prefix is filled in after encoding, because the length is only known once the text has
    // been written.
    const quint32 n = quint32(son - (p + sizeof(quint32)));
    std::memcpy(p, &n, sizeof n);
    m_b.resize(bas + qsizetype(sizeof n) + n);
    return *this;
}

SatirKodu& SatirKodu::tarih(const QDate& d) {
    // An invalid date is stored as NULL.
    if (!d.isValid()) return bos();
    int y, m, g;
    d.getDate(&y, &m, &g);
    return tarih(y, m, g);
}

SatirKodu& SatirKodu::tarih(int yil, int ay, int gun) {
    if (yil < 0 || yil > 9999) {   // not a DATE column's year; any distinct text will do
        char t[32];
        return ham(t, std::snprintf(t, sizeof t, "%04d-%02d-%02d", yil, ay, gun));
    }
    // Fixed-width "YYYY-MM-DD" written without formatting calls: year 812, month 3, day 7 gives
    // "0812-03-07".
    char t[10] = {0, 0, 0, 0, '-', 0, 0, '-', 0, 0};
    ikiHane(t, yil / 100);
    ikiHane(t + 2, yil % 100);
    ikiHane(t + 5, ay);
    ikiHane(t + 8, gun);
    return ham(t, 10);
}

SatirKodu& SatirKodu::saat(int dakika, int saniye) {
    // Minutes wrap modulo 1440, so next-day values and negative values land inside one day: (1500,
    // 5) gives "01:00:05" and -60 gives "23:00:00".
    int v = dakika % 1440;
    if (v < 0) v += 1440;
    char t[8] = {0, 0, ':', 0, 0, ':', 0, 0};
    ikiHane(t, v / 60);
    ikiHane(t + 3, v % 60);
    // saniye must be between 0 and 59 to fit in two digits.
    ikiHane(t + 6, saniye);
    return ham(t, 8);
}

// Walks the code one prefix at a time. A NULL mark yields an invalid QVariant and anything else a
// QByteArray of the text; a trailing fragment shorter than a prefix is ignored.
QVariantList SatirKodu::degerler(QByteArrayView kod) {
    QVariantList l;
    for (qsizetype i = 0; i + qsizetype(sizeof(quint32)) <= kod.size();) {
        quint32 n;
        std::memcpy(&n, kod.constData() + i, sizeof n);
        i += sizeof n;
        if (n == Bos) {
            l << QVariant();
            continue;
        }
        l << QVariant(kod.sliced(i, n).toByteArray());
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

bool SahipSatirlari::eskiler(Eskiler* e, QString* hata) const {
    // A non-null native connection selects the client-library path.
    st_mysql* m = BulkStatement::clientConnection(m_db);
    if (!(m ? eskilerIstemci(m, e, hata) : eskilerQt(e, hata))) return false;
    // Pairs sort by id, and by position on equal ids; the positions still index the codes in
    // kodlar.
    std::sort(e->sira.begin(), e->sira.end());
    return true;
}

// Through the client library, straight into the row codes (no QVariant per value).
bool SahipSatirlari::eskilerIstemci(st_mysql* m, Eskiler* e, QString* hata) const {
    MYSQL_STMT* st = mysql_stmt_init(m);
    if (!st) {
        if (hata) *hata = QString::fromUtf8(mysql_error(m));
        return false;
    }
    // Kapat closes the statement on every return path, the error paths included.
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

    // Whole numbers, dates and times come as values and are written out here (the client
    // library's own text conversion goes through sprintf for every value); anything else as text.
    MYSQL_RES* meta = mysql_stmt_result_metadata(st);
    if (!meta) return hataVer();
    const size_t n = size_t(m_kolonlar.size());
    // The result must be id plus exactly the configured columns; otherwise the binds by index
    // below would land on the wrong columns.
    if (mysql_num_fields(meta) != n + 1) {
        mysql_free_result(meta);
        if (hata) *hata = QStringLiteral("%1: beklenmeyen kolon sayısı").arg(m_tablo);
        return false;
    }
    enum Tur { Sayi, Tarih, Saat, Metin };
    std::vector<Tur> tur(n);
    const MYSQL_FIELD* alanlar = mysql_fetch_fields(meta);
    for (size_t i = 0; i < n; ++i) {
        // Column i+1, because column 0 is id. Integer types up to LONG are fetched as LONGLONG;
        // LONGLONG, decimals and everything else are fetched as text.
        switch (alanlar[i + 1].type) {
        case MYSQL_TYPE_TINY:
        case MYSQL_TYPE_SHORT:
        case MYSQL_TYPE_INT24:
        case MYSQL_TYPE_LONG: tur[i] = Sayi; break;
        case MYSQL_TYPE_DATE: tur[i] = Tarih; break;
        case MYSQL_TYPE_TIME: tur[i] = Saat; break;
        default: tur[i] = Metin; break;
        }
    }
    mysql_free_result(meta);

    // Each text column gets a 256-byte slot; longer values are detected through their length and
    // fetched again in full.
    const unsigned long Tampon = 256;
    std::vector<MYSQL_BIND> b(n + 1);
    std::memset(b.data(), 0, b.size() * sizeof(MYSQL_BIND));
    std::vector<char> tampon(n * Tampon);
    std::vector<long long> sayilar(n);
    std::vector<MYSQL_TIME> zamanlar(n);
    std::vector<unsigned long> uzunluk(n);
    std::vector<my_bool> bosMu(n), kesik(n);
    unsigned int id = 0;
    b[0].buffer_type = MYSQL_TYPE_LONG;
    // id is bound as an unsigned 32-bit value, matching the quint32 in sira.
    b[0].is_unsigned = 1;
    b[0].buffer = &id;
    for (size_t i = 0; i < n; ++i) {
        MYSQL_BIND& x = b[i + 1];
        x.length = &uzunluk[i];
        x.is_null = &bosMu[i];
        x.error = &kesik[i];
        switch (tur[i]) {
        case Sayi:
            x.buffer_type = MYSQL_TYPE_LONGLONG;
            x.buffer = &sayilar[i];
            break;
        case Tarih:
        case Saat:
            x.buffer_type = tur[i] == Tarih ? MYSQL_TYPE_DATE : MYSQL_TYPE_TIME;
            x.buffer = &zamanlar[i];
            break;
        case Metin:
            x.buffer_type = MYSQL_TYPE_STRING;
            x.buffer = tampon.data() + i * Tampon;
            x.buffer_length = Tampon;
            break;
        }
    }
    if (mysql_stmt_bind_result(st, b.data()) != 0) return hataVer();
    QByteArray uzun;
    for (;;) {
        const int r = mysql_stmt_fetch(st);
        if (r == MYSQL_NO_DATA) break;
        // Truncation is accepted because text longer than its slot is fetched again below.
        if (r != 0 && r != MYSQL_DATA_TRUNCATED) return hataVer();
        // The position is taken before yeni() appends a row start, so it equals the index of the
        // code being built.
        e->sira.emplace_back(id, e->kodlar.sayi());
        SatirKodu k = e->kodlar.yeni();
        for (size_t i = 0; i < n; ++i) {
            if (bosMu[i]) {
                k.bos();
                continue;
            }
            const MYSQL_TIME& z = zamanlar[i];
            switch (tur[i]) {
            case Sayi: k.sayi(sayilar[i]); break;
            case Tarih: k.tarih(int(z.year), int(z.month), int(z.day)); break;
            case Saat:
                // Only a non-negative time within one day and without a fraction is the HH:MM:SS
                // form that saat reproduces exactly.
                if (!z.neg && z.hour < 24 && z.second_part == 0) {
                    k.saat(int(z.hour) * 60 + int(z.minute), int(z.second));
                } else {   // never written by the computation: any distinct text will do
                    char t[48];
                    k.ham(t, std::snprintf(t, sizeof t, "%s%02u:%02u:%02u.%06lu", z.neg ? "-" : "", z.hour, z.minute,
                                           z.second, z.second_part));
                }
                break;
            case Metin:
                // uzunluk holds the full length even after truncation, so a value above Tampon
                // means only its first 256 bytes are in the slot.
                if (uzunluk[i] <= Tampon) {
                    k.ham(tampon.data() + i * Tampon, qsizetype(uzunluk[i]));
                    break;
                }
                // Longer than the buffer: fetch the whole value.
                uzun.resize(qsizetype(uzunluk[i]));
                MYSQL_BIND t;
                std::memset(&t, 0, sizeof t);
                unsigned long l = 0;
                t.buffer_type = MYSQL_TYPE_STRING;
                t.buffer = uzun.data();
                t.buffer_length = uzunluk[i];
                t.length = &l;
                // Fetches column i+1 from offset 0 into a buffer sized to the full length.
                if (mysql_stmt_fetch_column(st, &t, unsigned(i + 1), 0) != 0) return hataVer();
                k.ham(uzun.constData(), qsizetype(l));
                break;
            }
        }
    }
    return true;
}

// Any other driver: the same codes from QSqlQuery's values.
bool SahipSatirlari::eskilerQt(Eskiler* e, QString* hata) const {
    QSqlQuery q = m_db.query();
    // Forward-only, so the driver need not keep the rows it has already passed.
    q.setForwardOnly(true);
    if (!m_db.exec(q, okumaSql(), {m_sahip}, hata)) return false;
    const int n = int(m_kolonlar.size());
    while (q.next()) {
        e->sira.emplace_back(q.value(0).toUInt(), e->kodlar.sayi());
        SatirKodu k = e->kodlar.yeni();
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
    }
    return true;
}

// The server's CPU per row, an insert counted as 20 (bench/reports, 1000 persons x 31 days, the
// rows through the client library). MyISAM deletes cost more than inserts and an overwrite less
// than both together; InnoDB deletes are cheap (rows are only marked) and overwrites dear (they
// keep the old row for the undo log).
// The choice never changes what the table ends with, so an unknown engine takes MyISAM's costs.
SahipSatirlari::Maliyet SahipSatirlari::maliyet() const {
    // A missing table or an unknown engine gives a text other than InnoDB, and so MyISAM's costs.
    const QString motor = m_db.scalar(QStringLiteral("select ENGINE from information_schema.tables where "
                                                     "table_schema=database() and table_name=?"),
                                      {m_tablo}).toString();
    // The fields are {ekleme, silme, guncelleme}: 20/7/40 for InnoDB and 20/32/40 otherwise.
    return motor.compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) == 0 ? Maliyet{20, 7, 40} : Maliyet{20, 32, 40};
}

bool SahipSatirlari::duzelt(Yazim* y, QString* hata) {
    *y = Yazim();
    m_eklemeBasi = -1;
    Eskiler eski;
    if (!eskiler(&eski, hata)) return false;
    const qsizetype nEski = qsizetype(eski.sira.size()), nYeni = m_yeni.sayi(), ortak = std::min(nEski, nYeni);

    std::vector<qsizetype> farkli;
    // The k-th old row by id is compared byte for byte with the k-th new row.
    for (qsizetype k = 0; k < ortak; ++k)
        if (eski.kodlar.satir(eski.sira[size_t(k)].second) != m_yeni.satir(k)) farkli.push_back(k);

    // Where the rewrite starts: the position q with the least cost of the overwrites before it and
    // the deletes and inserts from q on.
    const Maliyet m = maliyet();
    // The start is q = ortak: overwrite every differing common row, delete the surplus old rows,
    // insert the surplus new ones. Take MyISAM with 10 old, 10 new and farkli {2,5}. q=10 costs
    // 80, q=2 costs 32*8+20*8=416, and q=5 costs 40+160+100=300, so q stays 10. On InnoDB with all
    // 10 rows differing, q=10 costs 400 and q=0 costs 70+200=270, so q becomes 0.
    qsizetype q = ortak;
    qint64 enAz = qint64(m.guncelleme) * qint64(farkli.size()) + qint64(m.silme) * (nEski - ortak) +
                  qint64(m.ekleme) * (nYeni - ortak);
    for (size_t i = 0; i < farkli.size(); ++i) {
        const qint64 t = qint64(m.guncelleme) * qint64(i) + qint64(m.silme) * (nEski - farkli[i]) +
                         qint64(m.ekleme) * (nYeni - farkli[i]);
        // The strict comparison keeps the later q when costs tie.
        if (t < enAz) {
            enAz = t;
            q = farkli[i];
        }
    }
    // Only the differing rows before q are overwritten; those from q on are deleted and inserted
    // instead.
    farkli.erase(std::lower_bound(farkli.begin(), farkli.end(), q), farkli.end());
    y->guncellenen = int(farkli.size());
    // ayni counts the equal rows kept before q.
    y->ayni = int(q) - y->guncellenen;

    const int n = int(m_kolonlar.size());
    const QString kolonlar = m_kolonlar.join(QStringLiteral(", "));
    // n+1 placeholders cover the owner and the columns; the overwrite statement puts the id
    // placeholder in front.
    QStringList yer(n + 1, QStringLiteral("?"));
    if (!farkli.empty()) {
        // Overwrites by id; the owner stays (the row is the user's).
        QStringList atama;
        // values(col) takes the value from the inserted row, so an existing id gets every column
        // overwritten.
        for (const QString& k : m_kolonlar) atama << QStringLiteral("%1=values(%1)").arg(k);
        BulkStatement b(m_db, QStringLiteral("insert into %1 (id, KullaniciID, %2) values ").arg(m_tablo, kolonlar),
                        QStringLiteral("(?,%1)").arg(yer.join(QLatin1Char(','))), n + 2, 1000,
                        QStringLiteral(" on duplicate key update ") + atama.join(QStringLiteral(", ")));
        for (const qsizetype k : farkli) {
            // Reusing the old row's id makes the insert hit the duplicate-key branch.
            b << qint64(eski.sira[size_t(k)].first) << m_sahip;
            for (const QVariant& v : SatirKodu::degerler(m_yeni.satir(k))) b << v;
            if (!b.rowDone(hata)) return false;
        }
        if (!b.finish(hata)) return false;
    }
    if (nEski > q) {
        // The old ids are sorted, so every id above the last kept row's id is exactly the old rows
        // from q on; with q=0, the bound is 0.
        const quint32 sonKalan = q > 0 ? eski.sira[size_t(q - 1)].first : 0;
        if (!m_db.run(QStringLiteral("delete from %1 where KullaniciID=? and id>?").arg(m_tablo), {m_sahip, sonKalan}, hata))
            return false;
        y->silinen = int(nEski - q);
    }
    // Set only after every write above has succeeded; this tells ekle where to start.
    m_eklemeBasi = q;
    return true;
}

bool SahipSatirlari::ekle(Yazim* y, QString* hata) {
    const qsizetype q = m_eklemeBasi, nYeni = m_yeni.sayi();
    const int n = int(m_kolonlar.size());
    const QString kolonlar = m_kolonlar.join(QStringLiteral(", "));
    QStringList yer(n + 1, QStringLiteral("?"));
    // A q below 0 means duzelt did not complete, so nothing is inserted.
    if (q >= 0 && nYeni > q) {
        // The id column is left out, so the table assigns ids to the inserted rows.
        BulkStatement b(m_db, QStringLiteral("insert into %1 (KullaniciID, %2) values ").arg(m_tablo, kolonlar),
                        QStringLiteral("(%1)").arg(yer.join(QLatin1Char(','))), n + 1);
        for (qsizetype k = q; k < nYeni; ++k) {
            b << m_sahip;
            for (const QVariant& v : SatirKodu::degerler(m_yeni.satir(k))) b << v;
            if (!b.rowDone(hata)) return false;
        }
        if (!b.finish(hata)) return false;
        y->eklenen = int(nYeni - q);
    }
    return true;
}
