/*
 * A dialog that edits the access_kapi_gruplari table through a LiveTableModel sorted by door name.
 * It shows the rows in a DataGrid with a RecordNavigator above. The model is read once at
 * construction, and the grid's flag fields are drawn as checkboxes. Closing the dialog posts any
 * pending edit first.
 */
#include "TAC_KapiAyarForm.h"

#include "CheckBoxDelegate.h"
#include "DataGrid.h"
#include "LiveTableModel.h"
#include "RecordNavigator.h"

#include <QTableView>
#include <QVBoxLayout>

TAC_KapiAyarForm::TAC_KapiAyarForm(Db& db, bool dolulukKontrol, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kapı Grupları"));
    setObjectName(QStringLiteral("TAC_KapiAyarForm"));
    m_model = new LiveTableModel(db, QStringLiteral("access_kapi_gruplari"), this);
    m_model->setOrderBy(QStringLiteral("KapiAdi"));
    m_model->reread(this);
    m_grid = new DataGrid(m_model, this);
    // Each column entry gives the field, its header and its width in pixels. Name and
    // anti-passback are always shown.
    QList<GridColumn> kolonlar{{"KapiAdi", QStringLiteral("Adı"), 220}, {"Antipassback", QStringLiteral("Antipassback"), 90}};
    if (dolulukKontrol)
        kolonlar << GridColumn{"DolulukKontrol", QStringLiteral("Doluluk Kontrol"), 110}
                 << GridColumn{"DoluMu", QStringLiteral("Kapı Dolu"), 80};
    m_grid->setColumns(kolonlar);
    auto* kutu = new CheckBoxDelegate(this);
    // One delegate instance serves all three flag fields. With occupancy control off, the last two
    // are not among the grid's columns.
    for (const char* alan : {"Antipassback", "DolulukKontrol", "DoluMu"}) m_grid->setFieldDelegate(alan, kutu);
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_grid->view());
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_nav);
    lay->addWidget(m_grid);
    // Width is 420, or 420 + 200 = 620 when the occupancy columns are shown. Height is 360.
    resize(TasarimGenisligi + (dolulukKontrol ? DolulukEkGenislik : 0), 360);
    goToFirstRow(m_grid->view());
}

QTableView* TAC_KapiAyarForm::grid() const { return m_grid->view(); }

// Both accept and reject reach done, so a pending edit is posted on any close. The post's result
// does not stop the close.
void TAC_KapiAyarForm::done(int r) {
    m_nav->postRecord();
    QDialog::done(r);
}
