/*
 * Builds the add/edit dialog for one terminal row. Each editor is bound by field name to the given
 * model row through RowBinder, so the form keeps no values of its own. Saving posts the model and
 * closes only when that succeeds; cancelling asks the model to drop the pending change before
 * closing. The protocol choice is added only when the caller asks for it.
 */
#include "TCihazEkleForm.h"

#include "CihazListesi.h"
#include "CihazProtokolu.h"
#include "DialogButtons.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "RowBinder.h"

#include <QComboBox>
#include <QSqlError>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {
// Fills a combo with the pairs in order, showing the text and keeping the integer code as item
// data; the object name is set to the field name so secim can find it later.
QComboBox* secimKutusu(QWidget* parent, const QList<QPair<int, QString>>& l, const QString& ad) {
    auto* c = new QComboBox(parent);
    c->setObjectName(ad);
    for (const auto& [kod, metin] : l) c->addItem(metin, kod);
    return c;
}
} // namespace

TCihazEkleForm::TCihazEkleForm(LiveTableModel* model, int row, bool protokolVar, QWidget* parent)
    : QDialog(parent), m_model(model), m_binder(new RowBinder(model, this)) {
    setWindowTitle(QStringLiteral("Cihaz Ekle / Düzenle"));
    setObjectName(QStringLiteral("TCihazEkleForm"));
    auto* f = new QFormLayout;
    // The object name and the bound field are the same string, which is how alan finds an editor
    // again by field name.
    const auto metin = [&](const char* etiket, const char* alan) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(alan));
        m_binder->bind(e, QLatin1String(alan));
        f->addRow(QString::fromUtf8(etiket), e);
        return e;
    };
    metin("Cihaz No :", "CihazNo");
    metin("Cihaz Adı :", "Adi");
    metin("Makine No :", "MakineNo");
    auto* tip = secimKutusu(this, CihazListesi::baglantiTipleri(), QStringLiteral("BaglantiTipi"));
    m_binder->bind(tip, QStringLiteral("BaglantiTipi"));
    f->addRow(QStringLiteral("Bağlantı Tipi :"), tip);
    if (protokolVar) {
        auto* protokol = secimKutusu(this, CihazProtokolu::secenekler(), QStringLiteral("Protokol"));
        m_binder->bind(protokol, QStringLiteral("Protokol"));
        f->addRow(QStringLiteral("Protokol :"), protokol);
    }
    metin("IP Adresi :", "IpAdres");
    // The terminal password is not shown; it can be typed over.
    metin("Parola :", "Parola")->setEchoMode(QLineEdit::PasswordEchoOnEdit);
    auto* yon = secimKutusu(this, CihazListesi::girisCikisDurumlari(), QStringLiteral("GirisCikisDurum"));
    m_binder->bind(yon, QStringLiteral("GirisCikisDurum"));
    f->addRow(QStringLiteral("Gir-Çık Durumu :"), yon);
    QLineEdit* port = metin("Port:", "IPPort");
    // The validator accepts only strings of digits; it sets no upper bound on length or value.
    port->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d+")), port));
    // setRow is called only after every bind, once all editors exist.
    m_binder->setRow(row);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(f);
    lay->addLayout(kaydetIptalSatiri(this, [this] { kaydetVeKapat(); }).satir);
    resize(360, sizeHint().height());
}

// Both look up by object name and return nullptr for a field with no editor of that type, e.g.
// secim("Protokol") when protokolVar was false.
QLineEdit* TCihazEkleForm::alan(const QString& field) const { return findChild<QLineEdit*>(field); }
QComboBox* TCihazEkleForm::secim(const QString& field) const { return findChild<QComboBox*>(field); }

void TCihazEkleForm::kaydetVeKapat() {
    // post() first: the error text is the one it leaves (argument order is unspecified).
    const bool ok = m_model->post();
    if (!MessageBoxes::succeeded(this, ok, m_model->lastError().text())) return;
    accept();
}

// cancel runs before the dialog closes so the pending row, a new one included, is dropped from the
// model.
void TCihazEkleForm::reject() {
    m_model->cancel();
    QDialog::reject();
}
