/*
 * Exercises the settings file layer in a fresh temporary folder per test. AyarDosyasi reads typed
 * values through the Ayar table of entries and creates only the keys marked to be created; the
 * helpers built on it read the database section, the exit codes and the flags. The cases check
 * that defaults come back for missing, bad or junk content, that existing bytes stay when keys are
 * appended, and that section and key names match across case and spelling. They also check that
 * files holding a password end up owner-only, and that ayarDosyasiDurumu and ProgramFolder name
 * problems in Turkish messages.
 */
#include "core/Ayarlar.h"
#include "IniTestFiles.h"

#include <QDir>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Each test gets its own QTemporaryDir, removed with the fixture, so the settings file starts out
// absent.
class AyarlarTest : public ::testing::Test {
protected:
    QString yol() const { return dir.filePath(QStringLiteral("Ayarlar.ini")); }
    QTemporaryDir dir;
};

// The value an entry yields through the typed reader, as text.
QString okunan(AyarDosyasi& d, const AyarTanimi& a) {
    // Sayi and Mantik go through their typed readers and are turned back into text so the result
    // compares with varsayilanMetin; Metin breaks out of the switch to the text reader below.
    switch (a.tip) {
    case AyarTipi::Sayi:
        return QString::number(d.sayi(a));
    case AyarTipi::Mantik:
        return d.mantik(a) ? QStringLiteral("1") : QStringLiteral("0");
    case AyarTipi::Metin:
        break;
    }
    return d.metin(a);
}
} // namespace

// For each entry the file is removed first, so the read starts from nothing. A read must create
// the file only when the entry is marked olustur, and then the file holds exactly that one section
// and key with CRLF line ends.
TEST_F(AyarlarTest, EveryKeyYieldsItsDefaultAndOnlyCreatedKeysAreWritten) {
    ASSERT_FALSE(Ayar::tumu().isEmpty());
    for (const AyarTanimi* a : Ayar::tumu()) {
        QFile::remove(yol());
        AyarDosyasi d(yol());
        EXPECT_EQ(okunan(d, *a), a->varsayilanMetin()) << a->bolum << "/" << a->anahtar;
        EXPECT_EQ(QFile::exists(yol()), a->olustur) << a->bolum << "/" << a->anahtar;
        if (a->olustur) {
            EXPECT_EQ(okuBaytlar(yol()),
                      QByteArray("[") + a->bolum + "]\r\n" + a->anahtar + "=" + a->varsayilan + "\r\n");
        }
    }
}

// Checks the entry table itself: numeric and boolean defaults parse as integers, a boolean default
// is exactly 0 or 1, and no two entries share section, folded key name and using program.
TEST_F(AyarlarTest, TheTableIsConsistent) {
    QSet<QString> seen;
    for (const AyarTanimi* a : Ayar::tumu()) {
        bool ok = true;
        // ok stays true for Metin entries, which have no numeric form to check.
        if (a->tip != AyarTipi::Metin) a->varsayilanMetin().toInt(&ok);
        EXPECT_TRUE(ok) << a->anahtar;
        if (a->tip == AyarTipi::Mantik) {
            EXPECT_TRUE(QByteArray(a->varsayilan) == "0" || QByteArray(a->varsayilan) == "1") << a->anahtar;
        }
        // A section/key appears twice only where two programs read one key with their own default.
        const QString id =
            a->bolumAdi() + QLatin1Char('/') + IniFile::foldName(a->anahtarAdi()) + a->kullanan;
        EXPECT_FALSE(seen.contains(id)) << a->anahtar;
        seen.insert(id);
    }
    // The three password keys are spelled differently but must share one default.
    EXPECT_EQ(Ayar::PassWord.varsayilanMetin(), QStringLiteral("147"));
    EXPECT_EQ(Ayar::password.varsayilanMetin(), Ayar::PassWord.varsayilanMetin());
    EXPECT_EQ(Ayar::Parola.varsayilanMetin(), Ayar::PassWord.varsayilanMetin());
}

// Warden and Gatekeeper read the same section with different database defaults.
TEST_F(AyarlarTest, DatabaseSectionAsEachProgramReadsIt) {
    AyarDosyasi d(yol());
    const DbParams w = wardenDbParams(d);
    EXPECT_EQ(w.host, QStringLiteral("localhost"));
    EXPECT_EQ(w.user, QStringLiteral("root"));
    EXPECT_EQ(w.database, QStringLiteral("access"));
    EXPECT_EQ(w.password, QStringLiteral("147"));
    EXPECT_EQ(w.port, 3306);
    EXPECT_EQ(gatekeeperDbParams(d).database, QStringLiteral("personel"));
    // None of the database keys is created on read, so no file exists after these reads.
    EXPECT_FALSE(QFile::exists(yol()));

    // Warden's dialog writes Port; Gatekeeper reads port. The file holds a password: owner only.
    DbParams yeni{QStringLiteral("10.0.0.5"), QStringLiteral("pdks"), QStringLiteral("gizli'parola"),
                  QStringLiteral("site_db"), 3307};
    ASSERT_TRUE(wardenDbParamsYaz(d, yeni));
    EXPECT_TRUE(okuBaytlar(yol()).contains("\r\nPort=3307\r\n"));
    EXPECT_EQ(dosyaKipi(yol()), 0600);
    const DbParams g = gatekeeperDbParams(d);
    EXPECT_EQ(g.port, 3307);
    // A quote inside the password comes back unchanged through the file.
    EXPECT_EQ(g.password, QStringLiteral("gizli'parola"));
    EXPECT_EQ(g.host, QStringLiteral("10.0.0.5"));
    EXPECT_EQ(g.user, QStringLiteral("pdks"));
    EXPECT_EQ(g.database, QStringLiteral("site_db"));

    // A Gatekeeper-written "port" is what Warden reads too, and a bad value is the default.
    ASSERT_TRUE(yazBaytlar(yol(), "[database]\nport=3399\nPASSWORD=x\n"));
    // Section and key names match regardless of case: the file's [database] and port are found by
    // the reader that writes Port.
    EXPECT_EQ(wardenDbParams(d).port, 3399);
    EXPECT_EQ(wardenDbParams(d).password, QStringLiteral("x"));
    // 33o6 holds a letter o in place of a digit, so the port does not parse and the default 3306
    // is used; the capitalised section name is matched as well.
    ASSERT_TRUE(yazBaytlar(yol(), "[Database]\nPort=33o6\n"));
    EXPECT_EQ(wardenDbParams(d).port, 3306);
}

// Only the exact text 1 turns the flag on. Other spellings of true, a leading zero, a space, other
// numbers, and an empty or missing key all read as off; the key name itself matches in any case.
TEST_F(AyarlarTest, IzinsizleriKaydetOnlyForExactlyOne) {
    const struct {
        const char* line;
        bool expected;
    } cases[] = {
        {"Izinsizleri_Kaydet=1", true},     {"izinsizleri_kaydet=1", true},
        {"Izinsizleri_Kaydet=true", false}, {"Izinsizleri_Kaydet=01", false},
        {"Izinsizleri_Kaydet= 1", false},   {"Izinsizleri_Kaydet=2", false},
        {"Izinsizleri_Kaydet=", false},     {"", false},
    };
    AyarDosyasi d(yol());
    for (const auto& c : cases) {
        // d is reused across cases, so each read must pick up the file rewritten just before it.
        ASSERT_TRUE(yazBaytlar(yol(), QByteArray("[RovereZavidad]\r\n") + c.line + "\r\n"));
        EXPECT_EQ(izinsizleriKaydet(d), c.expected) << c.line;
    }
}

// CikislarCoz takes up to three comma-separated codes, trimmed of spaces, and ignores any past the
// third. A position that is missing, empty, negative, not an integer or out of int range keeps its
// default from 1,3,5, while zero is accepted. For example, "-2,0," gives 1, 0, 5.
TEST_F(AyarlarTest, CikislarKeepsTheDefaultWhereAValueIsBad) {
    const struct {
        const char* text;
        std::array<int, 3> codes;
    } cases[] = {
        {"1,3,5", {1, 3, 5}},   {"7,8,9,10", {7, 8, 9}}, {"x,4", {1, 4, 5}},
        {"", {1, 3, 5}},        {"9", {9, 3, 5}},        {"-2,0,", {1, 0, 5}},
        {" 4 , 6 ", {4, 6, 5}}, {"2,,3", {2, 3, 3}},     {"1.5,a,99999999999", {1, 3, 5}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CikislarCoz(QString::fromUtf8(c.text)), c.codes) << c.text;

    // Without a file the defaults come back; a written list of four codes is cut to three when
    // read.
    AyarDosyasi d(yol());
    EXPECT_EQ(cikislar(d), (std::array<int, 3>{1, 3, 5}));
    ASSERT_TRUE(d.yaz(Ayar::Cikislar, QStringLiteral("7,8,9,10")));
    EXPECT_EQ(cikislar(d), (std::array<int, 3>{7, 8, 9}));
}

// The section is found although the file spells it AYARLAR, and the comment and the unreadable
// line are kept.
TEST_F(AyarlarTest, ReadOrCreateAddsOnlyMissingKeys) {
    const QByteArray before(
        "; site settings\r\n[AYARLAR]\r\nTransferCihazTip=5\r\nAktarimFormat=abc\r\n\x01\x02\xFF\r\n");
    ASSERT_TRUE(yazBaytlar(yol(), before));
    AyarDosyasi d(yol());
    EXPECT_EQ(d.sayi(Ayar::TransferCihazTip), 5);
    EXPECT_EQ(d.sayi(Ayar::AktarimFormat), 1); // present but unparsable: default, not rewritten
    // Reading keys that are present rewrites nothing, so the file is byte for byte as before.
    EXPECT_EQ(okuBaytlar(yol()), before);
    // Transfer and YedeklemeSaati are missing but marked to be created, so each read appends its
    // key with its default at the end of the file, in the order they are read.
    EXPECT_TRUE(d.mantik(Ayar::Transfer) == false);
    EXPECT_EQ(d.metin(Ayar::YedeklemeSaati), QStringLiteral("10:00"));
    EXPECT_EQ(okuBaytlar(yol()),
              QByteArray("; site settings\r\n[AYARLAR]\r\nTransferCihazTip=5\r\nAktarimFormat=abc\r\n"
                         "\x01\x02\xFF\r\nTransfer=0\r\nYedeklemeSaati=10:00\r\n"));
    // Keys that are not created stay absent.
    EXPECT_EQ(d.metin(Ayar::SonYedeklemeTarihi), QStringLiteral("01.01.2000"));
    EXPECT_FALSE(d.ini().hasKey(QStringLiteral("Ayarlar"), QStringLiteral("SonYedeklemeTarihi")));
}

// The two entries share one key name in different sections. Writing one leaves the other at its
// default of 6, and reading the other in between does not disturb the first.
TEST_F(AyarlarTest, SameKeyNameInTwoSections) {
    AyarDosyasi d(yol());
    ASSERT_TRUE(d.yaz(Ayar::Rovere_KartNoUzunluk, 8));
    EXPECT_EQ(d.sayi(Ayar::Rovere_KartNoUzunluk), 8);
    EXPECT_EQ(d.sayi(Ayar::Ayarlar_KartNoUzunluk), 6);
    EXPECT_EQ(d.sayi(Ayar::Rovere_KartNoUzunluk), 8);
}

TEST_F(AyarlarTest, TypedWritesAndTurkishKeys) {
    AyarDosyasi d(yol());
    ASSERT_TRUE(d.yaz(Ayar::ParolaHatirla, true));
    ASSERT_TRUE(d.yaz(Ayar::Kullanici, QStringLiteral("Işıl")));
    ASSERT_TRUE(d.yaz(Ayar::TabloTazele, false));
    ASSERT_TRUE(d.yaz(Ayar::FormGenislik, 1024));
    EXPECT_TRUE(d.mantik(Ayar::ParolaHatirla));
    EXPECT_EQ(d.metin(Ayar::Kullanici), QStringLiteral("Işıl"));
    EXPECT_FALSE(d.mantik(Ayar::TabloTazele));
    EXPECT_EQ(d.sayi(Ayar::FormGenislik), 1024);
    const QByteArray bytes = okuBaytlar(yol());
    // The first write creates the Database section. Keys and values follow in write order with
    // CRLF line ends, and each Turkish letter is stored as one code page byte.
    EXPECT_TRUE(bytes.startsWith("[Database]\r\nParolaHat\xFDrla=1\r\nKullan\xFD"
                                 "c\xFD=I\xFE\xFDl\r\n"));
    // A Windows-written file with the other spelling of the same names is read alike.
    ASSERT_TRUE(yazBaytlar(
        yol(), "[DATABASE]\r\nKULLANICI=x\r\nPAROLAHATIRLA=0\r\n[rovereZavidad]\r\nTabloTazele=1\r\n"));
    EXPECT_EQ(d.metin(Ayar::Kullanici), QStringLiteral("x"));
    EXPECT_FALSE(d.mantik(Ayar::ParolaHatirla));
    EXPECT_TRUE(d.mantik(Ayar::TabloTazele));
}

TEST_F(AyarlarTest, KayitDosyasiDefaultsToTheProgramFolderAndIsWrittenBack) {
    AyarDosyasi d(yol());
    // The expected default path lies in the temporary folder that holds the settings file.
    const QString beklenen = dir.path() + QStringLiteral("/Hareketler.txt");
    EXPECT_EQ(kayitDosyasi(d), beklenen);
    EXPECT_EQ(d.metin(Ayar::KayitDosyasi), beklenen);
    ASSERT_TRUE(d.yaz(Ayar::KayitDosyasi, QStringLiteral("/data/Kayıt.txt")));
    EXPECT_EQ(kayitDosyasi(d), QStringLiteral("/data/Kayıt.txt"));
}

// The bytes from copBaytlar give a file with no usable lines. Every read gives its default, the
// created key and the later write are appended, and the original bytes stay at the front
// untouched.
TEST_F(AyarlarTest, GarbageFileGivesDefaultsAndKeepsItsBytes) {
    const QByteArray garbage = copBaytlar(32 * 1024);
    ASSERT_TRUE(yazBaytlar(yol(), garbage));
    AyarDosyasi d(yol());
    EXPECT_EQ(wardenDbParams(d).port, 3306);
    EXPECT_EQ(d.sayi(Ayar::HareketSilLimit), 500);
    EXPECT_EQ(d.sayi(Ayar::TransferCihazTip), 2); // created
    ASSERT_TRUE(d.yaz(Ayar::OtoLogin, true));
    EXPECT_TRUE(d.mantik(Ayar::OtoLogin));
    EXPECT_EQ(okuBaytlar(yol()).left(garbage.size()), garbage);
}

// Writing any of the three password keys leaves the file at 0600, both when the write creates the
// file and when it finds the file readable by others.
TEST_F(AyarlarTest, SecretsAreWrittenOnlyIntoOwnerOnlyFiles) {
    for (const AyarTanimi* gizli : {&Ayar::Parola, &Ayar::PassWord, &Ayar::password}) {
        QFile::remove(yol());
        AyarDosyasi d(yol());
        ASSERT_TRUE(d.yaz(*gizli, QStringLiteral("s3cret")));
        EXPECT_EQ(dosyaKipi(yol()), 0600) << gizli->anahtar;

        // The file is rewritten at 0644 with another key in it, so the second write must tighten
        // the mode and keep HostName.
        ASSERT_TRUE(yazBaytlar(yol(), "[Database]\r\nHostName=h\r\n"));
        ASSERT_EQ(::chmod(QFile::encodeName(yol()).constData(), 0644), 0);
        ASSERT_TRUE(d.yaz(*gizli, QStringLiteral("s3cret")));
        EXPECT_EQ(dosyaKipi(yol()), 0600) << gizli->anahtar;
        EXPECT_EQ(d.metin(*gizli), QStringLiteral("s3cret"));
        EXPECT_EQ(d.metin(Ayar::HostName), QStringLiteral("h"));
    }
    // Other keys leave the permissions alone.
    ASSERT_EQ(::chmod(QFile::encodeName(yol()).constData(), 0644), 0);
    AyarDosyasi d(yol());
    ASSERT_TRUE(d.yaz(Ayar::HostName, QStringLiteral("h2")));
    EXPECT_EQ(dosyaKipi(yol()), 0644);

    // A directory in the file's place is left as it is.
    const QString dizin = dir.filePath(QStringLiteral("Dizin.ini"));
    ASSERT_TRUE(QDir().mkpath(dizin));
    const int once = dosyaKipi(dizin);
    // Over a directory the write fails, the read falls back to the entry's default, and the
    // directory's mode stays unchanged.
    AyarDosyasi bozuk(dizin);
    EXPECT_FALSE(bozuk.yaz(Ayar::Parola, QStringLiteral("s3cret")));
    EXPECT_EQ(bozuk.metin(Ayar::Parola), QStringLiteral("147"));
    EXPECT_EQ(dosyaKipi(dizin), once);
}

// ayarDosyasiDurumu puts a fatal problem in hata, always together with the file path, and lesser
// problems in uyarilar. Each case expects at most one of the two, matched by a Turkish fragment.
TEST_F(AyarlarTest, WhatIsWrongWithAFileIsNamed) {
    struct Case {
        const char* name;
        QByteArray bytes;       // written as the file (unless a folder)
        bool folder;
        const char* error;      // part of the error, "" for none
        const char* warning;    // part of a warning, "" for none
        int mode;
    };
    const Case cases[] = {
        {"usable", "[Database]\r\nHostName=h\r\nPassWord=x\r\n", false, "", "", 0600},
        {"secret readable by others", "[Database]\r\nPassWord=x\r\n", false, "", "chmod 600", 0644},
        {"no secret, readable by others", "[Database]\r\nHostName=h\r\n", false, "", "", 0644},
        {"an empty secret, readable", "[Database]\r\nParola=\r\n", false, "", "", 0644},
        {"a stray line", "[Ayarlar]\r\nbozuk satır\r\nTransfer=1\r\n; yorum\r\n", false, "", "2. satır", 0600},
        {"binary", copBaytlar(4096) + QByteArray(1, '\0'), false, "ikili veri", "", 0600},
        {"saved as UTF-16", QByteArray("\xFF\xFE[\0A\0]\0", 8), false, "UTF-16", "", 0600},
        {"no profile line", "bu bir\nayar dosyası değil\n", false, "hiçbir satırı", "", 0600},
        {"a folder", {}, true, "bir klasör", "", 0700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both a folder and a file left by the previous case are cleared, so this case starts from
        // nothing.
        QDir(yol()).removeRecursively();
        QFile::remove(yol());
        if (c.folder) ASSERT_TRUE(QDir().mkpath(yol()));
        else ASSERT_TRUE(yazBaytlar(yol(), c.bytes));
        // Each case sets its mode explicitly, because the password warning depends on whether
        // others can read the file.
        ASSERT_EQ(::chmod(QFile::encodeName(yol()).constData(), static_cast<mode_t>(c.mode)), 0);
        const AyarDosyasiDurumu d = ayarDosyasiDurumu(yol());
        if (*c.error) {
            EXPECT_TRUE(d.hata.contains(QString::fromUtf8(c.error))) << d.hata.toStdString();
            EXPECT_TRUE(d.hata.contains(yol())) << d.hata.toStdString();
        } else {
            EXPECT_TRUE(d.hata.isEmpty()) << d.hata.toStdString();
        }
        if (*c.warning) {
            ASSERT_EQ(d.uyarilar.size(), 1) << d.uyarilar.join(QLatin1Char('\n')).toStdString();
            EXPECT_TRUE(d.uyarilar[0].contains(QString::fromUtf8(c.warning))) << d.uyarilar[0].toStdString();
        } else {
            EXPECT_TRUE(d.uyarilar.isEmpty()) << d.uyarilar.join(QLatin1Char('\n')).toStdString();
        }
    }
    // Removes the folder left by the last case, so the file is simply missing.
    QDir(yol()).removeRecursively();
    EXPECT_TRUE(ayarDosyasiDurumu(yol()).sorunsuz());   // a missing file: every key has its default
}

// takeFromArguments accepts --dir followed by the folder or joined to it by an equals sign,
// including a path that does not exist yet. It rejects an existing file, a missing value or a
// following option, and on success removes --dir from the list.
TEST_F(AyarlarTest, DirMustNameAFolder) {
    ASSERT_TRUE(yazBaytlar(yol(), "[Ayarlar]\r\n"));
    // ProgramFolder holds one folder for the whole process, so the previous folder is saved here
    // and restored at the end for later tests.
    const QString onceki = ProgramFolder::path();
    struct Case {
        QStringList args;
        bool ok;
        const char* error;
    };
    const Case cases[] = {
        {{QStringLiteral("--dir"), dir.path(), QStringLiteral("x")}, true, ""},
        {{QStringLiteral("--dir=") + dir.path()}, true, ""},
        {{QStringLiteral("--dir"), dir.filePath(QStringLiteral("yeni"))}, true, ""},   // made later
        {{QStringLiteral("--dir"), yol()}, false, "bir klasör değil"},
        {{QStringLiteral("--dir")}, false, "bir klasör ister"},
        {{QStringLiteral("--dir"), QStringLiteral("--user")}, false, "bir klasör ister"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        QStringList args = c.args;
        EXPECT_EQ(ProgramFolder::takeFromArguments(args), c.ok);
        EXPECT_TRUE(ProgramFolder::error().contains(QString::fromUtf8(c.error))) << ProgramFolder::error().toStdString();
        if (c.ok) {
            EXPECT_FALSE(args.contains(QStringLiteral("--dir")));
        }
    }
    ProgramFolder::set(onceki);
}
