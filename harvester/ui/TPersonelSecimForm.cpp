/*
 * Builds a dialog that reads the connected terminal's user list as soon as it is constructed, so
 * opening it already talks to the terminal. The rows go into m_liste, which the grid shows with a
 * checkbox column and fixed-choice lookups for privilege and permission state. The copy button
 * hands the terminal, machine number, row list, user table and data folder to PersonelAktarimi and
 * keeps the outcome for sonuc(). When the read reports missing entries, a red label above the grid
 * says so.
 */
#include "TPersonelSecimForm.h"

#include "CheckBoxDelegate.h"
#include "HarvesterMetinleri.h"
#include "LookupDelegate.h"
#include "GridSetup.h"
#include "SecimMenusu.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

TPersonelSecimForm::TPersonelSecimForm(CardTerminal& terminal, int m, PersonelTablosu& tablo,
                                       const QString& dataKlasoru, QWidget* parent)
    : QDialog(parent), m_t(terminal), m_m(m), m_tablo(tablo), m_dataKlasoru(dataKlasoru) {
    setWindowTitle(QStringLiteral("Cihazdaki Personeller"));
    QString eksik;
    // eksik stays empty unless listeOku writes text into it; any non-empty text becomes the
    // warning label further down.
    m_liste.satirlariKoy(PersonelAktarimi::listeOku(m_t, m_m, &eksik));

    // Each column gives the model field, the header text and a width; the last entry gives no
    // width.
    Grid = newGrid(this, &m_liste,
                   {{"Secim", QStringLiteral("Seçim"), 50},
                    {"PersonelNo", QStringLiteral("Personel No"), 100},
                    {"Yetki", QStringLiteral("Yetki"), 130},
                    {"IzinDurum", QStringLiteral("İzin Durumu"), 100},
                    {"Backup", QStringLiteral("Parmak List.")}});
    setFieldDelegate(Grid, "Secim", new CheckBoxDelegate(Grid));
    setFieldDelegate(Grid, "Yetki", LookupDelegate::fixedChoices(Grid, HarvesterMetinleri::yetkiler()));
    setFieldDelegate(Grid, "IzinDurum", LookupDelegate::fixedChoices(Grid, HarvesterMetinleri::izinDurumlari()));
    // The column index is looked up by field name, so the selection menu follows the checkbox
    // column wherever the model places it.
    const int secim = m_liste.sutun("Secim");
    secimMenusuKur(Grid, &m_liste, secim);

    auto* kopyala = new QPushButton(QStringLiteral("Seçilenleri Bilgisayara Kopyala"));
    // The object name lets the button be looked up by name instead of through a kept pointer.
    kopyala->setObjectName(QStringLiteral("KopyalaButon"));
    auto* iptal = new QPushButton(QStringLiteral("İptal"));
    connect(kopyala, &QPushButton::clicked, this, &TPersonelSecimForm::KopyalaButonClick);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    auto* butonlar = new QHBoxLayout;
    butonlar->addStretch();
    butonlar->addWidget(kopyala);
    butonlar->addWidget(iptal);
    auto* lay = new QVBoxLayout(this);
    if (!eksik.isEmpty()) {
        // The list shown is not all the terminal holds: said above the grid, not hidden.
        EksikEtiketi = new QLabel(eksik);
        EksikEtiketi->setObjectName(QStringLiteral("EksikEtiketi"));
        EksikEtiketi->setWordWrap(true);
        EksikEtiketi->setStyleSheet(QStringLiteral("color: #b00000; font-weight: bold;"));
        lay->addWidget(EksikEtiketi);
    }
    lay->addWidget(Grid);
    lay->addLayout(butonlar);
    resize(520, 420);
}

void TPersonelSecimForm::KopyalaButonClick() {
    // Every row of the list is passed, ticked or not. The result is stored before accept(), so a
    // caller reading sonuc() after exec() returns sees it.
    m_sonuc = PersonelAktarimi::bilgisayaraKopyala(m_t, m_m, m_liste.satirlar(), m_tablo, m_dataKlasoru);
    // The dialog closes as accepted whatever the copy reported; callers must inspect sonuc()
    // rather than the exec() code.
    accept();
}
