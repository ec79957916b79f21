/*
 * Shared helpers that give every QTableView the same look and column layout. newGrid sets the
 * model before setupGrid, because setupGrid checks whether that model is a sort proxy and
 * layoutColumns looks fields up in it. Fields are located through ModelChain::fieldColumn, so they
 * resolve through proxies to the table's columns.
 */
#include "GridSetup.h"

#include "ModelChain.h"

#include <QHeaderView>
#include <QSortFilterProxyModel>
#include <QTableView>
#include <QVBoxLayout>

void setupGrid(QTableView* grid, bool readOnly) {
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setAlternatingRowColors(true);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setVisible(false);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setStretchLastSection(true);
    setGridEditable(grid, !readOnly);
    // Sorting is offered only when the model is a QSortFilterProxyModel.
    if (qobject_cast<QSortFilterProxyModel*>(grid->model())) {
        // No indicator at first, so that enabling sorting keeps the table's own order.
        grid->horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
        grid->setSortingEnabled(true);
    }
}

void setGridEditable(QTableView* grid, bool editable) {
    grid->setEditTriggers(editable ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                         QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked
                                   : QAbstractItemView::NoEditTriggers);
}

void layoutColumns(QTableView* grid, const QList<GridColumn>& columns) {
    QAbstractItemModel* model = grid->model();
    QHeaderView* h = grid->horizontalHeader();
    // Every column is hidden first, so any column not listed stays hidden.
    for (int c = 0; c < model->columnCount(); ++c) grid->setColumnHidden(c, true);
    int target = 0;
    for (const GridColumn& k : columns) {
        const int c = ModelChain::fieldColumn(model, QString::fromLatin1(k.field));
        // An absent field is skipped and takes no position.
        if (c < 0) continue;
        // The field name is stored on the header under ModelChain::FieldNameRole next to the shown
        // title.
        model->setHeaderData(c, Qt::Horizontal, QString::fromLatin1(k.field), ModelChain::FieldNameRole);
        model->setHeaderData(c, Qt::Horizontal, k.title);
        grid->setColumnHidden(c, false);
        // target counts only fields that were found: for {A, missing, B}, A moves to visual
        // position 0 and B to 1.
        h->moveSection(h->visualIndex(c), target++);
        // A width of 0 leaves the column's current width.
        if (k.width > 0) grid->setColumnWidth(c, k.width);
    }
}

QTableView* newGrid(QWidget* parent, QAbstractItemModel* model, const QList<GridColumn>& columns, bool readOnly) {
    auto* g = new QTableView(parent);
    g->setModel(model);
    setupGrid(g, readOnly);
    layoutColumns(g, columns);
    return g;
}

void setFieldDelegate(QTableView* grid, const char* field, QAbstractItemDelegate* delegate) {
    const int k = ModelChain::fieldColumn(grid->model(), QString::fromLatin1(field));
    if (k >= 0) grid->setItemDelegateForColumn(k, delegate);
}

void goToFirstRow(QTableView* grid) {
    QAbstractItemModel* m = grid->model();
    if (!m || m->rowCount() == 0) return;
    int c = 0;
    while (c < m->columnCount() - 1 && grid->isColumnHidden(c)) ++c;
    grid->setCurrentIndex(m->index(0, c));
}

QWidget* gridPanel(QWidget* parent, QWidget* bar, QWidget* grid) {
    auto* w = new QWidget(parent);
    auto* l = new QVBoxLayout(w);
    // No margins and 2 px spacing, so the bar sits tight on its grid.
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(2);
    l->addWidget(bar);
    l->addWidget(grid);
    return w;
}
