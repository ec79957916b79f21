/*
 * Implements the terminal proxy: a row passes only if its terminal-number column holds a listed
 * number (every row when the list is empty or no column is set), and listed columns lose
 * editability.
 */
#include "PanelModelleri.h"


CihazProxy::CihazProxy(QList<int> cihazlar, QObject* parent)
    : QSortFilterProxyModel(parent), m_cihazlar(std::move(cihazlar)) {}

Qt::ItemFlags CihazProxy::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    if (m_saltOkunur.contains(index.column())) f &= ~Qt::ItemIsEditable;
    return f;
}

bool CihazProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    if (m_cihazlar.isEmpty() || m_cihazNoKolonu < 0) return true;
    const int no = sourceModel()->index(sourceRow, m_cihazNoKolonu, sourceParent).data().toInt();
    return m_cihazlar.contains(no);
}
