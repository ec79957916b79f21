/*
 * Builds the terminal definitions dialog: a KuralliTablo over access_cihazlar whose row check
 * calls CihazNoHatasi, shown through a sortable proxy grid with lookups for door group, direction,
 * status and protocol and a check box for activity. New rows are prefilled with the TCP protocol
 * and the default port. The "Kapı Grupları" button opens the door group screen modally and rereads
 * the door group lookup afterwards. The ban commands, present only when YasakMenusuVar allows
 * them, call CihaziYasakla or TumCihazlariYasakla and report the result.
 */
#include "TAccessCihazForm.h"

#include "AccessMetinleri.h"
#include "CheckBoxDelegate.h"
#include "CihazIslemleri.h"
#include "CihazProtokolu.h"
#include "GridFilterProxy.h"
#include "GridSetup.h"
#include "KuralliTablo.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ModelChain.h"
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
    m_kapilar = new LiveTableModel(db, QStringLiteral("access_kapi_gruplari"), this);
    m_kapilar->setOrderBy(QStringLiteral("KapiAdi"));
    m_kapilar->reread(this);
    // The check receives the row's terminal number and, for an edited row, its id; a new row
    // passes 0.
    m_model = new KuralliTablo(db, QStringLiteral("access_cihazlar"), [this](const QSqlRecord& r, bool yeni) {
        return CihazNoHatasi(m_db, r.value(QStringLiteral("CihazNo")), yeni ? 0 : r.value(QStringLiteral("id")).toInt());
    }, this);
    m_model->setOrderBy(QStringLiteral("id"));
    m_model->reread(this);
    // A new terminal speaks the terminals' own protocol over TCP on their port (after the column
    // defaults the model fills in).
    connect(m_model, &QSqlTableModel::primeInsert, this, [](int, QSqlRecord& r) {
        const std::pair<const char*, int> oneriler[] = {{"Protokol", CihazProtokolu::Tcp},
                                                        {"IPPort", CihazProtokolu::VarsayilanPort}};
        for (const auto& [alan, deger] : oneriler) {
            const int k = r.indexOf(QLatin1String(alan));
            // A column missing from the record is skipped.
            if (k < 0) continue;
            r.setValue(k, deger);
            // Marking the field generated makes QSqlTableModel include the prefilled value in its
            // INSERT.
            r.setGenerated(k, true);
        }
    });

    // A plain sortable grid: the ban commands are this grid's only context menu.
    auto* proxy = new GridFilterProxy(this);
    proxy->setSourceModel(m_model);
    m_grid = newGrid(this, proxy,
                     {{"CihazNo", QStringLiteral("Chz.No"), 55},
                      {"Adi", QStringLiteral("Cihaz Adı"), 160},
                      {"KapiGrupID", QStringLiteral("Kapı Grubu"), 130},
                      {"GirisCikisDurum", QStringLiteral("Giriş/Çıkış"), 80},
                      {"Protokol", QStringLiteral("Protokol"), 150},
                      {"IpAdres", QStringLiteral("IP Adres"), 110},
                      {"IPPort", QStringLiteral("Port"), 55},
                      {"Parola", QStringLiteral("Parola"), 70},
                      {"Durum", QStringLiteral("Durum"), 140},
                      {"Secim", QStringLiteral("Aktif"), 50}});
    setFieldDelegate(m_grid, "KapiGrupID",
                     LookupDelegate::lookup(this, m_kapilar, QStringLiteral("id"), QStringLiteral("KapiAdi")));
    setFieldDelegate(m_grid, "GirisCikisDurum", LookupDelegate::fixedChoices(this, AccessMetin::GirisCikis()));
    setFieldDelegate(m_grid, "Durum", LookupDelegate::fixedChoices(this, AccessMetin::CihazBaglanti()));
    setFieldDelegate(m_grid, "Secim", new CheckBoxDelegate(this));
    setFieldDelegate(m_grid, "Protokol", LookupDelegate::fixedChoices(this, CihazProtokolu::secenekler()));

    m_nav = new RecordNavigator(this);
    m_nav->attach(m_grid);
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
        // customContextMenuRequested on a table view gives a position in viewport coordinates,
        // hence the mapping through the viewport.
        m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(m_grid, &QWidget::customContextMenuRequested, this,
                [this](const QPoint& p) { m_menu->popup(m_grid->viewport()->mapToGlobal(p)); });
    } else {
        m_grid->setContextMenuPolicy(Qt::NoContextMenu);
    }
    resize(1150, 420);
    goToFirstRow(m_grid);
}

void TAccessCihazForm::cihaziYasakla() {
    const int satir = ModelChain::currentRow(m_grid);
    // Nothing happens without a current row.
    if (satir < 0) return;
    QString hata;
    MessageBoxes::succeeded(this, CihaziYasakla(m_db, m_model->value(satir, QStringLiteral("id")).toInt(), &hata), hata);
}

void TAccessCihazForm::tumCihazlariYasakla() {
    QString hata;
    MessageBoxes::succeeded(this, TumCihazlariYasakla(m_db, &hata), hata);
}

void TAccessCihazForm::kapiGruplariniAc() {
    TAC_KapiAyarForm f(m_db, m_doluluk, this);
    f.exec();
    // Groups added or renamed in the door group screen appear in the lookup only after this
    // reread; the repaint redraws cells whose names changed while the grid's own model stayed as
    // it was.
    m_kapilar->reread(this);
    m_grid->viewport()->update();
}

void TAccessCihazForm::done(int r) {
    // The post result is ignored: the dialog closes even if the post is refused.
    m_nav->postRecord();
    QDialog::done(r);
}
