/*
 * A progress dialog with a 0–100 bar and an "İptal" button. The button always closes the window,
 * and it emits iptalIstendi first only when raporIcin is set.
 */
#include "TIslemDurumForm.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

TIslemDurumForm::TIslemDurumForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("İşlem Yapılıyor"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(new QLabel(QStringLiteral("İşlem yapılıyor. Lütfen Bekleyin..."), this));
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("Durum_Bar"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    l->addWidget(m_bar);
    m_iptal = new QPushButton(QStringLiteral("İptal"), this);
    l->addWidget(m_iptal, 0, Qt::AlignRight);
    connect(m_iptal, &QPushButton::clicked, this, [this] {
        if (raporIcin) emit iptalIstendi();
        close();
    });
    resize(360, 110);
}

void TIslemDurumForm::konumAyarla(int deger) {
    // setValue is skipped when the value is unchanged, and the bar is made visible on every call.
    if (m_bar->value() != deger) m_bar->setValue(deger);
    m_bar->setVisible(true);
}
