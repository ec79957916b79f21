/*
 * A help viewer showing one local HTML file in a text browser, with a single "Kapat" button that
 * rejects the dialog.
 */
#include "TYardimForm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

TYardimForm::TYardimForm(const QString& htmlDosyasi, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Yardım"));
    setObjectName(QStringLiteral("TYardimForm"));
    m_sayfa = new QTextBrowser(this);
    // External links open outside the dialog; links inside the guide stay in the browser.
    m_sayfa->setOpenExternalLinks(true);
    // Loading through a file URL lets the guide's relative links and images resolve against its
    // own folder.
    m_sayfa->setSource(QUrl::fromLocalFile(htmlDosyasi));
    auto* dugmeler = new QDialogButtonBox(QDialogButtonBox::Close, this);
    dugmeler->button(QDialogButtonBox::Close)->setText(QStringLiteral("Kapat"));
    connect(dugmeler, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_sayfa, 1);
    lay->addWidget(dugmeler);
    resize(820, 640);
}
