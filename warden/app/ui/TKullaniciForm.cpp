#include "TKullaniciForm.h"

#include "Db.h"
#include "GirisDurumu.h"
#include "LookupComboBox.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "RecordGrid.h"
#include "RecordNavigator.h"
#include "TurkceArayuz.h"
#include "YetkiDuzeyiForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

namespace {
constexpr int GrupAdiKolonu = 0;
constexpr int YetkiKolonu = 1;

QSqlTableModel* seviyeModeli(QObject* parent, const QString& tablo) {
    return makeLiveTable(parent, WardenOturum::db().database(), tablo, QStringLiteral("id"), {});
}

// The levels by name in Turkish alphabetical order, for the drop-downs.
QList<QPair<QVariant, QString>> adaGoreSeviyeler(QSqlTableModel* m) {
    QList<QPair<QVariant, QString>> liste;
    const int id = m->fieldIndex(QStringLiteral("id")), ad = m->fieldIndex(QStringLiteral("YetkiAdi"));
    for (int r = 0; r < m->rowCount(); ++r) liste << qMakePair(m->index(r, id).data(), m->index(r, ad).data().toString());
    std::stable_sort(liste.begin(), liste.end(),
                     [](const auto& a, const auto& b) { return TurkceArayuz::once(a.second, b.second); });
    return liste;
}
} // namespace

TKullaniciForm::TKullaniciForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Kullanıcı Ayarları"));
    m_kullanicilar = makeLiveTable(this, WardenOturum::db().database(), QStringLiteral("kullanicilar"), QStringLiteral("ID"),
                                   {{QStringLiteral("ID"), QStringLiteral("ID")}, {QStringLiteral("Adi"), QStringLiteral("Kullanıcı ")}});
    const int adi = m_kullanicilar->fieldIndex(QStringLiteral("Adi"));
    m_programSeviyeleri = seviyeModeli(this, QStringLiteral("yetki_program"));
    m_personelSeviyeleri = seviyeModeli(this, QStringLiteral("yetki_personel"));

    m_grid = new QTableView(this);
    setupRecordGrid(m_grid, m_kullanicilar, fieldColumns(m_kullanicilar, {QStringLiteral("ID"), QStringLiteral("Adi")}),
                    false);

    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setModel(m_kullanicilar);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    m_ad = new QLineEdit(this);
    m_parola = new QLineEdit(this);
    m_parola->setEchoMode(QLineEdit::Password);   // a password is a secret: typed, never shown
    m_mail = new QLineEdit(this);
    m_programYetkisi = new LookupComboBox(this);
    m_tamYetkili = new QCheckBox(QStringLiteral("Tüm Personel İçin Tam Yetkili"), this);
    m_mapper->addMapping(m_ad, adi);
    m_mapper->addMapping(m_parola, m_kullanicilar->fieldIndex(QStringLiteral("Parola")));
    m_mapper->addMapping(m_mail, m_kullanicilar->fieldIndex(QStringLiteral("MailAdres")));
    m_mapper->addMapping(m_programYetkisi, m_kullanicilar->fieldIndex(QStringLiteral("ProgramYetkisi")));
    m_mapper->addMapping(m_tamYetkili, m_kullanicilar->fieldIndex(QStringLiteral("GruplaraTamYetkili")));
    for (QLineEdit* e : {m_ad, m_parola, m_mail})
        connect(e, &QLineEdit::editingFinished, m_mapper, &QDataWidgetMapper::submit);
    connect(m_programYetkisi, &QComboBox::activated, m_mapper, &QDataWidgetMapper::submit);
    connect(m_tamYetkili, &QCheckBox::clicked, m_mapper, &QDataWidgetMapper::submit);
    connect(m_tamYetkili, &QCheckBox::toggled, this, &TKullaniciForm::tamYetkiliKuraliniUygula);

    m_gezgin = new RecordNavigator(this);
    m_gezgin->attach(m_kullanicilar, m_grid, m_mapper);
    m_gezgin->setHandler(RecordNavigator::Insert, [this] {
        if (m_gezgin->insertRecord()) m_ad->setFocus();
    });
    m_gezgin->setHandler(RecordNavigator::Refresh, [this] { yenile(); });

    m_programButon = new QPushButton(QStringLiteral("Program Yetki Düzeyleri"), this);
    m_grupButon = new QPushButton(QStringLiteral("Grup Yetki Düzeyleri"), this);
    connect(m_programButon, &QPushButton::clicked, this, [this] {
        TProgramYetkiForm f(this);
        f.exec();
        seviyeleriOku();
    });
    connect(m_grupButon, &QPushButton::clicked, this, [this] {
        TPersonelYetkiForm f(this);
        f.exec();
        seviyeleriOku();
    });

    m_gruplama = new QComboBox(this);
    m_grupModel = new QStandardItemModel(0, 2, this);
    m_grupModel->setHorizontalHeaderLabels({QStringLiteral("Grup Adı"), QStringLiteral("Yetkisi")});
    m_grupGrid = new QTableView(this);
    setupRecordGrid(m_grupGrid, m_grupModel, {GrupAdiKolonu, YetkiKolonu});
    m_grupGrid->setColumnWidth(GrupAdiKolonu, 200);
    m_seviyeDelegate = new LookupDelegate(this);
    m_grupGrid->setItemDelegateForColumn(YetkiKolonu, m_seviyeDelegate);
    m_grupGezgin = new RecordNavigator(this, RecordNavigator::Edit | RecordNavigator::Post | RecordNavigator::Cancel |
                                                 RecordNavigator::Refresh);
    m_grupGezgin->setHandler(RecordNavigator::Edit, [this] {
        const QModelIndex i = m_grupGrid->currentIndex();
        if (i.isValid()) m_grupGrid->edit(m_grupModel->index(i.row(), YetkiKolonu));
    });
    m_grupGezgin->setHandler(RecordNavigator::Post, [this] { m_grupGrid->setFocus(); });
    m_grupGezgin->setHandler(RecordNavigator::Cancel, [this] { grupGridiniDoldur(false); });
    m_grupGezgin->setHandler(RecordNavigator::Refresh, [this] { yenile(); });
    connect(m_grupModel, &QStandardItemModel::itemChanged, this, [this](QStandardItem* item) {
        if (item->column() == YetkiKolonu) grupSatiriDegisti(item->row());
    });
    connect(m_gruplama, &QComboBox::activated, this, [this] { grupGridiniDoldur(true); });

    // Layout: users on the left, the user's fields and the group area on the right.
    auto* sol = new QVBoxLayout;
    sol->addWidget(m_grid);
    sol->addWidget(m_gezgin);
    auto* alanlar = new QFormLayout;
    alanlar->addRow(QStringLiteral("Kullanıcı Adı : "), m_ad);
    alanlar->addRow(QStringLiteral("Parola : "), m_parola);
    alanlar->addRow(QStringLiteral("Mail Adresi : "), m_mail);
    alanlar->addRow(QStringLiteral("Program Kullanım Yetkisi : "), m_programYetkisi);
    alanlar->addRow(QString(), m_tamYetkili);
    auto* butonlar = new QHBoxLayout;
    butonlar->addWidget(m_programButon);
    butonlar->addWidget(m_grupButon);
    auto* grupKutusu = new QGroupBox(this);
    auto* grupLay = new QVBoxLayout(grupKutusu);
    auto* secimSatiri = new QHBoxLayout;
    secimSatiri->addWidget(new QLabel(QStringLiteral("Personel Bazında Gruplama Alanı : "), grupKutusu));
    secimSatiri->addWidget(m_gruplama, 1);
    grupLay->addLayout(secimSatiri);
    grupLay->addWidget(m_grupGrid);
    grupLay->addWidget(m_grupGezgin);
    auto* sag = new QVBoxLayout;
    sag->addLayout(alanlar);
    sag->addLayout(butonlar);
    sag->addWidget(grupKutusu, 1);
    auto* ust = new QHBoxLayout(this);
    ust->addLayout(sol);
    ust->addLayout(sag, 1);
    resize(860, 560);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex& cur) {
        m_mapper->setCurrentIndex(cur.row());
        if (!m_gosterildi || m_yukleniyor) return;
        gruplamayiGoster(cur.row());
        grupGridiniDoldur(false);
    });

    seviyeleriOku();
    m_gruplama->addItems(gruplamaSecenekleri(WardenOturum::digerKodBasliklari()));
    kullanicilariOku();
}

void TKullaniciForm::seviyeleriOku() {
    for (QSqlTableModel* m : {m_programSeviyeleri, m_personelSeviyeleri})
        if (!m->select()) MessageBoxes::showError(this, m->lastError().text());
    m_programYetkisi->setChoices(adaGoreSeviyeler(m_programSeviyeleri));
    m_seviyeDelegate->setChoices(adaGoreSeviyeler(m_personelSeviyeleri));
    m_mapper->revert();
}

void TKullaniciForm::kullanicilariOku() {
    const int satir = qMax(0, m_grid->currentIndex().row());
    m_yukleniyor = true;
    if (!m_kullanicilar->select()) MessageBoxes::showError(this, m_kullanicilar->lastError().text());
    m_yukleniyor = false;
    if (m_kullanicilar->rowCount() > 0) {
        const int r = qMin(satir, m_kullanicilar->rowCount() - 1);
        m_yukleniyor = true;
        m_grid->selectRow(r);
        m_yukleniyor = false;
        m_mapper->setCurrentIndex(r);
    }
    tamYetkiliKuraliniUygula();
}

int TKullaniciForm::odaktakiKullanici() const {
    const int r = m_mapper->currentIndex();
    if (r < 0) return 0;
    return m_kullanicilar->index(r, m_kullanicilar->fieldIndex(QStringLiteral("ID"))).data().toInt();
}

void TKullaniciForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_gosterildi) return;
    m_gosterildi = true;
    const QStringList b = WardenOturum::digerKodBasliklari();
    const QStringList secenekler = gruplamaSecenekleri(b);
    for (int i = 0; i < secenekler.size(); ++i) m_gruplama->setItemText(i, secenekler[i]);
    // The stored grouping is shown as it is (blank when it is none of 1..7); only the user's own
    // choice writes it.
    gruplamayiGoster(m_mapper->currentIndex());
    grupGridiniDoldur(false);
}

void TKullaniciForm::gruplamayiGoster(int satir) {
    const int tip = satir >= 0 ? m_kullanicilar->index(satir, m_kullanicilar->fieldIndex(QStringLiteral("YetkiGruplamaTipi")))
                                     .data()
                                     .toInt()
                               : 0;
    m_gruplama->setCurrentIndex(tip >= 1 && tip <= 7 ? tip - 1 : -1);
}

void TKullaniciForm::grupGridiniDoldur(bool yazarak) {
    const int kullanici = odaktakiKullanici();
    const int tip = m_gruplama->currentIndex() + 1;
    const Db& db = WardenOturum::db();
    QString hata;
    if (yazarak && kullanici > 0) {
        if (!GruplamaTipiniYaz(db, kullanici, tip, &hata)) MessageBoxes::showError(this, hata);
        kullanicilariOku();
    }
    m_yukleniyor = true;
    m_grupModel->removeRows(0, m_grupModel->rowCount());
    m_satirlar.clear();
    // Without a grouping there is nothing to assign a level to until one is chosen.
    if (kullanici > 0 && tip >= 1 && !GrupYetkiSatirlariniOku(db, kullanici, tip, &m_satirlar, &hata))
        MessageBoxes::showError(this, hata);
    for (const GrupYetkiSatiri& s : m_satirlar) {
        auto* ad = new QStandardItem(s.aciklama);
        ad->setEditable(false);
        auto* yetki = new QStandardItem;
        yetki->setData(s.yetkiId == 0 ? QVariant() : QVariant(s.yetkiId), Qt::EditRole);
        m_grupModel->appendRow({ad, yetki});
    }
    const QString baslik = grupKolonBasligi(tip, WardenOturum::digerKodBasliklari());
    if (!baslik.isEmpty()) m_grupModel->setHeaderData(GrupAdiKolonu, Qt::Horizontal, baslik);
    m_yukleniyor = false;
}

void TKullaniciForm::grupSatiriDegisti(int satir) {
    if (m_yukleniyor || satir < 0 || satir >= m_satirlar.size()) return;
    GrupYetkiSatiri& s = m_satirlar[satir];
    s.yetkiId = m_grupModel->item(satir, YetkiKolonu)->data(Qt::EditRole).toInt();
    QString hata;
    if (!GrupYetkisiniKaydet(WardenOturum::db(), odaktakiKullanici(), m_gruplama->currentIndex() + 1, &s, &hata))
        MessageBoxes::showError(this, hata);
}

void TKullaniciForm::grupYetkisiSec(int satir, int yetkiId) {
    if (satir < 0 || satir >= m_grupModel->rowCount()) return;
    m_grupModel->item(satir, YetkiKolonu)->setData(yetkiId, Qt::EditRole);
}

void TKullaniciForm::yenile() {
    QString hata;
    if (MukerrerGrupYetkileriniSil(WardenOturum::db(), &hata) < 0) MessageBoxes::showError(this, hata);
    kullanicilariOku();
    grupGridiniDoldur(false);
}

void TKullaniciForm::tamYetkiliKuraliniUygula() {
    const bool acik = !m_tamYetkili->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_gruplama, m_grupGrid, m_grupGezgin, m_grupButon})
        w->setEnabled(acik);
}
