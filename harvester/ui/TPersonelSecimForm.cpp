#include "TPersonelSecimForm.h"

#include "CheckBoxDelegate.h"
#include "HarvesterMetinleri.h"
#include "LookupDelegate.h"
#include "RecordGrid.h"
#include "SecimMenusu.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>

TPersonelSecimForm::TPersonelSecimForm(CardTerminal& terminal, int m, PersonelTablosu& tablo,
                                       const QString& dataKlasoru, QWidget* parent)
    : QDialog(parent), m_t(terminal), m_m(m), m_tablo(tablo), m_dataKlasoru(dataKlasoru) {
    setWindowTitle(QStringLiteral("Cihazdaki Personeller"));
    m_liste.satirlariKoy(PersonelAktarimi::listeOku(m_t, m_m));

    Grid = new QTableView;
    const int secim = m_liste.sutun("Secim");
    setupRecordGrid(Grid, &m_liste,
                    {secim, m_liste.sutun("PersonelNo"), m_liste.sutun("Yetki"), m_liste.sutun("IzinDurum"),
                     m_liste.sutun("Backup")});
    Grid->setItemDelegateForColumn(secim, new CheckBoxDelegate(Grid));
    auto* yetki = new LookupDelegate(Grid);
    yetki->setChoices(HarvesterMetinleri::yetkiler());
    Grid->setItemDelegateForColumn(m_liste.sutun("Yetki"), yetki);
    auto* izin = new LookupDelegate(Grid);
    izin->setChoices(HarvesterMetinleri::izinDurumlari());
    Grid->setItemDelegateForColumn(m_liste.sutun("IzinDurum"), izin);
    Grid->setColumnWidth(secim, 50);
    Grid->setColumnWidth(m_liste.sutun("PersonelNo"), 100);
    Grid->setColumnWidth(m_liste.sutun("Yetki"), 130);
    secimMenusuKur(Grid, &m_liste, secim);

    auto* kopyala = new QPushButton(QStringLiteral("Seçilenleri Bilgisayara Kopyala"));
    kopyala->setObjectName(QStringLiteral("KopyalaButon"));
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    connect(kopyala, &QPushButton::clicked, this, &TPersonelSecimForm::KopyalaButonClick);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    auto* butonlar = new QHBoxLayout;
    butonlar->addStretch();
    butonlar->addWidget(kopyala);
    butonlar->addWidget(iptal);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(Grid);
    lay->addLayout(butonlar);
    resize(520, 420);
}

void TPersonelSecimForm::KopyalaButonClick() {
    m_sonuc = PersonelAktarimi::bilgisayaraKopyala(m_t, m_m, m_liste.satirlar(), m_tablo, m_dataKlasoru);
    accept();
}
