// The transfer screens offscreen: each one's main path, with terminal-sim behind the download
// windows. Pictures of the windows go to /tmp/transfer_*.png.
#include "Ayarlar.h"
#include "DataGrid.h"
#include "GirisDurumu.h"
#include "LiveTableModel.h"
#include "MessageBoxes.h"
#include "OffscreenApp.h"
#include "ProgramFolder.h"
#include "RecordNavigator.h"
#include "SimProcess.h"
#include "TCihazAktarimForm.h"
#include "TCihazEkleForm.h"
#include "TFaceCihazAktarimForm.h"
#include "TTransferAyarForm.h"
#include "TTransferForm.h"
#include "TransferTestVerisi.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

using namespace TransferTestVerisi;

namespace {

// Each test gets a fresh database with the shared tables upgraded and the test rows staged by kur,
// a temporary folder as the program folder, and the transfer-file setting pointing at
// Hareketler.txt inside it. Message boxes are captured into kutular instead of being shown, so a
// test can assert that no box appeared or check which text was raised.
class EkranTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The application object must exist before any widget is built; the offscreen platform
        // lets the windows be shown and grabbed without a display.
        ensureOffscreenApp();
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        QString e;
        ASSERT_TRUE(kur(tdb.db(), &e)) << e.toStdString();
        // The settings written next persist across AyarDosyasi instances: ayarlar() and the later
        // d.yaz calls in the tests read and change the same values.
        ProgramFolder::set(dir.path());
        dosya = dir.filePath(QStringLiteral("Hareketler.txt"));
        AyarDosyasi d;
        d.yaz(Ayar::AktarimDosyasi, dosya);
        // The lambda captures this, so TearDown clears the interceptor before the fixture and its
        // kutular are destroyed.
        MessageBoxes::setInterceptor([this](const MessageBoxes::Box& b) {
            kutular << b.text;
            return true;
        });
    }
    void TearDown() override { MessageBoxes::setInterceptor({}); }
    // Reads the settings again on each call, so after a form has saved, a fresh call returns the
    // stored values rather than a copy taken earlier.
    TransferAyarlari ayarlar() {
        AyarDosyasi d;
        return TransferAyarlari::oku(d);
    }
    // show plus processEvents lets the widget be laid out and painted before grab; the picture
    // lands in /tmp as transfer_<ad>.png.
    void resim(QWidget& w, const char* ad) {
        w.show();
        QApplication::processEvents();
        w.grab().save(QStringLiteral("/tmp/transfer_%1.png").arg(QLatin1String(ad)));
    }
    void simCihazi(int no, const char* tur, int gcd = 0) {
        ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_cihazlar")));
        ASSERT_TRUE(sim.start({{no, QString::fromLatin1(tur)}})) << sim.lastError().toStdString();
        ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into access_cihazlar (CihazNo, Adi, BaglantiTipi, MakineNo, IpAdres, "
                                                "IPPort, GirisCikisDurum, Secim, KapiGrupID) values (?, ?, 1, 1, "
                                                "'127.0.0.1', ?, ?, 1, 1)"),
                                 {no, QStringLiteral("Ana Kapı %1").arg(no), int(sim.port(no)), gcd}));
    }

    TestDatabase tdb{TestDatabase::SharedTablesUpgraded};
    QTemporaryDir dir;
    QString dosya;
    // Texts of every intercepted message box, in the order they were raised.
    QStringList kutular;
    // Runs terminal-sim; tests send it commands to add records, slow the line or take a terminal
    // down.
    SimProcess sim;
};

} // namespace

TEST_F(EkranTest, TransferEkraniDosyayiVeBekleyenleriIsler) {
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Three lines plus the one record already staged: only the first line becomes a pass, as the
    // checks below show; the other three stay pending.
    f.write("001,00012345,1,2010/05/23,08:15:00\r\n001,99999,1,2010/05/23,08:20:00\r\n009,00012345,0,2010/05/23,17:00\r\n");
    f.close();
    ASSERT_TRUE(sahnele(tdb.db(), "67890", "2010-05-23", "09:00", "1", "1"));   // fails on its date

    TransferYetkileri y = TransferYetkileri::tam();
    // With full rights but hataliMudahale off, the record navigator stays disabled and the grid is
    // read-only. The second form built further down with full rights shows the opposite.
    y.hataliMudahale = false;
    TTransferForm form(tdb.db(), y, nullptr);
    EXPECT_FALSE(form.navigator()->isEnabled());
    EXPECT_EQ(form.bekleyenEtiketi()->text(), QStringLiteral("İşlenmeyi bekleyen kayıt sayısı: 1"));
    form.programaAktarButon()->click();
    // The pending count goes from 1 to 3 and the grid shows those three rows, the first flagged
    // "Tarih veya Saat".
    EXPECT_EQ(form.bekleyenEtiketi()->text(), QStringLiteral("İşlenmeyi bekleyen kayıt sayısı: 3"));
    EXPECT_EQ(form.sayacEtiketi(0)->text(), "3");
    EXPECT_EQ(form.sayacEtiketi(1)->text(), "3");
    EXPECT_EQ(form.sayacEtiketi(2)->text(), "4");
    EXPECT_EQ(form.model()->rowCount(), 3);
    EXPECT_EQ(form.grid()->shownText(form.model()->index(0, form.model()->fieldIndex("HataNo"))),
              QStringLiteral("Tarih veya Saat"));
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select PersonelID, Saat from access_hareketler")),
              QStringList{"1|08:15:00"});
    EXPECT_TRUE(kutular.isEmpty()) << kutular.join('\n').toStdString();
    resim(form, "TTransferForm");

    // Without the file the run warns and still processes what is staged.
    ASSERT_TRUE(QFile::remove(dosya));
    form.programaAktarButon()->click();
    EXPECT_EQ(kutular.value(0), QString::fromUtf8("Aktarım yapılacak veri dosyası bulunamadı. Lütfen transfer ayarlarından "
                                                  "aktarım dosyasını seçiniz"));
    EXPECT_EQ(form.sayacEtiketi(2)->text(), "3");
    // Card terminals staging straight into the table leave no file behind: nothing to warn about.
    kutular.clear();
    AyarDosyasi d;
    d.yaz(Ayar::TransferCihazTip, 0);
    d.yaz(Ayar::TabloKayit, true);
    form.programaAktarButon()->click();
    EXPECT_TRUE(kutular.isEmpty()) << kutular.join('\n').toStdString();

    // An empty file and nothing staged: the run ends at once and the counters keep their values.
    ASSERT_TRUE(tdb.db().run(QStringLiteral("delete from access_transfer")));
    // Opening WriteOnly truncates, leaving an empty file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    form.programaAktarButon()->click();
    EXPECT_EQ(form.sayacEtiketi(1)->text(), "3");
    EXPECT_EQ(form.sayacEtiketi(2)->text(), "3");
    EXPECT_TRUE(form.grid()->view()->editTriggers() == QAbstractItemView::NoEditTriggers);   // no HataliMudahale

    TTransferForm duzeltilebilir(tdb.db(), TransferYetkileri::tam(), nullptr);
    EXPECT_TRUE(duzeltilebilir.navigator()->isEnabled());
}

TEST_F(EkranTest, AyarEkraniYalnizDegisiklikteKaydeder) {
    AyarDosyasi d;
    d.yaz(Ayar::TransferCihazTip, 0);
    // The second argument true opens the form for editing. Type 0 leaves programEdit disabled, and
    // Save stays disabled until a value that is stored changes.
    TTransferAyarForm f(ayarlar(), true);
    EXPECT_FALSE(f.kaydetButon()->isEnabled());
    EXPECT_FALSE(f.programEdit()->isEnabled());
    f.cihazTipi()->button(2)->click();   // the type alone enables nothing
    EXPECT_FALSE(f.kaydetButon()->isEnabled());
    EXPECT_TRUE(f.programEdit()->isEnabled());
    f.formatTipi()->setCurrentIndex(2);
    // setCurrentIndex does not emit activated in Qt; the signal is emitted by hand to act like a
    // user's pick, which is what enables Save.
    emit f.formatTipi()->activated(2);
    ASSERT_TRUE(f.kaydetButon()->isEnabled());
    resim(f, "TTransferAyarForm");
    f.kaydetButon()->click();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    // Format index 2 is stored as 3, while the terminal type button 2 is stored as 2. The transfer
    // file set in SetUp is kept unchanged.
    EXPECT_EQ(ayarlar().aktarimFormat, 3);
    EXPECT_EQ(ayarlar().transferCihazTip, 2);
    EXPECT_EQ(ayarlar().aktarimDosyasi, dosya);

    // With false the same form is read-only: Save is hidden and the file and format inputs are
    // disabled.
    TTransferAyarForm salt(ayarlar(), false);
    EXPECT_TRUE(salt.kaydetButon()->isHidden());
    EXPECT_FALSE(salt.dosyaEdit()->isEnabled());
    EXPECT_FALSE(salt.formatTipi()->isEnabled());
}

TEST_F(EkranTest, KartAktarimPenceresiOtomatikIndirirKapanir) {
    simCihazi(1, "card");
    ASSERT_TRUE(sim.command(QStringLiteral("log 1 42 1 2026-12-13 08:15:00")).ok);
    {
        TCihazAktarimForm f(tdb.db(), ayarlar());
        // In automatic mode exec downloads and accepts the dialog without user input.
        f.setOtomatik(true);
        EXPECT_EQ(f.exec(), QDialog::Accepted);   // downloads and closes by itself
        EXPECT_EQ(f.sonSonuc().cihazlar.value(0).gecerli, 1);
    }
    // Card 42 is staged zero-padded to six digits; the entry record's state flag is staged as 1.
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select KartNo, GCDurum from access_transfer")), QStringList{"000042|1"});

    ASSERT_TRUE(sim.command(QStringLiteral("log 1 42 1281 2026-12-13 17:15:00")).ok);
    // The earlier run left its status in the terminal's row; a new window starts with an empty
    // Aciklama anyway.
    TCihazAktarimForm f(tdb.db(), ayarlar());
    // The last run's status is not shown as this window's.
    EXPECT_EQ(f.model()->value(0, QStringLiteral("Aciklama")).toString(), QString());
    f.show();
    f.aktar();
    EXPECT_EQ(f.model()->value(0, QStringLiteral("Aciklama")).toString(), QStringLiteral("Aktarım Tamamlandı"));
    EXPECT_EQ(f.model()->value(0, QStringLiteral("TransferDurumu")).toInt(), 100);
    resim(f, "TCihazAktarimForm");
    // Tab 1 is the one pictured as the settings page.
    f.findChild<QTabWidget*>()->setCurrentIndex(1);
    resim(f, "TCihazAktarimForm_ayarlar");
    EXPECT_TRUE(kutular.isEmpty()) << kutular.join('\n').toStdString();
}

// "Cihazlardan yedekleri al" with the dates left blank takes every stored record.
TEST_F(EkranTest, YedekTarihleriBosBirakilincaHepsiAlinir) {
    simCihazi(1, "card");
    ASSERT_TRUE(sim.command(QStringLiteral("log 1 42 1 2020-01-01 08:15:00")).ok);
    TCihazAktarimForm f(tdb.db(), ayarlar());
    f.show();
    // Backup mode with blank dates still takes the 2020 record, counted as valid.
    f.yedekKutusu()->setChecked(true);
    resim(f, "TCihazAktarimForm_yedek");
    f.aktar();
    EXPECT_EQ(f.sonSonuc().cihazlar.value(0).gecerli, 1);
    EXPECT_TRUE(kutular.isEmpty()) << kutular.join('\n').toStdString();
}

TEST_F(EkranTest, IndirmeSurerkenKapatmaSorarVeDurdurur) {
    simCihazi(1, "card");
    // 30000 records make the download long enough for the close to land while it runs.
    ASSERT_TRUE(sim.command(QStringLiteral("genlogs 1 30000")).ok);
    TCihazAktarimForm f(tdb.db(), ayarlar());
    f.show();
    // The user closes the window once the grid shows the download under way.
    bool kapatildi = false;
    // Model resets mark grid refreshes during the download. The first one that shows progress
    // closes the window, once only, guarded by kapatildi.
    QObject::connect(f.model(), &QAbstractItemModel::modelReset, &f, [&] {
        if (!kapatildi && f.model()->value(0, QStringLiteral("TransferDurumu")).toInt() > 0) {
            kapatildi = true;
            // Terminal maintenance waits for the download.
            EXPECT_FALSE(f.findChild<QPushButton*>(QStringLiteral("YedekSilButon"))->isEnabled());
            f.reject();
        }
    });
    f.aktar();
    ASSERT_TRUE(kapatildi);
    // The only box raised is the stop question. With the interceptor returning true, the window
    // closes and the terminal's status becomes Durduruldu.
    EXPECT_EQ(kutular, QStringList{QString::fromUtf8(CihazAktarimPenceresi::DurdurSorusu)});
    EXPECT_FALSE(f.isVisible());
    ASSERT_EQ(f.sonSonuc().cihazlar.size(), 1);
    const CihazIndirmeSonucu& r = f.sonSonuc().cihazlar[0];
    EXPECT_EQ(r.durum, CihazIndirmeSonucu::Durduruldu);
    EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("YedekSilButon"))->isEnabled());
    // Only part of the records was delivered, and every valid delivered record is staged.
    EXPECT_LT(r.teslim, 30000);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*) from access_transfer")),
              QStringList{QString::number(r.gecerli)});
    // The batch in hand when it stopped was not confirmed: it is still new there, not stored twice later.
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("30000 %1").arg(30000 - r.teslim));
}

TEST_F(EkranTest, YuzAktarimPenceresiOtomatik) {
    simCihazi(3, "face");
    ASSERT_TRUE(sim.command(QStringLiteral("face 3 42 2010-05-23 08:15:00 1 0")).ok);
    // The third argument is the folder searched for the face library: the simulator binary's own
    // folder.
    TFaceCihazAktarimForm f(tdb.db(), ayarlar(), QFileInfo(SimProcess::binaryPath()).absolutePath());
    resim(f, "TFaceCihazAktarimForm");
    // exec shows the dialog modally again after the picture was taken.
    f.hide();
    f.setOtomatik(true);
    EXPECT_EQ(f.exec(), QDialog::Accepted);
    EXPECT_EQ(f.sonSonuc().cihazlar.value(0).satir, 1);
    QFile t(dosya);
    ASSERT_TRUE(t.open(QIODevice::ReadOnly));
    // Face lines join date and time with a space, unlike the card format's comma.
    EXPECT_EQ(t.readAll(), "003,000042,1,2010/05/23 08:15:00\r\n");
}

TEST_F(EkranTest, CihazEkleYeniCihaziVarsayilanlarlaKaydeder) {
    TCihazAktarimForm f(tdb.db(), ayarlar());
    f.show();
    bool acildi = false;
    // A zero-delay timer fires inside the dialog's event loop once cihazEkle has opened it modally
    // and is blocking. If no add dialog is active, the lambda returns before setting acildi and
    // the check after cihazEkle fails.
    QTimer::singleShot(0, &f, [&] {
        auto* d = qobject_cast<TCihazEkleForm*>(QApplication::activeModalWidget());
        ASSERT_NE(d, nullptr);
        acildi = true;
        // The next free number; a taken one is refused and the dialog stays open.
        EXPECT_EQ(d->alan(QStringLiteral("CihazNo"))->text(), "4");
        EXPECT_EQ(d->alan(QStringLiteral("Adi"))->text(), "Cihaz4");
        d->alan(QStringLiteral("CihazNo"))->setText(QStringLiteral("3"));
        // setText does not emit textEdited; the signal is emitted by hand so the dialog reacts as
        // to typing.
        emit d->alan(QStringLiteral("CihazNo"))->textEdited(QStringLiteral("3"));
        d->kaydetVeKapat();
        EXPECT_TRUE(d->isVisible());
        EXPECT_EQ(kutular.value(0), QString::fromUtf8("3 numaralı cihaz zaten tanımlı. Her cihazın numarası (Chz.No) farklı olmalıdır."));
        d->alan(QStringLiteral("CihazNo"))->setText(QStringLiteral("4"));
        emit d->alan(QStringLiteral("CihazNo"))->textEdited(QStringLiteral("4"));
        // The port default appears once a number is accepted.
        EXPECT_EQ(d->alan(QStringLiteral("IPPort"))->text(), "4370");
        EXPECT_EQ(d->secim(QStringLiteral("Protokol"))->currentText(), QStringLiteral("Cihaz protokolü (TCP)"));
        d->secim(QStringLiteral("Protokol"))->setCurrentIndex(2);   // over UDP, as the user picks it
        emit d->secim(QStringLiteral("Protokol"))->activated(2);
        EXPECT_EQ(d->secim(QStringLiteral("GirisCikisDurum"))->currentText(), QStringLiteral("Giriş / Çıkış"));
        d->alan(QStringLiteral("IpAdres"))->setText(QStringLiteral("10.0.0.7"));
        emit d->alan(QStringLiteral("IpAdres"))->textEdited(QStringLiteral("10.0.0.7"));
        d->grab().save(QStringLiteral("/tmp/transfer_TCihazEkleForm.png"));
        d->kaydetVeKapat();
    });
    f.cihazEkle();
    EXPECT_TRUE(acildi);
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select CihazNo, Adi, BaglantiTipi, IPPort, MakineNo, Secim, GirisCikisDurum, "
                                                "IpAdres, Protokol from access_cihazlar order by id desc limit 1")),
              QStringList{"4|Cihaz4|1|4370|1|1|0|10.0.0.7|2"});
    // The refused save added no second terminal 3.
    EXPECT_EQ(satirlar(tdb.db(), QStringLiteral("select count(*) from access_cihazlar where CihazNo=3")), QStringList{"1"});
}

// A level that downloads and processes but does not define terminals (the demo's shift
// supervisor): the terminal page only shows, the terminal users and the settings are closed.
TEST_F(EkranTest, KisitliDuzeyCihazSayfasindaYalnizGorur) {
    GirisDurumu g;
    g.girisYapildi = true;
    // Grants the three program rights at level 1 to a logged-in user.
    for (const char* b : {"VeriTransferi", "CihazdanVeriAl", "VeritabaninaIsle"}) g.program.ayarla(QLatin1String(b), 1);
    const TransferYetkileri y = TransferYetkileri::girisDurumundan(g);
    EXPECT_TRUE(y.cihazdanVeriAl && y.veritabaninaIsle);
    EXPECT_FALSE(y.cihazTanimlari || y.cihazPersonel || y.transferAyarMudahale);

    // The same checks run for the restricted and the full rights. Each button's enabled state must
    // equal cihazTanimlari, except TestButon, which is enabled in both.
    for (const TransferYetkileri& yetki : {y, TransferYetkileri::tam()}) {
        TCihazAktarimForm f(tdb.db(), ayarlar());
        f.yetkileriUygula(yetki);
        const bool tam = yetki.cihazTanimlari;
        SCOPED_TRACE(tam ? "tam" : "kisitli");
        for (const char* ad : {"CihazEkleButon", "DuzenleButon", "SilButon", "cxButton1", "YetkiliSilButon", "YedekSilButon"})
            EXPECT_EQ(f.findChild<QPushButton*>(QLatin1String(ad))->isEnabled(), tam) << ad;
        EXPECT_EQ(f.findChild<QPushButton*>(QStringLiteral("PersonelKayitButon"))->isEnabled(), tam);
        EXPECT_EQ(f.findChild<QCheckBox*>(QStringLiteral("AktarimYerBox"))->isEnabled(), tam);
        EXPECT_TRUE(f.findChild<QPushButton*>(QStringLiteral("TestButon"))->isEnabled());
        // The settings grid is editable only with full rights.
        EXPECT_EQ(f.ayarGrid()->view()->editTriggers() != QAbstractItemView::NoEditTriggers, tam);
        if (!tam) {
            f.findChild<QTabWidget*>()->setCurrentIndex(1);
            resim(f, "TCihazAktarimForm_kisitli");
        }
    }
}
