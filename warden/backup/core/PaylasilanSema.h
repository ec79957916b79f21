#pragma once
#include <QHash>
#include <QSet>
#include <QString>

// The shared attendance tables as db/shared_schema.sql defines them (compiled in), for checking
// a restored database against them.
const char* paylasilanSemaMetni();

// Table -> its columns, names lower-cased.
QHash<QString, QSet<QString>> paylasilanTablolar();
