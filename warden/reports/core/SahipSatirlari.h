#pragma once
#include <QByteArray>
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
// HH:MM:SS), length-prefixed, NULL marked apart from the empty text.
class SatirKodu {
public:
    SatirKodu& sayi(qint64 v);
    SatirKodu& metin(const QString& v);
    SatirKodu& tarih(const QDate& d);
    SatirKodu& saat(int dakika);   // minutes modulo 1440 as HH:MM:SS
    SatirKodu& bos();              // NULL
    SatirKodu& ham(const char* veri, qsizetype uzunluk);
    QByteArray al() { return std::move(m_b); }

    // The values again, for a statement: NULL as an invalid QVariant, others as their text.
    static QVariantList degerler(const QByteArray& kod);

private:
    QByteArray m_b;
};

// The rows one user owns in a result table (column KullaniciID), brought to a new list with few
// writes. The user's rows are taken in id order and the new list is laid over them: up to a
// position q, the k-th new row goes to the k-th old row (kept when equal, overwritten when not);
// from q on, the old rows are deleted and the new ones inserted. q is chosen by the cost of the
// writes (an overwrite costs about as much as a delete and an insert together, and more on
// MyISAM), so a run of the same period keeps everything, a change in a few rows overwrites those
// rows, and a pass added early in the period rewrites the rest of the list in one delete and
// multi-row inserts. The table then holds what deleting the user's rows and inserting the list
// holds, in the same id order (inserted rows get ascending ids, above every old one); only the
// id values of kept and overwritten rows are the old ones.
class SahipSatirlari {
public:
    // kolonlar: the columns of a row besides id and KullaniciID, in the order of the codes.
    SahipSatirlari(const Db& db, QString tablo, QStringList kolonlar, int sahip);

    void ekle(QByteArray kod) { m_yeni.push_back(std::move(kod)); }
    qsizetype satirSayisi() const { return qsizetype(m_yeni.size()); }

    struct Yazim {
        int ayni = 0, guncellenen = 0, eklenen = 0, silinen = 0;
    };
    // Reads the user's rows, compares, writes the difference. False with *hata when a statement
    // fails (what was written before stays).
    bool esitle(Yazim* y, QString* hata);

private:
    struct Eski {
        quint32 id;
        QByteArray kod;
    };
    bool eskiler(std::vector<Eski>* liste, QString* hata) const;
    bool eskilerIstemci(st_mysql* baglanti, std::vector<Eski>* liste, QString* hata) const;
    bool eskilerQt(std::vector<Eski>* liste, QString* hata) const;
    QString okumaSql() const;

    const Db& m_db;
    QString m_tablo;
    QStringList m_kolonlar;
    int m_sahip;
    std::vector<QByteArray> m_yeni;
};
