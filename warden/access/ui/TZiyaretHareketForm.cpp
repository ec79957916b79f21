#include "TZiyaretHareketForm.h"
#include "DetayKosulu.h"

#include "AccessArayuz.h"
#include "Db.h"
#include "GridFilterProxy.h"
#include "LookupDelegate.h"
#include "RecordNavigator.h"
#include "Ziyaret.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTableView>
#include <QVBoxLayout>

TZiyaretHareketForm::TZiyaretHareketForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Ziyaretçi Hareketleri"));
    setObjectName(QStringLiteral("TZiyaretHareketForm"));
    m_ziyaretler = new QSqlQueryModel(this);
    QSqlQuery q = db.query();
    QString hata;
    if (hataYoksa(this, db.exec(q, ZiyaretIslem::ListeSorgusu(), {}, &hata), hata)) m_ziyaretler->setQuery(std::move(q));
    m_proxy = new GridFilterProxy(this);
    m_proxy->setSourceModel(m_ziyaretler);
    m_ziyaretGrid = new QTableView(this);
    gridHazirla(m_ziyaretGrid, true);
    m_ziyaretGrid->setModel(m_proxy);
    kolonlariAyarla(m_ziyaretGrid, m_proxy,
                    {{"KartNo", QStringLiteral("Kart No"), 80},
                     {"ZiyaretciAdi", QStringLiteral("Ziyaretçi Adı Soyadı"), 170},
                     {"KimlikNo", QStringLiteral("Kimlik No"), 110},
                     {"PlakaNo", QStringLiteral("Plaka No"), 90},
                     {"Basla", QStringLiteral("Başlangıç"), 130},
                     {"Bitis", QStringLiteral("Bitiş"), 130},
                     {"ZiyaretEdilenPersonel", QStringLiteral("Ziyaret Edilen Personel"), 170}});
    auto* zaman = new TarihSaatDelegesi(this);
    m_ziyaretGrid->setItemDelegateForColumn(kolonNo(m_proxy, QStringLiteral("Basla")), zaman);
    m_ziyaretGrid->setItemDelegateForColumn(kolonNo(m_proxy, QStringLiteral("Bitis")), zaman);

    m_arama = new QLineEdit(this);
    // Before the first change no filter applies.
    connect(m_arama, &QLineEdit::textEdited, this, [this](const QString& t) {
        filtreUygula(m_proxy, ZiyaretHareketAramaFiltresi(t));
        ilkSatiraGit(m_ziyaretGrid);
        hareketleriGoster();
    });

    m_cihazlar = new CanliTablo(db, QStringLiteral("access_cihazlar"), this);
    m_cihazlar->ac(this);
    m_kapilar = new CanliTablo(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->ac(this);
    m_hareketler = new CanliTablo(db, QStringLiteral("ziyaretci_hareket"), this);
    m_hareketler->setSiralama(QStringLiteral("Tarih, Saat"));
    m_hareketGrid = new QTableView(this);
    gridHazirla(m_hareketGrid);
    m_hareketGrid->setModel(m_hareketler);
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_hareketler, m_hareketGrid);
    kolonlariAyarla(m_hareketGrid, m_hareketler,
                    {{"Tarih", QStringLiteral("Tarih"), 90},
                     {"Saat", QStringLiteral("Saat"), 70},
                     {"KapiID", QStringLiteral("Kapı"), 130},
                     {"CihazNo", QStringLiteral("Cihaz"), 150},
                     {"GirisCikis", QStringLiteral("Gir/Çık. Durum"), 100},
                     {"IzinDurum", QStringLiteral("İzin Durumu"), 110},
                     {"Mesaj", QStringLiteral("Mesaj"), 60}});
    delegeAta(m_hareketGrid, "Tarih", new TarihDelegesi(m_hareketGrid));
    delegeAta(m_hareketGrid, "Saat", new SaatDelegesi(false, m_hareketGrid));
    delegeAta(m_hareketGrid, "KapiID", aramaDelegesi(m_hareketGrid, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    delegeAta(m_hareketGrid, "CihazNo", aramaDelegesi(m_hareketGrid, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    delegeAta(m_hareketGrid, "GirisCikis", kodDelegesi(m_hareketGrid, AccessMetin::GirisCikis()));
    delegeAta(m_hareketGrid, "IzinDurum", kodDelegesi(m_hareketGrid, AccessMetin::ZiyaretciIzin()));

    auto* ust = new QWidget(this);
    auto* ul = new QVBoxLayout(ust);
    ul->setContentsMargins(0, 0, 0, 0);
    auto* aramaSatiri = new QHBoxLayout;
    aramaSatiri->addWidget(new QLabel(QStringLiteral("Ziyaretçi Adı / Kimlik No / Plaka No : "), ust));
    aramaSatiri->addWidget(m_arama, 1);
    ul->addLayout(aramaSatiri);
    ul->addWidget(m_ziyaretGrid);
    auto* alt = new QWidget(this);
    auto* al = new QVBoxLayout(alt);
    al->setContentsMargins(0, 0, 0, 0);
    al->addWidget(m_nav);
    al->addWidget(m_hareketGrid);
    auto* bolucu = new QSplitter(Qt::Vertical, this);
    bolucu->addWidget(ust);
    bolucu->addWidget(alt);
    auto* lay = new QVBoxLayout(this);
    lay->addWidget(bolucu);
    resize(980, 600);

    connect(m_ziyaretGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { hareketleriGoster(); });
    ilkSatiraGit(m_ziyaretGrid);
    hareketleriGoster();
}

int TZiyaretHareketForm::odaktakiZiyaret() const {
    const QModelIndex i = m_ziyaretGrid->currentIndex();
    return i.isValid() ? m_proxy->index(i.row(), kolonNo(m_proxy, QStringLiteral("id"))).data().toInt() : 0;
}

void TZiyaretHareketForm::hareketleriGoster() {
    if (m_hareketler->isDirty()) m_nav->postRecord();
    const int ziyaret = odaktakiZiyaret();
    const QModelIndex i = m_ziyaretGrid->currentIndex();
    const QString kart = i.isValid() ? m_proxy->index(i.row(), kolonNo(m_proxy, QStringLiteral("KartNo"))).data().toString()
                                     : QString();
    m_hareketler->setSabitDegerler({{QStringLiteral("ZiyaretID"), ziyaret}, {QStringLiteral("KartNo"), kart}});
    m_hareketler->setFilter(DetayKosulu({{"ZiyaretID", ziyaret}}));
    m_hareketler->ac(this);
    m_nav->setEnabled(ziyaret > 0);
}

void TZiyaretHareketForm::done(int r) {
    if (m_hareketler->isDirty()) m_nav->postRecord();
    QDialog::done(r);
}
