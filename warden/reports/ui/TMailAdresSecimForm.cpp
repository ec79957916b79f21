/*
 * Lists users from KullaniciListesi in a multi-select combo, each keyed by its id as text, with a
 * free line for other addresses. "Gönder" accepts and "Kapat" rejects. After acceptance, adresler
 * passes both texts with the database to RaporMailAdresleri.
 */
#include "TMailAdresSecimForm.h"

#include "KullaniciListesi.h"
#include "MessageBoxes.h"
#include "MultiSelectCombo.h"
#include "RaporMail.h"

#include "Db.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// m_db is a reference, so the database must outlive the dialog; adresler uses it after exec()
// returns.
TMailAdresSecimForm::TMailAdresSecimForm(const Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Rapor Gönderilecek Adresler"));
    auto* l = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_kullanicilar = new MultiSelectCombo(this);
    m_kullanicilar->setEmptyText(QStringLiteral("Hiçbiri"));
    QString hata;
    // A load error is shown, but the dialog still opens with whatever entries came back.
    for (const auto& [id, ad] : KullaniciListesi(db, &hata)) m_kullanicilar->addEntry(ad, QString::number(id));
    if (!hata.isEmpty()) MessageBoxes::showError(this, hata);
    m_diger = new QLineEdit(this);
    f->addRow(QStringLiteral("Rapor Gönderilecek Kullanıcılar : "), m_kullanicilar);
    f->addRow(QStringLiteral("Diğer Gönderilecek Adresler : "), m_diger);
    l->addLayout(f);
    auto* d = new QHBoxLayout;
    auto* gonder = new QPushButton(QStringLiteral("Gönder"), this);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    d->addStretch();
    d->addWidget(gonder);
    d->addWidget(kapat);
    l->addLayout(d);
    connect(gonder, &QPushButton::clicked, this, &QDialog::accept);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    resize(520, 120);
}

QStringList TMailAdresSecimForm::adresler() const {
    return RaporMailAdresleri(m_db, m_kullanicilar->text(), m_diger->text());
}
