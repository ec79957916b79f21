/*
 * Builds a modal editor for one terminal row. The constructor keeps a copy of the given Cihaz in
 * m_cihaz and fills one widget per editable field from it. cihaz() rebuilds a row from that copy
 * plus the widgets' current values, so fields without a widget keep their old values. Accepting
 * only closes the dialog, and the caller reads cihaz() afterwards.
 */
#include "TCihazForm.h"

#include "CihazProtokolu.h"
#include "DialogButtons.h"
#include "HarvesterMetinleri.h"
#include "LookupComboBox.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include <climits>

namespace {
// The range is set before the value, so deger is not clamped to QSpinBox's default maximum of 99.
QSpinBox* sayiKutusu(int enCok, int deger) {
    auto* s = new QSpinBox;
    s->setRange(0, enCok);
    s->setValue(deger);
    return s;
}
// setMaxLength truncates a longer deger, so an over-long stored text comes back shortened from
// cihaz().
QLineEdit* metinKutusu(int uzunluk, const QString& deger) {
    auto* e = new QLineEdit(deger);
    e->setMaxLength(uzunluk);
    return e;
}
} // namespace

TCihazForm::TCihazForm(const Cihaz& cihaz, QWidget* parent) : QDialog(parent), m_cihaz(cihaz) {
    setWindowTitle(QStringLiteral("Cihaz Ekle / Düzenle"));
    auto* form = new QFormLayout;
    // Any number the list can hold (the command line takes them too), so saving never alters one.
    CihazNoEdit = sayiKutusu(INT_MAX, cihaz.cihazNo);
    CihazAdiEdit = metinKutusu(30, cihaz.cihazAdi);
    MakineNoEdit = sayiKutusu(INT_MAX, cihaz.makineNo);
    BaglantiTipiCombo = new LookupComboBox;
    BaglantiTipiCombo->setChoices(HarvesterMetinleri::baglantiTipleri());
    BaglantiTipiCombo->setValue(cihaz.baglantiTipi);
    ProtokolCombo = new LookupComboBox;
    QList<QPair<QVariant, QString>> protokoller;
    // secenekler() yields code/name pairs; they are copied into the QPair list that setChoices
    // takes, with the code as the stored value.
    for (const auto& [kod, ad] : CihazProtokolu::secenekler()) protokoller.append({kod, ad});
    ProtokolCombo->setChoices(protokoller);
    ProtokolCombo->setValue(cihaz.protokol);
    IPAdresEdit = metinKutusu(20, cihaz.ipAdres);
    ParolaEdit = metinKutusu(10, cihaz.parola);
    ParolaEdit->setEchoMode(QLineEdit::Password);
    // The port box allows 0..65535, the whole unsigned 16-bit port range.
    PortEdit = sayiKutusu(65535, cihaz.port);
    GCTipCombo = new LookupComboBox;
    GCTipCombo->setChoices(HarvesterMetinleri::gcTipleri());
    GCTipCombo->setValue(cihaz.gcTip);
    form->addRow(QStringLiteral("Cihaz No :"), CihazNoEdit);
    form->addRow(QStringLiteral("Cihaz Adı :"), CihazAdiEdit);
    form->addRow(QStringLiteral("Makine No :"), MakineNoEdit);
    form->addRow(QStringLiteral("Bağlantı Tipi :"), BaglantiTipiCombo);
    form->addRow(QStringLiteral("Protokol :"), ProtokolCombo);
    form->addRow(QStringLiteral("IP Adresi :"), IPAdresEdit);
    form->addRow(QStringLiteral("Parola :"), ParolaEdit);
    form->addRow(QStringLiteral("Port:"), PortEdit);
    form->addRow(QStringLiteral("Gir-Çık Durumu :"), GCTipCombo);

    const KaydetIptalSatiri butonlar = kaydetIptalSatiri(this, [this] { accept(); });
    // As the dialog's default button, Kaydet is pressed by Enter in any field.
    butonlar.kaydet->setDefault(true);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(form);
    lay->addLayout(butonlar.satir);
    setMinimumWidth(360);
}

Cihaz TCihazForm::cihaz() const {
    // Starting from the stored copy keeps every Cihaz field that this form does not show.
    Cihaz c = m_cihaz;
    c.cihazNo = CihazNoEdit->value();
    c.cihazAdi = CihazAdiEdit->text();
    c.makineNo = MakineNoEdit->value();
    // The combo value is a QVariant; toInt() gives 0 when it holds no number.
    c.baglantiTipi = BaglantiTipiCombo->value().toInt();
    c.protokol = ProtokolCombo->value().toInt();
    // Only the IP address is trimmed; the password is kept exactly as typed.
    c.ipAdres = IPAdresEdit->text().trimmed();
    c.parola = ParolaEdit->text();
    c.port = PortEdit->value();
    c.gcTip = GCTipCombo->value().toInt();
    return c;
}
