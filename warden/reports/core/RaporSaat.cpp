#include "RaporSaat.h"

#include <QStringList>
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

QString zamanMetni(const QVariant& v) {
    if (v.typeId() == QMetaType::QTime) return v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v.toString();
}
} // namespace

int dakika(const QVariant& zaman) {
    if (zaman.isNull()) return 0;
    int h = 0, m = 0, s = 0;
    if (!parcala(zamanMetni(zaman), &h, &m, &s)) return 0;
    return h * 60 + (h < 0 ? -m : m);
}

int gecisDakikasi(const QVariant& zaman) {
    if (zaman.isNull()) return Eksik;
    int h = 0, m = 0, s = 0;
    if (!parcala(zamanMetni(zaman), &h, &m, &s)) return Eksik;
    return h * 60 + m;
}

int saniye(const QVariant& zaman) {
    if (zaman.isNull()) return -1;
    int h = 0, m = 0, s = 0;
    if (!parcala(zamanMetni(zaman), &h, &m, &s)) return -1;
    return h * 3600 + m * 60 + s;
}

QString metin(int dk) {
    int v = dk % 1440;
    if (v < 0) v += 1440;
    return QStringLiteral("%1:%2:00").arg(v / 60, 2, 10, QLatin1Char('0')).arg(v % 60, 2, 10, QLatin1Char('0'));
}

QString tarih(const QDate& d) { return d.toString(QStringLiteral("yyyy-MM-dd")); }

} // namespace RaporSaat
