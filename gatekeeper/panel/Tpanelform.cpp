#include "Tpanelform.h"

#include "CheckBoxDelegate.h"
#include "GatekeeperServis.h"
#include "GecisKarari.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "PanelModelleri.h"
#include "RecordNavigator.h"
#include "core/Ayarlar.h"
#include "core/Db.h"
#include "core/SonucKodlari.h"
#include "core/Surum.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
constexpr int EnKucukGenislik = 450;
constexpr int EnKucukYukseklik = 200;

struct Kolon {
    const char* alan;
    QString baslik;
};

// Shows the listed fields in the listed order under their titles and hides every other one.
void kolonlariUygula(QTableView* v, QAbstractItemModel* baslikModeli, const QSqlRecord& kayit,
                     const QList<Kolon>& kolonlar) {
    QHeaderView* h = v->horizontalHeader();
    for (int i = 0; i < kayit.count(); ++i) v->setColumnHidden(i, true);
    for (int sira = 0; sira < kolonlar.size(); ++sira) {
        const int i = kayit.indexOf(QString::fromLatin1(kolonlar[sira].alan));
        if (i < 0) continue;
        v->setColumnHidden(i, false);
        baslikModeli->setHeaderData(i, Qt::Horizontal, kolonlar[sira].baslik);
        h->moveSection(h->visualIndex(i), sira);
    }
}

LookupDelegate* sabitSecenekler(QObject* sahip, const QList<LookupDelegate::Choice>& secenekler) {
    auto* d = new LookupDelegate(sahip);
    d->setChoices(secenekler);
    return d;
}

QList<LookupDelegate::Choice> sonucEtiketleri() {
    QList<LookupDelegate::Choice> s;
    for (const auto& [kod, metin] : SonucKodlari::etiketler()) s.append({kod, metin});
    return s;
}

const QList<LookupDelegate::Choice> YonEtiketleri{{1, QStringLiteral("Giriş")}, {2, QStringLiteral("Çıkış")}};
} // namespace

Tpanelform::Tpanelform(GatekeeperServis& servis, QWidget* parent) : QMainWindow(parent), m_servis(servis) {
    const PanelAyarlari& a = servis.ayarlar();
    setObjectName(QStringLiteral("panelform"));
    setWindowTitle(servis.komutSatiri().baslik(SurumBilgisiAl(QApplication::applicationFilePath(),
                                                             QStringLiteral("FileVersion"))));
    setMinimumSize(EnKucukGenislik, EnKucukYukseklik);
    resize(qMax(EnKucukGenislik, a.formGenislik), qMax(EnKucukYukseklik, a.formYukseklik));

    auto* merkez = new QWidget(this);
    auto* dikey = new QVBoxLayout(merkez);
    m_sayfalar = new QTabWidget(merkez);
    m_sayfalar->addTab(cihazSayfasiYap(), QStringLiteral("Cihazlar"));
    m_sayfalar->addTab(hareketSayfasiYap(), QStringLiteral("Hareketler"));
    m_sayfalar->setCurrentIndex(1);
    dikey->addWidget(m_sayfalar);

    auto* alt = new QHBoxLayout;
    m_kapanisEtiketi = new QLabel(QStringLiteral("Program kapatılıyor"), merkez);
    m_ilerleme = new QProgressBar(merkez);
    m_kapanisEtiketi->hide();
    m_ilerleme->hide();
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), merkez);
    alt->addWidget(m_kapanisEtiketi);
    alt->addWidget(m_ilerleme, 1);
    alt->addStretch();
    alt->addWidget(m_cikis);
    dikey->addLayout(alt);
    setCentralWidget(merkez);
    statusBar();

    connect(m_cikis, &QPushButton::clicked, this, &Tpanelform::CikisClick);
    connect(&servis, &GatekeeperServis::hareketlerTazelendi, this, &Tpanelform::hareketleriGoster);
    connect(&servis, &GatekeeperServis::cihazlarDegisti, this, &Tpanelform::cihazlariGoster);
    connect(&servis, &GatekeeperServis::cihazDurumuDegisti, this, &Tpanelform::cihazlariGoster);
    connect(&servis, &GatekeeperServis::hataOlustu, this,
            [this](const QString& m) { statusBar()->showMessage(m); });
    connect(&servis, &GatekeeperServis::veritabaniDurumu, this, [this](bool bagli) {
        statusBar()->showMessage(bagli ? QStringLiteral("Veritabanına yeniden bağlanıldı.")
                                       : QStringLiteral("Veritabanı bağlantısı koptu; yeniden deneniyor."));
    });
    connect(&servis, &GatekeeperServis::kapanisBasladi, this, &Tpanelform::kapanisBasladi);
    connect(&servis, &GatekeeperServis::kapanisIlerledi, m_ilerleme, &QProgressBar::setValue);
    connect(&servis, &GatekeeperServis::kapandi, this, [this] {
        m_kapanabilir = true;
        if (m_tepsi) m_tepsi->hide();
        close();
    });

    tepsiYap();
    if (servis.db().isOpen()) {
        cihazlariGoster();
        hareketleriGoster();
    } else {
        statusBar()->showMessage(servis.sonHata());
    }
}

Tpanelform::~Tpanelform() = default;

QTableView* Tpanelform::cihazGrid() const { return m_cihazGrid; }

// ---------------------------------------------------------------------------------------------
// Pages

QWidget* Tpanelform::hareketSayfasiYap() {
    auto* sayfa = new QWidget;
    auto* d = new QVBoxLayout(sayfa);
    m_hareketGrid = new QTableView(sayfa);
    m_hareketGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_hareketGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_hareketGrid->verticalHeader()->hide();
    m_hareketGrid->setWordWrap(false);
    m_hareketModel = new QSqlQueryModel(this);
    m_cihazAdlari = new QSqlQueryModel(this);
    m_kapiAdlari = new QSqlQueryModel(this);
    m_hareketGrid->setModel(m_hareketModel);
    m_hareketGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* menu = new QMenu(m_hareketGrid);
    menu->addAction(QStringLiteral("Tabloyu Temizle"), this, &Tpanelform::TabloyuTemizleClick);
    connect(m_hareketGrid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(m_hareketGrid->viewport()->mapToGlobal(p)); });
    d->addWidget(m_hareketGrid);
    m_tabloGuncelle = new QCheckBox(QStringLiteral("Tabloyu Güncelle"), sayfa);
    m_tabloGuncelle->setChecked(m_servis.tabloTazele());
    connect(m_tabloGuncelle, &QCheckBox::toggled, this, &Tpanelform::TabloyuGuncelleChange);
    d->addWidget(m_tabloGuncelle);
    return sayfa;
}

QWidget* Tpanelform::cihazSayfasiYap() {
    auto* sayfa = new QWidget;
    auto* d = new QVBoxLayout(sayfa);
    m_cihazGrid = new DuzenlenenGrid(sayfa);
    m_cihazGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_cihazGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_cihazGrid->verticalHeader()->hide();
    m_cihazModel = new QSqlTableModel(this, m_servis.db().database());
    m_cihazModel->setTable(QStringLiteral("access_cihazlar"));
    m_cihazModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    m_cihazProxy = new CihazProxy(m_servis.komutSatiri().cihazlar, this);
    m_cihazProxy->setSourceModel(m_cihazModel);
    m_cihazGrid->setModel(m_cihazProxy);
    d->addWidget(m_cihazGrid);

    auto* satir = new QHBoxLayout;
    m_navigator = new RecordNavigator(sayfa, RecordNavigator::Cancel);
    m_navigator->attach(m_cihazModel, m_cihazGrid);
    m_baglantiGuncelle = new QPushButton(QStringLiteral("Bağlantıları Güncelle"), sayfa);
    m_kapiAc = new QPushButton(QStringLiteral("Kapıyı Aç"), sayfa);
    m_kapiAc->setVisible(m_servis.ayarlar().elleKapiAc);
    satir->addWidget(m_navigator);
    satir->addStretch();
    satir->addWidget(m_baglantiGuncelle);
    satir->addWidget(m_kapiAc);
    d->addLayout(satir);
    connect(m_baglantiGuncelle, &QPushButton::clicked, this, &Tpanelform::BaglantilariGuncelleClick);
    connect(m_kapiAc, &QPushButton::clicked, this, &Tpanelform::KapiyiAcClick);
    return sayfa;
}

void Tpanelform::tepsiYap() {
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    m_tepsi = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    m_tepsi->setToolTip(QStringLiteral("Norvasta Gatekeeper"));
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Göster"), this, &Tpanelform::oneGetir);
    menu->addAction(QStringLiteral("Kapat"), this, &Tpanelform::CikisClick);
    m_tepsi->setContextMenu(menu);
    connect(m_tepsi, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) oneGetir();
    });
    m_tepsi->show();
}

void Tpanelform::hareketKolonlari() {
    const QSqlRecord r = m_hareketModel->record();
    kolonlariUygula(m_hareketGrid, m_hareketModel, r,
                    {{"ID", QStringLiteral("ID")},
                     {"GecisDurum", QStringLiteral("İzin Durumu")},
                     {"KartNo", QStringLiteral("Kart No")},
                     {"Isim", QStringLiteral("Adı Soyadı")},
                     {"Tarih", QStringLiteral("Tarih")},
                     {"Saat", QStringLiteral("Saat")},
                     {"Cihaz", QStringLiteral("Cihaz")},
                     {"KapiID", QStringLiteral("Kapı Grubu")},
                     {"DurumMesaj", QStringLiteral("Açıklama")},
                     {"GCDurum", QStringLiteral("Gir/Çık")},
                     {"GecisTipi", QStringLiteral("Geçiş Tipi")}});
    if (m_hareketGrid->itemDelegateForColumn(r.indexOf(QStringLiteral("GecisDurum")))) return;
    auto kolon = [&](const char* alan) { return r.indexOf(QString::fromLatin1(alan)); };
    m_hareketGrid->setItemDelegateForColumn(
        kolon("GecisDurum"),
        sabitSecenekler(this, {{2, QStringLiteral("İzin verilmedi")}, {1, QStringLiteral("İzin Verildi")}}));
    m_hareketGrid->setItemDelegateForColumn(kolon("Tarih"), new ZamanDelegate(QStringLiteral("dd.MM.yyyy"), this));
    m_hareketGrid->setItemDelegateForColumn(
        kolon("Saat"), new ZamanDelegate(m_servis.ayarlar().olay.zamanSaniye == 1 ? QStringLiteral("HH:mm:ss")
                                                                                 : QStringLiteral("HH:mm"),
                                         this));
    auto* cihaz = new LookupDelegate(this);
    cihaz->setSource(m_cihazAdlari, 0, 1);
    m_hareketGrid->setItemDelegateForColumn(kolon("Cihaz"), cihaz);
    auto* kapi = new LookupDelegate(this);
    kapi->setSource(m_kapiAdlari, 0, 1);
    m_hareketGrid->setItemDelegateForColumn(kolon("KapiID"), kapi);
    m_hareketGrid->setItemDelegateForColumn(kolon("DurumMesaj"), sabitSecenekler(this, sonucEtiketleri()));
    m_hareketGrid->setItemDelegateForColumn(kolon("GCDurum"), sabitSecenekler(this, YonEtiketleri));
    m_hareketGrid->setItemDelegateForColumn(
        kolon("GecisTipi"), sabitSecenekler(this, {{2, QStringLiteral("Kart")},
                                                   {1, QStringLiteral("Parmak izi")},
                                                   {3, QStringLiteral("Yüz")},
                                                   {0, QStringLiteral("Şifre")}}));
}

void Tpanelform::cihazKolonlari() {
    const QSqlRecord r = m_cihazModel->record();
    kolonlariUygula(m_cihazGrid, m_cihazModel, r,
                    {{"Secim", QStringLiteral("Aktif")},
                     {"CihazNo", QStringLiteral("Cz.No")},
                     {"Adi", QStringLiteral("Cihaz Adı")},
                     {"BaglantiTipi", QStringLiteral("Bağlan.Tipi")},
                     {"MakineNo", QStringLiteral("Mk.No")},
                     {"IpAdres", QStringLiteral("IP Adres")},
                     {"IPPort", QStringLiteral("IP Port")},
                     {"GirisCikisDurum", QStringLiteral("Gir/Çık Durum")},
                     {"KapiGrupID", QStringLiteral("Kapı Grubu")},
                     {"Durum", QStringLiteral("Durum")}});
    auto kolon = [&](const char* alan) { return r.indexOf(QString::fromLatin1(alan)); };
    m_cihazProxy->setSaltOkunur({kolon("GirisCikisDurum"), kolon("KapiGrupID"), kolon("Durum")});
    if (m_cihazGrid->itemDelegateForColumn(kolon("Secim"))) return;
    m_cihazGrid->setItemDelegateForColumn(kolon("Secim"), new CheckBoxDelegate(this));
    m_cihazGrid->setItemDelegateForColumn(
        kolon("BaglantiTipi"),
        sabitSecenekler(this, {{1, QStringLiteral("Ethernet")}, {2, QStringLiteral("Comm Port")}}));
    m_cihazGrid->setItemDelegateForColumn(kolon("GirisCikisDurum"),
                                          sabitSecenekler(this, {{1, QStringLiteral("Giriş")},
                                                                 {2, QStringLiteral("Çıkış")},
                                                                 {3, QStringLiteral("Ek Cihaz Giriş/Çıkış")}}));
    auto* kapi = new LookupDelegate(this);
    kapi->setSource(m_kapiAdlari, 0, 1);
    m_cihazGrid->setItemDelegateForColumn(kolon("KapiGrupID"), kapi);
    m_cihazGrid->setItemDelegateForColumn(
        kolon("Durum"), sabitSecenekler(this, {{1, QStringLiteral("Bağlantı Kuruldu")},
                                               {2, QStringLiteral("Bağ. Kurulamadı")}}));
}

// ---------------------------------------------------------------------------------------------
// Refresh

void Tpanelform::hareketleriGoster() {
    const QSqlDatabase db = m_servis.db().database();
    m_cihazAdlari->setQuery(QStringLiteral("select CihazNo, Adi from access_cihazlar"), db);
    m_kapiAdlari->setQuery(QStringLiteral("select id, KapiAdi from access_kapi_gruplari"), db);
    m_hareketModel->setQuery(QStringLiteral("select * from access_hareket_logs order by tarih, saat, id"), db);
    if (m_hareketModel->lastError().isValid()) {
        statusBar()->showMessage(m_hareketModel->lastError().text());
        m_servis.tazelemeHatasi();
        return;
    }
    while (m_hareketModel->canFetchMore()) m_hareketModel->fetchMore();
    hareketKolonlari();
    m_hareketGrid->resizeColumnsToContents();
    m_hareketGrid->scrollToBottom();
}

void Tpanelform::cihazlariGoster() {
    if (m_cihazGrid->duzenleniyor() || m_cihazModel->isDirty()) return;
    const QModelIndex simdiki = m_cihazGrid->currentIndex();
    const int noKolonu = m_cihazModel->fieldIndex(QStringLiteral("CihazNo"));
    const QVariant no = simdiki.isValid() ? simdiki.sibling(simdiki.row(), noKolonu).data() : QVariant();
    if (m_kapiAdlari->query().lastQuery().isEmpty())
        m_kapiAdlari->setQuery(QStringLiteral("select id, KapiAdi from access_kapi_gruplari"),
                               m_servis.db().database());
    if (m_cihazModel->record().isEmpty()) m_cihazModel->setTable(QStringLiteral("access_cihazlar"));
    m_cihazProxy->setCihazNoKolonu(noKolonu < 0 ? m_cihazModel->fieldIndex(QStringLiteral("CihazNo")) : noKolonu);
    m_cihazModel->setSort(m_cihazModel->fieldIndex(QStringLiteral("CihazNo")), Qt::AscendingOrder);
    if (!m_cihazModel->select()) {
        statusBar()->showMessage(m_cihazModel->lastError().text());
        return;
    }
    m_cihazProxy->invalidate();
    cihazKolonlari();
    m_cihazGrid->resizeColumnsToContents();
    if (!no.isValid()) return;
    for (int i = 0; i < m_cihazProxy->rowCount(); ++i) {
        const QModelIndex ix = m_cihazProxy->index(i, simdiki.column());
        if (m_cihazProxy->index(i, noKolonu).data() == no) {
            m_cihazGrid->setCurrentIndex(ix);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons

void Tpanelform::BaglantilariGuncelleClick() {
    m_servis.BaglantilariGuncelle();
    cihazlariGoster();
}

void Tpanelform::KapiyiAcClick() {
    const QModelIndex ix = m_cihazGrid->currentIndex();
    if (!ix.isValid()) return;
    const int no = ix.sibling(ix.row(), m_cihazModel->fieldIndex(QStringLiteral("CihazNo"))).data().toInt();
    const int durum = ix.sibling(ix.row(), m_cihazModel->fieldIndex(QStringLiteral("Durum"))).data().toInt();
    m_servis.KapiyiAc(no, durum);
}

void Tpanelform::TabloyuTemizleClick() { m_servis.TabloyuTemizle(); }

void Tpanelform::TabloyuGuncelleChange(bool acik) { m_servis.setTabloTazele(acik); }

void Tpanelform::oneGetir() {
    showNormal();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Window life

void Tpanelform::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    if (m_gosterildi) return;
    m_gosterildi = true;
    m_servis.ilkGosterim();
}

void Tpanelform::changeEvent(QEvent* e) {
    QMainWindow::changeEvent(e);
    // Minimised, the panel lives on in its tray icon.
    if (e->type() == QEvent::WindowStateChange && isMinimized() && m_tepsi && m_tepsi->isVisible())
        QMetaObject::invokeMethod(this, &QWidget::hide, Qt::QueuedConnection);
}

void Tpanelform::closeEvent(QCloseEvent* e) {
    if (m_kapanabilir) {
        e->accept();
        return;
    }
    e->ignore();
    CikisClick();
}

void Tpanelform::CikisClick() {
    if (m_servis.kapaniyor()) return;
    if (!MessageBoxes::confirm(this, QStringLiteral("Programdan çıkmak istediğinize emin misiniz? "))) return;
    AyarDosyasi& d = m_servis.ayarDosyasi();
    d.yaz(Ayar::FormGenislik, width());
    d.yaz(Ayar::FormYukseklik, height());
    m_navigator->hide();
    m_baglantiGuncelle->hide();
    m_kapiAc->hide();
    m_servis.kapat();
}

void Tpanelform::kapanisBasladi(int toplam) {
    m_kapanisEtiketi->show();
    m_ilerleme->setRange(0, toplam);
    m_ilerleme->setValue(0);
    m_ilerleme->show();
}
