/*
 * Runs the command-line front end HarvesterKomutlari::calistir against the fixture's program
 * folder and simulated terminals. Each test feeds one line at a time through calistir, which
 * splits it on spaces and captures standard output and error in cikti and hata, then checks the
 * returned exit code: 0 for success, 1 when a terminal or file operation fails, 2 for a line that
 * cannot be parsed. Effects are checked on the saved terminal list, the record file, the rescue
 * folder and the simulator.
 */
#include "CihazTablosu.h"
#include "HarvesterKomutlari.h"
#include "HarvesterOrtam.h"
#include "HarvesterOrtami.h"

#include <QDir>

namespace {

class Komut : public HarvesterOrtam {
protected:
    // Both buffers are cleared first, so each check sees only the output of this line.
    int calistir(const QString& satir) {
        cikti.clear();
        hata.clear();
        QTextStream out(&cikti), err(&hata);
        // SkipEmptyParts turns the empty line into an empty argument list, which must still give
        // exit code 2.
        return HarvesterKomutlari::calistir(satir.split(' ', Qt::SkipEmptyParts), out, err, terminaller);
    }
    QString cikti, hata;
};

TEST_F(Komut, AnlasilmayanSatirTekSatirVeCikis2) {
    // Lines that cannot be parsed, among them missing values, an impossible date (31 February),
    // port 70000, and unknown --type, --direction or --protocol values.
    for (const char* satir : {"", "bogus", "transfer --bogus", "transfer --from 2026-01-01", "transfer --all --from",
                              "transfer --all --to 31.02.2026", "terminal-add 1 127.0.0.1", "terminal-add x 1.2.3.4 5",
                              "terminal-add 1 1.2.3.4 5 --type 4", "terminal-add 1 1.2.3.4 70000",
                              "terminal-add 1 1.2.3.4 5 --direction 3", "terminal-add 1 1.2.3.4 5 --protocol zk", "terminal-remove", "clock 1 --sett",
                              "users-get 1 2", "terminals extra"}) {
        EXPECT_EQ(calistir(QString::fromLatin1(satir)), 2) << satir;
        // Exactly one line of error text, prefixed with the program name.
        EXPECT_EQ(hata.count('\n'), 1) << satir << ": " << hata.toStdString();
        EXPECT_TRUE(hata.startsWith(QStringLiteral("harvester: "))) << hata.toStdString();
    }
}

TEST_F(Komut, CihazListesiKomutlari) {
    // An empty list is not an error and exits with 0.
    ASSERT_EQ(calistir(QStringLiteral("terminals")), 0);   // an empty list says so
    EXPECT_TRUE(cikti.startsWith(QStringLiteral("Cihaz listesi boş"))) << cikti.toStdString();
    ASSERT_EQ(calistir(QStringLiteral("terminal-add 5 10.0.0.5 4370 --machine 2 --type 2 --direction 1 --name Depo")), 0);
    // A number that is already listed fails with exit code 1 rather than 2.
    EXPECT_EQ(calistir(QStringLiteral("terminal-add 5 10.0.0.6 4370")), 1);   // number taken
    ASSERT_EQ(calistir(QStringLiteral("terminal-add 6 10.0.0.6 4370 --protocol udp")), 0);
    ASSERT_EQ(calistir(QStringLiteral("terminals")), 0);
    // Type 2 shows as Comm Port and the default type as Ethernet; direction 1 shows as Giriş and
    // the default as Giriş / Çıkış; the protocol defaults to own.
    EXPECT_EQ(cikti, QStringLiteral("005 Depo | Comm Port | own 10.0.0.5:4370 | Mk.No 2 | Giriş | seçili\n"
                                    "006 Cihaz6 | Ethernet | udp 10.0.0.6:4370 | Mk.No 1 | Giriş / Çıkış | seçili\n"));
    // Removing an unlisted number fails with exit code 1 and changes nothing.
    EXPECT_EQ(calistir(QStringLiteral("terminal-remove 7")), 1);
    ASSERT_EQ(calistir(QStringLiteral("terminal-remove 5")), 0);
    CihazTablosu t;
    ASSERT_TRUE(t.yukle(HarvesterOrtami::cihazlarDosyasi()));
    ASSERT_EQ(t.rowCount(), 1);
    EXPECT_EQ(t.satir(0).cihazNo, 6);
}

TEST_F(Komut, AktarimHerCihazIcinSatirVeHataKodu) {
    baslat(2);
    kayitEkle(1, "4711", 1, "2010-05-23 08:15:00");
    // One terminal down makes the whole run exit with 1, while each terminal still gets its own
    // line with its row count.
    komut(QStringLiteral("down 2"));
    EXPECT_EQ(calistir(QStringLiteral("transfer")), 1);
    EXPECT_TRUE(cikti.startsWith(QStringLiteral("001 Cihaz1: Aktarım Tamamlandı, 1 satır\n"
                                                "002 Cihaz2: Bağlantı kurulamadı, 0 satır\n")))
        << cikti.toStdString();
    komut(QStringLiteral("up 2"));
    // --all fetches the record again, so it appears twice in the file; the two dates use the two
    // accepted formats.
    EXPECT_EQ(calistir(QStringLiteral("transfer --all --from 23.05.2010 --to 2010-05-23")), 0) << hata.toStdString();
    EXPECT_EQ(dosya(QStringLiteral("Hareketler.txt")),
              "001,004711,1,2010/05/23,08:15:00\r\n001,004711,1,2010/05/23,08:15:00\r\n");
}

// An output file that cannot be written: the summary says where the lines went instead of
// counting them as added to the file.
TEST_F(Komut, YazilamayanDosyaninSatirlariNeredeOldugunuSoyler) {
    baslat(1);
    // A directory named like the output file makes the file impossible to open for writing.
    ASSERT_TRUE(QDir(klasor.path()).mkdir(QStringLiteral("klasor.txt")));
    ayarYaz(QStringLiteral("KayitDosyasi"), yol(QStringLiteral("klasor.txt")));
    kayitEkle(1, "4711", 1, "2010-05-23 08:15:00");
    kayitEkle(1, "4712", 1, "2010-05-23 08:16:00");
    EXPECT_EQ(calistir(QStringLiteral("transfer")), 1);
    // The lines that could not be written go into a single new file under Kurtarma.
    const QStringList kurtarma = QDir(yol(QStringLiteral("Kurtarma"))).entryList(QDir::Files);
    ASSERT_EQ(kurtarma.size(), 1);
    // The summary gives 0 for the output file and 2 for the rescue file.
    EXPECT_TRUE(cikti.contains(QStringLiteral("%1: 0 satır eklendi\n").arg(yol(QStringLiteral("klasor.txt")))))
        << cikti.toStdString();
    EXPECT_TRUE(cikti.contains(QStringLiteral("%1: 2 satır saklandı").arg(yol(QStringLiteral("Kurtarma/") + kurtarma[0]))))
        << cikti.toStdString();

    // A folder that does not exist is refused, not made.
    ayarYaz(QStringLiteral("KayitDosyasi"), yol(QStringLiteral("takili-degil/Hareketler.txt")));
    // A missing folder is refused with exit code 1 and is not created.
    EXPECT_EQ(calistir(QStringLiteral("transfer")), 1);
    EXPECT_TRUE(hata.contains(QStringLiteral("klasörü yok"))) << hata.toStdString();
    EXPECT_FALSE(QDir(yol(QStringLiteral("takili-degil"))).exists());
}

TEST_F(Komut, PersonelVeSaat) {
    baslat(2);
    // Puts a template of three values under user 8, finger 4 of terminal 1.
    komut(QStringLiteral("template 1 8 4 1 1,2,3"));
    ASSERT_EQ(calistir(QStringLiteral("users-get 1")), 0) << hata.toStdString();
    EXPECT_TRUE(cikti.contains(QStringLiteral("1 personel, 1 parmak izi"))) << cikti.toStdString();
    ASSERT_EQ(calistir(QStringLiteral("users-send 2")), 0) << hata.toStdString();
    // users-send copies the template exactly as users-get stored it from terminal 1.
    EXPECT_EQ(sim.command(QStringLiteral("gettemplate 2 8 4")).text,
              sim.command(QStringLiteral("gettemplate 1 8 4")).text);

    komut(QStringLiteral("setclock 1 2010-05-23 08:05:00"));
    ASSERT_EQ(calistir(QStringLiteral("clock 1")), 0);
    // The reading shows the terminal's date, its weekday name and hour and minute.
    EXPECT_TRUE(cikti.startsWith(QStringLiteral("001 Cihaz1: 23.05.2010  Pazar 08:05"))) << cikti.toStdString();
    ASSERT_EQ(calistir(QStringLiteral("clock 1 --set")), 0);
    EXPECT_TRUE(cikti.endsWith(QStringLiteral("Tarih / Saat Güncellendi.\n")));
    // After --set, the output no longer shows the old 2010 reading.
    EXPECT_FALSE(cikti.contains(QStringLiteral("2010")));
    komut(QStringLiteral("down 1"));
    EXPECT_EQ(calistir(QStringLiteral("clock 1")), 1);
    // With the terminal down, clock exits with 1 and reports on the error stream only.
    EXPECT_EQ(hata, QStringLiteral("001 Cihaz1: Bağlantı Kurulamadı ! ! !\n"));
    EXPECT_EQ(calistir(QStringLiteral("users-get 1")), 1);
}

} // namespace
