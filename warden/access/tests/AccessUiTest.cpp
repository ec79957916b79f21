// Offscreen tests of the access screens: each screen's main path against a real database, and
// a picture of each screen with the demo site (written to the build folder's "ekranlar").
#include "AccessTestVerisi.h"

#include "AccessArayuz.h"
#include "AnaFormAyarlari.h"
#include "Clock.h"
#include "LookupDelegate.h"
#include "MessageBoxes.h"
#include "ProgramFolder.h"
#include "RecordNavigator.h"
#include "TAC_KapiAyarForm.h"
#include "TAC_YetkiAyarForm.h"
#include "TAccessCihazForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

class UygulamaOrtami : public ::testing::Environment {
public:
    void SetUp() override {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char arg0[] = "warden_access_ui_test";
        static char* argv[] = {arg0, nullptr};
        if (!QApplication::instance()) new QApplication(argc, argv);
        // Boxes are recorded and answered instead of shown.
        MessageBoxes::setInterceptor([](const MessageBoxes::Box& b) {
            kutular().append(b);
            return cevap();
        });
    }
    static QList<MessageBoxes::Box>& kutular() {
        static QList<MessageBoxes::Box> l;
        return l;
    }
    static bool& cevap() {
        static bool c = true;
        return c;
    }
};
const auto* const kOrtam = ::testing::AddGlobalTestEnvironment(new UygulamaOrtami);

#define REQUIRE_DB(t) ASSERT_TRUE((t).ok()) << (t).error().toStdString()

// Saves a picture of the screen for looking at; the file name is the screen's class name.
void resimKaydet(QWidget* w, const QString& ad) {
    const QString klasor = QDir::currentPath() + QStringLiteral("/ekranlar");
    QDir().mkpath(klasor);
    w->show();
    QApplication::processEvents();
    w->grab().save(klasor + QLatin1Char('/') + ad + QStringLiteral(".png"));
}

QStringList gorunenBasliklar(QTableView* grid) {
    QStringList l;
    QHeaderView* h = grid->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!grid->isColumnHidden(c)) l << grid->model()->headerData(c, Qt::Horizontal).toString();
    }
    return l;
}

QString hucre(QTableView* grid, int satir, const QString& baslik) {
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c) && grid->model()->headerData(c, Qt::Horizontal).toString() == baslik) {
            const QModelIndex i = grid->model()->index(satir, c);
            if (auto* d = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(i)))
                return d->displayText(i.data(Qt::EditRole), QLocale());
            return i.data().toString();
        }
    return QStringLiteral("<yok>");
}

void tikla(RecordNavigator* nav, RecordNavigator::Button b) {
    ASSERT_NE(nav->button(b), nullptr);
    nav->button(b)->click();
}

// ------------------------------------------------------------------------------------------ terminals

TEST(TAccessCihazFormTest, ColumnsTextsAndDefaultsOfAnEmptyNewRow) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.kapiGrubu(1, QStringLiteral("Ana Giriş"));
    t.terminal(3, QStringLiteral("Turnike"), 1);
    t.run(QStringLiteral("update access_cihazlar set Durum=2, GirisCikisDurum=2"));
    TAccessCihazForm f(t.db(), 1, false);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Rovere Zavidad Cihaz Tanımları"));
    EXPECT_EQ(gorunenBasliklar(f.grid()).join(QLatin1Char('|')),
              QStringLiteral("Chz.No|Cihaz Adı|Kapı Grubu|Giriş/Çıkış|IP Adres|Port|Parola|Durum|Aktif"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QStringLiteral("Ana Giriş"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Giriş/Çıkış")), QStringLiteral("Çıkış"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Durum")), QStringLiteral("Bağlantı Kurulamadı"));
    EXPECT_EQ(f.grid()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(f.yasakMenusu(), nullptr);

    tikla(f.navigator(), RecordNavigator::Insert);
    tikla(f.navigator(), RecordNavigator::Post);
    QSqlQuery q = t.db().query();
    ASSERT_TRUE(t.db().exec(q, QStringLiteral("select CihazNo, KapiGrupID, GirisCikisDurum, IpAdres, IPPort, Parola, "
                                              "Secim from access_cihazlar order by id desc limit 1")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                  .arg(q.value(0).toInt())
                  .arg(q.value(1).toInt())
                  .arg(q.value(2).toInt())
                  .arg(q.value(3).toString())
                  .arg(q.value(4).toInt())
                  .arg(q.value(5).toString())
                  .arg(q.value(6).toInt()),
              QStringLiteral("1 1 1 192.168.1.201 5005 0 1"));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_cihazlar")), 2);
}

TEST(TAccessCihazFormTest, BanMenuOnlyWithRelayTypesThreeAndFour) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"));
    t.terminal(2, QStringLiteral("B"), 1, 0);
    for (int tip : {1, 2, 5}) {
        TAccessCihazForm f(t.db(), tip, false);
        EXPECT_EQ(f.yasakMenusu(), nullptr) << tip;
    }
    for (int tip : {3, 4}) {
        TAccessCihazForm f(t.db(), tip, false);
        ASSERT_NE(f.yasakMenusu(), nullptr) << tip;
        QStringList komutlar;
        for (QAction* a : f.yasakMenusu()->actions()) komutlar << a->text();
        EXPECT_EQ(komutlar.join(QLatin1Char('|')), QStringLiteral("Cihazı Yasakla|Tüm Cihazları Yasakla"));
    }
    TAccessCihazForm f(t.db(), 3, false);
    f.grid()->setCurrentIndex(f.model()->index(1, f.model()->fieldIndex(QStringLiteral("Adi"))));
    f.yasakMenusu()->actions().at(0)->trigger();
    EXPECT_EQ(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo")), (QList<int>{0, 1}));
    f.yasakMenusu()->actions().at(1)->trigger();
    EXPECT_EQ(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo")), (QList<int>{1, 1}));
}

TEST(TAC_KapiAyarFormTest, OccupancyColumnsAndWidth) {
    for (bool doluluk : {false, true}) {
        AccessTestDb t(false, doluluk);
        REQUIRE_DB(t);
        t.kapiGrubu(1, QStringLiteral("Ana Giriş"));
        TAC_KapiAyarForm f(t.db(), doluluk);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Kapı Grupları"));
        EXPECT_EQ(gorunenBasliklar(f.grid()).join(QLatin1Char('|')),
                  doluluk ? QStringLiteral("Adı|Antipassback|Doluluk Kontrol|Kapı Dolu")
                          : QStringLiteral("Adı|Antipassback"));
        EXPECT_EQ(f.width(), TAC_KapiAyarForm::TasarimGenisligi + (doluluk ? 200 : 0));
    }
}

TEST(TAC_KapiAyarFormTest, NewGroupIsAChoiceOfTheTerminalScreenAtOnce) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"), 7);
    TAccessCihazForm f(t.db(), 1, false);
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QString());
    t.kapiGrubu(7, QStringLiteral("Otopark"));
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TAC_KapiAyarForm*>(w)) d->accept();
    });
    f.kapiGruplariButonu()->click();
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QStringLiteral("Otopark"));
}

// ------------------------------------------------------------------------------------------ authorizations

TEST(TAC_YetkiAyarFormTest, FocusingAGroupGuaranteesItsRowsAndEditorsWriteThem) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (1,'Muhasebe'),(2,'Üretim')"));
    for (int no : {1, 2, 3}) t.terminal(no, QStringLiteral("Kapı %1").arg(no));
    t.run(QStringLiteral("insert into access_gunler (id, adi) values (4,'Mesai')"));
    TAC_YetkiAyarForm f(t.db(), 3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Grup Yetkilendirme Ayarları"));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=3 and GrupID=1")), 3);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupID=2")), 0);
    EXPECT_EQ(f.yetkiModel()->rowCount(), 3);
    EXPECT_EQ(hucre(f.yetkiGrid(), 1, QStringLiteral("Adı")), QStringLiteral("Kapı 2"));

    // Choose the profile for Monday and "Her zaman" on the second terminal, then post.
    f.yetkiGrid()->setCurrentIndex(f.yetkiModel()->index(1, f.yetkiModel()->fieldIndex(QStringLiteral("CihazNo"))));
    QComboBox* pzt = f.gunSecimi(0);
    const int mesai = pzt->findText(QStringLiteral("Mesai"));
    ASSERT_GE(mesai, 0);
    pzt->setCurrentIndex(mesai);
    emit pzt->activated(mesai);
    f.herZaman()->click();
    tikla(f.yetkiNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Pazartesi,'/',TamYetkili) from access_kapi_yetkileri where "
                                      "GrupID=1 and CihazNo=2"))
                  .toString(),
              QStringLiteral("4/1"));

    // The second group gets its rows when it is focused; a terminal added later joins too.
    t.terminal(9, QStringLiteral("Yeni"));
    f.grupGrid()->setCurrentIndex(f.grupModel()->index(1, 1));
    EXPECT_EQ(f.odaktakiGrup(), 2);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=3 and GrupID=2")), 4);
    EXPECT_EQ(f.yetkiModel()->rowCount(), 4);
}

TEST(TAC_YetkiAyarFormTest, AWindowAddedTakesTheFocusedProfile) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into access_gunler (id, adi) values (4,'Mesai'),(6,'Hafta Sonu')"));
    TAC_YetkiAyarForm f(t.db(), 3);
    ASSERT_EQ(f.gunModel()->rowCount(), 2);
    const int satir = f.gunModel()->satirBul(QStringLiteral("id"), 4);
    f.gunGrid()->setCurrentIndex(f.gunModel()->index(satir, f.gunModel()->fieldIndex(QStringLiteral("adi"))));
    tikla(f.detayNavigator(), RecordNavigator::Insert);
    tikla(f.detayNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(GunID,' ',Basla,' ',Bitis) from access_gun_detay")).toString(),
              QStringLiteral("4 00:00:00 23:59:00"));
}

TEST(TAC_YetkiAyarFormTest, AccountingGroupListIsReadOnly) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (1,'Vardiya A')"));
    TAC_YetkiAyarForm f(t.db(), 1);
    EXPECT_EQ(hucre(f.grupGrid(), 0, QStringLiteral("Adı")), QStringLiteral("Vardiya A"));
    EXPECT_EQ(f.grupGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=1 and GrupID=1")),
              t.count(QStringLiteral("select count(*) from access_cihazlar")));
}

// ------------------------------------------------------------------------------------------ pictures

TEST(EkranResimleri, DemoSite) {
    AccessTestDb t(true, true);
    REQUIRE_DB(t);
    {
        TAccessCihazForm f(t.db(), 3, false);
        resimKaydet(&f, QStringLiteral("TAccessCihazForm"));
    }
    {
        TAC_KapiAyarForm f(t.db(), true);
        resimKaydet(&f, QStringLiteral("TAC_KapiAyarForm"));
    }
    {
        TAC_YetkiAyarForm f(t.db(), 3);
        f.yetkiGrid()->setCurrentIndex(f.yetkiModel()->index(0, f.yetkiModel()->fieldIndex(QStringLiteral("CihazNo"))));
        resimKaydet(&f, QStringLiteral("TAC_YetkiAyarForm"));
        f.sayfalar()->setCurrentIndex(1);
        resimKaydet(&f, QStringLiteral("TAC_YetkiAyarForm_Gunler"));
    }
}

} // namespace
