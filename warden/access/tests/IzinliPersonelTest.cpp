// Which persons a user may see.
#include "AccessTestVerisi.h"
#include "GirisDurumu.h"
#include "IzinliPersonel.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <gtest/gtest.h>

namespace {

// Each case builds a login state and compares the generated SQL text exactly. Full rights give
// "1=1" and no visible group gives "1=0".
TEST(IzinliPersonel, ConditionFollowsTheGroupsTheUserMaySee) {
    // Builds one permission row with the given "personelgor" level. A group is listed only when
    // that level is non-zero, as group 7 with level 0 shows.
    auto satir = [](int id, int personelGor, std::optional<int> tam = 0) {
        IslemYetkiSatiri s;
        s.id = id;
        s.tamYetkili = tam;
        s.seviye.insert(QStringLiteral("personelgor"), personelGor);
        return s;
    };
    struct Durum {
        const char* ad;
        int tumu;
        int gruplama;
        QList<IslemYetkiSatiri> satirlar;
        const char* beklenen;
    } durumlar[] = {
        {"tum gruplar", 1, 2, {}, "1=1"},
        {"departman 2 ve 5", 0, 2, {satir(2, 1), satir(5, 1), satir(7, 0)}, "Departman in (2,5)"},
        {"hic grup yok", 0, 2, {satir(7, 0)}, "1=0"},
        {"sirket", 0, 1, {satir(3, 1)}, "Kurum in (3)"},
        {"hesap grubu", 0, 7, {satir(4, 1)}, "HesapGrupKodu in (4)"},
        {"bilinmeyen gruplama", 0, 9, {satir(4, 1)}, "1=0"},
    };
    for (const auto& d : durumlar) {
        GirisDurumu g;
        g.girisYapildi = true;
        g.gruplaraTamYetkili = d.tumu;
        g.gruplamaTipi = d.gruplama;
        for (const auto& s : d.satirlar) g.islemYetkiTablo.ekle(s);
        // The full-rights flag of 1 wins over the rows: the first case has no rows and still
        // yields "1=1".
        EXPECT_EQ(PersonelErisimi::girisDurumundan(g).personelKosulu(), QString::fromLatin1(d.beklenen)) << d.ad;
    }
}

// The server reads a quoted empty text as 0, so a condition built from "('')" listed every person
// without a group to a user who may see no group.
TEST(IzinliPersonel, PersonsWithoutAGroupStayHidden) {
    AccessTestDb t;
    REQUIRE_DB(t);
    // Person 1 has department 0, meaning no group, which is the row the restricted cases must not
    // return.
    t.run(QStringLiteral("insert into personel (id, KartNo, Departman) values (1,'1',0),(2,'2',2),(3,'3',5),(4,'4',7)"));
    const QString gor = QStringLiteral("PersonelGor");
    struct Durum {
        const char* ad;
        PersonelErisimi erisim;
        QList<int> beklenen;
    } durumlar[] = {
        {"hic grup yok", kisitliErisim({{7, {}}}), {}},
        {"departman 2 ve 5", kisitliErisim({{2, {gor}}, {5, {gor}}, {7, {}}}), {2, 3}},
        {"tum gruplar", PersonelErisimi::tumu(), {1, 2, 3, 4}},
    };
    // The condition is spliced into real SQL. In the "hic grup yok" case, an empty result proves
    // person 1 with department 0 is not matched.
    for (const auto& d : durumlar)
        EXPECT_EQ(t.ints(QStringLiteral("select id from personel where ") + d.erisim.personelKosulu() +
                         QStringLiteral(" order by id")),
                  d.beklenen)
            << d.ad;
}

} // namespace
