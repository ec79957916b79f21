/*
 * Reads movement records from the terminals through one KuralliTablo model over the terminal list.
 * That model feeds two grids: a transfer page showing each terminal's progress, and a settings
 * page for editing terminals. A third page writes where records go straight to the settings file.
 * aktar saves pending grid edits, disables the settings page and runs indir in the GUI thread,
 * with an observer that refreshes the grid and reports the stop flag. A close requested during
 * that run only sets flags; aktar closes the dialog once indir returns. In automatic mode a timer
 * runs one download, then accepts the dialog.
 */
#include "CihazAktarimPenceresi.h"

#include "Ayarlar.h"
#include "CheckBoxDelegate.h"
#include "CihazIslemleri.h"
#include "CihazProtokolu.h"
#include "DataGrid.h"
#include "KuralliTablo.h"
#include "Db.h"
#include "LiveTableModel.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ProgressDelegate.h"
#include "TCihazEkleForm.h"

#include <QAction>
#include <QSqlError>
#include <QSqlRecord>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

CihazAktarimPenceresi::CihazAktarimPenceresi(Db& db, const TransferAyarlari& ayarlar, bool face, QWidget* parent)
    : QDialog(parent), m_db(db), m_ayarlar(ayarlar), m_face(face) {
    QString hata;
    // A failure here is only reported; the dialog is still built.
    if (!CihazListesi::durumlariSifirla(db, &hata)) MessageBoxes::showError(this, hata);
    // One terminal number per terminal: the same rule as the terminal screen's.
    m_model = new KuralliTablo(db, QString::fromLatin1(CihazListesi::TabloAdi), [this](const QSqlRecord& r, bool yeni) {
        // An edited row passes its own id and a new row passes 0 as the id to leave out of the
        // duplicate-number check.
        return CihazNoHatasi(m_db, r.value(QStringLiteral("CihazNo")), yeni ? 0 : r.value(QStringLiteral("id")).toInt());
    }, this);
    m_model->setOrderBy(QStringLiteral("CihazNo"));
    m_model->reread(this);

    m_sayfalar = new QTabWidget(this);
    // First page: the ticked terminals and how far each got.
    auto* aktarim = new QWidget;
    auto* aLay = new QVBoxLayout(aktarim);
    m_ustSatir = new QHBoxLayout;
    aLay->addLayout(m_ustSatir);
    // Both grids share m_model, so a tick or edit on either page changes the same row; changes
    // stay in the model until post().
    m_aktarimGrid = new DataGrid(m_model, aktarim);
    m_aktarimGrid->setColumns({{"Secim", QStringLiteral("Seç"), 40},
                               {"Adi", QStringLiteral("Cihaz Adı"), 180},
                               {"TransferDurumu", QStringLiteral("Transfer Durumu"), 110},
                               {"Aciklama", QStringLiteral("Açıklama"), 200}});
    m_aktarimGrid->setFieldDelegate("Secim", new CheckBoxDelegate(m_aktarimGrid));
    m_aktarimGrid->setFieldDelegate("TransferDurumu", new ProgressDelegate(m_aktarimGrid));
    aLay->addWidget(m_aktarimGrid);
    m_ilerleme = new QProgressBar(aktarim);
    m_ilerleme->setVisible(false);
    aLay->addWidget(m_ilerleme);
    m_sayfalar->addTab(aktarim, QStringLiteral("Hareketleri Aktar"));

    // Second page: the terminal settings and the maintenance buttons.
    auto* ayar = new QWidget;
    auto* sLay = new QVBoxLayout(ayar);
    m_ayarGrid = new DataGrid(m_model, ayar);
    if (face) {
        m_ayarGrid->setColumns({{"Secim", QStringLiteral("Seç"), 40},
                                {"CihazNo", QStringLiteral("Cz.No"), 50},
                                {"Adi", QStringLiteral("Cihaz Adı"), 150},
                                {"BaglantiTipi", QStringLiteral("Bağlantı Tipi"), 110},
                                {"IpAdres", QStringLiteral("IP Adresi"), 110},
                                {"MakineNo", QStringLiteral("Mk.No"), 50},
                                {"IPPort", QStringLiteral("Port"), 60}});
    } else {
        // Card terminals speak our own protocol or the terminals' own; face terminals only theirs.
        m_ayarGrid->setColumns({{"Secim", QStringLiteral("Seç"), 40},
                                {"CihazNo", QStringLiteral("Cz.No"), 50},
                                {"Adi", QStringLiteral("Cihaz Adı"), 150},
                                {"BaglantiTipi", QStringLiteral("Bağlantı Tipi"), 110},
                                {"Protokol", QStringLiteral("Protokol"), 150},
                                {"IpAdres", QStringLiteral("IP Adresi"), 110},
                                {"MakineNo", QStringLiteral("Mk.No"), 50},
                                {"IPPort", QStringLiteral("Port"), 60}});
        m_ayarGrid->setFieldDelegate("Protokol", LookupDelegate::fixedChoices(m_ayarGrid, CihazProtokolu::secenekler()));
    }
    m_ayarGrid->setFieldDelegate("Secim", new CheckBoxDelegate(m_ayarGrid));
    m_ayarGrid->setFieldDelegate("BaglantiTipi", LookupDelegate::fixedChoices(m_ayarGrid, CihazListesi::baglantiTipleri()));
    sLay->addWidget(m_ayarGrid);
    auto* liste = new QHBoxLayout;
    // The object name given here is what yetkileriUygula looks buttons up by, so changing a name
    // detaches that button from the permission rules.
    const auto buton = [&](QBoxLayout* l, const QString& ad, const QString& yazi, auto fn) {
        auto* b = new QPushButton(yazi, this);
        b->setObjectName(ad);
        connect(b, &QPushButton::clicked, this, fn);
        l->addWidget(b);
        return b;
    };
    buton(liste, QStringLiteral("CihazEkleButon"), QStringLiteral("Cihaz Ekle"), &CihazAktarimPenceresi::cihazEkle);
    buton(liste, QStringLiteral("DuzenleButon"), QStringLiteral("Düzenle"), &CihazAktarimPenceresi::duzenle);
    buton(liste, QStringLiteral("SilButon"), QStringLiteral("Sil"), &CihazAktarimPenceresi::sil);
    liste->addStretch();
    sLay->addLayout(liste);
    m_bakim = new QHBoxLayout;
    sLay->addLayout(m_bakim);
    m_sayfalar->addTab(ayar, QStringLiteral("Cihaz Ayarları"));

    // Third page: where the records go.
    auto* genel = new QWidget;
    m_genel = new QVBoxLayout(genel);
    auto* tablo = new QCheckBox(QStringLiteral("Hareketleri doğrudan veritabanına kaydet"), genel);
    tablo->setObjectName(QStringLiteral("AktarimYerBox"));
    tablo->setChecked(m_ayarlar.tabloKayit);
    m_genel->addWidget(tablo);
    m_dosyaKutusu = new QGroupBox(QStringLiteral(" Kayıtları aktarmak istediğiniz metin belgesini seçiniz "), genel);
    auto* dLay = new QHBoxLayout(m_dosyaKutusu);
    m_dosyaEdit = new QLineEdit(m_ayarlar.aktarimDosyasi, m_dosyaKutusu);
    m_dosyaEdit->setReadOnly(true);
    dLay->addWidget(m_dosyaEdit);
    auto* degistir = new QPushButton(QStringLiteral("Değiştir"), m_dosyaKutusu);
    degistir->setObjectName(QStringLiteral("DosyaDegistirButon"));
    dLay->addWidget(degistir);
    m_genel->addWidget(m_dosyaKutusu);
    m_genel->addStretch();
    // The face download writes the transfer file whatever the box says.
    m_dosyaKutusu->setVisible(face || !m_ayarlar.tabloKayit);
    // The setting is written to the settings file at once, not when the dialog closes, and the
    // in-memory copy is kept in step with it.
    connect(tablo, &QCheckBox::toggled, this, [this](bool on) {
        AyarDosyasi d;
        d.yaz(Ayar::TabloKayit, on);
        m_ayarlar.tabloKayit = on;
        m_dosyaKutusu->setVisible(m_face || !on);
    });
    connect(degistir, &QPushButton::clicked, this, [this] {
        // The dialog only picks a path and nothing is written to it here, so no overwrite prompt
        // is asked for; Cancel returns an empty path and the setting is left as it was.
        const QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("Transfer Dosyası"), m_ayarlar.programKlasoru,
                                                         QString(), nullptr, QFileDialog::DontConfirmOverwrite);
        if (yol.isEmpty()) return;
        AyarDosyasi d;
        d.yaz(Ayar::AktarimDosyasi, yol);
        m_ayarlar.aktarimDosyasi = yol;
        m_dosyaEdit->setText(yol);
    });
    m_sayfalar->addTab(genel, QStringLiteral("Genel Ayarlar"));

    // The selection menu of the terminal grids.
    for (DataGrid* g : {m_aktarimGrid, m_ayarGrid}) {
        QTableView* v = g->view();
        v->setContextMenuPolicy(Qt::ActionsContextMenu);
        const auto menu = [&](const QString& yazi, CihazListesi::Secim s) {
            auto* a = new QAction(yazi, v);
            connect(a, &QAction::triggered, this, [this, s] { secimDegistir(s); });
            v->addAction(a);
        };
        menu(QStringLiteral("Tümünü Seç"), CihazListesi::Secim::Tumu);
        menu(QStringLiteral("Tümünü Kaldır"), CihazListesi::Secim::Hicbiri);
        menu(QStringLiteral("Diğerlerini Seç"), CihazListesi::Secim::Tersi);
    }

    m_tamam = new QPushButton(QStringLiteral("Bilgileri Aktar"), this);
    m_tamam->setObjectName(QStringLiteral("TamamButon"));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("IptalButon"));
    connect(m_tamam, &QPushButton::clicked, this, &CihazAktarimPenceresi::aktar);
    connect(kapat, &QPushButton::clicked, this, &CihazAktarimPenceresi::reject);
    auto* alt = new QHBoxLayout;
    alt->addStretch();
    alt->addWidget(m_tamam);
    alt->addWidget(kapat);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(m_sayfalar);
    lay->addLayout(alt);

    m_zamanlayici = new QTimer(this);
    connect(m_zamanlayici, &QTimer::timeout, this, &CihazAktarimPenceresi::otomatikAdim);
    resize(720, 460);
}

int CihazAktarimPenceresi::seciliSatir() const {
    // The grid of the visible page decides the row. When that grid has no current row, the
    // settings grid's row is used instead. Both grids show the same model, so the index names the
    // same terminal either way.
    const int s = m_sayfalar->currentIndex() == 1 ? m_ayarGrid->currentRow() : m_aktarimGrid->currentRow();
    return s >= 0 ? s : m_ayarGrid->currentRow();
}

void CihazAktarimPenceresi::yenile(bool hemen) {
    // The model is reselected at most once per 250 ms during a download unless hemen is set.
    // processEvents always runs, so clicks such as Kapat are handled while indir blocks the GUI
    // thread.
    if (hemen || !m_sonYenileme.isValid() || m_sonYenileme.elapsed() > 250) {
        m_model->select();
        m_sonYenileme.restart();
    }
    QCoreApplication::processEvents();
}

void CihazAktarimPenceresi::aktar() {
    // processEvents inside yenile can deliver a second click on this button; this guard stops a
    // nested run.
    if (m_calisiyor) return;
    // Pending grid edits, such as ticks, are saved first so indir sees them; if saving fails
    // nothing starts.
    if (!m_model->post()) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return;
    }
    m_calisiyor = true;
    m_durdur = false;
    m_tamam->setEnabled(false);
    // No terminal maintenance (log erasure above all) while terminals are being read.
    m_sayfalar->widget(1)->setEnabled(false);
    m_ilerleme->setVisible(true);
    // A 0..0 range makes the bar an indeterminate busy indicator.
    m_ilerleme->setRange(0, 0);
    TransferGozlemci g;
    g.olayIsle = [this] { yenile(false); };
    g.durdur = [this] { return m_durdur; };
    QString hata;
    const bool ok = indir(g, &hata);
    m_ilerleme->setVisible(false);
    m_tamam->setEnabled(true);
    m_sayfalar->widget(1)->setEnabled(true);
    m_calisiyor = false;
    yenile(true);
    if (!ok) MessageBoxes::showError(this, hata);
    // A close asked for during the run set m_kapanacak in reject; the dialog closes only here,
    // after indir has returned.
    if (m_kapanacak) QDialog::reject();
}

void CihazAktarimPenceresi::secimDegistir(CihazListesi::Secim s) {
    QString hata;
    const int satir = seciliSatir();
    // The grid's pending edits are saved before the selection is changed in the database. A failed
    // post leaves hata empty, so the model's own error is shown instead.
    if (!m_model->post() || !CihazListesi::secimDegistir(m_db, s, &hata)) {
        MessageBoxes::showError(this, hata.isEmpty() ? m_model->lastError().text() : hata);
        return;
    }
    m_model->reread(this);
    // The row captured before the reread is restored so the cursor does not jump.
    m_aktarimGrid->setCurrentRow(satir);
}

void CihazAktarimPenceresi::cihazEkle() {
    if (!m_model->post()) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return;
    }
    // A negative index means the pending row could not be added.
    const int satir = m_model->insertPending();
    if (satir < 0) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return;
    }
    const auto degerler = CihazListesi::yeniCihaz(m_db, m_face);
    // Each default from yeniCihaz is set by field name onto the new row before the form opens.
    for (auto it = degerler.begin(); it != degerler.end(); ++it)
        m_model->setData(m_model->index(satir, m_model->fieldIndex(it.key())), it.value());
    TCihazEkleForm f(m_model, satir, !m_face, this);
    f.exec();
    // The model is reread however the form was closed.
    m_model->reread(this);
}

void CihazAktarimPenceresi::duzenle() {
    const int satir = seciliSatir();
    if (satir < 0) return;
    TCihazEkleForm f(m_model, satir, !m_face, this);
    f.exec();
}

void CihazAktarimPenceresi::sil() {
    const int satir = seciliSatir();
    if (satir < 0) return;
    if (!MessageBoxes::confirm(this, QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz?"))) return;
    // A failed removal is reported, and the model is reread in both cases.
    if (!m_model->removeRow(satir)) MessageBoxes::showError(this, m_model->lastError().text());
    m_model->reread(this);
}

void CihazAktarimPenceresi::yetkileriUygula(const TransferYetkileri& y) {
    const auto ayarla = [this](const char* ad, bool acik) {
        // Widgets are found by object name; a name with no matching child is skipped.
        if (auto* w = findChild<QWidget*>(QLatin1String(ad))) w->setEnabled(acik);
    };
    for (const char* ad : {"CihazEkleButon", "DuzenleButon", "SilButon", "cxButton1", "YetkiliSilButon", "YedekSilButon"})
        ayarla(ad, y.cihazTanimlari);
    m_ayarGrid->setEditable(y.cihazTanimlari);
    ayarla("PersonelKayitButon", y.cihazPersonel);
    for (const char* ad : {"AktarimYerBox", "DosyaDegistirButon", "KayitSilbox"}) ayarla(ad, y.transferAyarMudahale);
}

void CihazAktarimPenceresi::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The timer starts only once per automatic window. The 100 ms delay makes the download begin
    // from the event loop rather than inside showEvent.
    if (m_otomatik && !m_otomatikIndirdi && !m_zamanlayici->isActive()) m_zamanlayici->start(100);
}

void CihazAktarimPenceresi::otomatikAdim() {
    // The timer is stopped first because aktar runs processEvents, where a still-running timer
    // could deliver another tick.
    m_zamanlayici->stop();
    if (!m_otomatikIndirdi) {
        m_otomatikIndirdi = true;
        QCoreApplication::processEvents();
        aktar();
        // The second tick, 1.5 s later, accepts the dialog. If the user closed the window during
        // the download, it is no longer visible and no second tick is scheduled.
        if (isVisible()) m_zamanlayici->start(1500);
        return;
    }
    accept();
}

void CihazAktarimPenceresi::reject() {
    // While a download runs, a confirmed close only sets the stop and close flags and returns;
    // aktar finishes the close.
    if (m_calisiyor) {
        // Stopped after the record in hand; the window closes when the download has put away
        // what it read.
        if (MessageBoxes::confirm(this, QString::fromUtf8(DurdurSorusu))) {
            m_durdur = true;
            m_kapanacak = true;
        }
        return;
    }
    // Pending grid edits are saved on close; a failure here is not reported.
    m_model->post();
    QDialog::reject();
}
