// Offscreen tests of the access screens: each screen's main path against a real database, and
// a picture of each screen with the demo site (written to the build folder's "ekranlar").
#include "AccessTestVerisi.h"
#include "OffscreenApp.h"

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
#include "TAC_PersonelForm.h"
#include "THareketForm.h"
#include "TMolaTakipAyarForm.h"
#include "TMolaTakipGenelAyarForm.h"
#include "Ayarlar.h"
#include "IniFile.h"
#include "TKartForm.h"
#include "TKartSecimForm.h"
#include "TZiyaretAnaForm.h"
#include "TZiyaretForm.h"
#include "TZiyaretHareketForm.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QCheckBox>
#include <QButtonGroup>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QTimer>
#include <QSpinBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QDir>
#include <QHeaderView>
#include <QMenu>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>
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

// PrintTo inside the Qt namespace is found by argument-dependent lookup, so gtest prints a QString
// in a failed expectation as quoted text instead of raw bytes.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
QT_END_NAMESPACE

namespace {

// Global environment: it starts the offscreen application once and sends every message box to a
// recorded list, answered with cevap().
class UygulamaOrtami : public ::testing::Environment {
public:
    void SetUp() override {
        ensureOffscreenApp();
        // Boxes are recorded and answered instead of shown.
        MessageBoxes::setInterceptor([](const MessageBoxes::Box& b) {
            // Every box is appended, so tests clear the list before the action whose boxes they
            // count.
            kutular().append(b);
            return cevap();
        });
    }
    static QList<MessageBoxes::Box>& kutular() {
        // Static storage keeps the recorded boxes across tests until a test clears them.
        static QList<MessageBoxes::Box> l;
        return l;
    }
    static bool& cevap() {
        // Yes by default; tests that need a No set it just before the action and reset it right
        // after, because the value outlives the test.
        static bool c = true;
        return c;
    }
};
// Registered during static initialization, so gtest runs SetUp before the first test.
const auto* const kOrtam = ::testing::AddGlobalTestEnvironment(new UygulamaOrtami);

#define REQUIRE_DB(t) ASSERT_TRUE((t).ok()) << (t).error().toStdString()

// Saves a picture of the screen for looking at; the file name is the screen's class name.
void resimKaydet(QWidget* w, const QString& ad) {
    const QString klasor = QDir::currentPath() + QStringLiteral("/ekranlar");
    // mkpath also succeeds on an existing folder; a picture saved again under the same name
    // replaces the old one.
    QDir().mkpath(klasor);
    w->show();
    // Lets pending layout and paint events run, so grab() sees the shown, laid-out widget.
    QApplication::processEvents();
    w->grab().save(klasor + QLatin1Char('/') + ad + QStringLiteral(".png"));
}

QStringList gorunenBasliklar(QTableView* grid) {
    QStringList l;
    QHeaderView* h = grid->horizontalHeader();
    // Goes by visual position, so captions come out in the order the user sees after any column
    // moves.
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
            // A lookup column shows text through its delegate (for example a group id shown as the
            // group's name); other columns fall back to the display role.
            if (auto* d = qobject_cast<QStyledItemDelegate*>(grid->itemDelegateForIndex(i)))
                return d->displayText(i.data(Qt::EditRole), QLocale());
            return i.data().toString();
        }
    // No visible column with that caption: a readable value for the comparison rather than a
    // crash.
    return QStringLiteral("<yok>");
}

// Typing into a line edit (Turkish letters included, which key clicks cannot send).
void yaz(QLineEdit* e, const QString& metin) {
    // Appends to the existing text, so a call such as " Yeni" after an existing name gives the
    // joined text.
    e->setText(e->text() + metin);
    // Emitted by hand because setText never emits textEdited, and the screens react to that
    // signal.
    emit e->textEdited(e->text());
}

void tikla(RecordNavigator* nav, RecordNavigator::Button b) {
    // On a missing button the ASSERT leaves this helper before the null pointer would be clicked.
    ASSERT_NE(nav->button(b), nullptr);
    nav->button(b)->click();
}

// ------------------------------------------------------------------------------------------ terminals

TEST(TAccessCihazFormTest, ColumnsTextsAndDefaultsOfAnEmptyNewRow) {
    // Each test makes its own private database, so the rows seeded here are the only ones the
    // screen sees.
    AccessTestDb t;
    REQUIRE_DB(t);
    t.kapiGrubu(1, QStringLiteral("Ana Giriş"));
    t.terminal(3, QStringLiteral("Turnike"), 1);
    // Puts every terminal in state 2 for both status columns, so the lookup texts of that code can
    // be checked in the grid below.
    t.run(QStringLiteral("update access_cihazlar set Durum=2, GirisCikisDurum=2"));
    // The second argument is the relay type; with type 1 the screen has no ban menu, as the last
    // checks here show.
    TAccessCihazForm f(t.db(), 1, false);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Rovere Zavidad Cihaz Tanımları"));
    EXPECT_EQ(gorunenBasliklar(f.grid()).join(QLatin1Char('|')),
              QStringLiteral("Chz.No|Cihaz Adı|Kapı Grubu|Giriş/Çıkış|IP Adres|Port|Parola|Durum|Aktif"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QStringLiteral("Ana Giriş"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Giriş/Çıkış")), QStringLiteral("Çıkış"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Durum")), QStringLiteral("Bağlantı Kurulamadı"));
    EXPECT_EQ(f.grid()->contextMenuPolicy(), Qt::NoContextMenu);
    EXPECT_EQ(f.yasakMenusu(), nullptr);

    // Insert then Post with nothing typed saves a row made only of the screen's defaults; the
    // query below reads it back as the row with the highest id.
    tikla(f.navigator(), RecordNavigator::Insert);
    tikla(f.navigator(), RecordNavigator::Post);
    QSqlQuery q = t.db().query();
    ASSERT_TRUE(t.db().exec(q, QStringLiteral("select CihazNo, KapiGrupID, GirisCikisDurum, IpAdres, IPPort, Parola, "
                                              "Secim from access_cihazlar order by id desc limit 1")));
    ASSERT_TRUE(q.next());
    // All seven defaults are joined into one string, so a failure shows every value at once.
    EXPECT_EQ(QStringLiteral("%1 %2 %3 %4 %5 %6 %7")
                  .arg(q.value(0).toInt())
                  .arg(q.value(1).toInt())
                  .arg(q.value(2).toInt())
                  .arg(q.value(3).toString())
                  .arg(q.value(4).toInt())
                  .arg(q.value(5).toString())
                  .arg(q.value(6).toInt()),
              QStringLiteral("1 1 1 192.168.1.201 5005 0 1"));
    // The seeded terminal plus the one just posted.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_cihazlar")), 2);
    // Re-reading keeps the layout of the grid.
    tikla(f.navigator(), RecordNavigator::Refresh);
    EXPECT_EQ(gorunenBasliklar(f.grid()).join(QLatin1Char('|')),
              QStringLiteral("Chz.No|Cihaz Adı|Kapı Grubu|Giriş/Çıkış|IP Adres|Port|Parola|Durum|Aktif"));

    // A number that another terminal has is refused, for a new row and for a change alike.
    UygulamaOrtami::kutular().clear();
    // This second new row gets the same default number, so its Post is refused with the first box
    // and Cancel drops it.
    tikla(f.navigator(), RecordNavigator::Insert);
    tikla(f.navigator(), RecordNavigator::Post);
    tikla(f.navigator(), RecordNavigator::Cancel);
    auto* m = f.grid()->model();
    const int kolon = kolonNo(m, QStringLiteral("CihazNo"));
    // Gives row 0 the number that the posted terminal already holds; this Post is refused with the
    // second box.
    m->setData(m->index(0, kolon), 1);
    // Focuses the edited row before Post.
    f.grid()->setCurrentIndex(m->index(0, kolon));
    tikla(f.navigator(), RecordNavigator::Post);
    // Exactly one box for each refused Post; the final number list shows neither refusal changed a
    // row.
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 2);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text,
              QStringLiteral("1 numaralı cihaz zaten tanımlı. Her cihazın numarası (Chz.No) farklı olmalıdır."));
    EXPECT_EQ(t.ints(QStringLiteral("select CihazNo from access_cihazlar order by CihazNo")), (QList<int>{1, 3}));
}

TEST(TAccessCihazFormTest, BanMenuOnlyWithRelayTypesThreeAndFour) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.terminal(1, QStringLiteral("A"));
    // Terminal B is seeded with its last argument 0 and A with the default 1.
    t.terminal(2, QStringLiteral("B"), 1, 0);
    // Relay types 1, 2 and 5 build no ban menu; types 3 and 4 below build one with exactly these
    // two commands in this order.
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
    // A fresh type-3 screen for the ban commands themselves.
    TAccessCihazForm f(t.db(), 3, false);
    // Focuses row 1, terminal B in the grid's order, so the single ban only sets Yasakla for
    // terminal number 2.
    f.grid()->setCurrentIndex(f.model()->index(1, f.model()->fieldIndex(QStringLiteral("Adi"))));
    f.yasakMenusu()->actions().at(0)->trigger();
    EXPECT_EQ(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo")), (QList<int>{0, 1}));
    // The second command bans every terminal, and the one already banned stays banned.
    f.yasakMenusu()->actions().at(1)->trigger();
    EXPECT_EQ(t.ints(QStringLiteral("select Yasakla from access_cihazlar order by CihazNo")), (QList<int>{1, 1}));
}

TEST(TAC_KapiAyarFormTest, OccupancyColumnsAndWidth) {
    // Each pass makes a database with or without occupancy control and gives the screen the same
    // flag.
    for (bool doluluk : {false, true}) {
        AccessTestDb t(false, doluluk);
        REQUIRE_DB(t);
        t.kapiGrubu(1, QStringLiteral("Ana Giriş"));
        TAC_KapiAyarForm f(t.db(), doluluk);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Kapı Grupları"));
        EXPECT_EQ(gorunenBasliklar(f.grid()).join(QLatin1Char('|')),
                  doluluk ? QStringLiteral("Adı|Antipassback|Doluluk Kontrol|Kapı Dolu")
                          : QStringLiteral("Adı|Antipassback"));
        // The two extra occupancy columns widen the form by 200 over its designed width.
        EXPECT_EQ(f.width(), TAC_KapiAyarForm::TasarimGenisligi + (doluluk ? 200 : 0));
    }
}

TEST(TAC_KapiAyarFormTest, NewGroupIsAChoiceOfTheTerminalScreenAtOnce) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // The terminal points at group 7, which does not exist yet, so its group cell is empty.
    t.terminal(1, QStringLiteral("A"), 7);
    TAccessCihazForm f(t.db(), 1, false);
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QString());
    // The group is added directly in the database while the terminal screen is open.
    t.kapiGrubu(7, QStringLiteral("Otopark"));
    // The groups dialog runs modally inside click(); a zero-delay timer fires inside that dialog's
    // event loop and accepts it, so click() can return.
    QTimer::singleShot(0, [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<TAC_KapiAyarForm*>(w)) d->accept();
    });
    f.kapiGruplariButonu()->click();
    // After the dialog closes the terminal screen reads its group lookup again and now names the
    // new group.
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Kapı Grubu")), QStringLiteral("Otopark"));
}

// ------------------------------------------------------------------------------------------ authorizations

TEST(TAC_YetkiAyarFormTest, FocusingAGroupGuaranteesItsRowsAndEditorsWriteThem) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Two departments; the screen is opened with group type 3 and lists them as its groups.
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (1,'Muhasebe'),(2,'Üretim')"));
    for (int no : {1, 2, 3}) t.terminal(no, QStringLiteral("Kapı %1").arg(no));
    t.run(QStringLiteral("insert into access_gunler (id, adi) values (4,'Mesai')"));
    TAC_YetkiAyarForm f(t.db(), 3);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Grup Yetkilendirme Ayarları"));
    // On opening, the first department is focused and gets one authorization row per terminal
    // (three), while the second has none yet.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=3 and GrupID=1")), 3);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupID=2")), 0);
    EXPECT_EQ(f.yetkiModel()->rowCount(), 3);
    EXPECT_EQ(hucre(f.yetkiGrid(), 1, QStringLiteral("Adı")), QStringLiteral("Kapı 2"));

    // Choose the profile for Monday and "Her zaman" on the second terminal, then post.
    f.yetkiGrid()->setCurrentIndex(f.yetkiModel()->index(1, f.yetkiModel()->fieldIndex(QStringLiteral("CihazNo"))));
    // Index 0 is the Monday day-profile combo.
    QComboBox* pzt = f.gunSecimi(0);
    const int mesai = pzt->findText(QStringLiteral("Mesai"));
    ASSERT_GE(mesai, 0);
    // setCurrentIndex never emits activated, which fires only for a user's choice, so it is
    // emitted by hand to run the handler that writes the profile into the row.
    pzt->setCurrentIndex(mesai);
    emit pzt->activated(mesai);
    f.herZaman()->click();
    tikla(f.yetkiNavigator(), RecordNavigator::Post);
    // Monday holds profile id 4, and TamYetkili is 1 from the "Her zaman" button.
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Pazartesi,'/',TamYetkili) from access_kapi_yetkileri where "
                                      "GrupID=1 and CihazNo=2"))
                  .toString(),
              QStringLiteral("4/1"));

    // The second group gets its rows when it is focused; a terminal added later joins too.
    t.terminal(9, QStringLiteral("Yeni"));
    // Focusing row 1, the second department, creates its rows: four of them, because terminal 9
    // was added before the focus moved.
    f.grupGrid()->setCurrentIndex(f.grupModel()->index(1, 1));
    EXPECT_EQ(f.odaktakiGrup(), 2);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=3 and GrupID=2")), 4);
    // The authorization grid now lists the four rows of the newly focused group.
    EXPECT_EQ(f.yetkiModel()->rowCount(), 4);
}

TEST(TAC_YetkiAyarFormTest, AWindowAddedTakesTheFocusedProfile) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into access_gunler (id, adi) values (4,'Mesai'),(6,'Hafta Sonu')"));
    TAC_YetkiAyarForm f(t.db(), 3);
    // Exactly the two profiles seeded here are listed.
    ASSERT_EQ(f.gunModel()->rowCount(), 2);
    // satirBul finds the row of profile 4, so the new window belongs to that profile and not to
    // whichever row comes first.
    const int satir = f.gunModel()->satirBul(QStringLiteral("id"), 4);
    f.gunGrid()->setCurrentIndex(f.gunModel()->index(satir, f.gunModel()->fieldIndex(QStringLiteral("adi"))));
    // Insert then Post with nothing typed; the read-back shows the row took the focused profile's
    // id and a whole-day window.
    tikla(f.detayNavigator(), RecordNavigator::Insert);
    tikla(f.detayNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(GunID,' ',Basla,' ',Bitis) from access_gun_detay")).toString(),
              QStringLiteral("4 00:00:00 23:59:00"));
}

TEST(TAC_YetkiAyarFormTest, AccountingGroupListIsReadOnly) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (1,'Vardiya A')"));
    // Group type 1 lists the accounting groups.
    TAC_YetkiAyarForm f(t.db(), 1);
    EXPECT_EQ(hucre(f.grupGrid(), 0, QStringLiteral("Adı")), QStringLiteral("Vardiya A"));
    // No edit triggers, so the group names cannot be edited from this grid.
    EXPECT_EQ(f.grupGrid()->editTriggers(), QAbstractItemView::NoEditTriggers);
    // The focused group gets one row per terminal; both counts come from the same database, so the
    // check holds however many terminals it has.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_kapi_yetkileri where GrupTipi=1 and GrupID=1")),
              t.count(QStringLiteral("select count(*) from access_cihazlar")));
}

// ------------------------------------------------------------------------------------------ visitors

QStringList sutun(QTableView* grid, const QString& baslik) {
    QStringList l;
    // One hucre call per row, so every cell goes through the same caption lookup and delegate
    // text.
    for (int r = 0; r < grid->model()->rowCount(); ++r) l << hucre(grid, r, baslik);
    return l;
}

// Visitor fixture: a fixed clock, two terminals and three cards, where card 1004 is already in
// state 1 for visit 99.
class ZiyaretEkranTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp makes gtest skip the test body, so no screen opens on a
        // database that could not be made.
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        // Screens read the time through Clock, so they see the fixture's moment; TearDown removes
        // it again so later tests are not held to it.
        Clock::install(&saat);
        t.terminal(1, QStringLiteral("Turnike"));
        t.terminal(2, QStringLiteral("Otopark"));
        t.kart(1, QStringLiteral("1001"));
        t.kart(2, QStringLiteral("1002"));
        t.kart(4, QStringLiteral("1004"), 1, 99);
    }
    void TearDown() override { Clock::install(nullptr); }
    // Inserts one visit with its start, exit state and card-return flag; other columns keep the
    // table's defaults.
    void ziyaret(int id, const QString& ad, const QString& basla, int cikis, int iade) {
        t.run(QStringLiteral("insert into ziyaretler (id, ZiyaretciAdi, Basla, CikisDurum, KartIade) values (?,?,?,?,?)"),
              {id, ad, basla, cikis, iade});
    }
    AccessTestDb t;
    FixedClock saat{QDateTime(QDate(2026, 3, 4), QTime(10, 15))};   // a Wednesday
};

TEST_F(ZiyaretEkranTest, PanelFiltersByStateAndDate) {
    // Four visits around the clock's day: one still inside today, two earlier ones that left with
    // and without returning the card, and one from the year before.
    ziyaret(1, QStringLiteral("Bugün İçerde"), QStringLiteral("2026-03-04 09:00:00"), 0, 0);
    ziyaret(2, QStringLiteral("Perşembe Çıktı"), QStringLiteral("2026-02-26 00:00:00"), 1, 1);
    ziyaret(3, QStringLiteral("Çarşamba İade Yok"), QStringLiteral("2026-02-25 23:59:00"), 1, 0);
    ziyaret(4, QStringLiteral("Geçen Yıl"), QStringLiteral("2025-03-04 12:00:00"), 1, 0);
    TZiyaretAnaForm f(t.db(), PersonelErisimi::tumu());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ziyaretçi Kontrol"));
    EXPECT_EQ(sutun(f.grid(), QStringLiteral("Z.No")).join(QLatin1Char(',')), QStringLiteral("1,2,3,4"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Durumu")), QStringLiteral("Ziyaretçi İçerde"));
    EXPECT_EQ(hucre(f.grid(), 2, QStringLiteral("Kart İade")), QStringLiteral("İade Edilmemiş"));
    struct Durum {
        int durum, tarih;
        const char* beklenen;
    } durumlar[] = {{1, 4, "1"}, {2, 4, "2,3,4"}, {3, 4, "3,4"}, {0, 0, "1"}, {0, 1, "1,2"}, {3, 3, "3"},
                    {0, 2, "1,2,3"}, {0, 4, "1,2,3,4"}};
    for (const auto& d : durumlar) {
        // Both buttons are clicked on every pass, so each case sets both filters and does not
        // depend on the case before it.
        f.durumSecimi()->button(d.durum)->click();
        f.tarihSecimi()->button(d.tarih)->click();
        EXPECT_EQ(sutun(f.grid(), QStringLiteral("Z.No")).join(QLatin1Char(',')), QString::fromLatin1(d.beklenen))
            << d.durum << "/" << d.tarih;
    }
}

TEST_F(ZiyaretEkranTest, NewVisitWithCardAndOneTerminalThenExit) {
    ZiyaretCalismaDurumu calisma;
    TZiyaretForm f(t.db(), calisma, TZiyaretForm::YeniZiyaret, -5, PersonelErisimi::tumu());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ziyaretçi Kayıt"));
    // The exit button and the card-return box stay hidden while the visit is unsaved.
    EXPECT_FALSE(f.cikisButonu()->isVisibleTo(&f));
    EXPECT_FALSE(f.kartIadeKutusu()->isVisibleTo(&f));
    EXPECT_TRUE(f.kartSecButonu()->isEnabled());
    // yaz is used because the name has Turkish letters that key clicks cannot send.
    yaz(f.ziyaretciAdi(), QStringLiteral("Ayşe Yılmaz"));
    // Applies card 1001 as the chosen card, which is then shown in the card number field.
    f.kartSecimiUygula(QStringLiteral("1001"));
    EXPECT_EQ(f.kartNo()->text(), QStringLiteral("1001"));
    // Terminal grid columns: 0 name, 1 permission, 2 and 3 start and end times; only Turnike's row
    // is set, Otopark keeps its defaults.
    auto* m = f.cihazGrid()->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Turnike"));
    m->setData(m->index(0, 1), 1);
    m->setData(m->index(0, 2), QStringLiteral("09:00:00"));
    m->setData(m->index(0, 3), QStringLiteral("17:00:00"));
    // The grid edits mark the form as changed.
    EXPECT_TRUE(f.degisti());
    tikla(f.navigator(), RecordNavigator::Post);
    ASSERT_GT(f.ziyaret().id, 0);
    const int id = f.ziyaret().id;
    // Posting also stores the new visit's id in the shared working state.
    EXPECT_EQ(calisma.ziyaretNo, id);
    // A NULL end, shown as "-", means the visit is still open.
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(ZiyaretciAdi,'/',CikisDurum,'/',coalesce(Bitis,'-')) from ziyaretler"))
                  .toString(),
              QStringLiteral("Ayşe Yılmaz/0/-"));
    // The chosen card becomes in use (state 1) and points at the new visit.
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Durum,'/',ZiyaretID) from kartlar where KartNo='1001'")).toString(),
              QStringLiteral("1/%1").arg(id));
    // Turnike has the permission and times set above; Otopark was written with permission 0 and
    // the whole-day default window.
    EXPECT_EQ(t.scalar(QStringLiteral("select group_concat(concat(CihazNo,' ',IzinDurum,' ',BaslaSaat,'-',BitisSaat) "
                                      "order by CihazNo separator '|') from ziyaretci_gecisyetkileri where ZiyaretID=?"),
                       {id})
                  .toString(),
              QStringLiteral("1 1 09:00:00-17:00:00|2 0 00:00:00-23:59:00"));
    EXPECT_TRUE(f.cikisButonu()->isVisibleTo(&f));

    // "Diğerleri" then save updates the terminal rows in place.
    f.digerleri();
    // The result shows "Diğerleri" turned each terminal's permission around: Turnike 1 to 0 and
    // Otopark 0 to 1.
    tikla(f.navigator(), RecordNavigator::Post);
    EXPECT_EQ(t.ints(QStringLiteral("select IzinDurum from ziyaretci_gecisyetkileri order by CihazNo")),
              (QList<int>{0, 1}));

    // Moves the clock to the afternoon with seconds, so the stored end can be checked to the
    // second.
    saat.set(QDateTime(QDate(2026, 3, 4), QTime(16, 40, 12)));
    // Exit writes at once: exit state 1, card return 1, end taken from the clock, and card 1001
    // freed to 0/0.
    f.cikisButonu()->click();
    EXPECT_FALSE(f.cikisButonu()->isVisibleTo(&f));
    EXPECT_TRUE(f.kartIadeKutusu()->isVisibleTo(&f));
    EXPECT_TRUE(f.kartIadeKutusu()->isChecked());
    // After exit the card can no longer be changed.
    EXPECT_FALSE(f.kartSecButonu()->isEnabled());
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(CikisDurum,KartIade,' ',Bitis) from ziyaretler")).toString(),
              QStringLiteral("11 2026-03-04 16:40:12"));
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Durum,'/',ZiyaretID) from kartlar where KartNo='1001'")).toString(),
              QStringLiteral("0/0"));

    // Clearing the end and saving reopens the visit and takes the free card again.
    f.bitisTarihi()->setDate(f.bitisTarihi()->minimumDate());
    // Setting the date editor to its minimum is how the end is cleared; Post then puts both flags
    // back to 0, the end to NULL, and takes card 1001 again.
    tikla(f.navigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(CikisDurum,KartIade,' ',coalesce(Bitis,'-')) from ziyaretler"))
                  .toString(),
              QStringLiteral("00 -"));
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(Durum,'/',ZiyaretID) from kartlar where KartNo='1001'")).toString(),
              QStringLiteral("1/%1").arg(id));
    EXPECT_TRUE(f.cikisButonu()->isVisibleTo(&f));
}

// "Çıkış Yap" saves what is typed in the record first; an end typed there stays, and the chosen
// company and department come back on reopening.
TEST_F(ZiyaretEkranTest, ExitSavesPendingEditsKeepsATypedEndAndTheChosenCompany) {
    // Company 3 and department 4, plus a person who belongs to both, so both combos offer these
    // ids.
    t.run(QStringLiteral("insert into sirketler (id, Adi) values (3,'Acme')"));
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (4,'Muhasebe')"));
    t.run(QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, Kurum, Departman) values (11,'11','Ali','Er',3,4)"));
    ziyaret(7, QStringLiteral("Eski Ad"), QStringLiteral("2026-03-04 08:00:00"), 0, 0);
    ZiyaretCalismaDurumu calisma;
    {
        TZiyaretForm f(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
        // Appended to the existing name, so the stored name becomes "Eski Ad Yeni".
        yaz(f.ziyaretciAdi(), QStringLiteral(" Yeni"));
        // Each combo is set by its stored id, and activated is emitted by hand because
        // setCurrentIndex alone does not emit it.
        for (auto [kutu, id] : {std::pair{f.firmaSecimi(), 3}, std::pair{f.departmanSecimi(), 4}}) {
            const int i = kutu->findData(id);
            ASSERT_GE(i, 0);
            kutu->setCurrentIndex(i);
            emit kutu->activated(i);
        }
        // The typed end has no time of day; the stored end below is midnight of that day, not the
        // clock's moment, so a typed end is kept on exit.
        f.bitisTarihi()->setDate(QDate(2026, 3, 4));
        // Exit saves the pending name and choices first, then closes the visit.
        f.cikisButonu()->click();
    }
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(ZiyaretciAdi,'/',CikisDurum,'/',Bitis,'/',ZiyaretEdilenFirma,'/',"
                                      "ZiyaretEdilenDepartman) from ziyaretler where id=7"))
                  .toString(),
              QStringLiteral("Eski Ad Yeni/1/2026-03-04 00:00:00/3/4"));
    // A fresh form for visit 7 shows both stored choices by name.
    TZiyaretForm g(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
    EXPECT_EQ(g.firmaSecimi()->currentText(), QStringLiteral("Acme"));
    EXPECT_EQ(g.departmanSecimi()->currentText(), QStringLiteral("Muhasebe"));
}

TEST_F(ZiyaretEkranTest, ClosingWithoutSavingDropsTheChangesAndDeleteAsks) {
    ziyaret(7, QStringLiteral("Eski Ad"), QStringLiteral("2026-03-04 08:00:00"), 0, 0);
    ZiyaretCalismaDurumu calisma;
    {
        TZiyaretForm f(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
        EXPECT_EQ(f.ziyaretciAdi()->text(), QStringLiteral("Eski Ad"));
        yaz(f.ziyaretciAdi(), QStringLiteral(" Yeni"));
        // reject closes without saving, so the stored name stays as it was.
        f.reject();
    }
    EXPECT_EQ(t.scalar(QStringLiteral("select ZiyaretciAdi from ziyaretler where id=7")).toString(),
              QStringLiteral("Eski Ad"));
    TZiyaretForm f(t.db(), calisma, TZiyaretForm::Duzenle, 7, PersonelErisimi::tumu());
    UygulamaOrtami::kutular().clear();
    // The first Delete is answered No: exactly one box and the visit stays; the answer is reset to
    // Yes before the second Delete, which removes it.
    UygulamaOrtami::cevap() = false;
    tikla(f.navigator(), RecordNavigator::Delete);
    UygulamaOrtami::cevap() = true;
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text, QStringLiteral("Bu ziyaret kaydını silmek istediğinizden emin misiniz? "));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretler")), 1);
    tikla(f.navigator(), RecordNavigator::Delete);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from ziyaretler")), 0);
}

TEST_F(ZiyaretEkranTest, CardChoiceOffersFreeCardsAndTheVisitsOwn) {
    // Card 1002 is now in use by visit 5, so it is neither free nor this visit's card unless
    // remembered.
    t.run(QStringLiteral("update kartlar set Durum=1, ZiyaretID=5 where KartNo='1002'"));
    struct Durum {
        const char* hatirlanan;
        const char* arama;
        const char* beklenen;
    } durumlar[] = {{"", "", "1001"}, {"1002", "", "1001,1002"}, {"1002", "1002", "1002"}, {"", "4", "-"},
                    {"", "1", "1001"}};
    for (const auto& d : durumlar) {
        TKartSecimForm f(t.db(), QString::fromLatin1(d.hatirlanan));
        QTest::keyClicks(f.arama(), QString::fromLatin1(d.arama));
        const QStringList kartlar = sutun(f.grid(), QStringLiteral("Kart No"));
        EXPECT_EQ(kartlar.isEmpty() ? QStringLiteral("-") : kartlar.join(QLatin1Char(',')),
                  QString::fromLatin1(d.beklenen))
            << d.hatirlanan << "/" << d.arama;
    }
    TKartSecimForm f(t.db(), QStringLiteral("1002"));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kart Seçimi"));
    // The expected value shows the choice is the remembered card 1002.
    f.sec();
    EXPECT_EQ(f.secilenKart().value_or(QStringLiteral("yok")), QStringLiteral("1002"));
    TKartSecimForm g(t.db(), QString());
    // Closing without choosing leaves an empty optional.
    g.kapat();
    EXPECT_FALSE(g.secilenKart().has_value());
}

TEST_F(ZiyaretEkranTest, CardListInsertTakesTheLowestFreeNumber) {
    // Cards 1001, 1002 and 1004 exist with ids 1, 2 and 4.
    TKartForm f(t.db());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Kart Tanımları"));
    // Row 2 is card 1004, which is in state 1 and shows as in use.
    EXPECT_EQ(hucre(f.grid(), 2, QStringLiteral("Durumu")), QStringLiteral("Kullanımda"));
    tikla(f.navigator(), RecordNavigator::Insert);
    f.model()->setData(f.model()->index(f.model()->rowCount() - 1, f.model()->fieldIndex(QStringLiteral("KartNo"))),
                       QStringLiteral("1003"));
    tikla(f.navigator(), RecordNavigator::Post);
    // The first new card takes id 3, the gap between 2 and 4; the next skips 4, which is taken,
    // and gets 5.
    EXPECT_EQ(t.scalar(QStringLiteral("select id from kartlar where KartNo='1003'")).toInt(), 3);
    tikla(f.navigator(), RecordNavigator::Insert);
    f.model()->setData(f.model()->index(f.model()->rowCount() - 1, f.model()->fieldIndex(QStringLiteral("KartNo"))),
                       QStringLiteral("1005"));
    tikla(f.navigator(), RecordNavigator::Post);
    EXPECT_EQ(t.scalar(QStringLiteral("select id from kartlar where KartNo='1005'")).toInt(), 5);
}

TEST_F(ZiyaretEkranTest, MovementsSearchAndPassesOfTheFocusedVisit) {
    ziyaret(1, QStringLiteral("Ali Veli"), QStringLiteral("2026-03-04 09:00:00"), 0, 0);
    ziyaret(2, QStringLiteral("Zeynep Kaya"), QStringLiteral("2026-03-03 09:00:00"), 1, 1);
    // Visit 3 has no visitor name.
    ziyaret(3, QString(), QStringLiteral("2026-03-02 09:00:00"), 1, 1);
    // A plate only on visit 2, so searching "abc" matches it through the plate and regardless of
    // case.
    t.run(QStringLiteral("update ziyaretler set PlakaNo='34 ABC 12' where id=2"));
    t.kapiGrubu(1, QStringLiteral("Ana Giriş"));
    // Two movements of visit 2 on both terminals: entry allowed, then exit denied.
    t.run(QStringLiteral("insert into ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, IzinDurum, CihazNo, KapiID, "
                         "Mesaj, GirisCikis) values (2,'1002','2026-03-03','09:01:00',1,1,1,1,1),"
                         "(2,'1002','2026-03-03','12:30:00',2,2,1,3,2)"));
    TZiyaretHareketForm f(t.db());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Ziyaretçi Hareketleri"));
    EXPECT_EQ(f.ziyaretGrid()->model()->rowCount(), 3);
    // After the search only visit 2 is left, and it becomes the focused visit whose movements fill
    // the lower grid.
    QTest::keyClicks(f.arama(), QStringLiteral("abc"));
    EXPECT_EQ(sutun(f.ziyaretGrid(), QStringLiteral("Ziyaretçi Adı Soyadı")), QStringList{QStringLiteral("Zeynep Kaya")});
    EXPECT_EQ(f.odaktakiZiyaret(), 2);
    // Terminal numbers 1 and 2 are shown by terminal name.
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("Cihaz")).join(QLatin1Char(',')), QStringLiteral("Turnike,Otopark"));
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("İzin Durumu")).join(QLatin1Char(',')),
              QStringLiteral("İzin Verildi,İzin Verilmedi"));
    // The second movement's GirisCikis 2 shows as exit.
    EXPECT_EQ(hucre(f.hareketGrid(), 1, QStringLiteral("Gir/Çık. Durum")), QStringLiteral("Çıkış"));
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Kapı")), QStringLiteral("Ana Giriş"));
    // An erased search shows every visit again.
    f.arama()->selectAll();
    // Deleting the selected text empties the search field.
    QTest::keyClick(f.arama(), Qt::Key_Delete);
    EXPECT_EQ(f.ziyaretGrid()->model()->rowCount(), 3);
}

// ------------------------------------------------------------------------------------------ personnel

// Settings files of these tests live in a folder of their own.
class AyarKlasoru {
public:
    // Points the program folder at the temporary directory, so settings written by the screens
    // land there.
    AyarKlasoru() { ProgramFolder::set(m_dir.path()); }
    // Opens the file again on every call, so it sees writes made since; "<yok>" stands for a
    // missing key.
    QString oku(const char* bolum, const char* anahtar) {
        return IniFile(m_dir.filePath(QStringLiteral("Ayarlar.ini")))
            .readString(QString::fromLatin1(bolum), QString::fromLatin1(anahtar), QStringLiteral("<yok>"));
    }
    QString dosya(const QString& ad) const { return m_dir.filePath(ad); }

private:
    // Removed with its contents when the object is destroyed, at the end of each test that owns
    // one.
    QTemporaryDir m_dir;
};

// Personnel fixture: four persons in departments 2 and 5. Mehmet's leaving date is before the
// clock's day and Zeynep's is on it, so only Mehmet counts as having left.
class PersonelEkranTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        Clock::install(&saat);
        t.run(QStringLiteral("insert into departmanlar (id, Adi) values (2,'Üretim'),(5,'Depo')"));
        t.run(QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, CikisTarihi, Departman) values "
                             "(1,'000101','Abdullah','Kaya',NULL,2),(2,'000102','Zeynep','KABAK','2026-03-04',2),"
                             "(3,'000103','Mehmet','Demir','2026-03-03',5),(4,'000104','Işıl','Yıldız',NULL,5)"));
    }
    void TearDown() override { Clock::install(nullptr); }
    // The card numbers listed in the personnel grid, in grid order.
    QStringList kartlar(TAC_PersonelForm& f) { return sutun(f.personelGrid(), QStringLiteral("Kart No")); }

    AccessTestDb t;
    AyarKlasoru ayar;
    FixedClock saat{QDateTime(QDate(2026, 3, 4), QTime(10, 15))};
};

TEST_F(PersonelEkranTest, SearchAndLeaversFilterAndTheSettingTheyWrite) {
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Personel İşlemleri"));
    // Leavers are shown at first because the new settings folder holds no setting yet.
    EXPECT_FALSE(f.ayrilanlariGizle()->isChecked());
    EXPECT_EQ(gorunenBasliklar(f.personelGrid()).join(QLatin1Char('|')), QStringLiteral("Kart No|Adı|Soyadı"));
    // Cases: hiding leavers drops only 000103; "ab" and "AB" both match Abdullah and KABAK; a
    // search of spaces alone lists everyone; " ka" with its leading space matches nobody; "IŞIL"
    // finds Işıl while "ISIL" does not, since S is not Ş; "0103" matches inside a card number.
    struct Durum {
        const char* arama;
        bool gizle;
        const char* beklenen;
    } durumlar[] = {{"", false, "000101,000102,000103,000104"},
                    {"", true, "000101,000102,000104"},
                    {"ab", false, "000101,000102"},
                    {"AB", true, "000101,000102"},
                    {"   ", false, "000101,000102,000103,000104"},
                    {" ka", false, "-"},
                    {"ISIL", false, "-"},
                    {"IŞIL", false, "000104"},
                    {"0103", false, "000103"}};
    for (const auto& d : durumlar) {
        f.ayrilanlariGizle()->setChecked(d.gizle);
        // fromUtf8 because some cases hold Turkish letters.
        f.arama()->setText(QString::fromUtf8(d.arama));
        const QStringList k = kartlar(f);
        EXPECT_EQ(k.isEmpty() ? QStringLiteral("-") : k.join(QLatin1Char(',')), QString::fromLatin1(d.beklenen))
            << d.arama << "/" << d.gizle;
    }
    // Each change of the box writes TumPersonel at once: 0 while leavers are hidden, 1 while they
    // are shown.
    f.ayrilanlariGizle()->setChecked(true);
    EXPECT_EQ(ayar.oku("Ayarlar", "TumPersonel"), QStringLiteral("0"));
    f.ayrilanlariGizle()->setChecked(false);
    EXPECT_EQ(ayar.oku("Ayarlar", "TumPersonel"), QStringLiteral("1"));
    // A new form reads the stored setting and starts with leavers hidden.
    TAC_PersonelForm g(t.db(), PersonelErisimi::tumu(), false, 0);
    EXPECT_TRUE(g.ayrilanlariGizle()->isChecked());
    EXPECT_EQ(kartlar(g).join(QLatin1Char(',')), QStringLiteral("000101,000102,000104"));
}

TEST_F(PersonelEkranTest, OnlyThePermittedGroupsAreListed) {
    // A person without a group (0) must stay hidden from a user who may see no group.
    t.run(QStringLiteral("insert into personel (id, KartNo, Adi, Departman) values (9,'000109','Grupsuz',0)"));
    const QString gor = QStringLiteral("PersonelGor");
    // PersonelGor only on department 5: its two persons are listed, and the person without a group
    // is not.
    TAC_PersonelForm f(t.db(), kisitliErisim({{5, {gor}}}), true, 0);
    EXPECT_EQ(kartlar(f).join(QLatin1Char(',')), QStringLiteral("000103,000104"));
    // Department 5 with no level columns at 1 lists nobody.
    TAC_PersonelForm g(t.db(), kisitliErisim({{5, {}}}), true, 0);
    EXPECT_TRUE(kartlar(g).isEmpty());
}

// What the user may do with the focused person follows the level of that person's group.
TEST_F(PersonelEkranTest, RightsFollowTheFocusedPersonsGroup) {
    t.terminal(3, QStringLiteral("Turnike"));
    // One movement each for person 1 (department 2) and person 3 (department 5) on terminal 3.
    t.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID) values "
                         "(1,'2026-03-02','08:00:00',1,3),(3,'2026-03-02','08:05:00',1,3)"));
    const QString gor = QStringLiteral("PersonelGor");
    // Department 2: see only. Department 5: every right.
    TAC_PersonelForm f(t.db(),
                       kisitliErisim({{2, {gor}},
                                      {5,
                                       {gor, QStringLiteral("PersonelMudahale"), QStringLiteral("PersonelEkle"),
                                        QStringLiteral("PersonelSil"), QStringLiteral("HareketGor"),
                                        QStringLiteral("HareketMudahale"), QStringLiteral("OzlukGor"),
                                        QStringLiteral("OzlukMudahale")}}}),
                       true, 0);
    // Focuses the row whose card number matches, at column 1 of that row.
    auto odakla = [&](const QString& kart) {
        for (int r = 0; r < f.personelGrid()->model()->rowCount(); ++r)
            if (f.personelGrid()->model()->index(r, f.personelModel()->fieldIndex(QStringLiteral("KartNo"))).data() ==
                kart)
                f.personelGrid()->setCurrentIndex(f.personelGrid()->model()->index(r, 1));
    };
    struct Durum {
        const char* kart;
        bool hepsi;
        int hareket;
    } durumlar[] = {{"000101", false, 0}, {"000103", true, 1}};
    for (const auto& d : durumlar) {
        odakla(QString::fromLatin1(d.kart));
        // Focusing never filters the list: all four persons stay listed.
        ASSERT_EQ(kartlar(f).size(), 4);
        EXPECT_EQ(f.kartNoEditoru()->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.personelNavigator()->button(RecordNavigator::Delete)->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.sayfalar()->isTabEnabled(1), d.hepsi) << d.kart;
        EXPECT_EQ(f.sayfalar()->isTabEnabled(3), d.hepsi) << d.kart;
        EXPECT_EQ(f.hareketNavigator()->button(RecordNavigator::Insert)->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.izinNavigator()->button(RecordNavigator::Insert)->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.hareketModel()->rowCount(), d.hareket) << d.kart;
    }
    // A person added must land in a group where the user may add persons.
    UygulamaOrtami::kutular().clear();
    // A person posted with only a card number is refused with this one box, and no row is written.
    tikla(f.personelNavigator(), RecordNavigator::Insert);
    yaz(f.kartNoEditoru(), QStringLiteral("000300"));
    tikla(f.personelNavigator(), RecordNavigator::Post);
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text, QStringLiteral("Bu gruba personel ekleme yetkiniz yok."));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where KartNo='000300'")), 0);
    // Deleting a person of the see-only group does nothing, even when asked directly.
    odakla(QStringLiteral("000101"));
    // Called directly, bypassing the disabled button: it returns false and the person stays.
    EXPECT_FALSE(f.personelSil());
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where id=1")), 1);
}

TEST_F(PersonelEkranTest, DeleteAsksOnceAndInsertStartsOnTheCardNumber) {
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
    UygulamaOrtami::kutular().clear();
    // The first Delete is answered No: one box with caption "UYARI" and all four persons stay; the
    // second, answered Yes, removes the focused first person, id 1.
    UygulamaOrtami::cevap() = false;
    tikla(f.personelNavigator(), RecordNavigator::Delete);
    UygulamaOrtami::cevap() = true;
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].caption, QStringLiteral("UYARI"));
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text, QStringLiteral("Bu personeli silmek istediğinizen emin misiniz?"));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel")), 4);
    tikla(f.personelNavigator(), RecordNavigator::Delete);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel")), 3);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where id=1")), 0);

    // Another page is open when Insert is pressed; Insert goes back to page 0, where the card
    // number editor is.
    f.sayfalar()->setCurrentIndex(2);
    tikla(f.personelNavigator(), RecordNavigator::Insert);
    EXPECT_EQ(f.sayfalar()->currentIndex(), 0);
    yaz(f.kartNoEditoru(), QStringLiteral("000200"));
    tikla(f.personelNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where KartNo='000200'")), 1);
}

TEST_F(PersonelEkranTest, MovementsShowTheWeekdayAndSpecialPermissionsTakeThePerson) {
    t.terminal(3, QStringLiteral("Turnike"));
    // Two movements of person 1 on consecutive days; the second has manual entry, permission 2,
    // message 6 and exit state 2.
    t.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, Mesaj, "
                         "GirisCikisDurum) values (1,'2026-03-08','08:01:30',0,1,3,1,1),"
                         "(1,'2026-03-09','17:45:10',1,2,3,6,2)"));
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 1);
    ASSERT_EQ(f.odaktakiPersonel(), 1);
    ASSERT_EQ(f.hareketModel()->rowCount(), 2);
    // Newest first, each date shown with its Turkish weekday name.
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("Tarih")).join(QLatin1Char('|')),
              QStringLiteral("09.03.2026, Pazartesi|08.03.2026, Pazar"));
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("Saat")).join(QLatin1Char('|')), QStringLiteral("17:45:10|08:01:30"));
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Açıklama")), QStringLiteral("Anti Pass Back "));
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Cihaz")), QStringLiteral("Turnike"));
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Durum")), QStringLiteral("İzin verilmedi"));

    // Without dates and terminal the permission is refused and nothing is written.
    UygulamaOrtami::kutular().clear();
    // An empty special permission is refused with one box naming the three required fields, and
    // nothing is written.
    tikla(f.izinNavigator(), RecordNavigator::Insert);
    tikla(f.izinNavigator(), RecordNavigator::Post);
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text,
              QStringLiteral("Özel izin kaydedilmedi: \"Tarihinden\", \"Tarihine\", \"Cihaz\" girilmelidir."));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_ozel_izinler")), 0);
    auto* m = f.izinModel();
    // The row just inserted is the last one of the model.
    const int satir = m->rowCount() - 1;
    m->setData(m->index(satir, m->fieldIndex(QStringLiteral("Tarihinden"))), QDate(2026, 3, 1));
    m->setData(m->index(satir, m->fieldIndex(QStringLiteral("Tarihine"))), QDate(2026, 3, 31));
    m->setData(m->index(satir, m->fieldIndex(QStringLiteral("CihazId"))), 3);
    tikla(f.izinNavigator(), RecordNavigator::Post);
    // Read back: the focused person's id, a whole-day time window, all three method flags 1 and
    // terminal 3.
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(PersonelID,' ',BaslaSaat,' ',BitisSaat,' ',ParmakYetki,Kartyetki,"
                                      "Sifreyetki,' ',CihazId) from access_ozel_izinler"))
                  .toString(),
              QStringLiteral("1 00:00:00 23:59:00 111 3"));
}

TEST_F(PersonelEkranTest, PictureFromAJpegFileIsStoredAndShownScaled) {
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
    // A picture larger than the label, so showing it needs scaling.
    QImage img(400, 500, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString jpeg = ayar.dosya(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(img.save(jpeg, "JPEG"));
    ASSERT_TRUE(f.resimYukle(jpeg));
    // The stored picture is more than a hundred bytes long.
    EXPECT_GT(t.scalar(QStringLiteral("select length(Resim) from personel where id=1")).toInt(), 100);
    // The shown pixmap has the label's size, so the picture was scaled to the label.
    EXPECT_EQ(f.resim()->pixmap().size(), f.resim()->size());
    // Not a JPEG: refused with a message, the stored picture stays.
    const QString metin = ayar.dosya(QStringLiteral("not.jpg"));
    QFile d(metin);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    // A text file with a .jpg name, so it is refused by content and not by name.
    d.write("not a picture");
    d.close();
    UygulamaOrtami::kutular().clear();
    EXPECT_FALSE(f.resimYukle(metin));
    EXPECT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_GT(t.scalar(QStringLiteral("select length(Resim) from personel where id=1")).toInt(), 100);
}

// ------------------------------------------------------------------------------------------ live movements

TEST(THareketFormTest, NewestCardShownOnceGroupLabelAndClearing) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // The movements screen writes its refresh setting, so it goes to a temporary folder.
    AyarKlasoru ayar;
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (4,'Bilgi İşlem')"));
    QImage img(40, 50, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray jpeg;
    {
        QBuffer b(&jpeg);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "JPEG");
    }
    t.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman, GirisTarihi, Resim) values "
                         "('000123','Mehmet','Öztürk',4,'2020-05-01',?)"),
          {jpeg});
    // Adds one log line for a card; apart from the card number every line is the same.
    auto olay = [&](const QString& kart) {
        t.run(QStringLiteral("insert into access_hareket_logs (KartNo, Isim, Tarih, Saat, Cihaz, GecisDurum, "
                             "DurumMesaj, GCDurum) values (?, 'x', '2026-03-04', '10:00:00', 1, 1, 1, 1)"),
              {kart});
    };
    THareketForm f(t.db(), 3, PersonelErisimi::tumu(), true);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Online Hareketler"));
    EXPECT_TRUE(f.guncelle()->isChecked());
    EXPECT_TRUE(f.zamanlayici()->isActive());
    // The refresh timer ticks every 2000 ms.
    EXPECT_EQ(f.zamanlayici()->interval(), 2000);
    olay(QStringLiteral("000123"));
    // tazele is called directly instead of waiting for the timer.
    f.tazele();
    olay(QStringLiteral("000123"));
    f.tazele();
    // The same card twice: the person was looked up once, so aramaSayisi counts lookups.
    EXPECT_EQ(f.aramaSayisi(), 1);
    EXPECT_EQ(f.grid()->model()->rowCount(), 2);
    // The newest line, ID 2, is first.
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("ID")), QStringLiteral("2"));
    EXPECT_EQ(hucre(f.grid(), 0, QStringLiteral("Açıklama")), QStringLiteral("Geçiş İzni Verildi"));
    EXPECT_TRUE(f.panelMetni().contains(QStringLiteral("Departmanı :Bilgi İşlem"))) << f.panelMetni().toStdString();
    EXPECT_TRUE(f.panelMetni().contains(QStringLiteral("Soyadı : Öztürk")));
    EXPECT_FALSE(f.resim()->pixmap().isNull());
    // A card without a person empties the panel and is looked up again at every tick.
    olay(QStringLiteral("999999"));
    // An unknown card is looked up on both ticks, taking the lookup count from 1 to 3.
    f.tazele();
    f.tazele();
    EXPECT_EQ(f.aramaSayisi(), 3);
    EXPECT_FALSE(f.panelMetni().contains(QStringLiteral("Mehmet")));
    EXPECT_TRUE(f.resim()->pixmap().isNull());
    // The panel follows the line the operator selects.
    f.grid()->setCurrentIndex(f.grid()->model()->index(1, 1));
    // Focusing row 1, a line of the known card, fills the panel with that person again.
    EXPECT_TRUE(f.panelMetni().contains(QStringLiteral("Adı : Mehmet")));

    // Unticking stops the timer and stores TabloTazele 0; a new form then starts unticked and
    // stopped.
    f.guncelle()->setChecked(false);
    EXPECT_FALSE(f.zamanlayici()->isActive());
    EXPECT_EQ(ayar.oku("RovereZavidad", "TabloTazele"), QStringLiteral("0"));
    THareketForm g(t.db(), 3, PersonelErisimi::tumu(), true);
    EXPECT_FALSE(g.guncelle()->isChecked());
    EXPECT_FALSE(g.zamanlayici()->isActive());

    ASSERT_EQ(f.menu()->actions().size(), 1);
    EXPECT_EQ(f.menu()->actions()[0]->text(), QStringLiteral("Tabloyu Temizle"));
    // The only menu command deletes every log line and empties the grid.
    f.menu()->actions()[0]->trigger();
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_hareket_logs")), 0);
    EXPECT_EQ(f.grid()->model()->rowCount(), 0);
}

TEST(THareketFormTest, ListsOnlyLinesTheUserMaySee) {
    AccessTestDb t;
    REQUIRE_DB(t);
    AyarKlasoru ayar;
    // One person in each department; card 9001 belongs to no person.
    t.run(QStringLiteral("insert into personel (KartNo, Adi, Departman) values ('200','Gorunen',2),('500','Gizli',5)"));
    t.kart(1, QStringLiteral("9001"));
    for (const char* kart : {"200", "500", "9001"})
        t.run(QStringLiteral("insert into access_hareket_logs (KartNo, Tarih) values (?, '2026-03-04')"),
              {QString::fromLatin1(kart)});
    // Movements are visible only for department 2.
    const PersonelErisimi erisim =
        kisitliErisim({{2, {QStringLiteral("PersonelGor"), QStringLiteral("HareketGor")}}, {5, {QStringLiteral("PersonelGor")}}});
    // With the last argument false only the department-2 person's line is listed; with true the
    // line of card 9001, which has no person, is added, newest first.
    THareketForm f(t.db(), 3, erisim, false);
    EXPECT_EQ(sutun(f.grid(), QStringLiteral("Kart No")).join(QLatin1Char(',')), QStringLiteral("200"));
    THareketForm g(t.db(), 3, erisim, true);
    EXPECT_EQ(sutun(g.grid(), QStringLiteral("Kart No")).join(QLatin1Char(',')), QStringLiteral("9001,200"));
}

// ------------------------------------------------------------------------------------------ break tracking

TEST(TMolaTakipAyarFormTest, DoorRightsPerGroupAndWeeklyPlanOfTheFocusedGroup) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Ambar has id 5 and Üretim id 2, so ordering by name focuses id 5.
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (5,'Ambar'),(2,'Üretim')"));
    // Four door groups.
    for (int i = 1; i <= 4; ++i) t.kapiGrubu(i, QStringLiteral("Kapı %1").arg(i));
    {
        TMolaTakipAyarForm f(t.db(), 3);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Mola Takip Ayarları"));
        EXPECT_EQ(f.grupTipi()->text(), QStringLiteral("Departman Bazında"));
        EXPECT_EQ(f.odaktakiGrup(), 5);   // ordered by name: "Ambar" first
        // The focused group gets one row per door group, each with TamYetkili 0.
        EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_kapi_yetkileri where GrupTipi=3 and GrupID=5 and "
                                         "TamYetkili=0")),
                  4);
        EXPECT_EQ(sutun(f.kapiGrid(), QStringLiteral("Kapı Adı")).join(QLatin1Char(',')),
                  QStringLiteral("Kapı 1,Kapı 2,Kapı 3,Kapı 4"));
        // Ticking " İzin Durumu" is written at once.
        f.kapiModel()->setData(f.kapiModel()->index(1, f.kapiModel()->fieldIndex(QStringLiteral("TamYetkili"))), 1);
        // The tick is stored at once, without Post.
        EXPECT_EQ(t.scalar(QStringLiteral("select TamYetkili from mola_kapi_yetkileri where KapiID=2")).toInt(), 1);
        // Insert on the plan navigator switches to page 1.
        tikla(f.planNavigator(), RecordNavigator::Insert);
        EXPECT_EQ(f.sayfalar()->currentIndex(), 1);
        f.planTarihi()->setDate(QDate(2026, 4, 1));
        // The date editor writes straight into row 0 of the plan model.
        EXPECT_EQ(f.planModel()->deger(0, QStringLiteral("Tarih")).toDate(), QDate(2026, 4, 1));
        tikla(f.planNavigator(), RecordNavigator::Post);
        EXPECT_EQ(t.scalar(QStringLiteral("select concat(GrupTipi,'/',GrupID,'/',Tarih) from mola_planlari")).toString(),
                  QStringLiteral("3/5/2026-04-01"));
    }
    // Reopening adds no more door rows, still four, and shows the saved plan.
    TMolaTakipAyarForm g(t.db(), 3);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_kapi_yetkileri")), 4);
    EXPECT_EQ(g.planModel()->rowCount(), 1);
}

TEST(TMolaTakipAyarFormTest, AccountingGroupsByNameAndDailyPlanDetails) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Ids run opposite to the names, so the name order puts "Vardiya A" first.
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (1,'Vardiya B'),(2,'Vardiya A')"));
    t.run(QStringLiteral("insert into mola_gunluk_planlar (id, Adi) values (3,'Üretim Molası')"));
    TMolaTakipAyarForm f(t.db(), 1);
    EXPECT_EQ(f.grupTipi()->text(), QStringLiteral("Hesap Grubu Bazında"));
    EXPECT_EQ(sutun(f.grupGrid(), QStringLiteral("Adı")).join(QLatin1Char(',')), QStringLiteral("Vardiya A,Vardiya B"));
    // With no values typed, both posted rows take plan id 3, the only daily plan.
    tikla(f.hesapNavigator(), RecordNavigator::Insert);
    tikla(f.hesapNavigator(), RecordNavigator::Post);
    tikla(f.molaNavigator(), RecordNavigator::Insert);
    tikla(f.molaNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_gunluk_plan_ayrintilar where PlanID=3")), 1);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from mola_gunluk_mola where PlanID=3")), 1);
}

TEST(TMolaTakipGenelAyarFormTest, SaveStoresNumbersAndKeepsTheOldTimeForText) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into genel_ayarlar (Alan, DegerInt) values ('MolaTakipEkSure',10),('MolaTakipGrupTip',3)"));
    // In-memory values the form reads and updates on saving.
    MolaGenelDegerler bellek{10, 3};
    {
        TMolaTakipGenelAyarForm f(t.db(), bellek);
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Genel Ayarlar"));
        EXPECT_EQ(f.ekSure()->text(), QStringLiteral("10"));
        // The combo item text ends with a space.
        EXPECT_EQ(f.gruplama()->currentText(), QStringLiteral("Departman Bazında "));
        f.ekSure()->setText(QStringLiteral("15"));
        // Chooses the grouping by its stored value 4.
        f.gruplama()->setCurrentIndex(f.gruplama()->findData(4));
        f.kaydetVeKapat();
        EXPECT_EQ(f.result(), QDialog::Accepted);
    }
    // Saving also updates the in-memory values.
    EXPECT_EQ(bellek.ekSure, 15);
    EXPECT_EQ(bellek.grupTipi, 4);
    TMolaTakipGenelAyarForm g(t.db(), bellek);
    // Text that is no number: the stored extra time stays 15, and the grouping stays 4.
    g.ekSure()->setText(QStringLiteral("abc"));
    g.kaydetVeKapat();
    EXPECT_EQ(t.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan='MolaTakipEkSure'")).toInt(), 15);
    EXPECT_EQ(t.scalar(QStringLiteral("select DegerInt from genel_ayarlar where Alan='MolaTakipGrupTip'")).toInt(), 4);
}

// ------------------------------------------------------------------------------------------ pictures

TEST(EkranResimleri, DemoSite) {
    // Demo site with occupancy control, so the pictures show seeded data and the occupancy
    // columns.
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
        // Focuses the first authorization row, so its details are filled in before the picture.
        f.yetkiGrid()->setCurrentIndex(f.yetkiModel()->index(0, f.yetkiModel()->fieldIndex(QStringLiteral("CihazNo"))));
        resimKaydet(&f, QStringLiteral("TAC_YetkiAyarForm"));
        f.sayfalar()->setCurrentIndex(1);
        resimKaydet(&f, QStringLiteral("TAC_YetkiAyarForm_Gunler"));
    }
    {
        TZiyaretAnaForm f(t.db(), PersonelErisimi::tumu());
        resimKaydet(&f, QStringLiteral("TZiyaretAnaForm"));
        ZiyaretCalismaDurumu calisma;
        // Opens the visit focused in the panel.
        TZiyaretForm z(t.db(), calisma, TZiyaretForm::Duzenle, f.odaktakiZiyaret(), PersonelErisimi::tumu());
        resimKaydet(&z, QStringLiteral("TZiyaretForm"));
        TZiyaretForm y(t.db(), calisma, TZiyaretForm::YeniZiyaret, -5, PersonelErisimi::tumu());
        resimKaydet(&y, QStringLiteral("TZiyaretForm_Yeni"));
    }
    {
        TKartSecimForm f(t.db(), QString());
        resimKaydet(&f, QStringLiteral("TKartSecimForm"));
        TKartForm k(t.db());
        resimKaydet(&k, QStringLiteral("TKartForm"));
        TZiyaretHareketForm h(t.db());
        h.ziyaretGrid()->setCurrentIndex(h.ziyaretGrid()->model()->index(1, 1));
        resimKaydet(&h, QStringLiteral("TZiyaretHareketForm"));
    }
    // Settings written by the personnel and movements screens go to a temporary folder.
    AyarKlasoru ayar;
    {
        TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
        resimKaydet(&f, QStringLiteral("TAC_PersonelForm"));
        // One picture for each of pages 1 to 3.
        for (int sayfa = 1; sayfa < 4; ++sayfa) {
            f.sayfalar()->setCurrentIndex(sayfa);
            resimKaydet(&f, QStringLiteral("TAC_PersonelForm_%1").arg(sayfa));
        }
    }
    {
        THareketForm f(t.db(), 3, PersonelErisimi::tumu(), true);
        f.tazele();
        // Fills the panel with the person of card 000123.
        f.kisiyiGoster(QStringLiteral("000123"));
        resimKaydet(&f, QStringLiteral("THareketForm"));
    }
    {
        TMolaTakipAyarForm f(t.db(), 3);
        resimKaydet(&f, QStringLiteral("TMolaTakipAyarForm"));
        // One picture for each of pages 1 and 2.
        for (int sayfa = 1; sayfa < 3; ++sayfa) {
            f.sayfalar()->setCurrentIndex(sayfa);
            resimKaydet(&f, QStringLiteral("TMolaTakipAyarForm_%1").arg(sayfa));
        }
        // Default in-memory values for the general settings form.
        MolaGenelDegerler bellek;
        TMolaTakipGenelAyarForm g(t.db(), bellek);
        resimKaydet(&g, QStringLiteral("TMolaTakipGenelAyarForm"));
    }
}

} // namespace
