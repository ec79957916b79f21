#include "KuralliTablo.h"

#include <QSqlError>

KuralliTablo::KuralliTablo(Db& db, const QString& tablo, Kural kural, QObject* parent)
    : LiveTableModel(db, tablo, parent), m_kural(std::move(kural)) {}

bool KuralliTablo::reddet(const QSqlRecord& satir, bool yeni) {
    const QString red = m_kural(satir, yeni);
    if (red.isEmpty()) return false;
    setLastError(QSqlError(red, QString(), QSqlError::StatementError));
    return true;
}

bool KuralliTablo::insertRowIntoTable(const QSqlRecord& values) {
    return !reddet(values, true) && LiveTableModel::insertRowIntoTable(values);
}

bool KuralliTablo::updateRowInTable(int row, const QSqlRecord& values) {
    // record(row) holds the pending values of the row, so the rule sees it as it will be.
    return !reddet(record(row), false) && LiveTableModel::updateRowInTable(row, values);
}
