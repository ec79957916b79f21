/*
 * A column-chooser dialog for the personnel report: a list of checkable, draggable columns on the
 * left and a grid of the loaded rows on the right. Any check change or drag re-reads the list into
 * m_rapor's visible columns and refills the grid. "Personel Seçimi" reloads the rows with an id
 * filter. The layout is read from its file at construction and written back in done, so every way
 * of closing saves it. "Rapor Çıkar" builds the HTML into m_belge while showing progress, then
 * accepts.
 */
#include "TOzlukRaporForm.h"

#include "TIslemDurumForm.h"
#include "TPersonelSecimForm.h"

#include "GirisDurumu.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "GridSetup.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

TOzlukRaporForm::TOzlukRaporForm(QWidget* parent)
    : QDialog(parent), m_rapor(WardenOturum::db(), WardenOturum::giris()) {
    setWindowTitle(QStringLiteral("Personel Özlük Raporu"));
    auto* l = new QHBoxLayout(this);
    auto* sol = new QVBoxLayout;
    sol->addWidget(new QLabel(QStringLiteral("Kolonlar (işaretleyin, sürükleyerek sıralayın):"), this));
    m_secici = new QListWidget(this);
    m_secici->setDragDropMode(QAbstractItemView::InternalMove);
    m_secici->setMaximumWidth(240);
    sol->addWidget(m_secici, 1);
    l->addLayout(sol);
    auto* sag = new QVBoxLayout;
    auto* ust = new QHBoxLayout;
    auto* secim = new QPushButton(QStringLiteral("Personel Seçimi"), this);
    auto* cikar = new QPushButton(QStringLiteral("Rapor Çıkar"), this);
    ust->addWidget(secim);
    ust->addWidget(cikar);
    ust->addStretch();
    sag->addLayout(ust);
    m_model = new QStandardItemModel(this);
    m_grid = new QTableView(this);
    sag->addWidget(m_grid, 1);
    l->addLayout(sag, 1);
    resize(1000, 600);

    m_rapor.duzeniOku(duzenDosyasi());
    QString hata;
    // An empty filter loads every person; a load error is shown, and the grid is still built.
    if (!m_rapor.yukle(QString(), &hata)) MessageBoxes::showError(this, hata);
    // The chooser: shown columns first in their order, then the others.
    QList<int> sira = m_rapor.gorunenKolonlar();
    // Index 0 is never appended here; only the columns from 1 upward that are not already shown
    // are added after the visible ones.
    for (int i = 1; i < OzlukKolonlari().size(); ++i)
        if (!sira.contains(i)) sira << i;
    for (int i : sira) {
        auto* it = new QListWidgetItem(OzlukKolonlari()[i].baslik, m_secici);
        it->setData(Qt::UserRole, i);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsDragEnabled);
        it->setCheckState(m_rapor.gorunenKolonlar().contains(i) ? Qt::Checked : Qt::Unchecked);
    }
    // Connected after the items are built, so filling the list does not trigger refills.
    connect(m_secici, &QListWidget::itemChanged, this, [this] { gridiDoldur(); });
    connect(m_secici->model(), &QAbstractItemModel::rowsMoved, this, [this] { gridiDoldur(); });
    connect(secim, &QPushButton::clicked, this, [this] {
        TPersonelSecimForm f(WardenOturum::db(), this);
        f.setSonucFormati(0);
        // A cancelled picker passes an empty string, which reloads with no filter.
        PersonelSecimi(f.exec() == QDialog::Accepted ? f.sonucMetni() : QString());
    });
    connect(cikar, &QPushButton::clicked, this, &TOzlukRaporForm::RaporCikar);
    gridiDoldur();
}

TOzlukRaporForm::~TOzlukRaporForm() = default;

QString TOzlukRaporForm::duzenDosyasi() const { return ProgramFolder::file(QStringLiteral("Dosyalar/OzlukRapor.dt")); }

void TOzlukRaporForm::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    m_secici->setFocus();
}

// done runs on accept, on reject and on the close button, and the list is read first, so the saved
// layout matches what is checked.
void TOzlukRaporForm::done(int r) {
    seciciOku();
    m_rapor.duzeniYaz(duzenDosyasi());
    QDialog::done(r);
}

void TOzlukRaporForm::seciciOku() {
    QList<int> gorunen;
    for (int i = 0; i < m_secici->count(); ++i)
        if (m_secici->item(i)->checkState() == Qt::Checked) gorunen << m_secici->item(i)->data(Qt::UserRole).toInt();
    m_rapor.setGorunenKolonlar(gorunen);
}

void TOzlukRaporForm::PersonelSecimi(const QString& secim) {
    // The picker's id list without brackets and quotes, as a filter on id.
    QString s = secim;
    // For example, ("12","15") becomes 12,15, which is wrapped again as (12,15) below.
    s.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('"')).remove(QLatin1Char('\''));
    QString hata;
    // If nothing is left after stripping, a null string is passed and every row is loaded.
    if (!m_rapor.yukle(s.trimmed().isEmpty() ? QString() : QLatin1Char('(') + s + QLatin1Char(')'), &hata))
        MessageBoxes::showError(this, hata);
    gridiDoldur();
}

void TOzlukRaporForm::gridiDoldur() {
    // The list is read first, so the grid follows the current checks and their order.
    seciciOku();
    const QList<int>& kolonlar = m_rapor.gorunenKolonlar();
    // clear() drops both the headers and the rows before they are rebuilt.
    m_model->clear();
    QStringList basliklar;
    for (int k : kolonlar) basliklar << OzlukKolonlari()[k].baslik;
    m_model->setHorizontalHeaderLabels(basliklar);
    for (int r = 0; r < m_rapor.satirSayisi(); ++r) {
        QList<QStandardItem*> satir;
        for (int k : kolonlar) {
            auto* it = new QStandardItem(m_rapor.gorunenDeger(r, k));
            it->setEditable(false);
            if (OzlukKolonlari()[k].sag) it->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            satir << it;
        }
        m_model->appendRow(satir);
    }
    m_grid->setModel(m_model);
    setupGrid(m_grid, true);
    m_grid->resizeColumnsToContents();
}

void TOzlukRaporForm::RaporCikar() {
    seciciOku();
    TIslemDurumForm durum(this);
    durum.show();
    // The callback moves the bar and pumps events so the window repaints during generation; durum
    // is captured by reference and outlives the call.
    m_belge = m_rapor.html(QDateTime::currentDateTime(), [&durum](int v) {
        durum.konumAyarla(v);
        QApplication::processEvents();
    });
    // Accepting goes through done, so the layout is saved; m_belge keeps the HTML after the dialog
    // closes.
    accept();
}
