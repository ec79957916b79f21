/*
 * Shows the visit list above and the passes of the focused visit below. Moving the current visit
 * row, or typing in the search box, calls hareketleriGoster. That call settles any pending pass
 * edit, points the pass model at the new visit through both its filter and the fixed values for
 * new rows, rereads it, and enables the navigator only for a real visit. The terminal and
 * door-group tables are read once to show names in place of numbers, and closing posts any pending
 * pass edit.
 */
#include "TZiyaretHareketForm.h"

#include "AccessMetinleri.h"
#include "DataGrid.h"
#include "DateTimeDelegate.h"
#include "DetayKosulu.h"
#include "GridFilterProxy.h"
#include "AccessFiltreleri.h"
#include "LiveTableModel.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"
#include "Ziyaret.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

TZiyaretHareketForm::TZiyaretHareketForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Ziyaretçi Hareketleri"));
    setObjectName(QStringLiteral("TZiyaretHareketForm"));
    auto* bolucu = new QSplitter(Qt::Vertical, this);
    bolucu->addWidget(ziyaretBolumu());
    bolucu->addWidget(hareketBolumu());
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bolucu);
    resize(980, 600);

    // The connection is made after both sections exist. hareketleriGoster is also called directly,
    // so the lower grid is set up even when the list is empty and no row becomes current.
    connect(m_ziyaretGrid->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { hareketleriGoster(); });
    goToFirstRow(m_ziyaretGrid->view());
    hareketleriGoster();
}

QWidget* TZiyaretHareketForm::ziyaretBolumu() {
    m_ziyaretler = new QSqlQueryModel(this);
    QSqlQuery q;
    QString hata;
    // The visit list comes from ListeAc; if that fails, the model has no query and the grid shows
    // no rows.
    if (MessageBoxes::succeeded(this, ZiyaretIslem::ListeAc(m_db, q, &hata), hata)) m_ziyaretler->setQuery(std::move(q));
    m_ziyaretGrid = new DataGrid(m_ziyaretler, this, true);
    m_ziyaretGrid->setColumns({{"KartNo", QStringLiteral("Kart No"), 80},
                               {"ZiyaretciAdi", QStringLiteral("Ziyaretçi Adı Soyadı"), 170},
                               {"KimlikNo", QStringLiteral("Kimlik No"), 110},
                               {"PlakaNo", QStringLiteral("Plaka No"), 90},
                               {"Basla", QStringLiteral("Başlangıç"), 130},
                               {"Bitis", QStringLiteral("Bitiş"), 130},
                               {"ZiyaretEdilenPersonel", QStringLiteral("Ziyaret Edilen Personel"), 170}});
    auto* zaman = new DateTimeDelegate(DateTimeDelegate::DateTime, this);
    m_ziyaretGrid->setFieldDelegate("Basla", zaman);
    m_ziyaretGrid->setFieldDelegate("Bitis", zaman);

    m_arama = new QLineEdit(this);
    // Before the first change no filter applies.
    connect(m_arama, &QLineEdit::textEdited, this, [this](const QString& t) {
        // After each filter change, the first visible row is selected and its passes are shown.
        m_ziyaretGrid->proxy()->setFieldFilter(ZiyaretHareketAramaFiltresi(t));
        goToFirstRow(m_ziyaretGrid->view());
        hareketleriGoster();
    });
    auto* w = new QWidget(this);
    auto* l = new QVBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    auto* arama = new QHBoxLayout;
    arama->addWidget(new QLabel(QStringLiteral("Ziyaretçi Adı / Kimlik No / Plaka No : "), w));
    arama->addWidget(m_arama, 1);
    l->addLayout(arama);
    l->addWidget(m_ziyaretGrid);
    return w;
}

QWidget* TZiyaretHareketForm::hareketBolumu() {
    // The terminal and door-group tables are read here only to feed the lookup delegates that show
    // names. The pass table is read in hareketleriGoster, ordered by date and then time.
    m_cihazlar = new LiveTableModel(m_db, QStringLiteral("access_cihazlar"), this);
    m_cihazlar->reread(this);
    m_kapilar = new LiveTableModel(m_db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->reread(this);
    m_hareketler = new LiveTableModel(m_db, QStringLiteral("ziyaretci_hareket"), this);
    m_hareketler->setOrderBy(QStringLiteral("Tarih, Saat"));
    m_hareketGrid = new DataGrid(m_hareketler, this);
    m_hareketGrid->setColumns({{"Tarih", QStringLiteral("Tarih"), 90},
                               {"Saat", QStringLiteral("Saat"), 70},
                               {"KapiID", QStringLiteral("Kapı"), 130},
                               {"CihazNo", QStringLiteral("Cihaz"), 150},
                               {"GirisCikis", QStringLiteral("Gir/Çık. Durum"), 100},
                               {"IzinDurum", QStringLiteral("İzin Durumu"), 110},
                               {"Mesaj", QStringLiteral("Mesaj"), 60}});
    m_hareketGrid->setFieldDelegate("Tarih", new DateTimeDelegate(DateTimeDelegate::Date, this));
    m_hareketGrid->setFieldDelegate("Saat", new DateTimeDelegate(DateTimeDelegate::Time, this));
    m_hareketGrid->setFieldDelegate(
        "KapiID", LookupDelegate::lookup(this, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    m_hareketGrid->setFieldDelegate(
        "CihazNo", LookupDelegate::lookup(this, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    // Entry/exit and permission codes are shown through fixed choice lists rather than table
    // lookups.
    m_hareketGrid->setFieldDelegate("GirisCikis", LookupDelegate::fixedChoices(this, AccessMetin::GirisCikis()));
    m_hareketGrid->setFieldDelegate("IzinDurum", LookupDelegate::fixedChoices(this, AccessMetin::ZiyaretciIzin()));
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_hareketGrid->view());
    return gridPanel(this, m_nav, m_hareketGrid);
}

QTableView* TZiyaretHareketForm::ziyaretGrid() const { return m_ziyaretGrid->view(); }
QTableView* TZiyaretHareketForm::hareketGrid() const { return m_hareketGrid->view(); }

// Returns the id of the visit in the current row, or 0 when no row is current; hareketleriGoster
// disables the navigator for 0.
int TZiyaretHareketForm::odaktakiZiyaret() const {
    const int satir = m_ziyaretGrid->currentRow();
    return satir >= 0 ? m_ziyaretler->record(satir).value(QStringLiteral("id")).toInt() : 0;
}

// A pending pass edit is posted before switching visits, and cancelled if posting fails, so it is
// never carried over to another visit. Rows added afterwards get the focused visit's ZiyaretID and
// KartNo as fixed values, and the filter limits reading to that visit's passes. With no current
// row, these become 0 and empty text.
void TZiyaretHareketForm::hareketleriGoster() {
    if (!m_nav->postRecord()) m_nav->cancelRecord();   // the refusal was shown
    const int satir = m_ziyaretGrid->currentRow();
    const int ziyaret = odaktakiZiyaret();
    const QString kart = satir >= 0 ? m_ziyaretler->record(satir).value(QStringLiteral("KartNo")).toString() : QString();
    m_hareketler->setFixedValues({{QStringLiteral("ZiyaretID"), ziyaret}, {QStringLiteral("KartNo"), kart}});
    m_hareketler->setFilter(DetayKosulu({{"ZiyaretID", ziyaret}}));
    m_hareketler->reread(this);
    m_nav->setEnabled(ziyaret > 0);
}

// Posts any pending pass edit before closing. Its result is not checked, so the dialog closes
// either way.
void TZiyaretHareketForm::done(int r) {
    m_nav->postRecord();
    QDialog::done(r);
}
