#include "TAccessCihazForm.h"

#include "AccessArayuz.h"
#include "CheckBoxDelegate.h"
#include "CihazIslemleri.h"
#include "LookupDelegate.h"
#include "RecordNavigator.h"
#include "TAC_KapiAyarForm.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QVBoxLayout>

TAccessCihazForm::TAccessCihazForm(Db& db, int tetikTipi, bool dolulukKontrol, QWidget* parent)
    : QDialog(parent), m_db(db), m_doluluk(dolulukKontrol) {
    setWindowTitle(QStringLiteral("Rovere Zavidad Cihaz Tanımları"));
    setObjectName(QStringLiteral("TAccessCihazForm"));
    m_kapilar = new CanliTablo(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->setSort(m_kapilar->fieldIndex(QStringLiteral("KapiAdi")), Qt::AscendingOrder);
    m_kapilar->ac(this);
    m_model = new CanliTablo(db, QStringLiteral("access_cihazlar"), this);
    m_model->setSort(m_model->fieldIndex(QStringLiteral("id")), Qt::AscendingOrder);
    m_model->setDogrulayici([this](const QSqlRecord& r, bool yeni) {
        return CihazNoHatasi(m_db, r.value(QStringLiteral("CihazNo")), yeni ? 0 : r.value(QStringLiteral("id")).toInt());
    });
    m_model->ac(this);

    m_grid = yeniGrid(this, m_model,
                    {{"CihazNo", QStringLiteral("Chz.No"), 55},
                     {"Adi", QStringLiteral("Cihaz Adı"), 160},
                     {"KapiGrupID", QStringLiteral("Kapı Grubu"), 130},
                     {"GirisCikisDurum", QStringLiteral("Giriş/Çıkış"), 80},
                     {"IpAdres", QStringLiteral("IP Adres"), 110},
                     {"IPPort", QStringLiteral("Port"), 55},
                     {"Parola", QStringLiteral("Parola"), 70},
                     {"Durum", QStringLiteral("Durum"), 140},
                     {"Secim", QStringLiteral("Aktif"), 50}});
    delegeAta(m_grid, "KapiGrupID", aramaDelegesi(this, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    delegeAta(m_grid, "GirisCikisDurum", kodDelegesi(this, AccessMetin::GirisCikis()));
    delegeAta(m_grid, "Durum", kodDelegesi(this, AccessMetin::CihazBaglanti()));
    delegeAta(m_grid, "Secim", new CheckBoxDelegate(this));

    m_nav = new RecordNavigator(this);
    m_nav->attach(m_model, m_grid);
    m_kapiButon = new QPushButton(QStringLiteral("Kapı Grupları"), this);
    connect(m_kapiButon, &QPushButton::clicked, this, &TAccessCihazForm::kapiGruplariniAc);
    auto* ust = new QHBoxLayout;
    ust->addWidget(m_nav, 1);
    ust->addWidget(m_kapiButon);
    auto* lay = new QVBoxLayout(this);
    lay->addLayout(ust);
    lay->addWidget(m_grid);

    if (YasakMenusuVar(tetikTipi)) {
        m_menu = new QMenu(this);
        m_menu->addAction(QStringLiteral("Cihazı Yasakla"), this, &TAccessCihazForm::cihaziYasakla);
        m_menu->addAction(QStringLiteral("Tüm Cihazları Yasakla"), this, &TAccessCihazForm::tumCihazlariYasakla);
        m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grid, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { m_menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    } else {
        m_grid->setContextMenuPolicy(Qt::NoContextMenu);
    }
    resize(1000, 420);
    odakKoru(m_grid, m_model);
    ilkSatiraGit(m_grid);
}

void TAccessCihazForm::cihaziYasakla() {
    const int satir = m_grid->currentIndex().row();
    if (satir < 0) return;
    QString hata;
    hataYoksa(this, CihaziYasakla(m_db, m_model->deger(satir, QStringLiteral("id")).toInt(), &hata), hata);
}

void TAccessCihazForm::tumCihazlariYasakla() {
    QString hata;
    hataYoksa(this, TumCihazlariYasakla(m_db, &hata), hata);
}

void TAccessCihazForm::kapiGruplariniAc() {
    TAC_KapiAyarForm f(m_db, m_doluluk, this);
    f.exec();
    m_kapilar->ac(this);
    m_grid->viewport()->update();
}

void TAccessCihazForm::done(int r) {
    if (m_model->isDirty()) m_nav->postRecord();
    QDialog::done(r);
}
