#include "TPersonelSecimForm.h"

#include "Db.h"
#include "GirisDurumu.h"
#include "GridFilterProxy.h"
#include "MessageBoxes.h"
#include "MultiSelectCombo.h"
#include "PersonelSecim.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>


TPersonelSecimForm::TPersonelSecimForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Personel Seçimi"));
    m_personel = new QSqlQueryModel(this);
    m_filtre = new GridFilterProxy(this);
    m_filtre->setSourceModel(m_personel);
    m_grid = new QTableView(this);
    m_grid->setModel(m_filtre);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->setDefaultSectionSize(22);
    connect(m_grid, &QTableView::doubleClicked, this, [this](const QModelIndex& i) { CiftTikla(i.row()); });

    m_ara = new QLineEdit(this);
    connect(m_ara, &QLineEdit::textEdited, this, &TPersonelSecimForm::Ara);

    auto* kodlar = new QGridLayout;
    kodlar->addWidget(new QLabel(QStringLiteral("    Personel Ara :"), this), 0, 0);
    kodlar->addWidget(m_ara, 0, 1, 1, 3);
    int n = 0;
    for (const SecimKodListesi& k : secimKodListeleri()) {
        auto* etiket = new QLabel(QString::fromUtf8(k.etiket), this);
        auto* liste = new MultiSelectCombo(this);
        liste->setObjectName(QLatin1String(k.grup->personelKolonu));
        connect(liste, &MultiSelectCombo::changed, this, [this] {
            if (m_dolduruluyor) return;
            paylasilanKartAraligi().temizle();
            KodFiltresi();
        });
        m_listeler << liste;
        m_etiketler << etiket;
        if (!k.doldurulur) {   // the accounting group list stays hidden
            etiket->hide();
            liste->hide();
            continue;
        }
        const int satir = 1 + n / 2, sutun = (n % 2) * 2;
        kodlar->addWidget(etiket, satir, sutun);
        kodlar->addWidget(liste, satir, sutun + 1);
        ++n;
    }
    kodlar->setColumnStretch(1, 1);
    kodlar->setColumnStretch(3, 1);

    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &TPersonelSecimForm::TamamButonClick);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* lay = new QVBoxLayout(this);
    lay->addLayout(kodlar);
    lay->addWidget(m_grid, 1);
    lay->addWidget(buttons);
    resize(640, 520);

    QSqlQuery q = WardenOturum::db().query();
    QString hata;
    const QString sorgu = WardenOturum::giris().personelSorgusu;
    if (!sorgu.isEmpty() && WardenOturum::db().exec(q, sorgu, {}, &hata)) m_personel->setQuery(std::move(q));
    else if (!sorgu.isEmpty()) MessageBoxes::showError(this, hata);
    while (m_personel->canFetchMore()) m_personel->fetchMore();
    const QSqlRecord r = m_personel->record();
    for (int c = 0; c < r.count(); ++c) {
        const QString ad = r.fieldName(c);
        const bool gorunur = ad.compare(QLatin1String("KartNo"), Qt::CaseInsensitive) == 0 ||
                             ad.compare(QLatin1String("Adi"), Qt::CaseInsensitive) == 0 ||
                             ad.compare(QLatin1String("Soyadi"), Qt::CaseInsensitive) == 0;
        m_grid->setColumnHidden(c, !gorunur);
    }
    const char* const basliklar[][2] = {{"KartNo", "Kart No"}, {"Adi", "Adı"}, {"Soyadi", "Soyadı"},
                                        {"KartNo2", "Diğer Kart No"}, {"SicilNo", "Sicil No"}};
    for (const auto& b : basliklar)
        if (kolon(b[0]) >= 0) m_personel->setHeaderData(kolon(b[0]), Qt::Horizontal, QString::fromUtf8(b[1]));
    // Visible order: Kart No, Adı, Soyadı.
    if (kolon("KartNo") >= 0 && kolon("Adi") >= 0 && kolon("Soyadi") >= 0) {
        QHeaderView* h = m_grid->horizontalHeader();
        h->moveSection(h->visualIndex(kolon("KartNo")), 0);
        h->moveSection(h->visualIndex(kolon("Adi")), 1);
        h->moveSection(h->visualIndex(kolon("Soyadi")), 2);
    }
}

int TPersonelSecimForm::kolon(const char* ad) const { return m_personel->record().indexOf(QLatin1String(ad)); }

void TPersonelSecimForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    for (int i = 1; i <= 3; ++i) m_etiketler[3 + i]->setText(QStringLiteral("  ") + WardenOturum::digerKodBasligi(i));
    listeleriDoldur();
}

void TPersonelSecimForm::listeleriDoldur() {
    m_dolduruluyor = true;
    for (int i = 0; i < m_listeler.size(); ++i) {
        MultiSelectCombo* liste = m_listeler[i];
        liste->clearEntries();
        QList<KodSecenegi> secenekler;
        QString hata;
        if (!KodSecenekleriniOku(WardenOturum::db(), secimKodListeleri()[i], &secenekler, &hata)) {
            MessageBoxes::showError(this, hata);
            continue;
        }
        for (const KodSecenegi& k : secenekler) liste->addEntry(k.ad, k.id);
    }
    m_dolduruluyor = false;
}

void TPersonelSecimForm::KodFiltresi() {
    m_filtre->clear();
    QList<FilterGroup> gruplar;
    const KartAraligi& aralik = paylasilanKartAraligi();
    const int kart = kolon("KartNo");
    if (aralik.ayarli()) {
        gruplar << FilterGroup{{kart, FilterCondition::GreaterOrEqual, aralik.baslangic}};
        gruplar << FilterGroup{{kart, FilterCondition::LessOrEqual, aralik.bitis}};
    }
    for (int i = 0; i < m_listeler.size(); ++i) {
        const QString metin = m_listeler[i]->text();
        if (metin == m_listeler[i]->emptyText()) continue;
        FilterGroup g;
        const int c = kolon(secimKodListeleri()[i].grup->personelKolonu);
        for (const QString& parca : metin.split(QLatin1Char(','))) g << FilterCondition{c, FilterCondition::Equal, parca};
        gruplar << g;
    }
    m_filtre->setGroups(gruplar);
    m_filtre->setActive(true);
}

void TPersonelSecimForm::Ara(const QString& metin) {
    paylasilanKartAraligi().temizle();
    m_filtre->clear();
    if (metin.trimmed().isEmpty()) return;
    const QString desen = QLatin1Char('%') + metin + QLatin1Char('%');
    FilterGroup g;
    for (const char* ad : {"KartNo", "Adi", "Soyadi"}) g << FilterCondition{kolon(ad), FilterCondition::Like, desen};
    m_filtre->setGroups({g});
    m_filtre->setActive(true);
}

void TPersonelSecimForm::CiftTikla(int gorunenSatir) {
    if (gorunenSatir < 0 || gorunenSatir >= m_filtre->rowCount()) return;
    paylasilanKartAraligi().ciftTikla(m_filtre->index(gorunenSatir, kolon("KartNo")).data().toString());
    KodFiltresi();
}

void TPersonelSecimForm::TamamButonClick() {
    const int kart = kolon("KartNo");
    const QModelIndexList secili = m_grid->selectionModel()->selectedRows();
    if (secili.size() > 1) {
        FilterGroup g;
        for (const QModelIndex& i : secili)
            g << FilterCondition{kart, FilterCondition::Equal, m_filtre->index(i.row(), kart).data().toString()};
        m_filtre->setGroups({g});
        m_filtre->setActive(true);
    }
    QList<SecilenPersonel> satirlar;
    const int id = kolon("id");
    for (int r = 0; r < m_filtre->rowCount(); ++r)
        satirlar << SecilenPersonel{m_filtre->index(r, id).data().toString(), m_filtre->index(r, kart).data().toString()};
    m_sonuc = personelSecimSonucu(m_format, satirlar);
    accept();
}
