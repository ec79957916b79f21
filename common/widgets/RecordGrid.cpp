/*
 * Sets up grids over SQL tables: one function configures a view, one builds a table model, and one
 * turns field names into the column numbers the first expects.
 */
#include "RecordGrid.h"

#include <QHeaderView>
#include <QSqlTableModel>
#include <QStringList>
#include <QTableView>

void setupRecordGrid(QTableView* view, QAbstractItemModel* model, const QList<int>& visibleColumns, bool editable) {
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    if (!editable) view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only columns that exist now are hidden; a column the model gains later is shown.
    for (int c = 0; c < model->columnCount(); ++c) view->setColumnHidden(c, !visibleColumns.contains(c));
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->setDefaultSectionSize(22);
}

QSqlTableModel* makeLiveTable(QObject* parent, const QSqlDatabase& db, const QString& table, const QString& sortField,
                              const QList<QPair<QString, QString>>& captions) {
    auto* m = new QSqlTableModel(parent, db);
    m->setTable(table);
    // OnRowChange writes a row's edits when another row becomes current; the model is returned
    // unread, so the caller must select it.
    m->setEditStrategy(QSqlTableModel::OnRowChange);
    m->setSort(m->fieldIndex(sortField), Qt::AscendingOrder);
    for (const auto& c : captions) {
        const int i = m->fieldIndex(c.first);
        if (i >= 0) m->setHeaderData(i, Qt::Horizontal, c.second);
    }
    return m;
}

QList<int> fieldColumns(const QSqlTableModel* model, const QStringList& fields) {
    QList<int> list;
    for (const QString& f : fields) {
        const int i = model->fieldIndex(f);
        // Unknown fields are dropped, and the given order is kept.
        if (i >= 0) list << i;
    }
    return list;
}
