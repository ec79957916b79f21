/*
 * A connection settings form. doldur() copies stored parameters into the editors, degerler() reads
 * them back, and TamamButonClick() decides between accept and reject by validating the raw texts.
 */
#include "TVeritabaniGirisForm.h"

#include "Giris.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TVeritabaniGirisForm::TVeritabaniGirisForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Veritabanı Bağlantı Ayarları"));
    auto* form = new QFormLayout;
    m_sunucu = new QLineEdit(this);
    m_veritabani = new QLineEdit(this);
    m_kullanici = new QLineEdit(this);
    m_parola = new QLineEdit(this);
    m_parola->setEchoMode(QLineEdit::Password); // a database password is never shown
    m_port = new QLineEdit(this);
    m_guncelle = new QCheckBox(QStringLiteral("Veritabanı Güncelle"), this);
    form->addRow(QStringLiteral("Sunucu"), m_sunucu);
    form->addRow(QStringLiteral("Veritabanı"), m_veritabani);
    form->addRow(QStringLiteral("Kullanıcı Adı"), m_kullanici);
    form->addRow(QStringLiteral("Parola"), m_parola);
    form->addRow(QStringLiteral("Port"), m_port);
    form->addRow(QString(), m_guncelle);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* tamam = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    tamam->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &TVeritabaniGirisForm::TamamButonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addWidget(buttons);
    setMinimumWidth(340);
}

// The port is written as a number, so a stored port always shows as digits.
void TVeritabaniGirisForm::doldur(const DbParams& p) {
    m_sunucu->setText(p.host);
    m_veritabani->setText(p.database);
    m_kullanici->setText(p.user);
    m_parola->setText(p.password);
    m_port->setText(QString::number(p.port));
}

DbParams TVeritabaniGirisForm::degerler() const {
    DbParams p;
    p.host = m_sunucu->text();
    p.database = m_veritabani->text();
    p.user = m_kullanici->text();
    p.password = m_parola->text();
    bool ok = false;
    // The text is trimmed before conversion: " 3307 " gives 3307, while "abc", "0" or "-5" give
    // the fallback 3306.
    const int port = m_port->text().trimmed().toInt(&ok);
    p.port = ok && port > 0 ? port : 3306;
    return p;
}

bool TVeritabaniGirisForm::veritabaniGuncelle() const {
    return m_guncelle->isChecked();
}

void TVeritabaniGirisForm::TamamButonClick() {
    // The untrimmed texts are validated and no error text is requested (nullptr), so a rejected
    // input gives no reason to the user.
    if (VeritabaniAyarlariGecerli(m_sunucu->text(), m_veritabani->text(), m_kullanici->text(),
                                  m_parola->text(), m_port->text(), nullptr))
        accept();
    else
        reject();
}
