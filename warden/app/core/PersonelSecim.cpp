#include "PersonelSecim.h"

#include <QStringList>

void KartAraligi::ciftTikla(const QString& kartNo) {
    const QString k = kartNo.left(20);
    if (baslangic != k || bitis != k) {
        baslangic = k;
        bitis = k;
    } else {
        temizle();
    }
}

KartAraligi& paylasilanKartAraligi() {
    static KartAraligi a;
    return a;
}

qint64 kartNoSayi(const QString& kartNo) {
    bool ok = false;
    const qint64 n = kartNo.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}

QString personelSecimSonucu(int format, const QList<SecilenPersonel>& satirlar) {
    QStringList parcalar;
    if (format == 1) {
        for (const SecilenPersonel& s : satirlar) parcalar << QString::number(kartNoSayi(s.kartNo));
        return parcalar.join(QLatin1Char(','));
    }
    if (satirlar.isEmpty()) return QStringLiteral("('')");
    for (const SecilenPersonel& s : satirlar) parcalar << QLatin1Char('\'') + s.id + QLatin1Char('\'');
    return QLatin1Char('(') + parcalar.join(QLatin1Char(',')) + QLatin1Char(')');
}
