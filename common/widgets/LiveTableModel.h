#pragma once
#include <QHash>
#include <QSqlTableModel>
#include <QVariant>

class Db;
class QWidget;

// The model of every live grid over one table: a posted row is written at once, a deleted row
// deleted at once, and nothing the user typed is lost on the way.
//
//   auto* m = new LiveTableModel(db, "access_ozel_izinler", this);
//   m->setFixedValues({{"PersonelID", personId}});   // a detail grid: every new row gets these
//   m->setOrderBy("Tarihinden desc, Tarihine");        // fixed text of the screen, never user input
//   m->reread(this);                                   // first read; failures shown to the user
//
// Insert (insertPending) adds a row that exists only on the screen, filled with the table's
// column defaults and the fixed values; post() writes it (the server numbers the key, which the
// row then shows), cancel() drops it. Edits of an existing row stay pending until post() or
// until the focus leaves the row (the record navigator posts then). A re-read posts pending
// changes first; the navigator's Refresh asks the user before that (see UnsavedEdits.h).
class LiveTableModel : public QSqlTableModel {
    Q_OBJECT
public:
    LiveTableModel(Db& db, const QString& table, QObject* parent = nullptr);

    void setFixedValues(const QHash<QString, QVariant>& values) { m_fixed = values; }
    // A detail grid: only the rows whose field holds the master's id, and new rows get it
    // (no SQL text in the screen). Takes effect at the next reread(). An unknown field shows nothing.
    void setMaster(const QString& field, qint64 id);
    const QHash<QString, QVariant>& fixedValues() const { return m_fixed; }
    // Order of several columns, e.g. "Tarih desc, Saat desc" (a fixed text of the screen).
    void setOrderBy(const QString& orderBy) { m_orderBy = orderBy; }
    // Column defaults read from the server (lower-case names); empty when the lookup failed.
    const QHash<QString, QVariant>& columnDefaults() const { return m_defaults; }

    // A pending new row at the end; its row number, or -1 when refused (lastError()).
    int insertPending();
    bool isPendingInsert(int row) const;
    int pendingInsertRow() const;                       // -1 when none
    bool rowIsDirty(int row) const;
    // Writes every pending change; false with lastError() when the server refused.
    bool post();
    // Drops every pending change, a pending new row included.
    void cancel();
    // select() with the standard error display on failure.
    bool reread(QWidget* screen);

    // A re-read never drops pending changes silently: they are posted first (false when that fails).
    bool select() override;
    // Views call submit() when an editor closes; a pending new row waits for post() so that
    // Cancel can still drop it.
    bool submit() override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

    QVariant value(int row, const QString& field) const;            // invalid when out of range
    int findRow(const QString& field, const QVariant& value) const; // -1 when absent
    QString keyField() const;                                        // primary key, else "id"

protected:
    QString orderByClause() const override;
    // Every row written, changed or deleted here is recorded in the audit trail (IslemKaydi.h)
    // once the server took it; a refused change records nothing.
    bool insertRowIntoTable(const QSqlRecord& values) override;
    bool updateRowInTable(int row, const QSqlRecord& values) override;
    bool deleteRowFromTable(int row) override;

private:
    void prime(QSqlRecord& record) const;
    QVariant keyValue(int row) const;   // the stored key of a cached row
    void auditResult(bool recorded, const QString& error);   // a change that took effect but is missing from the trail is said
    Db& m_db;
    QHash<QString, QVariant> m_fixed;
    QHash<QString, QVariant> m_defaults;
    QString m_orderBy;
};
