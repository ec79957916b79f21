/*
 * Implements a tool-button bar that runs insert, delete, edit, post, cancel and refresh on a
 * QSqlTableModel. The model is reached through a grid view (via ModelChain, so proxy rows map back
 * to table rows), through a QDataWidgetMapper, or alone with its own m_row. Each click goes
 * through trigger(), which checks the allowed flags, runs either a handler from setHandler() or
 * the built-in action, and then emits acted(). Leaving a dirty row posts it through rowLeft();
 * m_posting suppresses that while the navigator itself moves the focus during an insert or a post.
 * Database failures pass through check(), which shows the model's last error.
 */
#include "RecordNavigator.h"

#include "FocusKeeper.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "ModelChain.h"
#include "UnsavedEdits.h"

#include <QAbstractItemView>
#include <QDataWidgetMapper>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTimer>
#include <QToolButton>

// Shared so callers can show the same confirmation text; deleteRecord() asks it unless ask is
// false.
const char* const RecordNavigator::DeleteQuestion = "Kayıt silinsin mi?";

namespace {
// One button's description: its flag, the glyph used as button text, and the hint used as tooltip,
// accessible name and object-name suffix.
struct ButtonInfo {
    RecordNavigator::Button id;
    const char* symbol;
    const char* hint;
};
// The order here is the left-to-right order of the buttons; the constructor skips entries that are
// not in shown.
const ButtonInfo kButtons[] = {
    {RecordNavigator::Insert, "+", "Ekle"},       {RecordNavigator::Delete, "−", "Sil"},
    {RecordNavigator::Edit, "▲", "Düzenle"},      {RecordNavigator::Post, "✓", "Kaydet"},
    {RecordNavigator::Cancel, "✗", "Vazgeç"},     {RecordNavigator::Refresh, "↻", "Yenile"},
};

// Whether one row has unsaved edits. A LiveTableModel answers for itself; otherwise every column's
// cell is checked, and out-of-range rows such as -1 count as clean.
bool rowIsDirty(QSqlTableModel* m, int row) {
    if (auto* live = qobject_cast<LiveTableModel*>(m)) return live->rowIsDirty(row);
    if (row < 0 || row >= m->rowCount()) return false;
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->isDirty(m->index(row, c))) return true;
    return false;
}
} // namespace

RecordNavigator::RecordNavigator(QWidget* parent, Buttons shown) : QWidget(parent) {
    auto* lay = new QHBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(1);
    for (const ButtonInfo& info : kButtons) {
        if (!(shown & info.id)) continue;
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(info.symbol));
        b->setToolTip(QString::fromUtf8(info.hint));
        b->setAccessibleName(QString::fromUtf8(info.hint));
        b->setObjectName(QStringLiteral("nav_") + QString::fromUtf8(info.hint));
        b->setMinimumWidth(26);
        // The flag is copied into a local so the lambda captures a value, not the loop's
        // reference.
        const Button id = info.id;
        connect(b, &QToolButton::clicked, this, [this, id] { trigger(id); });
        lay->addWidget(b);
        // Keyed by the flag value, so setAllowed() and button() look buttons up by Button; hidden
        // buttons have no entry, and button() returns null for them.
        m_buttons.insert(id, b);
    }
    lay->addStretch();
}

void RecordNavigator::attach(QAbstractItemView* view) {
    m_model = ModelChain::table(view->model());
    m_view = view;
    m_mapper = nullptr;
    // Without a selection model there is no current-row signal to follow. The model and view are
    // still recorded, but leaving a row will not post it.
    if (!view->selectionModel()) return;   // attach after setModel()
    FocusKeeper::install(view);
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex& previous) {
                // Both indexes are mapped down to table rows before they are compared, so moving
                // to another column of the same row does not count as leaving it; an invalid
                // current index (selection cleared) does count.
                const QModelIndex prev = ModelChain::toBottom(previous);
                if (prev.isValid() && (!current.isValid() || ModelChain::toBottom(current).row() != prev.row()))
                    rowLeft(prev.row());
                emit currentRowChanged(currentRow());
            });
}

void RecordNavigator::attach(QSqlTableModel* model) {
    m_model = model;
    m_view = nullptr;
    m_mapper = nullptr;
}

// The view, if any, is hooked up as in the one-argument overload. The explicit model then replaces
// the one found there, and the mapper becomes the first source of currentRow().
void RecordNavigator::attach(QSqlTableModel* model, QAbstractItemView* view, QDataWidgetMapper* mapper) {
    if (view) attach(view);
    else m_view = nullptr;
    m_model = model;
    m_mapper = mapper;
}

void RecordNavigator::rowLeft(int previousRow) {
    // Leaving an edited row posts it, as every grid does; a refused row gets the focus back.
    if (m_posting || !m_model || !rowIsDirty(m_model, previousRow)) return;
    if (postRecord()) return;
    const int key = previousRow;
    // When the post was refused, the focus goes back to the row on the next event-loop pass, after
    // the view has finished its own current-row change. This happens only if the row is still
    // dirty and the view still exists.
    QTimer::singleShot(0, this, [this, key] {
        if (m_view && rowIsDirty(m_model, key)) ModelChain::setCurrentRow(m_view, key);
    });
}

// Stores the flags and enables or disables each created button; isAllowed() reads the same flags,
// so the default actions refuse as well.
void RecordNavigator::setAllowed(Buttons allowed) {
    m_allowed = allowed;
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        it.value()->setEnabled(m_allowed.testFlag(Button(it.key())));
}

void RecordNavigator::setHandler(Button b, std::function<void()> handler) { m_handlers.insert(b, std::move(handler)); }

// A handler replaces the default action entirely. acted() is emitted in both cases, but not when
// the button is not allowed.
void RecordNavigator::trigger(Button b) {
    if (!isAllowed(b)) return;
    if (m_handlers.contains(b)) {
        m_handlers.value(b)();
    } else {
        switch (b) {
        case Insert: insertRecord(); break;
        case Delete: deleteRecord(); break;
        case Edit: editRecord(); break;
        case Post: postRecord(); break;
        case Cancel: cancelRecord(); break;
        case Refresh: refresh(); break;
        case All: break;
        }
    }
    emit acted(b);
}

// Returns ok unchanged and shows the model's last error text on false, so callers can write return
// check(...).
bool RecordNavigator::check(bool ok) {
    if (!ok && m_model) MessageBoxes::showError(this, m_model->lastError().text());
    return ok;
}

// Priority order: the mapper's index, then the view's current row in table terms, then m_row.
// m_row gives -1 once it is past the model's end, for example after rows were removed.
int RecordNavigator::currentRow() const {
    if (m_mapper) return m_mapper->currentIndex();
    if (m_view) return ModelChain::currentRow(m_view);
    return m_model && m_row < m_model->rowCount() ? m_row : -1;
}

void RecordNavigator::setCurrentRow(int row) {
    if (m_view) {
        ModelChain::setCurrentRow(m_view, row);
        return;
    }
    // Without a grid, moving away from a dirty row posts it first, as rowLeft() does for a grid;
    // the move goes ahead whatever the post returns.
    if (m_row != row && m_model && rowIsDirty(m_model, m_row)) postRecord();
    m_row = row;
    if (m_mapper) m_mapper->setCurrentIndex(row);
    emit currentRowChanged(row);
}

bool RecordNavigator::insertRecord() {
    if (!m_model || !isAllowed(Insert)) return false;
    // Pending edits are posted first, and a refused post stops the insert.
    if (!postRecord()) return false;
    int row = -1;
    if (auto* live = qobject_cast<LiveTableModel*>(m_model)) {
        row = live->insertPending();
    } else {
        // Plain QSqlTableModel: an empty row is appended at the end, and row stays -1 if
        // insertRow() refuses.
        row = m_model->rowCount();
        if (!m_model->insertRow(row)) row = -1;
    }
    if (!check(row >= 0)) return false;
    m_posting = true;   // moving the focus onto the new row must not post it
    setCurrentRow(row);
    m_posting = false;
    // The mapper is set again here because, when a view exists, setCurrentRow() moves only the
    // view.
    if (m_mapper) m_mapper->setCurrentIndex(row);
    return true;
}

bool RecordNavigator::deleteRecord(bool ask) {
    const int row = currentRow();
    if (!m_model || row < 0 || !isAllowed(Delete)) return false;
    if (ask && !MessageBoxes::confirm(this, QString::fromUtf8(DeleteQuestion))) return false;
    const int before = m_model->rowCount();
    // revertRow() discards edits to the row. For a row that was inserted but never submitted it
    // removes the row entirely, which the drop in row count detects.
    m_model->revertRow(row);
    if (m_model->rowCount() < before) return true;   // a pending new row just disappears
    if (!check(m_model->removeRow(row))) return false;
    // With manual submit the removal is written by submitAll(); with the other strategies
    // removeRow() has already written it, and select() re-reads the table.
    if (m_model->editStrategy() == QSqlTableModel::OnManualSubmit) return check(m_model->submitAll());
    return check(m_model->select());
}

void RecordNavigator::editRecord() {
    if (isAllowed(Edit) && m_view && m_view->currentIndex().isValid()) m_view->edit(m_view->currentIndex());
}

bool RecordNavigator::postRecord() {
    if (!m_model) return false;
    // Finish an open cell editor so its text reaches the model first.
    if (m_view && m_view->currentIndex().isValid() && m_view->isVisible()) m_view->setFocus();
    if (m_mapper) m_mapper->submit();
    // With nothing pending this counts as success, so insertRecord() and handlers can chain on it.
    if (!m_model->isDirty()) return true;
    const int row = currentRow();
    // submitAll() may reset the view's current index. The row is remembered beforehand and
    // restored after a successful post, while m_posting keeps rowLeft() from posting again.
    m_posting = true;
    const bool ok = check(m_model->submitAll());
    m_posting = false;
    if (ok && m_view && row >= 0 && ModelChain::currentRow(m_view) != row) ModelChain::setCurrentRow(m_view, row);
    return ok;
}

void RecordNavigator::cancelRecord() {
    if (!m_model) return;
    if (m_view) m_view->reset();   // closes an open cell editor without committing it
    const int row = currentRow();
    // revertAll() drops every pending edit, including inserted rows, so the row count may shrink.
    // When the view has lost its current index, the remembered row is clamped: row 5 with 5 rows
    // left becomes row 4.
    m_model->revertAll();
    if (m_mapper) m_mapper->revert();
    if (m_view && !m_view->currentIndex().isValid() && m_model->rowCount() > 0)
        ModelChain::setCurrentRow(m_view, qBound(0, row, m_model->rowCount() - 1));
}

bool RecordNavigator::refresh() {
    if (!m_model) return false;
    // Stops when the user chooses Cancel or the post offered by the question fails.
    if (!resolveUnsavedEdits(this, m_model)) return false;
    const int row = currentRow();
    if (!check(m_model->select())) return false;
    if (m_model->rowCount() == 0) return true;
    // The old row is clamped into the new range: row 7 with 3 rows after re-reading gives r = 2. A
    // row of -1 gives r = 0, yet without a grid the current row stays -1, while the mapper still
    // gets r.
    const int r = qBound(0, row, m_model->rowCount() - 1);
    if (m_view && !m_view->currentIndex().isValid()) ModelChain::setCurrentRow(m_view, r);
    if (!m_view) setCurrentRow(row < 0 ? -1 : r);
    if (m_mapper) m_mapper->setCurrentIndex(r);
    return true;
}
