/*
 * Card picking dialog: KartListesiAc fills a query model, a GridFilterProxy narrows it with
 * KartSecimFiltresi built from the search text and the remembered card, and the grid shows the
 * proxy. Seç or a double-click stores the focused card's number in m_secilen and accepts. Kapat,
 * Esc or closing the window empties it and rejects, so secilenKart() holds a value only after a
 * choice.
 */
#include "TKartSecimForm.h"

#include "AccessFiltreleri.h"
#include "Db.h"
#include "GridFilterProxy.h"
#include "GridSetup.h"
#include "Kartlar.h"
#include "MessageBoxes.h"
#include "ModelChain.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

TKartSecimForm::TKartSecimForm(Db& db, const QString& hatirlananKart, QWidget* parent)
    : QDialog(parent), m_hatirlanan(hatirlananKart) {
    setWindowTitle(QStringLiteral("Kart Seçimi"));
    setObjectName(QStringLiteral("TKartSecimForm"));
    m_model = new QSqlQueryModel(this);
    QSqlQuery q;
    QString hata;
    // When the list cannot be opened, the error is shown and the model stays empty, so the grid
    // has no rows.
    if (MessageBoxes::succeeded(this, KartListesiAc(db, q, &hata), hata)) m_model->setQuery(std::move(q));
    m_proxy = new GridFilterProxy(this);
    m_proxy->setSourceModel(m_model);
    m_grid = newGrid(this, m_proxy, {{"id", QStringLiteral("ID"), 60}, {"KartNo", QStringLiteral("Kart No"), 150}}, true);
    connect(m_grid, &QTableView::doubleClicked, this, &TKartSecimForm::sec);

    m_arama = new QLineEdit(this);
    connect(m_arama, &QLineEdit::textChanged, this, &TKartSecimForm::filtrele);
    auto* secButon = new QPushButton(QStringLiteral("Seç"), this);
    auto* kapatButon = new QPushButton(QStringLiteral("Kapat"), this);
    connect(secButon, &QPushButton::clicked, this, &TKartSecimForm::sec);
    connect(kapatButon, &QPushButton::clicked, this, &TKartSecimForm::kapat);
    auto* ust = new QHBoxLayout;
    ust->addWidget(new QLabel(QStringLiteral("Kart Ara"), this));
    ust->addWidget(m_arama, 1);
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(secButon);
    alt->addWidget(kapatButon);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(ust);
    lay->addWidget(m_grid);
    lay->addLayout(alt);
    resize(340, 420);

    // The filter runs first, so the scan below walks only the offered cards.
    filtrele();
    // Focus the visit's own card, else the first offered card.
    goToFirstRow(m_grid);
    // The scan does not stop at a match, so if the number appears twice the last row wins. An
    // empty remembered card matches nothing and the first-row focus stays.
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        if (m_proxy->index(r, 1).data().toString() == m_hatirlanan && !m_hatirlanan.isEmpty())
            m_grid->setCurrentIndex(m_proxy->index(r, 1));
}

void TKartSecimForm::filtrele() {
    m_proxy->setFieldFilter(KartSecimFiltresi(m_arama->text(), m_hatirlanan));
    // Focus returns to the first row only when the filter dropped the current one.
    if (!m_grid->currentIndex().isValid()) goToFirstRow(m_grid);
}

void TKartSecimForm::sec() {
    const QModelIndex i = m_grid->currentIndex();
    if (!i.isValid()) return;
    // The KartNo column is looked up by field name in the proxy, and the number is cut to its
    // first 20 characters.
    m_secilen = m_proxy->index(i.row(), ModelChain::fieldColumn(m_proxy, QStringLiteral("KartNo"))).data().toString().left(20);
    QDialog::accept();
}

void TKartSecimForm::kapat() {
    m_secilen.reset();
    QDialog::reject();
}

// Esc and window close go through kapat, so m_secilen is reset on those paths too.
void TKartSecimForm::reject() {
    kapat();
}
