#include "TMolaTakipAyarForm.h"
#include "DetayKosulu.h"

#include "AccessArayuz.h"
#include "AccessGruplari.h"
#include "CheckBoxDelegate.h"
#include "Db.h"
#include "LookupDelegate.h"
#include "RecordNavigator.h"
#include "TekSatirGarantisi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const char* const kGunAlanlari[] = {"Pazartesi", "Sali", "Carsamba", "Persembe", "Cuma", "Cumartesi", "Pazar"};
const char* const kGunBasliklari[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};

} // namespace

TMolaTakipAyarForm::TMolaTakipAyarForm(Db& db, int molaGrupTipi, QWidget* parent)
    : QDialog(parent), m_db(db), m_tip(molaGrupTipi) {
    setWindowTitle(QStringLiteral("Mola Takip Ayarları"));
    setObjectName(QStringLiteral("TMolaTakipAyarForm"));

    m_grupTipiAdi = new QLineEdit(AccessMetin::Metni(AccessMetin::MolaGrupTipiAdi(), molaGrupTipi), this);
    m_grupTipiAdi->setReadOnly(true);
    m_gruplar = new QSqlQueryModel(this);
    QSqlQuery q = db.query();
    QString hata;
    if (hataYoksa(this, db.exec(q, MolaGrupListesiSorgusu(molaGrupTipi), {}, &hata), hata))
        m_gruplar->setQuery(std::move(q));
    m_grupGrid = yeniGrid(this, m_gruplar, {}, true);
    kolonlariAyarla(m_grupGrid, m_gruplar, {{"id", QStringLiteral("Kod"), 45}, {"Adi", QStringLiteral("Adı"), 160}});

    m_kapiAdlari = new CanliTablo(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapiAdlari->ac(this);

    m_sayfalar = new QTabWidget(this);
    m_sayfalar->addTab(kapiSayfasi(), QStringLiteral("Kapı Geçiş Yetkileri"));
    m_sayfalar->addTab(planSayfasi(), QStringLiteral("Haftalık Planlar"));
    m_sayfalar->addTab(gunlukSayfasi(), QStringLiteral("Günlük Geçiş Saat Ayarları"));

    auto* solPanel = new QWidget(this);
    auto* sol = new QVBoxLayout(solPanel);
    sol->setContentsMargins(0, 0, 0, 0);
    auto* tipSatiri = new QHBoxLayout;
    tipSatiri->addWidget(new QLabel(QStringLiteral("Yetki Grup Tipi :"), solPanel));
    tipSatiri->addWidget(m_grupTipiAdi, 1);
    sol->addLayout(tipSatiri);
    sol->addWidget(m_grupGrid);
    auto* bolucu = new QSplitter(this);
    bolucu->addWidget(solPanel);
    bolucu->addWidget(m_sayfalar);
    bolucu->setStretchFactor(1, 1);
    bolucu->setSizes({280, 720});
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bolucu);
    resize(1040, 540);

    connect(m_grupGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                if (a.row() != b.row()) kapilariListele();
            });
    ilkSatiraGit(m_grupGrid);
    ilkSatiraGit(m_gunlukGrid);
    kapilariListele();
    gunlukDetaylariGoster();
}

QWidget* TMolaTakipAyarForm::kapiSayfasi() {
    auto* w = new QWidget(this);
    m_kapilar = new CanliTablo(m_db, QStringLiteral("mola_kapi_yetkileri"), this);
    m_kapilar->setEditStrategy(QSqlTableModel::OnFieldChange);   // each tick is posted at once
    m_kapilar->setSort(m_kapilar->fieldIndex(QStringLiteral("KapiID")), Qt::AscendingOrder);
    m_kapiGrid = yeniGrid(w, m_kapilar, {});
    m_kapiGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    kolonlariAyarla(m_kapiGrid, m_kapilar,
                    {{"KapiID", QStringLiteral("Kapı Adı"), 220}, {"TamYetkili", QStringLiteral(" İzin Durumu"), 90}});
    delegeAta(m_kapiGrid, "KapiID", aramaDelegesi(w, m_kapiAdlari, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    delegeAta(m_kapiGrid, "TamYetkili", new CheckBoxDelegate(w));
    m_kapiNav = new RecordNavigator(w, RecordNavigator::Post | RecordNavigator::Cancel | RecordNavigator::Refresh);
    m_kapiNav->attach(m_kapilar, m_kapiGrid);
    odakKoru(m_kapiGrid, m_kapilar);
    auto* l = new QVBoxLayout(w);
    l->addWidget(gridPaneli(w, m_kapiNav, m_kapiGrid));
    return w;
}

QWidget* TMolaTakipAyarForm::planSayfasi() {
    auto* w = new QWidget(this);
    m_planlar = new CanliTablo(m_db, QStringLiteral("mola_planlari"), this);
    m_planlar->setSort(m_planlar->fieldIndex(QStringLiteral("Tarih")), Qt::AscendingOrder);
    m_planGrid = yeniGrid(w, m_planlar, {}, true);
    kolonlariAyarla(m_planGrid, m_planlar, {{"Tarih", QStringLiteral("Tarih"), 110}});
    delegeAta(m_planGrid, "Tarih", new TarihDelegesi(w));
    m_planNav = new RecordNavigator(w);
    m_planNav->attach(m_planlar, m_planGrid);
    m_planNav->setHandler(RecordNavigator::Insert, [this] { planEkle(); });
    odakKoru(m_planGrid, m_planlar);

    m_planBaglayici = new SatirBaglayici(m_planlar, this);
    auto* f = new QFormLayout;
    m_planTarihi = bosOlabilenTarih(w);
    m_planBaglayici->bagla(m_planTarihi, QStringLiteral("Tarih"));
    f->addRow(QStringLiteral("Tarih : "), m_planTarihi);
    for (int i = 0; i < 7; ++i) {
        auto* k = new QComboBox(w);
        k->setMinimumWidth(170);
        m_planGunleri << k;
        f->addRow(QString::fromUtf8(kGunBasliklari[i]), k);
    }
    auto* herZaman = new QCheckBox(QStringLiteral(" Geçişe her zaman izin ver"), w);
    m_planBaglayici->bagla(herZaman, QStringLiteral("HerZamanGec"));
    f->addRow(herZaman);
    f->addRow(new QLabel(QStringLiteral("Bu seçeneği seçtiğimizde kişinin giriş hakkı olmasa da geçişe izin verilir."), w));
    f->addRow(new QLabel(QStringLiteral("Fakat daha sonra raporlarda fazlalık geçişlere ceza kesilir."), w));
    connect(m_planGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { m_planBaglayici->satiraGit(i.row()); });
    auto* l = new QHBoxLayout(w);
    l->addWidget(gridPaneli(w, m_planNav, m_planGrid));
    l->addLayout(f);
    return w;
}

QWidget* TMolaTakipAyarForm::gunlukSayfasi() {
    auto* w = new QWidget(this);
    m_gunluk = new CanliTablo(m_db, QStringLiteral("mola_gunluk_planlar"), this);
    m_gunluk->setSort(m_gunluk->fieldIndex(QStringLiteral("id")), Qt::AscendingOrder);
    m_gunluk->ac(this);
    m_gunlukGrid = yeniGrid(w, m_gunluk, {});
    kolonlariAyarla(m_gunlukGrid, m_gunluk, {{"Adi", QStringLiteral("Gün Adı"), 200}});
    m_gunlukNav = new RecordNavigator(w);
    m_gunlukNav->attach(m_gunluk, m_gunlukGrid);
    odakKoru(m_gunlukGrid, m_gunluk);
    // A daily plan added or renamed is offered in the weekly plan's choices at once.
    connect(m_gunluk, &QAbstractItemModel::modelReset, this, [this] { planSecimleriniDoldur(); });
    planSecimleriniDoldur();
    for (int i = 0; i < 7; ++i) m_planBaglayici->bagla(m_planGunleri[i], QString::fromLatin1(kGunAlanlari[i]));

    auto* saat = new SaatDelegesi(false, w);
    m_hesaplar = new CanliTablo(m_db, QStringLiteral("mola_gunluk_plan_ayrintilar"), this);
    m_hesaplar->setSort(m_hesaplar->fieldIndex(QStringLiteral("id")), Qt::AscendingOrder);
    m_hesapGrid = yeniGrid(w, m_hesaplar, {});
    kolonlariAyarla(m_hesapGrid, m_hesaplar,
                    {{"HesapTipi", QStringLiteral("Hesap Tipi"), 140},
                     {"Basla", QStringLiteral("Başla"), 60},
                     {"Bitis", QStringLiteral("Bitiş"), 60},
                     {"Sure", QStringLiteral("Süre"), 60},
                     {"Adet", QStringLiteral("Giriş sayısı"), 80}});
    delegeAta(m_hesapGrid, "HesapTipi", kodDelegesi(w, AccessMetin::MolaHesapTipi()));
    for (const char* alan : {"Basla", "Bitis", "Sure"})
        delegeAta(m_hesapGrid, alan, saat);
    m_hesapNav = new RecordNavigator(w);
    m_hesapNav->attach(m_hesaplar, m_hesapGrid);

    m_molalar = new CanliTablo(m_db, QStringLiteral("mola_gunluk_mola"), this);
    m_molalar->setSort(m_molalar->fieldIndex(QStringLiteral("id")), Qt::AscendingOrder);
    m_molaGrid = yeniGrid(w, m_molalar, {});
    kolonlariAyarla(m_molaGrid, m_molalar,
                    {{"Basla", QStringLiteral("Başla"), 70}, {"Bitis", QStringLiteral("Bitiş"), 70}});
    for (const char* alan : {"Basla", "Bitis"})
        delegeAta(m_molaGrid, alan, saat);
    m_molaNav = new RecordNavigator(w);
    m_molaNav->attach(m_molalar, m_molaGrid);

    auto* alt = new QTabWidget(w);
    alt->addTab(gridPaneli(w, m_hesapNav, m_hesapGrid), QStringLiteral("Günlük Hesaplar"));
    alt->addTab(gridPaneli(w, m_molaNav, m_molaGrid), QStringLiteral("Mola Saatleri"));
    connect(m_gunlukGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                if (a.row() != b.row()) gunlukDetaylariGoster();
            });
    auto* l = new QHBoxLayout(w);
    l->addWidget(gridPaneli(w, m_gunlukNav, m_gunlukGrid), 1);
    l->addWidget(alt, 2);
    return w;
}

int TMolaTakipAyarForm::odaktakiGrup() const {
    const QModelIndex i = m_grupGrid->currentIndex();
    return i.isValid() ? m_gruplar->index(i.row(), kolonNo(m_gruplar, QStringLiteral("id"))).data().toInt() : 0;
}

void TMolaTakipAyarForm::kapilariListele() {
    for (RecordNavigator* n : {m_kapiNav, m_planNav}) n->postRecord();
    const int grup = odaktakiGrup();
    QString hata;
    hataYoksa(this, MolaKapiYetkileriniHazirla(m_db, m_tip, grup, &hata), hata);
    m_kapiAdlari->ac(this);
    // Integers only: the grouping comes from the settings, the group id from the group table.
    m_kapilar->setFilter(DetayKosulu({{"GrupTipi", m_tip}, {"GrupID", grup}}));
    m_kapilar->ac(this);
    ilkSatiraGit(m_kapiGrid);
    m_planlar->setSabitDegerler({{QStringLiteral("GrupTipi"), m_tip}, {QStringLiteral("GrupID"), grup}});
    m_planlar->setFilter(DetayKosulu({{"GrupTipi", m_tip}, {"GrupID", grup}}));
    m_planlar->ac(this);
    ilkSatiraGit(m_planGrid);
    m_planBaglayici->satiraGit(m_planGrid->currentIndex().row());
}

void TMolaTakipAyarForm::planEkle() {
    if (!m_planNav->insertRecord()) return;
    m_planBaglayici->satiraGit(m_planlar->rowCount() - 1);
    m_sayfalar->setCurrentIndex(1);
    m_planTarihi->setFocus();
}

void TMolaTakipAyarForm::gunlukDetaylariGoster() {
    for (RecordNavigator* n : {m_hesapNav, m_molaNav}) n->postRecord();
    const int satir = m_gunlukGrid->currentIndex().row();
    const int plan = satir >= 0 ? m_gunluk->deger(satir, QStringLiteral("id")).toInt() : 0;
    for (CanliTablo* m : {m_hesaplar, m_molalar}) {
        m->setSabitDegerler({{QStringLiteral("PlanID"), plan}});
        m->setFilter(DetayKosulu({{"PlanID", plan}}));
        m->ac(this);
    }
    m_hesapNav->setEnabled(plan > 0);
    m_molaNav->setEnabled(plan > 0);
}

void TMolaTakipAyarForm::planSecimleriniDoldur() {
    for (QComboBox* k : m_planGunleri) secimDoldur(k, m_gunluk, QStringLiteral("id"), QStringLiteral("Adi"));
    if (m_planBaglayici) m_planBaglayici->satiraGit(m_planBaglayici->satir());
}

void TMolaTakipAyarForm::done(int r) {
    for (RecordNavigator* n : {m_kapiNav, m_planNav, m_gunlukNav, m_hesapNav, m_molaNav}) n->postRecord();
    QDialog::done(r);
}
