/*
 * Lists audit rows in a filterable grid and opens the detail dialog for the focused one. The
 * constructor builds the filter widgets, fills the user and table choices from the trail only when
 * the login has the permission, and lists once. filtre() reads the widgets into a Filtre,
 * listele() asks IslemKayitlari::oku for rows and fills the model and m_satirlar in the same
 * order, and ayrintiGoster() maps the grid's current row back into m_satirlar. filtreAyarla sets
 * the widgets for a later listele.
 */
#include "TIslemKayitlariForm.h"

#include "AlanBasliklari.h"
#include "Clock.h"
#include "DataGrid.h"
#include "DateTimeDelegate.h"
#include "GirisDurumu.h"
#include "MessageBoxes.h"
#include "ModelChain.h"
#include "TIslemAyrintiForm.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>

namespace {
// Model column keys; their order must match the items appended in listele and the keys given to
// setColumns.
const QStringList kAlanlar = {"Zaman", "Kullanici", "Bilgisayar", "Program", "Islem", "Tablo", "SatirID", "PersonelID",
                              "Alanlar", "Aciklama"};

// Each combo starts with "Tümü" carrying empty data, so filtre() reads an empty string for it;
// other items show ad(s) when a namer is given but keep the raw value as data.
void secenekler(QComboBox* c, const QStringList& l, const std::function<QString(const QString&)>& ad = {}) {
    c->clear();
    c->addItem(QStringLiteral("Tümü"), QString());
    for (const QString& s : l) c->addItem(ad ? ad(s) : s, s);
}
} // namespace

TIslemKayitlariForm::TIslemKayitlariForm(Db& db, const GirisDurumu& giris, int personelId, QWidget* parent)
    : QDialog(parent), m_db(db), m_giris(giris) {
    setWindowTitle(QStringLiteral("İşlem Kayıtları"));
    setObjectName(QStringLiteral("TIslemKayitlariForm"));
    m_kullanici = new QComboBox(this);
    m_kullanici->setObjectName(QStringLiteral("KullaniciSecimi"));
    m_tablo = new QComboBox(this);
    m_tablo->setObjectName(QStringLiteral("TabloSecimi"));
    // The default window is the last 30 days up to today by the app clock, e.g. 31.05 gives 01.05
    // to 31.05.
    const QDate bugun = Clock::current().now().date();
    m_bas = new QDateEdit(bugun.addDays(-30), this);
    m_bit = new QDateEdit(bugun, this);
    for (QDateEdit* d : {m_bas, m_bit}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    }
    m_personel = new QLineEdit(this);
    m_personel->setObjectName(QStringLiteral("PersonelNo"));
    // Only non-negative whole numbers are accepted; an empty field makes toInt() return 0, which
    // the placeholder shows as "Tümü".
    m_personel->setValidator(new QIntValidator(0, 2147483647, m_personel));
    m_personel->setPlaceholderText(QStringLiteral("Tümü"));
    // Opened for one person, the number is prefilled and the start moved back to 2000, so the
    // first listing covers more than 30 days.
    if (personelId > 0) {
        m_personel->setText(QString::number(personelId));
        m_bas->setDate(QDate(2000, 1, 1));   // a person's whole history
    }
    // The filter choices come from the trail itself (only for those who may read it).
    if (m_giris.izinVar(QLatin1String(IslemKayitlari::Izin))) {
        QString e;
        secenekler(m_kullanici, IslemKayitlari::kullanicilar(m_db, &e));
        // Table items show the display title but keep the raw table name as data, which is what
        // the filter sends.
        secenekler(m_tablo, IslemKayitlari::tablolar(m_db, &e), [](const QString& t) { return AlanBasliklari::tablo(t); });
    } else {
        // Without the permission only "Tümü" is offered, and no user or table names are read from
        // the trail.
        secenekler(m_kullanici, {});
        secenekler(m_tablo, {});
    }

    m_model = new QStandardItemModel(0, int(kAlanlar.size()), this);
    m_model->setHorizontalHeaderLabels(kAlanlar);
    m_grid = new DataGrid(m_model, this, true);
    m_grid->setColumns({{"Zaman", QStringLiteral("Zaman"), 140},
                        {"Kullanici", QStringLiteral("Kullanıcı"), 90},
                        {"Bilgisayar", QStringLiteral("Bilgisayar"), 100},
                        {"Program", QStringLiteral("Program"), 80},
                        {"Islem", QStringLiteral("İşlem"), 70},
                        {"Tablo", QStringLiteral("Tablo"), 120},
                        {"SatirID", QStringLiteral("Kayıt"), 60},
                        {"PersonelID", QStringLiteral("Personel"), 150},
                        {"Alanlar", QStringLiteral("Alanlar (eski → yeni)"), 320},
                        {"Aciklama", QStringLiteral("Açıklama"), 200}});
    // Zaman holds a date-time value (set in listele), and this delegate shows it down to seconds.
    m_grid->setFieldDelegate("Zaman", new DateTimeDelegate(DateTimeDelegate::DateTimeSeconds, this));

    auto* filtreler = new QGridLayout;
    filtreler->addWidget(new QLabel(QStringLiteral("Kullanıcı:"), this), 0, 0);
    filtreler->addWidget(m_kullanici, 0, 1);
    filtreler->addWidget(new QLabel(QStringLiteral("Tablo:"), this), 0, 2);
    filtreler->addWidget(m_tablo, 0, 3);
    filtreler->addWidget(new QLabel(QStringLiteral("Personel No:"), this), 0, 4);
    filtreler->addWidget(m_personel, 0, 5);
    filtreler->addWidget(new QLabel(QStringLiteral("Tarihinden:"), this), 1, 0);
    filtreler->addWidget(m_bas, 1, 1);
    filtreler->addWidget(new QLabel(QStringLiteral("Tarihine:"), this), 1, 2);
    filtreler->addWidget(m_bit, 1, 3);
    auto* listeleB = new QPushButton(QStringLiteral("Listele"), this);
    listeleB->setObjectName(QStringLiteral("ListeleButon"));
    filtreler->addWidget(listeleB, 1, 5);
    connect(listeleB, &QPushButton::clicked, this, [this] { listele(); });

    m_ozet = new QLabel(this);
    auto* ayrinti = new QPushButton(QStringLiteral("Ayrıntı"), this);
    ayrinti->setObjectName(QStringLiteral("AyrintiButon"));
    connect(ayrinti, &QPushButton::clicked, this, &TIslemKayitlariForm::ayrintiGoster);
    // The button and a double-click share ayrintiGoster, which uses the current row rather than
    // the clicked index.
    connect(m_grid->view(), &QAbstractItemView::doubleClicked, this, &TIslemKayitlariForm::ayrintiGoster);
    auto* excel = new QPushButton(QStringLiteral("Excel'e Aktar"), this);
    excel->setObjectName(QStringLiteral("ExcelButon"));
    connect(excel, &QPushButton::clicked, m_grid, &DataGrid::exportToExcel);
    auto* kapat = new QPushButton(QStringLiteral("Kapat"), this);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);
    auto* alt = new QHBoxLayout;
    alt->addWidget(m_ozet, 1);
    alt->addWidget(ayrinti);
    alt->addWidget(excel);
    alt->addWidget(kapat);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(filtreler);
    lay->addWidget(m_grid, 1);
    lay->addLayout(alt);
    resize(1100, 560);
    // The first listing runs inside the constructor, so without the permission the refusal box
    // appears before the dialog is shown.
    listele();
}

// Combos give their data, not their text, so a table's display title never reaches the filter;
// enFazla keeps the Filtre default.
IslemKayitlari::Filtre TIslemKayitlariForm::filtre() const {
    IslemKayitlari::Filtre f;
    f.kullanici = m_kullanici->currentData().toString();
    f.tablo = m_tablo->currentData().toString();
    f.baslangic = m_bas->date();
    f.bitis = m_bit->date();
    f.personelId = m_personel->text().toInt();
    return f;
}

// A value that is missing from the choices is added as an extra item so the selection still holds,
// e.g. when the choices were never filled for lack of permission. Invalid dates leave the current
// dates, and a non-positive person clears the field.
void TIslemKayitlariForm::filtreAyarla(const IslemKayitlari::Filtre& f) {
    const auto sec = [](QComboBox* c, const QString& v) {
        if (v.isEmpty()) return c->setCurrentIndex(0);
        if (c->findData(v) < 0) c->addItem(v, v);
        c->setCurrentIndex(c->findData(v));
    };
    sec(m_kullanici, f.kullanici);
    sec(m_tablo, f.tablo);
    if (f.baslangic.isValid()) m_bas->setDate(f.baslangic);
    if (f.bitis.isValid()) m_bit->setDate(f.bitis);
    m_personel->setText(f.personelId > 0 ? QString::number(f.personelId) : QString());
}

// The model is cleared before reading, so a failed read leaves an empty grid with the error text
// in the summary.
bool TIslemKayitlariForm::listele() {
    QList<IslemKayitlari::Satir> satirlar;
    QString hata;
    m_model->removeRows(0, m_model->rowCount());
    const IslemKayitlari::Filtre f = filtre();
    if (!IslemKayitlari::oku(m_db, m_giris, f, &satirlar, &hata)) {
        m_ozet->setText(hata);
        // Refusal and real errors are told apart by the login's permission, not by the error text.
        if (!m_giris.izinVar(QLatin1String(IslemKayitlari::Izin))) MessageBoxes::refuse(this);
        else MessageBoxes::showError(this, hata);
        return false;
    }
    // Stored before the model is filled, in the same order, so ayrintiGoster can index it by model
    // row.
    m_satirlar = satirlar;
    for (const IslemKayitlari::Satir& s : satirlar) {
        auto* zaman = new QStandardItem;
        // The QDateTime itself goes into the item, not text, so the date-time delegate can format
        // it.
        zaman->setData(s.zaman, Qt::DisplayRole);
        // The person by card and name; one no longer on file by the number the row kept.
        const QString kisi = !s.kisi.isEmpty() ? s.kisi
                             : s.personelId > 0 ? QStringLiteral("%1 (silinmiş)").arg(s.personelId)
                                                : QString();
        auto* alanlar = new QStandardItem(s.alanlar);
        alanlar->setToolTip(s.alanlar);
        // Items follow kAlanlar order; the PersonelID column holds the resolved person text, not
        // the number.
        m_model->appendRow({zaman, new QStandardItem(s.kullanici), new QStandardItem(s.bilgisayar),
                            new QStandardItem(s.program), new QStandardItem(s.islem), new QStandardItem(s.tabloBasligi),
                            new QStandardItem(s.satirId), new QStandardItem(kisi), alanlar,
                            new QStandardItem(s.aciklama)});
    }
    // The list stops at the newest rows; the user narrows the filter to see older ones.
    m_ozet->setText(satirlar.size() >= f.enFazla
                        ? QStringLiteral("En yeni %1 kayıt gösteriliyor; daha eskileri için süzgeci daraltın").arg(f.enFazla)
                        : QStringLiteral("%1 kayıt").arg(satirlar.size()));
    return true;
}

void TIslemKayitlariForm::ayrintiGoster() {
    // The row is checked against m_satirlar, so no selection or an index past the listed rows
    // opens nothing.
    const int satir = ModelChain::currentRow(m_grid->view());
    if (satir < 0 || satir >= m_satirlar.size()) return;
    TIslemAyrintiForm f(m_satirlar[satir], this);
    f.exec();
}
