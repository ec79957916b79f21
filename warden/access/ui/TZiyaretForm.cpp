/*
 * Builds the visit record dialog from four sections and keeps one Ziyaret value, m_z, in step with
 * its editors. goster copies m_z into the editors and topla copies the editors back, while the
 * terminal grid goes out through cihazlariGoster and back through cihazlar. ziyaretiAc loads
 * either a new or a stored visit and writes the visit number and remembered card into the shared
 * working state, which outlives the dialog. While widgets are being filled, m_yukleniyor keeps the
 * edit handlers from marking the form changed, and m_degisti is reset after every load, save,
 * cancel and exit.
 */
#include "TZiyaretForm.h"

#include "CheckBoxDelegate.h"
#include "DateTimeDelegate.h"
#include "Db.h"
#include "GridSetup.h"
#include "LookupComboBox.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"
#include "RowBinder.h"
#include "TKartSecimForm.h"
#include "TurkceArayuz.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
// Column order of m_cihazModel. cihazBolumu sets delegates and widths by these indexes, cihazlar
// reads cells by them, and cihazlariGoster must append each row's items in this same order.
enum CihazKolonu { KolonAd, KolonIzin, KolonBasla, KolonBitis };

// Text box that accepts at most uzunluk characters; ziyaretciBolumu passes 30, 20 or 15 per field.
QLineEdit* metinKutusu(QWidget* parent, int uzunluk) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(uzunluk);
    return e;
}

// Time editor that shows and edits only hours and minutes.
QTimeEdit* saatKutusu(QWidget* parent) {
    auto* e = new QTimeEdit(parent);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}

// Puts a and b on one margin-free row; only a gets stretch, so b keeps its natural width beside
// the wider editor.
QWidget* yanYana(QWidget* parent, QWidget* a, QWidget* b) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 1);
    l->addWidget(b);
    return w;
}
} // namespace

TZiyaretForm::TZiyaretForm(Db& db, ZiyaretCalismaDurumu& durum, Mod mod, int ziyaretId, const PersonelErisimi& erisim,
                           QWidget* parent)
    : QDialog(parent), m_db(db), m_durum(durum), m_mod(mod) {
    setWindowTitle(QStringLiteral("Ziyaretçi Kayıt"));
    setObjectName(QStringLiteral("TZiyaretForm"));
    QString hata;
    // The visitable persons are read before any section is built, because personelleriDoldur,
    // reached from ziyaretiAc through goster, narrows m_kisiler.
    MessageBoxes::succeeded(this, ZiyaretIslem::ZiyaretEdilebilirKisiler(db, erisim, m_kisiler, &hata), hata);

    auto* sol = new QVBoxLayout;
    sol->addLayout(ziyaretciBolumu());
    sol->addWidget(ziyaretEdilenBolumu());
    m_aciklama = new QPlainTextEdit(this);
    m_aciklama->setFixedHeight(70);
    sol->addWidget(new QLabel(QStringLiteral("Açıklama"), this));
    sol->addWidget(m_aciklama);
    auto* orta = new QHBoxLayout;
    orta->addLayout(sol, 1);
    orta->addLayout(cihazBolumu(), 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(orta);
    lay->addLayout(komutBolumu());
    resize(980, 560);

    // duzenlemeBagla must run after all sections exist, since it connects to their widgets, and
    // ziyaretiAc comes last so the first load already runs with the handlers connected but guarded
    // by m_yukleniyor.
    duzenlemeBagla();
    ziyaretiAc(mod, ziyaretId);
}

// The card number box is read-only and changes only through kartSec. The end date editor's minimum
// date stands for "no end": goster shows it for an invalid end, and topla turns it back into an
// invalid QDateTime.
QLayout* TZiyaretForm::ziyaretciBolumu() {
    m_adi = metinKutusu(this, 30);
    m_kimlik = metinKutusu(this, 20);
    m_plaka = metinKutusu(this, 15);
    m_firma = metinKutusu(this, 30);
    m_telefon = metinKutusu(this, 15);
    m_sayi = new QSpinBox(this);
    m_sayi->setRange(0, 127);
    m_kartNo = new QLineEdit(this);
    m_kartNo->setReadOnly(true);
    m_kartSec = new QPushButton(QStringLiteral("  Kart Seç "), this);
    connect(m_kartSec, &QPushButton::clicked, this, &TZiyaretForm::kartSec);
    m_baslaTarih = new QDateEdit(this);
    m_baslaTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_baslaTarih->setCalendarPopup(true);
    m_baslaSaat = saatKutusu(this);
    m_bitisTarih = emptyableDateEdit(this);
    m_bitisSaat = saatKutusu(this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Ziyaretçi Adı : "), m_adi);
    f->addRow(QStringLiteral("Kimlik No : "), m_kimlik);
    f->addRow(QStringLiteral("Plaka No : "), m_plaka);
    f->addRow(QStringLiteral("Ziyaretçi Firma Adı : "), m_firma);
    f->addRow(QStringLiteral("Telefon : "), m_telefon);
    f->addRow(QStringLiteral("Ziyaretçi Sayısı : "), m_sayi);
    f->addRow(QStringLiteral("Kart No : "), yanYana(this, m_kartNo, m_kartSec));
    f->addRow(QStringLiteral("Ziyaret Başlangıcı : "), yanYana(this, m_baslaTarih, m_baslaSaat));
    f->addRow(QStringLiteral("Ziyaret Bitişi : "), yanYana(this, m_bitisTarih, m_bitisSaat));
    return f;
}

// The visited person, narrowed by company and department; those two choices are not stored.
QWidget* TZiyaretForm::ziyaretEdilenBolumu() {
    auto* kutu = new QGroupBox(QStringLiteral(" Ziyaret Edilen "), this);
    auto* f = new QFormLayout(kutu);
    m_ziyaretFirma = new QComboBox(kutu);
    m_ziyaretDepartman = new QComboBox(kutu);
    m_personelAdi = new QComboBox(kutu);
    m_personelSoyadi = new QComboBox(kutu);
    f->addRow(QStringLiteral("Firma Adı : "), m_ziyaretFirma);
    f->addRow(QStringLiteral("Departman Adı : "), m_ziyaretDepartman);
    f->addRow(QStringLiteral("Personel Adı : "), m_personelAdi);
    f->addRow(QStringLiteral("Personel Soyadı : "), m_personelSoyadi);
    QString hata;
    QList<KodAdi> firmalar, departmanlar;
    MessageBoxes::succeeded(this, ZiyaretIslem::Firmalar(m_db, firmalar, &hata), hata);
    MessageBoxes::succeeded(this, ZiyaretIslem::Departmanlar(m_db, departmanlar, &hata), hata);
    // Both lists are sorted by the Turkish-aware order; the stable sort keeps equal names in read
    // order. Each chooser gets an empty first entry with data 0, which personelleriDoldur passes
    // on to KisileriDaralt when no company or department is chosen.
    for (auto [secim, liste] : {std::pair{m_ziyaretFirma, &firmalar}, std::pair{m_ziyaretDepartman, &departmanlar}}) {
        std::stable_sort(liste->begin(), liste->end(),
                         [](const KodAdi& a, const KodAdi& b) { return TurkceArayuz::once(a.adi, b.adi); });
        secim->addItem(QString(), 0);
        for (const KodAdi& k : *liste) secim->addItem(k.adi, k.id);
    }
    return kutu;
}

QLayout* TZiyaretForm::cihazBolumu() {
    QString hata;
    QList<KodAdi> adlar;
    MessageBoxes::succeeded(this, ZiyaretIslem::CihazAdlari(m_db, adlar, &hata), hata);
    // m_cihazAdlari maps terminal id to name for the grid's name column; an id missing from it
    // shows an empty name.
    for (const KodAdi& k : adlar) m_cihazAdlari.insert(k.id, k.adi);
    m_cihazModel = new QStandardItemModel(0, 4, this);
    m_cihazModel->setHorizontalHeaderLabels(
        {QStringLiteral("Cihaz Adı"), QStringLiteral("İzin ver"), QStringLiteral("Başla"), QStringLiteral("Bitiş")});
    m_cihazGrid = new QTableView(this);
    setupGrid(m_cihazGrid);
    m_cihazGrid->setModel(m_cihazModel);
    m_cihazGrid->setItemDelegateForColumn(KolonIzin, new CheckBoxDelegate(this));
    // One time delegate is shared by the start and end columns.
    auto* saat = new DateTimeDelegate(DateTimeDelegate::Time, this);
    m_cihazGrid->setItemDelegateForColumn(KolonBasla, saat);
    m_cihazGrid->setItemDelegateForColumn(KolonBitis, saat);
    m_cihazGrid->setColumnWidth(KolonAd, 170);
    m_cihazGrid->setColumnWidth(KolonIzin, 60);
    m_cihazGrid->setColumnWidth(KolonBasla, 70);
    // Grid edits mark the form changed, except while m_yukleniyor is set during a load.
    connect(m_cihazModel, &QStandardItemModel::itemChanged, this, [this] {
        if (!m_yukleniyor) degistir();
    });
    auto* dugmeler = new QHBoxLayout;
    // Each button is bound to a member with the same signature. The labels are UTF-8 literals, so
    // they go through fromUtf8.
    for (auto [metin, islem] : {std::pair{"Tümü", &TZiyaretForm::tumu}, std::pair{"Hiçbiri", &TZiyaretForm::hicbiri},
                                std::pair{"Diğerleri", &TZiyaretForm::digerleri}}) {
        auto* b = new QPushButton(QString::fromUtf8(metin), this);
        connect(b, &QPushButton::clicked, this, islem);
        dugmeler->addWidget(b);
    }
    dugmeler->addStretch();
    auto* l = new QVBoxLayout;
    l->addWidget(m_cihazGrid);
    l->addLayout(dugmeler);
    return l;
}

QLayout* TZiyaretForm::komutBolumu() {
    // The navigator offers only delete, edit, post, cancel and refresh. Edit only moves focus to
    // the name box, and Refresh reloads exactly like Cancel, discarding unsaved edits.
    m_nav = new RecordNavigator(this, RecordNavigator::Delete | RecordNavigator::Edit | RecordNavigator::Post |
                                          RecordNavigator::Cancel | RecordNavigator::Refresh);
    m_nav->setHandler(RecordNavigator::Delete, [this] { sil(); });
    m_nav->setHandler(RecordNavigator::Edit, [this] { m_adi->setFocus(); });
    m_nav->setHandler(RecordNavigator::Post, [this] { kaydet(); });
    m_nav->setHandler(RecordNavigator::Cancel, [this] { vazgec(); });
    m_nav->setHandler(RecordNavigator::Refresh, [this] { vazgec(); });
    m_cikis = new QPushButton(QStringLiteral("Çıkış Yap"), this);
    m_kartIade = new QCheckBox(QStringLiteral("Kart İade Edildi"), this);
    // The card-returned box is shown only for a closed visit (see durumDugmeleri);
    // autoFillBackground lets its style-sheet background be painted.
    m_kartIade->setAutoFillBackground(true);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    connect(m_cikis, &QPushButton::clicked, this, &TZiyaretForm::cikisYap);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    auto* l = new QHBoxLayout;
    l->addWidget(m_nav);
    l->addStretch();
    l->addWidget(m_kartIade);
    l->addWidget(m_cikis);
    l->addWidget(kapat);
    return l;
}

// Every edit puts the visit in edit state.
void TZiyaretForm::duzenlemeBagla() {
    // textEdited fires only when the user types. The spin, date, time, plain-text and check-box
    // signals also fire when goster sets values in code, so this handler checks m_yukleniyor.
    auto duzenlendi = [this] {
        if (!m_yukleniyor) degistir();
    };
    for (QLineEdit* e : {m_adi, m_kimlik, m_plaka, m_firma, m_telefon})
        connect(e, &QLineEdit::textEdited, this, duzenlendi);
    connect(m_sayi, &QSpinBox::valueChanged, this, duzenlendi);
    for (QDateEdit* e : {m_baslaTarih, m_bitisTarih}) connect(e, &QDateEdit::dateChanged, this, duzenlendi);
    for (QTimeEdit* e : {m_baslaSaat, m_bitisSaat}) connect(e, &QTimeEdit::timeChanged, this, duzenlendi);
    connect(m_aciklama, &QPlainTextEdit::textChanged, this, duzenlendi);
    connect(m_kartIade, &QCheckBox::toggled, this, duzenlendi);
    // activated fires only on a user pick. topla first stores the editors in m_z, so the current
    // person choice survives in m_z.ziyaretEdilen. Both person lists are then rebuilt around that
    // person.
    for (QComboBox* k : {m_ziyaretFirma, m_ziyaretDepartman})
        connect(k, &QComboBox::activated, this, [this] {
            topla();
            personelleriDoldur();
            degistir();
        });
    // The name and surname choosers list the same persons in different orders, so a pick in one
    // selects the entry with the same id in the other.
    connect(m_personelAdi, &QComboBox::activated, this, [this](int i) {
        m_personelSoyadi->setCurrentIndex(m_personelSoyadi->findData(m_personelAdi->itemData(i)));
        degistir();
    });
    connect(m_personelSoyadi, &QComboBox::activated, this, [this](int i) {
        m_personelAdi->setCurrentIndex(m_personelAdi->findData(m_personelSoyadi->itemData(i)));
        degistir();
    });
}

void TZiyaretForm::ziyaretiAc(Mod mod, int ziyaretId) {
    QString hata;
    QList<ZiyaretCihazi> liste;
    // A new visit clears the remembered card, sets the working visit number to -5 (the value sil
    // also leaves), and loads the default terminal list.
    if (mod == YeniZiyaret) {
        m_durum.hatirlananKart.clear();
        m_durum.ziyaretNo = -5;
        m_z = ZiyaretIslem::YeniZiyaret();
        MessageBoxes::succeeded(this, ZiyaretIslem::YeniCihazListesi(m_db, liste, &hata), hata);
    } else if (MessageBoxes::succeeded(this, ZiyaretIslem::Oku(m_db, ziyaretId, m_z, &hata), hata)) {
        m_durum.hatirlananKart = m_z.kartNo;
        m_durum.ziyaretNo = m_z.id;
        MessageBoxes::succeeded(this, ZiyaretIslem::CihazListesi(m_db, m_z.id, liste, &hata), hata);
    }
    goster();
    cihazlariGoster(liste);
    m_degisti = false;
    m_adi->setFocus();
}

// Fills every editor from m_z with m_yukleniyor set, so the value-change signals raised here do
// not mark the form changed.
void TZiyaretForm::goster() {
    m_yukleniyor = true;
    m_adi->setText(m_z.ziyaretciAdi);
    m_kimlik->setText(m_z.kimlikNo);
    m_plaka->setText(m_z.plakaNo);
    m_firma->setText(m_z.ziyaretciFirma);
    m_telefon->setText(m_z.telefon);
    m_sayi->setValue(m_z.ziyaretciSayisi);
    m_kartNo->setText(m_z.kartNo);
    m_baslaTarih->setDate(m_z.basla.date());
    m_baslaSaat->setTime(m_z.basla.time());
    // An invalid end shows as the editor's minimum date with 00:00, which topla reads back as no
    // end.
    m_bitisTarih->setDate(m_z.bitis.isValid() ? m_z.bitis.date() : m_bitisTarih->minimumDate());
    m_bitisSaat->setTime(m_z.bitis.isValid() ? m_z.bitis.time() : QTime(0, 0));
    m_aciklama->setPlainText(m_z.aciklama);
    m_kartIade->setChecked(m_z.kartIade == 1);
    // The company and department filters are not part of the visit, so every load resets them to
    // the empty entry before the person lists are refilled.
    m_ziyaretFirma->setCurrentIndex(0);
    m_ziyaretDepartman->setCurrentIndex(0);
    personelleriDoldur();
    durumDugmeleri();
    m_yukleniyor = false;
}

void TZiyaretForm::topla() {
    m_z.ziyaretciAdi = m_adi->text();
    m_z.kimlikNo = m_kimlik->text();
    m_z.plakaNo = m_plaka->text();
    m_z.ziyaretciFirma = m_firma->text();
    m_z.telefon = m_telefon->text();
    m_z.ziyaretciSayisi = m_sayi->value();
    m_z.kartNo = m_kartNo->text();
    // The start always takes both editors. The end is kept only when its date is after the
    // minimum: for example, the minimum date with 14:30 still gives an invalid QDateTime, so no
    // end is stored.
    m_z.basla = QDateTime(m_baslaTarih->date(), m_baslaSaat->time());
    m_z.bitis = m_bitisTarih->date() > m_bitisTarih->minimumDate()
                    ? QDateTime(m_bitisTarih->date(), m_bitisSaat->time())
                    : QDateTime();
    m_z.aciklama = m_aciklama->toPlainText();
    m_z.kartIade = m_kartIade->isChecked() ? 1 : 0;
    // With no person selected (index -1), the previous ziyaretEdilen is kept rather than cleared.
    if (m_personelAdi->currentIndex() >= 0) m_z.ziyaretEdilen = m_personelAdi->currentData().toInt();
}

// Narrows m_kisiler by the chosen company and department ids and the current visited person, then
// fills both choosers. The signal blockers silence the choosers while they are refilled. The last
// two lines select m_z.ziyaretEdilen in each; findData gives -1 when that person is absent, which
// leaves the chooser with no selection.
void TZiyaretForm::personelleriDoldur() {
    QList<ZiyaretEdilenKisi> kisiler =
        ZiyaretIslem::KisileriDaralt(m_kisiler, m_ziyaretFirma->currentData().toInt(),
                                     m_ziyaretDepartman->currentData().toInt(), m_z.ziyaretEdilen);
    const QSignalBlocker b1(m_personelAdi), b2(m_personelSoyadi);
    // Each chooser lists by its own name first, with the other name, company and department.
    const auto doldur = [&kisiler](QComboBox* kutu, bool soyadaGore) {
        const auto anahtar = [soyadaGore](const ZiyaretEdilenKisi& k) {
            return soyadaGore ? k.soyadi + QLatin1Char(' ') + k.adi : k.adi + QLatin1Char(' ') + k.soyadi;
        };
        // kisiler is sorted in place by each call, so the surname call re-sorts the list the name
        // call left. The stable sort keeps persons with equal keys in their earlier order.
        std::stable_sort(kisiler.begin(), kisiler.end(), [&](const ZiyaretEdilenKisi& a, const ZiyaretEdilenKisi& b) {
            return TurkceArayuz::once(anahtar(a), anahtar(b));
        });
        QList<QPair<QVariant, QStringList>> satirlar;
        for (const auto& k : kisiler)
            satirlar << qMakePair(QVariant(k.id), soyadaGore ? QStringList{k.soyadi, k.adi, k.kurumAdi, k.departmanAdi}
                                                             : QStringList{k.adi, k.soyadi, k.kurumAdi, k.departmanAdi});
        fillColumnChoices(kutu,
                          soyadaGore ? QStringList{QStringLiteral("Soyadı"), QStringLiteral("Adı"), QStringLiteral("Kurum"),
                                                   QStringLiteral("Departman")}
                                     : QStringList{QStringLiteral("Adı"), QStringLiteral("Soyadı"), QStringLiteral("Kurum"),
                                                   QStringLiteral("Departman")},
                          satirlar);
    };
    doldur(m_personelAdi, false);
    doldur(m_personelSoyadi, true);
    m_personelAdi->setCurrentIndex(m_personelAdi->findData(m_z.ziyaretEdilen));
    m_personelSoyadi->setCurrentIndex(m_personelSoyadi->findData(m_z.ziyaretEdilen));
}

// A visit with id 0 or below is new, and a stored visit is closed when cikisDurum is non-zero. The
// exit button shows only for an open stored visit and the card-returned box only for a closed one.
// The box's colour reflects its checked state as of this call, red when unticked.
void TZiyaretForm::durumDugmeleri() {
    const bool yeni = m_z.id <= 0;
    const bool kapali = !yeni && m_z.cikisDurum != 0;
    m_kartSec->setEnabled(yeni || ZiyaretIslem::KartSecilebilir(m_z));
    m_cikis->setVisible(!yeni && !kapali);
    m_kartIade->setVisible(kapali);
    m_kartIade->setStyleSheet(m_kartIade->isChecked() ? QStringLiteral("QCheckBox { background: palette(highlight); }")
                                                      : QStringLiteral("QCheckBox { background: red; }"));
}

// Rebuilds the terminal rows with m_yukleniyor set. The terminal number rides in the name item's
// UserRole, and times are stored as HH:mm:ss text; a null QTime becomes empty text, which cihazlar
// parses back to an invalid QTime.
void TZiyaretForm::cihazlariGoster(const QList<ZiyaretCihazi>& liste) {
    m_yukleniyor = true;
    m_cihazModel->removeRows(0, m_cihazModel->rowCount());
    for (const ZiyaretCihazi& c : liste) {
        auto* ad = new QStandardItem(m_cihazAdlari.value(c.cihazNo));
        ad->setData(c.cihazNo, Qt::UserRole);
        ad->setEditable(false);
        auto* izin = new QStandardItem;
        izin->setData(c.izin, Qt::EditRole);
        auto* basla = new QStandardItem;
        basla->setData(c.basla.toString(QStringLiteral("HH:mm:ss")), Qt::EditRole);
        auto* bitis = new QStandardItem;
        bitis->setData(c.bitis.toString(QStringLiteral("HH:mm:ss")), Qt::EditRole);
        m_cihazModel->appendRow({ad, izin, basla, bitis});
    }
    m_yukleniyor = false;
}

// Reads the grid back in display order, using the same columns, roles and time format that
// cihazlariGoster wrote.
QList<ZiyaretCihazi> TZiyaretForm::cihazlar() const {
    QList<ZiyaretCihazi> l;
    for (int r = 0; r < m_cihazModel->rowCount(); ++r) {
        ZiyaretCihazi c;
        c.cihazNo = m_cihazModel->item(r, KolonAd)->data(Qt::UserRole).toInt();
        c.izin = m_cihazModel->item(r, KolonIzin)->data(Qt::EditRole).toInt();
        c.basla = QTime::fromString(m_cihazModel->item(r, KolonBasla)->data(Qt::EditRole).toString(), QStringLiteral("HH:mm:ss"));
        c.bitis = QTime::fromString(m_cihazModel->item(r, KolonBitis)->data(Qt::EditRole).toString(), QStringLiteral("HH:mm:ss"));
        l << c;
    }
    return l;
}

// Takes the screen state and stores it through Kaydet together with the shared working state. It
// then re-reads the visit by id and shows it again, so a new visit continues in edit mode. The
// terminal rows shown afterwards are the ones just saved, not a re-read.
bool TZiyaretForm::kaydet() {
    topla();
    QList<ZiyaretCihazi> liste = cihazlar();
    QString hata;
    const bool ok = ZiyaretIslem::Kaydet(m_db, m_durum, m_z, liste, &hata);
    if (!MessageBoxes::succeeded(this, ok, hata)) return false;
    m_mod = Duzenle;
    ZiyaretIslem::Oku(m_db, m_z.id, m_z);
    goster();
    cihazlariGoster(liste);
    m_degisti = false;
    return true;
}

// Discards edits. A stored visit is re-read with its terminal list, and nothing on screen changes
// if that read fails. An unsaved new visit is reset to a fresh one with the default terminal list.
void TZiyaretForm::vazgec() {
    QString hata;
    QList<ZiyaretCihazi> liste;
    if (m_z.id > 0) {
        if (!MessageBoxes::succeeded(this, ZiyaretIslem::Oku(m_db, m_z.id, m_z, &hata), hata)) return;
        ZiyaretIslem::CihazListesi(m_db, m_z.id, liste, &hata);
    } else {
        m_z = ZiyaretIslem::YeniZiyaret();
        ZiyaretIslem::YeniCihazListesi(m_db, liste, &hata);
    }
    goster();
    cihazlariGoster(liste);
    m_degisti = false;
}

// Only a stored visit can be deleted, and only after confirmation. On success the working state is
// reset exactly as ziyaretiAc does for a new visit, and the dialog closes through accept.
bool TZiyaretForm::sil() {
    if (m_z.id <= 0) return false;
    if (!MessageBoxes::confirm(this, QStringLiteral("Bu ziyaret kaydını silmek istediğinizden emin misiniz? ")))
        return false;
    QString hata;
    if (!MessageBoxes::succeeded(this, ZiyaretIslem::Sil(m_db, m_z.id, &hata), hata)) return false;
    m_durum.ziyaretNo = -5;
    m_durum.hatirlananKart.clear();
    accept();
    return true;
}

// Exit applies only to a stored visit. The current editors and terminal rows are saved together
// with the exit, then goster shows m_z again and recomputes which buttons appear.
void TZiyaretForm::cikisYap() {
    if (m_z.id <= 0) return;
    topla();
    QList<ZiyaretCihazi> liste = cihazlar();
    QString hata;
    if (!MessageBoxes::succeeded(this, ZiyaretIslem::KaydetVeCikisYap(m_db, m_durum, m_z, liste, &hata), hata)) return;
    goster();
    cihazlariGoster(liste);
    m_degisti = false;
}

// Opens the card chooser modally, seeded with the remembered card, and applies whatever it
// returns.
void TZiyaretForm::kartSec() {
    TKartSecimForm f(m_db, m_durum.hatirlananKart, this);
    f.exec();
    kartSecimiUygula(f.secilenKart());
}

// A chosen card replaces the number and marks the form changed. With no choice, the box reverts to
// the remembered card in the working state, without marking a change.
void TZiyaretForm::kartSecimiUygula(const std::optional<QString>& secilen) {
    if (secilen) {
        m_kartNo->setText(*secilen);
        degistir();
    } else {
        m_kartNo->setText(m_durum.hatirlananKart);
    }
}

// Reads the grid, grants every terminal with 1, and rebuilds it. The form is then marked changed
// explicitly, because the rebuild runs with m_yukleniyor set.
void TZiyaretForm::tumu() {
    QList<ZiyaretCihazi> l = cihazlar();
    ZiyaretIslem::HepsineIzin(l, 1);
    cihazlariGoster(l);
    degistir();
}

// Same pattern as tumu, with 0 revoking every terminal.
void TZiyaretForm::hicbiri() {
    QList<ZiyaretCihazi> l = cihazlar();
    ZiyaretIslem::HepsineIzin(l, 0);
    cihazlariGoster(l);
    degistir();
}

// Same pattern, flipping each terminal's permission through IzinleriTersle.
void TZiyaretForm::digerleri() {
    QList<ZiyaretCihazi> l = cihazlar();
    ZiyaretIslem::IzinleriTersle(l);
    cihazlariGoster(l);
    degistir();
}

void TZiyaretForm::done(int r) {
    // Closing by any means drops unsaved changes.
    QDialog::done(r);
}
