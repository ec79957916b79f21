/*
 * Collects the parameters for one report run: the period, the persons or Tüm Personel, and, when
 * the report header asks for it, a side panel of parameter widgets placed at the header's
 * coordinates. RaporaTikla builds the dialog, calls NesneleriAl when needed and hatirlananiYukle
 * before exec, then hatirlananiSakla after acceptance, and finally reads the dates, idListesi, the
 * check boxes and nesneDegerleri. m_kayitlar records each parameter widget with its result
 * variable and type in header order, and nesneDegerleri walks it to turn every widget into a
 * string. The remembered selection lives in one process-wide Hatirlanan that all instances share.
 */
#include "TRaporSecimForm.h"

#include "MessageBoxes.h"
#include "MultiSelectCombo.h"
#include "TPersonelSecimForm.h"

#include "Db.h"
#include "GirisDurumu.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimeEdit>

TRaporSecimForm::Hatirlanan& TRaporSecimForm::hatirlanan() {
    // A function-local static, created on first use; every dialog instance reads and writes this
    // same object.
    static Hatirlanan h;
    return h;
}

TRaporSecimForm::TRaporSecimForm(const Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Rapor Parametrelerini Seç"));
    auto* ana = new QHBoxLayout(this);
    auto* sol = new QVBoxLayout;
    ana->addLayout(sol);
    m_ust = new QWidget(this);
    m_ust->setAutoFillBackground(true);
    auto* g = new QGridLayout(m_ust);
    m_bas = new QDateEdit(QDate::currentDate(), m_ust);
    m_bit = new QDateEdit(QDate::currentDate(), m_ust);
    for (QDateEdit* d : {m_bas, m_bit}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    m_bitEtiket = new QLabel(QStringLiteral("Tarihine :"), m_ust);
    g->addWidget(new QLabel(QStringLiteral("Tarihinden :"), m_ust), 0, 0);
    g->addWidget(m_bas, 0, 1);
    g->addWidget(m_bitEtiket, 1, 0);
    g->addWidget(m_bit, 1, 1);
    m_tum = new QCheckBox(QStringLiteral("Tüm Personel"), m_ust);
    m_secim = new QPushButton(QStringLiteral("Personel Seçimi"), m_ust);
    m_aylik = new QCheckBox(QStringLiteral("Aylık Hesap"), m_ust);
    // Hidden by default; hatirlananiYukle may still set its checked state, and its toggled handler
    // hides the end date.
    m_aylik->setVisible(false);
    m_sakla = new QCheckBox(QStringLiteral("Seçilen değerleri sakla"), m_ust);
    g->addWidget(m_tum, 2, 0);
    g->addWidget(m_secim, 2, 1);
    g->addWidget(m_aylik, 3, 0);
    g->addWidget(m_sakla, 4, 0, 1, 2);
    sol->addWidget(m_ust);
    sol->addStretch();
    auto* dugmeler = new QHBoxLayout;
    m_cikar = new QPushButton(QStringLiteral("Rapor Çıkar"), this);
    m_cikar->setDefault(true);
    auto* iptal = new QPushButton(QStringLiteral("İptal"), this);
    dugmeler->addStretch();
    dugmeler->addWidget(m_cikar);
    dugmeler->addWidget(iptal);
    sol->addLayout(dugmeler);
    // The parameter objects sit at the positions their header gives.
    m_yan = new QWidget(this);
    m_yan->setVisible(false);
    ana->addWidget(m_yan);

    // While Tüm Personel is checked, the person picker is disabled.
    connect(m_tum, &QCheckBox::toggled, m_secim, [this](bool on) { m_secim->setEnabled(!on); });
    // With Aylık Hesap checked, only the start date is entered, so the end date and its label are
    // hidden.
    connect(m_aylik, &QCheckBox::toggled, this, [this](bool on) {
        m_bit->setVisible(!on);
        m_bitEtiket->setVisible(!on);
    });
    connect(m_sakla, &QCheckBox::toggled, this, [this](bool on) {
        if (!on) {
            m_bit->setVisible(true);
            m_bitEtiket->setVisible(true);
        }
    });
    connect(m_secim, &QPushButton::clicked, this, [this] {
        // Cleared before the picker opens, so cancelling leaves an empty selection, which
        // RaporaTikla rejects unless Tüm Personel is checked.
        idListesi.clear();
        TPersonelSecimForm f(WardenOturum::db(), this);
        f.setSonucFormati(0);
        if (f.exec() == QDialog::Accepted) idListesi = f.sonucMetni();
    });
    connect(m_cikar, &QPushButton::clicked, this, &QDialog::accept);
    connect(iptal, &QPushButton::clicked, this, &QDialog::reject);
    // This width of 366 is the same value NesneleriAl subtracts from header positions.
    setFixedWidth(366);
}

void TRaporSecimForm::mousePressEvent(QMouseEvent* e) {
    // A click on the upper panel's background: every person, today.
    if (m_ust->geometry().contains(e->pos())) {
        m_tum->setChecked(true);
        m_bas->setDate(QDate::currentDate());
        m_bit->setDate(QDate::currentDate());
    }
    QDialog::mousePressEvent(e);
}

bool TRaporSecimForm::NesneleriAl(const RaporBasligi& baslik) {
    // The dialog grows from 366 to 690, and the side panel takes the extra 324 pixels.
    setFixedWidth(690);
    m_yan->setVisible(true);
    m_yan->setMinimumSize(690 - 366, 300);
    // Header positions are in the dialog; the side panel starts at the narrow dialog's edge.
    const int dx = 366;
    int enAlt = 0;
    for (const NesneTanimi& n : baslik.nesneler) {
        const int tur = n.tur();
        // Unknown types get neither a widget nor a registry entry, so nesneDegerleri does not
        // include them.
        if (tur == NesneTanimi::Bilinmiyor) continue;
        // A label is created only for non-blank text, and it is never narrower than its own size
        // hint.
        if (!n.labelText.trimmed().isEmpty()) {
            auto* l = new QLabel(n.labelText, m_yan);
            l->setObjectName(n.ad + QStringLiteral("_Label"));
            l->setAutoFillBackground(true);
            l->setStyleSheet(QStringLiteral("background-color: #c7d0e9;"));   // 15323847 as BGR
            l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            // Example: a header left of 400 places the label at x 34 inside the side panel.
            l->setGeometry(n.labelLeft - dx, n.labelTop, qMax(n.labelWidth, l->sizeHint().width()), n.labelHeight);
        }
        QWidget* w = nullptr;
        // Every parameter control gets this fixed height, and it also drives the bottom edge
        // tracked in enAlt.
        int yukseklik = 24;
        switch (tur) {
        case NesneTanimi::TextEdit: w = new QLineEdit(m_yan); break;
        case NesneTanimi::TimeEdit: {
            auto* t = new QTimeEdit(m_yan);
            t->setDisplayFormat(QStringLiteral("HH:mm"));
            w = t;
            break;
        }
        case NesneTanimi::DateEdit: {
            auto* d = new QDateEdit(QDate::currentDate(), m_yan);
            d->setCalendarPopup(true);
            d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
            w = d;
            break;
        }
        case NesneTanimi::CheckBox: {
            auto* c = new QCheckBox(n.baslik, m_yan);
            c->setStyleSheet(QStringLiteral("background-color: #c7d0e9;"));
            w = c;
            break;
        }
        case NesneTanimi::CheckComboBox: {
            auto* c = new MultiSelectCombo(m_yan);
            QSqlQuery q = m_db.query();
            QString hata;
            // On a failed item query the error is shown and false is returned. RaporaTikla then
            // returns without opening the dialog, even though widgets built so far remain.
            if (!m_db.exec(q, n.itemSorgu, {}, &hata)) {
                MessageBoxes::showError(this, hata);
                return false;
            }
            // The entry's text comes from the description field and its value from the code field
            // of each row.
            while (q.next())
                c->addEntry(q.record().value(n.aciklamaAlani).toString(), q.record().value(n.kodAlani).toString());
            w = c;
            break;
        }
        case NesneTanimi::ImageComboBox: {
            auto* c = new QComboBox(m_yan);
            for (const auto& s : n.secenekler()) c->addItem(s.first, s.second);
            int v = 0;
            QString metin;
            // When the default value is not among the options, it is added as a last item and
            // selected. With no default the combo starts with no selection, which nesneDegerleri
            // turns into an empty string.
            if (n.varsayilanDeger(&v, &metin)) {
                const int i = c->findData(v);
                if (i < 0) c->addItem(metin, v);
                c->setCurrentIndex(i < 0 ? c->count() - 1 : i);
            } else {
                c->setCurrentIndex(-1);
            }
            w = c;
            break;
        }
        }
        w->setObjectName(n.ad);
        w->setGeometry(n.nesneLeft - dx, n.nesneTop, n.nesneWidth, yukseklik);
        enAlt = qMax(enAlt, n.nesneTop + yukseklik);
        // The registry keeps the header's order, and that order is the order of the pairs in
        // nesneDegerleri.
        m_kayitlar.append({n.sonucAlani, w, tur});
    }
    // The panel is made tall enough for the lowest control, with 10 pixels of margin.
    m_yan->setMinimumHeight(enAlt + 10);
    return true;
}

// Found by object name; labels are named with a "_Label" suffix, so they do not clash with their
// controls.
QWidget* TRaporSecimForm::nesne(const QString& ad) const { return m_yan->findChild<QWidget*>(ad); }

QList<QPair<QString, QString>> TRaporSecimForm::nesneDegerleri() const {
    QList<QPair<QString, QString>> l;
    for (const Kayit& k : m_kayitlar) {
        QString v;
        switch (k.tur) {
        case NesneTanimi::TextEdit: v = static_cast<QLineEdit*>(k.kontrol)->text(); break;
        case NesneTanimi::TimeEdit: v = static_cast<QTimeEdit*>(k.kontrol)->text(); break;
        // Dates go out as year-month-day with dashes, and times as the HH:mm display text. Check
        // boxes give "1" or "0".
        case NesneTanimi::DateEdit: v = static_cast<QDateEdit*>(k.kontrol)->date().toString(QStringLiteral("yyyy-MM-dd")); break;
        case NesneTanimi::CheckBox: v = static_cast<QCheckBox*>(k.kontrol)->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); break;
        case NesneTanimi::CheckComboBox: v = static_cast<MultiSelectCombo*>(k.kontrol)->text(); break;
        case NesneTanimi::ImageComboBox: {
            auto* c = static_cast<QComboBox*>(k.kontrol);
            v = c->currentIndex() < 0 ? QString() : c->currentData().toString();
            break;
        }
        }
        l.append({k.degisken, v});
    }
    return l;
}

void TRaporSecimForm::hatirlananiYukle() {
    const Hatirlanan& h = hatirlanan();
    // The check box always reflects the last choice, but the values are restored only when saving
    // was on.
    m_sakla->setChecked(h.sakla);
    if (!h.sakla) return;
    idListesi = h.idListesi;
    m_bas->setDate(h.baslangic);
    m_bit->setDate(h.bitis);
    // These setChecked calls fire the toggled handlers, so the picker's enabled state and the end
    // date's visibility follow the restored values.
    m_tum->setChecked(h.tumPersonel);
    m_aylik->setChecked(h.aylik);
}

void TRaporSecimForm::hatirlananiSakla() const {
    Hatirlanan& h = hatirlanan();
    h.sakla = m_sakla->isChecked();
    // When saving is off, only the flag is stored; older values stay in memory but are not loaded,
    // because hatirlananiYukle returns early.
    if (!h.sakla) return;
    h.idListesi = idListesi;
    h.baslangic = m_bas->date();
    h.bitis = m_bit->date();
    h.tumPersonel = m_tum->isChecked();
    h.aylik = m_aylik->isChecked();
}
