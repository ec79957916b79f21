/*
 * Builds the four terminal display lines and the labels of the result codes.
 */
#include "GecisKarari.h"

#include "GecisMotoru.h"
#include "core/SonucKodlari.h"

QString SonucEtiketi(int kod) { return SonucKodlari::etiket(kod); }

QStringList GecisMotoru::ekranSatirlari(bool izinli, const QString& kartNo, const QString& isim) {
    QString ad = isim.left(20);
    // Names shorter than 15 characters are centred in 16 columns: a 6-character name gets (16 - 6)
    // / 2 = 5 leading spaces.
    if (ad.size() < 15) ad.prepend(QString((16 - ad.size()) / 2, QLatin1Char(' ')));
    return {izinli ? QStringLiteral("  İzin verildi  ") : QStringLiteral(" İzin verilmedi  "),
            QStringLiteral("     ") + kartNo.left(10), ad, QString()};
}
