#pragma once
#include <QModelIndex>
#include <QString>

class QAbstractItemModel;
class QAbstractItemView;
class QSqlTableModel;

// A grid often shows its table through sort and filter proxies. These helpers walk that chain
// so that screens, the navigator and the binder always speak of rows of the table itself.
// The proxies of this toolkit keep the columns of their source, so a column number is the same
// at every level.
namespace ModelChain {

// Header role under which layoutColumns() keeps a column's field name for models without a
// record (QStandardItemModel), so fields are still found after the titles changed.
constexpr int FieldNameRole = Qt::UserRole + 40;

QAbstractItemModel* bottom(QAbstractItemModel* model);     // the model under every proxy
QSqlTableModel* table(QAbstractItemModel* model);           // bottom() as a table model, or nullptr
QModelIndex toBottom(const QModelIndex& index);             // a shown index -> the table's index
QModelIndex fromBottom(QAbstractItemModel* top, const QModelIndex& index);   // invalid when filtered out
// Column of a field (case-insensitive) of the table under the proxies; -1 when absent.
int fieldColumn(QAbstractItemModel* model, const QString& field);
// The table row of the view's current index, -1 when none.
int currentRow(const QAbstractItemView* view);
// Makes a table row current in the view (first visible column); false when it is not shown.
bool setCurrentRow(QAbstractItemView* view, int row);

} // namespace ModelChain
