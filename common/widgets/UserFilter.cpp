/*
 * Evaluates a user-built list of conditions against one grid row and renders the list as readable
 * text. compare() orders a cell against typed text by trying, in turn, the cell's date, datetime
 * or time type, then numbers (comma accepted as decimal point), then times written as text, and
 * finally Turkish-folded text. matches() joins the conditions as an OR of AND chains and gets each
 * cell from the caller's cellOf.
 */
#include "UserFilter.h"

#include "GridFilterProxy.h"
#include "TurkceArayuz.h"
#include "VariantKind.h"

#include <QDateTime>
#include <optional>

namespace {
using Op = UserCondition::Op;

// Tries day-first dotted, ISO and slash forms; the first valid parse wins.
QDate dateOf(const QString& typed) {
    const QString s = typed.trimmed();
    for (const char* f : {"d.M.yyyy", "dd.MM.yyyy", "yyyy-MM-dd", "d/M/yyyy"}) {
        const QDate d = QDate::fromString(s, QString::fromLatin1(f));
        if (d.isValid()) return d;
    }
    return {};
}

// A date typed without a time counts as midnight.
QDateTime dateTimeOf(const QString& typed) {
    const QString s = typed.trimmed();
    for (const char* f : {"d.M.yyyy H:mm:ss", "d.M.yyyy H:mm", "yyyy-MM-dd H:mm:ss", "yyyy-MM-dd H:mm"}) {
        const QDateTime t = QDateTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid()) return t;
    }
    const QDate d = dateOf(s);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QTime timeOf(const QString& typed) {
    const QString s = typed.trimmed();
    for (const char* f : {"H:mm:ss", "H:mm"}) {
        const QTime t = QTime::fromString(s, QString::fromLatin1(f));
        if (t.isValid()) return t;
    }
    return {};
}

// The comma becomes a point so Turkish decimals parse: "3,5" reads as 3.5. Empty text is refused.
bool numberOf(const QString& typed, double* out) {
    QString s = typed.trimmed();
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    *out = s.toDouble(&ok);
    return ok && !s.isEmpty();
}


// -1, 0, 1 as the cell compares with the typed value; nullopt when they cannot be compared.
std::optional<int> compare(const UserFilter::Cell& cell, const QString& typed) {
    auto sign = [](auto a, auto b) { return a < b ? -1 : (b < a ? 1 : 0); };
    const QVariant& v = cell.value;
    // A null cell with empty text cannot be compared, so Less, Greater and Between are false for
    // it.
    if (v.isNull() && cell.shown.isEmpty()) return std::nullopt;
    switch (v.metaType().id()) {
    case QMetaType::QDate: {
        const QDate d = dateOf(typed);
        if (!d.isValid()) return std::nullopt;
        return sign(v.toDate(), d);
    }
    case QMetaType::QDateTime: {
        const QDateTime t = dateTimeOf(typed);
        if (!t.isValid()) return std::nullopt;
        return sign(v.toDateTime(), t);
    }
    case QMetaType::QTime: {
        const QTime t = timeOf(typed);
        if (!t.isValid()) return std::nullopt;
        return sign(v.toTime(), t);
    }
    default:
        break;
    }
    double a = 0, b = 0;
    // Numeric when the cell holds a number or its shown text parses as one, and the typed text
    // parses too; a numeric cell's own value is used rather than its display text.
    if ((isNumericValue(v) || numberOf(cell.shown, &a)) && numberOf(typed, &b)) {
        if (isNumericValue(v)) a = v.toDouble();
        return sign(a, b);
    }
    // When both sides read as times, they compare as times, so "9:05" comes before "10:00" even
    // though as text it sorts after.
    const QTime ct = timeOf(cell.shown), tt = timeOf(typed);
    if (ct.isValid() && tt.isValid()) return sign(ct, tt);
    // Last resort: the folded texts in Turkish collation order.
    const QString x = GridFilterProxy::turkishFold(cell.shown), y = GridFilterProxy::turkishFold(typed);
    if (x == y) return 0;
    return TurkceArayuz::once(x, y) ? -1 : 1;
}
} // namespace

// Text operators compare folded forms. Contains does not trim the cell text, while Equals,
// NotEquals and BeginsWith do; Empty and NotEmpty look at the unfolded shown text.
bool UserFilter::conditionMatches(const UserCondition& c, const Cell& cell) {
    const QString shown = GridFilterProxy::turkishFold(cell.shown);
    const QString value = GridFilterProxy::turkishFold(c.value.trimmed());
    switch (c.op) {
    case Op::Equals: return shown.trimmed() == value;
    case Op::NotEquals: return shown.trimmed() != value;
    case Op::Contains: return shown.contains(value);
    case Op::BeginsWith: return shown.trimmed().startsWith(value);
    case Op::Empty: return cell.shown.trimmed().isEmpty();
    case Op::NotEmpty: return !cell.shown.trimmed().isEmpty();
    case Op::Less: {
        const auto r = compare(cell, c.value);
        return r && *r < 0;
    }
    case Op::Greater: {
        const auto r = compare(cell, c.value);
        return r && *r > 0;
    }
    case Op::Between: {
        const auto lo = compare(cell, c.value);
        const auto hi = compare(cell, c.value2);
        // Inclusive at both ends: lo >= 0 means the cell is at or above value, and hi <= 0 means
        // it is at or below value2.
        return lo && hi && *lo >= 0 && *hi <= 0;
    }
    }
    return false;
}

bool UserFilter::matches(const CellOf& cellOf) const {
    if (conditions.isEmpty()) return true;
    // OR of AND-chains: a chain fails at its first false condition.
    bool chain = true;
    for (int i = 0; i < conditions.size(); ++i) {
        const UserCondition& c = conditions[i];
        // An Or starts a new chain, and if the chain before it held, the row matches without
        // looking further. For "A VE B VEYA C" with A and B true, C is never checked.
        if (i > 0 && c.join == UserCondition::Or) {
            if (chain) return true;
            chain = true;
        }
        // Conditions with a negative column are skipped and leave the chain as it is; once a chain
        // fails, its remaining conditions are not evaluated.
        if (chain && c.column >= 0) chain = conditionMatches(c, cellOf(c.column));
    }
    return chain;
}

QString UserFilter::opText(UserCondition::Op op) {
    switch (op) {
    case Op::Equals: return QStringLiteral("eşittir");
    case Op::NotEquals: return QStringLiteral("eşit değildir");
    case Op::Contains: return QStringLiteral("içerir");
    case Op::BeginsWith: return QStringLiteral("ile başlar");
    case Op::Less: return QStringLiteral("küçüktür");
    case Op::Greater: return QStringLiteral("büyüktür");
    case Op::Between: return QStringLiteral("arasında");
    case Op::Empty: return QStringLiteral("boş");
    case Op::NotEmpty: return QStringLiteral("boş değil");
    }
    return {};
}

QString UserFilter::joinText(UserCondition::Join join) {
    return join == UserCondition::And ? QStringLiteral("VE") : QStringLiteral("VEYA");
}

bool UserFilter::needsValue(UserCondition::Op op) { return op != Op::Empty && op != Op::NotEmpty; }

// The join word goes before each condition after the first, and titleOf supplies the column's
// name.
QString UserFilter::text(const TitleOf& titleOf) const {
    QStringList parts;
    auto quoted = [](const QString& s) { return QLatin1Char('"') + s + QLatin1Char('"'); };
    for (int i = 0; i < conditions.size(); ++i) {
        const UserCondition& c = conditions[i];
        if (i > 0) parts << joinText(c.join);
        QString one = titleOf(c.column) + QLatin1Char(' ');
        if (c.op == Op::Between)
            one += quoted(c.value) + QStringLiteral(" ile ") + quoted(c.value2) + QStringLiteral(" arasında");
        else if (needsValue(c.op))
            one += opText(c.op) + QLatin1Char(' ') + quoted(c.value);
        else
            one += opText(c.op);
        parts << one;
    }
    return parts.join(QLatin1Char(' '));
}
