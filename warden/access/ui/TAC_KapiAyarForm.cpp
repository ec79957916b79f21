#include "TAC_KapiAyarForm.h"

#include "AccessArayuz.h"
#include "CheckBoxDelegate.h"
#include "RecordNavigator.h"

#include <QTableView>
#include <QVBoxLayout>

TAC_KapiAyarForm::TAC_KapiAyarForm(Db& db, bool dolulukKontrol, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kapı Grupları"));
    setObjectName(QStringLiteral("TAC_KapiAyarForm"));
    auto* lay = new QVBoxLayout(this);
    m_model = new CanliTablo(db, QStringLiteral("access_kapi_gruplari"), this);
    m_model->setSort(m_model->fieldIndex(QStringLiteral("KapiAdi")), Qt::AscendingOrder);
    m_model->ac(this);
    m_grid = new QTableView(this);
    gridHazirla(m_grid);
    m_grid->setModel(m_model);
    QList<Kolon> kolonlar{{"KapiAdi", QStringLiteral("Adı"), 220}, {"Antipassback", QStringLiteral("Antipassback"), 90}};
    if (dolulukKontrol)
        kolonlar << Kolon{"DolulukKontrol", QStringLiteral("Doluluk Kontrol"), 110}
                 << Kolon{"DoluMu", QStringLiteral("Kapı Dolu"), 80};
    kolonlariAyarla(m_grid, m_model, kolonlar);
    auto* kutu = new CheckBoxDelegate(this);
    for (const char* alan : {"Antipassback", "DolulukKontrol", "DoluMu"}) {
        const int c = m_model->fieldIndex(QString::fromLatin1(alan));
        if (c >= 0) m_grid->setItemDelegateForColumn(c, kutu);
    }
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_model, m_grid);
    lay->addWidget(m_nav);
    lay->addWidget(m_grid);
    resize(TasarimGenisligi + (dolulukKontrol ? DolulukEkGenislik : 0), 360);
    odakKoru(m_grid, m_model);
    ilkSatiraGit(m_grid);
}

void TAC_KapiAyarForm::done(int r) {
    if (m_model->isDirty()) m_nav->postRecord();
    QDialog::done(r);
}
