// The decision settings as read from section RovereZavidad of Ayarlar.ini.
#include "GecisAyarlariOku.h"
#include "core/Ayarlar.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Compares each decision setting the reader fills; the record rule is compared through
// izinsizleriKaydet(), not its raw text.
void ayniAyarlar(const GecisAyarlari& a, const GecisAyarlari& b) {
    EXPECT_EQ(a.izinsizleriKaydet(), b.izinsizleriKaydet());
    EXPECT_EQ(a.izinliSesi, b.izinliSesi);
    EXPECT_EQ(a.izinsizSesi, b.izinsizSesi);
    EXPECT_EQ(a.tetikSuresi, b.tetikSuresi);
    EXPECT_EQ(a.pespeseGecisAraligi, b.pespeseGecisAraligi);
    EXPECT_EQ(a.ozelIzinYasaklasin, b.ozelIzinYasaklasin);
    EXPECT_EQ(a.dolulukKontrol, b.dolulukKontrol);
    EXPECT_EQ(a.accessGrupTipi, b.accessGrupTipi);
    EXPECT_EQ(a.cikislar, b.cikislar);
    EXPECT_EQ(a.dogrulamaKodlari, b.dogrulamaKodlari);
    EXPECT_EQ(a.ekranBeklemeMs, b.ekranBeklemeMs);
}

// degisik starts from the defaults, so each field not set here is expected to keep its default
// value.
TEST(DecisionSettings, ReadFromTheSettingsFile) {
    GecisAyarlari degisik;
    degisik.izinsizleriKaydetMetni = QStringLiteral("1");
    degisik.tetikSuresi = 12;
    degisik.pespeseGecisAraligi = 9;
    degisik.ozelIzinYasaklasin = 0;
    degisik.dolulukKontrol = true;
    degisik.accessGrupTipi = 4;
    degisik.cikislar = {7, 8, 9};
    degisik.dogrulamaKodlari = {0, 1, 2, 3, 0, 1, 55, 3};
    degisik.izinsizSesi = 6;

    struct Vaka {
        const char* ad;
        QByteArray icerik;   // nothing: no file
        GecisAyarlari beklenen;
    };
    // In the values-set case Cikislar lists four numbers but only 7, 8 and 9 are expected,
    // Kartla_Gecis2 is expected as the seventh code, 55, and keys spelled differently such as
    // pespesegecisaraligi are still read. The last case spells section and key in lowercase, so
    // only the value true, not 1, keeps the default.
    const Vaka vakalar[] = {
        {"no file: defaults", {}, GecisAyarlari{}},
        {"values set",
         "[RovereZavidad]\r\nIzinsizleri_Kaydet=1\r\nTetik_Suresi=12\r\npespesegecisaraligi=9\r\n"
         "OzelIzinYasaklasin=0\r\nDolulukKontrol=1\r\nAccessGrupTipi=4\r\nCikislar=7,8,9,10\r\n"
         "Kartla_Gecis2=55\r\nIzinsiz_sesi=6\r\n",
         degisik},
        {"only exactly 1 records refused passes", "[rovereZavidad]\r\nizinsizleri_kaydet=true\r\n", GecisAyarlari{}},
    };
    for (const Vaka& v : vakalar) {
        SCOPED_TRACE(v.ad);
        // Each case gets a fresh directory, so a file from an earlier case is never read; empty
        // content writes no file at all.
        QTemporaryDir klasor;
        ASSERT_TRUE(klasor.isValid());
        const QString yol = klasor.filePath(QStringLiteral("Ayarlar.ini"));
        if (!v.icerik.isEmpty()) {
            QFile f(yol);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(v.icerik);
        }
        AyarDosyasi d(yol);
        ayniAyarlar(GecisAyarlariOku(d), v.beklenen);
    }
}

} // namespace
