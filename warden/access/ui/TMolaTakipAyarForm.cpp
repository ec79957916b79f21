/*
 * Break tracking settings for one grouping (m_tip). The focused group in the left list drives the
 * door permissions and the weekly plans through kapilariListele. The focused daily plan drives its
 * counting windows and breaks through gunlukDetaylariGoster. Both methods first post the detail
 * navigators, or drop what cannot be posted, then set the fixed values and filters and reread.
 * Daily plans also fill the seven day choices of the weekly plan form. Closing posts every
 * navigator.
 */
#include "TMolaTakipAyarForm.h"

#include "AccessGruplari.h"
#include "AccessMetinleri.h"
#include "CheckBoxDelegate.h"
#include "DataGrid.h"
#include "DateTimeDelegate.h"
#include "DetayKosulu.h"
#include "HaftaGunleri.h"
#include "LiveTableModel.h"
#include "LookupComboBox.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ModelChain.h"
#include "RecordNavigator.h"
#include "RowBinder.h"
#include "SecimListesi.h"
#include "TekSatirGarantisi.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

TMolaTakipAyarForm::TMolaTakipAyarForm(Db& db, int molaGrupTipi, QWidget* parent)
    : QDialog(parent), m_db(db), m_tip(molaGrupTipi) {
    setWindowTitle(QStringLiteral("Mola Takip Ayarları"));
    setObjectName(QStringLiteral("TMolaTakipAyarForm"));
    // Door group names for the KapiID lookup delegate; kapilariListele rereads them on each group
    // change.
    m_kapiAdlari = new LiveTableModel(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapiAdlari->reread(this);

    auto* sol = grupBolumu();
    m_sayfalar = new QTabWidget(this);
    m_sayfalar->addTab(kapiSayfasi(), QStringLiteral("Kapı Geçiş Yetkileri"));
    m_sayfalar->addTab(planSayfasi(), QStringLiteral("Haftalık Planlar"));
    // The daily page is built after the plan page because it binds the day combo boxes, which are
    // created in planSayfasi, to m_planBaglayici.
    m_sayfalar->addTab(gunlukSayfasi(), QStringLiteral("Günlük Geçiş Saat Ayarları"));
    auto* bolucu = new QSplitter(this);
    bolucu->addWidget(sol);
    bolucu->addWidget(m_sayfalar);
    bolucu->setStretchFactor(1, 1);
    bolucu->setSizes({280, 720});
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bolucu);
    resize(1040, 540);

    // Only a change of row reloads the lists. Moving between columns of the same group does not
    // post or reread anything.
    connect(m_grupGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                if (a.row() != b.row()) kapilariListele();
            });
    goToFirstRow(m_grupGrid->view());
    goToFirstRow(m_gunlukGrid->view());
    // Called directly so the door and plan lists match the first focused group. With no group it
    // lists GrupID 0.
    kapilariListele();
    gunlukDetaylariGoster();
}

// The grouping's name and its groups (read-only, ordered by name).
QWidget* TMolaTakipAyarForm::grupBolumu() {
    // The read-only name is looked up in AccessMetin's grouping names by m_tip.
    m_grupTipiAdi = new QLineEdit(AccessMetin::Metni(AccessMetin::MolaGrupTipiAdi(), m_tip), this);
    m_grupTipiAdi->setReadOnly(true);
    m_gruplar = new QSqlQueryModel(this);
    QSqlQuery q;
    QString hata;
    // When the query fails, the error is shown and the list stays empty; odaktakiGrup then returns
    // 0.
    if (MessageBoxes::succeeded(this, MolaGrupListesiAc(m_db, m_tip, q, &hata), hata))
        m_gruplar->setQuery(std::move(q));
    m_grupGrid = new DataGrid(m_gruplar, this, true);
    m_grupGrid->setColumns({{"id", QStringLiteral("Kod"), 45}, {"Adi", QStringLiteral("Adı"), 160}});
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* tip = new QHBoxLayout;
    tip->addWidget(new QLabel(QStringLiteral("Yetki Grup Tipi :"), w));
    tip->addWidget(m_grupTipiAdi, 1);
    l->addLayout(tip);
    l->addWidget(m_grupGrid);
    return w;
}

QWidget* TMolaTakipAyarForm::kapiSayfasi() {
    m_kapilar = new LiveTableModel(m_db, QStringLiteral("mola_kapi_yetkileri"), this);
    m_kapilar->setOrderBy(QStringLiteral("KapiID"));
    m_kapiGrid = new DataGrid(m_kapilar, this);
    // No edit trigger is set, so cells are not edited by typing.
    m_kapiGrid->view()->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_kapiGrid->setColumns(
        {{"KapiID", QStringLiteral("Kapı Adı"), 220}, {"TamYetkili", QStringLiteral(" İzin Durumu"), 90}});
    m_kapiGrid->setFieldDelegate("KapiID", LookupDelegate::lookup(this, m_kapiAdlari, QStringLiteral("id"),
                                                                  QStringLiteral("KapiAdi")));
    m_kapiGrid->setFieldDelegate("TamYetkili", new CheckBoxDelegate(this));
    // Only Post, Cancel and Refresh are offered, so this grid has no insert or delete of its own.
    m_kapiNav = new RecordNavigator(this, RecordNavigator::Post | RecordNavigator::Cancel | RecordNavigator::Refresh);
    m_kapiNav->attach(m_kapiGrid->view());
    // Each tick of " İzin Durumu" is written at once.
    connect(m_kapilar, &QAbstractItemModel::dataChanged, this, [this, yaziliyor = false]() mutable {
        if (yaziliyor || !m_kapilar->isDirty()) return;
        yaziliyor = true;
        m_kapiNav->postRecord();
        yaziliyor = false;
    });
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->addWidget(gridPanel(w, m_kapiNav, m_kapiGrid));
    return w;
}

QWidget* TMolaTakipAyarForm::planSayfasi() {
    auto* w = new QWidget(this);
    m_planlar = new LiveTableModel(m_db, QStringLiteral("mola_planlari"), this);
    m_planlar->setOrderBy(QStringLiteral("Tarih"));
    m_planGrid = new DataGrid(m_planlar, w, true);
    m_planGrid->setColumns({{"Tarih", QStringLiteral("Tarih"), 110}});
    m_planGrid->setFieldDelegate("Tarih", new DateTimeDelegate(DateTimeDelegate::Date, w));
    m_planNav = new RecordNavigator(w);
    m_planNav->attach(m_planGrid->view());
    m_planNav->setHandler(RecordNavigator::Insert, [this] { planEkle(); });

    // Binds the form editors beside the grid to one plan row; gunlukSayfasi later binds the seven
    // day combo boxes to it as well.
    m_planBaglayici = new RowBinder(m_planlar, this);
    auto* f = new QFormLayout;
    m_planTarihi = emptyableDateEdit(w);
    m_planBaglayici->bind(m_planTarihi, QStringLiteral("Tarih"));
    f->addRow(QStringLiteral("Tarih : "), m_planTarihi);
    // Days 1 to 7 are added in order, so m_planGunleri[i] holds day i+1; gunlukSayfasi relies on
    // this when it binds each box to HaftaGunleri::kolon(i + 1).
    for (int gun = 1; gun <= 7; ++gun) {
        auto* k = new LookupComboBox(w);
        k->setMinimumWidth(170);
        m_planGunleri << k;
        f->addRow(HaftaGunleri::ad(gun), k);
    }
    auto* herZaman = new QCheckBox(QStringLiteral(" Geçişe her zaman izin ver"), w);
    m_planBaglayici->bind(herZaman, QStringLiteral("HerZamanGec"));
    f->addRow(herZaman);
    f->addRow(new QLabel(QStringLiteral("Bu seçeneği seçtiğimizde kişinin giriş hakkı olmasa da geçişe izin verilir."), w));
    f->addRow(new QLabel(QStringLiteral("Fakat daha sonra raporlarda fazlalık geçişlere ceza kesilir."), w));
    // The bound editors follow the plan grid's current row.
    m_planBaglayici->follow(m_planGrid->view());
    auto* l = new QHBoxLayout(w);
    l->addWidget(gridPanel(w, m_planNav, m_planGrid));
    l->addLayout(f);
    return w;
}

QWidget* TMolaTakipAyarForm::gunlukSayfasi() {
    auto* w = new QWidget(this);
    m_gunluk = new LiveTableModel(m_db, QStringLiteral("mola_gunluk_planlar"), this);
    m_gunluk->setOrderBy(QStringLiteral("id"));
    // Read at once, unlike the filtered models, because the day choices are filled from it below.
    m_gunluk->reread(this);
    m_gunlukGrid = new DataGrid(m_gunluk, w);
    m_gunlukGrid->setColumns({{"Adi", QStringLiteral("Gün Adı"), 200}});
    m_gunlukNav = new RecordNavigator(w);
    m_gunlukNav->attach(m_gunlukGrid->view());
    // A daily plan added or renamed is offered in the weekly plan's choices at once.
    connect(m_gunluk, &QAbstractItemModel::modelReset, this, [this] { planSecimleriniDoldur(); });
    // Filled before binding, so the combo boxes already hold the daily plans when they are bound
    // below.
    planSecimleriniDoldur();
    for (int i = 0; i < m_planGunleri.size(); ++i)
        m_planBaglayici->bind(m_planGunleri[i], HaftaGunleri::kolon(i + 1));

    // One time-of-day delegate is shared by the time columns of both detail grids.
    auto* saat = new DateTimeDelegate(DateTimeDelegate::Time, w);
    m_hesaplar = new LiveTableModel(m_db, QStringLiteral("mola_gunluk_plan_ayrintilar"), this);
    m_hesaplar->setOrderBy(QStringLiteral("id"));
    m_hesapGrid = new DataGrid(m_hesaplar, w);
    m_hesapGrid->setColumns({{"HesapTipi", QStringLiteral("Hesap Tipi"), 140},
                             {"Basla", QStringLiteral("Başla"), 60},
                             {"Bitis", QStringLiteral("Bitiş"), 60},
                             {"Sure", QStringLiteral("Süre"), 60},
                             {"Adet", QStringLiteral("Giriş sayısı"), 80}});
    m_hesapGrid->setFieldDelegate("HesapTipi", LookupDelegate::fixedChoices(w, AccessMetin::MolaHesapTipi()));
    for (const char* alan : {"Basla", "Bitis", "Sure"}) m_hesapGrid->setFieldDelegate(alan, saat);
    m_hesapNav = new RecordNavigator(w);
    m_hesapNav->attach(m_hesapGrid->view());

    m_molalar = new LiveTableModel(m_db, QStringLiteral("mola_gunluk_mola"), this);
    m_molalar->setOrderBy(QStringLiteral("id"));
    m_molaGrid = new DataGrid(m_molalar, w);
    m_molaGrid->setColumns({{"Basla", QStringLiteral("Başla"), 70}, {"Bitis", QStringLiteral("Bitiş"), 70}});
    for (const char* alan : {"Basla", "Bitis"}) m_molaGrid->setFieldDelegate(alan, saat);
    m_molaNav = new RecordNavigator(w);
    m_molaNav->attach(m_molaGrid->view());

    auto* alt = new QTabWidget(w);
    alt->addTab(gridPanel(w, m_hesapNav, m_hesapGrid), QStringLiteral("Günlük Hesaplar"));
    alt->addTab(gridPanel(w, m_molaNav, m_molaGrid), QStringLiteral("Mola Saatleri"));
    // As with groups, only a change of row reloads the details.
    connect(m_gunlukGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                if (a.row() != b.row()) gunlukDetaylariGoster();
            });
    auto* l = new QHBoxLayout(w);
    l->addWidget(gridPanel(w, m_gunlukNav, m_gunlukGrid), 1);
    l->addWidget(alt, 2);
    return w;
}

QTableView* TMolaTakipAyarForm::grupGrid() const { return m_grupGrid->view(); }
QTableView* TMolaTakipAyarForm::kapiGrid() const { return m_kapiGrid->view(); }
QTableView* TMolaTakipAyarForm::gunlukGrid() const { return m_gunlukGrid->view(); }
QTableView* TMolaTakipAyarForm::planGrid() const { return m_planGrid->view(); }

// Gives 0 when no group row is focused.
int TMolaTakipAyarForm::odaktakiGrup() const {
    const int satir = m_grupGrid->currentRow();
    return satir >= 0 ? m_gruplar->record(satir).value(QStringLiteral("id")).toInt() : 0;
}

void TMolaTakipAyarForm::kapilariListele() {
    // Pending door and plan edits are saved before the filter moves to another group. An edit that
    // cannot be posted is cancelled, so it never stays open under the next group.
    for (RecordNavigator* n : {m_kapiNav, m_planNav})
        if (!n->postRecord()) n->cancelRecord();   // the refusal was shown
    const int grup = odaktakiGrup();
    QString hata;
    // A failure is shown, but the listing still goes on.
    MessageBoxes::succeeded(this, MolaKapiYetkileriniHazirla(m_db, m_tip, grup, &hata), hata);
    // Reread so the lookup delegate sees the current door group names.
    m_kapiAdlari->reread(this);
    // Integers only: the grouping comes from the settings, the group id from the group table.
    m_kapilar->setFilter(DetayKosulu({{"GrupTipi", m_tip}, {"GrupID", grup}}));
    m_kapilar->reread(this);
    goToFirstRow(m_kapiGrid->view());
    // New plan rows take the focused grouping and group, so they stay inside the filter set below.
    m_planlar->setFixedValues({{QStringLiteral("GrupTipi"), m_tip}, {QStringLiteral("GrupID"), grup}});
    m_planlar->setFilter(DetayKosulu({{"GrupTipi", m_tip}, {"GrupID", grup}}));
    m_planlar->reread(this);
    goToFirstRow(m_planGrid->view());
}

void TMolaTakipAyarForm::planEkle() {
    if (!m_planNav->insertRecord()) return;
    // Tab 1 is "Haftalık Planlar". When the insert is refused, the tab and the focus stay as they
    // were.
    m_sayfalar->setCurrentIndex(1);
    m_planTarihi->setFocus();
}

void TMolaTakipAyarForm::gunlukDetaylariGoster() {
    // Same rule as in kapilariListele: post, or drop what cannot be posted, before the PlanID
    // filter changes.
    for (RecordNavigator* n : {m_hesapNav, m_molaNav})
        if (!n->postRecord()) n->cancelRecord();   // the refusal was shown
    const int satir = m_gunlukGrid->currentRow();
    // With no daily plan focused, plan is 0 and both detail navigators are disabled below, so no
    // detail row is added under PlanID 0.
    const int plan = satir >= 0 ? m_gunluk->value(satir, QStringLiteral("id")).toInt() : 0;
    for (LiveTableModel* m : {m_hesaplar, m_molalar}) {
        m->setFixedValues({{QStringLiteral("PlanID"), plan}});
        m->setFilter(DetayKosulu({{"PlanID", plan}}));
        m->reread(this);
    }
    m_hesapNav->setEnabled(plan > 0);
    m_molaNav->setEnabled(plan > 0);
}

void TMolaTakipAyarForm::planSecimleriniDoldur() {
    for (LookupComboBox* k : m_planGunleri) secimleriDoldur(k, m_gunluk, QStringLiteral("id"), QStringLiteral("Adi"));
    // Re-applying the current row writes its values back into the refilled combo boxes.
    if (m_planBaglayici) m_planBaglayici->setRow(m_planBaglayici->row());
}

void TMolaTakipAyarForm::done(int r) {
    // The dialog closes whatever the posts return.
    for (RecordNavigator* n : {m_kapiNav, m_planNav, m_gunlukNav, m_hesapNav, m_molaNav}) n->postRecord();
    QDialog::done(r);
}
