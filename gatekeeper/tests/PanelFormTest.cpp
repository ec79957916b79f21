// The window offscreen: pages, columns and texts, the live log, the closing question and the
// orderly shutdown.
#include "GatekeeperServis.h"
#include "OffscreenApp.h"
#include "KanalOrtami.h"
#include "MessageBoxes.h"
#include "Tpanelform.h"
#include "core/Ayarlar.h"

#include <QStyledItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

namespace {
class PanelFormTest : public ::testing::Test {
protected:
    // One offscreen application serves every test in the suite, so it is ensured once before the
    // first test rather than per test.
    static void SetUpTestSuite() { ensureOffscreenApp(); }
    // Clears the interceptor after each test; a handler left in place would capture locals of a
    // finished test (the first test captures `sorular` by reference) and would answer boxes in
    // later tests.
    void TearDown() override { MessageBoxes::setInterceptor({}); }
};

// Header titles of the visible columns, in the order shown.
QStringList basliklar(QTableView* v) {
    QStringList s;
    QHeaderView* h = v->horizontalHeader();
    // Walks visual positions and maps each to its logical column, so the list follows the
    // on-screen order even when header sections have been moved; hidden columns are skipped.
    for (int vi = 0; vi < h->count(); ++vi) {
        const int i = h->logicalIndex(vi);
        if (!v->isColumnHidden(i)) s << v->model()->headerData(i, Qt::Horizontal).toString();
    }
    return s;
}

// The visible column with this title; -1 when there is none.
int kolonu(QTableView* v, const QString& baslik) {
    // Searches logical columns and returns the first visible one with a matching title; a hidden
    // column with the same title is never returned.
    for (int i = 0; i < v->model()->columnCount(); ++i)
        if (!v->isColumnHidden(i) && v->model()->headerData(i, Qt::Horizontal).toString() == baslik) return i;
    return -1;
}

// The text a cell shows (through its column's delegate).
QString gorunen(QTableView* v, int satir, const QString& baslik) {
    const int i = kolonu(v, baslik);
    // Returns a marker naming the missing title instead of indexing column -1, so a failed
    // comparison shows which column was absent.
    if (i < 0) return QStringLiteral("<yok: %1>").arg(baslik);
    const QVariant deger = v->model()->index(satir, i).data();
    // Only a QStyledItemDelegate offers displayText; with any other delegate, or none, the raw
    // value's toString is compared instead.
    auto* d = qobject_cast<QStyledItemDelegate*>(v->itemDelegateForColumn(i));
    return d ? d->displayText(deger, QLocale()) : deger.toString();
}
} // namespace

TEST_F(PanelFormTest, LiveLogTerminalsAndOrderlyShutdown) {
    KanalOrtami o({1});
    // The environment's error text is printed when setup failed, so the reason appears in the test
    // output.
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    // Written in the other order: the grid shows the terminals by number.
    o.cihazEkle(2, 0, 3, 2, true);
    o.cihazEkle(1);
    o.yetkiliPersonelEkle(QStringLiteral("004711"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), 1);
    o.ayarYaz(QStringLiteral("ElleKapiAc"), 1);
    o.ayarYaz(QStringLiteral("ZamanSaniye"), 1);
    // The shown form is expected to take exactly this width.
    o.ayarYaz(QStringLiteral("FormGenislik"), 900);

    // The panel name "Kat1" is what the window title is expected to start with.
    GatekeeperServis s(PanelKomutSatiri::coz({QStringLiteral("Kat1")}));
    s.setAraliklar(1000, 200, 50, 1);
    ASSERT_TRUE(s.baslat());
    Tpanelform form(s);
    form.show();
    EXPECT_TRUE(form.windowTitle().startsWith(QStringLiteral("Gatekeeper_Kat1 ")));
    EXPECT_EQ(form.width(), 900);
    EXPECT_EQ(form.sayfalar()->tabText(form.sayfalar()->currentIndex()), QStringLiteral("Hareketler"));
    EXPECT_FALSE(form.kapiAcButonu()->isHidden());
    EXPECT_TRUE(form.tabloGuncelleKutusu()->isChecked());
    EXPECT_FALSE(form.kapanisEtiketi()->isVisible());

    // States are polled until both terminals have settled: terminal 1 reaches 1 and terminal 2
    // reaches 2, which the grid then shows as "Bağlantı Kuruldu" and "Bağ. Kurulamadı".
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1 && o.durum(2) == 2; }));
    // The grid is awaited separately because its text can lag behind the state the environment
    // reports.
    ASSERT_TRUE(waitUntil([&] { return gorunen(form.cihazGrid(), 0, QStringLiteral("Durum")) == QStringLiteral("Bağlantı Kuruldu"); }));
    EXPECT_EQ(basliklar(form.cihazGrid()),
              (QStringList{"Aktif", "Cz.No", "Cihaz Adı", "Bağlan.Tipi", "Mk.No", "IP Adres", "IP Port",
                           "Gir/Çık Durum", "Kapı Grubu", "Durum"}));
    EXPECT_EQ(gorunen(form.cihazGrid(), 0, QStringLiteral("Bağlan.Tipi")), QStringLiteral("Ethernet"));
    EXPECT_EQ(gorunen(form.cihazGrid(), 0, QStringLiteral("Kapı Grubu")), QStringLiteral("Ana Kapı"));
    EXPECT_EQ(gorunen(form.cihazGrid(), 1, QStringLiteral("Gir/Çık Durum")), QStringLiteral("Ek Cihaz Giriş/Çıkış"));
    EXPECT_EQ(gorunen(form.cihazGrid(), 1, QStringLiteral("Durum")), QStringLiteral("Bağ. Kurulamadı"));

    // Two events on terminal 1 that differ in card and in the third argument; the log is expected
    // to show the first as "Kart" and the second as "Parmak izi".
    o.sim().event(1, QStringLiteral("4711"), 2, 0);
    o.sim().event(1, QStringLiteral("55"), 1, 0);
    QTableView* log = form.hareketGrid();
    // Rows appear in arrival order: row 0 is card 4711 and row 1 is card 55, each padded to six
    // digits ("004711", "000055").
    ASSERT_TRUE(waitUntil([&] { return log->model()->rowCount() == 2; }));
    EXPECT_EQ(basliklar(log), (QStringList{"ID", "İzin Durumu", "Kart No", "Adı Soyadı", "Tarih", "Saat", "Cihaz",
                                           "Kapı Grubu", "Açıklama", "Gir/Çık", "Geçiş Tipi", "Karar"}));
    struct Beklenen {
        const char* baslik;
        const char* ilk;
        const char* ikinci;
    } const hucreler[] = {
        {"İzin Durumu", "İzin Verildi", "İzin verilmedi"},
        {"Kart No", "004711", "000055"},
        {"Adı Soyadı", "Ayşe Yılmaz", "Tanımsız Personel"},
        {"Cihaz", "Kapı 1", "Kapı 1"},
        {"Kapı Grubu", "Ana Kapı", "Ana Kapı"},
        {"Açıklama", "Geçiş İzni Verildi", "Tanımsız Personel"},
        {"Gir/Çık", "Giriş", "Giriş"},
        {"Geçiş Tipi", "Kart", "Parmak izi"},
        {"Karar", "", ""},
    };
    for (const auto& h : hucreler) {
        EXPECT_EQ(gorunen(log, 0, QString::fromUtf8(h.baslik)), QString::fromUtf8(h.ilk)) << h.baslik;
        EXPECT_EQ(gorunen(log, 1, QString::fromUtf8(h.baslik)), QString::fromUtf8(h.ikinci)) << h.baslik;
    }
    // Eight characters is the hh:mm:ss form, for example "10:20:30".
    EXPECT_EQ(gorunen(log, 0, QStringLiteral("Saat")).size(), 8);   // with seconds
    EXPECT_EQ(gorunen(log, 0, QStringLiteral("Tarih")), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));

    // "Aktif" is written at once; "Kapıyı Aç" unlocks the current terminal when it is connected.
    QAbstractItemModel* cihazlar = form.cihazGrid()->model();
    // Row 1 is terminal 2; the database is checked straight after `setData`, with no save step, so
    // the flag must be written at once.
    ASSERT_TRUE(cihazlar->setData(cihazlar->index(1, kolonu(form.cihazGrid(), QStringLiteral("Aktif"))), 1));
    EXPECT_EQ(o.sayi(QStringLiteral("select Secim from access_cihazlar where CihazNo=2")), 1);
    // Selects a cell in row 0, terminal 1, which is connected; the click must reach that
    // terminal's log as the expected unlock line.
    form.cihazGrid()->setCurrentIndex(cihazlar->index(0, 1));
    form.KapiyiAcClick();
    ASSERT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock 1 30")));

    // Pictures of both pages (GATEKEEPER_PANEL_PNG names a folder to keep them in).
    const QString resimler = qEnvironmentVariable("GATEKEEPER_PANEL_PNG", o.klasor());
    for (int sayfa : {0, 1}) {
        form.sayfalar()->setCurrentIndex(sayfa);
        // grab renders the widget even offscreen; save returns false when the file cannot be
        // written.
        EXPECT_TRUE(form.grab().save(resimler + QStringLiteral("/panel-%1.png").arg(sayfa)));
    }

    // "Tabloyu Güncelle" is written back.
    form.tabloGuncelleKutusu()->setChecked(false);
    // The settings file is reread here, so unchecking must have written the value already; the box
    // is checked again so the rest of the test runs with refreshing on.
    EXPECT_FALSE(AyarDosyasi().mantik(Ayar::TabloTazele));
    form.tabloGuncelleKutusu()->setChecked(true);

    // No to the closing question: everything keeps running.
    QStringList sorular;
    MessageBoxes::setInterceptor([&](const MessageBoxes::Box& b) {
        sorular << b.text;
        // Records each question and answers No.
        return false;
    });
    form.close();
    EXPECT_EQ(sorular, QStringList{QStringLiteral("Programdan çıkmak istediğinize emin misiniz? ")});
    EXPECT_TRUE(form.isVisible());
    // Answering No must neither hide the window nor start the shutdown.
    EXPECT_FALSE(s.kapaniyor());

    // Yes: progress, the channels finish, the window closes and its size is kept.
    MessageBoxes::setInterceptor([](const MessageBoxes::Box&) { return true; });
    // Resized before exit so the size saved on close can be told apart from the 900 width set at
    // the start.
    form.resize(820, 480);
    form.CikisClick();
    EXPECT_TRUE(s.kapaniyor());
    EXPECT_TRUE(form.kapanisEtiketi()->isVisibleTo(&form));
    EXPECT_TRUE(form.baglantiButonu()->isHidden());
    // The maximum is two, the number of terminals in this test, and the value must reach it before
    // the window goes.
    EXPECT_EQ(form.ilerleme()->maximum(), 2);
    ASSERT_TRUE(waitUntil([&] { return !form.isVisible(); }));
    EXPECT_EQ(form.ilerleme()->value(), 2);
    EXPECT_EQ(AyarDosyasi().sayi(Ayar::FormGenislik), 820);
    EXPECT_EQ(AyarDosyasi().sayi(Ayar::FormYukseklik), 480);
    // Terminal 1's log must show that its link was closed during shutdown.
    EXPECT_TRUE(o.gunluk(1).contains(QStringLiteral("disconnect")));
}

TEST_F(PanelFormTest, TerminalGridShowsTheNamedTerminalsAndKeepsTheirStateReadOnly) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.cihazEkle(2, 1, 1, 1, true);
    o.cihazEkle(3, 1, 1, 1, true);
    // Arguments after the panel name pick terminals 3 and 1; terminal 2 exists but must not
    // appear.
    GatekeeperServis s(PanelKomutSatiri::coz({QStringLiteral("Kat1"), QStringLiteral("3"), QStringLiteral("1")}));
    s.setAraliklar(1000, 200, 50, 1);
    ASSERT_TRUE(s.baslat());
    Tpanelform form(s);
    form.show();

    QTableView* g = form.cihazGrid();
    // Terminal 3 settles in state 2, so row 1 is awaited until it shows "Bağ. Kurulamadı".
    ASSERT_TRUE(waitUntil([&] { return o.durum(1) == 1 && o.durum(3) == 2; }));
    ASSERT_TRUE(waitUntil([&] { return gorunen(g, 1, QStringLiteral("Durum")) == QStringLiteral("Bağ. Kurulamadı"); }));
    ASSERT_EQ(g->model()->rowCount(), 2);
    const int no = kolonu(g, QStringLiteral("Cz.No"));
    // Rows follow terminal numbers, not the order given on the command line ("3" before "1").
    EXPECT_EQ(g->model()->index(0, no).data().toInt(), 1);
    EXPECT_EQ(g->model()->index(1, no).data().toInt(), 3);
    for (const char* baslik : {"Gir/Çık Durum", "Kapı Grubu", "Durum"})
        EXPECT_FALSE(g->model()->index(0, kolonu(g, QString::fromUtf8(baslik))).flags() & Qt::ItemIsEditable) << baslik;
    EXPECT_TRUE(g->model()->index(0, kolonu(g, QStringLiteral("Cihaz Adı"))).flags() & Qt::ItemIsEditable);
}

// Started while the server is down with offline decisions on: the line above the log says the
// panel decides from its snapshot, how old that is and how many decisions wait for the server;
// the log lists each offline decision as it is made, marked as such.
TEST_F(PanelFormTest, OfflineLineShowsTheSnapshotAgeAndTheWaitingDecisions) {
    KanalOrtami o({1});
    ASSERT_TRUE(o.hazir()) << o.hata().toStdString();
    o.cihazEkle(1);
    o.yetkiliPersonelEkle(QStringLiteral("004711"), QStringLiteral("Ayşe"), QStringLiteral("Yılmaz"), 1);
    o.ayarYaz(QStringLiteral("CevrimdisiKarar"), 1);
    {
        GatekeeperServis s(PanelKomutSatiri::coz({}));
        ASSERT_TRUE(s.baslat());
        Tpanelform form(s);
        EXPECT_TRUE(form.cevrimdisiEtiketi()->isHidden()) << "online: no line";
    }
    // Port 9 is written into the settings file that the next service reads.
    AyarDosyasi().yaz(Ayar::port, 9);   // a closed port: the server is "down"
    GatekeeperServis s(PanelKomutSatiri::coz({}));
    s.setAraliklar(60000, 200, 50, 1);
    // The start reports failure with the server down, yet the terminal channels must still
    // connect.
    ASSERT_FALSE(s.baslat());
    Tpanelform form(s);
    form.show();
    ASSERT_TRUE(waitUntil([&] { return s.kanal(1) && s.kanal(1)->bagli(); }));
    ASSERT_FALSE(form.cevrimdisiEtiketi()->isHidden());
    EXPECT_TRUE(form.cevrimdisiEtiketi()->text().startsWith(QStringLiteral("Çevrimdışı karar (anlık görüntü")))
        << form.cevrimdisiEtiketi()->text().toStdString();
    o.sim().event(1, QStringLiteral("4711"), 2, 0);
    // The unlock shows the panel decided without the server; the label's tail then counts that one
    // decision as waiting.
    ASSERT_TRUE(o.gunlukteBekle(1, QStringLiteral("unlock")));
    EXPECT_TRUE(form.cevrimdisiEtiketi()->text().endsWith(QStringLiteral("1 karar veritabanına yazılmayı bekliyor")))
        << form.cevrimdisiEtiketi()->text().toStdString();
    QTableView* log = form.hareketGrid();
    ASSERT_TRUE(waitUntil([&] { return log->model()->rowCount() == 1; }));
    EXPECT_EQ(gorunen(log, 0, QStringLiteral("Kart No")), QStringLiteral("004711"));
    EXPECT_EQ(gorunen(log, 0, QStringLiteral("Adı Soyadı")), QStringLiteral("Ayşe Yılmaz"));
    EXPECT_EQ(gorunen(log, 0, QStringLiteral("Açıklama")), QStringLiteral("Geçiş İzni Verildi"));
    // "0 dk" because the snapshot was taken moments before the decision.
    EXPECT_EQ(gorunen(log, 0, QStringLiteral("Karar")), QStringLiteral("Çevrimdışı karar (görüntü 0 dk), yazılmayı bekliyor"));
    // The offline decision cell carries a background, so it stands out from online rows.
    EXPECT_TRUE(log->model()->index(0, kolonu(log, QStringLiteral("Karar"))).data(Qt::BackgroundRole).isValid());
    const QString resimler = qEnvironmentVariable("GATEKEEPER_PANEL_PNG", o.klasor());
    form.resize(1300, 400);
    EXPECT_TRUE(form.grab().save(resimler + QStringLiteral("/panel-cevrimdisi.png")));
}
