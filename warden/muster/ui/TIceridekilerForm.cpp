/*
 * Dialog listing who is inside, with an area table and counts on the left and a filtered person
 * grid on the right. tazele reads on the GUI thread, and each timer tick's arkaPlandaTazele reads
 * on a background connection. Both end in uygula, which keeps the full list, rebuilds the area
 * table and filter choices, and calls goster. goster fills the grid from gorunen, which applies
 * the area, company and department filters and the roll call order. m_gosteriliyor stops widget
 * signals from re-entering while they are refilled, and roll call ticks are kept in m_gelenler by
 * person key so a refresh does not clear them.
 */
#include "TIceridekilerForm.h"

#include "ArkaPlanDb.h"
#include "Clock.h"
#include "DataGrid.h"
#include "IzinliPersonel.h"
#include "MessageBoxes.h"
#include "RaporOnizleme.h"
#include "RaporSayfasi.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

// Holds the PersonelErisimi behind a pointer the form owns; the destructor deletes it.
struct TIceridekilerForm::Erisim {
    PersonelErisimi e;
};

namespace {
// Column keys in model order: 0 is the roll call checkbox and 4 the surname.
const QStringList kAlanlar = {"Geldi", "Bolge", "KartNo", "Adi", "Soyadi", "Departman", "Sirket", "EvSahibi", "Giris"};

// Refills a filter box and keeps the old choice if its value is still offered; otherwise it falls
// back to "Tümü", whose empty data means no filter. Signals are blocked so the refill does not
// trigger a redraw for each item.
void secenekleriDoldur(QComboBox* c, const QStringList& degerler) {
    const QString secili = c->currentData().toString();
    c->blockSignals(true);
    c->clear();
    c->addItem(QStringLiteral("Tümü"), QString());
    for (const QString& d : degerler) c->addItem(d, d);
    const int i = c->findData(secili);
    c->setCurrentIndex(i < 0 ? 0 : i);
    c->blockSignals(false);
}
} // namespace

TIceridekilerForm::TIceridekilerForm(Db& db, const PersonelErisimi& erisim, bool ziyaretciGor, QWidget* parent)
    : QDialog(parent), m_db(db), m_erisim(new Erisim{erisim}), m_ziyaretciGor(ziyaretciGor) {
    setWindowTitle(QStringLiteral("İçeridekiler"));
    setObjectName(QStringLiteral("TIceridekilerForm"));

    m_bolgeler = new QTableWidget(0, 3, this);
    m_bolgeler->setObjectName(QStringLiteral("BolgeTablosu"));
    m_bolgeler->setHorizontalHeaderLabels({QStringLiteral("Bölge"), QStringLiteral("İçeride"), QStringLiteral("Çıkışı Bilinmeyen")});
    m_bolgeler->verticalHeader()->hide();
    m_bolgeler->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_bolgeler->setSelectionMode(QAbstractItemView::SingleSelection);
    m_bolgeler->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_bolgeler->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_bolgeler->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    m_bolgeler->horizontalHeader()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    m_bolgeler->setMinimumWidth(340);
    // The area id is stored in the name cell's UserRole. Row -1 (table emptied) and changes made
    // while uygula rebuilds the table are ignored.
    connect(m_bolgeler, &QTableWidget::currentCellChanged, this, [this](int satir) {
        if (m_gosteriliyor || satir < 0) return;
        const QTableWidgetItem* it = m_bolgeler->item(satir, 0);
        if (it) bolgeSec(it->data(Qt::UserRole).toInt());
    });

    m_model = new QStandardItemModel(0, int(kAlanlar.size()), this);
    m_model->setHorizontalHeaderLabels(kAlanlar);
    m_grid = new DataGrid(m_model, this, true);
    m_grid->setColumns({{"Geldi", QStringLiteral("Geldi"), 50},
                        {"Bolge", QStringLiteral("Bölge"), 210},
                        {"KartNo", QStringLiteral("Kart No"), 90},
                        {"Adi", QStringLiteral("Adı"), 110},
                        {"Soyadi", QStringLiteral("Soyadı"), 110},
                        {"Departman", QStringLiteral("Departman"), 120},
                        {"Sirket", QStringLiteral("Şirket / Firma"), 120},
                        {"EvSahibi", QStringLiteral("Ev Sahibi"), 120},
                        {"Giris", QStringLiteral("Giriş"), 120}});
    // The roll call column stays hidden until yoklamaAyarla turns it on.
    m_grid->view()->setColumnHidden(0, true);
    // A tick in the roll call column marks the person as arrived.
    connect(m_model, &QStandardItemModel::itemChanged, this, [this](QStandardItem* it) {
        // Only the checkbox column counts, and changes made while goster rebuilds the rows are
        // skipped.
        if (m_gosteriliyor || it->column() != 0) return;
        isaretle(it->data(Qt::UserRole).toString(), it->checkState() == Qt::Checked);
    });

    m_sirket = new QComboBox(this);
    m_sirket->setObjectName(QStringLiteral("SirketSecimi"));
    m_departman = new QComboBox(this);
    m_departman->setObjectName(QStringLiteral("DepartmanSecimi"));
    secenekleriDoldur(m_sirket, {});
    secenekleriDoldur(m_departman, {});
    // A filter change only redraws from the stored list; the database is not read again.
    connect(m_sirket, &QComboBox::currentIndexChanged, this, [this] { goster(); });
    connect(m_departman, &QComboBox::currentIndexChanged, this, [this] { goster(); });

    m_canli = new QCheckBox(QStringLiteral("Canlı"), this);
    // Live starts on, to match the timer started at the end of the constructor.
    m_canli->setChecked(true);
    m_yoklama = new QCheckBox(QStringLiteral("Yoklama"), this);
    m_yoklama->setObjectName(QStringLiteral("YoklamaKutusu"));
    connect(m_yoklama, &QCheckBox::toggled, this, &TIceridekilerForm::yoklamaAyarla);
    m_timer = new QTimer(this);
    m_timer->setInterval(TazelemeAraligi);
    // The live refresh reads on a connection and thread of its own: on a large site the list takes a
    // good part of a second, which the window would otherwise stand still for.
    m_arkaPlan = new ArkaPlanDb(db.params(), this);
    connect(m_timer, &QTimer::timeout, this, &TIceridekilerForm::arkaPlandaTazele);
    connect(m_canli, &QCheckBox::toggled, this, [this](bool acik) {
        if (acik) m_timer->start();
        else m_timer->stop();
    });

    auto* ust = new QHBoxLayout;
    ust->addWidget(new QLabel(QStringLiteral("Şirket:"), this));
    ust->addWidget(m_sirket);
    ust->addWidget(new QLabel(QStringLiteral("Departman:"), this));
    ust->addWidget(m_departman);
    ust->addStretch();
    ust->addWidget(m_yoklama);
    ust->addWidget(m_canli);

    const auto buton = [this](const QString& yazi, const QString& ad) {
        auto* b = new QPushButton(yazi, this);
        b->setObjectName(ad);
        return b;
    };
    QPushButton* yenile = buton(QStringLiteral("Yenile"), QStringLiteral("YenileButon"));
    QPushButton* yazdirB = buton(QStringLiteral("Yazdır"), QStringLiteral("YazdirButon"));
    QPushButton* pdf = buton(QStringLiteral("PDF"), QStringLiteral("PdfButon"));
    QPushButton* excel = buton(QStringLiteral("Excel'e Aktar"), QStringLiteral("ExcelButon"));
    QPushButton* kapat = buton(QStringLiteral("Kapat"), QStringLiteral("KapatButon"));
    // Yenile reads on the GUI thread and returns only when the list is shown or the error box is
    // closed.
    connect(yenile, &QPushButton::clicked, this, [this] { tazele(); });
    connect(yazdirB, &QPushButton::clicked, this, &TIceridekilerForm::yazdir);
    connect(pdf, &QPushButton::clicked, this, [this] {
        QString yol = QFileDialog::getSaveFileName(this, QStringLiteral("PDF Olarak Kaydet"), QString(), QStringLiteral("PDF (*.pdf)"));
        if (yol.isEmpty()) return;
        // The extension is added when the dialog returns a name without ".pdf".
        if (!yol.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) yol += QStringLiteral(".pdf");
        pdfKaydet(yol);
    });
    connect(excel, &QPushButton::clicked, m_grid, &DataGrid::exportToExcel);
    connect(kapat, &QPushButton::clicked, this, &QDialog::reject);

    m_ozet = new QLabel(this);
    m_ozet->setObjectName(QStringLiteral("Ozet"));
    auto* alt = new QHBoxLayout;
    alt->addWidget(m_ozet, 1);
    for (QPushButton* b : {yenile, yazdirB, pdf, excel, kapat}) alt->addWidget(b);

    auto* orta = new QHBoxLayout;
    orta->addWidget(m_bolgeler);
    orta->addWidget(m_grid, 1);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(ust);
    lay->addLayout(orta, 1);
    lay->addLayout(alt);
    resize(1100, 600);

    // The first read runs on the GUI thread, so the dialog opens already filled before the live
    // timer takes over.
    tazele();
    m_timer->start();
}

TIceridekilerForm::~TIceridekilerForm() { delete m_erisim; }

Iceridekiler::Secenek TIceridekilerForm::secenek() const {
    Iceridekiler::Secenek s;
    // No area is set, so every area is read and the area choice is applied by gorunen on the
    // stored list.
    s.simdi = Clock::current().now();
    s.ziyaretciler = m_ziyaretciGor;
    return s;
}

bool TIceridekilerForm::tazele() {
    const Iceridekiler::Secenek s = secenek();
    QList<Iceridekiler::Kisi> yeni;
    QList<QPair<int, QString>> bolgeler;
    QString hata;
    // Besides the persons, listele fills bolgeler with the (id, name) pairs that uygula turns into
    // the area table.
    const bool ok = Iceridekiler::listele(m_db, m_erisim->e, s, &yeni, &hata, &bolgeler);
    return uygula(ok, s.simdi, yeni, bolgeler, hata);
}

bool TIceridekilerForm::arkaPlandaTazele() {
    struct Sonuc {
        bool ok = false;
        QList<Iceridekiler::Kisi> liste;
        QList<QPair<int, QString>> bolgeler;
        QString hata;
    };
    // The result is shared between the worker function and the completion callback; make_shared
    // keeps it alive until both have run.
    auto sonuc = std::make_shared<Sonuc>();
    const Iceridekiler::Secenek s = secenek();
    // Copies of the options and access rights go to the worker, so it does not read the form's
    // members from another thread.
    const PersonelErisimi erisim = m_erisim->e;
    // A refresh still running is left to finish; the next tick asks again.
    return m_arkaPlan->calistir(
        [sonuc, s, erisim](Db* db, const QString& baglantiHatasi) {
            // A null Db means the background connection failed, and its message becomes the error
            // shown by uygula.
            if (!db) {
                sonuc->hata = baglantiHatasi;
                return false;
            }
            sonuc->ok = Iceridekiler::listele(*db, erisim, s, &sonuc->liste, &sonuc->hata, &sonuc->bolgeler);
            return sonuc->ok;
        },
        [this, sonuc, simdi = s.simdi] {
            // Switched off meanwhile: the list stays as the user left it.
            if (!m_canli->isChecked()) return;
            uygula(sonuc->ok, simdi, sonuc->liste, sonuc->bolgeler, sonuc->hata);
        });
}

// True while a background read is running; during that time arkaPlandaTazele returns false.
bool TIceridekilerForm::arkaPlandaCalisiyor() const { return m_arkaPlan->mesgul(); }

bool TIceridekilerForm::uygula(bool ok, const QDateTime& simdi, const QList<Iceridekiler::Kisi>& yeni,
                               const QList<QPair<int, QString>>& bolgeler, const QString& hata) {
    // Failure turns Live off (its toggled handler stops the timer) before the error box, so the
    // next tick does not show it again.
    if (!ok) {
        // A live list stops at the first failure instead of showing a box every two seconds.
        m_canli->setChecked(false);
        MessageBoxes::showError(this, hata);
        return false;
    }
    // A background read that started before the last refresh shown is older than what is shown.
    if (simdi < m_gosterilenAn) return true;
    m_gosterilenAn = simdi;
    m_liste = yeni;

    // The areas with their counts: every door group, the site first.
    QHash<int, QPair<int, int>> sayilar;   // area -> (inside, without exit reader)
    for (const Iceridekiler::Kisi& k : m_liste) {
        auto& p = sayilar[k.bolge];
        ++p.first;
        if (k.cikisiBilinmeyen) ++p.second;
    }
    // Set before setCurrentCell and the box refills so neither one calls bolgeSec or goster
    // half-way; goster runs once at the end.
    m_gosteriliyor = true;
    m_bolgeler->setRowCount(int(bolgeler.size()));
    int seciliSatir = 0;
    for (int i = 0; i < bolgeler.size(); ++i) {
        const auto& [id, ad] = bolgeler[i];
        auto* adItem = new QTableWidgetItem(ad);
        adItem->setData(Qt::UserRole, id);
        m_bolgeler->setItem(i, 0, adItem);
        // value() gives (0, 0) for an area with nobody inside, so such an area still shows a row
        // with zeros.
        m_bolgeler->setItem(i, 1, new QTableWidgetItem(QString::number(sayilar.value(id).first)));
        m_bolgeler->setItem(i, 2, new QTableWidgetItem(QString::number(sayilar.value(id).second)));
        // The chosen area keeps its row. If it is no longer among the areas, row 0 is selected,
        // and uygula's comment puts the site first.
        if (id == m_bolge) seciliSatir = i;
    }
    m_bolgeler->setCurrentCell(seciliSatir, 0);
    QStringList sirketler, departmanlar;
    for (const Iceridekiler::Kisi& k : m_liste) {
        // Each distinct non-empty value is kept once and sorted afterwards, so the box order is
        // alphabetical.
        if (!k.sirket.isEmpty() && !sirketler.contains(k.sirket)) sirketler << k.sirket;
        if (!k.departman.isEmpty() && !departmanlar.contains(k.departman)) departmanlar << k.departman;
    }
    sirketler.sort();
    departmanlar.sort();
    secenekleriDoldur(m_sirket, sirketler);
    secenekleriDoldur(m_departman, departmanlar);
    m_gosteriliyor = false;
    goster();
    return true;
}

void TIceridekilerForm::bolgeSec(int bolge) {
    m_bolge = bolge;
    goster();
}

// A negative m_bolge means every area; empty data in a box means that filter is off.
QList<Iceridekiler::Kisi> TIceridekilerForm::gorunen() const {
    const QString sirket = m_sirket->currentData().toString(), departman = m_departman->currentData().toString();
    QList<Iceridekiler::Kisi> l;
    for (const Iceridekiler::Kisi& k : m_liste)
        if ((m_bolge < 0 || k.bolge == m_bolge) && (sirket.isEmpty() || k.sirket == sirket) &&
            (departman.isEmpty() || k.departman == departman))
            l << k;
    // The roll call shows whoever has not arrived yet first.
    if (m_yoklama->isChecked())
        std::stable_sort(l.begin(), l.end(), [this](const Iceridekiler::Kisi& a, const Iceridekiler::Kisi& b) {
            return !m_gelenler.contains(a.anahtar()) && m_gelenler.contains(b.anahtar());
        });
    return l;
}

void TIceridekilerForm::goster() {
    if (m_gosteriliyor) return;
    m_gosteriliyor = true;
    const QList<Iceridekiler::Kisi> l = gorunen();
    m_model->removeRows(0, m_model->rowCount());
    // Example: a person ticked and listed under both the site and a door group adds 1 to gelen,
    // not 2.
    QSet<QString> gelenler;   // a person listed in several areas is ticked off once
    for (const Iceridekiler::Kisi& k : l) {
        auto* geldi = new QStandardItem;
        geldi->setCheckable(true);
        geldi->setEditable(false);
        // Ticks are looked up by key on every redraw, which is how they survive refreshes and
        // filter changes.
        const bool var = m_gelenler.contains(k.anahtar());
        if (var) gelenler.insert(k.anahtar());
        geldi->setCheckState(var ? Qt::Checked : Qt::Unchecked);
        geldi->setData(k.anahtar(), Qt::UserRole);
        QString bolge = k.bolgeAdi;
        if (k.cikisiBilinmeyen) bolge += QStringLiteral(" (çıkışı bilinmeyen)");
        QList<QStandardItem*> satir{geldi,
                                    new QStandardItem(bolge),
                                    new QStandardItem(k.kartNo),
                                    new QStandardItem(k.adi),
                                    new QStandardItem(k.soyadi),
                                    new QStandardItem(k.departman),
                                    new QStandardItem(k.sirket),
                                    new QStandardItem(k.evSahibi),
                                    new QStandardItem(k.giris.toString(QStringLiteral("dd.MM.yyyy HH:mm")))};
        if (k.cikisiBilinmeyen)
            for (QStandardItem* it : satir) it->setForeground(QColor(160, 0, 0));
        m_model->appendRow(satir);
    }
    // gelmeyen is persons minus distinct ticked persons. In the screen test, after Hakan leaves,
    // Tan and Işıklı remain with one tick, giving "gelen: 1, gelmeyen: 1".
    const int kisi = Iceridekiler::kisiSayisi(l), gelen = int(gelenler.size());
    QString metin = QStringLiteral("Listelenen: %1 kişi").arg(kisi);
    if (m_yoklama->isChecked()) metin += QStringLiteral(" — yoklamada gelen: %1, gelmeyen: %2").arg(gelen).arg(kisi - gelen);
    m_ozet->setText(metin + QStringLiteral("  (sayılar görme yetkiniz olan kişilerdir)"));
    m_gosteriliyor = false;
}

void TIceridekilerForm::yoklamaAyarla(bool acik) {
    // When called directly, setting the box emits toggled and re-enters once with the same value.
    // The check then matches, so the recursion stops; goster may run twice, which only redraws.
    if (m_yoklama->isChecked() != acik) m_yoklama->setChecked(acik);   // comes back here through toggled
    m_grid->view()->setColumnHidden(0, !acik);
    goster();
}

void TIceridekilerForm::isaretle(const QString& anahtar, bool geldi) {
    // The key comes from the checkbox item's UserRole, which goster set from anahtar().
    if (geldi) m_gelenler.insert(anahtar);
    else m_gelenler.remove(anahtar);
    // Re-sorting under the user's click happens after the click is handled.
    QTimer::singleShot(0, this, [this] { goster(); });
}

// Saves only what the grid shows (gorunen), as titled HTML rendered to PDF by the report page. The
// result is whatever MessageBoxes::succeeded returns for the write's outcome and error text.
bool TIceridekilerForm::pdfKaydet(const QString& yol) {
    QString hata;
    const QString belge = basliginla(Iceridekiler::html(gorunen(), Clock::current().now()), QStringLiteral("İçeridekiler"));
    return MessageBoxes::succeeded(this, RaporSayfasi::tek().pdfYaz(belge, yol, &hata), hata);
}

// Opens the report engine's print preview of the same visible list, titled "İçeridekiler"; the
// outcome goes through MessageBoxes::succeeded.
void TIceridekilerForm::yazdir() {
    QString hata;
    const bool ok = RaporBelgesiniOnizle(Iceridekiler::html(gorunen(), Clock::current().now()), QStringLiteral("İçeridekiler"),
                                         this, &hata);
    MessageBoxes::succeeded(this, ok, hata);
}
