/*
 * A personnel dialog. On the left is a filtered, permitted list of the personnel table. On the
 * right are tabs for details, movements, special permissions and the personal file. Construction
 * order matters: the search bar makes the widgets the list connects to, the list makes the model
 * and view the detail binder follows, and the device and door tables are read first for the
 * lookups. Every focus change or model reset runs odakDegisti. It rebinds the personal file, shows
 * the picture, settles pending detail rows, refilters movements and permissions to the person, and
 * then yetkileriUygula enables each part by the person's group rights.
 */
#include "TAC_PersonelForm.h"

#include "AccessMetinleri.h"
#include "Ayarlar.h"
#include "Clock.h"
#include "DataGrid.h"
#include "DateTimeDelegate.h"
#include "DetayKosulu.h"
#include "ElleHareket.h"
#include "GirisDurumu.h"
#include "GrupTurleri.h"
#include "GridFilterProxy.h"
#include "AccessFiltreleri.h"
#include "KuralliTablo.h"
#include "LookupComboBox.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ModelChain.h"
#include "OzelIzin.h"
#include "RecordNavigator.h"
#include "RowBinder.h"
#include "SecimListesi.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QFile>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QImage>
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
#include <QSqlRecord>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Tab indexes in the order the constructor adds the pages. yetkileriUygula uses them to enable
// tabs and fall back to the details page.
enum Sayfa { BilgiSayfasi, HareketSayfasi, IzinSayfasi, OzlukSayfasi };

// A movement date drawn as the date followed by its Turkish weekday.
class HareketTarihDelegesi : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // An invalid or empty date is drawn by the base delegate. Otherwise the cell is filled with
    // the highlight or base brush and the date and weekday text is drawn, inset 2 pixels and
    // top-aligned.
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
    // Gives the same text as the painted cell, so text taken from the delegate matches what is
    // drawn.
    QString displayText(const QVariant& v, const QLocale&) const override {
        return AccessMetin::TarihGunMetni(v.toDate());
    }
};

// A movement time; rows entered by hand are drawn in black, also when highlighted.
class ElleSaatDelegesi : public DateTimeDelegate {
public:
    // saniye picks a time format with or without seconds. elleKolonu is the column of the
    // hand-entry field in the same model.
    ElleSaatDelegesi(bool saniye, int elleKolonu, QObject* parent)
        : DateTimeDelegate(saniye ? TimeSeconds : Time, parent), m_elle(elleKolonu) {}
    void initStyleOption(QStyleOptionViewItem* o, const QModelIndex& i) const override {
        DateTimeDelegate::initStyleOption(o, i);
        // Any hand-entry value above 0 marks the row; a null reads as 0 through toInt. For
        // example, ElleGiris 1 draws the time bold and black, even highlighted, while 0 keeps the
        // default colours.
        if (i.sibling(i.row(), m_elle).data(Qt::EditRole).toInt() > 0) {
            o->palette.setColor(QPalette::Text, Qt::black);
            o->palette.setColor(QPalette::HighlightedText, Qt::black);
            o->font.setBold(true);
        }
    }

private:
    int m_elle;
};

// Editors of a page, each bound to a field of the focused row.
class Editorler {
public:
    // Each maker creates its editor on the page and binds it by field name. Loading from and
    // writing to the row is left to the RowBinder.
    Editorler(QWidget* sayfa, RowBinder* b) : m_sayfa(sayfa), m_b(b) {}
    QLineEdit* metin(const char* alan) {
        auto* e = new QLineEdit(m_sayfa);
        m_b->bind(e, QString::fromLatin1(alan));
        return e;
    }
    QDateEdit* tarih(const char* alan) {
        QDateEdit* e = emptyableDateEdit(m_sayfa);
        m_b->bind(e, QString::fromLatin1(alan));
        return e;
    }
    // The spin range is 0 to enFazla, 999 unless given.
    QSpinBox* sayi(const char* alan, int enFazla = 999) {
        auto* s = new QSpinBox(m_sayfa);
        s->setRange(0, enFazla);
        m_b->bind(s, QString::fromLatin1(alan));
        return s;
    }
    // The code box starts with an empty choice followed by the code texts, and stores the code.
    QComboBox* kod(const char* alan, const KodMetinleri& metinler) {
        auto* k = new QComboBox(m_sayfa);
        secimleriDoldur(k, metinler);
        m_b->bind(k, QString::fromLatin1(alan));
        return k;
    }
    // A choice of the rows of a table by name, storing the id.
    LookupComboBox* secim(const char* alan, Db& db, const char* tablo, const char* adAlani = "Adi") {
        // The box owns its own source model, read once here, so its choices reflect the table at
        // the time the page is built.
        auto* k = new LookupComboBox(m_sayfa);
        auto* kaynak = new LiveTableModel(db, QString::fromLatin1(tablo), k);
        kaynak->reread(m_sayfa);
        secimleriDoldur(k, kaynak, QStringLiteral("id"), QString::fromLatin1(adAlani));
        m_b->bind(k, QString::fromLatin1(alan));
        return k;
    }

private:
    QWidget* m_sayfa;
    RowBinder* m_b;
};

} // namespace

TAC_PersonelForm::TAC_PersonelForm(Db& db, const PersonelErisimi& erisim, bool tumPersonel, int zamanSaniye,
                                   QWidget* parent)
    : QDialog(parent), m_db(db), m_erisim(erisim) {
    setWindowTitle(QStringLiteral("Personel İşlemleri"));
    setObjectName(QStringLiteral("TAC_PersonelForm"));
    // The device and door tables are read before the pages are built, because the movement and
    // permission lookups and the device choice box read from them.
    m_cihazlar = new LiveTableModel(db, QStringLiteral("access_cihazlar"), this);
    m_cihazlar->reread(this);
    m_kapilar = new LiveTableModel(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->reread(this);

    // Creates m_arama, m_gizle and m_filtrele, which the next steps use; listeBolumu connects to
    // m_filtrele.
    auto* ust = aramaBolumu();
    // Set before the toggled connection below, so this initial state does not write the settings
    // file. tumPersonel true leaves the box unchecked and shows leavers.
    m_gizle->setChecked(!tumPersonel);
    auto* sol = listeBolumu();
    m_sayfalar = new QTabWidget(this);
    m_sayfalar->addTab(bilgiSayfasi(), QStringLiteral("Personel Bilgileri "));
    // Seconds are shown only when the time setting is exactly 1.
    m_sayfalar->addTab(hareketSayfasi(zamanSaniye == 1), QStringLiteral("Hareketler"));
    m_sayfalar->addTab(izinSayfasi(), QStringLiteral("Özel İzinler"));
    m_sayfalar->addTab(ozlukSayfasi(), QStringLiteral("Özlük Bilgileri"));
    auto* bolucu = new QSplitter(this);
    bolucu->addWidget(sol);
    bolucu->addWidget(m_sayfalar);
    bolucu->setStretchFactor(1, 1);
    bolucu->setSizes({380, 700});
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(ust);
    lay->addWidget(bolucu);
    resize(1150, 640);

    // Both a current-row change and a model reset refresh everything that depends on the focused
    // person.
    connect(m_liste->view()->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { odakDegisti(); });
    connect(m_personel, &QAbstractItemModel::modelReset, this, [this] { odakDegisti(); });
    connect(m_arama, &QLineEdit::textChanged, this, &TAC_PersonelForm::listeyiFiltrele);
    // The file stores the inverse of the box, so checked writes false for TumPersonel. The list is
    // filtered again right away.
    connect(m_gizle, &QCheckBox::toggled, this, [this](bool gizle) {
        AyarDosyasi ayarlar;
        ayarlar.yaz(Ayar::TumPersonel, !gizle);
        listeyiFiltrele();
    });
    listeyiFiltrele();
    goToFirstRow(m_liste->view());
    odakDegisti();
}

QLayout* TAC_PersonelForm::aramaBolumu() {
    m_arama = new QLineEdit(this);
    m_gizle = new QCheckBox(QStringLiteral(" İşten Ayrılanları Gösterme"), this);
    m_filtrele = new QPushButton(QStringLiteral("Filtrele"), this);
    auto* l = new QHBoxLayout;
    l->addWidget(new QLabel(QStringLiteral("    Personel Ara :"), this));
    l->addWidget(m_arama, 1);
    l->addWidget(m_gizle);
    l->addWidget(m_filtrele);
    return l;
}

// The permitted personnel list with its navigator; "Filtrele" opens the grid's filter builder.
QWidget* TAC_PersonelForm::listeBolumu() {
    m_personel = new LiveTableModel(m_db, QStringLiteral("personel"), this);
    // Only personnel the access condition allows are read, sorted by card number.
    m_personel->setFilter(m_erisim.personelKosulu());
    m_personel->setOrderBy(QStringLiteral("KartNo"));
    m_personel->reread(this);
    m_liste = new DataGrid(m_personel, this, true);
    m_liste->setColumns({{"KartNo", QStringLiteral("Kart No"), 90},
                         {"Adi", QStringLiteral("Adı"), 130},
                         {"Soyadi", QStringLiteral("Soyadı"), 130}});
    connect(m_filtrele, &QPushButton::clicked, m_liste, &DataGrid::openFilterBuilder);
    m_nav = new RecordNavigator(this);
    m_nav->attach(m_liste->view());
    // Insert, delete and post go through the form's own methods, which apply the rights checks
    // before the navigator acts.
    m_nav->setHandler(RecordNavigator::Insert, [this] { personelEkle(); });
    m_nav->setHandler(RecordNavigator::Delete, [this] { personelSil(); });
    m_nav->setHandler(RecordNavigator::Post, [this] { yeniPersonelKaydet(); });
    return gridPanel(this, m_nav, m_liste);
}

QWidget* TAC_PersonelForm::bilgiSayfasi() {
    auto* w = new QWidget(this);
    // The page widget is kept so yetkileriUygula can enable or disable all its editors at once.
    m_bilgiEditorleri = w;
    m_baglayici = new RowBinder(m_personel, this);
    Editorler e(w, m_baglayici);
    auto* f = new QFormLayout;
    m_kartNo = e.metin("KartNo");
    f->addRow(QStringLiteral("   Kart No :"), m_kartNo);
    f->addRow(QStringLiteral("   Diğer Kart No :"), e.metin("KartNo2"));
    f->addRow(QStringLiteral("   Sicili No :"), e.metin("SicilNo"));
    f->addRow(QStringLiteral("   Adı :"), e.metin("Adi"));
    f->addRow(QStringLiteral("   Soyadi :"), e.metin("Soyadi"));
    f->addRow(QStringLiteral("   Ünvanı :"), e.metin("Unvani"));
    f->addRow(QStringLiteral("   İşe Giriş Tarihi :"), e.tarih("GirisTarihi"));
    f->addRow(QStringLiteral("   İşten Ayrılma Tarihi :"), e.tarih("CikisTarihi"));
    // The group choices, tables and columns from the one list of group kinds.
    const auto grup = [&](const GrupTuru& g) { return e.secim(g.personelKolonu, m_db, g.tablo, g.adKolonu); };
    f->addRow(QStringLiteral("   Kurum :"), grup(GrupTurleri::Sirket));
    f->addRow(QStringLiteral("   Departman :"), grup(GrupTurleri::Departman));
    f->addRow(QStringLiteral("   Bölüm :"), grup(GrupTurleri::Bolum));
    const GrupTuru* const kodlar[] = {&GrupTurleri::DigerKod1, &GrupTurleri::DigerKod2, &GrupTurleri::DigerKod3};
    // The three other-code labels come from the session's headings numbered 1 to 3.
    for (int i = 0; i < 3; ++i)
        f->addRow(QStringLiteral("   ") + WardenOturum::digerKodBasligi(i + 1) + QStringLiteral(" :"), grup(*kodlar[i]));
    // The account-group choice is created and bound but added to no layout and hidden.
    grup(GrupTurleri::HesapGrubu)->setVisible(false);

    m_resim = new QLabel(w);
    // A fixed 180 by 220 box. resmiGoster scales pictures to exactly this size, ignoring aspect
    // ratio.
    m_resim->setFixedSize(180, 220);
    m_resim->setFrameShape(QFrame::Box);
    m_resim->setAlignment(Qt::AlignCenter);
    auto* resimButon = new QPushButton(QStringLiteral("Resim Ekle"), w);
    connect(resimButon, &QPushButton::clicked, this, &TAC_PersonelForm::resimSec);
    auto* resimKutu = new QVBoxLayout;
    resimKutu->addWidget(m_resim);
    resimKutu->addWidget(resimButon);
    resimKutu->addStretch();
    auto* l = new QHBoxLayout(w);
    l->addLayout(f, 1);
    l->addLayout(resimKutu);
    // Follow is called after all editors are bound, so the binder loads them from the list's
    // current row from then on.
    m_baglayici->follow(m_liste->view());
    return w;
}

QWidget* TAC_PersonelForm::hareketSayfasi(bool saniye) {
    auto* w = new QWidget(this);
    // Newest movements come first. The model is not read here; odakDegisti sets its person filter
    // and reads it.
    m_hareketler = new LiveTableModel(m_db, QStringLiteral("access_hareketler"), this);
    m_hareketler->setOrderBy(QStringLiteral("Tarih desc, Saat desc"));
    m_hareketGrid = new DataGrid(m_hareketler, w);
    m_hareketGrid->setColumns({{"Tarih", QStringLiteral("Tarih"), 165},
                               {"Saat", QStringLiteral("Saat"), 55},
                               {"GirisIzin", QStringLiteral("Durum"), 90},
                               {"CihazID", QStringLiteral("Cihaz"), 115},
                               {"KapiID", QStringLiteral("Kapı"), 90},
                               {"GirisCikisDurum", QStringLiteral("Gir/Çık"), 55},
                               {"Mesaj", QStringLiteral("Açıklama"), 150}});
    // ElleGiris gets the short header EM.
    m_hareketler->setHeaderData(m_hareketler->fieldIndex(QStringLiteral("ElleGiris")), Qt::Horizontal,
                                QStringLiteral("EM"));
    m_hareketGrid->setFieldDelegate("Tarih", new HareketTarihDelegesi(w));
    // The time delegate gets the ElleGiris column index of this model to find hand-entered rows.
    m_hareketGrid->setFieldDelegate(
        "Saat", new ElleSaatDelegesi(saniye, m_hareketler->fieldIndex(QStringLiteral("ElleGiris")), w));
    m_hareketGrid->setFieldDelegate("GirisIzin", LookupDelegate::fixedChoices(w, AccessMetin::GirisIzin()));
    // Devices are matched by CihazNo, while doors below are matched by id.
    m_hareketGrid->setFieldDelegate(
        "CihazID", LookupDelegate::lookup(w, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    m_hareketGrid->setFieldDelegate(
        "KapiID", LookupDelegate::lookup(w, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    m_hareketGrid->setFieldDelegate("GirisCikisDurum", LookupDelegate::fixedChoices(w, AccessMetin::GirisCikis()));
    m_hareketGrid->setFieldDelegate("Mesaj", LookupDelegate::fixedChoices(w, AccessMetin::SonucMesaji()));
    m_hareketNav = new RecordNavigator(w);
    m_hareketNav->attach(m_hareketGrid->view());
    auto* l = new QVBoxLayout(w);
    l->addWidget(m_hareketNav);
    l->addWidget(m_hareketGrid);
    return w;
}

QWidget* TAC_PersonelForm::izinSayfasi() {
    auto* w = new QWidget(this);
    // A permission without its dates or terminal would never apply: refused, nothing written.
    m_izinler = new KuralliTablo(m_db, QStringLiteral("access_ozel_izinler"), [](const QSqlRecord& r, bool) {
        return OzelIzinEksigi(r.value(QStringLiteral("Tarihinden")), r.value(QStringLiteral("Tarihine")),
                              r.value(QStringLiteral("CihazId")));
    }, this);
    // Sorted by latest start date, then end date, start time and end time.
    m_izinler->setOrderBy(QStringLiteral("Tarihinden desc, Tarihine, BaslaSaat, BitisSaat"));
    m_izinGrid = new DataGrid(m_izinler, w);
    m_izinGrid->setColumns({{"Tarihinden", QStringLiteral("Tarihinden"), 80},
                            {"Tarihine", QStringLiteral("Tarihine"), 75},
                            {"BaslaSaat", QStringLiteral("Başla"), 50},
                            {"BitisSaat", QStringLiteral("Bitiş"), 50},
                            {"CihazId", QStringLiteral("Cihaz"), 110},
                            {"Adet", QStringLiteral("Adet"), 45}});
    // The three method flags get readable headers, with the Turkish text read as UTF-8.
    for (auto [alan, baslik] : {std::pair{"ParmakYetki", "Parmak izi"}, std::pair{"Kartyetki", "Kart"},
                                std::pair{"Sifreyetki", "Şifre"}})
        m_izinler->setHeaderData(m_izinler->fieldIndex(QString::fromLatin1(alan)), Qt::Horizontal,
                                 QString::fromUtf8(baslik));
    // One date delegate and one time delegate are each shared by two columns.
    auto* tarih = new DateTimeDelegate(DateTimeDelegate::Date, w);
    auto* saat = new DateTimeDelegate(DateTimeDelegate::Time, w);
    m_izinGrid->setFieldDelegate("Tarihinden", tarih);
    m_izinGrid->setFieldDelegate("Tarihine", tarih);
    m_izinGrid->setFieldDelegate("BaslaSaat", saat);
    m_izinGrid->setFieldDelegate("BitisSaat", saat);
    m_izinGrid->setFieldDelegate(
        "CihazId", LookupDelegate::lookup(w, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi")));
    m_izinNav = new RecordNavigator(w);
    m_izinNav->attach(m_izinGrid->view());

    m_izinEditorleri = new QWidget(w);
    // A side panel of editors bound to the focused permission row. Its enabled state is set in
    // yetkileriUygula.
    m_izinEditorleri->setLayout(izinEditorleri(m_izinEditorleri));
    auto* sol = new QVBoxLayout;
    sol->addWidget(m_izinNav);
    sol->addWidget(m_izinGrid);
    auto* l = new QHBoxLayout(w);
    l->addLayout(sol, 1);
    l->addWidget(m_izinEditorleri);
    return w;
}

QFormLayout* TAC_PersonelForm::izinEditorleri(QWidget* w) {
    // A second binder, over the permission table, follows the permission grid's current row.
    m_izinBaglayici = new RowBinder(m_izinler, this);
    Editorler e(w, m_izinBaglayici);
    auto* f = new QFormLayout;
    f->addRow(QStringLiteral("Tarihinden :"), e.tarih("Tarihinden"));
    f->addRow(QStringLiteral("Tarihine :"), e.tarih("Tarihine"));
    for (auto [alan, baslik] : {std::pair{"BaslaSaat", "İzin başlangıç saati :"},
                                std::pair{"BitisSaat", "İzin bitiş saati :"}}) {
        auto* t = new QTimeEdit(w);
        // Times are shown as hours and minutes without seconds.
        t->setDisplayFormat(QStringLiteral("HH:mm"));
        m_izinBaglayici->bind(t, QString::fromLatin1(alan));
        f->addRow(QString::fromUtf8(baslik), t);
    }
    auto* cihaz = new LookupComboBox(w);
    // Keyed by CihazNo like the grid's device lookup, so both show the same device.
    secimleriDoldur(cihaz, m_cihazlar, QStringLiteral("CihazNo"), QStringLiteral("Adi"));
    m_izinBaglayici->bind(cihaz, QStringLiteral("CihazId"));
    f->addRow(QStringLiteral("Cihaz :"), cihaz);
    // Adet is limited to 0 to 127.
    QSpinBox* adet = e.sayi("Adet", 127);
    adet->setGroupSeparatorShown(true);
    f->addRow(QStringLiteral("Adet :"), adet);
    for (auto [alan, baslik] : {std::pair{"ParmakYetki", " Parmak izi"}, std::pair{"Kartyetki", " Kart"},
                                std::pair{"Sifreyetki", " Şifre"}}) {
        auto* k = new QCheckBox(QString::fromUtf8(baslik), w);
        m_izinBaglayici->bind(k, QString::fromLatin1(alan));
        f->addRow(k);
    }
    m_izinBaglayici->follow(m_izinGrid->view());
    return f;
}

QWidget* TAC_PersonelForm::ozlukSayfasi() {
    auto* w = new QWidget(this);
    m_ozlukEditorleri = w;
    // Bound by hand (not following the list): a person whose group may not see the personal file
    // shows none of it.
    m_ozlukBaglayici = new RowBinder(m_personel, this);
    Editorler e(w, m_ozlukBaglayici);
    auto* sol = new QFormLayout;
    auto* sag = new QFormLayout;
    const std::pair<const char*, const char*> metinler[] = {
        {"   TC Kimlik No :", "TCKimlikNo"}, {"   Vergi No :", "VergiNo"}, {"   Vergi Dairesi :", "VergiDairesi"},
        {"   Baba Adi :", "BabaAdi"},        {"   Ana Adi :", "AnaAdi"},   {"   Sigorta No :", "SigortaNo"},
    };
    // Each pair gives the label first and the field second.
    for (const auto& [baslik, alan] : metinler) sol->addRow(QString::fromUtf8(baslik), e.metin(alan));
    sol->addRow(QStringLiteral("   Doğum Tarihi :"), e.tarih("DogumTarihi"));
    sol->addRow(QStringLiteral("   Doğum Yeri :"), e.metin("DogumYeri"));
    sol->addRow(QStringLiteral("   Telefon No :"), e.metin("TelefonNo"));
    sol->addRow(QStringLiteral("   Cep Telefon No :"), e.metin("CepTelNo"));
    sol->addRow(QStringLiteral("   Faks No :"), e.metin("FaxNo"));
    sol->addRow(QStringLiteral("   EMail Adresi :"), e.metin("EMailAdresi"));
    auto* adres = new QPlainTextEdit(w);
    adres->setFixedHeight(60);
    m_ozlukBaglayici->bind(adres, QStringLiteral("Adresi"));
    sag->addRow(QStringLiteral("   Adresi :"), adres);
    sag->addRow(QStringLiteral("   İl :"), e.metin("Adres_IL"));
    sag->addRow(QStringLiteral("   İlçe :"), e.metin("Adres_ILCE"));
    sag->addRow(QStringLiteral("   Cinsiyeti :"), e.kod("Cinsiyeti", AccessMetin::Cinsiyet()));
    sag->addRow(QStringLiteral("   Medeni Durumu :"), e.kod("MedeniDurumu", AccessMetin::MedeniDurum()));
    sag->addRow(QStringLiteral("   Çocuk Sayısı :"), e.sayi("CocukSayisi"));
    auto* baslik = new QLabel(QStringLiteral("Bakmakla Mükellef Olduğu Kişiler"), w);
    baslik->setStyleSheet(QStringLiteral("font-weight: bold"));
    sag->addRow(baslik);
    sag->addRow(QStringLiteral("   Diğer (Ebeveyn vs.) :"), e.sayi("BakimiGerekliKisiSayisi"));
    sag->addRow(QStringLiteral("   Öğrenim Durumu :"), e.kod("OgrenimDurumu", AccessMetin::OgrenimDurumu()));
    auto* l = new QHBoxLayout(w);
    // Both forms sit in equally stretched columns with a trailing stretch, so the fields stay at
    // the top.
    for (QFormLayout* f : {sol, sag}) {
        auto* sutun = new QVBoxLayout;
        sutun->addLayout(f);
        sutun->addStretch();
        l->addLayout(sutun, 1);
    }
    return w;
}

QTableView* TAC_PersonelForm::personelGrid() const { return m_liste->view(); }
QTableView* TAC_PersonelForm::hareketGrid() const { return m_hareketGrid->view(); }
QTableView* TAC_PersonelForm::izinGrid() const { return m_izinGrid->view(); }

// The list's current row, negative when nothing is focused.
int TAC_PersonelForm::odaktakiSatir() const { return m_liste->currentRow(); }

// Returns 0 when no row is focused, which later disables the detail navigators.
int TAC_PersonelForm::odaktakiPersonel() const {
    const int satir = odaktakiSatir();
    return satir >= 0 ? m_personel->value(satir, QStringLiteral("id")).toInt() : 0;
}

// A user with all groups passes every level, even with no row. Otherwise the focused person's
// group is read from the access group column and checked against the level. For example, group 5
// with OzlukGor asks whether group 5 grants OzlukGor; with no focus the answer is false.
bool TAC_PersonelForm::odaktakiIzin(const QString& seviye) const {
    if (m_erisim.tumGruplar()) return true;
    const int satir = odaktakiSatir();
    if (satir < 0) return false;
    return m_erisim.izinVar(m_personel->value(satir, m_erisim.grupKolonu()).toInt(), seviye);
}

// What the user may do follows the level row of the focused person's group; a person being
// added is the user's to fill in.
void TAC_PersonelForm::yetkileriUygula() {
    // A row still being added is fully editable by the user who started it.
    const bool yeni = m_personel->isPendingInsert(odaktakiSatir());
    // Adding needs all groups or at least one group that grants PersonelEkle.
    const bool ekleyebilir = m_erisim.tumGruplar() || !m_erisim.gruplar(QStringLiteral("PersonelEkle")).isEmpty();
    const bool degistir = yeni || odaktakiIzin(QStringLiteral("PersonelMudahale"));
    const bool hareketGor = !yeni && odaktakiIzin(QStringLiteral("HareketGor"));
    // Changing movements requires being allowed to see them first.
    const bool hareketDegistir = hareketGor && odaktakiIzin(QStringLiteral("HareketMudahale"));
    const bool ozlukGor = yeni || odaktakiIzin(QStringLiteral("OzlukGor"));
    // The personal file can be changed when the user may both see and change it, or when the row
    // is new.
    const bool ozlukDegistir = yeni || (ozlukGor && odaktakiIzin(QStringLiteral("OzlukMudahale")));
    m_bilgiEditorleri->setEnabled(degistir);
    m_ozlukEditorleri->setEnabled(ozlukDegistir);
    m_nav->button(RecordNavigator::Insert)->setEnabled(ekleyebilir);
    m_nav->button(RecordNavigator::Delete)->setEnabled(yeni || odaktakiIzin(QStringLiteral("PersonelSil")));
    // Edit, post and cancel stay usable if either the details or the personal file may be changed.
    for (auto b : {RecordNavigator::Edit, RecordNavigator::Post, RecordNavigator::Cancel})
        m_nav->button(b)->setEnabled(degistir || ozlukDegistir);
    m_sayfalar->setTabEnabled(HareketSayfasi, hareketGor);
    // The special permissions tab follows the movement-viewing right as well.
    m_sayfalar->setTabEnabled(IzinSayfasi, hareketGor);
    m_sayfalar->setTabEnabled(OzlukSayfasi, ozlukGor);
    // If the open tab was just disabled, the view returns to the details page.
    if (!m_sayfalar->isTabEnabled(m_sayfalar->currentIndex())) m_sayfalar->setCurrentIndex(BilgiSayfasi);
    for (RecordNavigator* n : {m_hareketNav, m_izinNav})
        for (auto b : {RecordNavigator::Insert, RecordNavigator::Delete, RecordNavigator::Edit, RecordNavigator::Post,
                       RecordNavigator::Cancel})
            n->button(b)->setEnabled(hareketDegistir);
    // Without the change right, both detail grids take no edit triggers and become read-only.
    for (DataGrid* g : {m_hareketGrid, m_izinGrid})
        g->view()->setEditTriggers(hareketDegistir ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                                         QAbstractItemView::AnyKeyPressed |
                                                         QAbstractItemView::SelectedClicked
                                                   : QAbstractItemView::NoEditTriggers);
    m_izinEditorleri->setEnabled(hareketDegistir);
}

void TAC_PersonelForm::odakDegisti() {
    const int satir = odaktakiSatir();
    // A pending new row always binds. Otherwise -1 leaves the personal file empty when OzlukGor is
    // missing.
    m_ozlukBaglayici->setRow(odaktakiIzin(QStringLiteral("OzlukGor")) || m_personel->isPendingInsert(satir) ? satir : -1);
    resmiGoster();
    // A refused post has already shown its message. Cancelling it leaves no row pending when the
    // filters switch to the new person.
    for (RecordNavigator* n : {m_hareketNav, m_izinNav})
        if (!n->postRecord()) n->cancelRecord();   // the refusal was shown; the rows now follow the new person
    const int kisi = odaktakiPersonel();
    // New movement rows are prefilled by ElleHareketDegerleri from the person's id and the clock's
    // current time.
    m_hareketler->setFixedValues(ElleHareketDegerleri(kisi, Clock::current().now()));
    // Movements and special permissions of a person whose group may not see them are not read.
    const int gorunen = odaktakiIzin(QStringLiteral("HareketGor")) ? kisi : -1;
    m_hareketler->setFilter(DetayKosulu({{"PersonelID", gorunen}}));
    m_hareketler->reread(this);
    m_izinler->setFixedValues({{QStringLiteral("PersonelID"), kisi}});
    m_izinler->setFilter(DetayKosulu({{"PersonelID", gorunen}}));
    m_izinler->reread(this);
    goToFirstRow(m_izinGrid->view());
    // With no focused person (id 0), neither detail navigator is usable.
    m_hareketNav->setEnabled(kisi > 0);
    m_izinNav->setEnabled(kisi > 0);
    yetkileriUygula();
}

void TAC_PersonelForm::listeyiFiltrele() {
    // The filter is built from the search text, the hide-leavers box and today's date from the
    // clock.
    m_liste->proxy()->setFieldFilter(
        PersonelFiltresi(m_arama->text(), m_gizle->isChecked(), Clock::current().now().date()));
    // If the filter removed the current row, focus moves to the first remaining row.
    if (!m_liste->view()->currentIndex().isValid()) goToFirstRow(m_liste->view());
    odakDegisti();
}

void TAC_PersonelForm::personelEkle() {
    // The button's enabled state, set by yetkileriUygula, is the rights check here too.
    if (!m_nav->button(RecordNavigator::Insert)->isEnabled()) return;
    if (!m_nav->insertRecord()) return;
    m_sayfalar->setCurrentIndex(BilgiSayfasi);
    m_kartNo->setFocus();
}

// Post of the personnel navigator: a new person must land in a group the user may add to, or the
// person would be written where the user has no right (and vanish from the list).
bool TAC_PersonelForm::yeniPersonelKaydet() {
    // A negative value means no row is being added. An existing row goes straight to the post.
    const int yeni = m_personel->pendingInsertRow();
    if (yeni >= 0 && !m_erisim.tumGruplar()) {
        // The group is the one the user chose in the new row's access group column.
        const int grup = m_personel->value(yeni, m_erisim.grupKolonu()).toInt();
        if (!m_erisim.izinVar(grup, QStringLiteral("PersonelEkle"))) {
            MessageBoxes::showError(this, QStringLiteral("Bu gruba personel ekleme yetkiniz yok."));
            return false;
        }
    }
    return m_nav->postRecord();
}

bool TAC_PersonelForm::personelSil() {
    const int satir = odaktakiSatir();
    if (satir < 0) return false;
    // An unsaved new row is dropped by cancelling it, with no confirmation or right needed.
    if (m_personel->isPendingInsert(satir)) {
        m_nav->cancelRecord();
        return true;
    }
    if (!odaktakiIzin(QStringLiteral("PersonelSil"))) return false;
    if (!MessageBoxes::confirm(this, QStringLiteral("Bu personeli silmek istediğinizen emin misiniz?"))) return false;
    // Deletion needs the PersonelSil right on the person's group and the user's confirmation.
    return m_nav->deleteRecord(false);
}

void TAC_PersonelForm::resimSec() {
    const QString dosya = QFileDialog::getOpenFileName(this, QString(), QString(),
                                                       QStringLiteral("Jpeg Resim Dosyaları (*.jpg)"));
    if (!dosya.isEmpty()) resimYukle(dosya);
}

bool TAC_PersonelForm::resimYukle(const QString& dosya) {
    const int satir = odaktakiSatir();
    // Nothing is loaded with no focused row, or when the details page is disabled because the user
    // may not change this person.
    if (satir < 0 || !m_bilgiEditorleri->isEnabled()) return false;
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) return MessageBoxes::succeeded(this, false, f.errorString());
    const QByteArray veri = f.readAll();
    QImage kontrol;
    // The bytes must decode as JPEG. They are then stored in Resim unchanged, not re-encoded.
    if (!kontrol.loadFromData(veri, "JPEG"))
        return MessageBoxes::succeeded(this, false, QStringLiteral("%1: JPEG resim dosyası değil.").arg(dosya));
    m_personel->setData(m_personel->index(satir, m_personel->fieldIndex(QStringLiteral("Resim"))), veri);
    // The picture is posted at once and redrawn from the model, so the label shows what was
    // stored.
    const bool ok = m_nav->postRecord();
    resmiGoster();
    return ok;
}

void TAC_PersonelForm::resmiGoster() {
    // An empty value or one that does not decode as JPEG clears the label.
    const QByteArray veri = m_personel->value(odaktakiSatir(), QStringLiteral("Resim")).toByteArray();
    QPixmap p;
    if (!veri.isEmpty() && p.loadFromData(veri, "JPEG"))
        m_resim->setPixmap(p.scaled(m_resim->size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    else
        m_resim->clear();
}

void TAC_PersonelForm::done(int r) {
    // All three navigators post their pending rows before any close, and their results do not stop
    // the close.
    for (RecordNavigator* n : {m_nav, m_hareketNav, m_izinNav}) n->postRecord();
    QDialog::done(r);
}
