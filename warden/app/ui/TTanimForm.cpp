#include "TTanimForm.h"

#include "GirisDurumu.h"
#include "Db.h"
#include "MessageBoxes.h"
#include "RecordGrid.h"
#include "RecordNavigator.h"

#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

TTanimForm::TTanimForm(const QString& baslik, const QString& tablo, QWidget* parent) : QDialog(parent) {
    setWindowTitle(baslik);
    m_model = makeLiveTable(this, WardenOturum::db().database(), tablo, QStringLiteral("id"),
                            {{QStringLiteral("id"), QStringLiteral("Kod")}, {QStringLiteral("Adi"), QStringLiteral("Adı")}});
    const int id = m_model->fieldIndex(QStringLiteral("id"));
    m_grid = new QTableView(this);
    setupRecordGrid(m_grid, m_model, fieldColumns(m_model, {QStringLiteral("id"), QStringLiteral("Adi")}));
    m_gezgin = new RecordNavigator(this);
    m_gezgin->attach(m_model, m_grid);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_grid);
    lay->addWidget(m_gezgin);
    resize(420, 420);
    if (!m_model->select()) MessageBoxes::showError(this, m_model->lastError().text());
    m_grid->setColumnWidth(id, 60);
}
