// The movements monitor: the person of a card and the lines a user may see.
#include "AccessTestVerisi.h"
#include "HareketKisi.h"
#include "IzinliPersonel.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// The same card is looked up under each grouping type. Only the group name and the label change,
// and the person's other fields come back the same every time.
TEST(HareketKisisi, GroupNameFollowsTheGroupingAndUnknownCardKeepsThePerson) {
    AccessTestDb t;
    REQUIRE_DB(t);
    t.run(QStringLiteral("insert into departmanlar (id, Adi) values (4,'Bilgi İşlem')"));
    t.run(QStringLiteral("insert into puantajgruplari (id, GrupAdi) values (2,'Vardiya A')"));
    t.run(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, Departman, HesapGrupKodu, GirisTarihi, Resim) "
                         "values ('000123','Mehmet','Öztürk',4,2,'2020-05-01',?)"),
          {QByteArray("\xff\xd8jpeg", 6)});
    // Type 3 gives the department name and type 1 the accounting group name. Type 2 gives an empty
    // name under "Kurumu :". The unknown type 9 still succeeds, with an empty name and the "Grubu
    // :" label.
    struct Durum {
        int tip;
        const char* grup;
        const char* etiket;
    } durumlar[] = {{3, "Bilgi İşlem", "Departmanı :"}, {1, "Vardiya A", "Grubu :"}, {2, "", "Kurumu :"},
                    {9, "", "Grubu :"}};
    for (const auto& d : durumlar) {
        HareketKisisi k;
        QString e;
        // The lookup must succeed for every listed type, unknown type 9 included.
        ASSERT_TRUE(HareketKisisiBul(t.db(), d.tip, QStringLiteral("000123"), k, &e)) << d.tip << e.toStdString();
        EXPECT_EQ(k.grupAdi, QString::fromUtf8(d.grup)) << d.tip;
        EXPECT_EQ(k.soyadi, QStringLiteral("Öztürk"));
        EXPECT_EQ(k.girisTarihi, QDate(2020, 5, 1));
        // The picture blob is read back whole: the six bytes inserted come back as six.
        EXPECT_EQ(k.resim.size(), 6);
        EXPECT_EQ(HareketGrupEtiketi(d.tip), QString::fromUtf8(d.etiket));
    }
    // k is pre-filled so the test can prove that a failed lookup leaves the caller's struct
    // untouched.
    HareketKisisi k;
    k.adi = QStringLiteral("önceki");
    QString e;
    // An unknown card returns false with an empty error text. Callers can tell "not found" from a
    // database failure by whether e was filled.
    EXPECT_FALSE(HareketKisisiBul(t.db(), 3, QStringLiteral("999"), k, &e));
    EXPECT_TRUE(e.isEmpty());
    EXPECT_EQ(k.adi, QStringLiteral("önceki"));
}

TEST(HareketKisisi, MonitorLinesFollowMovementRightsAndTheVisitorPermission) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Person 200 is in department 2 and person 500 in department 5. Card 9001 is only in the
    // visitor card pool.
    t.run(QStringLiteral("insert into personel (KartNo, Departman) values ('200',2),('500',5)"));
    t.kart(1, QStringLiteral("9001"));
    for (const char* kart : {"200", "500", "9001", "?????"})
        t.run(QStringLiteral("insert into access_hareket_logs (KartNo, Tarih) values (?, '2026-03-04')"),
              {QString::fromLatin1(kart)});
    const QString gor = QStringLiteral("PersonelGor"), hareket = QStringLiteral("HareketGor");
    // Department 2 has both the see and movement rights, while department 5 has only the see
    // right. That is why card 500 never appears in the restricted cases.
    const PersonelErisimi kisitli = kisitliErisim({{2, {gor, hareket}}, {5, {gor}}});
    struct Durum {
        const char* ad;
        PersonelErisimi erisim;
        bool ziyaretci;
        const char* beklenen;
    } durumlar[] = {
        {"kisitli, ziyaretcisiz", kisitli, false, "200,?????"},
        {"kisitli, ziyaretcili", kisitli, true, "200,9001,?????"},
        {"tum gruplar, ziyaretcisiz", PersonelErisimi::tumu(), false, "200,500,?????"},
        {"tum gruplar, ziyaretcili", PersonelErisimi::tumu(), true, "200,500,9001,?????"},
    };
    for (const auto& d : durumlar) {
        // An empty condition means no filter, so " where " is added only when there is text to
        // follow it.
        const QString kosul = HareketLogKosulu(d.erisim, d.ziyaretci);
        QSqlQuery q = t.db().query();
        ASSERT_TRUE(t.db().exec(q, QStringLiteral("select KartNo from access_hareket_logs") +
                                       (kosul.isEmpty() ? QString() : QStringLiteral(" where ") + kosul) +
                                       QStringLiteral(" order by ID")))
            << d.ad;
        QStringList kartlar;
        while (q.next()) kartlar << q.value(0).toString();
        EXPECT_EQ(kartlar.join(QLatin1Char(',')), QString::fromLatin1(d.beklenen)) << d.ad;
    }
}

} // namespace
