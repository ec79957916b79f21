#include "TKartForm.h"

#include "AccessArayuz.h"
#include "Kartlar.h"
#include "LookupDelegate.h"
#include "RecordNavigator.h"

#include <QTableView>
#include <QVBoxLayout>

TKartForm::TKartForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Kart Tanımları"));
    setObjectName(QStringLiteral("TKartForm"));
    m_model = new CanliTablo(db, QStringLiteral("kartlar"), this);
    m_model->setSort(m_model->fieldIndex(QStringLiteral("id")), Qt::AscendingOrder);
    m_model->ac(this);
    m_grid = yeniGrid(this, m_model,
                    {{"id", QStringLiteral("Kod"), 60},
                     {"KartNo", QStringLiteral("Kart No"), 140},
                     {"Durum", QStringLiteral("Durumu"), 100},
                     {"ZiyaretID", QStringLiteral("Ziyaret No"), 80}});
    delegeAta(m_grid, "Durum", kodDelegesi(this, AccessMetin::KartDurumu()));
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_model, m_grid);
    m_nav->setHandler(RecordNavigator::Insert, [this] { kartEkle(); });
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_nav);
    lay->addWidget(m_grid);
    resize(440, 420);
    odakKoru(m_grid, m_model);
    ilkSatiraGit(m_grid);
}

void TKartForm::kartEkle() {
    if (!m_nav->postRecord()) return;
    QString hata;
    const int id = YeniKartId(m_db, &hata);
    if (!hataYoksa(this, id > 0, hata)) return;
    m_model->setSabitDegerler({{QStringLiteral("id"), id}});
    m_nav->insertRecord();
    m_model->setSabitDegerler({});
    const int satir = m_model->rowCount() - 1;
    m_grid->setCurrentIndex(m_model->index(satir, m_model->fieldIndex(QStringLiteral("KartNo"))));
}

void TKartForm::done(int r) {
    if (m_model->isDirty()) m_nav->postRecord();
    QDialog::done(r);
}
