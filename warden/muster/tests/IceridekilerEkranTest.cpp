// "İçeridekiler" offscreen: areas with counts, the grid by area, company/department filters, the
// roll call (ticked persons go last and stay ticked across refreshes), live refresh.
#include "AppTestSupport.h"
#include "DataGrid.h"
#include "GirisDurumu.h"
#include "IzinliPersonel.h"
#include "RaporOnizleme.h"
#include "RaporSayfasi.h"
#include "TIceridekilerForm.h"
#include "WaitUntil.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QComboBox>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QStandardItemModel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

class IceridekilerEkranTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RaporMotoru::hazirla();   // the PDF comes from the reports' browser engine
        AppTest::ensureApp();
    }
    void SetUp() override {
        ASSERT_TRUE(tdb.ok()) << tdb.error().toStdString();
        ASSERT_TRUE(AppTest::loginAs(tdb.params(), QStringLiteral("admin"), QStringLiteral("admin123")));
        Db& db = tdb.db();
        // Only these passes: the demo's own are cleared.
        ASSERT_TRUE(db.run(QStringLiteral("delete from access_hareketler")));
        ASSERT_TRUE(db.run(QStringLiteral("delete from ziyaretci_hareket")));
        ASSERT_TRUE(db.run(QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, Departman) values "
                                          "(9001, '009001', 'Gökçe', 'Işıklı', 1), (9002, '009002', 'Hakan', 'Sayar', 3), "
                                          "(9003, '009003', 'Ebru', 'Tan', 1)")));
        for (int id : {9001, 9002, 9003}) gecis(id, 1, 1);
        gecis(9003, 3, 1, -30);   // later into Arka Bina, which has no exit reader
    }
    void gecis(int id, int kapi, int yon, int saniye = -60) {
        const QDateTime t = QDateTime::currentDateTime().addSecs(saniye);
        ASSERT_TRUE(tdb.db().run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, "
                                                "KapiID, GirisCikisDurum) values (?, ?, ?, 1, 1, ?, ?)"),
                                 {id, t.date().toString(Qt::ISODate), t.time().toString(QStringLiteral("HH:mm:ss")), kapi, yon}));
    }
    QStringList soyadlar(const TIceridekilerForm& f) {
        QStringList l;
        for (int r = 0; r < f.model()->rowCount(); ++r) l << f.model()->index(r, 4).data().toString();
        return l;
    }
    QString sayim(const TIceridekilerForm& f, const QString& bolge) {
        for (int r = 0; r < f.bolgeTablosu()->rowCount(); ++r)
            if (f.bolgeTablosu()->item(r, 0)->text() == bolge)
                return f.bolgeTablosu()->item(r, 1)->text() + QLatin1Char('/') + f.bolgeTablosu()->item(r, 2)->text();
        return QStringLiteral("<yok>");
    }
    TestDatabase tdb{TestDatabase::SharedTablesAndDemo};
};

} // namespace

TEST_F(IceridekilerEkranTest, BolgelerSayilarYoklamaVeCanliListe) {
    TIceridekilerForm f(WardenOturum::db(), PersonelErisimi::tumu(), true);
    f.show();
    EXPECT_TRUE(f.zamanlayici()->isActive());
    EXPECT_EQ(f.zamanlayici()->interval(), TIceridekilerForm::TazelemeAraligi);
    // Site: three inside, Ebru's last pass through a door without exit reader; Arka Bina: Ebru apart.
    EXPECT_EQ(sayim(f, QStringLiteral("Tüm Tesis")), QStringLiteral("3/1"));
    EXPECT_EQ(sayim(f, QStringLiteral("Ana Giriş")), QStringLiteral("3/0"));
    EXPECT_EQ(sayim(f, QStringLiteral("Arka Bina")), QStringLiteral("1/1"));
    EXPECT_EQ(soyadlar(f), (QStringList{"Işıklı", "Sayar", "Tan"}));

    // Department filter, then back to all.
    f.departmanSecimi()->setCurrentIndex(f.departmanSecimi()->findData(QStringLiteral("Muhasebe")));
    EXPECT_EQ(soyadlar(f), QStringList{"Sayar"});
    f.departmanSecimi()->setCurrentIndex(0);

    // Roll call: Gökçe arrives and goes to the end; the tick survives a refresh.
    f.yoklamaAyarla(true);
    EXPECT_FALSE(f.grid()->view()->isColumnHidden(0));
    f.model()->item(0, 0)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
    EXPECT_EQ(soyadlar(f), (QStringList{"Sayar", "Tan", "Işıklı"}));
    gecis(9002, 1, 2, -10);   // Hakan leaves
    ASSERT_TRUE(f.tazele());
    EXPECT_EQ(soyadlar(f), (QStringList{"Tan", "Işıklı"}));
    EXPECT_EQ(f.model()->item(1, 0)->checkState(), Qt::Checked);
    EXPECT_TRUE(f.ozet()->text().contains(QStringLiteral("gelen: 1, gelmeyen: 1"))) << f.ozet()->text().toStdString();

    // The live timer's refresh reads in the background, one at a time, and shows the list when done.
    gecis(9002, 1, 1, -5);   // Hakan back in
    ASSERT_TRUE(f.arkaPlandaTazele());
    EXPECT_FALSE(f.arkaPlandaTazele()) << "a second refresh while one runs";
    ASSERT_TRUE(waitUntil([&] { return !f.arkaPlandaCalisiyor(); }));
    EXPECT_EQ(soyadlar(f), (QStringList{"Sayar", "Tan", "Işıklı"}));
    EXPECT_EQ(f.model()->item(2, 0)->checkState(), Qt::Checked);
    AppTest::grab(&f, QStringLiteral("TIceridekilerForm"));

    f.bolgeSec(3);
    EXPECT_EQ(soyadlar(f), QStringList{"Tan"});

    // The PDF of the area shown, titled, through the reports' engine.
    QTemporaryDir d;
    const QString pdf = d.filePath(QStringLiteral("iceridekiler.pdf"));
    ASSERT_TRUE(f.pdfKaydet(pdf));
    QFile dosya(pdf);
    ASSERT_TRUE(dosya.open(QIODevice::ReadOnly));
    const QByteArray veri = dosya.readAll();
    EXPECT_TRUE(veri.startsWith("%PDF"));
    EXPECT_TRUE(veri.contains("/Title")) << "the PDF has no title";

    // "Yazdır": the print preview of the list's PDF.
    bool onizleme = false;
    const QString baslik = AppTest::withModal([&] { f.yazdir(); },
                                              [&](QDialog* d) { onizleme = qobject_cast<RaporOnizlemeForm*>(d) != nullptr; });
    EXPECT_FALSE(baslik.isEmpty()) << "no print preview opened";
    EXPECT_TRUE(onizleme);
}
