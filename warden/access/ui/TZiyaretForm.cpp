#include "TZiyaretForm.h"

#include "AccessArayuz.h"
#include "CheckBoxDelegate.h"
#include "Db.h"
#include "MessageBoxes.h"
#include "RecordNavigator.h"
#include "TKartSecimForm.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

namespace {
enum CihazKolonu { KolonAd, KolonIzin, KolonBasla, KolonBitis };

QLineEdit* metinKutusu(QWidget* parent, int uzunluk) {
    auto* e = new QLineEdit(parent);
    e->setMaxLength(uzunluk);
    return e;
}

QTimeEdit* saatKutusu(QWidget* parent) {
    auto* e = new QTimeEdit(parent);
    e->setDisplayFormat(QStringLiteral("HH:mm"));
    return e;
}

QWidget* yanYana(QWidget* parent, QWidget* a, QWidget* b) {
    auto* w = new QWidget(parent);
    auto* l = new QHBoxLayout(w);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(a, 1);
    l->addWidget(b);
    return w;
}

struct Kisi {
    int id;
    QString adi, soyadi;
    int kurum, departman;
};
} // namespace

TZiyaretForm::TZiyaretForm(Db& db, ZiyaretCalismaDurumu& durum, Mod mod, int ziyaretId, const QString& personelFiltresi,
                           QWidget* parent)
    : QDialog(parent), m_db(db), m_durum(durum), m_mod(mod), m_personelFiltresi(personelFiltresi) {
    setWindowTitle(QStringLiteral("Ziyaretçi Kayıt"));
    setObjectName(QStringLiteral("TZiyaretForm"));

    // Visitor fields.
    m_adi = metinKutusu(this, 30);
    m_kimlik = metinKutusu(this, 20);
    m_plaka = metinKutusu(this, 15);
    m_firma = metinKutusu(this, 30);
    m_telefon = metinKutusu(this, 15);
    m_sayi = new QSpinBox(this);
    m_sayi->setRange(0, 127);
    m_kartNo = new QLineEdit(this);
    m_kartNo->setReadOnly(true);
    m_kartSec = new QPushButton(QStringLiteral("  Kart Seç "), this);
    m_baslaTarih = new QDateEdit(this);
    m_baslaTarih->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    m_baslaTarih->setCalendarPopup(true);
    m_baslaSaat = saatKutusu(this);
    m_bitisTarih = bosOlabilenTarih(this);
    m_bitisSaat = saatKutusu(this);
    auto* ziyaretci = new QFormLayout;
    ziyaretci->addRow(QStringLiteral("Ziyaretçi Adı : "), m_adi);
    ziyaretci->addRow(QStringLiteral("Kimlik No : "), m_kimlik);
    ziyaretci->addRow(QStringLiteral("Plaka No : "), m_plaka);
    ziyaretci->addRow(QStringLiteral("Ziyaretçi Firma Adı : "), m_firma);
    ziyaretci->addRow(QStringLiteral("Telefon : "), m_telefon);
    ziyaretci->addRow(QStringLiteral("Ziyaretçi Sayısı : "), m_sayi);
    ziyaretci->addRow(QStringLiteral("Kart No : "), yanYana(this, m_kartNo, m_kartSec));
    ziyaretci->addRow(QStringLiteral("Ziyaret Başlangıcı : "), yanYana(this, m_baslaTarih, m_baslaSaat));
    ziyaretci->addRow(QStringLiteral("Ziyaret Bitişi : "), yanYana(this, m_bitisTarih, m_bitisSaat));

    // The visited person, narrowed by company and department.
    auto* edilen = new QGroupBox(QStringLiteral(" Ziyaret Edilen "), this);
    auto* ef = new QFormLayout(edilen);
    m_ziyaretFirma = new QComboBox(edilen);
    m_ziyaretDepartman = new QComboBox(edilen);
    m_personelAdi = new QComboBox(edilen);
    m_personelSoyadi = new QComboBox(edilen);
    ef->addRow(QStringLiteral("Firma Adı : "), m_ziyaretFirma);
    ef->addRow(QStringLiteral("Departman Adı : "), m_ziyaretDepartman);
    ef->addRow(QStringLiteral("Personel Adı : "), m_personelAdi);
    ef->addRow(QStringLiteral("Personel Soyadı : "), m_personelSoyadi);
    for (auto [kutu, sql] : {std::pair{m_ziyaretFirma, "select id, Adi from sirketler order by Adi"},
                             std::pair{m_ziyaretDepartman, "select id, Adi from departmanlar order by Adi"}}) {
        kutu->addItem(QString(), QVariant());
        QSqlQuery q = db.query();
        if (db.exec(q, QString::fromLatin1(sql)))
            while (q.next()) kutu->addItem(q.value(1).toString(), q.value(0));
    }

    m_aciklama = new QPlainTextEdit(this);
    m_aciklama->setFixedHeight(70);
    auto* sol = new QVBoxLayout;
    sol->addLayout(ziyaretci);
    sol->addWidget(edilen);
    sol->addWidget(new QLabel(QStringLiteral("Açıklama"), this));
    sol->addWidget(m_aciklama);

    // Terminals the card may pass.
    QSqlQuery cq = db.query();
    if (db.exec(cq, QStringLiteral("select CihazNo, Adi from access_cihazlar")))
        while (cq.next()) m_cihazAdlari.insert(cq.value(0).toInt(), cq.value(1).toString());
    m_cihazModel = new QStandardItemModel(0, 4, this);
    m_cihazModel->setHorizontalHeaderLabels(
        {QStringLiteral("Cihaz Adı"), QStringLiteral("İzin ver"), QStringLiteral("Başla"), QStringLiteral("Bitiş")});
    m_cihazGrid = new QTableView(this);
    gridHazirla(m_cihazGrid);
    m_cihazGrid->setModel(m_cihazModel);
    m_cihazGrid->setItemDelegateForColumn(KolonIzin, new CheckBoxDelegate(this));
    auto* saat = new SaatDelegesi(false, this);
    m_cihazGrid->setItemDelegateForColumn(KolonBasla, saat);
    m_cihazGrid->setItemDelegateForColumn(KolonBitis, saat);
    m_cihazGrid->setColumnWidth(KolonAd, 170);
    m_cihazGrid->setColumnWidth(KolonIzin, 60);
    m_cihazGrid->setColumnWidth(KolonBasla, 70);
    connect(m_cihazModel, &QStandardItemModel::itemChanged, this, [this] {
        if (!m_yukleniyor) degistir();
    });
    auto* tumuB = new QPushButton(QStringLiteral("Tümü"), this);
    auto* hicbiriB = new QPushButton(QStringLiteral("Hiçbiri"), this);
    auto* digerleriB = new QPushButton(QStringLiteral("Diğerleri"), this);
    connect(tumuB, &QPushButton::clicked, this, &TZiyaretForm::tumu);
    connect(hicbiriB, &QPushButton::clicked, this, &TZiyaretForm::hicbiri);
    connect(digerleriB, &QPushButton::clicked, this, &TZiyaretForm::digerleri);
    auto* cihazButonlari = new QHBoxLayout;
    cihazButonlari->addWidget(tumuB);
    cihazButonlari->addWidget(hicbiriB);
    cihazButonlari->addWidget(digerleriB);
    cihazButonlari->addStretch();
    auto* sag = new QVBoxLayout;
    sag->addWidget(m_cihazGrid);
    sag->addLayout(cihazButonlari);

    // Commands.
    m_nav = new RecordNavigator(this, RecordNavigator::Delete | RecordNavigator::Edit | RecordNavigator::Post |
                                          RecordNavigator::Cancel | RecordNavigator::Refresh);
    m_nav->setHandler(RecordNavigator::Delete, [this] { sil(); });
    m_nav->setHandler(RecordNavigator::Edit, [this] { m_adi->setFocus(); });
    m_nav->setHandler(RecordNavigator::Post, [this] { kaydet(); });
    m_nav->setHandler(RecordNavigator::Cancel, [this] { vazgec(); });
    m_nav->setHandler(RecordNavigator::Refresh, [this] { vazgec(); });
    m_cikis = new QPushButton(QStringLiteral("Çıkış Yap"), this);
    m_kartIade = new QCheckBox(QStringLiteral("Kart İade Edildi"), this);
    m_kartIade->setAutoFillBackground(true);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    connect(m_cikis, &QPushButton::clicked, this, &TZiyaretForm::cikisYap);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_kartSec, &QPushButton::clicked, this, &TZiyaretForm::kartSec);
    auto* alt = new QHBoxLayout;
    alt->addWidget(m_nav);
    alt->addStretch();
    alt->addWidget(m_kartIade);
    alt->addWidget(m_cikis);
    alt->addWidget(kapat);

    auto* orta = new QHBoxLayout;
    orta->addLayout(sol, 1);
    orta->addLayout(sag, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(orta);
    lay->addLayout(alt);
    resize(980, 560);

    // Every edit puts the visit in edit state.
    for (QLineEdit* e : {m_adi, m_kimlik, m_plaka, m_firma, m_telefon})
        connect(e, &QLineEdit::textEdited, this, [this] { degistir(); });
    connect(m_sayi, &QSpinBox::valueChanged, this, [this] { if (!m_yukleniyor) degistir(); });
    for (QDateEdit* e : {m_baslaTarih, m_bitisTarih})
        connect(e, &QDateEdit::dateChanged, this, [this] { if (!m_yukleniyor) degistir(); });
    for (QTimeEdit* e : {m_baslaSaat, m_bitisSaat})
        connect(e, &QTimeEdit::timeChanged, this, [this] { if (!m_yukleniyor) degistir(); });
    connect(m_aciklama, &QPlainTextEdit::textChanged, this, [this] { if (!m_yukleniyor) degistir(); });
    connect(m_kartIade, &QCheckBox::toggled, this, [this] { if (!m_yukleniyor) degistir(); });
    for (QComboBox* k : {m_ziyaretFirma, m_ziyaretDepartman})
        connect(k, &QComboBox::activated, this, [this] {
            topla();
            personelleriDoldur();
        });
    connect(m_personelAdi, &QComboBox::activated, this, [this](int i) {
        m_personelSoyadi->setCurrentIndex(m_personelSoyadi->findData(m_personelAdi->itemData(i)));
        degistir();
    });
    connect(m_personelSoyadi, &QComboBox::activated, this, [this](int i) {
        m_personelAdi->setCurrentIndex(m_personelAdi->findData(m_personelSoyadi->itemData(i)));
        degistir();
    });

    // Open the visit.
    QString hata;
    QList<ZiyaretCihazi> liste;
    if (mod == YeniZiyaret) {
        m_durum.hatirlananKart.clear();
        m_durum.ziyaretNo = -5;
        m_z = ZiyaretIslem::YeniZiyaret();
        hataYoksa(this, ZiyaretIslem::YeniCihazListesi(db, liste, &hata), hata);
    } else if (hataYoksa(this, ZiyaretIslem::Oku(db, ziyaretId, m_z, &hata), hata)) {
        m_durum.hatirlananKart = m_z.kartNo;
        m_durum.ziyaretNo = m_z.id;
        hataYoksa(this, ZiyaretIslem::CihazListesi(db, m_z.id, liste, &hata), hata);
    }
    goster();
    cihazlariGoster(liste);
    m_degisti = false;
    m_adi->setFocus();
}

void TZiyaretForm::goster() {
    m_yukleniyor = true;
    m_adi->setText(m_z.ziyaretciAdi);
    m_kimlik->setText(m_z.kimlikNo);
    m_plaka->setText(m_z.plakaNo);
    m_firma->setText(m_z.ziyaretciFirma);
    m_telefon->setText(m_z.telefon);
    m_sayi->setValue(m_z.ziyaretciSayisi);
    m_kartNo->setText(m_z.kartNo);
    m_baslaTarih->setDate(m_z.basla.date());
    m_baslaSaat->setTime(m_z.basla.time());
    m_bitisTarih->setDate(m_z.bitis.isValid() ? m_z.bitis.date() : m_bitisTarih->minimumDate());
    m_bitisSaat->setTime(m_z.bitis.isValid() ? m_z.bitis.time() : QTime(0, 0));
    m_aciklama->setPlainText(m_z.aciklama);
    m_kartIade->setChecked(m_z.kartIade == 1);
    personelleriDoldur();
    durumDugmeleri();
    m_yukleniyor = false;
}

void TZiyaretForm::topla() {
    m_z.ziyaretciAdi = m_adi->text();
    m_z.kimlikNo = m_kimlik->text();
    m_z.plakaNo = m_plaka->text();
    m_z.ziyaretciFirma = m_firma->text();
    m_z.telefon = m_telefon->text();
    m_z.ziyaretciSayisi = m_sayi->value();
    m_z.kartNo = m_kartNo->text();
    m_z.basla = QDateTime(m_baslaTarih->date(), m_baslaSaat->time());
    m_z.bitis = m_bitisTarih->date() > m_bitisTarih->minimumDate()
                    ? QDateTime(m_bitisTarih->date(), m_bitisSaat->time())
                    : QDateTime();
    m_z.aciklama = m_aciklama->toPlainText();
    m_z.kartIade = m_kartIade->isChecked() ? 1 : 0;
    if (m_personelAdi->currentIndex() >= 0) m_z.ziyaretEdilen = m_personelAdi->currentData().toInt();
}

void TZiyaretForm::personelleriDoldur() {
    const QVariant firma = m_ziyaretFirma->currentData();
    const QVariant departman = m_ziyaretDepartman->currentData();
    QString sql = QStringLiteral("select id, Adi, Soyadi, Kurum, Departman from personel");
    if (!m_personelFiltresi.isEmpty()) sql += QStringLiteral(" where ") + m_personelFiltresi;
    QSqlQuery q = m_db.query();
    QString hata;
    if (!hataYoksa(this, m_db.exec(q, sql, {}, &hata), hata)) return;
    QList<Kisi> kisiler;
    while (q.next()) {
        const Kisi k{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toInt(),
                     q.value(4).toInt()};
        const bool uygun = (!firma.isValid() || firma.toInt() == k.kurum) &&
                           (!departman.isValid() || departman.toInt() == k.departman);
        if (uygun || k.id == m_z.ziyaretEdilen) kisiler << k;
    }
    const QSignalBlocker b1(m_personelAdi), b2(m_personelSoyadi);
    m_personelAdi->clear();
    m_personelSoyadi->clear();
    std::sort(kisiler.begin(), kisiler.end(), [](const Kisi& a, const Kisi& b) {
        return QString::localeAwareCompare(a.adi + a.soyadi, b.adi + b.soyadi) < 0;
    });
    for (const Kisi& k : kisiler) m_personelAdi->addItem(k.adi + QStringLiteral("  ") + k.soyadi, k.id);
    std::sort(kisiler.begin(), kisiler.end(), [](const Kisi& a, const Kisi& b) {
        return QString::localeAwareCompare(a.soyadi + a.adi, b.soyadi + b.adi) < 0;
    });
    for (const Kisi& k : kisiler) m_personelSoyadi->addItem(k.soyadi + QStringLiteral("  ") + k.adi, k.id);
    m_personelAdi->setCurrentIndex(m_personelAdi->findData(m_z.ziyaretEdilen));
    m_personelSoyadi->setCurrentIndex(m_personelSoyadi->findData(m_z.ziyaretEdilen));
}

void TZiyaretForm::durumDugmeleri() {
    const bool yeni = m_z.id <= 0;
    const bool kapali = !yeni && m_z.cikisDurum != 0;
    m_kartSec->setEnabled(yeni || ZiyaretIslem::KartSecilebilir(m_z));
    m_cikis->setVisible(!yeni && !kapali);
    m_kartIade->setVisible(kapali);
    m_kartIade->setStyleSheet(m_kartIade->isChecked() ? QStringLiteral("QCheckBox { background: palette(highlight); }")
                                                      : QStringLiteral("QCheckBox { background: red; }"));
}

void TZiyaretForm::cihazlariGoster(const QList<ZiyaretCihazi>& liste) {
    m_yukleniyor = true;
    m_cihazModel->removeRows(0, m_cihazModel->rowCount());
    for (const ZiyaretCihazi& c : liste) {
        auto* ad = new QStandardItem(m_cihazAdlari.value(c.cihazNo));
        ad->setData(c.cihazNo, Qt::UserRole);
        ad->setEditable(false);
        auto* izin = new QStandardItem;
        izin->setData(c.izin, Qt::EditRole);
        auto* basla = new QStandardItem;
        basla->setData(c.basla.toString(QStringLiteral("HH:mm:ss")), Qt::EditRole);
        auto* bitis = new QStandardItem;
        bitis->setData(c.bitis.toString(QStringLiteral("HH:mm:ss")), Qt::EditRole);
        m_cihazModel->appendRow({ad, izin, basla, bitis});
    }
    m_yukleniyor = false;
}

QList<ZiyaretCihazi> TZiyaretForm::cihazlar() const {
    QList<ZiyaretCihazi> l;
    for (int r = 0; r < m_cihazModel->rowCount(); ++r) {
        ZiyaretCihazi c;
        c.cihazNo = m_cihazModel->item(r, KolonAd)->data(Qt::UserRole).toInt();
        c.izin = m_cihazModel->item(r, KolonIzin)->data(Qt::EditRole).toInt();
        c.basla = QTime::fromString(m_cihazModel->item(r, KolonBasla)->data(Qt::EditRole).toString(), QStringLiteral("HH:mm:ss"));
        c.bitis = QTime::fromString(m_cihazModel->item(r, KolonBitis)->data(Qt::EditRole).toString(), QStringLiteral("HH:mm:ss"));
        l << c;
    }
    return l;
}

bool TZiyaretForm::kaydet() {
    topla();
    QList<ZiyaretCihazi> liste = cihazlar();
    QString hata;
    const bool ok = ZiyaretIslem::Kaydet(m_db, m_durum, m_z, liste, &hata);
    if (!hataYoksa(this, ok, hata)) return false;
    m_mod = Duzenle;
    ZiyaretIslem::Oku(m_db, m_z.id, m_z);
    goster();
    cihazlariGoster(liste);
    m_degisti = false;
    return true;
}

void TZiyaretForm::vazgec() {
    QString hata;
    QList<ZiyaretCihazi> liste;
    if (m_z.id > 0) {
        if (!hataYoksa(this, ZiyaretIslem::Oku(m_db, m_z.id, m_z, &hata), hata)) return;
        ZiyaretIslem::CihazListesi(m_db, m_z.id, liste, &hata);
    } else {
        m_z = ZiyaretIslem::YeniZiyaret();
        ZiyaretIslem::YeniCihazListesi(m_db, liste, &hata);
    }
    goster();
    cihazlariGoster(liste);
    m_degisti = false;
}

bool TZiyaretForm::sil() {
    if (m_z.id <= 0) return false;
    if (!MessageBoxes::confirm(this, QStringLiteral("Bu ziyaret kaydını silmek istediğinizden emin misiniz? ")))
        return false;
    QString hata;
    if (!hataYoksa(this, ZiyaretIslem::Sil(m_db, m_z.id, &hata), hata)) return false;
    m_durum.ziyaretNo = -5;
    m_durum.hatirlananKart.clear();
    accept();
    return true;
}

void TZiyaretForm::cikisYap() {
    if (m_z.id <= 0) return;
    topla();
    Ziyaret kapali;
    QString hata;
    if (!hataYoksa(this, ZiyaretIslem::CikisYap(m_db, m_z.id, &kapali, &hata), hata)) return;
    // Only the exit columns change; other edits stay pending.
    m_z.cikisDurum = kapali.cikisDurum;
    m_z.kartIade = kapali.kartIade;
    m_z.bitis = kapali.bitis;
    const bool degisik = m_degisti;
    const QList<ZiyaretCihazi> liste = cihazlar();
    goster();
    cihazlariGoster(liste);
    m_degisti = degisik;
}

void TZiyaretForm::kartSec() {
    TKartSecimForm f(m_db, m_durum.hatirlananKart, this);
    f.exec();
    kartSecimiUygula(f.secilenKart());
}

void TZiyaretForm::kartSecimiUygula(const std::optional<QString>& secilen) {
    if (secilen) {
        m_kartNo->setText(*secilen);
        degistir();
    } else {
        m_kartNo->setText(m_durum.hatirlananKart);
    }
}

void TZiyaretForm::tumu() {
    QList<ZiyaretCihazi> l = cihazlar();
    ZiyaretIslem::HepsineIzin(l, 1);
    cihazlariGoster(l);
    degistir();
}

void TZiyaretForm::hicbiri() {
    QList<ZiyaretCihazi> l = cihazlar();
    ZiyaretIslem::HepsineIzin(l, 0);
    cihazlariGoster(l);
    degistir();
}

void TZiyaretForm::digerleri() {
    QList<ZiyaretCihazi> l = cihazlar();
    ZiyaretIslem::IzinleriTersle(l);
    cihazlariGoster(l);
    degistir();
}

void TZiyaretForm::done(int r) {
    // Closing by any means drops unsaved changes.
    QDialog::done(r);
}
