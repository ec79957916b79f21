/*
 * Card definitions dialog: a live table of cards ordered by id, shown in a grid with a record
 * navigator whose Insert runs kartEkle instead of a plain insert. kartEkle posts any pending edit,
 * gets the new id from YeniKartId, holds it as a fixed value for that one insert only, then
 * focuses the new row's KartNo cell. Closing posts the pending record first.
 */
#include "TKartForm.h"

#include "AccessMetinleri.h"
#include "DataGrid.h"
#include "Kartlar.h"
#include "LiveTableModel.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ModelChain.h"
#include "RecordNavigator.h"

#include <QTableView>
#include <QVBoxLayout>

TKartForm::TKartForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Kart Tanımları"));
    setObjectName(QStringLiteral("TKartForm"));
    m_model = new LiveTableModel(db, QStringLiteral("kartlar"), this);
    m_model->setOrderBy(QStringLiteral("id"));
    m_model->reread(this);
    m_grid = new DataGrid(m_model, this);
    m_grid->setColumns({{"id", QStringLiteral("Kod"), 60},
                        {"KartNo", QStringLiteral("Kart No"), 140},
                        {"Durum", QStringLiteral("Durumu"), 100},
                        {"ZiyaretID", QStringLiteral("Ziyaret No"), 80}});
    m_grid->setFieldDelegate("Durum", LookupDelegate::fixedChoices(this, AccessMetin::KartDurumu()));
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_grid->view());
    m_nav->setHandler(RecordNavigator::Insert, [this] { kartEkle(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_nav);
    lay->addWidget(m_grid);
    resize(440, 420);
    goToFirstRow(m_grid->view());
}

QTableView* TKartForm::grid() const { return m_grid->view(); }

void TKartForm::kartEkle() {
    // If the pending edit cannot be posted, no id is fetched and nothing is inserted.
    if (!m_nav->postRecord()) return;
    QString hata;
    const int id = YeniKartId(m_db, &hata);
    // An id of 0 or less counts as failure: hata is shown and the insert is skipped.
    if (!MessageBoxes::succeeded(this, id > 0, hata)) return;
    m_model->setFixedValues({{QStringLiteral("id"), id}});
    const bool eklendi = m_nav->insertRecord();
    // Cleared whether or not the insert worked, so a later insert never reuses this id.
    m_model->setFixedValues({});
    if (!eklendi) return;
    // The new card is taken to be the model's last row; its index is mapped up to the view's
    // model, because the view shows a proxy over m_model.
    const QModelIndex kart = m_model->index(m_model->rowCount() - 1, m_model->fieldIndex(QStringLiteral("KartNo")));
    m_grid->view()->setCurrentIndex(ModelChain::fromBottom(m_grid->view()->model(), kart));
}

void TKartForm::done(int r) {
    // The dialog closes whatever postRecord returns.
    m_nav->postRecord();
    QDialog::done(r);
}
