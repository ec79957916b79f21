#pragma once
#include <QHash>
#include <QString>
#include <QVariant>

class Db;

// The column defaults of a table as the server reports them, so that a row made on a screen
// starts with the same values an insert without those columns would get. Keys are lower-case
// column names. Left out: NULL defaults, expressions (CURRENT_TIMESTAMP, functions) and zero
// dates, which stay the server's to fill. False (with *hata) when the lookup fails.
bool sutunVarsayilanlari(const Db& db, const QString& tablo, QHash<QString, QVariant>* varsayilanlar,
                         QString* hata = nullptr);
