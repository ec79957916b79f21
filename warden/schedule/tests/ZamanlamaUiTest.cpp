// The scheduled tasks window offscreen: a record made through the record dialog, the settings
// written by "Kaydet ve Kapat", the timer stopped while the window is open.
#include "Clock.h"
#include "DataGrid.h"
#include "Kasa.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "MultiSelectCombo.h"
#include "OffscreenApp.h"
#include "ProgramFolder.h"
#include "RecordNavigator.h"
#include "TOtoRaporKayitForm.h"
#include "TZamanlanmisGorevForm.h"
#include "TestDatabase.h"
#include "ZamanlanmisGorevler.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTimeEdit>
#include <gtest/gtest.h>

// Sets up two users with mail addresses and one report script whose header supplies the title and
// report number. A fixed clock makes the new row's delivery date predictable.
TEST(ZamanlamaEkrani, RecordDialogAndSettings) {
    ensureOffscreenApp();
    Kasa::kullanim(false);
    TestDatabase db(TestDatabase::SharedTables);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    ASSERT_TRUE(db.db().run(QStringLiteral(
        "insert into kullanicilar (ID, Adi, MailAdres) values (3,'Şule','sule@firma.com.tr'),(7,'Ahmet','a@b.c')")));
    QTemporaryDir klasor;
    ProgramFolder::set(klasor.path());
    QDir(klasor.path()).mkpath(QStringLiteral("Raporlar/Access"));
    QDir(klasor.path()).mkpath(QStringLiteral("Dosyalar"));
    // The header block inside the script is where the report list takes the title (saved as
    // RaporAdi) and RaporNo 12 from. RaporDosyaAdi is the file name without its extension.
    QFile betik(klasor.filePath(QStringLiteral("Raporlar/Access/GunlukGecis.PHP")));
    ASSERT_TRUE(betik.open(QIODevice::WriteOnly));
    betik.write("<?php /*\n[Rapor]\nBaslik=Günlük Geçişler\nRaporNo=12\n*/ ?>\n");
    betik.close();
    FixedClock saat(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    Clock::install(&saat);

    // Started before the form so the test can see exec() stop the tasks and closing start them
    // again.
    ZamanlanmisGorevler gorevler(db.db(), OtoMailDosyasi(), {});
    gorevler.baslat();
    TZamanlanmisGorevForm f(db.db(), gorevler);
    // The checks run from a zero-delay timer, so they execute inside f.exec()'s event loop. By
    // then exec() has stopped the tasks, filled the choosers and reread the table. f.accept() at
    // the end leaves the loop.
    QTimer::singleShot(0, &f, [&] {
        EXPECT_FALSE(gorevler.calisiyor());   // stopped while the window is open
        // insertRecord adds a pending row. hazirla with yeni resets every control, so the values
        // set below are the only ones written.
        ASSERT_TRUE(f.navigator()->insertRecord());
        const int satir = f.navigator()->currentRow();
        TOtoRaporKayitForm* k = f.kayitFormu();
        k->hazirla(f.model(), satir, true);
        // One script in Raporlar/Access gives exactly one entry in the report chooser.
        ASSERT_EQ(k->raporSecici()->count(), 1);
        k->raporSecici()->setCurrentIndex(0);
        k->saat()->setTime(QTime(8, 0));
        k->baslaGun()->setValue(7);
        k->bitisGun()->setValue(1);
        // The entries are sorted by name, so index 0 is user 7 and index 1 is user 3. Checking
        // both stores "7;3" in that order.
        ASSERT_EQ(k->kullaniciSecici()->entryCount(), 2);   // by name: Ahmet, Şule
        k->kullaniciSecici()->setChecked(0, true);
        k->kullaniciSecici()->setChecked(1, true);
        EXPECT_TRUE(k->kaydet());

        // These edits live only in the controls until f.kaydet() writes OtoMail.ini with them.
        f.sunucu()->setText(QStringLiteral("posta.firma.com.tr"));
        f.port()->setText(QStringLiteral("2525"));
        f.otoRapor()->setChecked(true);
        f.zaman(1)->setTime(QTime(7, 30));
        // Screenshots go to the system temporary folder for inspection; nothing asserts on them.
        f.grid()->grab().save(QDir::temp().filePath(QStringLiteral("zamanlanmis-gorevler-grid.png")));
        f.grab().save(QDir::temp().filePath(QStringLiteral("zamanlanmis-gorevler.png")));
        k->grab().save(QDir::temp().filePath(QStringLiteral("zamanlanmis-rapor-kaydi.png")));
        EXPECT_TRUE(f.kaydet());

        // "Test Maili Gönder" takes the controls as they stand and writes nothing to the file.
        QList<MessageBoxes::Box> kutular;
        // The interceptor records each box and returns true, so no modal box blocks the offscreen
        // run.
        MessageBoxes::setInterceptor([&](const MessageBoxes::Box& b) {
            kutular << b;
            return true;
        });
        // Port 1 on loopback is expected to refuse the connection. That gives one error box naming
        // host:port, while the file keeps the server saved just before: the test mail read the
        // controls, not the file.
        f.sunucu()->setText(QStringLiteral("127.0.0.1"));
        f.port()->setText(QStringLiteral("1"));
        f.testMaili();
        MessageBoxes::setInterceptor({});
        ASSERT_EQ(kutular.size(), 1);
        EXPECT_EQ(kutular[0].kind, MessageBoxes::Kind::Error);
        EXPECT_TRUE(kutular[0].text.contains(QStringLiteral("127.0.0.1:1"))) << kutular[0].text.toStdString();
        EXPECT_EQ(OtoMailDosyasi().oku(QDate(2026, 12, 13)).sunucu, QStringLiteral("posta.firma.com.tr"));
        // accept() leads to done(Accepted): the controls are not reloaded, and the tasks restart.
        f.accept();
    });
    f.exec();
    EXPECT_TRUE(gorevler.calisiyor());   // started again on closing

    QSqlQuery q = db.db().query();
    ASSERT_TRUE(db.db().exec(q, QStringLiteral("select RaporAdi, RaporDosyaAdi, RaporNo, GonderimSaati, GonderimTarihi,"
                                               " BaslaGun, BitisGun, Kullanicilar from zamanlanmis_raporlar")));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), QStringLiteral("Günlük Geçişler"));
    EXPECT_EQ(q.value(1).toString(), QStringLiteral("GunlukGecis"));
    EXPECT_EQ(q.value(2).toInt(), 12);
    // 08:00 from the time editor, written with seconds as HH:mm:ss.
    EXPECT_EQ(q.value(3).toString(), QStringLiteral("08:00:00"));
    // The fixed clock's date minus one day, as kaydet sets for a new row.
    EXPECT_EQ(q.value(4).toDate(), QDate(2026, 12, 12));
    EXPECT_EQ(q.value(5).toInt(), 7);
    EXPECT_EQ(q.value(6).toInt(), 1);
    EXPECT_EQ(q.value(7).toString(), QStringLiteral("7;3"));

    const OtoMailAyarlari a = OtoMailDosyasi().oku(QDate(2026, 12, 13));
    EXPECT_EQ(a.sunucu, QStringLiteral("posta.firma.com.tr"));
    EXPECT_EQ(a.portNumarasi(), 2525);
    EXPECT_TRUE(a.otoRapor);
    // Transfer times are written as HH:mm, so 7:30 becomes "07:30".
    EXPECT_EQ(a.zaman[1], QStringLiteral("07:30"));
    // Uninstalls the fixed clock before the local saat it points to goes out of scope.
    Clock::install(nullptr);
}

// Without the level's "Zamanlanmış Görevler" the window shows the rows and settings but changes
// nothing: the mail server, the transfer times, the rows and "Kaydet ve Kapat" are disabled.
TEST(ZamanlamaEkrani, WithoutThePermissionOnlyShows) {
    ensureOffscreenApp();
    Kasa::kullanim(false);
    TestDatabase db(TestDatabase::SharedTables);
    ASSERT_TRUE(db.ok()) << db.error().toStdString();
    QTemporaryDir klasor;
    ProgramFolder::set(klasor.path());
    QDir(klasor.path()).mkpath(QStringLiteral("Dosyalar"));
    ZamanlanmisGorevler gorevler(db.db(), OtoMailDosyasi(), {});
    // Each permission value gets a fresh form, so the disabled state from the first pass cannot
    // leak into the second.
    for (const bool izin : {false, true}) {
        SCOPED_TRACE(izin);
        TZamanlanmisGorevForm f(db.db(), gorevler);
        f.yetkileriUygula(izin);
        for (const char* ad : {"MailKutusu", "TransferKutusu", "KaydetKapatButon"})
            EXPECT_EQ(f.findChild<QWidget*>(QLatin1String(ad))->isEnabled(), izin) << ad;
        EXPECT_EQ(f.navigator()->isEnabled(), izin);
        EXPECT_EQ(f.otoRapor()->isEnabled(), izin);
        if (!izin) {
            // Without permission kayitAc returns before inserting, so no pending row appears and
            // the model stays at 0 rows.
            f.kayitAc(true);   // a double click on a row opens nothing either
            EXPECT_EQ(f.model()->rowCount(), 0);
            // Showing the form and processing events lays it out before grab, so the screenshot
            // shows the real disabled state.
            f.show();
            QApplication::processEvents();
            f.grab().save(QDir::temp().filePath(QStringLiteral("zamanlanmis-gorevler-kisitli.png")));
        }
    }
}
