#pragma once
#include <QList>
#include <QPair>
#include <QString>

class QAbstractItemModel;
class QObject;
class QSqlDatabase;
class QSqlTableModel;
class QTableView;

// A grid of records as every list screen shows it: whole rows selected one at a time, only the
// given columns visible, the last one stretched, compact rows. Read-only unless editable.
void setupRecordGrid(QTableView* view, QAbstractItemModel* model, const QList<int>& visibleColumns,
                     bool editable = true);

// A live table: a posted row is written at once (on row change or post), ordered by sortField,
// with the given captions for its fields (field name, caption).
QSqlTableModel* makeLiveTable(QObject* parent, const QSqlDatabase& db, const QString& table, const QString& sortField,
                              const QList<QPair<QString, QString>>& captions);
// Columns of the fields in a model (fields missing from the table are left out).
QList<int> fieldColumns(const QSqlTableModel* model, const QStringList& fields);
