#pragma once
#include <QString>

// "Raporu Kaydet" as an Excel workbook: every table of the shown report on a sheet of its own
// ("Tablo 1", ...), its first header row as the sheet's titles, each cell typed from its text
// (dates, times and numbers as such, texts with leading zeros such as card numbers as text).
bool RaporXlsxYaz(const QString& html, const QString& yol, QString* hata);
