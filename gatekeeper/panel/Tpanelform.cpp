/*
 * Builds the panel's main window around a GatekeeperServis: a terminal page whose table model is
 * shown through a filter proxy with a record navigator, and a read-only log page with a context
 * menu and an offline notice. The service's signals drive every re-read, status message and the
 * shutdown progress, while buttons, tray menu and close requests forward to the service. Column
 * headers are laid out on each re-read, but delegates are installed once per grid, guarded by two
 * flags. Closing takes two steps: the close event is refused until the service reports it has
 * finished shutting down.
 */
#include "Tpanelform.h"

#include "CheckBoxDelegate.h"
#include "DateTimeDelegate.h"
#include "DuzenlenenGrid.h"
#include "CevrimdisiYonetici.h"
#include "GatekeeperServis.h"
#include "GridSetup.h"
#include "GecisKarari.h"
#include "GridFilterProxy.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "PanelHareketModeli.h"
#include "PanelVerileri.h"
#include "RecordNavigator.h"
#include "core/Ayarlar.h"
#include "core/GecisYonu.h"
#include "core/SonucKodlari.h"
#include "core/Surum.h"
#include "core/TanimaTuru.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTimer>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QSqlTableModel>
#include <QStatusBar>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Floor for the window size; a smaller stored size is raised to it, e.g. a stored width of 300
// opens at 450.
constexpr int EnKucukGenislik = 450;
constexpr int EnKucukYukseklik = 200;
} // namespace

Tpanelform::Tpanelform(GatekeeperServis& servis, QWidget* parent) : QMainWindow(parent), m_servis(servis) {
    const PanelAyarlari& a = servis.ayarlar();
    setObjectName(QStringLiteral("panelform"));
    // The title is built by the command line from the executable's FileVersion resource.
    setWindowTitle(servis.komutSatiri().baslik(SurumBilgisiAl(QApplication::applicationFilePath(),
                                                             QStringLiteral("FileVersion"))));
    setMinimumSize(EnKucukGenislik, EnKucukYukseklik);
    resize(qMax(EnKucukGenislik, a.formGenislik), qMax(EnKucukYukseklik, a.formYukseklik));

    auto* merkez = new QWidget(this);
    auto* dikey = new QVBoxLayout(merkez);
    m_sayfalar = new QTabWidget(merkez);
    // Tab 0 is the terminal page and tab 1 the log; the log is the one shown at start.
    m_sayfalar->addTab(cihazSayfasiYap(), QStringLiteral("Cihazlar"));
    m_sayfalar->addTab(hareketSayfasiYap(), QStringLiteral("Hareketler"));
    m_sayfalar->setCurrentIndex(1);
    dikey->addWidget(m_sayfalar);

    auto* alt = new QHBoxLayout;
    m_kapanisEtiketi = new QLabel(QStringLiteral("Program kapatılıyor"), merkez);
    m_ilerleme = new QProgressBar(merkez);
    // The shutdown label and progress bar stay hidden until kapanisBasladi shows them.
    m_kapanisEtiketi->hide();
    m_ilerleme->hide();
    m_cikis = new QPushButton(QStringLiteral("Çıkış"), merkez);
    alt->addWidget(m_kapanisEtiketi);
    alt->addWidget(m_ilerleme, 1);
    alt->addStretch();
    alt->addWidget(m_cikis);
    dikey->addLayout(alt);
    setCentralWidget(merkez);
    // Called only for its side effect: QMainWindow creates the status bar on first access, so it
    // exists before any message.
    statusBar();

    connect(m_cikis, &QPushButton::clicked, this, &Tpanelform::CikisClick);
    connect(&servis, &GatekeeperServis::hareketlerTazelendi, this, &Tpanelform::hareketleriGoster);
    // The terminal grid is re-read both when the terminal list changes and when one terminal's
    // connection state changes.
    connect(&servis, &GatekeeperServis::cihazlarDegisti, this, &Tpanelform::cihazlariGoster);
    connect(&servis, &GatekeeperServis::cihazDurumuDegisti, this, &Tpanelform::cihazlariGoster);
    connect(&servis, &GatekeeperServis::hataOlustu, this,
            [this](const QString& m) { statusBar()->showMessage(m); });
    connect(&servis, &GatekeeperServis::veritabaniDurumu, this, [this](bool bagli) {
        statusBar()->showMessage(bagli ? QStringLiteral("Veritabanına yeniden bağlanıldı.")
                                       : QStringLiteral("Veritabanı bağlantısı koptu; yeniden deneniyor."));
    });
    connect(&servis, &GatekeeperServis::kapanisBasladi, this, &Tpanelform::kapanisBasladi);
    // Progress steps go straight to the bar; its range is set in kapanisBasladi.
    connect(&servis, &GatekeeperServis::kapanisIlerledi, m_ilerleme, &QProgressBar::setValue);
    // m_kapanabilir is set only here, so the close() below passes closeEvent instead of asking
    // again; hiding the tray icon takes it out of the tray before the window closes.
    connect(&servis, &GatekeeperServis::kapandi, this, [this] {
        m_kapanabilir = true;
        if (m_tepsi) m_tepsi->hide();
        close();
    });

    // Offline mode only: the notice is refreshed every 5 s so the snapshot's age keeps counting,
    // and whenever the service reports an offline state change.
    if (servis.cevrimdisi()) {
        auto* saat = new QTimer(this);
        saat->start(5000);
        connect(saat, &QTimer::timeout, this, &Tpanelform::cevrimdisiGoster);
        connect(&servis, &GatekeeperServis::cevrimdisiDurumu, this, &Tpanelform::cevrimdisiGoster);
        connect(&servis, &GatekeeperServis::kararVerildi, this, [this](const GecisSonucu& k) {
            // Only offline results whose karar is set are listed; any other result leaves the grid
            // untouched.
            if (!k.cevrimdisi || !k.karar) return;
            // Listed as it happens, marked; the rows come from the database once the journal is written.
            const CevrimdisiYonetici* c = m_servis.cevrimdisi();
            // The second argument is the snapshot's age in whole minutes, e.g. 150 seconds gives
            // 2; hareketSilLimit is passed along with it.
            m_servis.veriler().hareketler()->cevrimdisiEkle(
                k, int(c->goruntuZamani().secsTo(QDateTime::currentDateTime()) / 60), m_servis.ayarlar().hareketSilLimit);
            // Headers are laid out again after the row is added; hareketKolonlari installs its
            // delegates only once.
            hareketKolonlari();
            m_hareketGrid->resizeColumnsToContents();
            m_hareketGrid->scrollToBottom();
            cevrimdisiGoster();
        });
        cevrimdisiGoster();
    }
    tepsiYap();
    // Without a connection at start the grids stay empty and the last service error is shown; the
    // connected refresh signals fill them when they arrive.
    if (servis.bagli()) {
        cihazlariGoster();
        hareketleriGoster();
    } else {
        statusBar()->showMessage(servis.sonHata());
    }
}

Tpanelform::~Tpanelform() = default;

QTableView* Tpanelform::cihazGrid() const { return m_cihazGrid; }

// Hides the notice when there is no offline manager or it is not offline; otherwise shows its
// status text and the count of journal records still to be written.
void Tpanelform::cevrimdisiGoster() {
    CevrimdisiYonetici* c = m_servis.cevrimdisi();
    if (!c || !c->cevrimdisi()) {
        m_cevrimdisiEtiketi->hide();
        return;
    }
    m_cevrimdisiEtiketi->setText(QStringLiteral("%1 — %2 karar veritabanına yazılmayı bekliyor")
                                     .arg(c->durumMetni())
                                     .arg(c->bekleyenKayit()));
    m_cevrimdisiEtiketi->show();
}

// ---------------------------------------------------------------------------------------------
// Pages

QWidget* Tpanelform::hareketSayfasiYap() {
    auto* sayfa = new QWidget;
    auto* d = new QVBoxLayout(sayfa);
    PanelVerileri& v = m_servis.veriler();
    m_hareketGrid = new QTableView(sayfa);
    m_hareketGrid->setModel(v.hareketler());
    setupGrid(m_hareketGrid, /*readOnly*/ true);
    // Word wrap is off so each row stays a single text line.
    m_hareketGrid->setWordWrap(false);
    m_hareketGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is parented to the grid and lives as long as it; the lambda maps the click point
    // from viewport to screen coordinates before popping it up.
    auto* menu = new QMenu(m_hareketGrid);
    menu->addAction(QStringLiteral("Tabloyu Temizle"), this, &Tpanelform::TabloyuTemizleClick);
    connect(m_hareketGrid, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(m_hareketGrid->viewport()->mapToGlobal(p)); });
    // While decisions are made offline the log cannot be read: a line says so, with the
    // snapshot's age and the decisions waiting in the journal.
    m_cevrimdisiEtiketi = new QLabel(sayfa);
    m_cevrimdisiEtiketi->setObjectName(QStringLiteral("cevrimdisiEtiketi"));
    m_cevrimdisiEtiketi->setStyleSheet(QStringLiteral("background: #fff3cd; color: #7a4b00; font-weight: bold; padding: 4px"));
    m_cevrimdisiEtiketi->hide();
    d->addWidget(m_cevrimdisiEtiketi);
    d->addWidget(m_hareketGrid);
    m_tabloGuncelle = new QCheckBox(QStringLiteral("Tabloyu Güncelle"), sayfa);
    // The checkbox starts from the service's current refresh setting and forwards later toggles to
    // it.
    m_tabloGuncelle->setChecked(m_servis.tabloTazele());
    connect(m_tabloGuncelle, &QCheckBox::toggled, this, &Tpanelform::TabloyuGuncelleChange);
    d->addWidget(m_tabloGuncelle);
    return sayfa;
}

QWidget* Tpanelform::cihazSayfasiYap() {
    auto* sayfa = new QWidget;
    auto* d = new QVBoxLayout(sayfa);
    // A DuzenlenenGrid, so cihazlariGoster can tell that an editor is open and skip the re-read.
    m_cihazGrid = new DuzenlenenGrid(sayfa);
    m_cihazModel = m_servis.veriler().cihazlar();
    // The grid shows the table model through the proxy, while the navigator is attached to the
    // source model directly.
    m_cihazProxy = new GridFilterProxy(this);
    m_cihazProxy->setSourceModel(m_cihazModel);
    m_cihazGrid->setModel(m_cihazProxy);
    setupGrid(m_cihazGrid);
    d->addWidget(m_cihazGrid);

    auto* satir = new QHBoxLayout;
    m_navigator = new RecordNavigator(sayfa, RecordNavigator::Cancel);
    m_navigator->attach(m_cihazModel, m_cihazGrid);
    m_baglantiGuncelle = new QPushButton(QStringLiteral("Bağlantıları Güncelle"), sayfa);
    m_kapiAc = new QPushButton(QStringLiteral("Kapıyı Aç"), sayfa);
    // The door button always exists but is visible only when the settings allow opening doors by
    // hand.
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
    // Without a system tray no icon is made, m_tepsi stays null, and changeEvent never hides a
    // minimised window.
    if (!QSystemTrayIcon::isSystemTrayAvailable()) return;
    m_tepsi = new QSystemTrayIcon(style()->standardIcon(QStyle::SP_ComputerIcon), this);
    m_tepsi->setToolTip(QStringLiteral("Norvasta Gatekeeper"));
    auto* menu = new QMenu(this);
    menu->addAction(QStringLiteral("Göster"), this, &Tpanelform::oneGetir);
    menu->addAction(QStringLiteral("Kapat"), this, &Tpanelform::CikisClick);
    m_tepsi->setContextMenu(menu);
    // A single or double click on the icon restores the window; the context menu offers the same
    // plus exit.
    connect(m_tepsi, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason r) {
        if (r == QSystemTrayIcon::Trigger || r == QSystemTrayIcon::DoubleClick) oneGetir();
    });
    m_tepsi->show();
}

void Tpanelform::hareketKolonlari() {
    layoutColumns(m_hareketGrid, {{"ID", QStringLiteral("ID")},
                                  {"GecisDurum", QStringLiteral("İzin Durumu")},
                                  {"KartNo", QStringLiteral("Kart No")},
                                  {"Isim", QStringLiteral("Adı Soyadı")},
                                  {"Tarih", QStringLiteral("Tarih")},
                                  {"Saat", QStringLiteral("Saat")},
                                  {"Cihaz", QStringLiteral("Cihaz")},
                                  {"KapiID", QStringLiteral("Kapı Grubu")},
                                  {"DurumMesaj", QStringLiteral("Açıklama")},
                                  {"GCDurum", QStringLiteral("Gir/Çık")},
                                  {"GecisTipi", QStringLiteral("Geçiş Tipi")},
                                  {"CevrimdisiNo", QStringLiteral("Karar")}});
    // layoutColumns runs on every call, but the delegates below are created once; without the flag
    // each refresh would create new delegate objects.
    if (m_hareketDelegeleri) return;
    m_hareketDelegeleri = true;
    PanelVerileri& v = m_servis.veriler();
    // GecisDurum shows 1 as granted and 2 as refused.
    setFieldDelegate(m_hareketGrid, "GecisDurum",
                     LookupDelegate::fixedChoices(this, QList<QPair<int, QString>>{
                                                            {2, QStringLiteral("İzin verilmedi")},
                                                            {1, QStringLiteral("İzin Verildi")}}));
    setFieldDelegate(m_hareketGrid, "Tarih", new DateTimeDelegate(DateTimeDelegate::Date, this));
    // The time column uses the seconds mode only when olay.zamanSaniye is exactly 1; any other
    // value uses the plain Time mode.
    setFieldDelegate(m_hareketGrid, "Saat",
                     new DateTimeDelegate(m_servis.ayarlar().olay.zamanSaniye == 1 ? DateTimeDelegate::TimeSeconds
                                                                                   : DateTimeDelegate::Time,
                                          this));
    // Terminal and door group IDs are shown through name lookups, matched on CihazNo to Adi and id
    // to KapiAdi.
    setFieldDelegate(m_hareketGrid, "Cihaz",
                     LookupDelegate::lookup(this, v.cihazAdlari(), QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    setFieldDelegate(m_hareketGrid, "KapiID",
                     LookupDelegate::lookup(this, v.kapiAdlari(), QStringLiteral("id"), QStringLiteral("KapiAdi")));
    setFieldDelegate(m_hareketGrid, "DurumMesaj", LookupDelegate::fixedChoices(this, SonucKodlari::etiketler()));
    setFieldDelegate(m_hareketGrid, "GCDurum", LookupDelegate::fixedChoices(this, GecisYonu::etiketler()));
    setFieldDelegate(m_hareketGrid, "GecisTipi", LookupDelegate::fixedChoices(this, TanimaTuru::etiketler()));
}

void Tpanelform::cihazKolonlari() {
    layoutColumns(m_cihazGrid, {{"Secim", QStringLiteral("Aktif")},
                                {"CihazNo", QStringLiteral("Cz.No")},
                                {"Adi", QStringLiteral("Cihaz Adı")},
                                {"BaglantiTipi", QStringLiteral("Bağlan.Tipi")},
                                {"MakineNo", QStringLiteral("Mk.No")},
                                {"IpAdres", QStringLiteral("IP Adres")},
                                {"IPPort", QStringLiteral("IP Port")},
                                {"GirisCikisDurum", QStringLiteral("Gir/Çık Durum")},
                                {"KapiGrupID", QStringLiteral("Kapı Grubu")},
                                {"Durum", QStringLiteral("Durum")}});
    // Field indices come from the source model, so they mean something only after the table has
    // been read; cihazlariGoster calls this right after a successful read.
    auto kolon = [&](const char* alan) { return m_cihazModel->fieldIndex(QString::fromLatin1(alan)); };
    // These three columns are made read-only again on each call.
    m_cihazProxy->setReadOnlyColumns({kolon("GirisCikisDurum"), kolon("KapiGrupID"), kolon("Durum")});
    if (m_cihazDelegeleri) return;
    m_cihazDelegeleri = true;
    setFieldDelegate(m_cihazGrid, "Secim", new CheckBoxDelegate(this));
    setFieldDelegate(m_cihazGrid, "BaglantiTipi",
                     LookupDelegate::fixedChoices(this, QList<QPair<int, QString>>{
                                                            {1, QStringLiteral("Ethernet")},
                                                            {2, QStringLiteral("Comm Port")}}));
    // A terminal may also serve both directions (3), then its key decides each pass.
    QList<QPair<int, QString>> cihazYonleri = GecisYonu::etiketler();
    // Appended to a copy of the direction labels, so the log grid's GCDurum choices keep only the
    // plain directions.
    cihazYonleri.append({3, QStringLiteral("Ek Cihaz Giriş/Çıkış")});
    setFieldDelegate(m_cihazGrid, "GirisCikisDurum", LookupDelegate::fixedChoices(this, cihazYonleri));
    setFieldDelegate(m_cihazGrid, "KapiGrupID",
                     LookupDelegate::lookup(this, m_servis.veriler().kapiAdlari(), QStringLiteral("id"),
                                            QStringLiteral("KapiAdi")));
    setFieldDelegate(m_cihazGrid, "Durum",
                     LookupDelegate::fixedChoices(this, QList<QPair<int, QString>>{
                                                            {1, QStringLiteral("Bağlantı Kuruldu")},
                                                            {2, QStringLiteral("Bağ. Kurulamadı")}}));
}

// ---------------------------------------------------------------------------------------------
// Refresh

void Tpanelform::hareketleriGoster() {
    // A failed read shows the error, reports it through tazelemeHatasi and leaves the grid as it
    // was.
    QString hata;
    if (!m_servis.veriler().hareketleriOku(&hata)) {
        statusBar()->showMessage(hata);
        m_servis.tazelemeHatasi();
        return;
    }
    // The offline decisions are in the database once the journal is empty.
    CevrimdisiYonetici* c = m_servis.cevrimdisi();
    // cevrimdisileriBirak runs only after a successful read, so the rows it drops are already in
    // the fresh data.
    if (!c || c->bekleyenKayit() == 0) m_servis.veriler().hareketler()->cevrimdisileriBirak();
    // After the read, headers are laid out, columns fitted and the view scrolled to the last row.
    hareketKolonlari();
    m_hareketGrid->resizeColumnsToContents();
    m_hareketGrid->scrollToBottom();
}

void Tpanelform::cihazlariGoster() {
    // Without the database (channels of the offline snapshot report meanwhile) there is nothing
    // to read; the grid is read again when the connection is back.
    if (m_servis.veritabaniKayip()) return;
    // An open editor or unsaved changes in the table model block the re-read, which would
    // otherwise discard the edit; the next signal tries again.
    if (m_cihazGrid->duzenleniyor() || m_cihazModel->isDirty()) return;
    // The current row is remembered by its CihazNo value, not its position, because the read may
    // reorder or remove rows; a null QVariant means nothing was selected.
    const QModelIndex simdiki = m_cihazGrid->currentIndex();
    const int noKolonu = m_cihazModel->fieldIndex(QStringLiteral("CihazNo"));
    const QVariant no = simdiki.isValid() ? simdiki.sibling(simdiki.row(), noKolonu).data() : QVariant();
    QString hata;
    if (!m_servis.veriler().cihazlariOku(&hata)) {
        statusBar()->showMessage(hata);
        return;
    }
    m_cihazProxy->setFieldFilter(m_servis.komutSatiri().gridFiltresi());   // columns known once read
    cihazKolonlari();
    m_cihazGrid->resizeColumnsToContents();
    // Restores the cursor: the first proxy row whose CihazNo equals the remembered value gets the
    // old column; if none matches, no current index is set here.
    if (!no.isValid()) return;
    for (int i = 0; i < m_cihazProxy->rowCount(); ++i) {
        const QModelIndex ix = m_cihazProxy->index(i, simdiki.column());
        if (m_cihazProxy->index(i, m_cihazModel->fieldIndex(QStringLiteral("CihazNo"))).data() == no) {
            m_cihazGrid->setCurrentIndex(ix);
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Buttons

void Tpanelform::BaglantilariGuncelleClick() {
    // The grid is re-read right after the service call; cihazlariGoster still skips it while a
    // cell is being edited.
    m_servis.BaglantilariGuncelle();
    cihazlariGoster();
}

void Tpanelform::KapiyiAcClick() {
    // Needs a current cell; the terminal number and the Durum value are read from that row and
    // handed to the service.
    const QModelIndex ix = m_cihazGrid->currentIndex();
    if (!ix.isValid()) return;
    const int no = ix.sibling(ix.row(), m_cihazModel->fieldIndex(QStringLiteral("CihazNo"))).data().toInt();
    const int durum = ix.sibling(ix.row(), m_cihazModel->fieldIndex(QStringLiteral("Durum"))).data().toInt();
    m_servis.KapiyiAc(no, durum);
}

void Tpanelform::TabloyuTemizleClick() { m_servis.TabloyuTemizle(); }

void Tpanelform::TabloyuGuncelleChange(bool acik) { m_servis.setTabloTazele(acik); }

void Tpanelform::oneGetir() {
    // showNormal undoes a minimised or hidden state; raise and activateWindow put the window above
    // others and give it focus.
    showNormal();
    raise();
    activateWindow();
}

// ---------------------------------------------------------------------------------------------
// Window life

void Tpanelform::showEvent(QShowEvent* e) {
    QMainWindow::showEvent(e);
    // ilkGosterim is called on the first show only; later shows, e.g. restoring from the tray,
    // skip it.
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
    // Until the service has signalled kapandi, every close attempt is refused and routed through
    // CikisClick's confirmation.
    if (m_kapanabilir) {
        e->accept();
        return;
    }
    e->ignore();
    CikisClick();
}

void Tpanelform::CikisClick() {
    // Ignored while a shutdown is already under way, so repeated requests ask only once.
    if (m_servis.kapaniyor()) return;
    if (!MessageBoxes::confirm(this, QStringLiteral("Programdan çıkmak istediğinize emin misiniz? "))) return;
    AyarDosyasi& d = m_servis.ayarDosyasi();
    // The size is saved only after the user confirms, and the editing and door buttons are hidden
    // before the service shuts down.
    d.yaz(Ayar::FormGenislik, width());
    d.yaz(Ayar::FormYukseklik, height());
    m_navigator->hide();
    m_baglantiGuncelle->hide();
    m_kapiAc->hide();
    m_servis.kapat();
}

void Tpanelform::kapanisBasladi(int toplam) {
    m_kapanisEtiketi->show();
    // The bar runs from 0 to toplam steps; with toplam 4, it is full when kapanisIlerledi reaches
    // 4.
    m_ilerleme->setRange(0, toplam);
    m_ilerleme->setValue(0);
    m_ilerleme->show();
}
