/*
 * Builds a permission level editor over one level table. A RowBinder ties the name editor and each
 * box to the grid's current row by column name, and kutuKuraliniUygula() recomputes which flag
 * boxes are enabled. The rule runs after any bound box toggles, whenever a row is shown, and once
 * after the first read.
 */
#include "YetkiDuzeyiForm.h"

#include "BagliSatir.h"
#include "DataGrid.h"
#include "GrupYetkileri.h"
#include "LiveTableModel.h"
#include "ModelChain.h"
#include "ProgramYetkileri.h"
#include "RecordNavigator.h"
#include "RowBinder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>

YetkiDuzeyiForm::YetkiDuzeyiForm(Db& db, const QString& baslik, const QString& tablo,
                                 const QList<Kutu>& kutular, const QString& anahtarKolon, QWidget* parent)
    : QDialog(parent), m_anahtarKolon(anahtarKolon) {
    setWindowTitle(baslik);
    m_model = new LiveTableModel(db, tablo, this);
    m_model->setOrderBy(QStringLiteral("id"));
    m_grid = new DataGrid(m_model, this, true);
    m_grid->setColumns({{"id", QStringLiteral("ID"), 50}, {"YetkiAdi", QStringLiteral("Yetki Adı"), 0}});
    m_grid->setMinimumWidth(230);
    m_gezgin = new RecordNavigator(this);
    m_gezgin->attach(m_grid->view());

    m_ad = new QLineEdit(this);
    m_tam = new QCheckBox(QStringLiteral("Tam Yetkili"), this);
    m_tam->setObjectName(QStringLiteral("TamYetkili"));
    auto* sag = new QVBoxLayout;
    auto* adSatiri = new QHBoxLayout;
    adSatiri->addWidget(new QLabel(QStringLiteral("Yetki Adı :"), this));
    adSatiri->addWidget(m_ad, 1);
    sag->addLayout(adSatiri);
    sag->addWidget(m_tam);
    sag->addLayout(kutulariKur(kutular));
    sag->addStretch();

    m_baglayici = new RowBinder(m_model, this);
    m_baglayici->bind(m_ad, QStringLiteral("YetkiAdi"));
    QList<QCheckBox*> hepsi{m_tam};
    for (auto& p : m_kutular)
        hepsi << p.second;
    // Each box's object name is its column name, used both for binding and for looking the column
    // up.
    for (QCheckBox* k : hepsi) {
        if (m_model->fieldIndex(k->objectName()) < 0) {
            k->setEnabled(false); // a column this installation's table lacks
            continue;
        }
        m_baglayici->bind(k, k->objectName());
        connect(k, &QCheckBox::toggled, this, &YetkiDuzeyiForm::kutuKuraliniUygula);
    }
    // The binder follows the grid's current row, so the editors always show and write that row.
    m_baglayici->follow(m_grid->view());
    satirGosterilince(m_grid->view(), this, [this] { kutuKuraliniUygula(); });

    auto* sol = new QVBoxLayout;
    sol->addWidget(m_gezgin);
    sol->addWidget(m_grid, 1);
    auto* ust = new QHBoxLayout(this);
    ust->addLayout(sol);
    ust->addLayout(sag, 1);

    // The first row is focused only when the read succeeds; the rule runs either way, which
    // disables the boxes when no row is current.
    if (m_model->reread(this)) goToFirstRow(m_grid->view());
    kutuKuraliniUygula();
}

QLayout* YetkiDuzeyiForm::kutulariKur(const QList<Kutu>& kutular) {
    auto* izgara = new QGridLayout;
    // Boxes fill column by column with ceil(n/2) rows: five boxes give three rows, boxes 0–2 in
    // column 0 and boxes 3–4 in column 1.
    const int satirSayisi = (kutular.size() + 1) / 2;
    for (int i = 0; i < kutular.size(); ++i) {
        auto* k = new QCheckBox(kutular[i].baslik, this);
        k->setObjectName(kutular[i].kolon);
        izgara->addWidget(k, i % satirSayisi, i / satirSayisi);
        m_kutular << qMakePair(kutular[i], k);
    }
    return izgara;
}

QTableView* YetkiDuzeyiForm::grid() const {
    return m_grid->view();
}

QCheckBox* YetkiDuzeyiForm::kutu(const QString& kolon) const {
    // Columns match without regard to case; an unknown column gives nullptr.
    if (kolon.compare(QLatin1String("TamYetkili"), Qt::CaseInsensitive) == 0) return m_tam;
    for (const auto& p : m_kutular)
        if (p.first.kolon.compare(kolon, Qt::CaseInsensitive) == 0) return p.second;
    return nullptr;
}

void YetkiDuzeyiForm::kutuKuraliniUygula() {
    // With no current row, every flag box is disabled.
    const bool satirVar = m_baglayici->row() >= 0;
    const bool tam = m_tam->isChecked();
    QCheckBox* anahtar = kutu(m_anahtarKolon);
    // A missing key box counts as off, so dependent boxes then stay disabled.
    const bool anahtarAcik = anahtar && anahtar->isChecked();
    for (const auto& p : m_kutular) {
        // Boxes for columns the table lacks stay disabled as set in the constructor.
        if (m_model->fieldIndex(p.first.kolon) < 0) continue;
        // Example: Tam Yetkili off, key box off, so a dependent box is disabled and an independent
        // one enabled; Tam Yetkili on disables both.
        p.second->setEnabled(satirVar && !tam && (!p.first.bagimli || anahtarAcik));
    }
}

namespace {
QList<YetkiDuzeyiForm::Kutu> programKutulari() {
    QList<YetkiDuzeyiForm::Kutu> list;
    for (const ProgramYetkiTanimi& t : programYetkiTanimlari())
        if (t.kutuGorunur)
            list << YetkiDuzeyiForm::Kutu{QString::fromUtf8(t.baslik), QLatin1String(t.kolon), t.transferAlt};
    return list;
}

// One box per level column that has one; every box but "Personel Bilgilerini Görebilir" depends on it.
QList<YetkiDuzeyiForm::Kutu> personelKutulari() {
    QList<SeviyeKolonu> sirali;
    for (const SeviyeKolonu& k : seviyeKolonTanimlari())
        if (k.kutuSirasi > 0) sirali << k;
    std::sort(sirali.begin(), sirali.end(),
              [](const SeviyeKolonu& a, const SeviyeKolonu& b) { return a.kutuSirasi < b.kutuSirasi; });
    QList<YetkiDuzeyiForm::Kutu> list;
    for (const SeviyeKolonu& k : sirali) {
        const QString kolon = QLatin1String(k.kolon);
        list << YetkiDuzeyiForm::Kutu{QString::fromUtf8(k.baslik), kolon,
                                      kolon != QLatin1String("PersonelGor")};
    }
    return list;
}
} // namespace

TProgramYetkiForm::TProgramYetkiForm(Db& db, QWidget* parent)
    : YetkiDuzeyiForm(db, QStringLiteral("Program Yetki Düzeyleri"), QStringLiteral("yetki_program"),
                      programKutulari(), QStringLiteral("VeriTransferi"), parent) {
    resize(900, 560);
}

TPersonelYetkiForm::TPersonelYetkiForm(Db& db, QWidget* parent)
    : YetkiDuzeyiForm(db, QStringLiteral("Personel Grup Bazında Yetki Düzeyleri"),
                      QStringLiteral("yetki_personel"), personelKutulari(), QStringLiteral("PersonelGor"),
                      parent) {
    resize(820, 480);
}
