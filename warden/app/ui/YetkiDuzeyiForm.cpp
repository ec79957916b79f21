#include "YetkiDuzeyiForm.h"

#include "Db.h"
#include "GirisDurumu.h"
#include "MessageBoxes.h"
#include "ProgramYetkileri.h"
#include "RecordGrid.h"
#include "RecordNavigator.h"

#include <QCheckBox>
#include <QDataWidgetMapper>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlTableModel>
#include <QTableView>
#include <QVBoxLayout>

YetkiDuzeyiForm::YetkiDuzeyiForm(const QString& baslik, const QString& tablo, const QList<Kutu>& kutular,
                                 const QString& anahtarKolon, QWidget* parent)
    : QDialog(parent), m_anahtarKolon(anahtarKolon) {
    setWindowTitle(baslik);
    m_model = makeLiveTable(this, WardenOturum::db().database(), tablo, QStringLiteral("id"),
                            {{QStringLiteral("id"), QStringLiteral("ID")}, {QStringLiteral("YetkiAdi"), QStringLiteral("Yetki Adı")}});
    const int ad = m_model->fieldIndex(QStringLiteral("YetkiAdi"));
    m_grid = new QTableView(this);
    setupRecordGrid(m_grid, m_model, fieldColumns(m_model, {QStringLiteral("id"), QStringLiteral("YetkiAdi")}), false);
    m_grid->setMinimumWidth(230);

    m_mapper = new QDataWidgetMapper(this);
    m_mapper->setModel(m_model);
    m_mapper->setSubmitPolicy(QDataWidgetMapper::ManualSubmit);
    m_ad = new QLineEdit(this);
    m_mapper->addMapping(m_ad, ad);
    connect(m_ad, &QLineEdit::editingFinished, m_mapper, &QDataWidgetMapper::submit);

    m_gezgin = new RecordNavigator(this);
    m_gezgin->attach(m_model, m_grid, m_mapper);

    auto* sag = new QVBoxLayout;
    auto* adSatiri = new QHBoxLayout;
    adSatiri->addWidget(new QLabel(QStringLiteral("Yetki Adı :"), this));
    adSatiri->addWidget(m_ad, 1);
    sag->addLayout(adSatiri);
    m_tam = new QCheckBox(QStringLiteral("Tam Yetkili"), this);
    m_tam->setObjectName(QStringLiteral("TamYetkili"));
    sag->addWidget(m_tam);
    auto* kutuIzgara = new QGridLayout;
    const int satirSayisi = (kutular.size() + 1) / 2;
    for (int i = 0; i < kutular.size(); ++i) {
        auto* k = new QCheckBox(kutular[i].baslik, this);
        k->setObjectName(kutular[i].kolon);
        kutuIzgara->addWidget(k, i % satirSayisi, i / satirSayisi);
        m_kutular << qMakePair(kutular[i], k);
    }
    sag->addLayout(kutuIzgara);
    sag->addStretch();

    QList<QCheckBox*> hepsi{m_tam};
    for (auto& p : m_kutular) hepsi << p.second;
    for (QCheckBox* k : hepsi) {
        const int kolon = m_model->fieldIndex(k->objectName());
        if (kolon < 0) {
            k->setEnabled(false);
            continue;
        }
        m_mapper->addMapping(k, kolon);
        connect(k, &QCheckBox::clicked, m_mapper, &QDataWidgetMapper::submit);
        connect(k, &QCheckBox::toggled, this, &YetkiDuzeyiForm::kutuKuraliniUygula);
    }

    auto* ust = new QHBoxLayout;
    auto* sol = new QVBoxLayout;
    sol->addWidget(m_grid);
    sol->addWidget(m_gezgin);
    ust->addLayout(sol);
    ust->addLayout(sag, 1);
    setLayout(ust);

    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& cur) { m_mapper->setCurrentIndex(cur.row()); });
    connect(m_model, &QSqlTableModel::modelReset, this, [this] {
        if (m_model->rowCount() > 0 && !m_grid->currentIndex().isValid()) m_grid->selectRow(0);
    });
    if (!m_model->select()) MessageBoxes::showError(this, m_model->lastError().text());
    if (m_model->rowCount() > 0) {
        m_grid->selectRow(0);
        m_mapper->setCurrentIndex(0);
    }
    kutuKuraliniUygula();
}

QCheckBox* YetkiDuzeyiForm::kutu(const QString& kolon) const {
    if (kolon.compare(QLatin1String("TamYetkili"), Qt::CaseInsensitive) == 0) return m_tam;
    for (const auto& p : m_kutular)
        if (p.first.kolon.compare(kolon, Qt::CaseInsensitive) == 0) return p.second;
    return nullptr;
}

void YetkiDuzeyiForm::kutuKuraliniUygula() {
    const bool tam = m_tam->isChecked();
    QCheckBox* anahtar = kutu(m_anahtarKolon);
    const bool anahtarAcik = anahtar && anahtar->isChecked();
    for (const auto& p : m_kutular) {
        if (m_model->fieldIndex(p.first.kolon) < 0) continue;
        p.second->setEnabled(!tam && (!p.first.bagimli || anahtarAcik));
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

QList<YetkiDuzeyiForm::Kutu> personelKutulari() {
    const char* const kutular[][2] = {
        {"Personel Bilgilerini Görebilir", "PersonelGor"},
        {"Personel Bilgilerini Değiştirebilir", "PersonelMudahale"},
        {"Personel Ekleyebilir", "PersonelEkle"},
        {"Personel Silebilir", "PersonelSil"},
        {"Personel Geri Alabilir", "PersonelGeriAl"},
        {"Silinen Personeleri Silebilir", "SilinenSil"},
        {"Ücretleri Görebilir", "UcretGor"},
        {"Ücretleri Değiştirebilir", "UcretMudahale"},
        {"Hareketleri Görebilir", "HareketGor"},
        {"Hareketleri Değiştirebilir", "HareketMudahale"},
        {"İzinleri Görebilir", "IzinGor"},
        {"İzinleri Değiştirebilir", "IzinMudahale"},
        {"Avansları Görebilir", "AvansGor"},
        {"Avansları Değiştirebilir", "AvansMudahale"},
        {"Primleri Görebilir", "PrimGor"},
        {"Primleri Değiştirebilir", "PrimMudahale"},
        {"Özlük Bilgilerini Görebilir", "OzlukGor"},
        {"Özlük Bilgilerini Değiştirebilir", "OzlukMudahale"},
        {"Özel Planları Görebilir", "OzelPlanGor"},
        {"Özel Planları Değiştirebilir", "OzelPlanMudahale"},
    };
    QList<YetkiDuzeyiForm::Kutu> list;
    for (const auto& k : kutular) {
        const QString kolon = QLatin1String(k[1]);
        list << YetkiDuzeyiForm::Kutu{QString::fromUtf8(k[0]), kolon, kolon != QLatin1String("PersonelGor")};
    }
    return list;
}
} // namespace

TProgramYetkiForm::TProgramYetkiForm(QWidget* parent)
    : YetkiDuzeyiForm(QStringLiteral("Program Yetki Düzeyleri"), QStringLiteral("yetki_program"), programKutulari(),
                      QStringLiteral("VeriTransferi"), parent) {
    resize(900, 560);
}

TPersonelYetkiForm::TPersonelYetkiForm(QWidget* parent)
    : YetkiDuzeyiForm(QStringLiteral("Personel Grup Bazında Yetki Düzeyleri"), QStringLiteral("yetki_personel"),
                      personelKutulari(), QStringLiteral("PersonelGor"), parent) {
    resize(820, 480);
}
