#include "RecordNavigator.h"

#include "MessageBoxes.h"

#include <QAbstractItemView>
#include <QDataWidgetMapper>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QToolButton>

const char* const RecordNavigator::DeleteQuestion = "Kayıt silinsin mi?";

namespace {
struct ButtonInfo {
    RecordNavigator::Button id;
    const char* symbol;
    const char* hint;
};
const ButtonInfo kButtons[] = {
    {RecordNavigator::Insert, "+", "Ekle"},       {RecordNavigator::Delete, "−", "Sil"},
    {RecordNavigator::Edit, "▲", "Düzenle"},      {RecordNavigator::Post, "✓", "Kaydet"},
    {RecordNavigator::Cancel, "✗", "Vazgeç"},     {RecordNavigator::Refresh, "↻", "Yenile"},
};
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
        const Button id = info.id;
        connect(b, &QToolButton::clicked, this, [this, id] { trigger(id); });
        lay->addWidget(b);
        m_buttons.insert(id, b);
    }
    lay->addStretch();
}

void RecordNavigator::attach(QSqlTableModel* model, QAbstractItemView* view, QDataWidgetMapper* mapper) {
    m_model = model;
    m_view = view;
    m_mapper = mapper;
}

void RecordNavigator::setHandler(Button b, std::function<void()> handler) { m_handlers.insert(b, std::move(handler)); }

void RecordNavigator::trigger(Button b) {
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

bool RecordNavigator::check(bool ok) {
    if (!ok && m_model) MessageBoxes::showError(this, m_model->lastError().text());
    return ok;
}

int RecordNavigator::currentRow() const {
    if (m_mapper) return m_mapper->currentIndex();
    if (m_view && m_view->currentIndex().isValid()) return m_view->currentIndex().row();
    return -1;
}

bool RecordNavigator::insertRecord() {
    if (!m_model) return false;
    if (!postRecord()) return false;
    const int row = m_model->rowCount();
    if (!check(m_model->insertRow(row))) return false;
    if (m_view) {
        int col = 0;
        if (auto* table = qobject_cast<QTableView*>(m_view))
            while (col < m_model->columnCount() && table->isColumnHidden(col)) ++col;
        m_view->setCurrentIndex(m_model->index(row, col));
    }
    if (m_mapper) m_mapper->setCurrentIndex(row);
    return true;
}

bool RecordNavigator::deleteRecord(bool ask) {
    const int row = currentRow();
    if (!m_model || row < 0) return false;
    if (ask && !MessageBoxes::confirm(this, QString::fromUtf8(DeleteQuestion))) return false;
    const int before = m_model->rowCount();
    m_model->revertRow(row);
    if (m_model->rowCount() < before) return true;   // an unposted new row just disappears
    const bool ok = m_model->removeRow(row);
    if (ok && m_model->editStrategy() == QSqlTableModel::OnManualSubmit) return check(m_model->submitAll());
    if (ok) m_model->select();
    return check(ok);
}

void RecordNavigator::editRecord() {
    if (m_view && m_view->currentIndex().isValid()) m_view->edit(m_view->currentIndex());
}

bool RecordNavigator::postRecord() {
    if (!m_model) return false;
    if (m_view && m_view->currentIndex().isValid()) {
        // Finish an open cell editor so its text reaches the model first.
        m_view->setFocus();
    }
    if (m_mapper) m_mapper->submit();
    if (!m_model->isDirty()) return true;
    const int row = currentRow();
    const bool ok = check(m_model->submitAll());
    if (ok && m_view && row >= 0 && row < m_model->rowCount()) m_view->setCurrentIndex(m_model->index(row, 0));
    return ok;
}

void RecordNavigator::cancelRecord() {
    if (!m_model) return;
    m_model->revertAll();
    if (m_mapper) m_mapper->revert();
}

bool RecordNavigator::refresh() {
    if (!m_model) return false;
    const int row = currentRow();
    const bool ok = check(m_model->select());
    if (ok && m_view && m_model->rowCount() > 0)
        m_view->setCurrentIndex(m_model->index(qBound(0, row, m_model->rowCount() - 1), 0));
    if (ok && m_mapper && m_model->rowCount() > 0) m_mapper->setCurrentIndex(qBound(0, row, m_model->rowCount() - 1));
    return ok;
}
