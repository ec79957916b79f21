#pragma once
#include <QList>
#include <QSortFilterProxyModel>
#include <QString>

// In-memory filter of a grid: the top level joins groups with AND, each group joins its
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
    bool isActive() const { return m_active; }

    // Turkish lower-case form used for every comparison.
    static QString turkishFold(const QString& s);
    static bool likeMatch(const QString& text, const QString& pattern);
    static bool conditionMatches(const QString& cell, const FilterCondition& c);

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    QList<FilterGroup> m_groups;
    bool m_active = false;
};
