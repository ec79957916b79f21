// Offline decisions: the same engine over the database and over the snapshot. Every statement
// kind answered by both sources; a day of events decided online and offline with the same
// results; the offline journal written to the database exactly once.
#include "AnlikGoruntu.h"
#include "CevrimdisiGunluk.h"
#include "DecisionFixture.h"
#include "VeritabaniKaynagi.h"
#include "core/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

#include <sys/stat.h>

using namespace GecisSorgulari;

namespace {

constexpr int Uretim = 10;
constexpr int Depo = 20;

// Rows as texts, so that the two sources compare whatever type a value came in.
QStringList metinler(const std::optional<GecisSatirlari>& r) {
    if (!r) return {QStringLiteral("<failed>")};
    QStringList l;
    for (const GecisSatiri& s : *r) {
        QStringList h;
        for (const QVariant& v : s) h << (v.isNull() ? QStringLiteral("NULL") : v.toString());
        l << h.join(QLatin1Char('|'));
    }
    return l;
}

// A site with something for every path: an anti-passback door (terminal 1 in, 2 out), a door
// with occupancy control (4 in, 5 out), a door with windows and limits (3), persons with full
// rights, windows, a special permission with a limit, ended employment, a card stored without its
// zeros, visitors with and without rights, passes from before.
class Offline : public DecisionFixture {
protected:
    void SetUp() override {
        DecisionFixture::SetUp();
        if (HasFatalFailure()) return;
        ayarlar.dolulukKontrol = true;
        ayarlar.izinsizleriKaydetMetni = QStringLiteral("1");
        const int turnike = kapiGrubu(QStringLiteral("Turnike"), 1);
        const int depo = kapiGrubu(QStringLiteral("Depo"));
        const int salon = kapiGrubu(QStringLiteral("Salon"), 0, 1);
        cihaz(1, turnike, 1);
        cihaz(2, turnike, 2);
        cihaz(3, depo, 1);
        cihaz(4, salon, 1);
        cihaz(5, salon, 2);
        ali = personel(QStringLiteral("004711"), QStringLiteral("Ali"), QStringLiteral("Yılmaz"), Uretim);
        ayse = personel(QStringLiteral("005000"), QStringLiteral("Ayşe"), QStringLiteral("Kaya"), Depo);
        mehmet = personel(QStringLiteral("006000"), QStringLiteral("Mehmet"), QStringLiteral("Demir"), Uretim,
                          QStringLiteral("2020-01-01"), QStringLiteral("2026-12-01"));
        zeynep = personel(QStringLiteral("7000"), QStringLiteral("Zeynep"), QStringLiteral("Ak"), 99);
        for (int no : {1, 2, 4, 5}) yetki(no, Uretim, 1, 0);
        const int mesai = profil(QStringLiteral("Mesai"));
        pencereId = pencere(mesai, QStringLiteral("08:00:00"), QStringLiteral("09:00:00"), 2);
        pencere(mesai, QStringLiteral("12:00:00"), QStringLiteral("13:00:00"), 0);
        yetki(3, Depo, 0, mesai, 1, 1, 0);
        yetki(3, Uretim, 0, mesai);
        ozelId = ozelIzin(zeynep, 3, QStringLiteral("2026-12-01"), QStringLiteral("2026-12-31"),
                          QStringLiteral("07:00:00"), QStringLiteral("18:00:00"), 2);
        ozelIzin(ayse, 1, QStringLiteral("2026-12-14"), QStringLiteral("2026-12-14"), QStringLiteral("10:00:00"),
                 QStringLiteral("11:00:00"), 0, 1, 0, 1);
        const int z1 = ziyaret(QStringLiteral("Deniz Şahin"), QStringLiteral("2026-12-14 07:00:00"));
        ziyaretKarti(QStringLiteral("800001"), z1);
        ziyaretYetkisi(z1, 1, QStringLiteral("07:00:00"), QStringLiteral("17:00:00"));
        const int z2 = ziyaret(QStringLiteral("Ece Tan"), QStringLiteral("2026-12-14 15:00:00"));
        ziyaretKarti(QStringLiteral("800002"), z2);
        ziyaretKarti(QStringLiteral("800003"), 0);
        oncekiGecisler();
    }
    // Passes from before the events: Ali came in yesterday, Zeynep used her permission once.
    void oncekiGecisler() {
        sql(QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, "
                           "GirisCikisDurum, GirisPlanTip, GirisPlanID) values (?, '2026-12-13', '17:00:00', 1, 1, 1, 1, 0, -1), "
                           "(?, '2026-12-10', '09:00:00', 1, 3, 2, 1, 1, ?)"),
            {ali, zeynep, ozelId});
        sql(QStringLiteral("update access_kapi_gruplari set DoluMu=0"));
    }
    void gecisleriSil() {
        for (const char* t : {"access_hareketler", "access_hareket_logs", "ziyaretci_hareket"})
            sql(QStringLiteral("truncate table %1").arg(QLatin1String(t)));
        oncekiGecisler();
    }
    // Rows written by the decisions (after the passes from before), without ids and keys.
    QStringList yazilanlar() {
        QStringList l;
        for (const char* t : {"access_hareketler", "access_hareket_logs", "ziyaretci_hareket"}) {
            QSqlQuery q = db().query();
            EXPECT_TRUE(db().exec(q, QStringLiteral("select * from %1 order by 1").arg(QLatin1String(t))));
            while (q.next()) {
                QStringList h{QString::fromLatin1(t)};
                for (int i = 1; i < q.record().count(); ++i)
                    if (q.record().fieldName(i).compare(QLatin1String("CevrimdisiNo"), Qt::CaseInsensitive) != 0 &&
                        q.record().fieldName(i).compare(QLatin1String("KararNo"), Qt::CaseInsensitive) != 0)
                        h << q.value(i).toString();
                l << h.join(QLatin1Char('|'));
            }
        }
        l << QStringLiteral("DoluMu %1").arg(sayi(QStringLiteral("select DoluMu from access_kapi_gruplari where KapiAdi='Salon'")));
        return l;
    }
    QString gunlukDosyasi() const { return QDir(ProgramFolder::path()).filePath(QStringLiteral("test.gunluk")); }

    int ali = 0, ayse = 0, mehmet = 0, zeynep = 0, pencereId = 0, ozelId = 0;
};

// --- every statement kind through both sources ----------------------------------------------------
struct TurVakasi {
    Tur tur;
    QVariantList binds;
    QString kolon;
};

TEST_F(Offline, EveryStatementKindAnswersTheSameFromBothSources) {
    const QString t = QStringLiteral("2026-12-14"), g = QStringLiteral("Departman");
    const auto s = [](const char* m) { return QString::fromLatin1(m); };
    const std::vector<TurVakasi> vakalar = {
        {Cihaz, {1}, {}}, {Cihaz, {5}, {}}, {Cihaz, {42}, {}},
        {CihazDoluluk, {4}, {}}, {CihazDoluluk, {3}, {}},
        {Personel, {s("004711")}, g}, {Personel, {s("4711")}, g}, {Personel, {s("006000")}, g},
        {Personel, {s("7000")}, g}, {Personel, {s("999999")}, g},
        {OzelIzin, {3, t, t, s("08:00:00"), s("08:00:00"), zeynep}, s("KartYetki")},
        {OzelIzin, {3, t, t, s("06:59:59"), s("06:59:59"), zeynep}, s("KartYetki")},
        {OzelIzin, {3, s("2027-01-01"), s("2027-01-01"), s("08:00:00"), s("08:00:00"), zeynep}, s("ParmakYetki")},
        {OzelIzin, {1, t, t, s("10:30:00"), s("10:30:00"), ayse}, s("KartYetki")},
        {OzelIzin, {1, t, t, s("10:30:00"), s("10:30:00"), ayse}, s("SifreYetki")},
        {OzelIzinSayi, {ozelId}, {}}, {OzelIzinSayi, {12345}, {}},
        {Yetki, {3, Depo, 3}, s("Pazartesi")}, {Yetki, {1, Uretim, 3}, s("Pazar")}, {Yetki, {1, Depo, 3}, s("Sali")},
        {Yetki, {1, Uretim, 4}, s("Sali")},
        {GunDetay, {1, s("08:30:00"), s("08:30:00")}, {}}, {GunDetay, {1, s("09:00:00"), s("09:00:00")}, {}},
        {GunDetay, {1, s("10:00:00"), s("10:00:00")}, {}},
        {PencereSayi, {t, 3, pencereId, ayse}, {}}, {PencereSayi, {s("2026-12-10"), 3, ozelId, zeynep}, {}},
        {AntiPassBack, {1, ali}, {}}, {AntiPassBack, {1, ayse}, {}}, {AntiPassBack, {2, zeynep}, {}},
        {Kart, {s("800001")}, {}}, {Kart, {s("800003")}, {}}, {Kart, {s("1")}, {}},
        {Ziyaret, {s("2026-12-14 08:00:00"), 1}, {}}, {Ziyaret, {s("2026-12-14 08:00:00"), 2}, {}},
        {Ziyaret, {s("2026-12-14 16:00:00"), 2}, {}},
        {ZiyaretYetki, {1, 1, s("08:00:00"), s("08:00:00")}, {}}, {ZiyaretYetki, {1, 1, s("18:00:00"), s("18:00:00")}, {}},
        {ZiyaretYetki, {1, 3, s("08:00:00"), s("08:00:00")}, {}},
    };
    AnlikGoruntu goruntu;
    QString hata;
    ASSERT_TRUE(goruntu.yukle(db(), g, true, &hata)) << hata.toStdString();
    VeritabaniKaynagi vt(db());
    QSet<int> turler;
    for (const TurVakasi& v : vakalar) {
        SCOPED_TRACE(metin(v.tur, v.kolon).toStdString());
        turler.insert(v.tur);
        const QStringList beklenen = metinler(vt.oku(v.tur, v.binds, v.kolon));
        EXPECT_NE(beklenen, QStringList{QStringLiteral("<failed>")});
        EXPECT_EQ(metinler(goruntu.oku(v.tur, v.binds, v.kolon)).join(QLatin1Char('\n')).toStdString(),
                  beklenen.join(QLatin1Char('\n')).toStdString());
    }
    EXPECT_EQ(turler.size(), int(HareketYaz)) << "every select kind has a case";

    // The disk form answers the same, and is its owner's only.
    const QString dosya = QDir(ProgramFolder::path()).filePath(QStringLiteral("test.goruntu"));
    ASSERT_TRUE(goruntu.kaydet(dosya, &hata)) << hata.toStdString();
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(dosya).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    AnlikGoruntu diskten;
    ASSERT_TRUE(diskten.oku(dosya, &hata)) << hata.toStdString();
    for (const TurVakasi& v : vakalar)
        EXPECT_EQ(metinler(diskten.oku(v.tur, v.binds, v.kolon)), metinler(goruntu.oku(v.tur, v.binds, v.kolon)));
}

// --- a day of events online and offline -------------------------------------------------------------
TEST_F(Offline, EventsDecideTheSameOnlineAndOfflineAndTheJournalWritesTheSameRows) {
    const std::vector<Olay> olaylar = {
        {"004711", 1, "2026-12-14 07:50:00"},            // anti-passback: in yesterday, in again
        {"004711", 2, "2026-12-14 07:51:00"},            // out
        {"004711", 1, "2026-12-14 07:52:00"},            // in again
        {"004711", 1, "2026-12-14 07:53:00"},            // anti-passback from an outage pass
        {"005000", 3, "2026-12-14 08:10:00"},            // window with two uses
        {"005000", 3, "2026-12-14 08:20:00"},
        {"005000", 3, "2026-12-14 08:30:00"},            // third use: no rights left
        {"005000", 3, "2026-12-14 09:30:00"},            // outside every window
        {"005000", 3, "2026-12-14 09:40:00", 0},         // password not allowed
        {"005000", 1, "2026-12-14 10:30:00"},            // special permission refuses the card
        {"005000", 1, "2026-12-14 10:31:00", 1},         // and allows the finger
        {"006000", 1, "2026-12-14 08:00:00"},            // employment ended
        {"7000", 3, "2026-12-14 08:00:00"},              // special permission: second of two uses
        {"007000", 3, "2026-12-14 08:05:00"},            // (zero-padded) third: refused
        {"004711", 4, "2026-12-14 12:00:00"},            // occupancy: in, the room is full now
        {"006000", 4, "2026-12-14 12:00:30"},
        {"004711", 5, "2026-12-14 12:01:00"},            // out: free again
        {"004711", 4, "2026-12-14 12:02:00"},
        {"800001", 1, "2026-12-14 08:00:00"},            // visitor with rights
        {"800001", 3, "2026-12-14 08:01:00"},            // visitor without rights here
        {"800002", 1, "2026-12-14 08:02:00"},            // visit not begun
        {"800003", 1, "2026-12-14 08:03:00"},            // card without a visit
        {"999999", 1, "2026-12-14 08:04:00"},            // unknown card
        {"?????", 1, "2026-12-14 08:05:00"},             // no number
    };
    auto calistir = [&](bool cevrimdisi, AnlikGoruntu* g) {
        yeniMotor();
        if (cevrimdisi) {
            motor().setCevrimdisiKaynak(g);
            motor().setBaglantiKopuk(true);
        }
        std::vector<GecisSonucu> sonuclar;
        for (const Olay& o : olaylar) sonuclar.push_back(karar(o));
        return sonuclar;
    };
    const std::vector<GecisSonucu> cevrimici = calistir(false, nullptr);
    const QStringList cevrimiciSatirlar = yazilanlar();

    gecisleriSil();
    AnlikGoruntu goruntu;
    QString hata;
    ASSERT_TRUE(goruntu.yukle(db(), QStringLiteral("Departman"), true, &hata)) << hata.toStdString();
    CevrimdisiGunluk gunluk(gunlukDosyasi());
    goruntu.setGunluk(&gunluk);
    const int sqlOnce = sayi(QStringLiteral("select count(*) from access_hareket_logs"));
    const std::vector<GecisSonucu> cevrimdisi = calistir(true, &goruntu);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareket_logs")), sqlOnce) << "nothing reached the database";

    ASSERT_EQ(cevrimici.size(), cevrimdisi.size());
    int izinli = 0;
    for (size_t i = 0; i < olaylar.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("event %1: %2 at %3").arg(i).arg(QLatin1String(olaylar[i].kart)).arg(olaylar[i].cihaz).toStdString());
        const GecisSonucu &a = cevrimici[i], &b = cevrimdisi[i];
        EXPECT_EQ(b.kod, a.kod);
        EXPECT_EQ(b.izinli, a.izinli);
        EXPECT_EQ(b.planTip, a.planTip);
        EXPECT_EQ(b.planId, a.planId);
        EXPECT_EQ(b.personelId, a.personelId);
        EXPECT_EQ(b.ziyaretId, a.ziyaretId);
        EXPECT_EQ(b.yon, a.yon);
        EXPECT_EQ(b.kapiGrupId, a.kapiGrupId);
        EXPECT_EQ(b.kartNo, a.kartNo);
        EXPECT_EQ(b.isim, a.isim);
        EXPECT_EQ(b.ekranSatirlari, a.ekranSatirlari);
        EXPECT_FALSE(a.cevrimdisi);
        EXPECT_TRUE(b.cevrimdisi);
        izinli += a.izinli;
    }
    // The table covers both answers of each rule.
    EXPECT_GT(izinli, 6);
    EXPECT_LT(izinli, int(olaylar.size()) - 8);

    // The journal, written twice (a replay killed after its rows, before it emptied the file):
    // the same rows as online, once.
    const QString kopya = gunlukDosyasi() + QStringLiteral(".kopya");
    ASSERT_TRUE(QFile::copy(gunlukDosyasi(), kopya));
    EXPECT_EQ(gunluk.kayitlar().size(), int(olaylar.size()));
    const CevrimdisiGunluk::Aktarim a = gunluk.aktar(db());
    ASSERT_TRUE(a.ok) << a.hata.toStdString();
    EXPECT_EQ(a.atlanan, 0);
    EXPECT_TRUE(gunluk.kayitlar().isEmpty());
    EXPECT_EQ(yazilanlar(), cevrimiciSatirlar);

    ASSERT_TRUE(QFile::remove(gunlukDosyasi()));
    ASSERT_TRUE(QFile::copy(kopya, gunlukDosyasi()));
    CevrimdisiGunluk yeniden(gunlukDosyasi());
    const CevrimdisiGunluk::Aktarim b = yeniden.aktar(db());
    ASSERT_TRUE(b.ok) << b.hata.toStdString();
    EXPECT_EQ(b.yazilan, 0);
    EXPECT_EQ(b.atlanan, a.yazilan);
    EXPECT_EQ(yazilanlar(), cevrimiciSatirlar) << "nothing doubled";
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareket_logs where CevrimdisiNo is not null")),
              int(olaylar.size()))
        << "every offline row carries its key";
}

// --- the snapshot file ------------------------------------------------------------------------------
// A snapshot file changed in any one byte, cut short or lengthened is refused as damaged, never
// used; the intact file is read back.
TEST_F(Offline, ADamagedSnapshotFileIsRefused) {
    AnlikGoruntu goruntu;
    QString hata;
    ASSERT_TRUE(goruntu.yukle(db(), QStringLiteral("Departman"), true, &hata)) << hata.toStdString();
    const QString dosya = QDir(ProgramFolder::path()).filePath(QStringLiteral("test.goruntu"));
    ASSERT_TRUE(goruntu.kaydet(dosya, &hata)) << hata.toStdString();
    QFile f(dosya);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray saglam = f.readAll();
    f.close();
    EXPECT_TRUE(QDir(ProgramFolder::path()).entryList({QStringLiteral("test.goruntu.*")}, QDir::Files).isEmpty())
        << "no temporary file is left";

    auto dene = [&](const QByteArray& veri) {
        QFile yaz(dosya);
        EXPECT_TRUE(yaz.open(QIODevice::WriteOnly | QIODevice::Truncate) && yaz.write(veri) == veri.size());
        yaz.close();
        AnlikGoruntu g;
        bool bozuk = false;
        hata.clear();
        const bool ok = g.oku(dosya, &hata, &bozuk);
        if (!ok) {
            EXPECT_TRUE(bozuk);
            EXPECT_TRUE(hata.contains(QStringLiteral("anlık görüntü bozuk"))) << hata.toStdString();
            EXPECT_TRUE(g.bos());
        }
        return ok;
    };
    EXPECT_TRUE(dene(saglam));
    EXPECT_TRUE(AnlikGoruntu::dosyayaYaz(dosya, saglam, &hata)) << hata.toStdString();
    EXPECT_TRUE(QDir(ProgramFolder::path()).entryList({QStringLiteral("test.goruntu.*")}, QDir::Files).isEmpty());
    int kabul = 0;
    for (qsizetype i = 0; i < saglam.size(); i += 5) {
        QByteArray v = saglam;
        v[i] = char(v[i] ^ 0x04);
        kabul += dene(v);
    }
    EXPECT_EQ(kabul, 0) << "a snapshot with one byte changed was used";
    EXPECT_FALSE(dene(saglam.left(saglam.size() / 2)));
    EXPECT_FALSE(dene(saglam + '\0'));
    EXPECT_FALSE(dene(QByteArray()));
    bool bozuk = true;
    AnlikGoruntu yok;
    EXPECT_FALSE(yok.oku(dosya + QStringLiteral(".yok"), &hata, &bozuk));
    EXPECT_FALSE(bozuk) << "a missing file is not a damaged one";
}

// --- the journal file ------------------------------------------------------------------------------
TEST_F(Offline, JournalKeepsWhatWasFlushedAndDropsARecordCutShort) {
    QString hata;
    {
        CevrimdisiGunluk g(gunlukDosyasi());
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(g.ekle({{int(LogYaz), {QStringLiteral("00%1").arg(i), QStringLiteral("A"), QStringLiteral("2026-12-14"),
                                                QStringLiteral("08:00:00"), 1, 1, 1, 1, 1, 2}}}));
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(gunlukDosyasi()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // A crash in the middle of the fourth record.
    {
        QFile f(gunlukDosyasi());
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(QByteArray("\x40\x00\x00\x00\x12\x34partial", 13));
    }
    CevrimdisiGunluk g(gunlukDosyasi());
    EXPECT_EQ(g.kayitlar().size(), 3);
    // The next record goes after the last complete one and is read back.
    ASSERT_TRUE(g.ekle({{int(KartsizLogYaz), {QStringLiteral("?????"), QStringLiteral("B"), QStringLiteral("2026-12-14"),
                                              QStringLiteral("08:00:01"), 1, 5}}}));
    EXPECT_EQ(g.kayitlar().size(), 4);
    const CevrimdisiGunluk::Aktarim a = g.aktar(db());
    ASSERT_TRUE(a.ok) << a.hata.toStdString();
    EXPECT_EQ(a.yazilan, 4);
    EXPECT_EQ(logSayisi(), 4);
}

// A record damaged in the middle of the journal (not a write cut short at its end): the records
// before it are written, and the whole journal is kept beside it for the ones after, never dropped.
TEST_F(Offline, AJournalDamagedInTheMiddleIsKeptWhole) {
    const auto logKaydi = [](int i) {
        return CevrimdisiGunluk::Kayit{{int(LogYaz), {QStringLiteral("00%1").arg(i), QStringLiteral("A"), QStringLiteral("2026-12-14"),
                                                      QStringLiteral("08:00:00"), 1, 1, 1, 1, 1, 2}}};
    };
    for (bool ekleyerekAc : {false, true}) {
        SCOPED_TRACE(ekleyerekAc ? "opened to append" : "written to the database");
        sql(QStringLiteral("truncate table access_hareket_logs"));
        for (const QString& f : QDir(ProgramFolder::path()).entryList({QStringLiteral("test.gunluk*")}, QDir::Files))
            QFile::remove(QDir(ProgramFolder::path()).filePath(f));
        {
            CevrimdisiGunluk g(gunlukDosyasi());
            for (int i = 0; i < 3; ++i) ASSERT_TRUE(g.ekle(logKaydi(i)));
        }
        QByteArray veri;
        {
            QFile f(gunlukDosyasi());
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            veri = f.readAll();
            const qsizetype kayitBoyu = (veri.size() - 20) / 3;   // after the header of 4 + 16 bytes
            const qsizetype yer = 20 + kayitBoyu + kayitBoyu / 2;  // inside the second record
            veri[yer] = char(veri[yer] ^ 0x10);
            ASSERT_TRUE(f.seek(0));
            ASSERT_EQ(f.write(veri), veri.size());
        }
        CevrimdisiGunluk g(gunlukDosyasi());
        QStringList uyarilar;
        g.setUyar([&](const QString& m) { uyarilar << m; });
        if (ekleyerekAc) ASSERT_TRUE(g.ekle(logKaydi(3)));
        const CevrimdisiGunluk::Aktarim a = g.aktar(db());
        ASSERT_TRUE(a.ok) << a.hata.toStdString();
        EXPECT_EQ(logSayisi(), ekleyerekAc ? 2 : 1);
        if (!a.uyari.isEmpty()) uyarilar << a.uyari;
        ASSERT_EQ(uyarilar.size(), 1);
        EXPECT_TRUE(uyarilar[0].contains(QStringLiteral("bozuk"))) << uyarilar[0].toStdString();
        const QStringList kopyalar = QDir(ProgramFolder::path()).entryList({QStringLiteral("test.gunluk.bozuk-*")}, QDir::Files);
        ASSERT_EQ(kopyalar.size(), 1);
        EXPECT_TRUE(uyarilar[0].contains(kopyalar[0]));
        QFile kopya(QDir(ProgramFolder::path()).filePath(kopyalar[0]));
        ASSERT_TRUE(kopya.open(QIODevice::ReadOnly));
        EXPECT_EQ(kopya.readAll(), veri) << "the damaged journal is kept as it was";
    }
}

// --- passes read beside the decisions -----------------------------------------------------------------
// The new passes are read on a connection of their own and taken into whichever snapshot is in use
// when the read comes back: counted once, also by a newer full load that holds them already.
TEST_F(Offline, PassesReadBesideTheDecisionsCountOnceInOldAndNewSnapshots) {
    AnlikGoruntu eski;
    QString hata;
    ASSERT_TRUE(eski.yukle(db(), QStringLiteral("Departman"), true, &hata)) << hata.toStdString();
    ASSERT_TRUE(karar({"005000", 3, "2026-12-14 08:10:00"}).izinli);   // online: the first of two uses
    QList<QVariantList> satirlar;
    ASSERT_TRUE(AnlikGoruntu::yeniHareketleriOku(db(), eski.sonHareketId(), &satirlar, &hata)) << hata.toStdString();
    ASSERT_EQ(satirlar.size(), 1);
    AnlikGoruntu yeni;   // a full load that ended before the read came back
    ASSERT_TRUE(yeni.yukle(db(), QStringLiteral("Departman"), true, &hata)) << hata.toStdString();

    for (AnlikGoruntu* g : {&eski, &yeni}) {
        SCOPED_TRACE(g == &eski ? "the snapshot the read started from" : "a newer full load");
        g->hareketleriEkle(satirlar, QDateTime::currentDateTime());
        yeniMotor();
        motor().setCevrimdisiKaynak(g);
        motor().setBaglantiKopuk(true);
        EXPECT_TRUE(karar({"005000", 3, "2026-12-14 08:20:00"}).izinli) << "the second use";
        EXPECT_FALSE(karar({"005000", 3, "2026-12-14 08:30:00"}).izinli) << "no third use";
    }
}

// --- the limits of a snapshot ------------------------------------------------------------------------
TEST_F(Offline, WithoutAUsableSnapshotTheDoorStaysClosedAsBefore) {
    AnlikGoruntu goruntu;
    QString hata;
    ASSERT_TRUE(goruntu.yukle(db(), QStringLiteral("Departman"), true, &hata)) << hata.toStdString();
    bool hazir = false;
    motor().setCevrimdisiKaynak(&goruntu, [&] { return hazir; });
    motor().setBaglantiKopuk(true);
    GecisSonucu s = karar({"004711", 2, "2026-12-14 08:00:00"});
    EXPECT_FALSE(s.izinli);
    EXPECT_FALSE(s.cevrimdisi);
    hazir = true;
    s = karar({"004711", 2, "2026-12-14 08:01:00"});
    EXPECT_TRUE(s.izinli);
    EXPECT_TRUE(s.cevrimdisi);
}

// A decision made on the database whose writes the lost server cut off: its door opens, it goes
// to the journal under its key, and the replay writes only what the server did not keep.
TEST_F(Offline, ADecisionCutOffWhileWritingIsJournaledAndWrittenOnce) {
    AnlikGoruntu goruntu;
    QString hata;
    ASSERT_TRUE(goruntu.yukle(db(), QStringLiteral("Departman"), true, &hata)) << hata.toStdString();
    CevrimdisiGunluk gunluk(gunlukDosyasi());
    goruntu.setGunluk(&gunluk);
    motor().setCevrimdisiKaynak(&goruntu);
    const int gecisler = hareketSayisi();
    GecisSonucu s;
    const bool innodb = logYazarkenKopar([&] { s = karar({"004711", 2, "2026-12-14 08:00:00"}); });
    EXPECT_TRUE(s.izinli);
    EXPECT_FALSE(s.cevrimdisi) << "decided on the database";
    EXPECT_EQ(motor().bekleyenYaziSayisi(), 0);
    EXPECT_EQ(gunluk.kayitlar().size(), 1);

    const CevrimdisiGunluk::Aktarim a = gunluk.aktar(db());
    ASSERT_TRUE(a.ok) << a.hata.toStdString();
    EXPECT_EQ(a.atlanan, innodb ? 0 : 1) << "the pass the server kept";
    EXPECT_EQ(hareketSayisi(), gecisler + 1);
    EXPECT_EQ(logSayisi(), 1);
    EXPECT_EQ(sayi(QStringLiteral("select count(*) from access_hareketler h join access_hareket_logs l "
                                  "on l.KararNo=h.KararNo")),
              1);
}

} // namespace
