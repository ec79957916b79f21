#pragma once
#include "FilterBuilderDialog.h"
#include "GridSetup.h"

#include <QWidget>

class GridFilterProxy;
class QAction;
class QAbstractItemDelegate;
class QAbstractItemModel;
class QLabel;
class QTableView;
class QToolButton;

// The grid a screen drops in: its table shown through a GridFilterProxy (click a title to sort),
// the user's free filter ("Filtrele", FilterBuilderDialog) shown in a bar above the grid and
// removable with one click, and a context menu with "Filtrele...", "Filtreyi Kaldır" and
// "Excel'e Aktar".
//
//   auto* grid = new DataGrid(model, this);                 // model: a LiveTableModel or any table
//   grid->setColumns({{"KartNo", "Kart No", 90}, {"Adi", "Adı", 130}});
//   grid->setFieldDelegate("CihazID", LookupDelegate::lookup(grid, terminals, "CihazNo", "Adi"));
//   nav->attach(grid->view());                              // rows are the table's rows
//   connect(filterButton, &QPushButton::clicked, grid, &DataGrid::openFilterBuilder);
//
// The screen's own filters go to proxy()->setGroups(); they and the user's filter apply together.
class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QAbstractItemModel* table, QWidget* parent = nullptr, bool readOnly = false);

    QTableView* view() const { return m_view; }
    GridFilterProxy* proxy() const { return m_proxy; }
    void setColumns(const QList<GridColumn>& columns);
    // Looked-up columns filter and sort by the names they show.
    void setFieldDelegate(const char* field, QAbstractItemDelegate* delegate);
    void setReadOnlyFields(const QStringList& fields);   // shown, never edited here
    void setEditable(bool editable);                      // e.g. by the user's rights
    int currentRow() const;           // table row, -1 when none
    bool setCurrentRow(int row);
    // The text the grid shows for a cell of the table (its delegate's text).
    QString shownText(const QModelIndex& tableIndex) const;
    // Visible columns in shown order, with their titles (the filter builder's choice).
    QList<FilterBuilderDialog::Column> visibleColumns() const;

    QLabel* filterText() const { return m_filterText; }
    QString filterLine() const { return m_filterLine; }   // the whole text of the bar
    QWidget* filterBar() const { return m_filterBar; }

    // A screen's own entry in the grid's popup, above the filter and export entries.
    void addContextAction(QAction* action);

public slots:
    bool openFilterBuilder();   // "Filtrele": true when the user applied a filter
    void clearUserFilter();     // "Filtreyi Kaldır"
    bool exportToExcel();       // "Excel'e Aktar"

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    void showFilter();
    void fitFilterText();
    QString m_filterLine;
    void contextMenu(const QPoint& at);
    GridFilterProxy* m_proxy;
    QTableView* m_view;
    QWidget* m_filterBar;
    QLabel* m_filterText;
    QToolButton* m_removeFilter;
    QList<QAction*> m_screenActions;
};
