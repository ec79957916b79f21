/*
 * A QSqlTableModel that writes each row on row change. A new row is primed with column defaults
 * and fixed master values, and every insert, update and delete is recorded through IslemKaydi. A
 * failed record only warns, because the change itself stays written. The setData, removeRows,
 * select and submit overrides post pending changes first, or hold them, so Qt neither drops nor
 * posts them behind the user's back.
 */
#include "LiveTableModel.h"

#include "MessageBoxes.h"
#include "core/Db.h"
#include "core/IslemKaydi.h"
#include "core/QuotedIdentifier.h"
#include "core/SutunVarsayilanlari.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlRecord>

LiveTableModel::LiveTableModel(Db& db, const QString& table, QObject* parent)
    : QSqlTableModel(parent, db.database()), m_db(db) {
    setTable(table);
    setEditStrategy(QSqlTableModel::OnRowChange);
    // m_defaults is read with lower-case field names (see prime()).
    sutunVarsayilanlari(db, table, &m_defaults);   // without them a new row simply starts empty
    // primeInsert hands over the new row's record by reference, so prime() can fill it before the
    // row appears.
    connect(this, &QSqlTableModel::primeInsert, this, [this](int, QSqlRecord& r) { prime(r); });
}

QString LiveTableModel::keyField() const {
    return primaryKey().count() > 0 ? primaryKey().fieldName(0) : QStringLiteral("id");
}

// The key column is skipped so the server numbers it. Defaults come first, then m_fixed overrides
// them, such as the master id. setGenerated(true) puts each set column into the INSERT.
void LiveTableModel::prime(QSqlRecord& r) const {
    const QString key = keyField();
    auto set = [&](int k, const QVariant& v) {
        r.setValue(k, v);
        r.setGenerated(k, true);
    };
    for (int k = 0; k < r.count(); ++k) {
        const QString name = r.fieldName(k);
        if (name.compare(key, Qt::CaseInsensitive) == 0) continue;
        const auto d = m_defaults.constFind(name.toLower());
        if (d != m_defaults.constEnd()) set(k, *d);
    }
    for (auto it = m_fixed.cbegin(); it != m_fixed.cend(); ++it) {
        const int k = r.indexOf(it.key());
        if (k >= 0) set(k, it.value());
    }
}

bool LiveTableModel::insertRowIntoTable(const QSqlRecord& values) {
    bool ok = false;
    bool anyGenerated = false;
    // anyGenerated tells whether the INSERT would name any column at all.
    for (int k = 0; k < values.count() && !anyGenerated; ++k) anyGenerated = values.isGenerated(k);
    const int k = values.indexOf(keyField());
    if (anyGenerated || k < 0) {
        ok = QSqlTableModel::insertRowIntoTable(values);
    } else {
        // A row whose every column is left to the server: name the key alone (as NULL) so the
        // statement has a column; the server numbers it.
        QSqlRecord r = values;
        r.setNull(k);
        r.setGenerated(k, true);
        ok = QSqlTableModel::insertRowIntoTable(r);
    }
    if (!ok) return false;
    // A key the row carried itself, otherwise the one the server numbered.
    const QVariant key = k >= 0 && values.isGenerated(k) && !values.isNull(k)
                             ? values.value(k)
                             : m_db.scalar(QStringLiteral("select last_insert_id()"));
    // For a new row the audit trace is made after the insert; update and delete make theirs before
    // the statement.
    IslemKaydi::Iz iz = IslemKaydi::yeniSatirIzi(m_db, tableName(), keyField());
    QString error;
    // An audit failure warns but never fails the insert, which is already written.
    auditResult(iz.kaydet({key}, &error), error);
    return true;
}

// primaryValues() gives the key as stored, before pending edits. Without a primary index it falls
// back to the record's key field.
QVariant LiveTableModel::keyValue(int row) const {
    const QSqlRecord stored = primaryValues(row);
    if (!stored.isEmpty()) return stored.value(0);
    return record(row).value(keyField());
}

bool LiveTableModel::updateRowInTable(int row, const QSqlRecord& values) {
    const QVariant key = keyValue(row);
    IslemKaydi::Iz iz = IslemKaydi::satirIzi(m_db, tableName(), key, keyField());
    if (!QSqlTableModel::updateRowInTable(row, values)) return false;
    const int k = values.indexOf(keyField());
    QString error;
    // When the update changed the key, the audit gets the new key.
    auditResult(iz.kaydet({k >= 0 && values.isGenerated(k) ? values.value(k) : key}, &error), error);
    return true;
}

bool LiveTableModel::deleteRowFromTable(int row) {
    IslemKaydi::Iz iz = IslemKaydi::satirIzi(m_db, tableName(), keyValue(row), keyField());
    if (!QSqlTableModel::deleteRowFromTable(row)) return false;
    QString error;
    auditResult(iz.kaydet(&error), error);
    return true;
}

void LiveTableModel::auditResult(bool recorded, const QString& error) {
    if (!recorded)
        MessageBoxes::warning(nullptr, QString::fromUtf8(MessageBoxes::ConfirmCaption),
                              QStringLiteral("Değişiklik kaydedildi, ancak işlem kaydına yazılamadı: %1").arg(error));
}

// The master value is stored in m_fixed, so new rows carry it, and it also becomes the filter. A
// field the table lacks gets "1=0", which shows no rows. Example: field KartId and id 42 filter on
// the quoted KartId=42. setFilter takes effect on the next select.
void LiveTableModel::setMaster(const QString& field, qint64 id) {
    m_fixed.insert(field, id);
    setFilter(fieldIndex(field) < 0 ? QStringLiteral("1=0")
                                    : QStringLiteral("%1=%2").arg(quotedIdentifier(record().fieldName(fieldIndex(field)))).arg(id));
}

// Pending changes are posted first; a refused post gives -1. The new row is appended, so its index
// is the old row count.
int LiveTableModel::insertPending() {
    if (isDirty() && !post()) return -1;
    const int row = rowCount();
    return insertRow(row) ? row : -1;
}

bool LiveTableModel::isPendingInsert(int row) const {
    return row >= 0 && row < rowCount() && headerData(row, Qt::Vertical).toString() == QLatin1String("*");
}

int LiveTableModel::pendingInsertRow() const {
    // The scan runs from the end, where insertPending() appends.
    for (int r = rowCount() - 1; r >= 0; --r)
        if (isPendingInsert(r)) return r;
    return -1;
}

bool LiveTableModel::rowIsDirty(int row) const {
    if (row < 0 || row >= rowCount()) return false;
    // A pending insert counts as dirty even before any cell is typed in.
    if (isPendingInsert(row)) return true;
    for (int c = 0; c < columnCount(); ++c)
        if (isDirty(index(row, c))) return true;
    return false;
}

bool LiveTableModel::post() {
    // With nothing pending, true is returned without a submitAll().
    if (!isDirty()) return true;
    return submitAll();
}

void LiveTableModel::cancel() { revertAll(); }

// select() here is the override below, so pending changes are posted before re-reading.
bool LiveTableModel::reread(QWidget* screen) { return MessageBoxes::succeeded(screen, select(), lastError().text()); }

bool LiveTableModel::select() {
    // When posting fails, the re-read is refused so the pending edits are not discarded.
    if (isDirty() && !post()) return false;
    return QSqlTableModel::select();
}

// "!" marks a row pending deletion. A pending new row holds every other submit, so moving to
// another row does not post it; post() writes it.
bool LiveTableModel::submit() {
    // Only a pending new row waits; a delete (removeRow submits through here) is written at once.
    bool deleting = false;
    for (int r = 0; r < rowCount() && !deleting; ++r)
        deleting = headerData(r, Qt::Vertical).toString() == QLatin1String("!");
    if (!deleting && pendingInsertRow() >= 0) return true;
    return QSqlTableModel::submit();
}

bool LiveTableModel::removeRows(int row, int count, const QModelIndex& parent) {
    // Qt refuses to delete while another row has pending changes: post them first.
    if (isDirty() && !(count == 1 && rowIsDirty(row)) && !post()) return false;
    return QSqlTableModel::removeRows(row, count, parent);
}

bool LiveTableModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Qt would post another row's pending change here and forget it on failure: post it first,
    // and refuse the edit when the server refused that row.
    if (role == Qt::EditRole && index.isValid() && isDirty() && !rowIsDirty(index.row()) && !post()) return false;
    return QSqlTableModel::setData(index, value, role);
}

QVariant LiveTableModel::value(int row, const QString& field) const {
    const int k = fieldIndex(field);
    // An empty QVariant is returned for an out-of-range row or an unknown field.
    if (row < 0 || row >= rowCount() || k < 0) return {};
    return data(index(row, k), Qt::EditRole);
}

int LiveTableModel::findRow(const QString& field, const QVariant& v) const {
    const int k = fieldIndex(field);
    if (k < 0 || v.isNull()) return -1;
    // Values are compared as text, and the first matching row wins.
    const QString wanted = v.toString();
    for (int r = 0; r < rowCount(); ++r)
        if (data(index(r, k), Qt::EditRole).toString() == wanted) return r;
    return -1;
}

QString LiveTableModel::orderByClause() const {
    // A non-empty m_orderBy is used as given, after "ORDER BY".
    return m_orderBy.isEmpty() ? QSqlTableModel::orderByClause() : QStringLiteral("ORDER BY ") + m_orderBy;
}
