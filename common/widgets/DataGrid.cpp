/*
 * Wraps a table model in a GridFilterProxy shown by a QTableView, with a yellow bar above it for
 * the user's filter and a right-click menu. The proxy gets its cell text from shownText, which
 * uses the column's delegate, so filtering works on what the user sees. The proxy's
 * userFilterChanged signal drives showFilter, which toggles the bar and builds its text.
 * fitFilterText then elides that text on every resize. openFilterBuilder round-trips the filter
 * through FilterBuilderDialog, using the columns from visibleColumns.
 */
#include "DataGrid.h"

#include "FocusKeeper.h"
#include "GridFilterProxy.h"
#include "LookupDelegate.h"
#include "ModelChain.h"
#include "XlsxExport.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

DataGrid::DataGrid(QAbstractItemModel* table, QWidget* parent, bool readOnly) : QWidget(parent) {
    m_proxy = new GridFilterProxy(this);
    m_proxy->setSourceModel(table);
    // The callback captures this; the proxy is a child of the grid, so it never outlives it.
    m_proxy->setCellText([this](const QModelIndex& i) { return shownText(i); });
    m_view = new QTableView(this);
    m_view->setModel(m_proxy);
    setupGrid(m_view, readOnly);
    FocusKeeper::install(m_view);
    m_view->setContextMenuPolicy(Qt::CustomContextMenu);
    // With a custom policy the view emits the click position in viewport coordinates, and
    // contextMenu maps those to the screen.
    connect(m_view, &QWidget::customContextMenuRequested, this, &DataGrid::contextMenu);

    m_filterBar = new QWidget(this);
    m_filterBar->setObjectName(QStringLiteral("filtreCubugu"));
    // Without autoFillBackground the palette's Window colour would not be painted behind the bar.
    m_filterBar->setAutoFillBackground(true);
    QPalette p = m_filterBar->palette();
    p.setColor(QPalette::Window, QColor(0xff, 0xf4, 0xcc));
    m_filterBar->setPalette(p);
    auto* bar = new QHBoxLayout(m_filterBar);
    bar->setContentsMargins(6, 2, 2, 2);
    m_removeFilter = new QToolButton(m_filterBar);
    m_removeFilter->setText(QStringLiteral("✕"));
    m_removeFilter->setToolTip(QStringLiteral("Filtreyi Kaldır"));
    m_removeFilter->setAutoRaise(true);
    m_removeFilter->setObjectName(QStringLiteral("filtreyiKaldir"));
    connect(m_removeFilter, &QToolButton::clicked, this, &DataGrid::clearUserFilter);
    m_filterText = new QLabel(m_filterBar);
    m_filterText->setMinimumWidth(50);
    m_filterText->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* edit = new QToolButton(m_filterBar);
    edit->setText(QStringLiteral("Değiştir…"));
    edit->setAutoRaise(true);
    connect(edit, &QToolButton::clicked, this, &DataGrid::openFilterBuilder);
    bar->addWidget(m_removeFilter);
    bar->addWidget(m_filterText, 1);
    bar->addWidget(edit);
    // Stays hidden until showFilter sees a non-empty user filter.
    m_filterBar->hide();

    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(m_filterBar);
    lay->addWidget(m_view);
    connect(m_proxy, &GridFilterProxy::userFilterChanged, this, &DataGrid::showFilter);
}

void DataGrid::setColumns(const QList<GridColumn>& columns) { layoutColumns(m_view, columns); }

void DataGrid::setFieldDelegate(const char* field, QAbstractItemDelegate* delegate) {
    ::setFieldDelegate(m_view, field, delegate);
    // The set is rebuilt over all columns on each call, so earlier lookup columns keep sorting by
    // text when another delegate is added. Only LookupDelegate columns are included.
    QSet<int> byText;
    for (int c = 0; c < m_proxy->columnCount(); ++c)
        if (qobject_cast<LookupDelegate*>(m_view->itemDelegateForColumn(c))) byText << c;
    m_proxy->setSortByShownText(byText);
}

void DataGrid::setReadOnlyFields(const QStringList& fields) {
    QSet<int> columns;
    for (const QString& f : fields) {
        // Field names the model lacks give -1 and are skipped. The new set replaces any earlier
        // one.
        const int c = ModelChain::fieldColumn(m_proxy, f);
        if (c >= 0) columns << c;
    }
    m_proxy->setReadOnlyColumns(columns);
}

void DataGrid::setEditable(bool editable) { setGridEditable(m_view, editable); }

int DataGrid::currentRow() const { return ModelChain::currentRow(m_view); }

bool DataGrid::setCurrentRow(int row) { return ModelChain::setCurrentRow(m_view, row); }

QString DataGrid::shownText(const QModelIndex& tableIndex) const {
    auto* d = qobject_cast<QStyledItemDelegate*>(m_view->itemDelegateForColumn(tableIndex.column()));
    // Falls back to the view's default delegate when the column has none of its own.
    if (!d) d = qobject_cast<QStyledItemDelegate*>(m_view->itemDelegate());
    const QVariant v = tableIndex.data(Qt::DisplayRole);
    // NULL always shows as an empty string; without a styled delegate the value's plain toString
    // is used.
    if (!d || v.isNull()) return v.isNull() ? QString() : v.toString();
    return d->displayText(v, locale());
}

QList<FilterBuilderDialog::Column> DataGrid::visibleColumns() const {
    QList<FilterBuilderDialog::Column> list;
    const QHeaderView* h = m_view->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        // Walks visual positions and maps each to its logical column, so the list follows any
        // column order the user dragged. Hidden columns are left out.
        const int c = h->logicalIndex(v);
        if (!m_view->isColumnHidden(c)) list << qMakePair(c, m_proxy->headerData(c, Qt::Horizontal).toString().trimmed());
    }
    return list;
}

bool DataGrid::openFilterBuilder() {
    // The dialog opens on the current filter; Cancel leaves that filter untouched and returns
    // false.
    FilterBuilderDialog d(visibleColumns(), m_proxy->userFilter(), this);
    if (d.exec() != QDialog::Accepted) return false;
    m_proxy->setUserFilter(d.filter());
    return true;
}

void DataGrid::clearUserFilter() { m_proxy->clearUserFilter(); }

bool DataGrid::exportToExcel() { return offerXlsxExport(this, m_view); }

void DataGrid::showFilter() {
    const UserFilter& f = m_proxy->userFilter();
    m_filterBar->setVisible(!f.isEmpty());
    // f.text turns column numbers into titles through this lambda; an empty filter gives an empty
    // line and hides the bar.
    m_filterLine = f.isEmpty() ? QString() : QStringLiteral("Filtre: ") + f.text([this](int c) {
        return m_proxy->headerData(c, Qt::Horizontal).toString().trimmed();
    });
    m_filterText->setToolTip(m_filterLine);
    fitFilterText();
}

void DataGrid::fitFilterText() {
    // A long filter is cut with "…" to the bar's width; its tooltip holds it whole.
    m_filterText->setText(m_filterText->fontMetrics().elidedText(m_filterLine, Qt::ElideRight,
                                                                 qMax(50, m_filterText->width())));
}

void DataGrid::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // The label's width changes with the grid, so the text is elided again.
    fitFilterText();
}

void DataGrid::addContextAction(QAction* action) { m_screenActions << action; }

void DataGrid::contextMenu(const QPoint& at) {
    QMenu menu(this);
    // The screen's actions come first, followed by a separator; the menu does not take ownership
    // of them.
    if (!m_screenActions.isEmpty()) {
        menu.addActions(m_screenActions);
        menu.addSeparator();
    }
    menu.addAction(QStringLiteral("Filtrele..."), this, &DataGrid::openFilterBuilder);
    QAction* remove = menu.addAction(QStringLiteral("Filtreyi Kaldır"), this, &DataGrid::clearUserFilter);
    // "Filtreyi Kaldır" is disabled when there is no user filter. "Excel'e Aktar" is disabled when
    // the proxy shows no rows, which also covers a filter that hides every row.
    remove->setEnabled(!m_proxy->userFilter().isEmpty());
    menu.addSeparator();
    QAction* excel = menu.addAction(QStringLiteral("Excel'e Aktar"), this, &DataGrid::exportToExcel);
    excel->setEnabled(m_proxy->rowCount() > 0);
    menu.exec(m_view->viewport()->mapToGlobal(at));
}
