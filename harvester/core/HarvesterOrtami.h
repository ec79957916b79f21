#pragma once
#include "HareketAktarimi.h"

#include <QDate>
#include <QString>

class AyarDosyasi;

// Where Harvester keeps its files in the program folder, and its settings.
namespace HarvesterOrtami {

QString cihazlarDosyasi();            // Cihazlar.Dat
QString dataKlasoru();                // Data
QString personelDosyasi();            // Data/Personel.PDT
QString yedekDosyasi(const QDate& gun);   // Backup/yyyy-MM-dd.txt
QString kurtarmaKlasoru();            // Kurtarma: lines that could not reach their file

// Transfer settings from Ayarlar.ini: KayitDosyasi (created with its default when empty),
// GirisSTR (first 7 characters), CikisSTR, and Format parsed into the line template.
AktarimAyarlari aktarimAyarlari(AyarDosyasi& ayarlar, const QDate& bugun);

// Creates the Data folder when missing; false when it cannot be made.
bool dataKlasoruHazirla();
extern const char* const DataKlasoruYok;   // "Data klasörü oluşturulamıyor"

} // namespace HarvesterOrtami
