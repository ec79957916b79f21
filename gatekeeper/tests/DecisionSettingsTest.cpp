// The decision settings as read from section RovereZavidad of Ayarlar.ini.
#include "GecisAyarlariOku.h"
#include "core/Ayarlar.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void ayniAyarlar(const GecisAyarlari& a, const GecisAyarlari& b) {
    EXPECT_EQ(a.izinsizleriKaydet(), b.izinsizleriKaydet());
    EXPECT_EQ(a.Izinli_sesi, b.Izinli_sesi);
    EXPECT_EQ(a.Izinsiz_sesi, b.Izinsiz_sesi);
    EXPECT_EQ(a.Tetik_Suresi, b.Tetik_Suresi);
    EXPECT_EQ(a.pespesegecisaraligi, b.pespesegecisaraligi);
    EXPECT_EQ(a.OzelIzinYasaklasin, b.OzelIzinYasaklasin);
    EXPECT_EQ(a.DolulukKontrol, b.DolulukKontrol);
    EXPECT_EQ(a.AccessGrupTipi, b.AccessGrupTipi);
    EXPECT_EQ(a.Cikislar, b.Cikislar);
    EXPECT_EQ(a.DogrulamaKodlari, b.DogrulamaKodlari);
    EXPECT_EQ(a.EkranBeklemeMs, b.EkranBeklemeMs);
}

TEST(DecisionSettings, ReadFromTheSettingsFile) {
    GecisAyarlari degisik;
    degisik.Izinsizleri_Kaydet = QStringLiteral("1");
    degisik.Tetik_Suresi = 12;
    degisik.pespesegecisaraligi = 9;
    degisik.OzelIzinYasaklasin = 0;
    degisik.DolulukKontrol = true;
    degisik.AccessGrupTipi = 4;
    degisik.Cikislar = {7, 8, 9};
    degisik.DogrulamaKodlari = {0, 1, 2, 3, 0, 1, 55, 3};
    degisik.Izinsiz_sesi = 6;

    struct Vaka {
        const char* ad;
        QByteArray icerik;   // nothing: no file
        GecisAyarlari beklenen;
    };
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
