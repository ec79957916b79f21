/*
 * Walks a stack of QAbstractProxyModel layers down to the bottom model and back up, so that
 * callers work with rows of that bottom model whatever sorts or filters it. The current-row
 * helpers combine both directions with a view.
 */
#include "ModelChain.h"

#include <QAbstractItemView>
#include <QAbstractProxyModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QTableView>

namespace ModelChain {

QAbstractItemModel* bottom(QAbstractItemModel* model) {
    while (auto* p = qobject_cast<QAbstractProxyModel*>(model)) model = p->sourceModel();
    return model;
}

QSqlTableModel* table(QAbstractItemModel* model) { return qobject_cast<QSqlTableModel*>(bottom(model)); }

QModelIndex toBottom(const QModelIndex& index) {
    QModelIndex i = index;
    while (auto* p = qobject_cast<const QAbstractProxyModel*>(i.model())) i = p->mapToSource(i);
    return i;
}

QModelIndex fromBottom(QAbstractItemModel* top, const QModelIndex& index) {
    if (!index.isValid() || !top) return {};
    if (top == index.model()) return index;
    auto* p = qobject_cast<QAbstractProxyModel*>(top);
    if (!p) return {};
    // Recursion reaches the bottom first and maps upward on the way back; a row filtered out at
    // any level yields an invalid index.
    const QModelIndex below = fromBottom(p->sourceModel(), index);
    return below.isValid() ? p->mapFromSource(below) : QModelIndex();
}

int fieldColumn(QAbstractItemModel* model, const QString& field) {
    QAbstractItemModel* m = bottom(model);
    if (!m) return -1;
    if (auto* sql = qobject_cast<QSqlQueryModel*>(m)) {
        const int i = sql->record().indexOf(field);
        if (i >= 0) return i;
    }
    // Other models: the field name that layoutColumns() keeps beside the title, else the title.
    for (int role : {int(FieldNameRole), int(Qt::DisplayRole)})
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->headerData(c, Qt::Horizontal, role).toString().compare(field, Qt::CaseInsensitive) == 0) return c;
    return -1;
}

int currentRow(const QAbstractItemView* view) {
    if (!view) return -1;
    const QModelIndex i = toBottom(view->currentIndex());
    return i.isValid() ? i.row() : -1;
}

bool setCurrentRow(QAbstractItemView* view, int row) {
    QAbstractItemModel* b = bottom(view->model());
    if (!b || row < 0 || row >= b->rowCount()) return false;
    int c = 0;
    if (auto* t = qobject_cast<QTableView*>(view))
        while (c < b->columnCount() - 1 && t->isColumnHidden(c)) ++c;
    const QModelIndex i = fromBottom(view->model(), b->index(row, c));
    if (!i.isValid()) return false;
    view->setCurrentIndex(i);
    return true;
}

} // namespace ModelChain
