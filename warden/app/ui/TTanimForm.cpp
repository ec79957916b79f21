/*
 * A generic two-column code table editor: its model is ordered by id, the navigator follows the
 * grid, and the rows are read once at construction.
 */
#include "TTanimForm.h"

#include "DataGrid.h"
#include "LiveTableModel.h"
#include "RecordNavigator.h"

#include <QTableView>
#include <QVBoxLayout>

TTanimForm::TTanimForm(Db& db, const QString& baslik, const QString& tablo, QWidget* parent)
    : QDialog(parent) {
    setWindowTitle(baslik);
    m_model = new LiveTableModel(db, tablo, this);
    m_model->setOrderBy(QStringLiteral("id"));
    m_grid = new DataGrid(m_model, this);
    m_grid->setColumns({{"id", QStringLiteral("Kod"), 60}, {"Adi", QStringLiteral("Adı"), 0}});
    m_gezgin = new RecordNavigator(this);
    m_gezgin->attach(m_grid->view());
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_gezgin);
    lay->addWidget(m_grid, 1);
    resize(420, 420);
    // Read last, after the grid and navigator are attached to the model.
    m_model->reread(this);
}

QTableView* TTanimForm::grid() const {
    return m_grid->view();
}
