#pragma once
#include <QList>
#include <QSortFilterProxyModel>

// The terminal grid over access_cihazlar: only the panel's selected terminals (all when none
// were named), and the columns the panel must not change are read-only.
class CihazProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit CihazProxy(QList<int> cihazlar, QObject* parent = nullptr);
    void setSaltOkunur(QList<int> kolonlar) { m_saltOkunur = std::move(kolonlar); }
    void setCihazNoKolonu(int kolon) { m_cihazNoKolonu = kolon; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QList<int> m_cihazlar;
    QList<int> m_saltOkunur;
    int m_cihazNoKolonu = -1;
};

#include <QTableView>

// A grid that tells whether one of its cells is being edited right now.
class DuzenlenenGrid : public QTableView {
    Q_OBJECT
public:
    using QTableView::QTableView;
    bool duzenleniyor() const { return state() == QAbstractItemView::EditingState; }
};
