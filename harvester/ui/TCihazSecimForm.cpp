/*
 * Shows the terminals of a shared CihazTablosu in a two-column grid and lets the user confirm one.
 * The caption-supplied button, Enter (it is the default button) and a double click on the grid all
 * accept, and İptal rejects. The caller reads secilenSatir() after exec() returns.
 */
#include "TCihazSecimForm.h"

#include "CihazTablosu.h"
#include "GridSetup.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

TCihazSecimForm::TCihazSecimForm(CihazTablosu& cihazlar, const QString& onayMetni, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Cihaz Seçimi"));
    Grid = newGrid(this, &cihazlar, {{"CihazNo", QStringLiteral("Cz.No"), 60}, {"CihazAdi", QStringLiteral("Cihaz Adı")}},
                   true);
    goToFirstRow(Grid);
    connect(Grid, &QTableView::doubleClicked, this, &QDialog::accept);

    auto* onay = new QPushButton(onayMetni);
    onay->setObjectName(QStringLiteral("OnayButon"));
    onay->setDefault(true);
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    connect(onay, &QPushButton::clicked, this, &QDialog::accept);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    auto* butonlar = new QHBoxLayout;
    butonlar->addStretch();
    butonlar->addWidget(onay);
    butonlar->addWidget(iptal);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Grid);
    lay->addLayout(butonlar);
    resize(360, 300);
}

// Gives the grid's current row, or -1 when there is no current index, for example on an empty
// list.
int TCihazSecimForm::secilenSatir() const { return Grid->currentIndex().isValid() ? Grid->currentIndex().row() : -1; }
