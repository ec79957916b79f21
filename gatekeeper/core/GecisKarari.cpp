#include "GecisKarari.h"

#include "GecisMotoru.h"

QString SonucEtiketi(int kod) {
    switch (kod) {
    case 1: return QStringLiteral("Geçiş İzni Verildi");
    case 2: return QStringLiteral("İzin verilmedi");
    case 3: return QStringLiteral("Kapıdan Geçiş Yetkisi Yok");
    case 4: return QStringLiteral("Yeterli Geçiş Hakkı Yok");
    case 5: return QStringLiteral("Tanımsız Personel");
    case 6: return QStringLiteral("Anti Pass Back ");
    case 9: return QStringLiteral("Tarih hatası");
    case 10: return QStringLiteral("Tanımsız Cihaz");
    case 11: return QStringLiteral("Kapı Dolu");
    case 15: return QStringLiteral("Ziyaret Saati Dışında Giriş");
    case 16: return QStringLiteral("Tanımsız Ziyaretçi");
    default: return {};
    }
}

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
