#pragma once
#include <QList>
#include <QPair>
#include <QString>

// The rows of a detail grid that belong to its master: "(GrupTipi=3) and (GrupID=5)". Field names
// come from the screen's fixed texts, values are integers, so nothing typed reaches the SQL.
QString DetayKosulu(const QList<QPair<const char*, int>>& alanlar);
