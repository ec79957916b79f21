/*
 * Parses the compiled-in shared schema text once, line by line, into a map from table name to
 * column names, all lower-cased, and keeps it in a function-local static. Inside a CREATE TABLE
 * block, each line contributes its first word as a column unless that word is a key, index or
 * constraint keyword or a comment.
 */
#include "PaylasilanSema.h"

#include <QRegularExpression>
#include <QStringList>

QHash<QString, QSet<QString>> paylasilanTablolar() {
    static const QHash<QString, QSet<QString>> tablolar = [] {
        QHash<QString, QSet<QString>> out;
        static const QRegularExpression bas(QStringLiteral("^CREATE TABLE (?:IF NOT EXISTS )?`?(\\w+)`?\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
        QString tablo;
        for (const QString& ham : QString::fromUtf8(paylasilanSemaMetni()).split(QLatin1Char('\n'))) {
            const QString satir = ham.trimmed();
            // Outside a table, a line is only tested for a CREATE TABLE header; a matched table is
            // inserted even if no columns follow.
            if (tablo.isEmpty()) {
                const QRegularExpressionMatch m = bas.match(satir);
                if (m.hasMatch()) tablo = m.captured(1).toLower();
                if (!tablo.isEmpty()) out[tablo];
                continue;
            }
            // A line starting with ')' ends the table body, so later lines are scanned for the
            // next header again.
            if (satir.startsWith(QLatin1Char(')'))) {
                tablo.clear();
                continue;
            }
            // The first space-separated word, with its backticks removed, is taken as the column;
            // for example "`kart_no` varchar(20)," gives kart_no.
            const QString ilk = satir.section(QLatin1Char(' '), 0, 0).remove(QLatin1Char('`')).toLower();
            static const QStringList anahtarlar{QStringLiteral("primary"), QStringLiteral("key"), QStringLiteral("unique"),
                                                QStringLiteral("index"), QStringLiteral("constraint"),
                                                QStringLiteral("fulltext"), QStringLiteral("--")};
            if (ilk.isEmpty() || anahtarlar.contains(ilk) || ilk.startsWith(QLatin1String("--"))) continue;
            out[tablo].insert(ilk);
        }
        return out;
    }();
    return tablolar;
}
