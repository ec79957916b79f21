#include "TAC_YetkiAyarForm.h"
#include "DetayKosulu.h"

#include "AccessArayuz.h"
#include "AccessGruplari.h"
#include "LookupDelegate.h"
#include "RecordNavigator.h"
#include "TekSatirGarantisi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
const char* const kGunAlanlari[] = {"Pazartesi", "Sali", "Carsamba", "Persembe", "Cuma", "Cumartesi", "Pazar"};
const char* const kGunBasliklari[] = {"Pazartesi", "Salı", "Çarşamba", "Perşembe", "Cuma", "Cumartesi", "Pazar"};

} // namespace

TAC_YetkiAyarForm::TAC_YetkiAyarForm(Db& db, int accessGrupTipi, QWidget* parent)
    : QDialog(parent), m_db(db), m_tip(accessGrupTipi) {
    setWindowTitle(QStringLiteral("Grup Yetkilendirme Ayarları"));
    setObjectName(QStringLiteral("TAC_YetkiAyarForm"));

    // Group list of the access grouping; other values list the departments.
    const AccessGrupTuru* tur = AccessGrupTuruBul(accessGrupTipi);
    if (!tur) tur = AccessGrupTuruBul(3);
    m_gruplar = new CanliTablo(db, QString::fromLatin1(tur->tablo), this);
    m_gruplar->setSort(m_gruplar->fieldIndex(QStringLiteral("id")), Qt::AscendingOrder);
    m_gruplar->ac(this);
    m_grupGrid = new QTableView(this);
    const bool duzenlenebilir = GrupListesiDuzenlenebilir(accessGrupTipi);
    gridHazirla(m_grupGrid, !duzenlenebilir);
    m_grupGrid->setModel(m_gruplar);
    kolonlariAyarla(m_grupGrid, m_gruplar,
                    {{"id", QStringLiteral("Kod"), 45}, {tur->adSutunu, QStringLiteral("Adı"), 160}});
    m_grupNav = new RecordNavigator(this);
    m_grupNav->attach(m_gruplar, m_grupGrid);
    m_grupNav->setEnabled(duzenlenebilir);

    // Terminals, for the names of the authorization rows.
    m_cihazlar = new CanliTablo(db, QStringLiteral("access_cihazlar"), this);
    m_cihazlar->ac(this);

    // Page "Grup Geçiş Yetkileri".
    m_yetkiler = new CanliTablo(db, QStringLiteral("access_kapi_yetkileri"), this);
    m_yetkiler->setSort(m_yetkiler->fieldIndex(QStringLiteral("CihazNo")), Qt::AscendingOrder);
    m_yetkiGrid = new QTableView(this);
    gridHazirla(m_yetkiGrid, true);
    m_yetkiGrid->setModel(m_yetkiler);
    m_yetkiNav = new RecordNavigator(this, RecordNavigator::Post | RecordNavigator::Cancel | RecordNavigator::Refresh);
    m_yetkiNav->attach(m_yetkiler, m_yetkiGrid);
    m_baglayici = new SatirBaglayici(m_yetkiler, this);

    auto* editorler = new QWidget(this);
    auto* form = new QFormLayout(editorler);
    for (int i = 0; i < 7; ++i) {
        auto* kutu = new QComboBox(editorler);
        kutu->setObjectName(QString::fromLatin1(kGunAlanlari[i]));
        kutu->setMinimumWidth(170);
        m_gunSecimleri << kutu;
        form->addRow(QString::fromUtf8(kGunBasliklari[i]), kutu);
    }
    m_herZaman = new QCheckBox(QStringLiteral("Her zaman geçiş izni ver"), editorler);
    m_apbGecersiz = new QCheckBox(QStringLiteral("Antipassback geçersiz"), editorler);
    form->addRow(m_herZaman);
    form->addRow(m_apbGecersiz);
    // Identification kinds keep the values written when the row was created.
    auto* gizliPanel = new QWidget(editorler);
    auto* gizli = new QHBoxLayout(gizliPanel);
    auto* parmak = new QCheckBox(QStringLiteral("Parmak izi"), gizliPanel);
    auto* kart = new QCheckBox(QStringLiteral("Kart"), gizliPanel);
    auto* sifre = new QCheckBox(QStringLiteral("Şifre"), gizliPanel);
    gizli->addWidget(parmak);
    gizli->addWidget(kart);
    gizli->addWidget(sifre);
    gizliPanel->setVisible(false);
    form->addRow(gizliPanel);

    auto* yetkiSayfa = new QWidget(this);
    auto* ys = new QHBoxLayout(yetkiSayfa);
    ys->addWidget(gridPaneli(yetkiSayfa, m_yetkiNav, m_yetkiGrid), 1);
    ys->addWidget(editorler);

    // Page "Günlük Geçiş Saat Ayarları": day profiles and their time windows.
    m_gunler = new CanliTablo(db, QStringLiteral("access_gunler"), this);
    m_gunler->setSort(m_gunler->fieldIndex(QStringLiteral("adi")), Qt::AscendingOrder);
    m_gunler->ac(this);
    m_gunGrid = new QTableView(this);
    gridHazirla(m_gunGrid);
    m_gunGrid->setModel(m_gunler);
    kolonlariAyarla(m_gunGrid, m_gunler, {{"adi", QStringLiteral("Gün Adı"), 200}});
    m_gunNav = new RecordNavigator(this);
    m_gunNav->attach(m_gunler, m_gunGrid);

    m_detay = new CanliTablo(db, QStringLiteral("access_gun_detay"), this);
    m_detayGrid = new QTableView(this);
    gridHazirla(m_detayGrid);
    m_detayGrid->setModel(m_detay);
    m_detayNav = new RecordNavigator(this);
    m_detayNav->attach(m_detay, m_detayGrid);

    auto* gunSayfa = new QWidget(this);
    auto* gs = new QHBoxLayout(gunSayfa);
    gs->addWidget(gridPaneli(gunSayfa, m_gunNav, m_gunGrid), 1);
    gs->addWidget(gridPaneli(gunSayfa, m_detayNav, m_detayGrid), 1);

    m_sayfalar = new QTabWidget(this);
    m_sayfalar->addTab(yetkiSayfa, QStringLiteral("Grup Geçiş Yetkileri"));
    m_sayfalar->addTab(gunSayfa, QStringLiteral("Günlük Geçiş Saat Ayarları"));

    auto* sol = gridPaneli(this, m_grupNav, m_grupGrid);
    auto* bolucu = new QSplitter(this);
    bolucu->addWidget(sol);
    bolucu->addWidget(m_sayfalar);
    bolucu->setStretchFactor(1, 1);
    bolucu->setSizes({260, 700});
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bolucu);

    kolonlariAyarla(m_yetkiGrid, m_yetkiler, {{"CihazNo", QStringLiteral("Adı"), 200}});
    delegeAta(m_yetkiGrid, "CihazNo", aramaDelegesi(m_yetkiGrid, m_cihazlar, QStringLiteral("CihazNo"),
                                                        QStringLiteral("Adi")));
    kolonlariAyarla(m_detayGrid, m_detay,
                    {{"Basla", QStringLiteral("Başlangıç"), 90}, {"Bitis", QStringLiteral("Bitiş"), 90},
                     {"Adet", QStringLiteral("Adet"), 60}});
    auto* saat = new SaatDelegesi(false, m_detayGrid);
    delegeAta(m_detayGrid, "Basla", saat);
    delegeAta(m_detayGrid, "Bitis", saat);
    // Bindings of the authorization editors.
    gunSecimleriniDoldur();
    for (int i = 0; i < 7; ++i) m_baglayici->bagla(m_gunSecimleri[i], QString::fromLatin1(kGunAlanlari[i]));
    m_baglayici->bagla(m_herZaman, QStringLiteral("TamYetkili"));
    m_baglayici->bagla(m_apbGecersiz, QStringLiteral("NoAntiPassBack"));
    m_baglayici->bagla(parmak, QStringLiteral("ParmakYetki"));
    m_baglayici->bagla(kart, QStringLiteral("KartYetki"));
    m_baglayici->bagla(sifre, QStringLiteral("SifreYetki"));

    odakKoru(m_grupGrid, m_gruplar);
    odakKoru(m_yetkiGrid, m_yetkiler);
    odakKoru(m_gunGrid, m_gunler);
    odakKoru(m_detayGrid, m_detay);
    connect(m_grupGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                if (a.row() != b.row()) terminalleriListele();
            });
    connect(m_yetkiGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a) { m_baglayici->satiraGit(a.row()); });
    connect(m_gunGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& a, const QModelIndex& b) {
                if (a.row() != b.row()) detayiGoster();
            });
    // A day profile added or renamed is offered in the weekday choices at once.
    connect(m_gunler, &QAbstractItemModel::modelReset, this, [this] {
        gunSecimleriniDoldur();
        m_baglayici->satiraGit(m_baglayici->satir());
    });

    resize(1000, 520);
    ilkSatiraGit(m_grupGrid);
    ilkSatiraGit(m_gunGrid);
    terminalleriListele();
    detayiGoster();
}

int TAC_YetkiAyarForm::odaktakiGrup() const {
    const int satir = m_grupGrid->currentIndex().row();
    return satir >= 0 ? m_gruplar->deger(satir, QStringLiteral("id")).toInt() : 0;
}

void TAC_YetkiAyarForm::terminalleriListele() {
    if (m_yetkiler->isDirty()) m_yetkiNav->postRecord();
    const int grup = odaktakiGrup();
    QString hata;
    hataYoksa(this, TerminalYetkileriniHazirla(m_db, m_tip, grup, &hata), hata);
    m_cihazlar->ac(this);
    // Integers only: the grouping comes from the settings, the group id from the group table.
    m_yetkiler->setFilter(DetayKosulu({{"GrupTipi", m_tip}, {"GrupID", grup}}));
    m_yetkiler->ac(this);
    ilkSatiraGit(m_yetkiGrid);
    m_baglayici->satiraGit(m_yetkiGrid->currentIndex().row());
}

void TAC_YetkiAyarForm::detayiGoster() {
    if (m_detay->isDirty()) m_detayNav->postRecord();
    const int satir = m_gunGrid->currentIndex().row();
    const int gun = satir >= 0 ? m_gunler->deger(satir, QStringLiteral("id")).toInt() : 0;
    m_detay->setSabitDegerler({{QStringLiteral("GunID"), gun}});
    m_detay->setFilter(DetayKosulu({{"GunID", gun}}));
    m_detay->setSiralama(QStringLiteral("Basla, Bitis"));
    m_detay->ac(this);
    m_detayNav->setEnabled(satir >= 0);
}

void TAC_YetkiAyarForm::gunSecimleriniDoldur() {
    for (QComboBox* kutu : m_gunSecimleri) secimDoldur(kutu, m_gunler, QStringLiteral("id"), QStringLiteral("adi"));
}

void TAC_YetkiAyarForm::done(int r) {
    for (RecordNavigator* n : {m_grupNav, m_yetkiNav, m_gunNav, m_detayNav}) n->postRecord();
    QDialog::done(r);
}
