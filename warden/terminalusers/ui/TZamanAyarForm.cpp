/*
 * Shows a connected terminal's clock next to this computer's, and sets the terminal to the
 * computer's time. A timer refreshes the computer's clock label only while the dialog is open:
 * showEvent starts it and done, which every way of closing goes through, stops it. The terminal's
 * clock is read on each show and again after saving. A clock that cannot be read shows a fixed
 * notice in its place.
 */
#include "TZamanAyarForm.h"

#include "CihazSaati.h"
#include "Clock.h"
#include "MessageBoxes.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

TZamanAyarForm::TZamanAyarForm(CardTerminal& cihaz, int makineNo, QWidget* parent)
    : QDialog(parent), m_cihaz(cihaz), m_makineNo(makineNo) {
    setWindowTitle(QStringLiteral("Tarih / Saat Ayarla"));
    m_cihazSaati = new QLineEdit(this);
    m_cihazSaati->setReadOnly(true);
    m_cihazSaati->setMinimumWidth(220);
    m_bilgisayarSaati = new QLabel(this);
    m_zamanlayici = new QTimer(this);
    // Twice a second, so the shown computer time never lags more than half a second.
    m_zamanlayici->setInterval(500);
    connect(m_zamanlayici, &QTimer::timeout, this, &TZamanAyarForm::bilgisayarSaatiniGoster);

    auto* kaydetDugmesi = new QPushButton(QStringLiteral("Tarih ve Saati Kaydet"), this);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    connect(kaydetDugmesi, &QPushButton::clicked, this, &TZamanAyarForm::kaydet);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("CihazınTarih ve Saati : "), m_cihazSaati);
    form->addRow(QStringLiteral("Bilgisayarın Tarih ve Saati : "), m_bilgisayarSaati);
    auto* dugmeler = new QHBoxLayout;
    dugmeler->addStretch();
    dugmeler->addWidget(kaydetDugmesi);
    dugmeler->addWidget(kapat);
    auto* l = new QVBoxLayout(this);
    l->addLayout(form);
    l->addLayout(dugmeler);
    // Filled once here so the label is not empty before the first tick.
    bilgisayarSaatiniGoster();
}

void TZamanAyarForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    m_zamanlayici->start();
    cihazSaatiniOku();
}

void TZamanAyarForm::done(int r) {
    m_zamanlayici->stop();
    QDialog::done(r);
}

void TZamanAyarForm::bilgisayarSaatiniGoster() {
    m_bilgisayarSaati->setText(CihazSaatIslemleri::bilgisayarMetni(Clock::current().now()));
}

void TZamanAyarForm::cihazSaatiniOku() {
    // When the reading fails (okundu false), the field shows the notice instead of a stale or
    // empty time.
    const CihazSaati s = CihazSaatIslemleri::oku(m_cihaz, m_makineNo);
    m_cihazSaati->setText(s.okundu ? CihazSaatIslemleri::cihazMetni(s) : QStringLiteral("Cihaz saati okunamadı"));
}

void TZamanAyarForm::kaydet() {
    const CihazSaati s = CihazSaatIslemleri::ayarla(m_cihaz, m_makineNo);
    m_cihazSaati->setText(s.okundu ? CihazSaatIslemleri::cihazMetni(s) : QStringLiteral("Cihaz saati okunamadı"));
    // The terminal is trusted only when it reports a clock afterwards.
    if (s.okundu)
        MessageBoxes::information(this, QString(), QStringLiteral("Tarih / Saat Güncellendi."));
    else
        MessageBoxes::showError(this, QStringLiteral("Cihazın saati ayarlanamadı; bağlantıyı kontrol edin."));
}
