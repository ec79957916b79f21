// The terminal and door group screens.
#include "AccessUiOrtami.h"
#include "TAC_KapiAyarForm.h"
#include "TAccessCihazForm.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QSqlQuery>
#include <QTimer>

namespace {

// Checks the terminal grid's column titles and lookup texts, the stored defaults of a new row
// posted with nothing typed, and that a duplicate Chz.No is refused both for a new row and for an
// edited one.
TEST(TAccessCihazFormTest, ColumnsTextsAndDefaultsOfAnEmptyNewRow) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.kapiGrubu(1, QStringLiteral("Ana Giriş"));
    t.terminal(3, QStringLiteral("Turnike"), 1);
    // Setting Durum and GirisCikisDurum to 2 on the existing row is what makes the grid show the
    // lookup texts "Bağlantı Kurulamadı" and "Çıkış" checked below.
    t.run(QStringLiteral("update access_cihazlar set Durum=2, GirisCikisDurum=2"));
    // Type 1 is one of the types that get no ban menu, so no context menu is expected either.
    TAccessCihazForm f(t.db(), 1, false);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Rovere Zavidad Cihaz Tanımları"));
    EXPECT_EQ(gorunenBasliklar(f.grid()).join(QLatin1Char('|')),
              QStringLiteral("Chz.No|Cihaz Adı|Kapı Grubu|Giriş/Çıkış|Protokol|IP Adres|Port|Parola|Durum|Aktif"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QStringLiteral("Ana Giriş"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Giriş/Çıkış")), QStringLiteral("Çıkış"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Durum")), QStringLiteral("Bağlantı Kurulamadı"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Protokol")), QStringLiteral("Sistem protokolü"));   // a row from before
    EXPECT_EQ(f.grid()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(f.yasakMenusu(), nullptr);

    // Insert followed at once by Post stores a row built only from the form's defaults; the query
    // then reads that row back as the newest id.
    tikla(f.navigator(), RecordNavigator::Insert);
    tikla(f.navigator(), RecordNavigator::Post);
    QSqlQuery q = t.db().query();
    ASSERT_TRUE(t.db().exec(q, QStringLiteral("select CihazNo, KapiGrupID, GirisCikisDurum, IpAdres, IPPort, Parola, "
                                              "Secim, Protokol from access_cihazlar order by id desc limit 1")));
    ASSERT_TRUE(q.next());
    // A new terminal speaks the terminals' own protocol over TCP on their port.
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8")
                  .arg(q.value(0).toInt())
                  .arg(q.value(1).toInt())
                  .arg(q.value(2).toInt())
                  .arg(q.value(3).toString())
                  .arg(q.value(4).toInt())
                  .arg(q.value(5).toString())
                  .arg(q.value(6).toInt())
                  .arg(q.value(7).toInt()),
              QStringLiteral("1 1 1 192.168.1.201 4370 0 1 1"));
    // The terminal added at the start plus the one just posted.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_cihazlar")), 2);
    // Re-reading keeps the layout of the grid.
    tikla(f.navigator(), RecordNavigator::Refresh);
    EXPECT_EQ(gorunenBasliklar(f.grid()).join(QLatin1Char('|')),
              QStringLiteral("Chz.No|Cihaz Adı|Kapı Grubu|Giriş/Çıkış|Protokol|IP Adres|Port|Parola|Durum|Aktif"));

    // A number that another terminal has is refused, for a new row and for a change alike.
    UygulamaOrtami::kutular().clear();
    // This second empty row gets the same default number 1 as the row just stored, so its post is
    // refused with the first box, and Cancel then drops it.
    tikla(f.navigator(), RecordNavigator::Insert);
    tikla(f.navigator(), RecordNavigator::Post);
    tikla(f.navigator(), RecordNavigator::Cancel);
    auto* m = f.grid()->model();
    const int kolon = ModelChain::fieldColumn(m, QStringLiteral("CihazNo"));
    // Row 0 is given number 1 straight in the model and posted, which raises the second box; the
    // final query shows that the numbers are still 1 and 3.
    m->setData(m->index(0, kolon), 1);
    ModelChain::setCurrentRow(f.grid(), 0);
    tikla(f.navigator(), RecordNavigator::Post);
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 2);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text,
              QStringLiteral("1 numaralı cihaz zaten tanımlı. Her cihazın numarası (Chz.No) farklı olmalıdır."));
    EXPECT_EQ(t.ints(QStringLiteral("select CihazNo from access_cihazlar order by CihazNo")), (QList<int>{1, 3}));
}

// Types 3 and 4 get the two-command ban menu. Types 1, 2 and 5 get none.
TEST(TAccessCihazFormTest, BanMenuOnlyWithRelayTypesThreeAndFour) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"));
    // The last argument 0 makes terminal B inactive, yet the ban commands below still reach it.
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
    // Row 1 is terminal 2 here, so the first command bans only it: 0,1. The second command then
    // bans both rows: 1,1.
    ModelChain::setCurrentRow(f.grid(), 1);
    f.yasakMenusu()->actions().at(0)->trigger();
    EXPECT_EQ(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo")), (QList<int>{0, 1}));
    f.yasakMenusu()->actions().at(1)->trigger();
    EXPECT_EQ(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo")), (QList<int>{1, 1}));
}

TEST(TAC_KapiAyarFormTest, OccupancyColumnsAndWidth) {
    for (bool doluluk : {false, true}) {
        // The second argument turns on the occupancy fields. With it the grid gains two columns
        // and the form is 200 wider than its design width.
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
    // The terminal points at group 7 before that group exists, so its group cell starts out blank.
    t.terminal(1, QStringLiteral("A"), 7);
    TAccessCihazForm f(t.db(), 1, false);
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QString());
    // The group is added after the form has loaded its lookups, so the form can only show it by
    // reloading them after the group screen closes.
    t.kapiGrubu(7, QStringLiteral("Otopark"));
    // The zero-delay timer runs only once the group dialog opened by the click below is running
    // its event loop. It accepts the dialog so that the click returns.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TAC_KapiAyarForm*>(w)) d->accept();
    });
    f.kapiGruplariButonu()->click();
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QStringLiteral("Otopark"));
}

} // namespace
