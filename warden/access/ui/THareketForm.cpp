#include "THareketForm.h"
#include "ElleHareket.h"

#include "AccessArayuz.h"
#include "Ayarlar.h"
#include "Db.h"
#include "HareketKisi.h"
#include "LookupDelegate.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
enum PanelSatiri { PKart, PAdi, PSoyadi, PGiris, PCikis, PGrup };
}

THareketForm::THareketForm(Db& db, int accessGrupTipi, const PersonelErisimi& erisim, bool ziyaretciGor,
                           QWidget* parent)
    : QDialog(parent), m_db(db), m_grupTipi(accessGrupTipi) {
    setWindowTitle(QStringLiteral("Online Hareketler"));
    setObjectName(QStringLiteral("THareketForm"));
    m_cihazlar = new CanliTablo(db, QStringLiteral("access_cihazlar"), this);
    m_cihazlar->ac(this);
    m_kapilar = new CanliTablo(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->ac(this);
    m_model = new CanliTablo(db, QStringLiteral("access_hareket_logs"), this);
    m_model->setSiralama(QStringLiteral("ID desc"));
    m_model->setFilter(HareketLogKosulu(erisim, ziyaretciGor));
    m_model->ac(this);
    m_grid = new QTableView(this);
    gridHazirla(m_grid, true);
    m_grid->setModel(m_model);
    kolonlariAyarla(m_grid, m_model,
                    {{"ID", QStringLiteral("ID"), 45},
                     {"GecisDurum", QStringLiteral("İzin Durumu"), 95},
                     {"KartNo", QStringLiteral("Kart No"), 70},
                     {"Isim", QStringLiteral("Adı Soyadı"), 135},
                     {"Tarih", QStringLiteral("Tarih"), 80},
                     {"Saat", QStringLiteral("Saat"), 50},
                     {"Cihaz", QStringLiteral("Cihaz"), 125},
                     {"KapiID", QStringLiteral("Kapı Grubu"), 105},
                     {"DurumMesaj", QStringLiteral("Açıklama"), 165},
                     {"GCDurum", QStringLiteral("Gir/Çık"), 60}});
    delegeAta(m_grid, "GecisDurum", kodDelegesi(this, AccessMetin::GirisIzin()));
    delegeAta(m_grid, "Tarih", new TarihDelegesi(this));
    delegeAta(m_grid, "Saat", new SaatDelegesi(false, this));
    delegeAta(m_grid, "Cihaz", aramaDelegesi(this, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    delegeAta(m_grid, "KapiID", aramaDelegesi(this, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    delegeAta(m_grid, "DurumMesaj", kodDelegesi(this, AccessMetin::SonucMesaji()));
    delegeAta(m_grid, "GCDurum", kodDelegesi(this, AccessMetin::GirisCikis()));
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        kisiyiGoster(m_model->deger(i.row(), QStringLiteral("KartNo")).toString());
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        if (!m_yenileniyor && i.isValid()) satirSecildi(i.row());
    });
    m_menu = new QMenu(this);
    m_menu->addAction(QStringLiteral("Tabloyu Temizle"), this, &THareketForm::tabloyuTemizle);
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menu->popup(m_grid->viewport()->mapToGlobal(p)); });

    // Person panel.
    auto* panel = new QWidget(this);
    panel->setFixedWidth(260);
    auto* pl = new QVBoxLayout(panel);
    m_resim = new QLabel(panel);
    m_resim->setFixedSize(240, 280);
    m_resim->setFrameShape(QFrame::Box);
    m_resim->setAlignment(Qt::AlignCenter);
    pl->addWidget(m_resim);
    auto* bilgi = new QGridLayout;
    const QStringList basliklar{QStringLiteral("Kart No : "),      QStringLiteral("Adı : "),
                                QStringLiteral("Soyadı : "),       QStringLiteral("Giriş Tarihi : "),
                                QStringLiteral("Çıkış Tarihi : "), HareketGrupEtiketi(accessGrupTipi)};
    for (int i = 0; i < basliklar.size(); ++i) {
        auto* b = new QLabel(basliklar[i], panel);
        auto* d = new QLabel(panel);
        d->setStyleSheet(QStringLiteral("font-weight: bold"));
        bilgi->addWidget(b, i, 0, Qt::AlignRight);
        bilgi->addWidget(d, i, 1);
        m_panel << qMakePair(b, d);
    }
    pl->addLayout(bilgi);
    pl->addStretch();

    m_guncelle = new QCheckBox(QStringLiteral("Tabloyu Güncelle"), this);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    connect(kapat, &QPushButton::clicked, this, &QDialog::accept);
    auto* alt = new QHBoxLayout;
    alt->addWidget(m_guncelle);
    alt->addStretch();
    alt->addWidget(kapat);
    auto* orta = new QHBoxLayout;
    orta->addWidget(m_grid, 1);
    orta->addWidget(panel);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(orta);
    lay->addLayout(alt);
    resize(1330, 560);

    m_timer = new QTimer(this);
    m_timer->setInterval(TazelemeAraligi);
    connect(m_timer, &QTimer::timeout, this, &THareketForm::tazele);
    AyarDosyasi ayarlar;
    m_guncelle->setChecked(ayarlar.mantik(Ayar::TabloTazele));
    if (m_guncelle->isChecked()) m_timer->start();
    connect(m_guncelle, &QCheckBox::toggled, this, &THareketForm::guncellemeAyarla);
    ilkSatiraGit(m_grid);
}

void THareketForm::satirSecildi(int satir) {
    const QString kart = m_model->deger(satir, QStringLiteral("KartNo")).toString();
    // A known person is read once per change of card; an unknown card is tried again each time.
    if (kart.isEmpty() || kart != m_gosterilenKart) kisiyiGoster(kart);
}

void THareketForm::guncellemeAyarla(bool acik) {
    if (acik) m_timer->start();
    else m_timer->stop();
    AyarDosyasi ayarlar;
    ayarlar.yaz(Ayar::TabloTazele, acik);
}

void THareketForm::tazele() {
    m_yenileniyor = true;
    const bool ok = m_model->ac(this);
    if (ok) ilkSatiraGit(m_grid);
    m_yenileniyor = false;
    if (!ok) {
        // A lost server would otherwise raise the same box every two seconds.
        m_timer->stop();
        return;
    }
    if (m_model->rowCount() > 0) satirSecildi(0);
}

void THareketForm::paneliTemizle() {
    m_gosterilenKart.clear();
    m_resim->clear();
    for (auto& p : m_panel) p.second->clear();
}

void THareketForm::kisiyiGoster(const QString& kartNo) {
    ++m_aramaSayisi;
    HareketKisisi k;
    QString hata;
    if (!HareketKisisiBul(m_db, m_grupTipi, kartNo, k, &hata)) {
        if (!hata.isEmpty()) {
            m_timer->stop();
            hataYoksa(this, false, hata);
            return;
        }
        // No such person: an empty panel, so that the previous person is not taken for this card.
        paneliTemizle();
        return;
    }
    m_gosterilenKart = k.kartNo;
    QPixmap p;
    if (!k.resim.isEmpty() && p.loadFromData(k.resim, "JPEG"))
        m_resim->setPixmap(p.scaled(m_resim->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_resim->clear();
    auto tarih = [](const QDate& d) { return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString(); };
    m_panel[PKart].second->setText(k.kartNo);
    m_panel[PAdi].second->setText(k.adi);
    m_panel[PSoyadi].second->setText(k.soyadi);
    m_panel[PGiris].second->setText(tarih(k.girisTarihi));
    m_panel[PCikis].second->setText(tarih(k.cikisTarihi));
    m_panel[PGrup].second->setText(k.grupAdi);
}

void THareketForm::tabloyuTemizle() {
    QString hata;
    hataYoksa(this, HareketLoglariniTemizle(m_db, &hata), hata);
    m_model->ac(this);
}

QString THareketForm::panelMetni() const {
    QStringList l;
    for (const auto& p : m_panel) l << p.first->text() + p.second->text();
    return l.join(QLatin1Char('\n'));
}
