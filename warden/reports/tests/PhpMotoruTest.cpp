// The report script host with tiny scripts.
#include "PhpMotoru.h"
#include "RaporCalistir.h"

#include "CoreApp.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Each test gets a core application and its own temporary directory. betik writes a script into it
// and returns the path even when opening failed, which only records a non-fatal failure.
class PhpMotoruTest : public ::testing::Test {
protected:
    void SetUp() override { ensureCoreApp(); }
    QString betik(const QString& ad, const QByteArray& kod) {
        const QString yol = m_dir.filePath(ad);
        QFile f(yol);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kod);
        return yol;
    }
    QTemporaryDir m_dir;
};

// A marker is "<?---" optionally preceded by whitespace, including a newline. Other leading text
// or "<?--" with two dashes is not a marker. A missing or non-numeric number reads as 0.
TEST_F(PhpMotoruTest, MarkerChunks) {
    struct Parca {
        const char* metin;
        bool isaret;
        int deger;
    } const parcalar[] = {
        {"<?---45---", true, 45},    {"   <?---30---", true, 30}, {"a   <?---30---", false, 0},
        {"<?---abc---", true, 0},    {"<?---", true, 0},         {"<?-- 5", false, 0},
        {"\n<?---100---\n", true, 100},
    };
    for (const Parca& p : parcalar) {
        // Starts at -1, so a value left untouched fails the check even for rows that expect 0.
        int deger = -1;
        EXPECT_EQ(PhpMotoru::isaretMi(p.metin, &deger), p.isaret) << p.metin;
        if (p.isaret) EXPECT_EQ(deger, p.deger) << p.metin;
    }
}

// Checks that names keep their first registration order even when replaced, that " sonlandir "
// reaches the script trimmed, that the integer arrives as the string "0", and that false arrives
// as "False". The marker text never appears in the output.
TEST_F(PhpMotoruTest, VariablesInOrderMarkersAndOutput) {
    PhpMotoru& m = PhpMotoru::tek();
    m.degiskenleriTemizle();
    m.VarEkle(QStringLiteral(" sonlandir "), 0);
    m.VarEkleSTR(QStringLiteral("gelen"), QStringLiteral("('11')"));
    m.VarEkleBoolean(QStringLiteral("pbargoster"), false);
    m.VarEkleSTR(QStringLiteral("ad"), QStringLiteral("Şule Öztürk"));
    m.VarEkleSTR(QStringLiteral("gelen"), QStringLiteral("('12')"));   // a name again replaces in place
    const QString yol = betik(QStringLiteral("degisken.php"), R"(<?php
$adlar = array();
foreach ($GLOBALS as $k => $v) { if (in_array($k, array('sonlandir','gelen','pbargoster','ad'))) $adlar[] = $k; }
echo implode(',', $adlar), "|";
echo "<?---40---";
echo gettype($sonlandir), ":", $sonlandir, "|", $gelen, "|", $pbargoster, "|", $ad;
echo "<?---x---";
)");
    QList<int> ilerleme;
    int parcalar = 0;
    PhpMotoru::Ayarlar a;
    a.ilerleme = [&](int v) { ilerleme << v; };
    a.parcaSonrasi = [&] { ++parcalar; };
    const PhpSonucu r = m.calistir(yol, a);
    EXPECT_TRUE(r.basarili()) << r.aciklama().toStdString();
    EXPECT_EQ(QString::fromUtf8(r.cikti), QStringLiteral("sonlandir,gelen,pbargoster,ad|string:0|('12')|False|Şule Öztürk"));
    // The non-numeric marker reports progress 0.
    EXPECT_EQ(ilerleme, (QList<int>{40, 0}));
    // parcaSonrasi is called once per chunk the run counts.
    EXPECT_EQ(parcalar, r.parcaSayisi);
    EXPECT_GE(r.parcaSayisi, 10);
    // Cleared because the singleton's variables would otherwise leak into later tests.
    m.degiskenleriTemizle();
}

// Scripts that go wrong end their run, never the program; the next run works.
TEST_F(PhpMotoruTest, FailuresEndTheRunOnly) {
    // One script per outcome: a warning that lets the run finish, a fatal error, a parse error, a
    // timeout, an output overflow and an exit.
    struct Durum {
        const char* ad;
        const char* kod;
        PhpSonucu::Durum beklenen;
        const char* hataTuru;   // the first error's kind, "" for none
        const char* ciktida;    // text the output must hold
    } const durumlar[] = {
        {"notice.php", "<?php echo 'a'; echo $tanimsiz; echo 'b';", PhpSonucu::Tamam, "Warning", "Undefined variable"},
        {"fatal.php", "<?php echo 'once'; yok_boyle_fonksiyon(); echo 'sonra';", PhpSonucu::Hata, "Fatal error",
         "Call to undefined function"},
        {"parse.php", "<?php echo 'a' 'b';", PhpSonucu::Hata, "Parse error", "syntax error"},
        {"sonsuz.php", "<?php echo 'basla'; while (true) { $x = 1; }", PhpSonucu::SureAsildi, "Fatal error", "basla"},
        {"buyuk.php", "<?php $s = str_repeat('x', 1024 * 1024); for ($i = 0; $i < 50; $i++) echo $s; echo 'son';",
         PhpSonucu::CiktiSiniri, "", "xxxx"},
        {"exit.php", "<?php echo 'a'; exit; echo 'b';", PhpSonucu::Tamam, "", "a"},
    };
    // The program's own handlers, installed after the engine may already have started.
    struct sigaction bizim {};
    // A capture-free lambda converts to a plain handler. Installing a no-op one lets the test
    // check later that each run restored it.
    bizim.sa_handler = [](int) {};
    sigaction(SIGTERM, &bizim, nullptr);
    sigaction(SIGPIPE, &bizim, nullptr);
    for (const Durum& d : durumlar) {
        SCOPED_TRACE(d.ad);
        PhpMotoru::Ayarlar a;
        // One second ends the endless loop as SureAsildi. The large script writes 50 × 1 MiB
        // against an 8 MiB limit, so it stops with CiktiSiniri.
        a.zamanSiniriSn = 1;
        a.ciktiSiniri = 8 * 1024 * 1024;
        const PhpSonucu r = PhpMotoru::tek().calistir(betik(QString::fromLatin1(d.ad), d.kod), a);
        EXPECT_EQ(r.durum, d.beklenen) << r.aciklama().toStdString();
        // Only rows that name an error kind check the first error's kind, file and line.
        if (*d.hataTuru) {
            ASSERT_FALSE(r.hatalar.isEmpty());
            EXPECT_EQ(r.hatalar.first().tur, QString::fromLatin1(d.hataTuru));
            EXPECT_TRUE(r.hatalar.first().dosya.endsWith(QString::fromLatin1(d.ad)));
            EXPECT_GT(r.hatalar.first().satir, 0);
        }
        EXPECT_TRUE(r.cikti.contains(d.ciktida)) << r.cikti.left(300).toStdString();
        // Output never exceeds the limit, whatever the outcome.
        EXPECT_LE(r.cikti.size(), a.ciktiSiniri);
        if (!r.basarili()) EXPECT_FALSE(r.aciklama().isEmpty());
    }
    // A plain run with default settings after all the failures still prints 2.
    const PhpSonucu sonra = PhpMotoru::tek().calistir(betik(QStringLiteral("ok.php"), "<?php echo 1+1;"));
    EXPECT_EQ(sonra.cikti, "2");
    // After every run, both signals carry the test's own handler again.
    for (int sinyal : {SIGTERM, SIGPIPE}) {
        struct sigaction simdi {};
        sigaction(sinyal, nullptr, &simdi);
        EXPECT_EQ(simdi.sa_handler, bizim.sa_handler) << sinyal;   // the program's own handler is back
    }
    // SIGTERM is reset to the default action, so the no-op handler does not outlive the test.
    signal(SIGTERM, SIG_DFL);
}

// Cancels from the third chunk's callback and expects Iptal well before 100 chunks. Running a
// missing file gives DosyaYok, with the file name in the description.
TEST_F(PhpMotoruTest, CancelAndMissingFile) {
    PhpMotoru::Ayarlar a;
    int sayac = 0;
    a.parcaSonrasi = [&] {
        if (++sayac == 3) PhpMotoru::tek().iptal();
    };
    const PhpSonucu r =
        PhpMotoru::tek().calistir(betik(QStringLiteral("uzun.php"), "<?php for ($i = 0; ; $i++) echo $i, ' ';"), a);
    EXPECT_EQ(r.durum, PhpSonucu::Iptal);
    EXPECT_LT(r.parcaSayisi, 100);

    const PhpSonucu yok = PhpMotoru::tek().calistir(m_dir.filePath(QStringLiteral("yok.php")));
    EXPECT_EQ(yok.durum, PhpSonucu::DosyaYok);
    EXPECT_TRUE(yok.aciklama().contains(QStringLiteral("yok.php")));
}

// The variables of an interactive run in the fixed order with their texts.
TEST_F(PhpMotoruTest, InteractiveVariablesInTheirOrder) {
    // Fills the variables from a selection, an identity and connection parameters. The last
    // argument, 10, shows up as mola_ek_sure=10.
    PhpMotoru& m = PhpMotoru::tek();
    m.degiskenleriTemizle();
    RaporSecimi s;
    s.baslangic = QDate(2026, 3, 1);
    s.bitis = QDate(2026, 3, 31);
    s.tumPersonel = true;
    s.gelen = QStringLiteral("('11')");
    s.bordroVar = true;
    s.bordroAlanlari = QStringLiteral("1;0;1;0 2;0;1;0 ");
    s.nesneler = {{QStringLiteral("ogunler"), QStringLiteral("Tümü")}};
    RaporKimligi k;
    k.kullaniciId = 2;
    k.tumGruplar = false;
    k.grupTipi = 2;
    DbParams b;
    b.host = QStringLiteral("h");
    b.database = QStringLiteral("d");
    b.user = QStringLiteral("u");
    b.password = QStringLiteral("p");
    EtkilesimliDegiskenleriEkle(m, s, k, b, 10);
    QStringList metin;
    // Each pair is name and value, joined as "name=value" in registration order.
    for (const auto& d : m.degiskenler()) metin << d.first + QLatin1Char('=') + d.second;
    // bugun is today's date, so the expected text appends it at run time.
    EXPECT_EQ(metin.join(QLatin1Char(' ')),
              QString(QStringLiteral("sonlandir=0 bar_durum=13780 bar_max=100 bordro_alanlari=1;0;1;0 2;0;1;0 ogunler=Tümü "
                             "pbargoster=False userid=2 tumgruplar=0 gruptip=2 cpkartno=1 cpsicilno=1 mola_ek_sure=10 "
                             "genelhareket_fontsize=8 genelhareket_fonttip=Arial sayfa_genislik=700 "
                             "elle_mudahale_goster=0 cihazlari_goster=0 gecgelme_erkencikma_goster=1 "
                             "fazla_mesaileri_goster=1 personel_gruptip=0 db_host=h db_name=d db_user=u db_pass=p gelen= "
                             "aylik=0 baslangic=2026-03-01 bitis=2026-03-31 orderby=KartNo db_port=3306 bugun=")) +
                             QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
    m.degiskenleriTemizle();
}

} // namespace
