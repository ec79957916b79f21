/*
 * A dialog that edits one row of the scheduled reports table through a LiveTableModel owned by the
 * caller. The schedule window fills the report and user choosers, then calls hazirla with the
 * model and a row before exec(); for a new row that is a pending insert. kaydet copies the
 * controls into the row, posts it, and stores the PDF option for the row's id in OtoMail.ini. Any
 * rejection cancels the model's pending changes, so an unsaved new row is dropped.
 */
#include "TOtoRaporKayitForm.h"

#include "Clock.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "MultiSelectCombo.h"
#include "OtoMailAyarlari.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlError>
#include <QTimeEdit>

namespace {
// Day counts for the start and end of the report range, 0 to 3660.
QSpinBox* gunKutusu(QWidget* parent) {
    auto* k = new QSpinBox(parent);
    k->setRange(0, 3660);
    return k;
}

// Wraps a control with a trailing label and no margins, so the row lines up with the other form
// rows.
QWidget* satir(QWidget* parent, QWidget* kutu, const QString& sonrasi) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(kutu);
    l->addWidget(new QLabel(sonrasi, w));
    l->addStretch();
    return w;
}
} // namespace

TOtoRaporKayitForm::TOtoRaporKayitForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Zamanlanmış Rapor Kaydı"));
    m_rapor = new QComboBox(this);
    m_rapor->setMinimumWidth(280);
    m_saat = new QTimeEdit(this);
    m_saat->setDisplayFormat(QStringLiteral("HH:mm"));
    m_basla = gunKutusu(this);
    m_bitis = gunKutusu(this);
    m_kullanicilar = new MultiSelectCombo(this);
    m_pdfEki = new QCheckBox(QStringLiteral("Raporu PDF olarak da ekle"), this);

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Rapor Adı :"), m_rapor);
    form->addRow(QStringLiteral("Gönderim Saati :"), m_saat);
    form->addRow(QString(), satir(this, m_basla, QStringLiteral("gün önceden başlasın")));
    form->addRow(QString(), satir(this, m_bitis, QStringLiteral("gün önceden bitsin.")));
    form->addRow(QStringLiteral("Gönderilecek kullanıcılar :"), m_kullanicilar);
    form->addRow(QString(), m_pdfEki);

    auto* dugmeler = new QDialogButtonBox(this);
    dugmeler->addButton(QStringLiteral("Kaydet"), QDialogButtonBox::AcceptRole);
    dugmeler->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    // The dialog closes only when kaydet succeeds. On refusal it stays open with the entered
    // values.
    connect(dugmeler, &QDialogButtonBox::accepted, this, [this] {
        if (kaydet()) accept();
    });
    connect(dugmeler, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // İptal, Escape and closing the window all emit rejected. Cancelling here drops a new row that
    // was inserted before exec().
    connect(this, &QDialog::rejected, this, [this] {
        if (m_model) m_model->cancel();
    });

    auto* kok = new QVBoxLayout(this);
    kok->addLayout(form);
    kok->addWidget(dugmeler);
}

void TOtoRaporKayitForm::raporlariDoldur(const QList<ZamanlanabilirRapor>& raporlar) {
    // m_raporlar stays parallel to the combo entries, so kaydet can read the title, file base name
    // and number for combo index i from m_raporlar[i].
    m_raporlar = raporlar;
    m_rapor->clear();
    for (const ZamanlanabilirRapor& r : raporlar) m_rapor->addItem(r.baslik, r.tabanAd);
}

void TOtoRaporKayitForm::kullanicilariDoldur(const QList<QPair<int, QString>>& kullanicilar) {
    m_kullanicilar->clearEntries();
    // Each user id is stored as the entry's short text. The checked short texts are therefore the
    // ids written to Kullanicilar.
    for (const auto& [id, ad] : kullanicilar) m_kullanicilar->addEntry(ad, QString::number(id));
}

void TOtoRaporKayitForm::hazirla(LiveTableModel* model, int satir, bool yeni) {
    m_model = model;
    m_satir = satir;
    m_yeni = yeni;
    if (yeni) {
        // Index -1 leaves no report chosen, so kaydet refuses until one is picked.
        m_rapor->setCurrentIndex(-1);
        m_saat->setTime(QTime(0, 0));
        m_basla->setValue(0);
        m_bitis->setValue(0);
        m_kullanicilar->setCheckedShortTexts({});
        m_pdfEki->setChecked(false);
        return;
    }
    // The row is matched to an entry by title. A title not among the current scripts gives index
    // -1, which kaydet then refuses.
    m_rapor->setCurrentIndex(m_rapor->findText(model->value(satir, QStringLiteral("RaporAdi")).toString()));
    m_saat->setTime(model->value(satir, QStringLiteral("GonderimSaati")).toTime());
    m_basla->setValue(model->value(satir, QStringLiteral("BaslaGun")).toInt());
    m_bitis->setValue(model->value(satir, QStringLiteral("BitisGun")).toInt());
    const QString liste = model->value(satir, QStringLiteral("Kullanicilar")).toString();
    // A stored list such as "7;3" checks the entries whose short texts are 7 and 3. Empty pieces
    // are skipped.
    m_kullanicilar->setCheckedShortTexts(liste.split(QLatin1Char(';'), Qt::SkipEmptyParts));
    m_pdfEki->setChecked(OtoMailDosyasi().pdfEki(model->value(satir, QStringLiteral("id")).toInt()));
}

bool TOtoRaporKayitForm::kaydet() {
    // Without a prior hazirla there is no row to write into.
    if (!m_model || m_satir < 0) return false;
    const int i = m_rapor->currentIndex();
    if (i < 0 || i >= m_raporlar.size()) {
        MessageBoxes::warning(this, QStringLiteral("UYARI"), QStringLiteral("Gönderilecek raporu seçiniz."));
        return false;
    }
    const QStringList secili = m_kullanicilar->checkedShortTexts();
    int id = m_yeni ? 0 : m_model->value(m_satir, QStringLiteral("id")).toInt();
    const QHash<QString, QVariant> degerler{
        {QStringLiteral("RaporAdi"), m_raporlar[i].baslik},
        {QStringLiteral("RaporDosyaAdi"), m_raporlar[i].tabanAd},
        {QStringLiteral("RaporNo"), m_raporlar[i].raporNo},
        {QStringLiteral("GonderimSaati"), m_saat->time().toString(QStringLiteral("HH:mm:ss"))},
        {QStringLiteral("BaslaGun"), m_basla->value()},
        {QStringLiteral("BitisGun"), m_bitis->value()},
        {QStringLiteral("Kullanicilar"), secili.isEmpty() ? QStringLiteral("Tümü") : secili.join(QLatin1Char(';'))},
    };
    // The values go into the model row first; post() below writes them to the table together.
    for (auto it = degerler.begin(); it != degerler.end(); ++it)
        m_model->setData(m_model->index(m_satir, m_model->fieldIndex(it.key())), it.value());
    // A new row counts as delivered yesterday: it is due today from its time on.
    if (m_yeni)
        m_model->setData(m_model->index(m_satir, m_model->fieldIndex(QStringLiteral("GonderimTarihi"))),
                         Clock::current().now().date().addDays(-1));
    // On refusal the row stays pending, so the user can correct it or cancel.
    if (!m_model->post()) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return false;
    }
    // Posting reads the table again: a new row is the one with the highest id (auto-increment).
    if (m_yeni)
        for (int r = 0; r < m_model->rowCount(); ++r) id = qMax(id, m_model->value(r, QStringLiteral("id")).toInt());
    const OtoMailDosyasi dosya;
    // The PDF option is written only for a known id, after the row itself is saved.
    if (id > 0 && !dosya.pdfEkiYaz(id, m_pdfEki->isChecked())) {
        MessageBoxes::showError(this, QStringLiteral("%1 dosyasına yazılamadı (PDF eki).").arg(dosya.yol()));
        return false;
    }
    return true;
}
