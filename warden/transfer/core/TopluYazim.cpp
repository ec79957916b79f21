/*
 * Builds multi-row insert and id-list statements with '?' placeholders and runs them in pieces of
 * at most 3000 bound values, stopping at the first piece that fails.
 */
#include "TopluYazim.h"

#include "Db.h"

namespace TopluYazim {

namespace {
constexpr int kEnFazlaDeger = 3000;

// yerTutucular(3) gives "(?,?,?)".
QString yerTutucular(int n) {
    QString s;
    s.reserve(n * 2 + 2);
    s += QLatin1Char('(');
    for (int i = 0; i < n; ++i) s += i ? QStringLiteral(",?") : QStringLiteral("?");
    s += QLatin1Char(')');
    return s;
}
} // namespace

bool ekle(const Db& db, const QString& tabloVeKolonlar, int kolonSayisi, const QList<QVariantList>& satirlar,
          QString* hata) {
    // For example, 7 columns give 428 rows per statement (2996 values). A column count of 0 or
    // less counts as 1.
    const int parca = qMax(1, kEnFazlaDeger / qMax(1, kolonSayisi));
    const QString tuple = yerTutucular(kolonSayisi);
    for (qsizetype bas = 0; bas < satirlar.size(); bas += parca) {
        const qsizetype son = qMin<qsizetype>(satirlar.size(), bas + parca);
        QString sql = QStringLiteral("insert into %1 values ").arg(tabloVeKolonlar);
        QVariantList binds;
        binds.reserve((son - bas) * kolonSayisi);
        for (qsizetype i = bas; i < son; ++i) {
            if (i > bas) sql += QLatin1Char(',');
            sql += tuple;
            binds += satirlar[i];
        }
        if (!db.run(sql, binds, hata)) return false;
    }
    return true;
}

bool idListesiyle(const Db& db, const QString& onEk, const QVariantList& idler, QString* hata, const QString& sonEk) {
    // For example, 7000 ids run as pieces of 3000, 3000 and 1000. An empty list runs nothing and
    // returns true.
    for (qsizetype bas = 0; bas < idler.size(); bas += kEnFazlaDeger) {
        const QVariantList parca = idler.mid(bas, kEnFazlaDeger);
        if (!db.run(onEk + QLatin1Char(' ') + yerTutucular(int(parca.size())) + sonEk, parca, hata)) return false;
    }
    return true;
}

} // namespace TopluYazim
