/*
 * Shows and edits the transfer settings: the collection type as three radio buttons, the external
 * program and transfer file paths, and the file format code. The form works on its own copy of the
 * settings. kaydetVeKapat writes the chosen values to the settings file, rereads the whole set
 * from it and closes, and the caller picks up the result through ayarlar(). Without the mudahale
 * right the controls are disabled and the save button is hidden. The program path can be edited
 * only while the third type is chosen.
 */
#include "TTransferAyarForm.h"

#include "Ayarlar.h"
#include "DialogButtons.h"
#include "MessageBoxes.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

TTransferAyarForm::TTransferAyarForm(const TransferAyarlari& ayarlar, bool mudahale, QWidget* parent)
    : QDialog(parent), m_ayarlar(ayarlar), m_mudahale(mudahale) {
    setWindowTitle(QStringLiteral("Transfer Ayarları"));
    setObjectName(QStringLiteral("TTransferAyarForm"));
    auto* tipKutusu = new QGroupBox(QStringLiteral("  Cihaz Tipi"), this);
    tipKutusu->setObjectName(QStringLiteral("CihazTipBox"));
    auto* tLay = new QVBoxLayout(tipKutusu);
    m_tip = new QButtonGroup(this);
    const QStringList tipler = {QStringLiteral("Parmak İzi ve Kart Okuyucu Cihazı"), QStringLiteral("Yüz Tanıma Cihazı"),
                                QStringLiteral("Diğer cihazlar için aktarım program adresini seçiniz : ")};
    // Button ids are the list positions 0–2, so the checked id is stored directly as
    // transferCihazTip.
    for (int i = 0; i < tipler.size(); ++i) {
        auto* r = new QRadioButton(tipler[i], tipKutusu);
        m_tip->addButton(r, i);
        tLay->addWidget(r);
    }
    // A stored type outside 0–2 leaves no button checked; kaydetVeKapat then keeps the stored
    // type.
    if (QAbstractButton* b = m_tip->button(m_ayarlar.transferCihazTip)) b->setChecked(true);

    // The edit and its button come back through reference parameters, so the caller's pointers are
    // set by the time addRow receives the layout.
    const auto dosyaSatiri = [&](QLineEdit*& edit, QPushButton*& buton, const QString& deger) {
        edit = new QLineEdit(deger, this);
        buton = new QPushButton(QStringLiteral("Değiştir"), this);
        auto* l = new QHBoxLayout;
        l->addWidget(edit);
        l->addWidget(buton);
        return l;
    };
    // This button is needed only for its connection and the disable list below, so it has no
    // member.
    QPushButton* dosyaDegistir = nullptr;
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Veri Transfer Programı"), dosyaSatiri(m_program, m_programDegistir, m_ayarlar.aktarimProgrami));
    f->addRow(QStringLiteral("Transfer Dosyası"), dosyaSatiri(m_dosya, dosyaDegistir, m_ayarlar.aktarimDosyasi));
    m_program->setObjectName(QStringLiteral("ProgramEdit"));
    m_dosya->setObjectName(QStringLiteral("DosyaEdit"));
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("FormatTipEdit"));
    m_format->addItem(QStringLiteral("Standart"), 1);
    m_format->addItem(QStringLiteral("Promag TR510"), 2);
    m_format->addItem(QStringLiteral("Moonwell MW-305"), 3);
    // findData gives -1 for a stored code that is not listed, and qMax turns that into the first
    // item; e.g. a stored 7 shows the entry with code 1.
    m_format->setCurrentIndex(qMax(0, m_format->findData(m_ayarlar.aktarimFormat)));
    f->addRow(QStringLiteral("Transfer Dosyası Format Tipi : "), m_format);

    const KaydetIptalSatiri butonlar = kaydetIptalSatiri(this, [this] { kaydetVeKapat(); });
    m_kaydet = butonlar.kaydet;
    // Starts disabled; only an edit, a format choice or a picked file enables it.
    m_kaydet->setEnabled(false);
    QHBoxLayout* b = butonlar.satir;
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(tipKutusu);
    lay->addLayout(f);
    lay->addStretch();
    lay->addLayout(b);

    // A change of the path or the format enables saving; the type alone does not.
    const auto degisti = [this] { m_kaydet->setEnabled(true); };
    connect(m_program, &QLineEdit::textEdited, this, degisti);
    connect(m_dosya, &QLineEdit::textEdited, this, degisti);
    // activated fires only on a user's choice, not on the setCurrentIndex above, so loading the
    // form does not enable saving.
    connect(m_format, &QComboBox::activated, this, degisti);
    connect(m_tip, &QButtonGroup::idClicked, this, &TTransferAyarForm::programDurumu);
    const auto sec = [this, degisti](QLineEdit* edit, bool kayit) {
        // The transfer file uses a save dialog without overwrite confirmation, so a file that does
        // not yet exist can be chosen; the program uses an open dialog. Both start in
        // programKlasoru.
        const QString yol = kayit ? QFileDialog::getSaveFileName(this, QString(), m_ayarlar.programKlasoru, QString(),
                                                                 nullptr, QFileDialog::DontConfirmOverwrite)
                                  : QFileDialog::getOpenFileName(this, QString(), m_ayarlar.programKlasoru);
        // A cancelled dialog returns an empty path and changes nothing.
        if (yol.isEmpty()) return;
        edit->setText(yol);
        degisti();
    };
    connect(m_programDegistir, &QPushButton::clicked, this, [=] { sec(m_program, false); });
    connect(dosyaDegistir, &QPushButton::clicked, this, [=] { sec(m_dosya, true); });

    if (!m_mudahale) {
        // The program edit and its button are left out here because programDurumu already disables
        // them when mudahale is false.
        for (QWidget* w : std::initializer_list<QWidget*>{tipKutusu, m_dosya, dosyaDegistir, m_format}) w->setEnabled(false);
        m_kaydet->setVisible(false);
    }
    // Called once so the program row matches the type checked at start.
    programDurumu();
    resize(560, sizeHint().height());
}

void TTransferAyarForm::programDurumu() {
    // Id 2 is the third radio button; the program path is editable only for it, and only with
    // mudahale.
    const bool acik = m_mudahale && m_tip->checkedId() == 2;
    m_program->setEnabled(acik);
    m_programDegistir->setEnabled(acik);
}

void TTransferAyarForm::kaydetVeKapat() {
    AyarDosyasi d;
    // checkedId is -1 when no button is checked, and the stored type is kept then.
    const int tip = m_tip->checkedId() < 0 ? m_ayarlar.transferCihazTip : m_tip->checkedId();
    const int format = m_format->currentData().toInt();
    // The && chain stops at the first failed write, so no later key is written after a failure.
    bool ok = d.yaz(Ayar::TransferCihazTip, tip) && d.yaz(Ayar::AktarimFormat, format);
    // Blank paths are skipped, which leaves the file's existing values in place.
    if (!m_program->text().trimmed().isEmpty()) ok = ok && d.yaz(Ayar::AktarimProgrami, m_program->text());
    if (!m_dosya->text().trimmed().isEmpty()) ok = ok && d.yaz(Ayar::AktarimDosyasi, m_dosya->text());
    if (!ok) {
        MessageBoxes::showError(this, QStringLiteral("Ayarlar.ini yazılamadı."));
        return;
    }
    // Rereading from the file makes ayarlar() return what is stored, including the paths skipped
    // above.
    m_ayarlar = TransferAyarlari::oku(d);
    accept();
}
