// The personnel access screen.
#include "AccessUiOrtami.h"
#include "Clock.h"
#include "TAC_PersonelForm.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QTableView>
#include <QToolButton>

namespace {

// Each test gets a fresh database, a settings folder and a clock fixed at 2026-03-04 10:15. Four
// persons are spread over departments 2 and 5.
class PersonelEkranTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed connection aborts the test here, before any insert.
        ASSERT_TRUE(t.ok()) << t.error().toStdString();
        // The form reads time through Clock. TearDown installs nullptr again so no later code
        // keeps a pointer to this fixture's clock.
        Clock::install(&saat);
        t.run(QStringLiteral("insert into departmanlar (id, Adi) values (2,'Üretim'),(5,'Depo')"));
        // Person 000102 leaves today and 000103 left yesterday. Only 000103 is hidden as a leaver,
        // so a leaving date equal to today still counts as present.
        t.run(QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, CikisTarihi, Departman) values "
                             "(1,'000101','Abdullah','Kaya',NULL,2),(2,'000102','Zeynep','KABAK','2026-03-04',2),"
                             "(3,'000103','Mehmet','Demir','2026-03-03',5),(4,'000104','Işıl','Yıldız',NULL,5)"));
    }
    void TearDown() override { Clock::install(nullptr); }
    // Returns the Kart No column as the grid currently shows it.
    QStringList kartlar(TAC_PersonelForm& f) { return sutun(f.personelGrid(), QStringLiteral("Kart No")); }

    AccessTestDb t;
    AyarKlasoru ayar;
    FixedClock saat{QDateTime(QDate(2026, 3, 4), QTime(10, 15))};
};

TEST_F(PersonelEkranTest, SearchAndLeaversFilterAndTheSettingTheyWrite) {
    // With the third argument true, the leavers box starts unchecked, and with false (form g
    // below) it starts checked.
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Personel İşlemleri"));
    EXPECT_FALSE(f.ayrilanlariGizle()->isChecked());
    // Only card number, name and surname are visible columns.
    EXPECT_EQ(gorunenBasliklar(f.personelGrid()).join(QLatin1Char('|')), QStringLiteral("Kart No|Adı|Soyadı"));
    struct Durum {
        const char* arama;
        bool gizle;
        const char* beklenen;
    } durumlar[] = {{"", false, "000101,000102,000103,000104"},
                    {"", true, "000101,000102,000104"},
                    {"ab", false, "000101,000102"},
                    {"AB", true, "000101,000102"},
                    {"   ", false, "000101,000102,000103,000104"},
                    {" ka", false, "-"},
                    {"ISIL", false, "-"},
                    {"IŞIL", false, "000104"},
                    {"0103", false, "000103"}};
    for (const auto& d : durumlar) {
        f.ayrilanlariGizle()->setChecked(d.gizle);
        f.arama()->setText(QString::fromUtf8(d.arama));
        const QStringList k = kartlar(f);
        EXPECT_EQ(k.isEmpty() ? QStringLiteral("-") : k.join(QLatin1Char(',')), QString::fromLatin1(d.beklenen))
            << d.arama << "/" << d.gizle;
    }
    // Toggling the box writes Ayarlar/TumPersonel: checked gives "0", unchecked gives "1".
    f.ayrilanlariGizle()->setChecked(true);
    EXPECT_EQ(ayar.oku("Ayarlar", "TumPersonel"), QStringLiteral("0"));
    f.ayrilanlariGizle()->setChecked(false);
    EXPECT_EQ(ayar.oku("Ayarlar", "TumPersonel"), QStringLiteral("1"));
    TAC_PersonelForm g(t.db(), PersonelErisimi::tumu(), false, 0);
    EXPECT_TRUE(g.ayrilanlariGizle()->isChecked());
    EXPECT_EQ(kartlar(g).join(QLatin1Char(',')), QStringLiteral("000101,000102,000104"));
}

TEST_F(PersonelEkranTest, OnlyThePermittedGroupsAreListed) {
    // A person without a group (0) must stay hidden from a user who may see no group.
    t.run(QStringLiteral("insert into personel (id, KartNo, Adi, Departman) values (9,'000109','Grupsuz',0)"));
    const QString gor = QStringLiteral("PersonelGor");
    // Only department 5 may be seen, so its two persons are listed and the group-less person 9 is
    // not.
    TAC_PersonelForm f(t.db(), kisitliErisim({{5, {gor}}}), true, 0);
    EXPECT_EQ(kartlar(f).join(QLatin1Char(',')), QStringLiteral("000103,000104"));
    // Department 5 listed without the see right hides every person.
    TAC_PersonelForm g(t.db(), kisitliErisim({{5, {}}}), true, 0);
    EXPECT_TRUE(kartlar(g).isEmpty());
}

// What the user may do with the focused person follows the level of that person's group.
TEST_F(PersonelEkranTest, RightsFollowTheFocusedPersonsGroup) {
    // Terminal 3 exists, and both persons 1 and 3 have one movement on it.
    t.terminal(3, QStringLiteral("Turnike"));
    t.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID) values "
                         "(1,'2026-03-02','08:00:00',1,3),(3,'2026-03-02','08:05:00',1,3)"));
    const QString gor = QStringLiteral("PersonelGor");
    // Department 2: see only. Department 5: every right.
    TAC_PersonelForm f(t.db(),
                       kisitliErisim({{2, {gor}},
                                      {5,
                                       {gor, QStringLiteral("PersonelMudahale"), QStringLiteral("PersonelEkle"),
                                        QStringLiteral("PersonelSil"), QStringLiteral("HareketGor"),
                                        QStringLiteral("HareketMudahale"), QStringLiteral("OzlukGor"),
                                        QStringLiteral("OzlukMudahale")}}}),
                       true, 0);
    // Focuses the row whose KartNo equals kart. When no row matches, the focus stays where it was.
    auto odakla = [&](const QString& kart) {
        for (int r = 0; r < f.personelGrid()->model()->rowCount(); ++r)
            if (f.personelGrid()->model()->index(r, f.personelModel()->fieldIndex(QStringLiteral("KartNo"))).data() ==
                kart)
                f.personelGrid()->setCurrentIndex(f.personelGrid()->model()->index(r, 1));
    };
    // 000101 is in the see-only department: every editing control is off and its movement stays
    // hidden although it exists. 000103 has every right, so everything is enabled and its one
    // movement shows.
    struct Durum {
        const char* kart;
        bool hepsi;
        int hareket;
    } durumlar[] = {{"000101", false, 0}, {"000103", true, 1}};
    for (const auto& d : durumlar) {
        odakla(QString::fromLatin1(d.kart));
        // Focusing changes only the rights, never the list: all four persons stay listed.
        ASSERT_EQ(kartlar(f).size(), 4);
        EXPECT_EQ(f.kartNoEditoru()->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.personelNavigator()->button(RecordNavigator::Delete)->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.sayfalar()->isTabEnabled(1), d.hepsi) << d.kart;
        EXPECT_EQ(f.sayfalar()->isTabEnabled(3), d.hepsi) << d.kart;
        EXPECT_EQ(f.hareketNavigator()->button(RecordNavigator::Insert)->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.izinNavigator()->button(RecordNavigator::Insert)->isEnabled(), d.hepsi) << d.kart;
        EXPECT_EQ(f.hareketModel()->rowCount(), d.hareket) << d.kart;
    }
    // A person added must land in a group where the user may add persons.
    UygulamaOrtami::kutular().clear();
    tikla(f.personelNavigator(), RecordNavigator::Insert);
    yaz(f.kartNoEditoru(), QStringLiteral("000300"));
    tikla(f.personelNavigator(), RecordNavigator::Post);
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text, QStringLiteral("Bu gruba personel ekleme yetkiniz yok."));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where KartNo='000300'")), 0);
    // Deleting a person of the see-only group does nothing, even when asked directly.
    odakla(QStringLiteral("000101"));
    // personelSil returns false and person 1 stays, even though no button was pressed.
    EXPECT_FALSE(f.personelSil());
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where id=1")), 1);
}

TEST_F(PersonelEkranTest, DeleteAsksOnceAndInsertStartsOnTheCardNumber) {
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
    UygulamaOrtami::kutular().clear();
    // The first delete is answered "no" and must leave all four persons. The answer is set back to
    // yes before the second delete.
    UygulamaOrtami::cevap() = false;
    tikla(f.personelNavigator(), RecordNavigator::Delete);
    UygulamaOrtami::cevap() = true;
    // Only one question is asked for the refused delete.
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].caption, QStringLiteral("UYARI"));
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text, QStringLiteral("Bu personeli silmek istediğinizen emin misiniz?"));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel")), 4);
    tikla(f.personelNavigator(), RecordNavigator::Delete);
    // The confirmed delete removes the focused person, id 1.
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel")), 3);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where id=1")), 0);

    // Insert started from page 2 brings the pages back to 0, where the card number editor is.
    f.sayfalar()->setCurrentIndex(2);
    tikla(f.personelNavigator(), RecordNavigator::Insert);
    EXPECT_EQ(f.sayfalar()->currentIndex(), 0);
    yaz(f.kartNoEditoru(), QStringLiteral("000200"));
    tikla(f.personelNavigator(), RecordNavigator::Post);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from personel where KartNo='000200'")), 1);
}

TEST_F(PersonelEkranTest, MovementsShowTheWeekdayAndSpecialPermissionsTakeThePerson) {
    t.terminal(3, QStringLiteral("Turnike"));
    // Person 1 has one movement on a Sunday and one on a Monday. The second has Mesaj 6, GirisIzin
    // 2 and ElleGiris 1.
    t.run(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, ElleGiris, GirisIzin, CihazID, Mesaj, "
                         "GirisCikisDurum) values (1,'2026-03-08','08:01:30',0,1,3,1,1),"
                         "(1,'2026-03-09','17:45:10',1,2,3,6,2)"));
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 1);
    // The checks below need person 1 focused; the test stops here otherwise.
    ASSERT_EQ(f.odaktakiPersonel(), 1);
    ASSERT_EQ(f.hareketModel()->rowCount(), 2);
    // Newest first, with the date written as dd.MM.yyyy followed by the Turkish weekday.
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("Tarih")).join(QLatin1Char('|')),
              QStringLiteral("09.03.2026, Pazartesi|08.03.2026, Pazar"));
    EXPECT_EQ(sutun(f.hareketGrid(), QStringLiteral("Saat")).join(QLatin1Char('|')), QStringLiteral("17:45:10|08:01:30"));
    // Row 0 is the Monday movement. Its Mesaj 6 reads "Anti Pass Back " with a trailing space, and
    // its GirisIzin 2 reads "İzin verilmedi".
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Açıklama")), QStringLiteral("Anti Pass Back "));
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Cihaz")), QStringLiteral("Turnike"));
    EXPECT_EQ(hucre(f.hareketGrid(), 0, QStringLiteral("Durum")), QStringLiteral("İzin verilmedi"));

    // A movement inserted by hand waits for Post; Cancel drops it without a trace.
    tikla(f.hareketNavigator(), RecordNavigator::Insert);
    // The inserted row exists only in the model; the database still holds 2.
    EXPECT_EQ(f.hareketModel()->rowCount(), 3);
    tikla(f.hareketNavigator(), RecordNavigator::Cancel);
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_hareketler")), 2);
    EXPECT_EQ(f.hareketModel()->rowCount(), 2);

    // Without dates and terminal the permission is refused and nothing is written.
    UygulamaOrtami::kutular().clear();
    // An empty permission is posted, and it is refused with one message naming the three required
    // fields.
    tikla(f.izinNavigator(), RecordNavigator::Insert);
    tikla(f.izinNavigator(), RecordNavigator::Post);
    ASSERT_EQ(UygulamaOrtami::kutular().size(), 1);
    EXPECT_EQ(UygulamaOrtami::kutular()[0].text,
              QStringLiteral("Özel izin kaydedilmedi: \"Tarihinden\", \"Tarihine\", \"Cihaz\" girilmelidir."));
    EXPECT_EQ(t.count(QStringLiteral("select count(*) from access_ozel_izinler")), 0);
    auto* m = f.izinModel();
    // The refused row is still pending as the last model row, so it is filled in place and posted
    // again.
    const int satir = m->rowCount() - 1;
    m->setData(m->index(satir, m->fieldIndex(QStringLiteral("Tarihinden"))), QDate(2026, 3, 1));
    m->setData(m->index(satir, m->fieldIndex(QStringLiteral("Tarihine"))), QDate(2026, 3, 31));
    m->setData(m->index(satir, m->fieldIndex(QStringLiteral("CihazId"))), 3);
    tikla(f.izinNavigator(), RecordNavigator::Post);
    // The person comes from the focus. Times default to 00:00:00–23:59:00 and the finger, card and
    // password rights each to 1.
    EXPECT_EQ(t.scalar(QStringLiteral("select concat(PersonelID,' ',BaslaSaat,' ',BitisSaat,' ',ParmakYetki,Kartyetki,"
                                      "Sifreyetki,' ',CihazId) from access_ozel_izinler"))
                  .toString(),
              QStringLiteral("1 00:00:00 23:59:00 111 3"));
}

TEST_F(PersonelEkranTest, PictureFromAJpegFileIsStoredAndShownScaled) {
    TAC_PersonelForm f(t.db(), PersonelErisimi::tumu(), true, 0);
    // A 400×500 image is saved as JPEG in the settings folder, larger than the picture label.
    QImage img(400, 500, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString jpeg = ayar.dosya(QStringLiteral("foto.jpg"));
    ASSERT_TRUE(img.save(jpeg, "JPEG"));
    ASSERT_TRUE(f.resimYukle(jpeg));
    // The stored blob belongs to the focused person 1, and more than 100 bytes shows a real image
    // was written.
    EXPECT_GT(t.scalar(QStringLiteral("select length(Resim) from personel where id=1")).toInt(), 100);
    // The shown pixmap is scaled to exactly the label's size.
    EXPECT_EQ(f.resim()->pixmap().size(), f.resim()->size());
    // Not a JPEG: refused with a message, the stored picture stays.
    const QString metin = ayar.dosya(QStringLiteral("not.jpg"));
    QFile d(metin);
    ASSERT_TRUE(d.open(QIODevice::WriteOnly));
    d.write("not a picture");
    d.close();
    UygulamaOrtami::kutular().clear();
    // A file that is not a JPEG is refused with one message box.
    EXPECT_FALSE(f.resimYukle(metin));
    EXPECT_EQ(UygulamaOrtami::kutular().size(), 1);
    // The earlier picture is still stored after the refusal.
    EXPECT_GT(t.scalar(QStringLiteral("select length(Resim) from personel where id=1")).toInt(), 100);
}

} // namespace
