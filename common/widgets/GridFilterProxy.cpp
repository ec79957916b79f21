/*
 * Filters and sorts a grid's rows in memory. filterAcceptsRow first passes any pending new row,
 * then applies the screen's groups (screenFilterAccepts), then the user's filter. The static
 * helpers turkishFold, likeMatch and conditionMatches do the text work and need no instance.
 * cellText supplies the shown text both to the user's filter and to sorting of the m_byShownText
 * columns.
 */
#include "GridFilterProxy.h"

#include "ModelChain.h"
#include "TurkceArayuz.h"

#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>

GridFilterProxy::GridFilterProxy(QObject* parent) : QSortFilterProxyModel(parent) {}

// Gives -1 while no source model is set.
int GridFilterProxy::columnOf(const QString& fieldName) const {
    return sourceModel() ? ModelChain::fieldColumn(sourceModel(), fieldName) : -1;
}


void GridFilterProxy::clear() {
    m_groups.clear();
    m_active = false;
    invalidateFilter();
}

void GridFilterProxy::addGroup(const FilterGroup& group) {
    m_groups << group;
    invalidateFilter();
}

void GridFilterProxy::setGroups(const QList<FilterGroup>& groups) {
    m_groups = groups;
    invalidateFilter();
}

// ops maps the islem values 0..3 to Equal, >=, <= and LIKE in that order. A field columnOf cannot
// find gives column -1, which screenFilterAccepts skips.
void GridFilterProxy::setFieldFilter(const AlanFiltresi& filter) {
    static const FilterCondition::Op ops[] = {FilterCondition::Equal, FilterCondition::GreaterOrEqual,
                                              FilterCondition::LessOrEqual, FilterCondition::Like};
    QList<FilterGroup> groups;
    for (const AlanKosulGrubu& g : filter.gruplar) {
        FilterGroup group;
        for (const AlanKosulu& k : g) group << FilterCondition{columnOf(k.alan), ops[k.islem], k.deger};
        groups << group;
    }
    m_groups = groups;
    // setActive() re-runs the filter, so the new groups take effect here.
    setActive(filter.etkin);
}

void GridFilterProxy::setActive(bool on) {
    m_active = on;
    invalidateFilter();
}

QString GridFilterProxy::turkishFold(const QString& s) {
    QString out = s;
    for (QChar& ch : out) {
        if (ch == QChar(0x0130)) ch = QLatin1Char('i');          // İ -> i
        else if (ch == QLatin1Char('I')) ch = QChar(0x0131);     // I -> ı
    }
    return out.toLower();
}

namespace {
// Classic wildcard match with backtracking over '%'; both texts already folded.
bool matchFolded(const QString& t, const QString& p) {
    // starP holds the last '%' seen and starT the text position it currently covers. On a mismatch
    // the '%' absorbs one more character and matching restarts after it. For "a%d" against "abcd",
    // 'b' and 'c' fall to the '%' before 'd' matches.
    qsizetype ti = 0, pi = 0, starP = -1, starT = 0;
    while (ti < t.size()) {
        if (pi < p.size() && (p[pi] == QLatin1Char('_') || p[pi] == t[ti])) {
            ++ti;
            ++pi;
        } else if (pi < p.size() && p[pi] == QLatin1Char('%')) {
            starP = pi++;
            starT = ti;
        } else if (starP >= 0) {
            pi = starP + 1;
            ti = ++starT;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == QLatin1Char('%')) ++pi;
    return pi == p.size();
}
} // namespace

bool GridFilterProxy::likeMatch(const QString& text, const QString& pattern) {
    return matchFolded(turkishFold(text), turkishFold(pattern));
}

bool GridFilterProxy::conditionMatches(const QString& cell, const FilterCondition& c) {
    // LIKE and Equal always compare folded text; only >= and <= try numbers.
    if (c.op == FilterCondition::Like) return likeMatch(cell, c.value);
    if (c.op == FilterCondition::Equal) return turkishFold(cell) == turkishFold(c.value);
    bool okA = false, okB = false;
    const double a = cell.trimmed().toDouble(&okA);
    const double b = c.value.trimmed().toDouble(&okB);
    int cmp;
    if (okA && okB) cmp = a < b ? -1 : (a > b ? 1 : 0);
    else cmp = QString::compare(turkishFold(cell), turkishFold(c.value));
    switch (c.op) {
    case FilterCondition::Equal: return cmp == 0;
    case FilterCondition::GreaterOrEqual: return cmp >= 0;
    case FilterCondition::LessOrEqual: return cmp <= 0;
    case FilterCondition::Like: break;
    }
    return false;
}

// QSqlTableModel marks a pending inserted row with "*" in its vertical header.
bool GridFilterProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const {
    // A new row not yet posted stays in sight, whatever the filter, so the user can fill it in.
    if (qobject_cast<QSqlTableModel*>(sourceModel()) &&
        sourceModel()->headerData(sourceRow, Qt::Vertical).toString() == QLatin1String("*"))
        return true;
    if (!screenFilterAccepts(sourceRow, sourceParent)) return false;
    // The user's filter is given each cell both as the stored EditRole value and as cellText().
    return m_user.matches([&](int column) {
        const QModelIndex i = sourceModel()->index(sourceRow, column, sourceParent);
        return UserFilter::Cell{i.data(Qt::EditRole), cellText(i)};
    });
}

bool GridFilterProxy::screenFilterAccepts(int sourceRow, const QModelIndex& sourceParent) const {
    // Groups are ANDed and empty groups skipped. A group whose every condition has column -1 never
    // sets any, so it rejects the row.
    if (!m_active) return true;
    for (const FilterGroup& g : m_groups) {
        if (g.isEmpty()) continue;
        bool any = false;
        for (const FilterCondition& c : g) {
            if (c.column < 0) continue;
            // The screen's filter reads the stored value as text, not cellText().
            const QString cell = sourceModel()->index(sourceRow, c.column, sourceParent).data(Qt::EditRole).toString();
            if (conditionMatches(cell, c)) {
                any = true;
                break;
            }
        }
        if (!any) return false;
    }
    return true;
}

void GridFilterProxy::setUserFilter(const UserFilter& filter) {
    m_user = filter;
    invalidateFilter();
    emit userFilterChanged();
}

void GridFilterProxy::setCellText(CellText cellText) {
    m_cellText = std::move(cellText);
    // invalidate(), not invalidateFilter(), because cellText() feeds both the filter and the sort.
    invalidate();
}

QString GridFilterProxy::cellText(const QModelIndex& sourceIndex) const {
    if (m_cellText) return m_cellText(sourceIndex);
    return sourceIndex.data(Qt::EditRole).toString();
}

// Columns in m_byShownText sort by cellText(), and two QString values sort as text. Any other
// pair, such as dates, numbers or mixed types, goes to the base class.
bool GridFilterProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const QVariant a = left.data(sortRole()), b = right.data(sortRole());
    const bool texts = m_byShownText.contains(left.column()) ||
                       (a.metaType().id() == QMetaType::QString && b.metaType().id() == QMetaType::QString);
    if (!texts) return QSortFilterProxyModel::lessThan(left, right);
    const QString x = m_byShownText.contains(left.column()) ? cellText(left) : a.toString();
    const QString y = m_byShownText.contains(left.column()) ? cellText(right) : b.toString();
    return TurkceArayuz::once(x, y);
}

Qt::ItemFlags GridFilterProxy::flags(const QModelIndex& index) const {
    Qt::ItemFlags f = QSortFilterProxyModel::flags(index);
    // Only the editable flag is cleared; selection and the other flags stay.
    if (m_readOnly.contains(index.column())) f &= ~Qt::ItemIsEditable;
    return f;
}
