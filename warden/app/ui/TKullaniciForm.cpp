/*
 * User settings dialog. The users table, ordered by ID, fills a grid; a RowBinder ties the name,
 * password, mail, program level and full-authority editors to the focused row. Two level tables
 * feed the program-level drop-down and the group grid's delegate, sorted by name. The group area
 * is an in-memory model that is refilled for the focused user and the grouping type 1..7; each
 * level change is saved at once. m_yukleniyor stops the form reacting to its own loading, and
 * m_gosterildi delays the group area until the first showing.
 */
#include "TKullaniciForm.h"

#include "BagliSatir.h"
#include "DataGrid.h"
#include "GirisDurumu.h"
#include "GridSetup.h"
#include "LiveTableModel.h"
#include "LookupComboBox.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"
#include "RowBinder.h"
#include "TurkceArayuz.h"
#include "UnsavedEdits.h"
#include "YetkiDuzeyiForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
// Column of the group's name, which is read-only.
constexpr int GrupAdiKolonu = 0;
// Column holding the level id, edited through the lookup delegate and saved per change.
constexpr int YetkiKolonu = 1;

// The levels by name in Turkish alphabetical order, for the drop-downs.
QList<QPair<QVariant, QString>> adaGoreSeviyeler(LiveTableModel* m) {
    QList<QPair<QVariant, QString>> liste;
    for (int r = 0; r < m->rowCount(); ++r)
        liste << qMakePair(m->value(r, QStringLiteral("id")),
                           m->value(r, QStringLiteral("YetkiAdi")).toString());
    // stable_sort keeps levels with equal names in table order.
    std::stable_sort(liste.begin(), liste.end(),
                     [](const auto& a, const auto& b) { return TurkceArayuz::once(a.second, b.second); });
    return liste;
}
} // namespace

TKullaniciForm::TKullaniciForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Kullanıcı Ayarları"));
    m_programSeviyeleri = new LiveTableModel(db, QStringLiteral("yetki_program"), this);
    m_personelSeviyeleri = new LiveTableModel(db, QStringLiteral("yetki_personel"), this);
    kullaniciAlanlariniKur();
    grupAlaniniKur();
    yerlesimiKur();
    // Must follow both setup calls: it fills m_programYetkisi and m_seviyeDelegate and re-sets the
    // binder's row.
    seviyeleriOku();
    // Items exist from here on so indices 0.. can be selected; their texts are refreshed at the
    // first showing.
    m_gruplama->addItems(gruplamaSecenekleri(WardenOturum::digerKodBasliklari()));
    kullanicilariOku();
}

// The users grid, the editors of the focused user bound to its row, and its navigator.
void TKullaniciForm::kullaniciAlanlariniKur() {
    m_kullanicilar = new LiveTableModel(m_db, QStringLiteral("kullanicilar"), this);
    m_kullanicilar->setOrderBy(QStringLiteral("ID"));
    m_grid = new DataGrid(m_kullanicilar, this, true);
    m_grid->setColumns({{"ID", QStringLiteral("ID"), 40}, {"Adi", QStringLiteral("Kullanıcı "), 0}});

    m_ad = new QLineEdit(this);
    m_parola = new QLineEdit(this);
    m_parola->setEchoMode(QLineEdit::Password); // a password is a secret: typed, never shown
    m_mail = new QLineEdit(this);
    m_programYetkisi = new LookupComboBox(this);
    m_tamYetkili = new QCheckBox(QStringLiteral("Tüm Personel İçin Tam Yetkili"), this);
    m_baglayici = new RowBinder(m_kullanicilar, this);
    m_baglayici->bind(m_ad, QStringLiteral("Adi"));
    m_baglayici->bind(m_parola, QStringLiteral("Parola"));
    m_baglayici->bind(m_mail, QStringLiteral("MailAdres"));
    m_baglayici->bind(m_programYetkisi, QStringLiteral("ProgramYetkisi"));
    m_baglayici->bind(m_tamYetkili, QStringLiteral("GruplaraTamYetkili"));
    // The editors move with the grid's current row.
    m_baglayici->follow(m_grid->view());
    connect(m_tamYetkili, &QCheckBox::toggled, this, &TKullaniciForm::tamYetkiliKuraliniUygula);
    // Re-applied whenever a row is shown, so the group area's enabled state matches the displayed
    // user's checkbox.
    satirGosterilince(m_grid->view(), this, [this] { tamYetkiliKuraliniUygula(); });
    connect(m_grid->view()->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TKullaniciForm::kullaniciDegisti);

    m_gezgin = new RecordNavigator(this);
    m_gezgin->attach(m_grid->view());
    m_gezgin->setHandler(RecordNavigator::Insert, [this] {
        // Focus goes to the name field only when a new record was actually inserted.
        if (m_gezgin->insertRecord()) m_ad->setFocus();
    });
    m_gezgin->setHandler(RecordNavigator::Refresh, [this] { yenile(); });

    m_programButon = new QPushButton(QStringLiteral("Program Yetki Düzeyleri"), this);
    m_grupButon = new QPushButton(QStringLiteral("Grup Yetki Düzeyleri"), this);
    connect(m_programButon, &QPushButton::clicked, this, [this] {
        TProgramYetkiForm f(m_db, this);
        f.exec();
        // Levels are re-read after the dialog closes, so added or renamed levels appear in both
        // drop-downs.
        seviyeleriOku();
    });
    connect(m_grupButon, &QPushButton::clicked, this, [this] {
        TPersonelYetkiForm f(m_db, this);
        f.exec();
        seviyeleriOku();
    });
}

// The grouping choice and the in-memory group grid with its navigator (Edit, Post, Cancel, Refresh).
void TKullaniciForm::grupAlaniniKur() {
    m_gruplama = new QComboBox(this);
    // activated fires only on the user's choice; setCurrentIndex in gruplamayiGoster never
    // triggers a write.
    connect(m_gruplama, &QComboBox::activated, this, &TKullaniciForm::gruplamaSecildi);
    m_grupModel = new QStandardItemModel(0, 2, this);
    m_grupModel->setHorizontalHeaderLabels({QStringLiteral("Grup Adı"), QStringLiteral("Yetkisi")});
    m_grupGrid = new QTableView(this);
    m_grupGrid->setModel(m_grupModel);
    setupGrid(m_grupGrid);
    m_grupGrid->setColumnWidth(GrupAdiKolonu, 200);
    m_seviyeDelegate = new LookupDelegate(this);
    m_grupGrid->setItemDelegateForColumn(YetkiKolonu, m_seviyeDelegate);
    connect(m_grupModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        // Only level changes are saved; the name column is not editable.
        if (item->column() == YetkiKolonu) grupSatiriDegisti(item->row());
    });

    m_grupGezgin = new RecordNavigator(this, RecordNavigator::Edit | RecordNavigator::Post |
                                                 RecordNavigator::Cancel | RecordNavigator::Refresh);
    m_grupGezgin->setHandler(RecordNavigator::Edit, [this] {
        const QModelIndex i = m_grupGrid->currentIndex();
        // Opens the level cell of the current row whichever column is current.
        if (i.isValid()) m_grupGrid->edit(m_grupModel->index(i.row(), YetkiKolonu));
    });
    // Post only returns focus to the grid; saving happens per change in grupSatiriDegisti.
    m_grupGezgin->setHandler(RecordNavigator::Post, [this] { m_grupGrid->setFocus(); });
    // Cancel refills the grid from the database.
    m_grupGezgin->setHandler(RecordNavigator::Cancel, [this] { grupGridiniDoldur(); });
    m_grupGezgin->setHandler(RecordNavigator::Refresh, [this] { yenile(); });
}

// Users on the left; the user's fields, the level buttons and the group area on the right.
void TKullaniciForm::yerlesimiKur() {
    auto* alanlar = new QFormLayout;
    alanlar->addRow(QStringLiteral("Kullanıcı Adı : "), m_ad);
    alanlar->addRow(QStringLiteral("Parola : "), m_parola);
    alanlar->addRow(QStringLiteral("Mail Adresi : "), m_mail);
    alanlar->addRow(QStringLiteral("Program Kullanım Yetkisi : "), m_programYetkisi);
    alanlar->addRow(QString(), m_tamYetkili);
    auto* butonlar = new QHBoxLayout;
    butonlar->addWidget(m_programButon);
    butonlar->addWidget(m_grupButon);
    auto* grupKutusu = new QGroupBox(this);
    auto* grupLay = new QVBoxLayout(grupKutusu);
    auto* secimSatiri = new QHBoxLayout;
    secimSatiri->addWidget(new QLabel(QStringLiteral("Personel Bazında Gruplama Alanı : "), grupKutusu));
    secimSatiri->addWidget(m_gruplama, 1);
    grupLay->addLayout(secimSatiri);
    grupLay->addWidget(m_grupGezgin);
    grupLay->addWidget(m_grupGrid);
    auto* sol = new QVBoxLayout;
    sol->addWidget(m_gezgin);
    sol->addWidget(m_grid, 1);
    auto* sag = new QVBoxLayout;
    sag->addLayout(alanlar);
    sag->addLayout(butonlar);
    sag->addWidget(grupKutusu, 1);
    auto* ust = new QHBoxLayout(this);
    ust->addLayout(sol);
    ust->addLayout(sag, 1);
    resize(860, 560);
}

QTableView* TKullaniciForm::kullaniciGrid() const {
    return m_grid->view();
}

void TKullaniciForm::seviyeleriOku() {
    m_programSeviyeleri->reread(this);
    m_personelSeviyeleri->reread(this);
    m_programYetkisi->setChoices(adaGoreSeviyeler(m_programSeviyeleri));
    m_seviyeDelegate->setChoices(adaGoreSeviyeler(m_personelSeviyeleri));
    m_baglayici->setRow(m_baglayici->row()); // the level shown by its (new) name
}

void TKullaniciForm::kullanicilariOku() {
    // Suppresses kullaniciDegisti while the reread moves the current row; callers refresh the
    // group area themselves.
    m_yukleniyor = true;
    const bool okundu = m_kullanicilar->reread(this);
    // Jumps to the first row only after a successful read that left no row focused.
    if (okundu && odaktakiSatir() < 0) goToFirstRow(m_grid->view());
    m_yukleniyor = false;
    // Applied after the reread because the checkbox now shows the new row's value.
    tamYetkiliKuraliniUygula();
}

int TKullaniciForm::odaktakiSatir() const {
    return m_gezgin->currentRow();
}

int TKullaniciForm::odaktakiKullanici() const {
    const int r = odaktakiSatir();
    // 0 stands for "no user"; callers test kullanici > 0 before reading or writing anything.
    return r < 0 ? 0 : m_kullanicilar->value(r, QStringLiteral("ID")).toInt();
}

void TKullaniciForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Only the first showing loads the group area; later showings keep what is displayed.
    if (m_gosterildi) return;
    m_gosterildi = true;
    const QStringList secenekler = gruplamaSecenekleri(WardenOturum::digerKodBasliklari());
    for (int i = 0; i < secenekler.size(); ++i)
        m_gruplama->setItemText(i, secenekler[i]);
    // The stored grouping is shown as it is (blank when it is none of 1..7); only the user's own
    // choice writes it.
    gruplamayiGoster();
    grupGridiniDoldur();
}

void TKullaniciForm::kullaniciDegisti() {
    // Ignored before the first showing and during loads, where the caller refreshes the group area
    // itself.
    if (!m_gosterildi || m_yukleniyor) return;
    gruplamayiGoster();
    grupGridiniDoldur();
}

void TKullaniciForm::gruplamayiGoster() {
    const int r = odaktakiSatir();
    const int tip = r >= 0 ? m_kullanicilar->value(r, QStringLiteral("YetkiGruplamaTipi")).toInt() : 0;
    // Example: a stored 3 selects index 2; 0 or 8 leaves the combo blank (-1).
    m_gruplama->setCurrentIndex(tip >= 1 && tip <= 7 ? tip - 1 : -1);
}

void TKullaniciForm::gruplamaSecildi(int i) {
    // Writing the grouping re-reads the users: an edit in progress is posted or asked about first.
    if (!resolveUnsavedEdits(this, m_kullanicilar)) {
        // The combo reverts to the stored grouping when the edit was not resolved.
        gruplamayiGoster();
        return;
    }
    const int kullanici = odaktakiKullanici();
    // Without a focused user nothing is written, but the combo still shows the choice and the grid
    // is refilled empty.
    if (kullanici > 0) {
        QString hata;
        if (!GruplamaTipiniYaz(m_db, kullanici, i + 1, &hata)) MessageBoxes::showError(this, hata);
        // Re-read so the row's YetkiGruplamaTipi holds the written value.
        kullanicilariOku();
    }
    // Set again after the reread so grupGridiniDoldur reads tip i + 1; example: i = 0 reads type
    // 1.
    m_gruplama->setCurrentIndex(i);
    grupGridiniDoldur();
}

void TKullaniciForm::grupGridiniDoldur() {
    const int kullanici = odaktakiKullanici();
    // A blank combo gives -1 + 1 = 0, so no rows are read.
    const int tip = m_gruplama->currentIndex() + 1;
    // Keeps grupSatiriDegisti from saving while the rows are rebuilt.
    m_yukleniyor = true;
    m_grupModel->removeRows(0, m_grupModel->rowCount());
    m_satirlar.clear();
    QString hata;
    // Without a grouping there is nothing to assign a level to until one is chosen.
    if (kullanici > 0 && tip >= 1 && !GrupYetkiSatirlariniOku(m_db, kullanici, tip, &m_satirlar, &hata))
        MessageBoxes::showError(this, hata);
    for (const GrupYetkiSatiri& s : m_satirlar) {
        auto* ad = new QStandardItem(s.aciklama);
        ad->setEditable(false);
        auto* yetki = new QStandardItem;
        // Level 0 is shown as an empty cell; toInt on that empty value gives 0 back in
        // grupSatiriDegisti.
        yetki->setData(s.yetkiId == 0 ? QVariant() : QVariant(s.yetkiId), Qt::EditRole);
        m_grupModel->appendRow({ad, yetki});
    }
    const QString baslik = grupKolonBasligi(tip, WardenOturum::digerKodBasliklari());
    // An empty title leaves the current header as it is.
    if (!baslik.isEmpty()) m_grupModel->setHeaderData(GrupAdiKolonu, Qt::Horizontal, baslik);
    m_yukleniyor = false;
}

void TKullaniciForm::grupSatiriDegisti(int satir) {
    // m_satirlar mirrors the model's rows one to one, so the row index is checked against it.
    if (m_yukleniyor || satir < 0 || satir >= m_satirlar.size()) return;
    GrupYetkiSatiri& s = m_satirlar[satir];
    // The row copy is updated before saving, and it is passed to GrupYetkisiniKaydet by pointer.
    s.yetkiId = m_grupModel->item(satir, YetkiKolonu)->data(Qt::EditRole).toInt();
    QString hata;
    if (!GrupYetkisiniKaydet(m_db, odaktakiKullanici(), m_gruplama->currentIndex() + 1, &s, &hata))
        MessageBoxes::showError(this, hata);
}

void TKullaniciForm::grupYetkisiSec(int satir, int yetkiId) {
    if (satir < 0 || satir >= m_grupModel->rowCount()) return;
    // Goes through the model, so itemChanged saves it just like an edit typed by the user.
    m_grupModel->item(satir, YetkiKolonu)->setData(yetkiId, Qt::EditRole);
}

void TKullaniciForm::yenile() {
    // Refresh is dropped when the pending edit is neither posted nor discarded.
    if (!resolveUnsavedEdits(this, m_kullanicilar)) return;
    QString hata;
    // A negative count means the delete failed; the error is shown but the refresh continues.
    if (MukerrerGrupYetkileriniSil(m_db, &hata) < 0) MessageBoxes::showError(this, hata);
    kullanicilariOku();
    gruplamayiGoster();
    grupGridiniDoldur();
}

void TKullaniciForm::tamYetkiliKuraliniUygula() {
    // Full authority for all staff disables the grouping, the group grid, its navigator and the
    // group level button.
    const bool acik = !m_tamYetkili->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_gruplama, m_grupGrid, m_grupGezgin, m_grupButon})
        w->setEnabled(acik);
}
