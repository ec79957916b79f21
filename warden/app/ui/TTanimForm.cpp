#include "TTanimForm.h"

#include "GirisDurumu.h"
#include "Db.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"

#include <QHeaderView>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

TTanimForm::TTanimForm(const QString& baslik, const QString& tablo, QWidget* parent) : QDialog(parent) {
    setWindowTitle(baslik);
    m_model = new QSqlTableModel(this, WardenOturum::db().database());
    m_model->setTable(tablo);
    m_model->setEditStrategy(QSqlTableModel::OnRowChange);
    const int id = m_model->fieldIndex(QStringLiteral("id"));
    const int adi = m_model->fieldIndex(QStringLiteral("Adi"));
    m_model->setSort(id, Qt::AscendingOrder);
    m_model->setHeaderData(id, Qt::Horizontal, QStringLiteral("Kod"));
    m_model->setHeaderData(adi, Qt::Horizontal, QStringLiteral("Adı"));
    m_grid = new QTableView(this);
    m_grid->setModel(m_model);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    for (int c = 0; c < m_model->columnCount(); ++c) m_grid->setColumnHidden(c, c != id && c != adi);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_gezgin = new RecordNavigator(this);
    m_gezgin->attach(m_model, m_grid);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_grid);
    lay->addWidget(m_gezgin);
    resize(420, 420);
    if (!m_model->select()) MessageBoxes::showError(this, m_model->lastError().text());
    m_grid->setColumnWidth(id, 60);
}
