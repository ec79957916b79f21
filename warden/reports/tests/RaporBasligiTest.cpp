// Script headers and the catalogue scan.
#include "RaporBasligi.h"
#include "RaporKatalogu.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(RaporBasligi, HeaderKeysAndDefaults) {
    // Nesne7 writes its type in capitals and is still read as CheckBox, and one of Nesne3's
    // Satirlar entries has a value that is not a number.
    const QByteArray metin = "<?php\n/*\n[Rapor]\nBaslik=Aylık Özet\nRaporTipi=2\nDurumGoster=1\nRaporSecimFormGenis=1\n"
                             "Hesapla=1\n[Nesne3]\nNesneAdi=secim\nNesneTipi=imagecombobox\nSatirlar=Bir=1,İki=x,Üç=3\n"
                             "Varsayilan=5=Beş\n[Nesne4]\nNesneTipi=textedit\n[Nesne7]\nNesneAdi=gun\nNesneTipi=CHECKBOX\n"
                             "NesneTop=300\nNesneSonucAlani=gunler\n*/\n";
    const RaporBasligi b = RaporBasligiCoz(metin, QStringLiteral("ozet"));
    EXPECT_EQ(b.baslik, QStringLiteral("Aylık Özet"));
    EXPECT_EQ(b.raporTipi, 2);
    EXPECT_TRUE(b.durumGoster && b.secimFormGenis && b.hesapla);
    ASSERT_EQ(b.nesneler.size(), 2);   // [Nesne4] has no NesneAdi
    const NesneTanimi& n3 = b.nesneler[0];
    // Nesne3 sets no NesneTop, so 177 and 175 come from the parser itself, while Nesne7's explicit
    // 300 is kept as given.
    EXPECT_EQ(n3.nesneTop, 177);
    EXPECT_EQ(n3.labelTop, 175);
    EXPECT_EQ(n3.tur(), NesneTanimi::ImageComboBox);
    // The entry whose value is x is dropped, which leaves two of the three as options.
    EXPECT_EQ(n3.secenekler().size(), 2);
    int v = 0;
    QString m;
    // Varsayilan=5=Beş splits at its first '=' into the number 5 and the text Beş.
    EXPECT_TRUE(n3.varsayilanDeger(&v, &m));
    EXPECT_EQ(v, 5);
    EXPECT_EQ(m, QStringLiteral("Beş"));
    EXPECT_EQ(n3.sonucAlani, QStringLiteral("ogunler"));
    EXPECT_EQ(b.nesneler[1].tur(), NesneTanimi::CheckBox);
    EXPECT_EQ(b.nesneler[1].nesneTop, 300);
    EXPECT_EQ(b.nesneler[1].sonucAlani, QStringLiteral("gunler"));

    // A script with no header block keeps the name passed in as its title, gets type 1 and has
    // every flag off.
    const RaporBasligi bos = RaporBasligiCoz("<?php echo 1;", QStringLiteral("x"));
    EXPECT_EQ(bos.baslik, QStringLiteral("x"));
    EXPECT_EQ(bos.raporTipi, 1);
    EXPECT_FALSE(bos.durumGoster || bos.hesapla);
    // Every repeated .php ending is stripped, not just the last one.
    EXPECT_EQ(RaporTabanAdi(QStringLiteral("x.php.php")), QStringLiteral("x"));
}

TEST(RaporKatalogu, FoldersCodesAndImageNumbers) {
    QTemporaryDir d;
    // Creates the parent folders first; by default the content is a bare script with no header.
    auto yaz = [&](const QString& ad, const QByteArray& icerik = "<?php") {
        QDir().mkpath(QFileInfo(d.filePath(ad)).absolutePath());
        QFile f(d.filePath(ad));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(icerik);
    };
    // Without Raporlar/Access the scripts of Raporlar/ are the general reports.
    yaz(QStringLiteral("Raporlar/a.php"), "<?php /*\n[Rapor]\nBaslik=A Raporu\n*/");
    // b.PHP is listed as l[1], so the extension check ignores case; only three of the four files
    // become entries.
    yaz(QStringLiteral("Raporlar/b.PHP"));
    yaz(QStringLiteral("Raporlar/c.phpx"));
    yaz(QStringLiteral("Raporlar/MolaTakip/m.php"));
    QList<RaporOgesi> l = RaporlariYukle(d.path());
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(l[0].baslik, QStringLiteral("A Raporu"));
    EXPECT_EQ(l[0].kod, 20);
    EXPECT_EQ(l[0].resimNo, 2);
    EXPECT_EQ(l[1].ipucu, QStringLiteral("b"));
    EXPECT_EQ(l[1].resimNo, 3);
    EXPECT_EQ(l[2].kod, 30);
    // RaporDosyasi turns code 20 and base name a back into the script's path.
    EXPECT_EQ(RaporDosyasi(d.path(), 20, QStringLiteral("a")), d.filePath(QStringLiteral("Raporlar/a.php")));
    // Once a Raporlar/Access folder exists, the scan changes: the list drops to two entries, and g
    // comes first.
    yaz(QStringLiteral("Raporlar/Access/g.php"));
    l = RaporlariYukle(d.path());
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].ipucu, QStringLiteral("g"));
}

} // namespace
