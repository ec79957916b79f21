#include "GecisKarari.h"

#include "GecisMotoru.h"
#include "core/SonucKodlari.h"

QString SonucEtiketi(int kod) { return SonucKodlari::etiket(kod); }

QString YonEtiketi(int yon) {
    switch (yon) {
    case 1: return QStringLiteral("Giriş");
    case 2: return QStringLiteral("Çıkış");
    default: return {};
    }
}

QString GecisTipiEtiketi(int gecisTipi) {
    switch (gecisTipi) {
    case 0: return QStringLiteral("Şifre");
    case 1: return QStringLiteral("Parmak izi");
    case 2: return QStringLiteral("Kart");
    case 3: return QStringLiteral("Yüz");
    default: return {};
    }
}

QStringList GecisMotoru::ekranSatirlari(bool izinli, const QString& kartNo, const QString& isim) {
    QString ad = isim.left(20);
    if (ad.size() < 15) ad.prepend(QString((16 - ad.size()) / 2, QLatin1Char(' ')));
    return {izinli ? QStringLiteral("  İzin verildi  ") : QStringLiteral(" İzin verilmedi  "),
            QStringLiteral("     ") + kartNo.left(10), ad, QString()};
}
