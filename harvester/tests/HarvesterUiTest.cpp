/*
 * Drives the main harvester window and its dialogs offscreen against terminal-sim, checking what
 * reaches the disk files, the simulated terminals and the message boxes. Each test starts the
 * simulated terminals with baslat, builds THarvesterForm on the fixture's Terminaller, calls
 * FormCreate and show, and then clicks buttons by object name. Modal dialogs are handled by
 * modalda, which must be armed before the click that opens them. Every message box text is caught
 * by the interceptor into kutular instead of being shown, so tests compare kutular after the
 * clicks.
 */
#include "HarvesterOrtam.h"
#include "HarvesterOrtami.h"
#include "KartCihazBakimi.h"
#include "LookupComboBox.h"
#include "MessageBoxes.h"
#include "OffscreenApp.h"
#include "TCihazForm.h"
#include "TCihazSecimForm.h"
#include "THarvesterForm.h"
#include "TPersonelForm.h"
#include "TPersonelSecimForm.h"
#include "TZamanAyarForm.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QSpinBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <functional>

namespace {

// Runs f on the next modal dialog of type T once it is open (the caller then opens it).
template <class T>
void modalda(std::function<void(T*)> f) {
    // The timer has no parent and is freed with deleteLater once it has found its dialog, so each
    // call polls only until the first matching dialog appears.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Polling every 10 ms is needed because exec() of the dialog blocks the caller; the timer
    // fires inside the dialog's own event loop, where activeModalWidget is the dialog.
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            timer->stop();
            timer->deleteLater();
            // f runs after the timer is stopped, so f may itself open further dialogs or arm
            // another modalda without this timer matching again.
            f(w);
        }
    });
    timer->start();
}

// A missing child is reported with its name through EXPECT_NE but not stopped, so the test goes on
// and crashes on the null pointer only if it clicks it.
QPushButton* buton(QWidget* w, const char* ad) {
    auto* b = w->findChild<QPushButton*>(QString::fromLatin1(ad));
    EXPECT_NE(b, nullptr) << ad;
    return b;
}

// Screenshots go to /tmp under a fixed prefix and are only written, never compared.
void resim(QWidget* w, const char* ad) { w->grab().save(QStringLiteral("/tmp/harvester-%1.png").arg(ad)); }

class HarvesterUi : public HarvesterOrtam {
protected:
    // The offscreen application must exist before the base SetUp creates any widget or starts the
    // simulator.
    void SetUp() override {
        ensureOffscreenApp();
        HarvesterOrtam::SetUp();
        // Every box text is appended in order; tests compare the whole list, so an unexpected box
        // fails them.
        MessageBoxes::setInterceptor([this](const MessageBoxes::Box& b) {
            kutular << b.text;
            return true;
        });
    }
    void TearDown() override {
        // The interceptor is cleared before the base teardown so later tests do not write into a
        // destroyed kutular.
        MessageBoxes::setInterceptor({});
        HarvesterOrtam::TearDown();
    }
    void cihazSec(THarvesterForm& f, int satir) {
        // The current index is set on the CihazAdi column of the given row, which the maintenance
        // buttons take as the selected terminal.
        f.CihazGrid->setCurrentIndex(f.cihazlar().index(satir, f.cihazlar().sutun("CihazAdi")));
    }
    QStringList kutular;
};

// Runs the whole main window flow: adding and dropping terminals, transferring records, changing
// the output file, and the maintenance buttons.
TEST_F(HarvesterUi, AnaPencereAktarimVeCihazAyarlari) {
    baslat(2);
    kayitEkle(1, "4711", 1, "2010-05-23 08:15:00");
    // Verification value 1281 comes out as 0 in the third field of the second line below, while 1
    // stays 1.
    kayitEkle(2, "42", 1281, "2010-05-23 08:16:00");
    THarvesterForm f(terminaller);
    f.FormCreate();
    f.show();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Norvasta Harvester  v1.8"));
    QStringList basliklar;
    for (int c = 0; c < f.cihazlar().columnCount(); ++c)
        if (!f.CihazGrid->isColumnHidden(c)) basliklar << f.cihazlar().headerData(c, Qt::Horizontal).toString();
    // The visible columns, in order; hidden ones are skipped by isColumnHidden.
    EXPECT_EQ(basliklar.join('|'), QStringLiteral("Seç|Cz.No|Cihaz Adı|Bağlantı Tipi|IP Adresi|Mk.No|Protokol"));
    ASSERT_EQ(f.cihazlar().rowCount(), 2);

    // "Cihaz Ekle": a third terminal, edited in the dialog and saved with the list.
    f.Sayfalar->setCurrentIndex(1);
    // With two terminals listed, the proposed number is 3 and the name follows it as Cihaz3.
    modalda<TCihazForm>([](TCihazForm* d) {
        EXPECT_EQ(d->CihazNoEdit->value(), 3);
        EXPECT_EQ(d->CihazAdiEdit->text(), QStringLiteral("Cihaz3"));
        // A new terminal proposes the terminals' own protocol over TCP on their port.
        EXPECT_EQ(d->PortEdit->value(), 4370);
        EXPECT_EQ(d->ProtokolCombo->value().toInt(), 1);
        d->CihazAdiEdit->setText(QStringLiteral("Yedek Kapı"));
        d->IPAdresEdit->setText(QStringLiteral("127.0.0.1"));
        d->PortEdit->setValue(1);
        resim(d, "cihaz-formu");
        buton(d, "KaydetButon")->click();
    });
    buton(&f, "CihazEkleButon")->click();
    // The list is read back from disk to show that saving the dialog wrote the file, not only the
    // model.
    CihazTablosu diskte;
    diskte.yukle(HarvesterOrtami::cihazlarDosyasi());
    ASSERT_EQ(diskte.rowCount(), 3);
    EXPECT_EQ(diskte.satir(2).cihazAdi, QStringLiteral("Yedek Kapı"));
    EXPECT_EQ(diskte.satir(2).protokol, 1);
    // "İptal" on a new row drops it.
    modalda<TCihazForm>([](TCihazForm* d) { buton(d, "IptalButon")->click(); });
    buton(&f, "CihazEkleButon")->click();
    EXPECT_EQ(f.cihazlar().rowCount(), 3);
    // "Seç" on this page saves at once.
    f.cihazlar().setData(f.cihazlar().index(2, f.cihazlar().sutun("Isaret")), 0, Qt::EditRole);
    diskte.yukle(HarvesterOrtami::cihazlarDosyasi());
    EXPECT_EQ(diskte.satir(2).isaret, 0);
    resim(&f, "cihaz-ayarlari");

    f.Sayfalar->setCurrentIndex(0);
    buton(&f, "AktarButon")->click();
    EXPECT_TRUE(kutular.isEmpty()) << kutular.join('\n').toStdString();
    // Each line is terminal number padded to 3 digits, record number padded to 6, the direction
    // value, then date and time, ended by CR LF.
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")),
              "001,004711,1,2010/05/23,08:15:00\r\n002,000042,0,2010/05/23,08:16:00\r\n");
    // Transfer progress of a finished terminal reads 100.
    EXPECT_EQ(f.cihazlar().satir(0).transferDurumu, 100);
    EXPECT_EQ(f.cihazlar().satir(2).aciklama, QString());
    resim(&f, "hareketleri-aktar");

    f.Sayfalar->setCurrentIndex(2);
    f.YedekleriAlKutusu->setChecked(true);
    resim(&f, "ayarlar");
    f.KayitDosyasiEdit->setText(yol(QStringLiteral("Baska.txt")));
    f.KaydetButonClick();
    f.Sayfalar->setCurrentIndex(0);
    // The second run writes the same two records again, this time into the new file.
    buton(&f, "AktarButon")->click();   // all records again, into the new file
    EXPECT_EQ(dosya(QStringLiteral("Baska.txt")),
              "001,004711,1,2010/05/23,08:15:00\r\n002,000042,0,2010/05/23,08:16:00\r\n");

    // Maintenance buttons on the current terminal.
    f.Sayfalar->setCurrentIndex(1);
    cihazSec(f, 0);
    buton(&f, "BaglantiTestButon")->click();
    cihazSec(f, 2);
    buton(&f, "BaglantiTestButon")->click();
    // Row 0 is the simulated terminal and connects; row 2 points at port 1 and does not.
    EXPECT_EQ(kutular, (QStringList{"Bağlantı Kuruldu", "Bağlantı Kurulamadı ! ! !"}));
    kutular.clear();

    // Gives terminal 1 a credential entry for user 9 so that the rights removal has something to
    // act on.
    komut(QStringLiteral("credential 1 9 10 55 3"));
    cihazSec(f, 0);
    buton(&f, "YetkilileriSilButon")->click();
    // The entry is expected to still be there, in exactly this form, after the button.
    EXPECT_TRUE(sim.commandLines(QStringLiteral("userinfo 1 9")).lines.contains(QStringLiteral("entry 10 0 1 55")));
    buton(&f, "YedekleriSilButon")->click();
    EXPECT_EQ(sim.command(QStringLiteral("logcount 1")).text, QStringLiteral("0 0"));
    // Three boxes in all were recorded across the two buttons; the second and third are checked
    // below.
    ASSERT_EQ(kutular.size(), 3);
    EXPECT_TRUE(kutular[1].contains(QStringLiteral("\rBu işlem sonucunda")));
    EXPECT_EQ(kutular[2], QStringLiteral("Silme işlemi tamamlandı."));

    cihazSec(f, 2);
    buton(&f, "SilButon")->click();
    // The question is the last box recorded, and the removal goes ahead, as the file now holds two
    // rows.
    EXPECT_EQ(kutular.last(), QStringLiteral("Bu cihazı silmek istediğinizden emin misiniz?"));
    diskte.yukle(HarvesterOrtami::cihazlarDosyasi());
    EXPECT_EQ(diskte.rowCount(), 2);
    f.close();
}

// Closing the window during a transfer: every record the terminal delivered is in the file, and the
// window closes once the run has ended.
// Saving the dialog unchanged gives the row back as it was, whatever numbers the list holds
// (the command line takes any terminal and machine number).
TEST_F(HarvesterUi, CihazFormuDegerleriDegistirmez) {
    // 0, a seven-digit number and the largest int check that neither spin box clips or rejects the
    // value.
    for (const int sayi : {0, 1234567, 2147483647}) {
        Cihaz c = yeniCihaz(sayi);
        c.makineNo = sayi;
        c.port = 65535;
        c.gcTip = 2;
        c.baglantiTipi = 3;
        c.protokol = 2;
        // The dialog is built from the row and read back without being shown or saved through a
        // button.
        const Cihaz geri = TCihazForm(c).cihaz();
        EXPECT_EQ(geri.cihazNo, sayi);
        EXPECT_EQ(geri.makineNo, sayi);
        EXPECT_TRUE(geri == c) << sayi;
    }
}

// 3000 generated records make the transfer run long enough for the close to happen mid-run.
TEST_F(HarvesterUi, AktarimSirasindaKapatma) {
    baslat(1);
    komut(QStringLiteral("genlogs 1 3000"));
    THarvesterForm f(terminaller);
    f.FormCreate();
    f.show();
    // Closes the window from inside the transfer once terminal 1 reports at least 10 percent;
    // isVisible keeps it to a single close.
    QObject::connect(&f.cihazlar(), &QAbstractItemModel::dataChanged, &f, [&f] {
        if (f.cihazlar().satir(0).transferDurumu >= 10 && f.isVisible()) f.close();
    });
    buton(&f, "AktarButon")->click();
    // The click returns only after the run, so by then the window is closed and calisiyor reports
    // no run.
    EXPECT_FALSE(f.isVisible());
    EXPECT_FALSE(f.calisiyor());
    const QStringList sayilar = sim.command(QStringLiteral("logcount 1")).text.split(' ');
    // logcount answers with two numbers; their difference is the number handed over, here 3000
    // minus 0.
    const int teslim = sayilar[0].toInt() - sayilar[1].toInt();
    EXPECT_EQ(teslim, 3000);
    // One line per delivered record, none lost by closing early.
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")).count('\n'), teslim);
}

TEST_F(HarvesterUi, SaatPenceresi) {
    baslat(1);
    komut(QStringLiteral("setclock 1 2010-05-23 08:05:00"));
    THarvesterForm f(terminaller);
    f.FormCreate();
    f.show();
    f.Sayfalar->setCurrentIndex(1);
    QString once, sonra;
    // The text is read once before saving, showing the terminal's clock, and once after, showing
    // the new one.
    modalda<TZamanAyarForm>([&](TZamanAyarForm* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Tarih / Saat Ayarla"));
        once = d->TarihSaatEdit->text();
        resim(d, "saat");
        buton(d, "TarihKaydetButon")->click();
        sonra = d->TarihSaatEdit->text();
        buton(d, "KapatButon")->click();
        // Closing the dialog must stop its refresh timer.
        EXPECT_FALSE(d->Timer->isActive());
    });
    buton(&f, "TarihSaatAyarlaButon")->click();
    EXPECT_EQ(once, QStringLiteral("23.05.2010  Pazar 08:05"));
    // After saving, the shown date is today's, since the terminal was set from this computer's
    // clock.
    EXPECT_TRUE(sonra.startsWith(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")))) << sonra.toStdString();
    EXPECT_EQ(kutular, QStringList{QStringLiteral("Tarih / Saat Güncellendi.")});
}

// Copies users from terminal 1 into the personnel file and sends them to terminal 2 through the
// nested dialogs, then checks saving on close.
TEST_F(HarvesterUi, PersonelKayitlariCihazdanAlVeGonder) {
    baslat(2);
    QStringList degerler;
    // 354 values from -100 to 959 in steps of 3, negative ones included.
    for (int i = 0; i < 354; ++i) degerler << QString::number(i * 3 - 100);
    komut(QStringLiteral("template 1 11 0 0 ") + degerler.join(','));
    komut(QStringLiteral("template 1 11 3 0 ") + degerler.join(','));
    THarvesterForm f(terminaller);
    f.FormCreate();
    f.show();
    EXPECT_TRUE(QFile::exists(HarvesterOrtami::personelDosyasi()));

    // Four dialogs deep: each handler arms the next modalda before clicking the button that opens
    // it.
    modalda<TPersonelForm>([&](TPersonelForm* p) {
        modalda<TCihazSecimForm>([&](TCihazSecimForm* s) {
            EXPECT_EQ(buton(s, "OnayButon")->text(), QStringLiteral("Cihazdan Al"));
            resim(s, "cihaz-secimi");
            modalda<TPersonelSecimForm>([&](TPersonelSecimForm* l) {
                // User 11 has two fingers, so the terminal list holds two rows.
                EXPECT_EQ(l->liste().rowCount(), 2);   // fingers 0 and 3
                resim(l, "cihazdaki-personeller");
                buton(l, "KopyalaButon")->click();
            });
            buton(s, "OnayButon")->click();
        });
        buton(p, "CihazdanAlButon")->click();
        // Both fingers belong to one user, so the copy adds a single personnel row.
        EXPECT_EQ(f.personel().rowCount(), 1);
        // The privilege typed into the grid goes with the templates.
        f.personel().setData(f.personel().index(0, f.personel().sutun("Yetki")), 3, Qt::EditRole);
        resim(p, "personel-kayitlari");
        modalda<TCihazSecimForm>([&](TCihazSecimForm* s) {
            EXPECT_EQ(buton(s, "OnayButon")->text(), QStringLiteral("Cihaza Gönder"));
            // Row 1 of the terminal list is terminal 2, the target of the send.
            s->Grid->setCurrentIndex(f.cihazlar().index(1, f.cihazlar().sutun("CihazAdi")));
            buton(s, "OnayButon")->click();
        });
        buton(p, "CihazlaraGonderButon")->click();
        buton(p, "KaydetButon")->click();
        // The personnel dialog is closed by reject after its own save button has written the file.
        p->reject();
    });
    buton(&f, "PersonelKayitlariButon")->click();
    EXPECT_TRUE(kutular.isEmpty()) << kutular.join('\n').toStdString();
    EXPECT_EQ(sim.command(QStringLiteral("gettemplate 2 11 3")).text, degerler.join(','));
    // The user arrives on terminal 2 with privilege 3 as typed into the grid.
    EXPECT_TRUE(sim.commandLines(QStringLiteral("userinfo 2 11")).lines.contains(QStringLiteral("entry 0 3 1 template")));
    PersonelTablosu diskte;
    ASSERT_TRUE(diskte.yukle(HarvesterOrtami::personelDosyasi()));
    ASSERT_EQ(diskte.rowCount(), 1);
    EXPECT_EQ(diskte.satir(0).yetki, 3);

    // An edit never saved is offered for saving when the program closes.
    f.personel().setData(f.personel().index(0, f.personel().sutun("KartNo")), QStringLiteral("4294967295"),
                         Qt::EditRole);
    // The unsaved card number makes closing ask whether to save; the recorded box is that
    // question.
    f.close();
    EXPECT_EQ(kutular, QStringList{QString::fromUtf8(THarvesterForm::PersonelKaydedilsinMi)});
    ASSERT_TRUE(diskte.yukle(HarvesterOrtami::personelDosyasi()));
    // The largest 32-bit unsigned value survives the round trip through the file.
    EXPECT_EQ(diskte.satir(0).kartNo, 4294967295u);
}

// A refused erase or rights removal is not reported as a failed connection, and the terminal user
// list says when the terminal did not hand it out to its end.
TEST_F(HarvesterUi, RetVeEksikListeBaglantiHatasiSayilmaz) {
    // Runs erase and rights removal against refusals set on the simulator, then opens the user
    // list directly on a terminal.
    baslat(1);
    komut(QStringLiteral("credential 1 9 10 55 3"));
    THarvesterForm f(terminaller);
    f.FormCreate();
    f.show();
    f.Sayfalar->setCurrentIndex(1);
    cihazSec(f, 0);
    komut(QStringLiteral("refuse 1 EraseLogs 1"));
    buton(&f, "YedekleriSilButon")->click();
    // Two boxes per button: the confirmation question, then the outcome.
    ASSERT_EQ(kutular.size(), 2);   // the question, then what happened
    EXPECT_EQ(kutular[1], QString::fromUtf8(KartCihazBakimi::Silinmedi));
    kutular.clear();
    komut(QStringLiteral("refuse 1 FetchUser 1"));
    buton(&f, "YetkilileriSilButon")->click();
    ASSERT_EQ(kutular.size(), 2);
    EXPECT_EQ(kutular[1], QString::fromUtf8(KartCihazBakimi::YetkilerYarim));

    // The list dialog works on the fixture's own TcpCardTerminal, connected here to the simulator
    // port of terminal 1.
    ASSERT_TRUE(terminal.OpenTcp(1, QStringLiteral("127.0.0.1"), sim.port(1), 0));
    TPersonelSecimForm liste(terminal, 1, f.personel(), HarvesterOrtami::dataKlasoru());
    liste.show();
    ASSERT_NE(liste.EksikEtiketi, nullptr);
    // The label saying the list is incomplete is expected visible.
    EXPECT_TRUE(liste.EksikEtiketi->isVisible());
    resim(&liste, "cihazdaki-personeller-eksik");
    f.close();
}

} // namespace
