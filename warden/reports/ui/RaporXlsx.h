#pragma once
#include <QString>

// "Raporu Kaydet" as an Excel workbook: every table of the shown report on a sheet of its own,
// headed by the report's title and period, named by the table's caption row when it has one and
// by the report's title otherwise; its first header row as the sheet's titles, each cell typed
// from its text (dates, times, durations and numbers as such, texts with leading zeros such as
// card numbers as text).
bool RaporXlsxYaz(const QString& html, const QString& yol, QString* hata);
