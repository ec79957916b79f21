/*
 * Formats and edits date and time cells in fixed formats taken from kFormats by Kind. displayText
 * goes through the static text, so other code can format a value the same way. createEditor picks
 * a date, time or date-time editor. setEditorData puts a placeholder in for a missing value, and
 * setModelData turns that placeholder back into NULL for dates.
 */
#include "DateTimeDelegate.h"

#include "RowBinder.h"

#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTimeEdit>

namespace {
// Indexed by Kind, so the order must match the enum: Date, Time, TimeSeconds, DateTime,
// DateTimeSeconds.
const char* const kFormats[] = {"dd.MM.yyyy", "HH:mm", "HH:mm:ss", "dd.MM.yyyy HH:mm", "dd.MM.yyyy HH:mm:ss"};

// Accepts QTime, QDateTime or text. Example: "08:15:30.000" parses from its first eight
// characters; "08:15" fails as HH:mm:ss and then parses as 08:15.
QTime timeOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QTime) return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
    const QString s = v.toString();
    QTime t = QTime::fromString(s.left(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t : QTime::fromString(s.left(5), QStringLiteral("HH:mm"));
}

bool isTime(DateTimeDelegate::Kind k) { return k == DateTimeDelegate::Time || k == DateTimeDelegate::TimeSeconds; }
} // namespace

DateTimeDelegate::DateTimeDelegate(Kind kind, QObject* parent) : QStyledItemDelegate(parent), m_kind(kind) {}

QString DateTimeDelegate::format() const { return QString::fromLatin1(kFormats[m_kind]); }

QString DateTimeDelegate::text(Kind kind, const QVariant& value) {
    // NULL and invalid values give an empty string, as does any value that does not convert.
    if (value.isNull() || !value.isValid()) return {};
    const QString f = QString::fromLatin1(kFormats[kind]);
    if (isTime(kind)) {
        const QTime t = timeOf(value);
        return t.isValid() ? t.toString(f) : QString();
    }
    // Date kinds convert with toDate; the two DateTime kinds fall through to toDateTime.
    if (kind == Date) {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(f) : QString();
    }
    const QDateTime t = value.toDateTime();
    return t.isValid() ? t.toString(f) : QString();
}

QString DateTimeDelegate::displayText(const QVariant& value, const QLocale&) const { return text(m_kind, value); }

QWidget* DateTimeDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const {
    // Date cells use emptyableDateEdit so a date can be cleared; other kinds get a plain editor
    // with this kind's format.
    if (m_kind == Date) return emptyableDateEdit(parent);
    QDateTimeEdit* e = isTime(m_kind) ? new QTimeEdit(parent) : new QDateTimeEdit(parent);
    e->setDisplayFormat(format());
    return e;
}

void DateTimeDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
    const QVariant v = index.data(Qt::EditRole);
    auto* e = static_cast<QDateTimeEdit*>(editor);
    if (m_kind == Date) {
        const QDate d = v.toDate();
        // A missing date is shown as the editor's minimum date, which setModelData reads back as
        // NULL.
        e->setDate(d.isValid() ? d : e->minimumDate());
    } else if (isTime(m_kind)) {
        const QTime t = timeOf(v);
        e->setTime(t.isValid() ? t : QTime(0, 0));
    } else {
        const QDateTime t = v.toDateTime();
        // A missing date-time starts the editor at today's midnight.
        e->setDateTime(t.isValid() ? t : QDateTime(QDate::currentDate(), QTime(0, 0)));
    }
}

void DateTimeDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
    auto* e = static_cast<QDateTimeEdit*>(editor);
    QVariant v;
    if (m_kind == Date)
        v = e->date() <= e->minimumDate() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(e->date());
    else if (isTime(m_kind))
        v = e->time().toString(QStringLiteral("HH:mm:ss"));
    else
        v = e->dateTime();
    model->setData(index, v, Qt::EditRole);
}
