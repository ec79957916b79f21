// The registry as warden/main.cpp builds it: every main-window command reaches its screen (or
// the refusal of a missing right), none the "not available" notice; every batch command has
// its row in the table of permissions.
#include "AppTestSupport.h"
#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "IslemYetkileri.h"
#include "Komutlar.h"
#include "TAnaForm.h"
#include "WardenBatch.h"
#include "WardenKayitlari.h"

#include <QMenu>
#include <functional>
#include <QMenuBar>
#include <QSet>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class KayitTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        AppTest::ensureApp();
        WardenKayitlari::komutlariKaydet();
        WardenKayitlari::ekranlariKaydet();
    }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        WardenOturum::girisTemizle();
    }
    // What a command shows: "refused", "notice", or the title of the window it opened.
    QString outcome(TAnaForm& f, const QString& komut) {
        AppTest::BoxRecorder boxes(false);
        const QString title = AppTest::withModal([&] { f.komutCalistir(komut); });
        if (boxes.contains(QString::fromUtf8(MessageBoxes::RefusalText))) return QStringLiteral("refused");
        if (boxes.contains(QString::fromUtf8(EkranYokMetni))) return QStringLiteral("notice");
        return title;
    }
    // The commands that open a screen (not "Çıkış", help, the login and the about box).
    static bool ekranKomutu(const QString& ad) {
        return ad != QLatin1String("CikisAC") && ad != QLatin1String("YardimAC") &&
               ad != QLatin1String(Komut::KullaniciDegistir) && ad != QLatin1String(Komut::Hakkinda);
    }
    // The commands a user can click in the main window as shown: the menus (with their submenus),
    // the button bar and the navigation bar, each entry only while it is visible.
    static QStringList reachable(TAnaForm& f) {
        QStringList l;
        std::function<void(QMenu*)> menu = [&](QMenu* m) {
            for (QAction* a : m->actions()) {
                if (!a->isVisible()) continue;
                if (a->menu()) menu(a->menu());
                else l << a->objectName();
            }
        };
        for (QAction* m : f.menuBar()->actions())
            if (m->isVisible() && m->menu()) menu(m->menu());
        for (QAction* a : f.butonCubugu()->actions())
            if (a->isVisible()) l << a->objectName();
        for (QTreeWidgetItemIterator it(f.navigasyon()); *it; ++it) {
            const QTreeWidgetItem* i = *it;
            if (i->isHidden() || (i->parent() && i->parent()->isHidden())) continue;
            l << i->data(0, TAnaForm::KomutRolu).toString();
        }
        l.removeAll(QString());
        return l;
    }
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
    AppTest::ProgramFolderFixture folder{tdb.params()};
};

TEST_F(KayitTest, EveryCommandOpensItsScreen) {
    struct Kullanici {
        const char* ad;
        const char* parola;
    };
    for (const Kullanici& u : {Kullanici{"admin", "admin123"}, Kullanici{"ayse", "ayse123"}}) {
        SCOPED_TRACE(u.ad);
        folder.login(QLatin1String(u.ad), QLatin1String(u.parola), true, true);
        TAnaForm f;
        f.gosterinceGiris = false;
        ASSERT_TRUE(f.GirisFormunuGoster());
        for (const KomutTanimi& k : anaFormKomutlari()) {
            const QString ad = QLatin1String(k.ad);
            if (!ekranKomutu(ad)) continue;
            SCOPED_TRACE(k.ad);
            EXPECT_TRUE(EkranKayitli(ad));
            const QString r = outcome(f, ad);
            EXPECT_NE(r, QStringLiteral("notice"));
            if (komutIzinli(WardenOturum::giris(), ad))
                EXPECT_FALSE(r.isEmpty() || r == QStringLiteral("refused")) << r.toStdString();
            else
                EXPECT_EQ(r, QStringLiteral("refused"));
        }
    }
}

// A registered screen that no menu, button or navigation entry reaches cannot be opened by anyone.
// The optional navigation groups are switched on, as a site that uses them has them.
TEST_F(KayitTest, EveryRegisteredScreenIsReachableFromTheMainWindow) {
    folder.write(QStringLiteral("Ayarlar"), QStringLiteral("Transfer"), QStringLiteral("1"));
    folder.write(QStringLiteral("MolaTakip"), QStringLiteral("MolaTakip"), QStringLiteral("1"));
    folder.login(QStringLiteral("admin"), QStringLiteral("admin123"), true, true);
    TAnaForm f;
    f.gosterinceGiris = false;
    ASSERT_TRUE(f.GirisFormunuGoster());
    const QStringList reached = reachable(f);
    f.show();
    AppTest::grab(&f, QStringLiteral("TAnaForm-gezinti"));
    for (QAction* m : f.menuBar()->actions())
        if (m->text() == QStringLiteral("Araçlar")) {
            m->menu()->popup(f.mapToGlobal(QPoint(0, 0)));
            AppTest::grab(m->menu(), QStringLiteral("TAnaForm-Araclar"));
            m->menu()->hide();
        }
    QSet<QString> titles;   // the windows the reachable entries open
    for (const QString& k : reached)
        if (EkranKayitli(k)) titles << outcome(f, k);
    ASSERT_FALSE(kayitliEkranlar().isEmpty());
    for (const QString& k : kayitliEkranlar()) {
        SCOPED_TRACE(k.toStdString());
        if (reached.contains(k)) continue;
        // A screen opened from inside another: that one must be reachable.
        if (!ekraniAcan(k).isEmpty()) {
            EXPECT_TRUE(reached.contains(ekraniAcan(k))) << "its screen " << ekraniAcan(k).toStdString() << " is not reachable";
            continue;
        }
        // A screen registered under a second command (the personnel screen as AC_PersonelAC)
        // is reached when the same window is.
        const QString title = outcome(f, k);
        EXPECT_TRUE(titles.contains(title)) << "no menu, button or navigation entry opens " << title.toStdString();
    }
}

TEST_F(KayitTest, EveryBatchCommandHasItsPermission) {
    for (const WardenBatch::Command& c : WardenBatch::commands()) {
        if (!c.needsLogin) continue;
        SCOPED_TRACE(c.name.toStdString());
        bool var = false;
        for (const IslemYetkisi& y : islemYetkileri())
            for (const QString& k : y.komutlar)
                var = var || k == c.name || k.startsWith(c.name + QLatin1Char(' '));
        EXPECT_TRUE(var);
    }
}

} // namespace
