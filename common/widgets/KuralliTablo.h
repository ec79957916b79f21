#pragma once
#include "LiveTableModel.h"

#include <QSqlRecord>
#include <functional>

// A live table whose rows must pass a rule before they are written (a terminal number used
// twice, a special permission without dates). A refused row is not written and stays pending;
// the rule's text becomes the model's last error, which the navigator shows.
class KuralliTablo : public LiveTableModel {
    Q_OBJECT
public:
    // Returns the refusal text, "" to write. The row is given whole, as it will be stored.
    using Kural = std::function<QString(const QSqlRecord& satir, bool yeni)>;
    KuralliTablo(Db& db, const QString& tablo, Kural kural, QObject* parent = nullptr);

protected:
    bool insertRowIntoTable(const QSqlRecord& values) override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;

private:
    bool reddet(const QSqlRecord& satir, bool yeni);
    Kural m_kural;
};
