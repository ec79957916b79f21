#pragma once
#include <QList>
#include <QString>

class QAbstractItemDelegate;
class QAbstractItemModel;
class QTableView;
class QWidget;

// Grid set-up and column layout shared by every screen.
//
//   QTableView* grid = newGrid(this, proxyOrModel, {{"KartNo", "Kart No", 90}, {"Adi", "Adı", 130}});
//   setFieldDelegate(grid, "Aktif", new CheckBoxDelegate(grid));
//
// (DataGrid.h wraps this with a filter proxy, the filter bar and "Excel'e Aktar"; prefer it.)
struct GridColumn {
    const char* field;   // field of the table under the grid's proxies
    QString title;
    int width = 0;       // 0: automatic
};

// The look of every grid: whole rows selected one at a time, alternating colours, compact rows
// without row numbers, last column stretched. Editable grids edit on double-click, F2 or typing.
// When the grid's model is a sort proxy, clicking a column title sorts by it (click again:
// descending); the table's own order holds until the first click. Call after setModel().
void setupGrid(QTableView* grid, bool readOnly = false);
// Turns cell editing on or off (e.g. by the user's rights); setupGrid() did the same at start.
void setGridEditable(QTableView* grid, bool editable);
// Shows the given fields in this order with their titles (and widths) and hides every other column.
void layoutColumns(QTableView* grid, const QList<GridColumn>& columns);
// A grid over model, set up and laid out.
QTableView* newGrid(QWidget* parent, QAbstractItemModel* model, const QList<GridColumn>& columns,
                    bool readOnly = false);
// Shows (and edits) a field through a delegate; nothing when the field is absent.
void setFieldDelegate(QTableView* grid, const char* field, QAbstractItemDelegate* delegate);
// Focuses the first row (nothing when the grid is empty).
void goToFirstRow(QTableView* grid);
// A navigator (or any bar) above its grid, as one panel without margins.
QWidget* gridPanel(QWidget* parent, QWidget* bar, QWidget* grid);
