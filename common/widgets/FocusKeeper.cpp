/*
 * Keeps a view on the same record across a reset of its table model. Before the reset it stores
 * the current row and that row's key value; after the reset it selects the row whose key reads the
 * same, else the old row number clamped into range. The keeper is a child of its view, and
 * install() returns the view's existing direct-child keeper instead of making a second one.
 */
#include "FocusKeeper.h"

#include "ModelChain.h"

#include <QAbstractItemView>
#include <QSqlIndex>
#include <QSqlTableModel>

FocusKeeper* FocusKeeper::install(QAbstractItemView* view, const QString& keyField) {
    if (auto* k = view->findChild<FocusKeeper*>(QString(), Qt::FindDirectChildrenOnly)) return k;
    return new FocusKeeper(view, keyField);
}

FocusKeeper::FocusKeeper(QAbstractItemView* view, const QString& keyField)
    : QObject(view), m_view(view), m_table(ModelChain::bottom(view->model())), m_keyField(keyField) {
    if (m_keyField.isEmpty()) {
        auto* t = qobject_cast<QSqlTableModel*>(m_table.data());
        // Without a given key field, the table model's first primary-key field is used; a
        // non-table model or one without a primary key falls back to "id".
        m_keyField = t && t->primaryKey().count() > 0 ? t->primaryKey().fieldName(0) : QStringLiteral("id");
    }
    // Without a model there are no connections, so the keeper does nothing.
    if (!m_table) return;
    connect(m_table, &QAbstractItemModel::modelAboutToBeReset, this, &FocusKeeper::remember);
    connect(m_table, &QAbstractItemModel::modelReset, this, &FocusKeeper::restore);
}

int FocusKeeper::keyColumn() const { return ModelChain::fieldColumn(m_table, m_keyField); }

QVariant FocusKeeper::keyOf(int row) const {
    const int c = keyColumn();
    if (row < 0 || c < 0) return {};
    return m_table->index(row, c).data(Qt::EditRole);
}

int FocusKeeper::rowOfKey(const QVariant& key) const {
    const int c = keyColumn();
    if (c < 0 || key.isNull()) return -1;
    const QString wanted = key.toString();
    // A linear scan that compares as text, so a key read as 5 matches "5"; the first matching row
    // wins.
    for (int r = 0; r < m_table->rowCount(); ++r)
        if (m_table->index(r, c).data(Qt::EditRole).toString() == wanted) return r;
    return -1;
}

void FocusKeeper::remember() {
    m_row = ModelChain::currentRow(m_view);
    m_key = keyOf(m_row);
}

void FocusKeeper::restore() {
    // A negative m_row means no row was current before the reset, so nothing is selected; an empty
    // table has nothing to select.
    if (m_row < 0 || m_table->rowCount() == 0) return;
    int r = rowOfKey(m_key);
    // When the key is gone, the old row number is clamped: old row 12 in a table now 8 rows long
    // gives row 7.
    if (r < 0) r = qBound(0, m_row, m_table->rowCount() - 1);
    ModelChain::setCurrentRow(m_view, r);
}
