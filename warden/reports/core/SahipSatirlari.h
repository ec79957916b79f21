#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <utility>
#include <vector>

class Db;
struct st_mysql;

// One row's values in a form that compares exactly with what the table gives back: each value
// as the text the server returns for it (integers in decimal, dates YYYY-MM-DD, times
// HH:MM:SS), length-prefixed, NULL marked apart from the empty text. Appended to a buffer that
// holds many rows (see SatirListesi).
class SatirKodu {
public:
    explicit SatirKodu(QByteArray& hedef) : m_b(hedef) {}
    SatirKodu& sayi(qint64 v);
    SatirKodu& metin(const QString& v);
    SatirKodu& tarih(const QDate& d);
    SatirKodu& tarih(int yil, int ay, int gun);
    SatirKodu& saat(int dakika, int saniye = 0);   // minutes modulo 1440 as HH:MM:SS
    SatirKodu& bos();                              // NULL
    SatirKodu& ham(const char* veri, qsizetype uzunluk);

    // The values of a row's code, for a statement: NULL as an invalid QVariant, others as text.
    static QVariantList degerler(QByteArrayView kod);

private:
    char* yer(qsizetype ek);
    QByteArray& m_b;
};

// Row codes one after another in one buffer: tens of thousands of rows without an allocation each.
class SatirListesi {
public:
    SatirKodu yeni() {
        m_bas.push_back(m_veri.size());
        return SatirKodu(m_veri);
    }
    qsizetype sayi() const { return qsizetype(m_bas.size()); }
    QByteArrayView satir(qsizetype k) const {
        const qsizetype bas = m_bas[size_t(k)];
        const qsizetype son = k + 1 < sayi() ? m_bas[size_t(k + 1)] : m_veri.size();
        return QByteArrayView(m_veri.constData() + bas, son - bas);
    }

private:
    QByteArray m_veri;
    std::vector<qsizetype> m_bas;
};

// The rows one user owns in a result table (column KullaniciID), brought to a new list with few
// writes. The user's rows are taken in id order and the new list is laid over them: up to a
// position q, the k-th new row goes to the k-th old row (kept when equal, overwritten when not);
// from q on, the old rows are deleted and the new ones inserted. q is chosen by what the writes
// cost the server on the table's engine: a run of the same period keeps everything, a change in a
// few rows overwrites those rows, and where most rows differ (another period, a pass added early
// in the period) MyISAM overwrites them while InnoDB deletes and inserts. The table then holds
// what deleting the user's rows and inserting the list holds, in the same id order (inserted rows
// get ascending ids, above every old one); only the id values of kept and overwritten rows are
// the old ones.
class SahipSatirlari {
public:
    // kolonlar: the columns of a row besides id and KullaniciID, in the order of the codes.
    SahipSatirlari(const Db& db, QString tablo, QStringList kolonlar, int sahip);

    // The next new row: its values go into the returned code, in column order.
    SatirKodu yeniSatir() { return m_yeni.yeni(); }

    struct Yazim {
        int ayni = 0, guncellenen = 0, eklenen = 0, silinen = 0;
    };
    // Reads the user's rows, compares, overwrites and deletes (duzelt), then inserts the rest of
    // the new rows (ekle). Two steps, so that the deletes of several tables go before their
    // inserts. False with *hata when a statement fails (what was written before stays).
    bool duzelt(Yazim* y, QString* hata);
    bool ekle(Yazim* y, QString* hata);

private:
    struct Maliyet {
        int ekleme, silme, guncelleme;   // per row
    };
    Maliyet maliyet() const;
    // The user's rows as read: their codes, and (id, position in the codes) sorted by id.
    struct Eskiler {
        SatirListesi kodlar;
        std::vector<std::pair<quint32, qsizetype>> sira;
    };
    bool eskiler(Eskiler* e, QString* hata) const;
    bool eskilerIstemci(st_mysql* baglanti, Eskiler* e, QString* hata) const;
    bool eskilerQt(Eskiler* e, QString* hata) const;
    QString okumaSql() const;

    const Db& m_db;
    QString m_tablo;
    QStringList m_kolonlar;
    int m_sahip;
    SatirListesi m_yeni;
    qsizetype m_eklemeBasi = -1;   // the first new row to insert, once duzelt has run
};
