/*
 * Shows the users read from one connected terminal in a grid over the cihaz_personel_tampon buffer
 * table, and acts on the ticked rows. The first show reads the terminal into the buffer once. The
 * transfer button takes the ticked users over and closes the window only on success; the delete
 * button removes them from the terminal and keeps the window open. Both first write the grid's
 * pending edits, so the work sees the ticks as shown. Every operation then rereads the model and
 * shows its result.
 */
#include "TCihazPersonelSecimForm.h"

#include "CihazIsiEkrani.h"
#include "DataGrid.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QSqlError>
#include <QTimer>
#include <QVBoxLayout>

using CihazKullanicilari::KullaniciTablosu;

TCihazPersonelSecimForm::TCihazPersonelSecimForm(Db& db, CardTerminal& cihaz, int makineNo, QWidget* parent)
    : QDialog(parent), m_db(db), m_cihaz(cihaz), m_makineNo(makineNo) {
    setWindowTitle(QStringLiteral("Cihazdaki Personeller"));
    m_model = new LiveTableModel(db, QStringLiteral("cihaz_personel_tampon"), this);
    m_model->setOrderBy(QStringLiteral("PersonelNo"));
    m_grid = new DataGrid(m_model, this);
    CihazIsiEkrani::kullaniciSutunlari(m_grid, KullaniciTablosu::Tampon);
    CihazIsiEkrani::secimMenusuKur(m_grid, m_model, m_db, KullaniciTablosu::Tampon);

    auto* aktar = new QPushButton(QStringLiteral("Seçilenleri Bilgisayara Aktar"), this);
    auto* sil = new QPushButton(QStringLiteral("Cihazdan Sil"), this);
    auto* iptal = new QPushButton(QStringLiteral("İptal"), this);
    // The dialog closes only when the transfer succeeded; on failure the result message has been
    // shown and the window stays open for another try.
    connect(aktar, &QPushButton::clicked, this, [this] {
        if (bilgisayaraAktar()) accept();
    });
    connect(sil, &QPushButton::clicked, this, [this] { cihazdanSil(); });
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addWidget(aktar);
    dugmeler->addWidget(sil);
    dugmeler->addStretch();
    dugmeler->addWidget(iptal);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_grid);
    l->addLayout(dugmeler);
    resize(820, 480);
}

void TCihazPersonelSecimForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The terminal is read once per window: a later show, after hiding, keeps the buffer as it is.
    if (m_okundu) return;
    m_okundu = true;
    // The zero-delay timer runs the read after the show event returns, so the window is on screen
    // before the progress appears.
    QTimer::singleShot(0, this, [this] { cihazdanOku(); });
}

bool TCihazPersonelSecimForm::cihazdanOku() {
    // Set here too, so that a direct call before the first show stops the deferred read from
    // repeating it.
    m_okundu = true;
    CihazIsiIlerlemesi ilerleme(this, QStringLiteral("Cihazdaki personel kayıtları okunuyor..."));
    const CihazKullanicilari::Sonuc s = CihazKullanicilari::tamponaOku(m_db, m_cihaz, m_makineNo, ilerleme.geriCagirma());
    m_model->reread(this);
    CihazIsiEkrani::sonucuGoster(this, s, QString());
    return s.basarili();
}

bool TCihazPersonelSecimForm::bilgisayaraAktar() {
    // Pending grid edits (the ticks) are written to the buffer table first, so the transfer runs
    // against the ticks as shown.
    if (!m_model->post()) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return false;
    }
    CihazIsiIlerlemesi ilerleme(this, QStringLiteral("Seçilen personeller bilgisayara aktarılıyor..."));
    const CihazKullanicilari::Sonuc s =
        CihazKullanicilari::bilgisayaraAktar(m_db, m_cihaz, m_makineNo, ilerleme.geriCagirma());
    m_model->reread(this);
    CihazIsiEkrani::sonucuGoster(this, s, QString());
    return s.basarili();
}

bool TCihazPersonelSecimForm::cihazdanSil(bool sor) {
    if (sor && !MessageBoxes::confirm(this, QStringLiteral("Seçilen personelleri cihazdan silmek istediğinize emin misiniz?")))
        return false;
    if (!m_model->post()) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return false;
    }
    const CihazKullanicilari::Sonuc s = CihazKullanicilari::cihazdanSil(m_db, m_cihaz, m_makineNo);
    m_model->reread(this);
    CihazIsiEkrani::sonucuGoster(this, s, QString());
    return s.basarili();
}
