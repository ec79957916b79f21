/*
 * Builds the group authorization dialog: a group list on the left, and two tabs on the right, one
 * with the focused group's rows per terminal and their editors, one with day profiles and the time
 * windows of the focused profile. A change of the current group row runs terminalleriListele,
 * which settles the pending authorization edit, has TerminalYetkileriniHazirla prepare the group's
 * terminal rows and refilters the authorization model by grouping type and group id. A change of
 * the current day profile row runs detayiGoster, which does the same for the time windows. The
 * weekday boxes take their choices from the day profile model and are refilled whenever it resets,
 * and done posts every navigator's pending edit before closing.
 */
#include "TAC_YetkiAyarForm.h"

#include "AccessGruplari.h"
#include "AccessMetinleri.h"
#include "DataGrid.h"
#include "DateTimeDelegate.h"
#include "DetayKosulu.h"
#include "GrupTurleri.h"
#include "HaftaGunleri.h"
#include "LiveTableModel.h"
#include "LookupComboBox.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"
#include "RowBinder.h"
#include "SecimListesi.h"
#include "TekSatirGarantisi.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TAC_YetkiAyarForm::TAC_YetkiAyarForm(Db& db, int accessGrupTipi, QWidget* parent)
    : QDialog(parent), m_db(db), m_tip(accessGrupTipi) {
    setWindowTitle(QStringLiteral("Grup Yetkilendirme Ayarları"));
    setObjectName(QStringLiteral("TAC_YetkiAyarForm"));
    // Terminals, for the names of the authorization rows.
    m_cihazlar = new LiveTableModel(db, QStringLiteral("access_cihazlar"), this);
    // terminalleriListele reads this model again after each preparation of a group's terminal
    // rows.
    m_cihazlar->reread(this);

    // The build order matters: grupBolumu creates the group grid, yetkiSayfasi the binder and
    // weekday boxes, gunSayfasi the day profile model, and the connections below use all of them.
    auto* sol = grupBolumu();
    m_sayfalar = new QTabWidget(this);
    m_sayfalar->addTab(yetkiSayfasi(), QStringLiteral("Grup Geçiş Yetkileri"));
    m_sayfalar->addTab(gunSayfasi(), QStringLiteral("Günlük Geçiş Saat Ayarları"));
    auto* bolucu = new QSplitter(this);
    bolucu->addWidget(sol);
    bolucu->addWidget(m_sayfalar);
    // Only the pages take extra width when the dialog grows; 260 and 700 are just the starting
    // widths.
    bolucu->setStretchFactor(1, 1);
    bolucu->setSizes({260, 700});
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bolucu);
    resize(1000, 520);

    // Needs both the weekday boxes from yetkiEditorleri and m_gunler from gunSayfasi, so it can
    // only run once both tabs exist.
    gunSecimleriniDoldur();
    connect(m_grupGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                // Runs only on a real row change, so a move to another column of the same group
                // leaves the listing and its pending edit alone.
                if (a.row() != b.row()) terminalleriListele();
            });
    connect(m_gunGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                if (a.row() != b.row()) detayiGoster();
            });
    // A day profile added or renamed is offered in the weekday choices at once.
    connect(m_gunler, &QAbstractItemModel::modelReset, this, [this] {
        gunSecimleriniDoldur();
        // Setting the binder to its own row again loads the row's day profile ids into the freshly
        // refilled boxes.
        m_baglayici->setRow(m_baglayici->row());
    });
    // The explicit calls below fill the dependent grids for the first rows whether or not moving
    // there emitted currentRowChanged.
    goToFirstRow(m_grupGrid->view());
    goToFirstRow(m_gunGrid->view());
    terminalleriListele();
    detayiGoster();
}

// Group list of the access grouping; other values list the departments.
QWidget* TAC_YetkiAyarForm::grupBolumu() {
    // The chosen GrupTuru supplies both the table name and the name column shown as "Adı".
    const GrupTuru* tur = GrupTurleri::accessTipi(m_tip);
    if (!tur) tur = &GrupTurleri::Departman;
    m_gruplar = new LiveTableModel(m_db, QString::fromLatin1(tur->tablo), this);
    m_gruplar->setOrderBy(QStringLiteral("id"));
    m_gruplar->reread(this);
    // One flag decides both: the grid gets its negation and the navigator is enabled only when the
    // group list may be edited.
    const bool duzenlenebilir = GrupListesiDuzenlenebilir(m_tip);
    m_grupGrid = new DataGrid(m_gruplar, this, !duzenlenebilir);
    m_grupGrid->setColumns({{"id", QStringLiteral("Kod"), 45}, {tur->adKolonu, QStringLiteral("Adı"), 160}});
    m_grupNav = new RecordNavigator(this);
    m_grupNav->attach(m_grupGrid->view());
    m_grupNav->setEnabled(duzenlenebilir);
    return gridPanel(this, m_grupNav, m_grupGrid);
}

// Page "Grup Geçiş Yetkileri": the group's row per terminal and the editors of the focused row.
QWidget* TAC_YetkiAyarForm::yetkiSayfasi() {
    // Not read here; terminalleriListele sets the group filter and reads it.
    m_yetkiler = new LiveTableModel(m_db, QStringLiteral("access_kapi_yetkileri"), this);
    m_yetkiler->setOrderBy(QStringLiteral("CihazNo"));
    m_yetkiGrid = new DataGrid(m_yetkiler, this, true);
    // Only Post, Cancel and Refresh: the rows come from the per-terminal preparation, not from the
    // user.
    m_yetkiNav = new RecordNavigator(this, RecordNavigator::Post | RecordNavigator::Cancel | RecordNavigator::Refresh);
    m_yetkiNav->attach(m_yetkiGrid->view());
    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->addWidget(gridPanel(w, m_yetkiNav, m_yetkiGrid), 1);
    l->addWidget(yetkiEditorleri());
    return w;
}

QWidget* TAC_YetkiAyarForm::yetkiEditorleri() {
    m_baglayici = new RowBinder(m_yetkiler, this);
    auto* editorler = new QWidget(this);
    auto* form = new QFormLayout(editorler);
    // Days 1 to 7 fill list slots 0 to 6, matching gunSecimi's Monday to Sunday indexing; each
    // box's object name is its column, used for binding below.
    for (int gun = 1; gun <= 7; ++gun) {
        auto* kutu = new LookupComboBox(editorler);
        kutu->setObjectName(HaftaGunleri::kolon(gun));
        kutu->setMinimumWidth(170);
        m_gunSecimleri << kutu;
        form->addRow(HaftaGunleri::ad(gun), kutu);
    }
    m_herZaman = new QCheckBox(QStringLiteral("Her zaman geçiş izni ver"), editorler);
    m_apbGecersiz = new QCheckBox(QStringLiteral("Antipassback geçersiz"), editorler);
    form->addRow(m_herZaman);
    form->addRow(m_apbGecersiz);
    // Identification kinds keep the values written when the row was created: their boxes exist
    // in a panel that is not shown.
    auto* gizliPanel = new QWidget(editorler);
    auto* gizli = new QHBoxLayout(gizliPanel);
    for (auto [alan, baslik] : {std::pair{"ParmakYetki", "Parmak izi"}, std::pair{"KartYetki", "Kart"},
                                std::pair{"SifreYetki", "Şifre"}}) {
        auto* k = new QCheckBox(QString::fromUtf8(baslik), gizliPanel);
        gizli->addWidget(k);
        m_baglayici->bind(k, QString::fromLatin1(alan));
    }
    gizliPanel->setVisible(false);
    form->addRow(gizliPanel);
    // The object name set above is the field name, so each box edits its own weekday column.
    for (LookupComboBox* kutu : m_gunSecimleri) m_baglayici->bind(kutu, kutu->objectName());
    m_baglayici->bind(m_herZaman, QStringLiteral("TamYetkili"));
    m_baglayici->bind(m_apbGecersiz, QStringLiteral("NoAntiPassBack"));
    // The binder shows and edits whichever row is current in the authorization grid.
    m_baglayici->follow(m_yetkiGrid->view());
    // The grid shows only the terminal; weekday profiles and flags are edited in the boxes beside
    // it.
    m_yetkiGrid->setColumns({{"CihazNo", QStringLiteral("Adı"), 200}});
    m_yetkiGrid->setFieldDelegate(
        "CihazNo", LookupDelegate::lookup(this, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    return editorler;
}

// Page "Günlük Geçiş Saat Ayarları": day profiles and their time windows.
QWidget* TAC_YetkiAyarForm::gunSayfasi() {
    m_gunler = new LiveTableModel(m_db, QStringLiteral("access_gunler"), this);
    m_gunler->setOrderBy(QStringLiteral("Adi"));
    m_gunler->reread(this);
    m_gunGrid = new DataGrid(m_gunler, this);
    m_gunGrid->setColumns({{"adi", QStringLiteral("Gün Adı"), 200}});
    m_gunNav = new RecordNavigator(this);
    m_gunNav->attach(m_gunGrid->view());

    // Not read here; detayiGoster filters it by the focused profile and reads it.
    m_detay = new LiveTableModel(m_db, QStringLiteral("access_gun_detay"), this);
    // Windows are listed by start time, then end time.
    m_detay->setOrderBy(QStringLiteral("Basla, Bitis"));
    m_detayGrid = new DataGrid(m_detay, this);
    m_detayGrid->setColumns({{"Basla", QStringLiteral("Başlangıç"), 90},
                             {"Bitis", QStringLiteral("Bitiş"), 90},
                             {"Adet", QStringLiteral("Adet"), 60}});
    // One time delegate serves both time columns.
    auto* saat = new DateTimeDelegate(DateTimeDelegate::Time, this);
    m_detayGrid->setFieldDelegate("Basla", saat);
    m_detayGrid->setFieldDelegate("Bitis", saat);
    m_detayNav = new RecordNavigator(this);
    m_detayNav->attach(m_detayGrid->view());

    auto* w = new QWidget(this);
    auto* l = new QHBoxLayout(w);
    l->addWidget(gridPanel(w, m_gunNav, m_gunGrid), 1);
    l->addWidget(gridPanel(w, m_detayNav, m_detayGrid), 1);
    return w;
}

QTableView* TAC_YetkiAyarForm::grupGrid() const { return m_grupGrid->view(); }
QTableView* TAC_YetkiAyarForm::yetkiGrid() const { return m_yetkiGrid->view(); }
QTableView* TAC_YetkiAyarForm::gunGrid() const { return m_gunGrid->view(); }
QTableView* TAC_YetkiAyarForm::detayGrid() const { return m_detayGrid->view(); }
// QList::value returns nullptr for an index outside 0 to 6 rather than failing.
QComboBox* TAC_YetkiAyarForm::gunSecimi(int i) const { return m_gunSecimleri.value(i); }

int TAC_YetkiAyarForm::odaktakiGrup() const {
    const int satir = m_grupGrid->currentRow();
    // With no current group row the result is 0, and terminalleriListele then prepares and filters
    // for group 0.
    return satir >= 0 ? m_gruplar->value(satir, QStringLiteral("id")).toInt() : 0;
}

void TAC_YetkiAyarForm::terminalleriListele() {
    // The previous group's pending row edit is posted first; if the post is refused it is
    // discarded so the listing can move on.
    if (!m_yetkiNav->postRecord()) m_yetkiNav->cancelRecord();   // the refusal was shown
    const int grup = odaktakiGrup();
    QString hata;
    // A failed preparation is reported but the listing still goes on with whatever rows exist.
    MessageBoxes::succeeded(this, TerminalYetkileriniHazirla(m_db, m_tip, grup, &hata), hata);
    m_cihazlar->reread(this);
    // Integers only: the grouping comes from the settings, the group id from the group table.
    m_yetkiler->setFilter(DetayKosulu({{"GrupTipi", m_tip}, {"GrupID", grup}}));
    m_yetkiler->reread(this);
    // Each new listing starts on the group's first terminal row.
    goToFirstRow(m_yetkiGrid->view());
}

void TAC_YetkiAyarForm::detayiGoster() {
    if (!m_detayNav->postRecord()) m_detayNav->cancelRecord();
    const int satir = m_gunGrid->currentRow();
    // With no current profile row, gun is 0 and the window list is filtered to profile 0.
    const int gun = satir >= 0 ? m_gunler->value(satir, QStringLiteral("id")).toInt() : 0;
    // New window rows take the focused profile's id as GunID.
    m_detay->setFixedValues({{QStringLiteral("GunID"), gun}});
    m_detay->setFilter(DetayKosulu({{"GunID", gun}}));
    m_detay->reread(this);
    // Windows can only be added or edited while a profile is focused.
    m_detayNav->setEnabled(satir >= 0);
}

void TAC_YetkiAyarForm::gunSecimleriniDoldur() {
    for (LookupComboBox* kutu : m_gunSecimleri)
        secimleriDoldur(kutu, m_gunler, QStringLiteral("id"), QStringLiteral("adi"));
}

void TAC_YetkiAyarForm::done(int r) {
    // Each post result is ignored: the dialog closes even where a post is refused.
    for (RecordNavigator* n : {m_grupNav, m_yetkiNav, m_gunNav, m_detayNav}) n->postRecord();
    QDialog::done(r);
}
