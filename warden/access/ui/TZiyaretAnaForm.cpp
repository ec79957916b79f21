/*
 * Visitor control main dialog: a query model of visits, narrowed in the grid's proxy by a status
 * choice and a date range choice. The toolbar opens the visit editor, the card pool and the
 * visitor movements dialogs. Adding, editing and checking out end in listeyiYenile, which runs the
 * query again and refocuses the visit that was focused before. A change of choice only refilters
 * and does not query again.
 */
#include "TZiyaretAnaForm.h"

#include "AccessMetinleri.h"
#include "Clock.h"
#include "DataGrid.h"
#include "DateTimeDelegate.h"
#include "Db.h"
#include "GridFilterProxy.h"
#include "AccessFiltreleri.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "TKartForm.h"
#include "TZiyaretForm.h"
#include "TZiyaretHareketForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
// Buttons get ids 0, 1, … in list order; filtrele reads these ids back through checkedId.
QGroupBox* secimGrubu(QWidget* parent, const QString& baslik, const QStringList& secenekler, QButtonGroup* grup) {
    auto* kutu = new QGroupBox(baslik, parent);
    auto* l = new QHBoxLayout(kutu);
    for (int i = 0; i < secenekler.size(); ++i) {
        auto* r = new QRadioButton(secenekler[i], kutu);
        grup->addButton(r, i);
        l->addWidget(r);
    }
    return kutu;
}
} // namespace

TZiyaretAnaForm::TZiyaretAnaForm(Db& db, const PersonelErisimi& erisim, QWidget* parent)
    : QDialog(parent), m_db(db), m_erisim(erisim) {
    setWindowTitle(QStringLiteral("Ziyaretçi Kontrol"));
    setObjectName(QStringLiteral("TZiyaretAnaForm"));
    auto* arac = new QToolBar(this);
    arac->setToolButtonStyle(Qt::ToolButtonTextOnly);
    arac->addAction(QStringLiteral("Ziyaretçi Ekle"), this, &TZiyaretAnaForm::ziyaretciEkle);
    arac->addAction(QStringLiteral("Düzenle"), this, &TZiyaretAnaForm::duzenle);
    arac->addAction(QStringLiteral("Ziyaretçi Çıkış"), this, &TZiyaretAnaForm::ziyaretciCikis);
    arac->addSeparator();
    arac->addAction(QStringLiteral("Kartlar"), this, &TZiyaretAnaForm::kartlar);
    arac->addAction(QStringLiteral("Hareketler"), this, &TZiyaretAnaForm::hareketler);
    arac->addSeparator();
    arac->addAction(QStringLiteral("Kapat"), this, &QDialog::accept);

    m_model = new QSqlQueryModel(this);
    m_grid = new DataGrid(m_model, this, true);
    connect(m_grid->view(), &QTableView::doubleClicked, this, &TZiyaretAnaForm::duzenle);

    m_durum = new QButtonGroup(this);
    m_tarih = new QButtonGroup(this);
    auto* durumKutu = secimGrubu(this, QStringLiteral(" Ziyaret Durumu "),
                                 {QStringLiteral("Tümünü Göster"), QStringLiteral("İçerdeki Ziyaretçiler"),
                                  QStringLiteral("Çıkış Yapanlar"), QStringLiteral("Kart İade Etmeyenler")},
                                 m_durum);
    auto* tarihKutu = secimGrubu(this, QStringLiteral(" Tarih Aralığı "),
                                 {QStringLiteral("Bugün"), QStringLiteral("Son 1 Hafta "), QStringLiteral("Son 1 Ay"),
                                  QStringLiteral("Son 1 Yıl"), QStringLiteral("Tümünü Göster")},
                                 m_tarih);
    auto* secimler = new QHBoxLayout;
    secimler->addWidget(durumKutu);
    secimler->addWidget(tarihKutu);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(arac);
    lay->addLayout(secimler);
    lay->addWidget(m_grid);
    resize(1120, 560);

    // Status starts at id 0, "Tümünü Göster", and the date range at id 4, "Tümünü Göster";
    // filtrele is called directly to apply them.
    listeyiYenile();
    m_durum->button(0)->setChecked(true);
    m_tarih->button(4)->setChecked(true);
    connect(m_durum, &QButtonGroup::idClicked, this, &TZiyaretAnaForm::filtrele);
    connect(m_tarih, &QButtonGroup::idClicked, this, &TZiyaretAnaForm::filtrele);
    filtrele();
}

void TZiyaretAnaForm::listeyiYenile() {
    // Kept before the new query so the same visit can be focused again afterwards.
    const int onceki = odaktakiZiyaret();
    QSqlQuery q;
    QString hata;
    // When the list cannot be opened, the error is shown and the old rows stay.
    if (!MessageBoxes::succeeded(this, ZiyaretIslem::ListeAc(m_db, q, &hata), hata)) return;
    m_model->setQuery(std::move(q));
    m_grid->setColumns({{"id", QStringLiteral("Z.No"), 50},
                        {"CikisDurum", QStringLiteral("Durumu"), 110},
                        {"KartNo", QStringLiteral("Kart No"), 70},
                        {"ZiyaretciAdi", QStringLiteral("Ziyaretçi Adı Soyadı"), 170},
                        {"Basla", QStringLiteral("Başlangıç"), 120},
                        {"Bitis", QStringLiteral("Bitiş"), 120},
                        {"ZiyaretEdilenAdi", QStringLiteral("Ziyaret Edilen"), 170},
                        {"KartIade", QStringLiteral("Kart İade"), 110}});
    // Columns are set again on each refresh, but the delegates are created only on the first one.
    if (!m_delegeler) {
        m_grid->setFieldDelegate("CikisDurum", LookupDelegate::fixedChoices(this, AccessMetin::ZiyaretDurumu()));
        m_grid->setFieldDelegate("KartIade", LookupDelegate::fixedChoices(this, AccessMetin::KartIade()));
        auto* zaman = new DateTimeDelegate(DateTimeDelegate::DateTime, this);
        m_grid->setFieldDelegate("Basla", zaman);
        m_grid->setFieldDelegate("Bitis", zaman);
        m_delegeler = true;
    }
    // Example: if visit 12 was focused and is now row 3, row 3 becomes current and the method
    // returns. If the id is gone, or setCurrentRow returns false, focus falls back to the first
    // row.
    for (int r = 0; r < m_model->rowCount() && onceki > 0; ++r)
        if (m_model->record(r).value(QStringLiteral("id")).toInt() == onceki && m_grid->setCurrentRow(r)) return;
    goToFirstRow(m_grid->view());
}

void TZiyaretAnaForm::filtrele() {
    // Today comes from Clock::current(), so the date ranges are counted from the application's
    // clock.
    const QDate bugun = Clock::current().now().date();
    m_grid->proxy()->setFieldFilter(
        ZiyaretPaneliFiltresi(m_durum->checkedId(), ZiyaretTarihAraligi(m_tarih->checkedId(), bugun)));
    // Focus goes to the first row only when the filter removed the current one.
    if (!m_grid->view()->currentIndex().isValid()) goToFirstRow(m_grid->view());
}

int TZiyaretAnaForm::odaktakiZiyaret() const {
    const int satir = m_grid->currentRow();
    // Callers treat 0 or less as no visit.
    return satir >= 0 ? m_model->record(satir).value(QStringLiteral("id")).toInt() : 0;
}

QTableView* TZiyaretAnaForm::grid() const { return m_grid->view(); }

void TZiyaretAnaForm::kaydiAc(int mod, int ziyaretId) {
    // Modal; the list is refreshed after the form closes, whether it was accepted or not.
    TZiyaretForm f(m_db, m_calisma, static_cast<TZiyaretForm::Mod>(mod), ziyaretId, m_erisim, this);
    f.exec();
    listeyiYenile();
}

void TZiyaretAnaForm::ziyaretciEkle() {
    kaydiAc(TZiyaretForm::YeniZiyaret, -5);
}

void TZiyaretAnaForm::duzenle() {
    const int id = odaktakiZiyaret();
    // Nothing opens when no visit is focused.
    if (id > 0) kaydiAc(TZiyaretForm::Duzenle, id);
}

void TZiyaretAnaForm::ziyaretciCikis() {
    const int id = odaktakiZiyaret();
    if (id <= 0) return;
    QString hata;
    // A failure is shown, and the list is refreshed either way.
    MessageBoxes::succeeded(this, ZiyaretIslem::CikisYap(m_db, id, nullptr, &hata), hata);
    listeyiYenile();
}

// The visit list is not refreshed after the card dialog closes.
void TZiyaretAnaForm::kartlar() {
    TKartForm f(m_db, this);
    f.exec();
}

void TZiyaretAnaForm::hareketler() {
    TZiyaretHareketForm f(m_db, this);
    f.exec();
}
