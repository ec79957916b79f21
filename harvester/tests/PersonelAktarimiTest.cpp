/*
 * Tests the personnel transfer calls directly: PersonelAktarimi::listeOku reads the terminal's
 * user entries, bilgisayaraKopyala writes them into a PersonelTablosu and one .Piz template file
 * per user and finger, and cihazaGonder sends the selected rows with their templates to a
 * terminal. The calls need a link opened by baglan on the fixture's TcpCardTerminal and a data
 * folder prepared with dataKlasoruHazirla. Each Sonuc carries counts of users and templates and a
 * list of error texts, and the tests check these against the simulator's state and journal.
 */
#include "HarvesterOrtam.h"
#include "HarvesterOrtami.h"
#include "PersonelTablosu.h"

#include <QDir>
#include <QFile>

namespace {

class PersonelAktarimiTest : public HarvesterOrtam {
protected:
    // 354 distinct values (negative ones too) for one user and finger.
    static FingerTemplate sablon(int tohum) {
        FingerTemplate t{};
        // Value i is i×7919 with the sign alternating, plus the seed: seed 1 gives 1, -7918,
        // 15839, and so on, so every position differs and each seed gives a different template.
        for (std::size_t i = 0; i < t.size(); ++i) t[i] = int(i) * 7919 * (i % 2 ? -1 : 1) + tohum;
        return t;
    }
    static QString metin(const FingerTemplate& t) {
        QStringList l;
        for (const int v : t) l << QString::number(v);
        return l.join(',');
    }
    void sablonKoy(int no, int kayitNo, int parmak, int tohum) {
        // The fourth field is always 0 here.
        komut(QStringLiteral("template %1 %2 %3 0 %4").arg(no).arg(kayitNo).arg(parmak).arg(metin(sablon(tohum))));
    }
    QString cihazdakiSablon(int no, int kayitNo, int parmak) {
        return sim.command(QStringLiteral("gettemplate %1 %2 %3").arg(no).arg(kayitNo).arg(parmak)).text;
    }
    QString dataKlasoru() const { return HarvesterOrtami::dataKlasoru(); }
    // The TcpCardTerminal always uses machine 1; only the simulator port changes with the terminal
    // number.
    bool baglan(int no) { return terminal.OpenTcp(1, QStringLiteral("127.0.0.1"), sim.port(no), 0); }
};

// Users with their fingerprints go from terminal 1 to the files and from there to terminal 2, every
// template value intact; card and password entries stand in the list but make no template file.
TEST_F(PersonelAktarimiTest, CihazdanDosyayaDosyadanCihaza) {
    baslat(2);
    sablonKoy(1, 11, 0, 1);
    sablonKoy(1, 11, 3, 2);
    sablonKoy(1, 12, 1, 3);
    // Two credential entries for user 11, one of them with the largest 32-bit card number.
    komut(QStringLiteral("credential 1 11 11 4294967295 0"));
    komut(QStringLiteral("credential 1 11 10 1234 0"));
    ASSERT_TRUE(HarvesterOrtami::dataKlasoruHazirla());
    PersonelTablosu tablo;
    ASSERT_TRUE(tablo.yukle(HarvesterOrtami::personelDosyasi()));
    // A row for user 11 already exists before the copy, with other values.
    tablo.ekle(PersonelKaydi{0, 11, 99, 3, 55, 0, 0});   // an existing row is updated, not doubled

    ASSERT_TRUE(baglan(1));
    const QList<TerminalKullanici> liste = PersonelAktarimi::listeOku(terminal, 1);
    QStringList girdiler;
    for (const TerminalKullanici& k : liste) girdiler << QStringLiteral("%1/%2").arg(k.personelNo).arg(k.backupInt);
    girdiler.sort();
    // Three finger entries and two credential entries, sorted as text, so 11/10 and 11/11 come
    // before 11/3.
    EXPECT_EQ(girdiler.join(' '), QStringLiteral("11/0 11/10 11/11 11/3 12/1"));
    const PersonelAktarimi::Sonuc s = PersonelAktarimi::bilgisayaraKopyala(terminal, 1, liste, tablo, dataKlasoru());
    terminal.CloseLink();
    EXPECT_TRUE(s.hatalar.isEmpty()) << s.hatalar.join('\n').toStdString();
    // Two users and three templates: credential entries make no template.
    EXPECT_EQ(s.kullanici, 2);
    EXPECT_EQ(s.sablon, 3);
    // The terminal is expected to be left active after the copy.
    EXPECT_EQ(sim.command(QStringLiteral("active 1")).text, QStringLiteral("1"));

    PersonelTablosu diskte;
    ASSERT_TRUE(diskte.yukle(HarvesterOrtami::personelDosyasi()));
    ASSERT_EQ(diskte.rowCount(), 2);
    // The row added beforehand is replaced with the terminal's values, and user 11 still has a
    // single row.
    EXPECT_EQ(diskte.satir(0), (PersonelKaydi{1, 11, 0, 0, 0, 1, 1}));
    EXPECT_EQ(diskte.satir(1).personelNo, 12u);
    QStringList dosyalar = QDir(dataKlasoru()).entryList({QStringLiteral("*.Piz")}, QDir::Files, QDir::Name);
    // One file per user and finger, named Parmak-user-finger.Piz.
    EXPECT_EQ(dosyalar.join(' '), QStringLiteral("Parmak-11-0.Piz Parmak-11-3.Piz Parmak-12-1.Piz"));
    FingerTemplate okunan{};
    ASSERT_TRUE(ParmakDosyasi::oku(ParmakDosyasi::yol(dataKlasoru(), 11, 3), okunan, nullptr));
    // The file read back equals the template placed on the terminal with seed 2.
    EXPECT_EQ(okunan, sablon(2));

    // To terminal 2 with the user's privilege and password; user 12 is not selected.
    PersonelKaydi p = tablo.satir(0);
    p.yetki = 2;
    p.sifre = 4321;
    tablo.satirDegistir(0, p);
    PersonelKaydi q = tablo.satir(1);
    // A secim of 0 keeps user 12 out of the send.
    q.secim = 0;
    tablo.satirDegistir(1, q);
    ASSERT_TRUE(baglan(2));
    const PersonelAktarimi::Sonuc g = PersonelAktarimi::cihazaGonder(terminal, 1, tablo, dataKlasoru());
    terminal.CloseLink();
    EXPECT_TRUE(g.hatalar.isEmpty());
    EXPECT_EQ(g.kullanici, 1);
    EXPECT_EQ(g.sablon, 2);
    EXPECT_EQ(cihazdakiSablon(2, 11, 0), metin(sablon(1)));
    EXPECT_EQ(cihazdakiSablon(2, 11, 3), metin(sablon(2)));
    // User 12 was not selected, so terminal 2 has no template for it.
    EXPECT_FALSE(sim.command(QStringLiteral("gettemplate 2 12 1")).ok);
    QStringList yazilanlar;
    for (const auto& e : sim.journal(2))
        if (e.op == QLatin1String("WriteTemplate")) yazilanlar << e.args;
    // Exactly two template writes, finger 0 then finger 3, both for user 11.
    EXPECT_EQ(yazilanlar, (QStringList{"1 11 1 0 2", "1 11 1 3 2"}));
}

// A template file with the wrong number of lines is not sent; the user's other fingers are.
TEST_F(PersonelAktarimiTest, BozukSablonDosyasiGonderilmez) {
    baslat(1);
    ASSERT_TRUE(HarvesterOrtami::dataKlasoruHazirla());
    PersonelTablosu tablo;
    ASSERT_TRUE(tablo.yukle(HarvesterOrtami::personelDosyasi()));
    // User 21 gets one valid file and one short file; user 22 gets none.
    tablo.ekle(PersonelKaydi{0, 21, 0, 0, 0, 1, 1});
    tablo.ekle(PersonelKaydi{0, 22, 0, 0, 0, 1, 1});   // no template file: not sent
    ASSERT_TRUE(ParmakDosyasi::yaz(ParmakDosyasi::yol(dataKlasoru(), 21, 1), sablon(5), nullptr));
    QFile kisa(ParmakDosyasi::yol(dataKlasoru(), 21, 2));
    ASSERT_TRUE(kisa.open(QIODevice::WriteOnly));
    // Three lines, far fewer than a template has, so the file is rejected.
    kisa.write("1\r\n2\r\n3\r\n");
    kisa.close();

    ASSERT_TRUE(baglan(1));
    const PersonelAktarimi::Sonuc g = PersonelAktarimi::cihazaGonder(terminal, 1, tablo, dataKlasoru());
    // Only the short file gives an error, and the error names it.
    ASSERT_EQ(g.hatalar.size(), 1);
    EXPECT_TRUE(g.hatalar.first().contains(QStringLiteral("Parmak-21-2.Piz"))) << g.hatalar.first().toStdString();
    // User 21 is sent, with its valid finger; user 22 is not sent at all.
    EXPECT_EQ(g.kullanici, 1);
    EXPECT_EQ(cihazdakiSablon(1, 21, 1), metin(sablon(5)));
    EXPECT_FALSE(sim.command(QStringLiteral("gettemplate 1 21 2")).ok);
    EXPECT_FALSE(sim.command(QStringLiteral("userinfo 1 22")).ok);
}

// A terminal that dies during the copy: templates it did not deliver leave the files as they were.
TEST_F(PersonelAktarimiTest, OkunamayanSablonDosyayiBozmaz) {
    baslat(1);
    sablonKoy(1, 31, 0, 9);
    ASSERT_TRUE(HarvesterOrtami::dataKlasoruHazirla());
    const QString dosya = ParmakDosyasi::yol(dataKlasoru(), 31, 0);
    // The file on disk is written with seed 4 while the terminal holds seed 9, so an overwrite
    // would be seen.
    ASSERT_TRUE(ParmakDosyasi::yaz(dosya, sablon(4), nullptr));
    PersonelTablosu tablo;
    ASSERT_TRUE(tablo.yukle(HarvesterOrtami::personelDosyasi()));
    ASSERT_TRUE(baglan(1));
    const QList<TerminalKullanici> liste = PersonelAktarimi::listeOku(terminal, 1);
    ASSERT_EQ(liste.size(), 1);
    // The terminal goes down after the list is read, so the template fetch fails.
    komut(QStringLiteral("down 1"));
    const PersonelAktarimi::Sonuc s = PersonelAktarimi::bilgisayaraKopyala(terminal, 1, liste, tablo, dataKlasoru());
    EXPECT_EQ(s.hatalar.size(), 1);
    FingerTemplate okunan{};
    ASSERT_TRUE(ParmakDosyasi::oku(dosya, okunan, nullptr));
    // The failed fetch leaves the seed 4 contents in place.
    EXPECT_EQ(okunan, sablon(4));
}

} // namespace
