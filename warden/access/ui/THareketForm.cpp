/*
 * Shows the online movement log, newest first, beside a panel with the photo and details of the
 * person behind the current row's card. Selecting a row runs satirSecildi, which calls
 * kisiyiGoster unless that card is already shown; a double click calls kisiyiGoster directly. When
 * "Tabloyu Güncelle" is checked, a timer runs tazele, which rereads the log, returns to the first
 * row and shows its person, while m_yenileniyor keeps the row change handler quiet during the
 * reread. A failed reread or a lookup error stops the timer, and the checkbox state is kept in the
 * settings file.
 */
#include "THareketForm.h"

#include "AccessMetinleri.h"
#include "Ayarlar.h"
#include "DateTimeDelegate.h"
#include "Db.h"
#include "ElleHareket.h"
#include "GridFilterProxy.h"
#include "GridSetup.h"
#include "HareketKisi.h"
#include "LiveTableModel.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ModelChain.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

namespace {
// Rows that a door panel decided offline carry their journal key "JOURNAL-RECORD-STATEMENT-AGE"
// (AGE: the panel's snapshot age in minutes at the decision); shown as what they are.
class CevrimdisiKararDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The locale is ignored; the text comes from CevrimdisiKararMetni alone.
    QString displayText(const QVariant& v, const QLocale&) const override { return CevrimdisiKararMetni(v.toString()); }
};

// Indexes into m_panel, in the same order as the headings built in the constructor; PGrup is the
// last heading, from HareketGrupEtiketi.
enum PanelSatiri { PKart, PAdi, PSoyadi, PGiris, PCikis, PGrup };
}

THareketForm::THareketForm(Db& db, int accessGrupTipi, const PersonelErisimi& erisim, bool ziyaretciGor,
                           QWidget* parent)
    : QDialog(parent), m_db(db), m_grupTipi(accessGrupTipi) {
    setWindowTitle(QStringLiteral("Online Hareketler"));
    setObjectName(QStringLiteral("THareketForm"));
    m_cihazlar = new LiveTableModel(db, QStringLiteral("access_cihazlar"), this);
    m_cihazlar->reread(this);
    m_kapilar = new LiveTableModel(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->reread(this);
    m_model = new LiveTableModel(db, QStringLiteral("access_hareket_logs"), this);
    m_model->setOrderBy(QStringLiteral("ID desc"));
    // Only rows that erisim allows, with visitor rows depending on ziyaretciGor.
    m_model->setFilter(HareketLogKosulu(erisim, ziyaretciGor));
    m_model->reread(this);
    // A plain sortable grid: "Tabloyu Temizle" is its only context menu.
    auto* proxy = new GridFilterProxy(this);
    proxy->setSourceModel(m_model);
    m_grid = newGrid(this, proxy,
                    {{"ID", QStringLiteral("ID"), 45},
                     {"GecisDurum", QStringLiteral("İzin Durumu"), 95},
                     {"KartNo", QStringLiteral("Kart No"), 70},
                     {"Isim", QStringLiteral("Adı Soyadı"), 135},
                     {"Tarih", QStringLiteral("Tarih"), 80},
                     {"Saat", QStringLiteral("Saat"), 50},
                     {"Cihaz", QStringLiteral("Cihaz"), 125},
                     {"KapiID", QStringLiteral("Kapı Grubu"), 105},
                     {"DurumMesaj", QStringLiteral("Açıklama"), 165},
                     {"GCDurum", QStringLiteral("Gir/Çık"), 60},
                     {"CevrimdisiNo", QStringLiteral("Karar"), 170}},
                    true);
    setFieldDelegate(m_grid, "CevrimdisiNo", new CevrimdisiKararDelegate(this));
    setFieldDelegate(m_grid, "GecisDurum", LookupDelegate::fixedChoices(this, AccessMetin::GirisIzin()));
    setFieldDelegate(m_grid, "Tarih", new DateTimeDelegate(DateTimeDelegate::Date, this));
    setFieldDelegate(m_grid, "Saat", new DateTimeDelegate(DateTimeDelegate::Time, this));
    setFieldDelegate(m_grid, "Cihaz",
                     LookupDelegate::lookup(this, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    setFieldDelegate(m_grid, "KapiID",
                     LookupDelegate::lookup(this, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    setFieldDelegate(m_grid, "DurumMesaj", LookupDelegate::fixedChoices(this, AccessMetin::SonucMesaji()));
    setFieldDelegate(m_grid, "GCDurum", LookupDelegate::fixedChoices(this, AccessMetin::GirisCikis()));
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) {
        // The view index is mapped through the proxy to the source row; calling kisiyiGoster
        // directly skips satirSecildi's same-card check, so a double click always reads the person
        // again.
        kisiyiGoster(m_model->value(ModelChain::toBottom(i).row(), QStringLiteral("KartNo")).toString());
    });
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& i) {
        // During tazele's reread this stays silent; tazele calls satirSecildi once itself after
        // the reread.
        if (!m_yenileniyor && i.isValid()) satirSecildi(ModelChain::toBottom(i).row());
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
    // Six headings give six heading and value label pairs, in PanelSatiri order.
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
    // The toggled connection is made only after the stored state is applied, so loading the
    // setting does not write it back.
    m_guncelle->setChecked(ayarlar.mantik(Ayar::TabloTazele));
    if (m_guncelle->isChecked()) m_timer->start();
    connect(m_guncelle, &QCheckBox::toggled, this, &THareketForm::guncellemeAyarla);
    goToFirstRow(m_grid);
}

void THareketForm::satirSecildi(int satir) {
    const QString kart = m_model->value(satir, QStringLiteral("KartNo")).toString();
    // A known person is read once per change of card; an unknown card is tried again each time.
    if (kart.isEmpty() || kart != m_gosterilenKart) kisiyiGoster(kart);
}

void THareketForm::guncellemeAyarla(bool acik) {
    if (acik) m_timer->start();
    else m_timer->stop();
    AyarDosyasi ayarlar;
    // The choice is written on every toggle, so the next dialog starts the same way.
    ayarlar.yaz(Ayar::TabloTazele, acik);
}

void THareketForm::tazele() {
    m_yenileniyor = true;
    const bool ok = m_model->reread(this);
    // Returning to the first row only after a successful read; the flag stays set until then so
    // the row change is not handled twice.
    if (ok) goToFirstRow(m_grid);
    m_yenileniyor = false;
    if (!ok) {
        // A lost server would otherwise raise the same box every two seconds.
        m_timer->stop();
        return;
    }
    // The row change signals were suppressed above, so the current row's person is shown here.
    const int satir = ModelChain::currentRow(m_grid);
    if (satir >= 0) satirSecildi(satir);
}

void THareketForm::paneliTemizle() {
    // With no card recorded, the next selection of any card looks the person up again.
    m_gosterilenKart.clear();
    m_resim->clear();
    for (auto& p : m_panel) p.second->clear();
}

void THareketForm::kisiyiGoster(const QString& kartNo) {
    ++m_aramaSayisi;
    HareketKisisi k;
    QString hata;
    if (!HareketKisisiBul(m_db, m_grupTipi, kartNo, k, &hata)) {
        // A non-empty error is a failure of the lookup itself rather than an unknown card; the
        // timer stops so a refresh does not raise the same box again.
        if (!hata.isEmpty()) {
            m_timer->stop();
            MessageBoxes::showError(this, hata);
            return;
        }
        // No such person: an empty panel, so that the previous person is not taken for this card.
        paneliTemizle();
        return;
    }
    // The card stored is the one the lookup returned, which satirSecildi compares with each newly
    // selected row's card.
    m_gosterilenKart = k.kartNo;
    QPixmap p;
    // An empty photo or one that does not decode as JPEG leaves the picture blank instead of
    // showing the previous person's.
    if (!k.resim.isEmpty() && p.loadFromData(k.resim, "JPEG"))
        m_resim->setPixmap(p.scaled(m_resim->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    else
        m_resim->clear();
    // An unset date shows as empty text instead of an invalid date string.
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
    MessageBoxes::succeeded(this, HareketLoglariniTemizle(m_db, &hata), hata);
    // The log is read again whether or not the clearing succeeded.
    m_model->reread(this);
}

QString THareketForm::panelMetni() const {
    QStringList l;
    // Each line is heading plus value, for example "Kart No : " followed by the shown card number.
    for (const auto& p : m_panel) l << p.first->text() + p.second->text();
    return l.join(QLatin1Char('\n'));
}
