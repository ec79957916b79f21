/*
 * Fixed-width date and time text, minute counts read from "h:m" text, and numbered parts of text
 * split at given separators. ParcaAl and ParcaSayisi both split through parcalar, which always
 * counts every line break as a separator besides the ones given.
 */
#include "Metin.h"

#include <QRegularExpression>

QString TarihMetni(const QDate& d) {
    // Each field is zero-padded to its width, so a year below 1000 still takes four digits.
    return QString::asprintf("%4.4d-%2.2d-%2.2d", d.year(), d.month(), d.day());
}

QString TarihMetni(const QDateTime& t) {
    return TarihMetni(t.date());
}

QString SaatMetni(const QTime& t) {
    // An invalid time is printed as 00:00:00.
    const QTime v = t.isValid() ? t : QTime(0, 0);
    return QString::asprintf("%2.2d:%2.2d:%2.2d", v.hour(), v.minute(), v.second());
}

QString SaatMetni(const QDateTime& t) {
    return SaatMetni(t.time());
}

namespace {
// A non-negative decimal integer made of digits only; -1 otherwise.
int negatifOlmayan(const QString& s) {
    if (s.isEmpty()) return -1;
    // Digits only, so a sign such as "-5" is refused before toInt sees it.
    for (const QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    bool ok = false;
    const int v = s.toInt(&ok);
    return ok ? v : -1;
}

QStringList parcalar(const QString& text, const QStringList& separators) {
    // Empty text has no parts, so ParcaSayisi gives 0 rather than 1.
    if (text.isEmpty()) return {};
    // "\r\n" comes first in the alternation, so a CR LF line end splits once instead of leaving an
    // empty part between CR and LF.
    QString pattern = QStringLiteral("\\r\\n|\\r|\\n");
    for (const QString& s : separators)
        if (!s.isEmpty()) pattern += QLatin1Char('|') + QRegularExpression::escape(s);
    return text.split(QRegularExpression(pattern));
}

QString parca(const QStringList& list, int n) {
    // An index below 0 or past the last part gives an empty string.
    return n < 0 || n >= list.size() ? QString() : list[n];
}
} // namespace

int DakikayaCevir(const QString& saatDakika) {
    constexpr int gecersiz = -10000;
    const QStringList p = saatDakika.split(QLatin1Char(':'));
    // "8:05" splits into 8 and 05, giving 8 * 60 + 5 = 485; parts after the second, as in
    // "8:05:30", are ignored.
    if (p.size() < 2) return gecersiz;
    const int saat = negatifOlmayan(p[0].trimmed());
    const int dakika = negatifOlmayan(p[1].trimmed());
    if (saat < 0 || dakika < 0) return gecersiz;
    return saat * 60 + dakika;
}

int DakikaOf(const QDateTime& t) {
    return t.time().hour() * 60 + t.time().minute();
}

QString ParcaAl(const QString& text, const QString& separator, int n) {
    return parca(parcalar(text, {separator}), n);
}

QString ParcaAl(const QString& text, const QString& sep1, const QString& sep2, int n) {
    return parca(parcalar(text, {sep1, sep2}), n);
}

int ParcaSayisi(const QString& text, const QString& separator) {
    return static_cast<int>(parcalar(text, {separator}).size());
}
