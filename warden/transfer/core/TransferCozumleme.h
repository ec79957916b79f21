#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <functional>
#include <optional>

// How the processing reads the texts of one staged row. Both processing forms (statement per
// row and the fast form) use these, so they cannot drift apart.
namespace TransferCozumleme {

// Staged date "year/month/day" (parts joined as day.month.year and read as dd.mm.yyyy). Invalid
// when it does not parse or lies before 1927-05-18 (day number 10000 from 1899-12-30).
QDate tarihCoz(const QString& tarih);
// First five characters of the staged time read as hours and minutes; invalid when they do not.
QTime saatCoz(const QString& saat);
// Direction: text that is not a number gives 1, 0 gives 2, any other number is kept.
int yonCoz(const QString& gcDurum);
// The staged terminal number as a decimal integer, 0 when it is not one.
int cihazNoCoz(const QString& cihazNo);

// The card texts tried one after the other: the text as staged, then, when it reads as a
// positive 64-bit number, that number without leading zeros, padded with zeros up to length 10.
QStringList kartDenemeleri(const QString& kartNo);

// Resolves a card with the retries above; ara returns the personnel id or 0.
int kartCoz(const QString& kartNo, const std::function<int(const QString&)>& ara);

} // namespace TransferCozumleme
