#include "RaporSaat.h"

#include <QStringList>

#include <algorithm>
#include <QTime>

namespace RaporSaat {

namespace {
// "HH:MM[:SS]" split on ":"; false when the first two parts are not numbers.
bool parcala(const QString& s, int* saat, int* dk, int* sn) {
    const QStringList p = s.trimmed().split(QLatin1Char(':'));
    if (p.size() < 2) return false;
    bool ok1 = false, ok2 = false, ok3 = true;
    *saat = p[0].trimmed().toInt(&ok1);
    *dk = p[1].trimmed().toInt(&ok2);
    *sn = p.size() > 2 ? p[2].trimmed().toInt(&ok3) : 0;
    return ok1 && ok2;
}

// A time value (a QTime as the driver gives TIME columns, or a text) split into its parts. A
// QTime is taken apart directly: it reads as its "HH:mm:ss" text would (an invalid one as no time).
bool zamanParcalari(const QVariant& v, int* saat, int* dk, int* sn) {
    if (v.typeId() == QMetaType::QTime) {
        const QTime t = v.toTime();
        if (!t.isValid()) return false;
        *saat = t.hour();
        *dk = t.minute();
        *sn = t.second();
        return true;
    }
    const QString t = v.toString();
    // The usual "HH:MM:SS" without the general split (it runs for every pass time).
    auto rakam = [&t](int i) { return t[i] >= QLatin1Char('0') && t[i] <= QLatin1Char('9') ? t[i].unicode() - '0' : -1; };
    if (t.size() == 8 && t[2] == QLatin1Char(':') && t[5] == QLatin1Char(':')) {
        const int r[6] = {rakam(0), rakam(1), rakam(3), rakam(4), rakam(6), rakam(7)};
        if (std::all_of(r, r + 6, [](int x) { return x >= 0; })) {
            *saat = r[0] * 10 + r[1];
            *dk = r[2] * 10 + r[3];
            *sn = r[4] * 10 + r[5];
            return true;
        }
    }
    return parcala(t, saat, dk, sn);
}
} // namespace

int dakika(const QVariant& zaman) {
    if (zaman.isNull()) return 0;
    int h = 0, m = 0, s = 0;
    if (!zamanParcalari(zaman, &h, &m, &s)) return 0;
    return h * 60 + (h < 0 ? -m : m);
}

int gecisDakikasi(const QVariant& zaman) {
    if (zaman.isNull()) return Eksik;
    int h = 0, m = 0, s = 0;
    if (!zamanParcalari(zaman, &h, &m, &s)) return Eksik;
    return h * 60 + m;
}

int saniye(const QVariant& zaman) {
    if (zaman.isNull()) return -1;
    int h = 0, m = 0, s = 0;
    if (!zamanParcalari(zaman, &h, &m, &s)) return -1;
    return h * 3600 + m * 60 + s;
}

QString metin(int dk) {
    int v = dk % 1440;
    if (v < 0) v += 1440;
    return QStringLiteral("%1:%2:00").arg(v / 60, 2, 10, QLatin1Char('0')).arg(v % 60, 2, 10, QLatin1Char('0'));
}

QString tarih(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace RaporSaat
