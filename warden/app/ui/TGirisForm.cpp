/*
 * Builds the login dialog: a read-only database field with a "Veritabanı" button, the user name, a
 * hidden password and a remember box. The button opens a TVeritabaniGirisForm filled from the
 * working copy, and only an accepted one replaces that copy, the shown database and the upgrade
 * flag and writes the values out at once. Pressing Enter in any of the three edits accepts the
 * dialog.
 */
#include "TGirisForm.h"

#include "Ayarlar.h"
#include "TVeritabaniGirisForm.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TGirisForm::TGirisForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Giriş"));
    auto* grid = new QGridLayout;
    m_veritabani = new QLineEdit(this);
    m_veritabani->setReadOnly(true);
    m_veritabaniButon = new QPushButton(QStringLiteral("Veritabanı"), this);
    // Without this, a focused "Veritabanı" button would become the default and Enter would open
    // the settings dialog instead of logging in.
    m_veritabaniButon->setAutoDefault(false);
    m_kullanici = new QLineEdit(this);
    m_parola = new QLineEdit(this);
    m_parola->setEchoMode(QLineEdit::Password);
    m_hatirla = new QCheckBox(QStringLiteral("Parolayı hatırla"), this);
    grid->addWidget(new QLabel(QStringLiteral("Veritabanı"), this), 0, 0);
    grid->addWidget(m_veritabani, 0, 1);
    grid->addWidget(m_veritabaniButon, 0, 2);
    grid->addWidget(new QLabel(QStringLiteral("Kullanıcı Adı"), this), 1, 0);
    grid->addWidget(m_kullanici, 1, 1, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("Parola"), this), 2, 0);
    grid->addWidget(m_parola, 2, 1, 1, 2);
    grid->addWidget(m_hatirla, 3, 1, 1, 2);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* giris = buttons->addButton(QStringLiteral("Giriş"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    giris->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_veritabaniButon, &QPushButton::clicked, this, &TGirisForm::VeritabaniButonClick);
    // The read-only database field is included, so Enter accepts wherever the cursor stands.
    for (QLineEdit* e : {m_veritabani, m_kullanici, m_parola})
        connect(e, &QLineEdit::returnPressed, this, &QDialog::accept);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(grid);
    lay->addWidget(buttons);
    setMinimumWidth(360);
    // The default shows the settings dialog modally; tests swap this out to answer it without a
    // window.
    ayarFormuGoster = [](TVeritabaniGirisForm& f) { return f.exec(); };
}

int TGirisForm::exec() {
    setResult(QDialog::Rejected); // each showing starts not yet accepted
    m_kullanici->setFocus();
    return QDialog::exec();
}

void TGirisForm::calismaKopyasiniAyarla(const DbParams& p) {
    m_kopya = p;
    m_veritabani->setText(p.database);
}

QString TGirisForm::kullaniciAdi() const {
    return m_kullanici->text();
}
QString TGirisForm::parola() const {
    return m_parola->text();
}
bool TGirisForm::parolaHatirla() const {
    return m_hatirla->isChecked();
}
void TGirisForm::setKullaniciAdi(const QString& s) {
    m_kullanici->setText(s);
}
void TGirisForm::setParola(const QString& s) {
    m_parola->setText(s);
}
void TGirisForm::setParolaHatirla(bool on) {
    m_hatirla->setChecked(on);
}

void TGirisForm::VeritabaniButonClick() {
    TVeritabaniGirisForm f(this);
    f.doldur(m_kopya);
    // A rejected settings dialog leaves the working copy, the database text and tamGuncelle as
    // they were.
    if (ayarFormuGoster(f) == QDialog::Accepted) ayarlariAl(f);
}

void TGirisForm::ayarlariAl(const TVeritabaniGirisForm& f) {
    m_kopya = f.degerler();
    m_veritabani->setText(m_kopya.database);
    // Overwritten by each accepted dialog, so a later acceptance without an upgrade clears an
    // earlier request.
    m_tamGuncelle = f.veritabaniGuncelle();
    // Settings are written as soon as the dialog is accepted, before any login is tried.
    AyarDosyasi ayarlar;
    wardenDbParamsYaz(ayarlar, m_kopya);
}
