/*
 * Builds every Harvester file and folder path from ProgramFolder. It also collects the transfer
 * settings into one AktarimAyarlari, taken from the settings file and the day it is given.
 */
#include "HarvesterOrtami.h"

#include "Ayarlar.h"
#include "ProgramFolder.h"

#include <QDir>

namespace HarvesterOrtami {

const char* const DataKlasoruYok = "Data klasörü oluşturulamıyor";

QString cihazlarDosyasi() { return ProgramFolder::file(QStringLiteral("Cihazlar.Dat")); }
QString dataKlasoru() { return ProgramFolder::file(QStringLiteral("Data")); }
QString personelDosyasi() { return ProgramFolder::file(QStringLiteral("Data/Personel.PDT")); }
QString kurtarmaKlasoru() { return ProgramFolder::file(QStringLiteral("Kurtarma")); }

QString yedekDosyasi(const QDate& gun) {
    return ProgramFolder::file(QStringLiteral("Backup/%1.txt").arg(gun.toString(QStringLiteral("yyyy-MM-dd"))));
}

// The backup file depends on the day passed in, not on the current clock. The lock folder is the
// program folder itself.
AktarimAyarlari aktarimAyarlari(AyarDosyasi& ayarlar, const QDate& bugun) {
    AktarimAyarlari a;
    a.kayitDosyasi = kayitDosyasi(ayarlar);
    a.girisStr = ayarlar.metin(Ayar::GirisSTR).left(7);
    a.cikisStr = ayarlar.metin(Ayar::CikisSTR);
    a.sablon = FormatDuzenle(ayarlar.metin(Ayar::Format));
    a.yedekDosyasi = yedekDosyasi(bugun);
    a.kurtarmaKlasoru = kurtarmaKlasoru();
    a.teslimDosyasi = ProgramFolder::file(QStringLiteral("Teslim.dat"));
    a.kilitKlasoru = ProgramFolder::path();
    return a;
}

// mkpath also returns true when the folder already exists.
bool dataKlasoruHazirla() { return QDir().mkpath(dataKlasoru()); }

} // namespace HarvesterOrtami
