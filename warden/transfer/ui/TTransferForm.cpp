/*
 * Shows the transfer window. It holds the staged rows that failed processing in an editable grid,
 * counters for the last processing run, the number of rows still waiting, and buttons to collect,
 * process, open settings and close. Settings are reread from the settings file before each
 * collection and each processing run, so changes made elsewhere take effect. VeritabaninaIsle and
 * reject both post grid edits first. While a processing run is going, m_calisiyor is set, which
 * blocks a second run and blocks closing until the run ends. The rights in TransferYetkileri
 * enable or disable the buttons and grid editing.
 */
#include "TTransferForm.h"

#include "Ayarlar.h"
#include "Clock.h"
#include "CihazListesi.h"
#include "DataGrid.h"
#include "FaceCihazAktarimi.h"
#include "LiveTableModel.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"
#include "TCihazAktarimForm.h"
#include "TFaceCihazAktarimForm.h"
#include "TTransferAyarForm.h"
#include "VeritabaninaIsle.h"
#include "ZamanlanmisTransfer.h"

#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QSqlError>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {
// Each call opens the settings file anew, so the values are current at the moment of the call.
TransferAyarlari ayarlariOku() {
    AyarDosyasi d;
    return TransferAyarlari::oku(d);
}
} // namespace

TTransferForm::TTransferForm(Db& db, const TransferYetkileri& yetkiler, QWidget* parent)
    : QDialog(parent), m_db(db), m_yetki(yetkiler), m_ayarlar(ayarlariOku()) {
    setWindowTitle(QStringLiteral("Veri Transferi"));
    setObjectName(QStringLiteral("TTransferForm"));

    // The model shows the staging table filtered to failed rows, oldest first by date, time and
    // id.
    m_model = new LiveTableModel(db, QString::fromLatin1(BekleyenSatirlar::TabloAdi), this);
    m_model->setFilter(QString::fromLatin1(BekleyenSatirlar::HataliFiltresi));
    m_model->setOrderBy(QStringLiteral("Tarih, Saat, id"));
    // A row typed in by hand is staged like every other: not yet processed.
    m_model->setFixedValues({{QStringLiteral("HataNo"), 0}, {QStringLiteral("NedenKodu"), QStringLiteral("0")}});
    m_model->reread(this);
    // The grid and the navigator below both follow hataliMudahale.
    m_grid = new DataGrid(m_model, this, !m_yetki.hataliMudahale);
    m_grid->setColumns({{"KartNo", QStringLiteral("Kart No"), 110},
                        {"Tarih", QStringLiteral("Tarih"), 90},
                        {"Saat", QStringLiteral("Saat"), 70},
                        {"GCDurum", QStringLiteral("G/Ç Durum"), 70},
                        {"CihazNo", QStringLiteral("Chz.No"), 60},
                        {"HataNo", QStringLiteral("Hata"), 150}});
    m_grid->setFieldDelegate("HataNo", LookupDelegate::fixedChoices(m_grid, BekleyenSatirlar::hataKodlari()));
    m_grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_nav = new RecordNavigator(this, RecordNavigator::All);
    m_nav->attach(m_grid->view());
    m_nav->setHandler(RecordNavigator::Delete, [this] { m_nav->deleteRecord(false); });
    m_nav->setEnabled(m_yetki.hataliMudahale);

    auto* panel = new QGroupBox(QStringLiteral("Hatalı Kayıtlar"), this);
    auto* pLay = new QVBoxLayout(panel);
    pLay->addWidget(m_nav);
    pLay->addWidget(m_grid);

    m_cihazdanAl = new QPushButton(QStringLiteral("Bilgileri Cihazdan Al"), this);
    m_cihazdanAl->setObjectName(QStringLiteral("CihazdanAlButon"));
    m_cihazdanAl->setEnabled(m_yetki.cihazdanVeriAl);
    m_programaAktar = new QPushButton(QStringLiteral("Bilgileri Programa Aktar"), this);
    m_programaAktar->setObjectName(QStringLiteral("ProgramaAktarButon"));
    m_programaAktar->setEnabled(m_yetki.veritabaninaIsle);
    auto* ayar = new QPushButton(QStringLiteral("Ayarlar"), this);
    ayar->setObjectName(QStringLiteral("AyarButon"));
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    kapat->setObjectName(QStringLiteral("KapatButon"));
    connect(m_cihazdanAl, &QPushButton::clicked, this, &TTransferForm::cihazdanAl);
    // This calls the member, not the free function of the same name that the member itself reaches
    // as ::VeritabaninaIsle.
    connect(m_programaAktar, &QPushButton::clicked, this, [this] { VeritabaninaIsle(); });
    connect(ayar, &QPushButton::clicked, this, &TTransferForm::ayarlariAc);
    connect(kapat, &QPushButton::clicked, this, &TTransferForm::reject);

    auto* sayaclar = new QGridLayout;
    const QStringList basliklar = {QStringLiteral("Aktarım dosyasından alınan kayıt sayısı   "),
                                   QStringLiteral("Hatalı Toplam Kayıt Sayısı   "),
                                   QStringLiteral("İşlem Gören Kayıt Sayısı   ")};
    // The counter labels are indexed 0–2 in the order sayaclariGoster fills them: taken from the
    // file, failed, processed.
    for (int i = 0; i < 3; ++i) {
        sayaclar->addWidget(new QLabel(basliklar[i], this), i, 0);
        m_sayacEtiketleri[i] = new QLabel(QStringLiteral("0"), this);
        m_sayacEtiketleri[i]->setObjectName(QStringLiteral("Sayac%1").arg(i));
        sayaclar->addWidget(m_sayacEtiketleri[i], i, 1);
    }
    sayaclar->setColumnStretch(2, 1);
    m_bekleyen = new QLabel(this);
    m_bekleyen->setObjectName(QStringLiteral("BekleyenEtiketi"));
    sayaclar->addWidget(m_bekleyen, 3, 0, 1, 2);
    bekleyenleriGoster();
    m_ilerleme = new QProgressBar(this);
    m_ilerleme->setValue(0);

    auto* butonlar = new QHBoxLayout;
    butonlar->addWidget(m_cihazdanAl);
    butonlar->addWidget(m_programaAktar);
    butonlar->addStretch();
    butonlar->addWidget(ayar);
    butonlar->addWidget(kapat);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(new QLabel(QStringLiteral("Varsa hatalı kayıtları düzeltin."), this));
    lay->addWidget(panel, 1);
    lay->addLayout(sayaclar);
    lay->addWidget(m_ilerleme);
    lay->addLayout(butonlar);
    resize(680, 520);
}

void TTransferForm::sayaclariGoster() {
    m_sayacEtiketleri[0]->setText(QString::number(m_sayac.dosyadanAlinan));
    m_sayacEtiketleri[1]->setText(QString::number(m_sayac.hatali));
    m_sayacEtiketleri[2]->setText(QString::number(m_sayac.islenen));
}

void TTransferForm::bekleyenleriGoster() {
    QString hata;
    // A negative count means the read failed, and the error text is shown instead of a number.
    const int n = BekleyenSatirlar::sayi(m_db, &hata);
    m_bekleyen->setText(n < 0 ? QStringLiteral("İşlenmeyi bekleyen kayıt sayısı okunamadı: %1").arg(hata)
                              : QStringLiteral("İşlenmeyi bekleyen kayıt sayısı: %1").arg(n));
}

bool TTransferForm::VeritabaninaIsle() {
    // processEvents during a run can deliver another click, so a second call returns false at
    // once.
    if (m_calisiyor) return false;
    // Pending grid edits are written first so the run sees the corrected rows; if that fails,
    // nothing runs.
    if (!m_model->post()) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return false;
    }
    m_calisiyor = true;
    m_programaAktar->setEnabled(false);
    m_cihazdanAl->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Settings are reread so a change saved in another window is used.
    m_ayarlar = ayarlariOku();
    TransferSayaclari sayac;
    TransferGozlemci g;
    // The processing step fills sayac, which is captured by reference; each progress report copies
    // its current state into m_sayac so the labels update during the run, e.g. 40 of 200 sets the
    // bar to 40 out of 200.
    g.ilerleme = [this, &sayac](int yapilan, int toplam) {
        if (toplam <= 0) return;   // an empty transfer file: the counters shown so far stay
        m_ilerleme->setMaximum(toplam);
        m_ilerleme->setValue(yapilan);
        m_sayac = sayac;
        sayaclariGoster();
    };
    // This lets the window repaint and take clicks between rows, which is why the buttons are
    // disabled and m_calisiyor is set beforehand.
    g.olayIsle = [] { QCoreApplication::processEvents(); };
    const VeritabaninaIsleSonucu r = ::VeritabaninaIsle(m_db, m_ayarlar, sayac, Clock::current().now().date(), g);
    QApplication::restoreOverrideCursor();
    // An empty staging table keeps the counters shown before.
    if (sayac.islenen || sayac.dosyadanAlinan || sayac.hatali) m_sayac = sayac;
    sayaclariGoster();
    // Rereading shows the failed rows as they stand after the run.
    m_model->reread(this);
    // The buttons go back to what the rights allow, not simply to enabled.
    m_programaAktar->setEnabled(m_yetki.veritabaninaIsle);
    m_cihazdanAl->setEnabled(m_yetki.cihazdanVeriAl);
    m_calisiyor = false;
    bekleyenleriGoster();
    if (r.dosyaYokUyarisi)
        MessageBoxes::warning(this, QString::fromUtf8(MessageBoxes::ConfirmCaption), r.dosya.hata);
    // At most 20 rejected lines are listed, then one line with the remainder; e.g. 25 rejected
    // lines show 20 lines plus "… (5 satır daha)".
    if (const QStringList red = r.dosya.reddedilenMetinleri(); !red.isEmpty())
        MessageBoxes::warning(this, QString::fromUtf8(MessageBoxes::ConfirmCaption),
                              (red.size() > 20 ? red.mid(0, 20) << QStringLiteral("… (%1 satır daha)").arg(red.size() - 20) : red)
                                  .join(QLatin1Char('\n')));
    if (!r.basarili) MessageBoxes::showError(this, r.hata);
    return r.basarili;
}

void TTransferForm::cihazdanAl() {
    m_ayarlar = ayarlariOku();
    // The stored type picks the path: 0 opens the card/fingerprint window, 1 the face window, 2
    // starts the external program; any other value does nothing but refresh the waiting count.
    switch (m_ayarlar.transferCihazTip) {
    case 0: {
        TCihazAktarimForm f(m_db, m_ayarlar, this);
        f.yetkileriUygula(m_yetki);
        f.exec();
        break;
    }
    case 1: {
        // An empty folder means the face library was not found, and no window is opened then.
        const QString klasor = FaceKutuphanesi::bul(m_ayarlar.programKlasoru);
        if (klasor.isEmpty()) {
            MessageBoxes::warning(this, QString::fromUtf8(MessageBoxes::ConfirmCaption),
                                  QStringLiteral("libHwDevComm.so dosyası program klasöründe bulunamadı"));
            break;
        }
        TFaceCihazAktarimForm f(m_db, m_ayarlar, klasor, this);
        f.yetkileriUygula(m_yetki);
        f.exec();
        break;
    }
    case 2: {
        QString hata;
        if (!DisProgramiBaslat(m_ayarlar, QString(), &hata)) MessageBoxes::showError(this, hata);
        break;
    }
    default:
        break;
    }
    // The count is refreshed after every path, since each may have added waiting rows.
    bekleyenleriGoster();
}

void TTransferForm::ayarlariAc() {
    // Opening settings needs veriTransferi; editing inside the dialog also needs
    // transferAyarMudahale.
    if (!m_yetki.veriTransferi) {
        MessageBoxes::refuse(this);
        return;
    }
    TTransferAyarForm f(ayarlariOku(), m_yetki.transferAyarMudahale, this);
    // Only an accepted dialog replaces the settings in memory; a cancel keeps the ones already
    // held.
    if (f.exec() == QDialog::Accepted) m_ayarlar = f.ayarlar();
}

void TTransferForm::reject() {
    // The run ends first (its rows are written as it goes); the user is told why the window stays.
    if (m_calisiyor) {
        MessageBoxes::information(this, QString(),
                                  QStringLiteral("Aktarım işlemi sürüyor; işlem bitince pencereyi kapatabilirsiniz."));
        return;
    }
    // Unsaved grid edits are posted before closing; if posting fails, the window stays open and
    // shows the error.
    if (!m_model->post()) {
        MessageBoxes::showError(this, m_model->lastError().text());
        return;
    }
    QDialog::reject();
}
