#include "TZiyaretAnaForm.h"

#include "AccessArayuz.h"
#include "Clock.h"
#include "Db.h"
#include "GridFilterProxy.h"
#include "LookupDelegate.h"
#include "TKartForm.h"
#include "TZiyaretForm.h"
#include "TZiyaretHareketForm.h"

#include <QButtonGroup>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {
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
    m_proxy = new GridFilterProxy(this);
    m_proxy->setSourceModel(m_model);
    m_grid = new QTableView(this);
    gridHazirla(m_grid, true);
    m_grid->setModel(m_proxy);
    connect(m_grid, &QTableView::doubleClicked, this, &TZiyaretAnaForm::duzenle);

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

    listeyiYenile();
    m_durum->button(0)->setChecked(true);
    m_tarih->button(4)->setChecked(true);
    connect(m_durum, &QButtonGroup::idClicked, this, &TZiyaretAnaForm::filtrele);
    connect(m_tarih, &QButtonGroup::idClicked, this, &TZiyaretAnaForm::filtrele);
    filtrele();
}

void TZiyaretAnaForm::listeyiYenile() {
    const int onceki = odaktakiZiyaret();
    QSqlQuery q = m_db.query();
    QString hata;
    if (!hataYoksa(this, m_db.exec(q, ZiyaretIslem::ListeSorgusu(), {}, &hata), hata)) return;
    m_model->setQuery(std::move(q));
    kolonlariAyarla(m_grid, m_proxy,
                    {{"id", QStringLiteral("Z.No"), 50},
                     {"CikisDurum", QStringLiteral("Durumu"), 110},
                     {"KartNo", QStringLiteral("Kart No"), 70},
                     {"ZiyaretciAdi", QStringLiteral("Ziyaretçi Adı Soyadı"), 170},
                     {"Basla", QStringLiteral("Başlangıç"), 120},
                     {"Bitis", QStringLiteral("Bitiş"), 120},
                     {"ZiyaretEdilenAdi", QStringLiteral("Ziyaret Edilen"), 170},
                     {"KartIade", QStringLiteral("Kart İade"), 110}});
    if (!m_grid->property("delegeler").toBool()) {
        delegeAta(m_grid, "CikisDurum", kodDelegesi(this, AccessMetin::ZiyaretDurumu()));
        delegeAta(m_grid, "KartIade", kodDelegesi(this, AccessMetin::KartIade()));
        auto* zaman = new TarihSaatDelegesi(this);
        delegeAta(m_grid, "Basla", zaman);
        delegeAta(m_grid, "Bitis", zaman);
        m_grid->setProperty("delegeler", true);
    }
    for (int r = 0; r < m_proxy->rowCount(); ++r)
        if (m_proxy->index(r, kolonNo(m_proxy, QStringLiteral("id"))).data().toInt() == onceki && onceki > 0) {
            m_grid->setCurrentIndex(m_proxy->index(r, kolonNo(m_proxy, QStringLiteral("ZiyaretciAdi"))));
            return;
        }
    ilkSatiraGit(m_grid);
}

void TZiyaretAnaForm::filtrele() {
    const QDate bugun = Clock::current().now().date();
    filtreUygula(m_proxy, ZiyaretPaneliFiltresi(m_durum->checkedId(), ZiyaretTarihAraligi(m_tarih->checkedId(), bugun)));
    if (!m_grid->currentIndex().isValid()) ilkSatiraGit(m_grid);
}

int TZiyaretAnaForm::odaktakiZiyaret() const {
    const QModelIndex i = m_grid->currentIndex();
    return i.isValid() ? m_proxy->index(i.row(), kolonNo(m_proxy, QStringLiteral("id"))).data().toInt() : 0;
}

void TZiyaretAnaForm::kaydiAc(int mod, int ziyaretId) {
    TZiyaretForm f(m_db, m_calisma, static_cast<TZiyaretForm::Mod>(mod), ziyaretId, m_erisim, this);
    f.exec();
    listeyiYenile();
}

void TZiyaretAnaForm::ziyaretciEkle() {
    kaydiAc(TZiyaretForm::YeniZiyaret, -5);
}

void TZiyaretAnaForm::duzenle() {
    const int id = odaktakiZiyaret();
    if (id > 0) kaydiAc(TZiyaretForm::Duzenle, id);
}

void TZiyaretAnaForm::ziyaretciCikis() {
    const int id = odaktakiZiyaret();
    if (id <= 0) return;
    QString hata;
    hataYoksa(this, ZiyaretIslem::CikisYap(m_db, id, nullptr, &hata), hata);
    listeyiYenile();
}

void TZiyaretAnaForm::kartlar() {
    TKartForm f(m_db, this);
    f.exec();
}

void TZiyaretAnaForm::hareketler() {
    TZiyaretHareketForm f(m_db, this);
    f.exec();
}
