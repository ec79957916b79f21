/*
 * Builds the personnel picker. The permitted personnel are read fully into a query model, shown
 * through the grid's filter proxy, and narrowed by the code lists, the search box or the shared
 * card range. Each narrowing step replaces the proxy's filter. "Tamam" turns whatever rows the
 * proxy still shows into the result text in the chosen format. The code lists are created once and
 * refilled on each show, and m_dolduruluyor keeps their change signals from refiltering during the
 * fill.
 */
#include "TPersonelSecimForm.h"

#include "DataGrid.h"
#include "GirisDurumu.h"
#include "GridFilterProxy.h"
#include "MessageBoxes.h"
#include "MultiSelectCombo.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

TPersonelSecimForm::TPersonelSecimForm(Db& db, QWidget* parent) : QDialog(parent), m_db(db) {
    setWindowTitle(QStringLiteral("Personel Seçimi"));
    m_personel = new QSqlQueryModel(this);
    // The query is read before the captions below, since kolon() looks columns up in the model's
    // record and finds none while no query is set.
    personeliOku();
    m_grid = new DataGrid(m_personel, this, true);
    m_grid->setColumns({{"KartNo", QStringLiteral("Kart No"), 90},
                        {"Adi", QStringLiteral("Adı"), 150},
                        {"Soyadi", QStringLiteral("Soyadı"), 0}});
    // Optional columns get a caption only when the query returned them; kolon() gives -1 for a
    // missing one.
    for (const auto& b : {qMakePair("KartNo2", "Diğer Kart No"), qMakePair("SicilNo", "Sicil No")})
        if (kolon(b.first) >= 0)
            m_personel->setHeaderData(kolon(b.first), Qt::Horizontal, QString::fromUtf8(b.second));
    m_grid->view()->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // Filters go to the grid's own proxy, so row numbers from the view are proxy rows and are read
    // through m_filtre.
    m_filtre = m_grid->proxy();
    connect(m_grid->view(), &QTableView::doubleClicked, this,
            [this](const QModelIndex& i) { CiftTikla(i.row()); });

    m_ara = new QLineEdit(this);
    connect(m_ara, &QLineEdit::textEdited, this, &TPersonelSecimForm::Ara);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPersonelSecimForm::TamamButonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(kodListeleriniKur());
    lay->addWidget(m_grid, 1);
    lay->addWidget(buttons);
    resize(640, 520);
}

void TPersonelSecimForm::personeliOku() {
    QSqlQuery q;
    QString hata;
    // On failure the error is shown and no query is set on the model; an inactive query without an
    // error also leaves the model as it was.
    if (!IzinliPersoneliOku(m_db, WardenOturum::giris().personelSorgusu, &q, &hata))
        MessageBoxes::showError(this, hata);
    else if (q.isActive())
        m_personel->setQuery(std::move(q));
    // All rows are fetched up front so the proxy filters the whole list, not only the first
    // fetched batch.
    while (m_personel->canFetchMore())
        m_personel->fetchMore();
}

// The search box and the code lists, two to a row; the accounting group list stays hidden.
QLayout* TPersonelSecimForm::kodListeleriniKur() {
    auto* kodlar = new QGridLayout;
    kodlar->addWidget(new QLabel(QStringLiteral("    Personel Ara :"), this), 0, 0);
    kodlar->addWidget(m_ara, 0, 1, 1, 3);
    int n = 0;
    for (const SecimKodListesi& k : secimKodListeleri()) {
        auto* etiket = new QLabel(QString::fromUtf8(k.etiket), this);
        auto* liste = new MultiSelectCombo(this);
        liste->setObjectName(QLatin1String(k.grup->personelKolonu));
        // Any code list change drops the shared card range before refiltering.
        connect(liste, &MultiSelectCombo::changed, this, [this] {
            if (m_dolduruluyor) return;
            paylasilanKartAraligi().temizle();
            KodFiltresi();
        });
        // Hidden lists are still kept, so index i of m_listeler and m_etiketler always matches
        // secimKodListeleri()[i].
        m_listeler << liste;
        m_etiketler << etiket;
        if (!k.doldurulur) {
            etiket->hide();
            liste->hide();
            continue;
        }
        // Visible lists fill two per row from row 1: the fourth visible one (n = 3) gets row 2,
        // label in column 2, combo in column 3.
        const int satir = 1 + n / 2, sutun = (n % 2) * 2;
        kodlar->addWidget(etiket, satir, sutun);
        kodlar->addWidget(liste, satir, sutun + 1);
        ++n;
    }
    kodlar->setColumnStretch(1, 1);
    kodlar->setColumnStretch(3, 1);
    return kodlar;
}

QTableView* TPersonelSecimForm::grid() const {
    return m_grid->view();
}

int TPersonelSecimForm::kolon(const char* ad) const {
    return m_personel->record().indexOf(QLatin1String(ad));
}

void TPersonelSecimForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Labels 4 to 6 are other codes 1..3; their captions come from the login state, so they are
    // set on each show. This needs at least seven labels.
    for (int i = 1; i <= 3; ++i)
        m_etiketler[3 + i]->setText(QStringLiteral("  ") + WardenOturum::digerKodBasligi(i));
    listeleriDoldur();
}

void TPersonelSecimForm::listeleriDoldur() {
    m_dolduruluyor = true;
    for (int i = 0; i < m_listeler.size(); ++i) {
        MultiSelectCombo* liste = m_listeler[i];
        // A list whose options fail to read stays empty after the error box, and the remaining
        // lists still fill.
        liste->clearEntries();
        QList<KodSecenegi> secenekler;
        QString hata;
        if (!KodSecenekleriniOku(m_db, secimKodListeleri()[i], &secenekler, &hata)) {
            MessageBoxes::showError(this, hata);
            continue;
        }
        for (const KodSecenegi& k : secenekler)
            liste->addEntry(k.ad, k.id);
    }
    m_dolduruluyor = false;
}

void TPersonelSecimForm::KodFiltresi() {
    QList<QStringList> isaretli;
    for (MultiSelectCombo* liste : m_listeler)
        isaretli << liste->checkedShortTexts();
    m_filtre->clear();
    m_filtre->setFieldFilter({true, ::KodFiltresi(paylasilanKartAraligi(), isaretli)});
}

void TPersonelSecimForm::Ara(const QString& metin) {
    paylasilanKartAraligi().temizle();
    // Clearing also drops any code filter; a text that gives no conditions leaves the list
    // unfiltered.
    m_filtre->clear();
    const QList<AlanKosulGrubu> arama = AramaFiltresi(metin);
    if (!arama.isEmpty()) m_filtre->setFieldFilter({true, arama});
}

void TPersonelSecimForm::CiftTikla(int gorunenSatir) {
    if (gorunenSatir < 0 || gorunenSatir >= m_filtre->rowCount()) return;
    paylasilanKartAraligi().ciftTikla(m_filtre->index(gorunenSatir, kolon("KartNo")).data().toString());
    KodFiltresi();
}

void TPersonelSecimForm::TamamButonClick() {
    const int kart = kolon("KartNo");
    const QModelIndexList secili = m_grid->view()->selectionModel()->selectedRows();
    // With two or more rows selected the list is first narrowed to their card numbers; with none
    // or one, every shown row goes into the result.
    if (secili.size() > 1) {
        QStringList kartlar;
        for (const QModelIndex& i : secili)
            kartlar << m_filtre->index(i.row(), kart).data().toString();
        m_filtre->setFieldFilter({true, KartFiltresi(kartlar)});
    }
    QList<SecilenPersonel> satirlar;
    const int id = kolon("id");
    for (int r = 0; r < m_filtre->rowCount(); ++r)
        satirlar << SecilenPersonel{m_filtre->index(r, id).data().toString(),
                                    m_filtre->index(r, kart).data().toString()};
    m_sonuc = personelSecimSonucu(m_format, satirlar);
    accept();
}
