#pragma once
#include "UserFilter.h"
#include "core/AlanFiltresi.h"

#include <QList>
#include <QSet>
#include <QSortFilterProxyModel>
#include <QString>
#include <functional>

// In-memory filter and sort of a grid. Two filters apply together: the screen's own (set in
// code, below) and the user's free filter built in the filter builder (UserFilter.h). A new row
// not yet posted is always shown. Clicking a column title sorts (dates and numbers as such, texts
// in Turkish order; columns marked with setSortByShownText by what the grid shows, e.g. names
// of looked-up ids).
//
// The screen's filter: the top level joins groups with AND, each group joins its
// conditions with OR. LIKE takes "%" (any run) and "_" (one character) and compares without
// regard to letter case by the Turkish rules (I/ı and İ/i are pairs). Equal compares the texts
// Turkish case-insensitively; >= and <= compare numbers as numbers when both sides are numeric
// and texts otherwise.
struct FilterCondition {
    enum Op { Equal, GreaterOrEqual, LessOrEqual, Like };
    int column = -1;   // source model column
    Op op = Equal;
    QString value;
};
using FilterGroup = QList<FilterCondition>;   // OR of its conditions

class GridFilterProxy : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridFilterProxy(QObject* parent = nullptr);

    // Column of a field of the source model (QSqlQueryModel record name, case-insensitive), or
    // of a header text; -1 when absent.
    int columnOf(const QString& fieldName) const;

    void clear();                                  // no groups, filter off
    void addGroup(const FilterGroup& group);       // ANDed with the others
    void setGroups(const QList<FilterGroup>& groups);
    const QList<FilterGroup>& groups() const { return m_groups; }
    void setActive(bool on);                       // off: every row passes
    // The screen's filter as core logic describes it, by field names (replaces the groups).
    void setFieldFilter(const AlanFiltresi& filter);
    bool isActive() const { return m_active; }

    // The user's free filter; changed() follows every change (the filter bar shows it).
    void setUserFilter(const UserFilter& filter);
    void clearUserFilter() { setUserFilter({}); }
    const UserFilter& userFilter() const { return m_user; }
    // How a cell reads for the user's filter and for sorting by shown text (source index -> text).
    // Default: the stored value as text.
    using CellText = std::function<QString(const QModelIndex& sourceIndex)>;
    void setCellText(CellText cellText);
    QString cellText(const QModelIndex& sourceIndex) const;
    void setSortByShownText(const QSet<int>& columns) { m_byShownText = columns; }
    // Columns shown but never edited in this grid (e.g. values another program writes).
    void setReadOnlyColumns(const QSet<int>& columns) { m_readOnly = columns; }
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Turkish lower-case form used for every comparison.
    static QString turkishFold(const QString& s);
    static bool likeMatch(const QString& text, const QString& pattern);
    static bool conditionMatches(const QString& cell, const FilterCondition& c);

signals:
    void userFilterChanged();

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    bool screenFilterAccepts(int sourceRow, const QModelIndex& sourceParent) const;
    UserFilter m_user;
    CellText m_cellText;
    QSet<int> m_byShownText;
    QSet<int> m_readOnly;
    QList<FilterGroup> m_groups;
    bool m_active = false;
};
