/*
 * Lists the terminals of access_cihazlar so one can be chosen, with the caller's caption on the
 * confirming button. That button or a double-click accepts, and secilen then loads the terminal in
 * focus.
 */
#include "TCihazSecimForm.h"

#include "DataGrid.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TCihazSecimForm::TCihazSecimForm(Db& db, const QString& dugmeBasligi, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Cihaz Seçimi"));
    m_model = new LiveTableModel(db, QStringLiteral("access_cihazlar"), this);
    m_model->setOrderBy(QStringLiteral("CihazNo"));
    // Read before the grid is built, so the first row can be put in focus at once; accepting
    // without a click then chooses the first terminal.
    m_model->reread(this);
    m_grid = new DataGrid(m_model, this, true);
    m_grid->setColumns({{"CihazNo", QStringLiteral("Cz.No"), 60}, {"Adi", QStringLiteral("Cihaz Adı"), 220}});
    if (m_model->rowCount() > 0) m_grid->setCurrentRow(0);
    auto* dugmeler = new QDialogButtonBox(this);
    m_gonder = dugmeler->addButton(dugmeBasligi, QDialogButtonBox::AcceptRole);
    dugmeler->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    connect(dugmeler, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(dugmeler, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_grid->view(), &QTableView::doubleClicked, this, &QDialog::accept);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_grid);
    l->addWidget(dugmeler);
    resize(360, 380);
}

bool TCihazSecimForm::secilen(KartCihazi* cihaz) {
    const int satir = m_grid->currentRow();
    // With no row in focus (an empty list), false is returned before any lookup or message.
    if (satir < 0) return false;
    QString hata;
    // The terminal is loaded by the row's id column.
    if (!KartCihaziOku(m_db, m_model->value(satir, QStringLiteral("id")).toInt(), *cihaz, &hata)) {
        MessageBoxes::showError(this, hata);
        return false;
    }
    return true;
}
