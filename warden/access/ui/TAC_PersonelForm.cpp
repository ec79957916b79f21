#include "TAC_PersonelForm.h"
#include "DetayKosulu.h"
#include "ElleHareket.h"

#include "AccessArayuz.h"
#include "Ayarlar.h"
#include "CheckBoxDelegate.h"
#include "Clock.h"
#include "GirisDurumu.h"
#include "GridFilterProxy.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "OzelIzin.h"
#include "RecordNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QInputDialog>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// A movement date drawn as the date followed by its Turkish weekday.
class HareketTarihDelegesi : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const QDate d = i.data(Qt::EditRole).toDate();
        if (!d.isValid()) {
            QStyledItemDelegate::paint(p, o, i);
            return;
        }
        const bool secili = o.state & QStyle::State_Selected;
        p->fillRect(o.rect, secili ? o.palette.highlight() : o.palette.base());
        p->setPen(secili ? o.palette.highlightedText().color() : o.palette.text().color());
        p->drawText(o.rect.adjusted(2, 2, -2, 0), Qt::AlignLeft | Qt::AlignTop, AccessMetin::TarihGunMetni(d));
    }
    QString displayText(const QVariant& v, const QLocale&) const override {
        return AccessMetin::TarihGunMetni(v.toDate());
    }
};

// A movement time; rows entered by hand are drawn in black, also when highlighted.
class ElleSaatDelegesi : public SaatDelegesi {
public:
    ElleSaatDelegesi(bool saniye, int elleKolonu, QObject* parent) : SaatDelegesi(saniye, parent), m_elle(elleKolonu) {}
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        SaatDelegesi::initStyleOption(o, i);
        if (i.sibling(i.row(), m_elle).data(Qt::EditRole).toInt() > 0) {
            o->palette.setColor(QPalette::Text, Qt::black);
            o->palette.setColor(QPalette::HighlightedText, Qt::black);
            o->font.setBold(true);
        }
    }

private:
    int m_elle;
};

QLineEdit* metin(QWidget* parent, SatirBaglayici* b, const char* alan) {
    auto* e = new QLineEdit(parent);
    b->bagla(e, QString::fromLatin1(alan));
    return e;
}

QComboBox* secim(QWidget* parent, SatirBaglayici* b, const char* alan, Db& db, const char* tablo) {
    auto* k = new QComboBox(parent);
    auto* kaynak = new CanliTablo(db, QString::fromLatin1(tablo), k);
    kaynak->setSort(kaynak->fieldIndex(QStringLiteral("id")), Qt::AscendingOrder);
    kaynak->select();
    secimDoldur(k, kaynak, QStringLiteral("id"), QStringLiteral("Adi"));
    b->bagla(k, QString::fromLatin1(alan));
    return k;
}

QComboBox* kodSecimi(QWidget* parent, SatirBaglayici* b, const char* alan, const KodMetinleri& metinler) {
    auto* k = new QComboBox(parent);
    k->addItem(QString(), QVariant());
    for (const auto& m : metinler) k->addItem(m.second, m.first);
    b->bagla(k, QString::fromLatin1(alan));
    return k;
}

QSpinBox* sayi(QWidget* parent, SatirBaglayici* b, const char* alan) {
    auto* s = new QSpinBox(parent);
    s->setRange(0, 999);
    b->bagla(s, QString::fromLatin1(alan));
    return s;
}

QDateEdit* tarih(QWidget* parent, SatirBaglayici* b, const char* alan) {
    QDateEdit* e = bosOlabilenTarih(parent);
    b->bagla(e, QString::fromLatin1(alan));
    return e;
}

} // namespace

TAC_PersonelForm::TAC_PersonelForm(Db& db, const PersonelErisimi& erisim, bool tumPersonel, int zamanSaniye,
                                   QWidget* parent)
    : QDialog(parent), m_db(db), m_erisim(erisim) {
    setWindowTitle(QStringLiteral("Personel İşlemleri"));
    setObjectName(QStringLiteral("TAC_PersonelForm"));
    m_cihazlar = new CanliTablo(db, QStringLiteral("access_cihazlar"), this);
    m_cihazlar->ac(this);
    m_kapilar = new CanliTablo(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->ac(this);

    // The permitted personnel list.
    m_personel = new CanliTablo(db, QStringLiteral("personel"), this);
    m_personel->setFilter(erisim.personelKosulu());
    m_personel->setSort(m_personel->fieldIndex(QStringLiteral("KartNo")), Qt::AscendingOrder);
    m_personel->ac(this);
    m_proxy = new GridFilterProxy(this);
    m_proxy->setSourceModel(m_personel);
    m_grid = new QTableView(this);
    gridHazirla(m_grid, true);
    m_grid->setModel(m_proxy);
    kolonlariAyarla(m_grid, m_proxy,
                    {{"KartNo", QStringLiteral("Kart No"), 90}, {"Adi", QStringLiteral("Adı"), 130},
                     {"Soyadi", QStringLiteral("Soyadı"), 130}});
    m_baglayici = new SatirBaglayici(m_personel, this);
    m_ozlukBaglayici = new SatirBaglayici(m_personel, this);

    m_arama = new QLineEdit(this);
    m_gizle = new QCheckBox(QStringLiteral(" İşten Ayrılanları Gösterme"), this);
    m_gizle->setChecked(!tumPersonel);
    auto* filtrele = new QPushButton(QStringLiteral("Filtrele"), this);
    m_nav = new RecordNavigator(this);
    // The list is shown through its filter, so the focus is kept here rather than by the navigator.
    m_nav->attach(m_personel, nullptr);
    m_nav->setHandler(RecordNavigator::Insert, [this] { personelEkle(); });
    m_nav->setHandler(RecordNavigator::Delete, [this] { personelSil(); });
    m_nav->setHandler(RecordNavigator::Post, [this] { yeniPersonelKaydet(); });
    connect(m_nav, &RecordNavigator::acted, this, [this](RecordNavigator::Button b) {
        if (b == RecordNavigator::Cancel || b == RecordNavigator::Refresh) m_ekleniyor = false;
    });
    connect(m_arama, &QLineEdit::textChanged, this, &TAC_PersonelForm::listeyiFiltrele);
    connect(m_gizle, &QCheckBox::toggled, this, [this](bool gizle) {
        AyarDosyasi ayarlar;
        ayarlar.yaz(Ayar::TumPersonel, !gizle);
        listeyiFiltrele();
    });
    connect(filtrele, &QPushButton::clicked, this, [this] {
        // Free filtering: narrow the list by any text of the visible columns.
        bool tamam = false;
        const QString t = QInputDialog::getText(this, QStringLiteral("Filtrele"), QStringLiteral("Aranan metin :"),
                                                QLineEdit::Normal, QString(), &tamam);
        if (!tamam) return;
        listeyiFiltrele();
        if (t.isEmpty()) return;
        FilterGroup g;
        for (const char* alan : {"KartNo", "KartNo2", "SicilNo", "Adi", "Soyadi"})
            g << FilterCondition{m_proxy->columnOf(QString::fromLatin1(alan)), FilterCondition::Like,
                                 QLatin1Char('%') + t + QLatin1Char('%')};
        m_proxy->addGroup(g);
        m_proxy->setActive(true);
    });

    auto* ust = new QHBoxLayout;
    ust->addWidget(new QLabel(QStringLiteral("    Personel Ara :"), this));
    ust->addWidget(m_arama, 1);
    ust->addWidget(m_gizle);
    ust->addWidget(filtrele);
    auto* solPanel = new QWidget(this);
    auto* sol = new QVBoxLayout(solPanel);
    sol->setContentsMargins(0, 0, 0, 0);
    sol->addWidget(m_nav);
    sol->addWidget(m_grid);

    m_sayfalar = new QTabWidget(this);
    m_sayfalar->addTab(bilgiSayfasi(), QStringLiteral("Personel Bilgileri "));
    m_sayfalar->addTab(hareketSayfasi(zamanSaniye == 1), QStringLiteral("Hareketler"));
    m_sayfalar->addTab(izinSayfasi(), QStringLiteral("Özel İzinler"));
    m_sayfalar->addTab(ozlukSayfasi(), QStringLiteral("Özlük Bilgileri"));

    auto* bolucu = new QSplitter(this);
    bolucu->addWidget(solPanel);
    bolucu->addWidget(m_sayfalar);
    bolucu->setStretchFactor(1, 1);
    bolucu->setSizes({380, 700});
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(ust);
    lay->addWidget(bolucu);
    resize(1150, 640);

    odakKoru(m_grid, m_personel);
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { odakDegisti(); });
    connect(m_personel, &QAbstractItemModel::modelReset, this, [this] { odakDegisti(); });
    listeyiFiltrele();
    ilkSatiraGit(m_grid);
    odakDegisti();
}

QWidget* TAC_PersonelForm::bilgiSayfasi() {
    auto* w = new QWidget(this);
    auto* f = new QFormLayout;
    m_kartNo = metin(w, m_baglayici, "KartNo");
    f->addRow(QStringLiteral("   Kart No :"), m_kartNo);
    f->addRow(QStringLiteral("   Diğer Kart No :"), metin(w, m_baglayici, "KartNo2"));
    f->addRow(QStringLiteral("   Sicili No :"), metin(w, m_baglayici, "SicilNo"));
    f->addRow(QStringLiteral("   Adı :"), metin(w, m_baglayici, "Adi"));
    f->addRow(QStringLiteral("   Soyadi :"), metin(w, m_baglayici, "Soyadi"));
    f->addRow(QStringLiteral("   Ünvanı :"), metin(w, m_baglayici, "Unvani"));
    f->addRow(QStringLiteral("   İşe Giriş Tarihi :"), tarih(w, m_baglayici, "GirisTarihi"));
    f->addRow(QStringLiteral("   İşten Ayrılma Tarihi :"), tarih(w, m_baglayici, "CikisTarihi"));
    f->addRow(QStringLiteral("   Kurum :"), secim(w, m_baglayici, "Kurum", m_db, "sirketler"));
    f->addRow(QStringLiteral("   Departman :"), secim(w, m_baglayici, "Departman", m_db, "departmanlar"));
    f->addRow(QStringLiteral("   Bölüm :"), secim(w, m_baglayici, "Bolum", m_db, "bolumler"));
    const char* const kodAlanlari[] = {"AltBolum1", "AltBolum2", "AltBolum3"};
    const char* const kodTablolari[] = {"digerkod1", "digerkod2", "digerkod3"};
    for (int i = 0; i < 3; ++i)
        f->addRow(QStringLiteral("   ") + WardenOturum::digerKodBasligi(i + 1) + QStringLiteral(" :"),
                  secim(w, m_baglayici, kodAlanlari[i], m_db, kodTablolari[i]));
    QComboBox* hesap = new QComboBox(w);
    auto* hesapKaynak = new CanliTablo(m_db, QStringLiteral("puantajgruplari"), hesap);
    hesapKaynak->select();
    secimDoldur(hesap, hesapKaynak, QStringLiteral("id"), QStringLiteral("GrupAdi"));
    m_baglayici->bagla(hesap, QStringLiteral("HesapGrupKodu"));
    hesap->setVisible(false);

    m_resim = new QLabel(w);
    m_resim->setFixedSize(180, 220);
    m_resim->setFrameShape(QFrame::Box);
    m_resim->setAlignment(Qt::AlignCenter);
    auto* resimButon = new QPushButton(QStringLiteral("Resim Ekle"), w);
    m_resimButonu = resimButon;
    connect(resimButon, &QPushButton::clicked, this, &TAC_PersonelForm::resimSec);
    auto* resimKutu = new QVBoxLayout;
    resimKutu->addWidget(m_resim);
    resimKutu->addWidget(resimButon);
    resimKutu->addStretch();
    auto* l = new QHBoxLayout(w);
    l->addLayout(f, 1);
    l->addLayout(resimKutu);
    return w;
}

QWidget* TAC_PersonelForm::hareketSayfasi(bool saniye) {
    auto* w = new QWidget(this);
    m_hareketler = new CanliTablo(m_db, QStringLiteral("access_hareketler"), this);
    m_hareketler->setSiralama(QStringLiteral("Tarih desc, Saat desc"));
    m_hareketGrid = new QTableView(w);
    gridHazirla(m_hareketGrid);
    m_hareketGrid->setModel(m_hareketler);
    kolonlariAyarla(m_hareketGrid, m_hareketler,
                    {{"Tarih", QStringLiteral("Tarih"), 140},
                     {"Saat", QStringLiteral("Saat"), 55},
                     {"GirisIzin", QStringLiteral("Durum"), 90},
                     {"CihazID", QStringLiteral("Cihaz"), 115},
                     {"KapiID", QStringLiteral("Kapı"), 90},
                     {"GirisCikisDurum", QStringLiteral("Gir/Çık"), 55},
                     {"Mesaj", QStringLiteral("Açıklama"), 150}});
    m_hareketler->setHeaderData(m_hareketler->fieldIndex(QStringLiteral("ElleGiris")), Qt::Horizontal,
                                QStringLiteral("EM"));
    delegeAta(m_hareketGrid, "Tarih", new HareketTarihDelegesi(w));
    delegeAta(m_hareketGrid, "Saat", new ElleSaatDelegesi(saniye, m_hareketler->fieldIndex(QStringLiteral("ElleGiris")), w));
    delegeAta(m_hareketGrid, "GirisIzin", kodDelegesi(w, AccessMetin::GirisIzin()));
    delegeAta(m_hareketGrid, "CihazID", aramaDelegesi(w, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    delegeAta(m_hareketGrid, "KapiID", aramaDelegesi(w, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    delegeAta(m_hareketGrid, "GirisCikisDurum", kodDelegesi(w, AccessMetin::GirisCikis()));
    delegeAta(m_hareketGrid, "Mesaj", kodDelegesi(w, AccessMetin::SonucMesaji()));
    m_hareketNav = new RecordNavigator(w);
    m_hareketNav->attach(m_hareketler, m_hareketGrid);
    odakKoru(m_hareketGrid, m_hareketler);
    auto* l = new QVBoxLayout(w);
    l->addWidget(m_hareketNav);
    l->addWidget(m_hareketGrid);
    return w;
}

QWidget* TAC_PersonelForm::izinSayfasi() {
    auto* w = new QWidget(this);
    m_izinler = new CanliTablo(m_db, QStringLiteral("access_ozel_izinler"), this);
    m_izinler->setSiralama(QStringLiteral("Tarihinden desc, Tarihine, BaslaSaat, BitisSaat"));
    m_izinler->setDogrulayici([](const QSqlRecord& r, bool) {
        return OzelIzinEksigi(r.value(QStringLiteral("Tarihinden")), r.value(QStringLiteral("Tarihine")),
                              r.value(QStringLiteral("CihazId")));
    });
    m_izinGrid = new QTableView(w);
    gridHazirla(m_izinGrid);
    m_izinGrid->setModel(m_izinler);
    kolonlariAyarla(m_izinGrid, m_izinler,
                    {{"Tarihinden", QStringLiteral("Tarihinden"), 80},
                     {"Tarihine", QStringLiteral("Tarihine"), 75},
                     {"BaslaSaat", QStringLiteral("Başla"), 50},
                     {"BitisSaat", QStringLiteral("Bitiş"), 50},
                     {"CihazId", QStringLiteral("Cihaz"), 110},
                     {"Adet", QStringLiteral("Adet"), 45}});
    for (auto [alan, baslik] : {std::pair{"ParmakYetki", "Parmak izi"}, std::pair{"Kartyetki", "Kart"},
                                std::pair{"Sifreyetki", "Şifre"}})
        m_izinler->setHeaderData(m_izinler->fieldIndex(QString::fromLatin1(alan)), Qt::Horizontal,
                                 QString::fromUtf8(baslik));
    auto* tarihD = new TarihDelegesi(w);
    auto* saatD = new SaatDelegesi(false, w);
    delegeAta(m_izinGrid, "Tarihinden", tarihD);
    delegeAta(m_izinGrid, "Tarihine", tarihD);
    delegeAta(m_izinGrid, "BaslaSaat", saatD);
    delegeAta(m_izinGrid, "BitisSaat", saatD);
    delegeAta(m_izinGrid, "CihazId", aramaDelegesi(w, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    m_izinNav = new RecordNavigator(w);
    m_izinNav->attach(m_izinler, m_izinGrid);
    odakKoru(m_izinGrid, m_izinler);

    m_izinBaglayici = new SatirBaglayici(m_izinler, this);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Tarihinden :"), tarih(w, m_izinBaglayici, "Tarihinden"));
    f->addRow(QStringLiteral("Tarihine :"), tarih(w, m_izinBaglayici, "Tarihine"));
    for (auto [alan, baslik] : {std::pair{"BaslaSaat", "İzin başlangıç saati :"},
                                std::pair{"BitisSaat", "İzin bitiş saati :"}}) {
        auto* e = new QTimeEdit(w);
        e->setDisplayFormat(QStringLiteral("HH:mm"));
        m_izinBaglayici->bagla(e, QString::fromLatin1(alan));
        f->addRow(QString::fromUtf8(baslik), e);
    }
    auto* cihaz = new QComboBox(w);
    secimDoldur(cihaz, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi"));
    m_izinBaglayici->bagla(cihaz, QStringLiteral("CihazId"));
    f->addRow(QStringLiteral("Cihaz :"), cihaz);
    auto* adet = new QSpinBox(w);
    adet->setRange(0, 127);
    adet->setGroupSeparatorShown(true);
    m_izinBaglayici->bagla(adet, QStringLiteral("Adet"));
    f->addRow(QStringLiteral("Adet :"), adet);
    for (auto [alan, baslik] : {std::pair{"ParmakYetki", " Parmak izi"}, std::pair{"Kartyetki", " Kart"},
                                std::pair{"Sifreyetki", " Şifre"}}) {
        auto* k = new QCheckBox(QString::fromUtf8(baslik), w);
        m_izinBaglayici->bagla(k, QString::fromLatin1(alan));
        f->addRow(k);
    }
    connect(m_izinGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& i) { m_izinBaglayici->satiraGit(i.row()); });
    connect(m_izinler, &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int ilk) { m_izinBaglayici->satiraGit(ilk); });

    auto* sol = new QVBoxLayout;
    sol->addWidget(m_izinNav);
    sol->addWidget(m_izinGrid);
    auto* l = new QHBoxLayout(w);
    l->addLayout(sol, 1);
    l->addLayout(f);
    return w;
}

QWidget* TAC_PersonelForm::ozlukSayfasi() {
    auto* w = new QWidget(this);
    auto* sol = new QFormLayout;
    auto* sag = new QFormLayout;
    const std::pair<const char*, const char*> metinler[] = {
        {"   TC Kimlik No :", "TCKimlikNo"}, {"   Vergi No :", "VergiNo"},       {"   Vergi Dairesi :", "VergiDairesi"},
        {"   Baba Adi :", "BabaAdi"},        {"   Ana Adi :", "AnaAdi"},         {"   Sigorta No :", "SigortaNo"},
    };
    for (const auto& [baslik, alan] : metinler) sol->addRow(QString::fromUtf8(baslik), metin(w, m_ozlukBaglayici, alan));
    sol->addRow(QStringLiteral("   Doğum Tarihi :"), tarih(w, m_ozlukBaglayici, "DogumTarihi"));
    sol->addRow(QStringLiteral("   Doğum Yeri :"), metin(w, m_ozlukBaglayici, "DogumYeri"));
    sol->addRow(QStringLiteral("   Telefon No :"), metin(w, m_ozlukBaglayici, "TelefonNo"));
    sol->addRow(QStringLiteral("   Cep Telefon No :"), metin(w, m_ozlukBaglayici, "CepTelNo"));
    sol->addRow(QStringLiteral("   Faks No :"), metin(w, m_ozlukBaglayici, "FaxNo"));
    sol->addRow(QStringLiteral("   EMail Adresi :"), metin(w, m_ozlukBaglayici, "EMailAdresi"));
    auto* adres = new QPlainTextEdit(w);
    adres->setFixedHeight(60);
    m_ozlukBaglayici->bagla(adres, QStringLiteral("Adresi"));
    sag->addRow(QStringLiteral("   Adresi :"), adres);
    sag->addRow(QStringLiteral("   İl :"), metin(w, m_ozlukBaglayici, "Adres_IL"));
    sag->addRow(QStringLiteral("   İlçe :"), metin(w, m_ozlukBaglayici, "Adres_ILCE"));
    sag->addRow(QStringLiteral("   Cinsiyeti :"), kodSecimi(w, m_ozlukBaglayici, "Cinsiyeti", AccessMetin::Cinsiyet()));
    sag->addRow(QStringLiteral("   Medeni Durumu :"),
                kodSecimi(w, m_ozlukBaglayici, "MedeniDurumu", AccessMetin::MedeniDurum()));
    sag->addRow(QStringLiteral("   Çocuk Sayısı :"), sayi(w, m_ozlukBaglayici, "CocukSayisi"));
    auto* baslik = new QLabel(QStringLiteral("Bakmakla Mükellef Olduğu Kişiler"), w);
    baslik->setStyleSheet(QStringLiteral("font-weight: bold"));
    sag->addRow(baslik);
    sag->addRow(QStringLiteral("   Diğer (Ebeveyn vs.) :"), sayi(w, m_ozlukBaglayici, "BakimiGerekliKisiSayisi"));
    sag->addRow(QStringLiteral("   Öğrenim Durumu :"),
                kodSecimi(w, m_ozlukBaglayici, "OgrenimDurumu", AccessMetin::OgrenimDurumu()));
    auto* l = new QHBoxLayout(w);
    for (QFormLayout* f : {sol, sag}) {
        auto* sutun = new QVBoxLayout;
        sutun->addLayout(f);
        sutun->addStretch();
        l->addLayout(sutun, 1);
    }
    return w;
}

int TAC_PersonelForm::odaktakiPersonel() const {
    const int satir = gecerliSatir(m_grid);
    return satir >= 0 ? m_personel->deger(satir, QStringLiteral("id")).toInt() : 0;
}

bool TAC_PersonelForm::odaktakiIzin(const QString& seviye) const {
    if (m_erisim.tumGruplar()) return true;
    const int satir = gecerliSatir(m_grid);
    if (satir < 0) return false;
    return m_erisim.izinVar(m_personel->deger(satir, m_erisim.grupKolonu()).toInt(), seviye);
}

// What the user may do follows the level row of the focused person's group.
void TAC_PersonelForm::yetkileriUygula() {
    const bool degistir = odaktakiIzin(QStringLiteral("PersonelMudahale"));
    const bool hareketGor = odaktakiIzin(QStringLiteral("HareketGor"));
    const bool hareketDegistir = hareketGor && odaktakiIzin(QStringLiteral("HareketMudahale"));
    const bool ozlukGor = odaktakiIzin(QStringLiteral("OzlukGor"));
    const bool ozlukDegistir = ozlukGor && odaktakiIzin(QStringLiteral("OzlukMudahale"));
    m_baglayici->setSaltOkunur(!degistir);
    m_ozlukBaglayici->setSaltOkunur(!ozlukDegistir);
    m_resimButonu->setEnabled(degistir);
    const bool ekleyebilir = m_erisim.tumGruplar() || !m_erisim.gruplar(QStringLiteral("PersonelEkle")).isEmpty();
    m_nav->button(RecordNavigator::Insert)->setEnabled(ekleyebilir);
    m_nav->button(RecordNavigator::Delete)->setEnabled(odaktakiIzin(QStringLiteral("PersonelSil")));
    for (auto b : {RecordNavigator::Edit, RecordNavigator::Post, RecordNavigator::Cancel})
        m_nav->button(b)->setEnabled(degistir || ekleyebilir);
    m_sayfalar->setTabEnabled(1, hareketGor);
    m_sayfalar->setTabEnabled(2, hareketGor);
    m_sayfalar->setTabEnabled(3, ozlukGor);
    for (RecordNavigator* n : {m_hareketNav, m_izinNav})
        for (auto b : {RecordNavigator::Insert, RecordNavigator::Delete, RecordNavigator::Edit, RecordNavigator::Post,
                       RecordNavigator::Cancel})
            n->button(b)->setEnabled(hareketDegistir);
    for (QTableView* g : {m_hareketGrid, m_izinGrid}) gridHazirla(g, !hareketDegistir);
    m_izinBaglayici->setSaltOkunur(!hareketDegistir);
}

void TAC_PersonelForm::odakDegisti() {
    const int satir = gecerliSatir(m_grid);
    m_baglayici->satiraGit(satir);
    m_ozlukBaglayici->satiraGit(odaktakiIzin(QStringLiteral("OzlukGor")) ? satir : -1);
    resmiGoster();
    for (RecordNavigator* n : {m_hareketNav, m_izinNav})
        if (n) n->postRecord();
    const int kisi = odaktakiPersonel();
    m_hareketler->setSabitDegerler(ElleHareketDegerleri(kisi, Clock::current().now()));
    // Movements and special permissions of a person whose group may not see them are not read.
    const int gorunen = odaktakiIzin(QStringLiteral("HareketGor")) ? kisi : -1;
    m_hareketler->setFilter(DetayKosulu({{"PersonelID", gorunen}}));
    m_hareketler->ac(this);
    m_izinler->setSabitDegerler({{QStringLiteral("PersonelID"), kisi}});
    m_izinler->setFilter(DetayKosulu({{"PersonelID", gorunen}}));
    m_izinler->ac(this);
    ilkSatiraGit(m_izinGrid);
    m_izinBaglayici->satiraGit(m_izinGrid->currentIndex().row());
    m_hareketNav->setEnabled(kisi > 0);
    m_izinNav->setEnabled(kisi > 0);
    yetkileriUygula();
}

void TAC_PersonelForm::listeyiFiltrele() {
    filtreUygula(m_proxy, PersonelFiltresi(m_arama->text(), m_gizle->isChecked(), Clock::current().now().date()));
    if (!m_grid->currentIndex().isValid()) ilkSatiraGit(m_grid);
    odakDegisti();
}

void TAC_PersonelForm::personelEkle() {
    if (!m_nav->button(RecordNavigator::Insert)->isEnabled()) return;
    if (!yeniPersonelKaydet()) return;
    m_sayfalar->setCurrentIndex(0);
    // The editors take the new row; the list keeps its focus until the row is posted, so that
    // leaving it does not write an empty person first.
    if (!hataYoksa(this, m_personel->insertRow(m_personel->rowCount()), m_personel->lastError().text())) return;
    m_ekleniyor = true;
    m_baglayici->setSaltOkunur(false);
    m_baglayici->satiraGit(m_personel->rowCount() - 1);
    m_kartNo->setFocus();
}

// Post of the personnel navigator: a new person must land in a group the user may add to, or the
// person would be written where the user has no right (and vanish from the list).
bool TAC_PersonelForm::yeniPersonelKaydet() {
    if (m_ekleniyor && !m_erisim.tumGruplar()) {
        const int grup = m_personel->deger(m_personel->rowCount() - 1, m_erisim.grupKolonu()).toInt();
        if (!m_erisim.izinVar(grup, QStringLiteral("PersonelEkle"))) {
            MessageBoxes::showError(this, QStringLiteral("Bu gruba personel ekleme yetkiniz yok."));
            return false;
        }
    }
    if (!m_nav->postRecord()) return false;
    m_ekleniyor = false;
    return true;
}

bool TAC_PersonelForm::personelSil() {
    if (gecerliSatir(m_grid) < 0 || !odaktakiIzin(QStringLiteral("PersonelSil"))) return false;
    if (!MessageBoxes::confirm(this, QStringLiteral("Bu personeli silmek istediğinizen emin misiniz?"))) return false;
    const int satir = gecerliSatir(m_grid);
    if (!hataYoksa(this, m_personel->removeRow(satir), m_personel->lastError().text())) return false;
    return m_personel->ac(this);
}

void TAC_PersonelForm::resimSec() {
    const QString dosya = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                       QStringLiteral("Jpeg Resim Dosyaları (*.jpg)"));
    if (!dosya.isEmpty()) resimYukle(dosya);
}

bool TAC_PersonelForm::resimYukle(const QString& dosya) {
    const int satir = gecerliSatir(m_grid);
    if (satir < 0 || !odaktakiIzin(QStringLiteral("PersonelMudahale"))) return false;
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) return hataYoksa(this, false, f.errorString());
    const QByteArray veri = f.readAll();
    QImage kontrol;
    if (!kontrol.loadFromData(veri, "JPEG"))
        return hataYoksa(this, false, QStringLiteral("%1: JPEG resim dosyası değil.").arg(dosya));
    m_personel->setData(m_personel->index(satir, m_personel->fieldIndex(QStringLiteral("Resim"))), veri);
    const bool ok = m_nav->postRecord();
    resmiGoster();
    return ok;
}

void TAC_PersonelForm::resmiGoster() {
    const QByteArray veri = m_personel->deger(gecerliSatir(m_grid), QStringLiteral("Resim")).toByteArray();
    QPixmap p;
    if (!veri.isEmpty() && p.loadFromData(veri, "JPEG"))
        m_resim->setPixmap(p.scaled(m_resim->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        m_resim->clear();
}

void TAC_PersonelForm::done(int r) {
    for (RecordNavigator* n : {m_nav, m_hareketNav, m_izinNav}) n->postRecord();
    QDialog::done(r);
}
