/*
 * Keeps a list of editor bindings against the table model found beneath the given model; each
 * binding holds a field name and a function that shows a value. setRow() pushes the row's values
 * into every live editor with its signals blocked and m_loading set. Editor signals call write(),
 * which puts the changed value into the table row. Table signals (dataChanged, modelReset,
 * rowsRemoved) reload the editors, and follow() ties the row to a view's current index; m_loading
 * keeps the two directions from feeding each other.
 */
#include "RowBinder.h"

#include "ModelChain.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTimeEdit>

namespace {
// Minimum date given to emptyableDateEdit(); the date binding treats anything at or below an
// editor's minimum as NULL.
const QDate kEmptyDate(1900, 1, 1);

// Accepts a QTime, a QDateTime, or text. Text is cut to its first eight characters and parsed as
// HH:mm:ss, so "08:30:00.000" reads as 08:30:00; a null value gives an invalid time.
QTime timeOf(const QVariant& v) {
    if (v.isNull()) return {};
    if (v.metaType().id() == QMetaType::QTime) return v.toTime();
    if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time();
    return QTime::fromString(v.toString().left(8), QStringLiteral("HH:mm:ss"));
}
} // namespace

RowBinder::RowBinder(QAbstractItemModel* model, QObject* parent)
    : QObject(parent), m_table(ModelChain::bottom(model)) {
    // Reloads only when the changed range covers the bound row and the change did not come from
    // write() itself, which would otherwise overwrite what the user is typing.
    connect(m_table, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex& a, const QModelIndex& b) {
        if (m_row >= a.row() && m_row <= b.row() && !m_loading) setRow(m_row);
    });
    // After a reset or a removal the same row number is kept if it still exists; otherwise nothing
    // is bound.
    connect(m_table, &QAbstractItemModel::modelReset, this,
            [this] { setRow(m_row < m_table->rowCount() ? m_row : -1); });
    connect(m_table, &QAbstractItemModel::rowsRemoved, this,
            [this] { setRow(m_row < m_table->rowCount() ? m_row : -1); });
}

void RowBinder::follow(QAbstractItemView* view) {
    // Without a selection model there is no current-changed signal, and the binder is not tied to
    // the view at all.
    if (!view->selectionModel()) return;   // follow after setModel()
    connect(view->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this, view] { setRow(ModelChain::currentRow(view)); });
    // Shows the view's current row right away instead of waiting for the first change.
    setRow(ModelChain::currentRow(view));
}

void RowBinder::write(const QString& field, const QVariant& value) {
    // Ignored while values are being loaded into the editors, while read-only, or with no row;
    // unknown field names are skipped below.
    if (m_loading || m_readOnly || m_row < 0) return;
    const int k = ModelChain::fieldColumn(m_table, field);
    if (k < 0) return;
    const QModelIndex i = m_table->index(m_row, k);
    const QVariant old = i.data(Qt::EditRole);
    // Skips the write when the value is unchanged. A NULL field and typed empty text compare equal
    // but differ in nullness, so the empty text is still written.
    if (old == value && old.isNull() == value.isNull()) return;
    // m_loading around setData() keeps the dataChanged handler from reloading the editors
    // mid-edit.
    m_loading = true;
    m_table->setData(i, value, Qt::EditRole);
    m_loading = false;
    emit edited();
}

void RowBinder::bind(QLineEdit* e, const QString& field) {
    m_bindings << Binding{e, field, [e](const QVariant& v) { e->setText(v.toString()); }};
    // textEdited fires only for user typing, not for the setText() calls made by setRow().
    connect(e, &QLineEdit::textEdited, this, [this, field](const QString& t) { write(field, t); });
}

void RowBinder::bind(QPlainTextEdit* e, const QString& field) {
    m_bindings << Binding{e, field, [e](const QVariant& v) {
                              const QString t = v.metaType().id() == QMetaType::QByteArray
                                                    ? QString::fromUtf8(v.toByteArray())
                                                    : v.toString();
                              // The text is replaced only when it differs, since setPlainText()
                              // would reset the cursor; byte arrays are read as UTF-8.
                              if (e->toPlainText() != t) e->setPlainText(t);
                          }};
    // textChanged also fires on programmatic changes, which is why setRow() blocks signals and
    // write() checks m_loading.
    connect(e, &QPlainTextEdit::textChanged, this, [this, e, field] { write(field, e->toPlainText()); });
}

void RowBinder::bind(QCheckBox* e, const QString& field) {
    // Any value other than 1 shows as unchecked, NULL included.
    m_bindings << Binding{e, field, [e](const QVariant& v) { e->setChecked(v.toInt() == 1); }};
    connect(e, &QCheckBox::toggled, this, [this, field](bool on) { write(field, on ? 1 : 0); });
}

void RowBinder::bind(QComboBox* e, const QString& field) {
    // Picks the first item whose data equals the value as text. A NULL value picks the item with
    // no data, and no match clears the selection (index -1).
    m_bindings << Binding{e, field, [e](const QVariant& v) {
                              int i = -1;
                              for (int k = 0; k < e->count() && i < 0; ++k)
                                  if (!v.isNull() && e->itemData(k).isValid() &&
                                      e->itemData(k).toString() == v.toString())
                                      i = k;
                              if (i < 0 && v.isNull()) i = e->findData(QVariant());
                              e->setCurrentIndex(i);
                          }};
    // activated fires only on a user's choice; it writes the item's data, which is an invalid
    // variant for an item with no data.
    connect(e, &QComboBox::activated, this, [this, e, field](int i) { write(field, e->itemData(i)); });
}

void RowBinder::bind(QSpinBox* e, const QString& field) {
    // NULL shows as 0.
    m_bindings << Binding{e, field, [e](const QVariant& v) { e->setValue(v.toInt()); }};
    connect(e, &QSpinBox::valueChanged, this, [this, field](int v) { write(field, v); });
}

void RowBinder::bind(QDateEdit* e, const QString& field) {
    m_bindings << Binding{e, field, [e](const QVariant& v) {
                              const QDate d = v.toDate();
                              // Invalid dates and dates at or below the minimum show as the
                              // minimum, which emptyableDateEdit() displays blank.
                              e->setDate(d.isValid() && d > e->minimumDate() ? d : e->minimumDate());
                          }};
    connect(e, &QDateEdit::dateChanged, this, [this, e, field](const QDate& d) {
        // The minimum date or an earlier one writes a null QDate variant, stored as NULL.
        write(field, d <= e->minimumDate() ? QVariant(QMetaType(QMetaType::QDate)) : QVariant(d));
    });
}

void RowBinder::bind(QTimeEdit* e, const QString& field) {
    m_bindings << Binding{e, field, [e](const QVariant& v) {
                              const QTime t = timeOf(v);
                              // An unreadable time shows as 00:00.
                              e->setTime(t.isValid() ? t : QTime(0, 0));
                          }};
    connect(e, &QTimeEdit::timeChanged, this,
            [this, field](const QTime& t) { write(field, t.toString(QStringLiteral("HH:mm:ss"))); });
}

void RowBinder::setReadOnly(bool readOnly) {
    m_readOnly = readOnly;
    // Reapplies the row so the editors' enabled state follows the new flag.
    setRow(m_row);
}

void RowBinder::setRow(int row) {
    m_row = row;
    m_loading = true;
    for (const Binding& b : m_bindings) {
        // Editors deleted since they were bound are skipped; the QPointer has become null.
        if (!b.editor) continue;
        const QSignalBlocker block(b.editor);
        const int k = ModelChain::fieldColumn(m_table, b.field);
        // An editor is enabled only with an existing row and an existing field; otherwise it is
        // disabled and shows an empty variant.
        const bool bound = row >= 0 && row < m_table->rowCount() && k >= 0;
        b.editor->setEnabled(bound && !m_readOnly);
        b.show(bound ? m_table->index(row, k).data(Qt::EditRole) : QVariant());
    }
    m_loading = false;
}

// The blank display works through specialValueText: a QDateEdit shows that text, here a single
// space, while it is at its minimum.
QDateEdit* emptyableDateEdit(QWidget* parent) {
    auto* e = new QDateEdit(parent);
    e->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    e->setCalendarPopup(true);
    e->setMinimumDate(kEmptyDate);
    e->setSpecialValueText(QStringLiteral(" "));
    e->setDate(kEmptyDate);
    return e;
}
