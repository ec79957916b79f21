/*
 * Reads the texts of one staged row: date, time, direction, terminal number and card. kartCoz asks
 * the lookup with the staged card text first, then with the padded forms kartDenemeleri builds,
 * and returns the first positive id.
 */
#include "TransferCozumleme.h"

#include <QRegularExpression>

namespace TransferCozumleme {

namespace {
// Digits only, at most `enFazla` of them; -1 otherwise.
int rakamlar(const QString& s, int enFazla) {
    const QString t = s.trimmed();
    if (t.isEmpty() || t.size() > enFazla) return -1;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return t.toInt();
}
} // namespace

QDate tarihCoz(const QString& tarih) {
    const QStringList p = tarih.split(QLatin1Char('/'));
    const QString gun = p.value(2), ay = p.value(1), yilMetni = p.value(0);
    // Parts missing from the split are empty and give -1; "2024/3/7" gives year 2024, month 3, day
    // 7.
    const int g = rakamlar(gun, 2), a = rakamlar(ay, 2);
    int y = rakamlar(yilMetni, 4);
    if (g < 0 || a < 0 || y < 0) return {};
    if (yilMetni.trimmed().size() <= 2) y += 2000;   // two-digit years are of this century
    const QDate d(y, a, g);
    static const QDate enErken(1927, 5, 18);
    if (!d.isValid() || d < enErken) return {};
    return d;
}

QTime saatCoz(const QString& saat) {
    static const QRegularExpression desen(QStringLiteral("^\\s*(\\d{1,2}):(\\d{1,2})(:\\d{0,2})?\\s*$"));
    // Only five characters are matched, so seconds are dropped: "9:5:30" is cut to "9:5:3" and
    // gives 09:05:00.
    const auto m = desen.match(saat.left(5));
    if (!m.hasMatch()) return {};
    const int h = m.captured(1).toInt(), dk = m.captured(2).toInt();
    if (h > 23 || dk > 59) return {};
    return QTime(h, dk, 0);
}

int yonCoz(const QString& gcDurum) {
    bool ok = false;
    const int v = gcDurum.trimmed().toInt(&ok);
    if (!ok) return 1;
    // "0" gives 2, "abc" gives 1, "3" stays 3.
    return v == 0 ? 2 : v;
}

int cihazNoCoz(const QString& cihazNo) {
    bool ok = false;
    const int v = cihazNo.trimmed().toInt(&ok);
    return ok ? v : 0;
}

QStringList kartDenemeleri(const QString& kartNo) {
    QStringList list{kartNo};
    bool ok = false;
    const qlonglong n = kartNo.trimmed().toLongLong(&ok);
    if (!ok || n <= 0) return list;
    // For "00123" the list grows "123", "0123" and so on up to "0000000123"; a number of ten or
    // more digits adds one entry only.
    QString metin = QString::number(n).left(30);
    for (;;) {
        list << metin;
        if (metin.size() >= 10) break;
        metin.prepend(QLatin1Char('0'));
    }
    return list;
}

int kartCoz(const QString& kartNo, const std::function<int(const QString&)>& ara) {
    // The text as staged first: most cards are found so, and the retries are built only when not.
    if (const int id = ara(kartNo); id > 0) return id;
    const QStringList denemeler = kartDenemeleri(kartNo);
    // Index 0 is the staged text, already asked above.
    for (qsizetype i = 1; i < denemeler.size(); ++i)
        if (const int id = ara(denemeler[i]); id > 0) return id;
    return 0;
}

} // namespace TransferCozumleme
