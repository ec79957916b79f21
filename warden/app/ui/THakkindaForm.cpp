/*
 * Renders the about information as one HTML page: a heading with the program name, the version and
 * server, then one table row per library and licence. Every value passes through toHtmlEscaped, so
 * a name containing < or & shows as text rather than markup.
 */
#include "THakkindaForm.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

THakkindaForm::THakkindaForm(const HakkindaBilgisi& b, QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Hakkında"));
    setObjectName(QStringLiteral("THakkindaForm"));
    m_metin = new QTextBrowser(this);
    // A clicked link does not navigate away and replace the page.
    m_metin->setOpenLinks(false);
    QString html = QStringLiteral("<h2>%1</h2><p>Sürüm: <b>%2</b><br>Veritabanı sunucusu: %3</p>"
                                  "<p>Bu program şu kütüphanelerle birlikte dağıtılır:</p><table cellpadding=\"3\">")
                       .arg(b.program.toHtmlEscaped(), b.surum.toHtmlEscaped(), b.sunucu.toHtmlEscaped());
    for (const KutuphaneLisansi& l : b.lisanslar)
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(l.kutuphane.toHtmlEscaped(), l.lisans.toHtmlEscaped());
    // The angle brackets are written as entities so "<paket>" appears literally instead of being
    // read as a tag.
    html += QStringLiteral("</table><p>Lisans metinleri Debian paketlerinde /usr/share/doc/&lt;paket&gt;/copyright "
                           "dosyalarındadır.</p>");
    m_metin->setHtml(html);
    auto* dugmeler = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    dugmeler->button(QDialogButtonBox::Ok)->setText(QStringLiteral("Tamam"));
    connect(dugmeler, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* l = new QVBoxLayout(this);
    l->addWidget(m_metin);
    l->addWidget(dugmeler);
    resize(560, 460);
}

QString THakkindaForm::metin() const { return m_metin->toPlainText(); }
