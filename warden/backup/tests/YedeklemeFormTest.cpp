// The backup window offscreen: permissions, settings written at once, backup and restore from
// the buttons, and its registration with the main window.
#include "AppTestSupport.h"
#include "DumpDosyasi.h"
#include "EkranKayit.h"
#include "GirisDurumu.h"
#include "OtoYedekleme.h"
#include "TYedeklemeForm.h"
#include "TestDatabase.h"
#include "YedekTestOrtami.h"
#include "YedeklemeEkranlari.h"
#include "YedeklemeMotoru.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace YedekTest;

namespace {

// Finds the first button whose text equals `metin` exactly, or returns nullptr if none matches.
QPushButton* buton(QWidget& w, const QString& metin) {
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->text() == metin) return b;
    return nullptr;
}

TEST(YedeklemeForm, MainPath) {
    AppTest::ensureApp();
    TestDatabase tdb(TestDatabase::SharedTablesAndDemo);
    ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
    ProgramKlasoru klasor(tdb.params());
    AppTest::BoxRecorder kutular;
    // After this update, the rows below expect ayse to be able to take a backup but not restore
    // one.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("update yetki_program set YedeklemeAyarlari = 1, YedekAlma = 1 where id = 2")));

    // Each button follows its own permission.
    struct Yetki {
        const char* kullanici;
        const char* parola;
        bool yedek, geriYukle;
    };
    for (const Yetki& y : {Yetki{"ayse", "ayse123", true, false}, Yetki{"admin", "admin123", true, true}}) {
        SCOPED_TRACE(y.kullanici);
        ASSERT_TRUE(AppTest::loginAs(tdb.params(), QString::fromUtf8(y.kullanici), QString::fromUtf8(y.parola)));
        // A fresh form for each login, so the permissions seen are only those of that user.
        TYedeklemeForm f(WardenOturum::db());
        f.yetkileriUygula(WardenOturum::giris());
        EXPECT_EQ(buton(f, QStringLiteral("Yedek Al"))->isEnabled(), y.yedek);
        EXPECT_EQ(buton(f, QStringLiteral("Yedekten Geri Yükle"))->isEnabled(), y.geriYukle);
    }

    // The loop's last login, admin, is still active, so this form has both buttons enabled.
    TYedeklemeForm f(WardenOturum::db());
    f.yetkileriUygula(WardenOturum::giris());
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Veritabanı Yedekleme"));
    auto* oto = f.findChild<QCheckBox*>();
    auto* periyot = f.findChild<QComboBox*>();
    auto* kutu = f.findChild<QLineEdit*>();
    ASSERT_TRUE(oto && periyot && kutu);
    EXPECT_TRUE(oto->isChecked());
    // Index 1 is the period stored by default.
    EXPECT_EQ(periyot->currentIndex(), 1);

    // Folder: the browser starts in DataYedek/ while the box is empty; the choice is written.
    const QString yedekler = klasor.dosya(QStringLiteral("yedekler"));
    QDir().mkpath(yedekler);
    QString baslangic;
    // Stands in for the folder browser: it records the starting folder it was given and returns
    // `yedekler` as the choice.
    f.klasorDialogu = [&](QWidget*, const QString& b) {
        baslangic = b;
        return yedekler;
    };
    buton(f, QStringLiteral("Değiştir"))->click();
    // With the folder box empty, the browser starts in DataYedek under the program folder.
    EXPECT_EQ(baslangic, klasor.dosya(QStringLiteral("DataYedek")));
    EXPECT_EQ(kutu->text(), yedekler);
    // The choice is in Ayarlar.ini at once, with no save step.
    EXPECT_EQ(klasor.ayar(QStringLiteral("YedekKlasor")), yedekler);
    periyot->setCurrentIndex(2);
    EXPECT_EQ(klasor.ayar(QStringLiteral("YedekPeriyot")), QStringLiteral("2"));
    oto->setChecked(false);
    EXPECT_EQ(klasor.ayar(QStringLiteral("OtoYedek")), QStringLiteral("0"));
    // Turning automatic backup off disables the period and folder controls as well.
    EXPECT_FALSE(periyot->isEnabled());
    EXPECT_FALSE(buton(f, QStringLiteral("Değiştir"))->isEnabled());
    oto->setChecked(true);

    // "Yedek Al" proposes D_yedek_<stamp>.dat in the backup folder.
    QString onerilen;
    const QString dosya = QDir(yedekler).filePath(QStringLiteral("elle.dat"));
    f.kaydetDialogu = [&](QWidget*, const QString& o) {
        onerilen = o;
        return dosya;
    };
    f.show();
    buton(f, QStringLiteral("Yedek Al"))->click();
    EXPECT_FALSE(buton(f, QStringLiteral("Yedek Al"))->isEnabled());   // one operation at a time
    // bekle runs the event loop until the engine reports bitti and returns its result.
    EXPECT_TRUE(f.motor().bekle());
    EXPECT_TRUE(QFileInfo(onerilen).fileName().startsWith(tdb.params().database + QStringLiteral("_yedek_")));
    EXPECT_EQ(QFileInfo(onerilen).path(), yedekler);
    // The engine renames its ".part" file only after a complete dump, so a complete file under
    // this name means the backup ran to its end.
    EXPECT_TRUE(DumpDosyasi::tamamlanmis(dosya));

    ASSERT_TRUE(tdb.db().run(QStringLiteral("update personel set Adi = 'degisti'")));
    // The data is changed after the backup, so a successful restore must give different checksums
    // than `once`.
    const auto once = saglamaToplamlari(tdb.db());
    f.acDialogu = [&](QWidget*, const QString&) { return dosya; };
    // The restore asks once, naming the backup; "Hayır" changes nothing and takes no safety backup.
    const QString soru = QStringLiteral("elle.dat geri yüklenecek; mevcut veriler yedekteki hâliyle değişecek. "
                                        "Devam edilsin mi?");
    // The recorder answers the confirmation box with "no".
    kutular.answer = false;
    buton(f, QStringLiteral("Yedekten Geri Yükle"))->click();
    EXPECT_FALSE(f.motor().mesgul());
    ASSERT_EQ(kutular.boxes.size(), 1);
    EXPECT_EQ(kutular.boxes[0].text, soru);
    EXPECT_EQ(saglamaToplamlari(tdb.db()), once);
    // No file with the safety-backup marker "_gerial" exists, so the engine never started its
    // first step.
    EXPECT_TRUE(QDir(yedekler).entryList({QStringLiteral("*_gerial*")}, QDir::Files).isEmpty());
    kutular.clear();
    kutular.answer = true;

    // Closing the main window during the restore asks and waits: the window closes after it.
    QWidget anaPencere;
    // While the engine is busy, closing the protected window is refused with a second question.
    // After the "yes" answer, the window closes itself when the operation ends.
    f.anaPencereyiKoru(&anaPencere);
    anaPencere.show();
    buton(f, QStringLiteral("Yedekten Geri Yükle"))->click();
    ASSERT_TRUE(f.motor().mesgul());
    EXPECT_FALSE(anaPencere.close());
    EXPECT_TRUE(anaPencere.isVisible());
    EXPECT_TRUE(f.motor().bekle());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !anaPencere.isVisible(); }, 5000));
    f.anaPencereyiKoru(nullptr);
    // The restore loaded the backup taken before the update, so the checksums no longer match
    // `once`.
    EXPECT_NE(saglamaToplamlari(tdb.db()), once);
    const QString log = f.findChild<QPlainTextEdit*>()->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Veritabanı %1 dosyasından geri yüklendi.").arg(dosya))) << log.toStdString();
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_EQ(kutular.boxes[0].text, soru);
    EXPECT_TRUE(kutular.boxes[1].text.contains(QStringLiteral("işlem bitince kapatılsın mı")));
    kutular.clear();

    // A failed restore is shown in a box as well as in the log.
    f.acDialogu = [&](QWidget*, const QString&) { return klasor.dosya(QStringLiteral("yok.dat")); };
    buton(f, QStringLiteral("Yedekten Geri Yükle"))->click();
    EXPECT_FALSE(f.motor().bekle());
    ASSERT_EQ(kutular.boxes.size(), 2);
    EXPECT_TRUE(kutular.boxes[1].text.contains(QStringLiteral("dosya bulunamadı")));
    QTest::qWait(50);
    // A short wait lets the form paint before its image is taken.
    AppTest::grab(&f, QStringLiteral("TYedeklemeForm"));
    f.grab().save(QStringLiteral("/tmp/TYedeklemeForm.png"));
}

TEST(YedeklemeForm, RegisteredWithTheMainWindow) {
    AppTest::ensureApp();
    YedeklemeEkranlari::kaydet();
    EXPECT_TRUE(EkranKayitli(QStringLiteral("YedeklemeAC")));
    QWidget anaForm;
    GirisSonrasiCalistir(&anaForm);
    TYedeklemeForm* f = YedeklemeEkranlari::form(&anaForm);
    EXPECT_TRUE(f->otoYedekleme().calisiyor());
    // form() called again without a parent returns the window made for anaForm, so there is one
    // window for the whole run.
    EXPECT_EQ(YedeklemeEkranlari::form(nullptr), f);   // one window for the whole run
    // withModal returns the title of the modal window that EkranAc opens.
    EXPECT_EQ(AppTest::withModal([&] { EkranAc(QStringLiteral("YedeklemeAC"), &anaForm); }),
              QStringLiteral("Veritabanı Yedekleme"));
}

} // namespace
