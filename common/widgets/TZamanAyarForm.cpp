/*
 * Dialog that shows two times side by side: a read-only line with what KartCihazSaati::oku reports
 * from the terminal, and a label with this computer's clock, refreshed by a 500 ms timer. The
 * terminal is read once at construction and read again after the save button asks
 * KartCihazSaati::esitle to set it. Every close goes through done(), which stops the timer.
 */
#include "TZamanAyarForm.h"

#include "Clock.h"
#include "KartCihazSaati.h"
#include "MessageBoxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

TZamanAyarForm::TZamanAyarForm(CardTerminal& terminal, int m, QWidget* parent)
    : QDialog(parent), m_t(terminal), m_m(m) {
    setWindowTitle(QStringLiteral("Tarih / Saat Ayarla"));
    TarihSaatEdit = new QLineEdit;
    TarihSaatEdit->setReadOnly(true);
    TarihSaatEdit->setMinimumWidth(240);
    SaatLabel = new QLabel;
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("CihazınTarih ve Saati : "), TarihSaatEdit);
    form->addRow(QStringLiteral("Bilgisayarın Tarih ve Saati : "), SaatLabel);

    auto* kaydet = new QPushButton(QStringLiteral("Tarih ve Saati Kaydet"));
    kaydet->setObjectName(QStringLiteral("TarihKaydetButon"));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"));
    kapat->setObjectName(QStringLiteral("KapatButon"));
    connect(kaydet, &QPushButton::clicked, this, &TZamanAyarForm::TarihKaydetButonClick);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
    auto* butonlar = new QHBoxLayout;
    butonlar->addStretch();
    butonlar->addWidget(kaydet);
    butonlar->addWidget(kapat);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(butonlar);

    Timer = new QTimer(this);
    Timer->setInterval(500);
    connect(Timer, &QTimer::timeout, this, &TZamanAyarForm::saatiGoster);
    Timer->start();
    // Filled at once so the label is not blank for the first half second.
    saatiGoster();
    cihazSaatiniOku();
}

void TZamanAyarForm::saatiGoster() { SaatLabel->setText(KartCihazSaati::bilgisayarMetni(Clock::current().now())); }

// Shows the terminal's text or a failure message, and returns whether the read succeeded so the
// save can verify its result.
bool TZamanAyarForm::okuVeGoster() {
    const KartCihazSaati::Okunan o = KartCihazSaati::oku(m_t, m_m);
    TarihSaatEdit->setText(o.okundu ? KartCihazSaati::cihazMetni(o) : QStringLiteral("Cihaz saati okunamadı"));
    return o.okundu;
}

void TZamanAyarForm::cihazSaatiniOku() { okuVeGoster(); }

void TZamanAyarForm::TarihKaydetButonClick() {
    // The set call runs before the read-back, so the line then shows the terminal's time after
    // setting; both results are combined below.
    const bool ayarlandi = KartCihazSaati::esitle(m_t, m_m);
    // Only a terminal that took the time and reports its clock afterwards counts as set.
    if (okuVeGoster() && ayarlandi)
        MessageBoxes::information(this, windowTitle(), QString::fromUtf8(KartCihazSaati::Guncellendi));
    else
        MessageBoxes::showError(this, QStringLiteral("Cihazın saati ayarlanamadı; bağlantıyı kontrol edin."));
}

// Accept, reject and Escape all pass through done(), so the timer stops before the dialog closes.
void TZamanAyarForm::done(int r) {
    Timer->stop();
    QDialog::done(r);
}
