// The terminal user screens offscreen against terminal-sim: send from the copy, read a terminal
// into the buffer window and take its users over, the clock dialog.
#include "CihazBaglantisi.h"
#include "DataGrid.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "OffscreenApp.h"
#include "SimProcess.h"
#include "TCihazPersonelForm.h"
#include "TCihazPersonelSecimForm.h"
#include "TCihazSecimForm.h"
#include "TZamanAyarForm.h"
#include "TcpCardTerminal.h"
#include "TestDatabase.h"

#include <QDir>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {
// Each test gets one simulated "card" terminal and one access_cihazlar row for it, and every
// message box is caught instead of shown.
class CihazKullaniciEkranTest : public ::testing::Test {
protected:
    void SetUp() override {
        ensureOffscreenApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(sim.start({{1, "card"}})) << sim.lastError().toStdString();
        ASSERT_TRUE(tdb.db().run(
            QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, IPPort, Parola, "
                           "Secim, KapiGrupID) values (1, 'Ana Kapı', 1, 1, '127.0.0.1', ?, '0', 1, 1)"),
            {int(sim.port(1))}));
        // The text of each box goes into kutular, which the tests compare against the expected
        // messages.
        MessageBoxes::setInterceptor([this](const MessageBoxes::Box& b) {
            kutular << b.text;
            return true;
        });
    }
    // The interceptor captures this, so it is removed before the fixture is destroyed.
    void TearDown() override { MessageBoxes::setInterceptor({}); }
    // Screenshots go to the temp directory under the given file name; nothing is asserted on them.
    void kaydet(QWidget* w, const char* ad) { w->grab().save(QDir::temp().filePath(QString::fromLatin1(ad))); }

    TestDatabase tdb{TestDatabase::SharedTablesUpgraded};
    SimProcess sim;
    QStringList kutular;
};
} // namespace

TEST_F(CihazKullaniciEkranTest, SendFromTheCopyThenReadBackAndTakeOver) {
    // Row 42 is ticked and has a card above 2^31, privilege 3 and a password; row 43 is not
    // ticked, so only 42 may reach the terminal.
    ASSERT_TRUE(tdb.db().run(QStringLiteral(
        "insert into cihaz_personel (PersonelNo, KartNo, isim, Yetki, Sifre, IzinDurum, Secim) values "
        "(42,'3000000000','Şule Çağlar',3,'4711',1,1),(43,'5','Seçilmedi',0,'',1,0)")));
    TCihazPersonelForm f(tdb.db());
    // The chooser is replaced so no modal dialog is run: the selection form is built and its
    // choice is taken directly.
    f.setCihazSecici([&](const QString& baslik, KartCihazi* c) {
        TCihazSecimForm secim(tdb.db(), baslik);
        kaydet(&secim, "cihaz-secimi.png");
        return secim.secilen(c);
    });
    f.show();
    kaydet(&f, "cihaz-personel-kayitlari.png");
    f.cihazlaraGonder();
    // Exactly one box: the success text with %1 replaced by the one user sent.
    ASSERT_EQ(kutular.size(), 1);
    EXPECT_EQ(kutular[0], QStringLiteral("1 personel cihaza gönderildi."));
    // 10 and 11 are the entries for password and card that the simulator lists for the user.
    EXPECT_TRUE(sim.commandLines(QStringLiteral("users 1")).lines.join('\n').contains(QStringLiteral("42 10,11 Şule Çağlar")));

    // The same user comes back through the buffer window and replaces the copy's row.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update cihaz_personel set isim='eski', KartNo='1' where PersonelNo=42")));
    // The copy's row was spoiled just before, so the values checked below can only come from the
    // terminal through the buffer.
    KartCihazi c;
    ASSERT_TRUE(CihazBaglantisi::cihazBul(tdb.db(), 1, &c, nullptr));
    auto t = CihazBaglantisi::yeniCihaz(c);
    ASSERT_TRUE(KartCihaziBakim::baglan(*t, c));
    TCihazPersonelSecimForm tampon(tdb.db(), *t, 1);
    ASSERT_TRUE(tampon.cihazdanOku());
    // One buffer row, because the terminal holds only user 42.
    EXPECT_EQ(tampon.model()->rowCount(), 1);
    tampon.show();
    kaydet(&tampon, "cihazdaki-personeller.png");
    ASSERT_TRUE(tampon.bilgisayaraAktar());
    t->CloseLink();
    EXPECT_EQ(tdb.db().scalar(QStringLiteral("select concat(isim,'|',KartNo,'|',Sifre) from cihaz_personel where PersonelNo=42")).toString(),
              QStringLiteral("Şule Çağlar|3000000000|4711"));

    // "Personel Seçimi" with card numbers ticks exactly those rows.
    ASSERT_TRUE(f.secimiUygula(QStringLiteral("43,99")));
    // 99 matches no row, so only 43 stays ticked and 42, ticked before, is cleared.
    EXPECT_EQ(tdb.db().scalar(QStringLiteral("select group_concat(PersonelNo) from cihaz_personel where Secim=1")).toString(),
              QStringLiteral("43"));
}

TEST_F(CihazKullaniciEkranTest, ClockDialog) {
    ASSERT_TRUE(sim.command(QStringLiteral("setclock 1 2010-05-23 08:05:00")).ok);
    KartCihazi c;
    ASSERT_TRUE(CihazBaglantisi::cihazBul(tdb.db(), 1, &c, nullptr));
    auto t = CihazBaglantisi::yeniCihaz(c);
    ASSERT_TRUE(KartCihaziBakim::baglan(*t, c));
    TZamanAyarForm f(*t, 1);
    f.show();
    // The dialog reads the terminal's clock when it opens and shows it in the device format,
    // without seconds.
    EXPECT_EQ(f.TarihSaatEdit->text(), QStringLiteral("23.05.2010  Pazar 08:05"));
    kaydet(&f, "tarih-saat-ayarla.png");
    // A time the terminal refuses is not announced as set.
    static_cast<TcpCardTerminal&>(*t).setClock([] { return QDateTime(); });
    // With a clock source that yields no valid time, the one box shown must not be the success
    // message.
    f.TarihKaydetButonClick();
    ASSERT_EQ(kutular.size(), 1);
    EXPECT_NE(kutular[0], QStringLiteral("Tarih / Saat Güncellendi."));
    kutular.clear();
    static_cast<TcpCardTerminal&>(*t).setClock({});
    f.TarihKaydetButonClick();
    EXPECT_EQ(kutular, QStringList{QStringLiteral("Tarih / Saat Güncellendi.")});
    // After a successful set the field shows the new reading, no longer the 2010 time.
    EXPECT_NE(f.TarihSaatEdit->text(), QStringLiteral("23.05.2010  Pazar 08:05"));
    f.reject();
    t->CloseLink();
}
