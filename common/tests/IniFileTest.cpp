#include "core/IniFile.h"
#include "IniTestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// A file as a Windows program leaves it: CRLF, Windows-1254 names and values, a comment,
// a line without "=", odd spacing.
const QByteArray kOrnek = QByteArray("[Database]\r\n"
                                     "HostName=db.example\r\n"
                                     "Kullan\xFD"
                                     "c\xFD=\xC7"
                                     "a\xF0r\xFD\r\n"
                                     "ParolaHat\xFDrla=1\r\n"
                                     "port=3307\r\n"
                                     "; Port=1\r\n"
                                     "no equals sign here\r\n"
                                     "  Bosluk  =  iki yan  \r\n"
                                     "Esit=a=b\r\n"
                                     "\r\n"
                                     "[rovereZAVIDAD]\r\n"
                                     "Izinli_sesi=4\r\n"
                                     "izinli_sesi=9\r\n"
                                     "\r\n");

// Each test gets its own QTemporaryDir, so files from one test never reach another.
class IniFileTest : public ::testing::Test {
protected:
    QString file(const char* name = "Ayarlar.ini") const { return dir.filePath(QString::fromLatin1(name)); }
    // EXPECT_TRUE is used because a fatal assertion cannot return from a function that returns a
    // value.
    QString ornek() {
        const QString p = file();
        EXPECT_TRUE(yazBaytlar(p, kOrnek));
        return p;
    }
    QTemporaryDir dir;
};
} // namespace

// For example, "PAROLAHATIRLA" finds "ParolaHatırla", and both "IZINLI_SESI" and "İzinli_sesi"
// find the first of the two Izinli_sesi lines.
TEST_F(IniFileTest, ReadsNamesWithoutCaseTheTurkishWay) {
    const IniFile ini(ornek());
    const struct {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"Database", "HostName", "db.example"},
        {"DATABASE", "hostname", "db.example"},
        {"database", "KULLANICI", "Çağrı"},
        {"Database", "Kullanıcı", "Çağrı"},
        {"Database", "kullanıcı", "Çağrı"},
        {"Database", "PAROLAHATIRLA", "1"},
        {"Database", "ParolaHatırla", "1"},
        {"Database", "Port", "3307"},
        {"Database", "Bosluk", "  iki yan  "}, // text as it stands
        {"Database", "Esit", "a=b"},
        {"RovereZavidad", "IZINLI_SESI", "4"}, // the first of two spellings wins
        {"RovereZavidad", "İzinli_sesi", "4"},
        {"Database", "; Port", "<def>"}, // comment line
        {"Database", "no equals sign here", "<def>"},
        {"Ayarlar", "HostName", "<def>"},
        {"Database", "Izinli_sesi", "<def>"}, // key of another section
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<def>")),
            QString::fromUtf8(c.expected))
            << c.section << "/" << c.key;
    // Sections come in file order with their spelling from the file, whatever case is used to ask
    // for them.
    EXPECT_EQ(ini.sections(), (QStringList{QStringLiteral("Database"), QStringLiteral("rovereZAVIDAD")}));
    // The two spellings of the key are listed once, spelled as the first line has it.
    EXPECT_EQ(ini.keys(QStringLiteral("ROVEREZAVIDAD")), QStringList{QStringLiteral("Izinli_sesi")});
}

TEST_F(IniFileTest, NumbersAndBooleansFallBackToTheDefaultWhenUnparsable) {
    const struct {
        const char* value;
        int asInt;  // default 77
        int asBool; // 1 true, 0 false, -1 the default
    } cases[] = {
        {"12", 12, 1},    {" 12 ", 12, 1},         {"-5", -5, 1},   {"0", 0, 0},
        {"1", 1, 1},      {"12abc", 77, -1},       {"", 77, -1},    {"true", 77, -1},
        {"0x10", 77, -1}, {"99999999999", 77, -1}, {"1.5", 77, -1},
    };
    // ini is made before the file exists and is never written through, yet every read must see w's
    // latest write.
    const IniFile ini(file());
    IniFile w(file());
    for (const auto& c : cases) {
        ASSERT_TRUE(w.writeString(QStringLiteral("S"), QStringLiteral("k"), QString::fromUtf8(c.value)));
        // Surrounding spaces are accepted, so " 12 " gives 12. Trailing letters, hex, decimals and
        // 99999999999, which is beyond int, give the default 77.
        EXPECT_EQ(ini.readInt(QStringLiteral("S"), QStringLiteral("k"), 77), c.asInt) << c.value;
        for (const bool def : {false, true}) {
            // An unparsable value is checked against both defaults, so a fallback cannot pass by
            // coincidence.
            const bool expected = c.asBool < 0 ? def : c.asBool == 1;
            // The section and key are asked for as "s" and "K", in different case from how they
            // were written.
            EXPECT_EQ(ini.readBool(QStringLiteral("s"), QStringLiteral("K"), def), expected) << c.value;
        }
    }
}

TEST_F(IniFileTest, WritingChangesOnlyTheLineOfTheKey) {
    const struct {
        const char* section;
        const char* key;
        const char* value;
        QByteArray expected;
    } cases[] = {
        // existing key: the name keeps its spelling, only the value changes
        {"DATABASE", "Port", "3308", QByteArray(kOrnek).replace("port=3307\r\n", "port=3308\r\n")},
        {"database", "KULLANICI", "Şule",
         QByteArray(kOrnek).replace("=\xC7"
                                    "a\xF0r\xFD\r\n",
                                    "=\xDEule\r\n")},
        // new key: after the last non-blank line of its section
        {"Database", "OtoLogin", "0",
         QByteArray(kOrnek).replace("Esit=a=b\r\n", "Esit=a=b\r\nOtoLogin=0\r\n")},
        // new section: at the end
        {"Ayarlar", "GirisSTR", "G", kOrnek + "[Ayarlar]\r\nGirisSTR=G\r\n"},
        // a value is one line
        {"RovereZavidad", "Cikislar", "1\r\n[x]\n2",
         QByteArray(kOrnek).replace("izinli_sesi=9\r\n", "izinli_sesi=9\r\nCikislar=1  [x] 2\r\n")},
    };
    // Every case starts again from a fresh copy of kOrnek, since ornek() overwrites the file.
    for (const auto& c : cases) {
        IniFile ini(ornek());
        ASSERT_TRUE(ini.writeString(QString::fromUtf8(c.section), QString::fromUtf8(c.key),
                                    QString::fromUtf8(c.value)));
        // The whole file is compared byte for byte, so any change outside the key's line fails.
        EXPECT_EQ(okuBaytlar(ini.path()), c.expected) << c.section << "/" << c.key;
        // CR and LF each become a space, so "1\r\n[x]\n2" reads back as "1  [x] 2" and cannot open
        // a new section.
        EXPECT_EQ(ini.readString(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QString()),
                  QString::fromUtf8(c.value)
                      .replace(QLatin1Char('\r'), QLatin1Char(' '))
                      .replace(QLatin1Char('\n'), QLatin1Char(' ')));
    }
}

// A new file gets CRLF, and an LF file stays LF. A file without a final newline keeps none when
// its last line is edited. A new section after such a line gets the newline, a blank line and then
// the section.
TEST_F(IniFileTest, LineEndingsOfTheFileAreFollowed) {
    const struct {
        QByteArray before;
        QByteArray after; // after writing [S] k=v
    } cases[] = {
        {"", "[S]\r\nk=v\r\n"},
        {"[S]\nk=1\n", "[S]\nk=v\n"},
        {"[S]\nk=1", "[S]\nk=v"},
        {"[A]\na=1", "[A]\na=1\n\n[S]\nk=v\n"},
        {"[A]\r\na=1", "[A]\r\na=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"[S]\r\nx=1\r\n[T]\r\ny=2\r\n", "[S]\r\nx=1\r\nk=v\r\n[T]\r\ny=2\r\n"},
    };
    for (const auto& c : cases) {
        const QString p = file();
        // Removing first makes the empty case start from no file at all, not from an empty one.
        QFile::remove(p);
        if (!c.before.isEmpty()) {
            ASSERT_TRUE(yazBaytlar(p, c.before));
        }
        ASSERT_TRUE(IniFile(p).writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("v")));
        EXPECT_EQ(okuBaytlar(p), c.after) << c.before.toStdString();
    }
}

TEST_F(IniFileTest, ReadingNeverCreatesTheFile) {
    const IniFile ini(file());
    EXPECT_EQ(ini.readString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    // With no file, no key exists and no sections are listed.
    EXPECT_FALSE(ini.hasKey(QStringLiteral("S"), QStringLiteral("k")));
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(IniFileTest, BadFilesGiveDefaultsAndKeepTheirBytes) {
    // The line is 100 KiB long, for reading past very long lines.
    const QByteArray longLine = QByteArray("Uzun=") + QByteArray(100 * 1024, 'x');
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"garbage", copBaytlar(64 * 1024)},
        {"nul bytes", QByteArray("[Data\0base]\r\nHost\0Name=x\r\n\0\0\0\r\n", 31)},
        {"100 kB line", QByteArray("[Database]\r\n") + longLine + "\r\nHostName=h\r\n"},
        {"no equals", QByteArray("[Database]\nHostName\nPort 3307\n=3308\n")},
        {"only a header", QByteArray("[Database")},
    };
    for (const auto& c : cases) {
        const QString p = file();
        ASSERT_TRUE(yazBaytlar(p, c.bytes));
        IniFile ini(p);
        // In no case is there a readable Port line, so the default 3306 comes back.
        EXPECT_EQ(ini.readInt(QStringLiteral("Database"), QStringLiteral("Port"), 3306), 3306) << c.name;
        ASSERT_TRUE(
            ini.writeString(QStringLiteral("Database"), QStringLiteral("Port"), QStringLiteral("3310")))
            << c.name;
        EXPECT_EQ(ini.readInt(QStringLiteral("Database"), QStringLiteral("Port"), 3306), 3310) << c.name;
        const QByteArray after = okuBaytlar(p);
        // Everything that was there is still there, in order; only lines were added.
        qsizetype from = 0;
        // Each original line, split at LF, must appear again at or after the place where the
        // previous one ended. This way nothing is dropped or reordered.
        for (const QByteArray& line : c.bytes.split('\n')) {
            const qsizetype at = after.indexOf(line, from);
            ASSERT_GE(at, 0) << c.name;
            from = at + line.size();
        }
        // Growth under 40 bytes leaves room for the Port line and perhaps a section header,
        // nothing more.
        EXPECT_LT(after.size() - c.bytes.size(), 40) << c.name;
    }
    // The file now holds the last case, "[Database" plus the written Port line, which has no
    // HostName.
    EXPECT_EQ(IniFile(file()).readString(QStringLiteral("Database"), QStringLiteral("HostName"),
                                         QStringLiteral("d")),
              QStringLiteral("d"));
}

TEST_F(IniFileTest, LongLineKeepsItsValue) {
    const QByteArray value(100 * 1024, 'y');
    const QString p = file();
    ASSERT_TRUE(yazBaytlar(p, "[S]\r\nk=" + value + "\r\n"));
    // toLatin1 turns the read text back into bytes to compare with the 100 KiB value.
    EXPECT_EQ(IniFile(p).readString(QStringLiteral("S"), QStringLiteral("k"), QString()).toLatin1(), value);
}

// The path is a directory. Reading gives the default, writing and removing report failure, and the
// directory is left in place.
TEST_F(IniFileTest, ADirectoryIsNoFile) {
    const QString p = file("Dizin.ini");
    ASSERT_TRUE(QDir().mkpath(p));
    IniFile ini(p);
    EXPECT_EQ(ini.readInt(QStringLiteral("S"), QStringLiteral("k"), 5), 5);
    EXPECT_FALSE(ini.writeString(QStringLiteral("S"), QStringLiteral("k"), QStringLiteral("1")));
    EXPECT_FALSE(ini.removeKey(QStringLiteral("S"), QStringLiteral("k")));
    EXPECT_TRUE(QFileInfo(p).isDir());
}

TEST_F(IniFileTest, RemoveKeyDeletesOnlyItsLine) {
    IniFile ini(ornek());
    ASSERT_TRUE(ini.removeKey(QStringLiteral("DATABASE"), QStringLiteral("PORT")));
    EXPECT_EQ(okuBaytlar(ini.path()), QByteArray(kOrnek).replace("port=3307\r\n", ""));
    // Removing a key that is not there still reports success.
    EXPECT_TRUE(ini.removeKey(QStringLiteral("Database"), QStringLiteral("Yok")));
}

// After restrictToOwner, writes keep mode 0600. After chmod to 0640, writes keep 0640, so the
// file's own mode is kept, not reset.
TEST_F(IniFileTest, WritingKeepsPermissionsAndRestrictToOwner) {
    IniFile ini(ornek());
    ASSERT_TRUE(ini.restrictToOwner());
    EXPECT_EQ(dosyaKipi(ini.path()), 0600);
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Database"), QStringLiteral("PassWord"), QStringLiteral("s3cret")));
    EXPECT_EQ(dosyaKipi(ini.path()), 0600);
    ASSERT_TRUE(ini.writeInt(QStringLiteral("Database"), QStringLiteral("Port"), 1));
    EXPECT_EQ(dosyaKipi(ini.path()), 0600);
    ASSERT_EQ(::chmod(QFile::encodeName(ini.path()).constData(), 0640), 0);
    ASSERT_TRUE(ini.writeInt(QStringLiteral("Database"), QStringLiteral("Port"), 2));
    EXPECT_EQ(dosyaKipi(ini.path()), 0640);
}

// A new file gets CRLF and Windows-1254 for both names and values, and reads back with names given
// in upper case.
TEST_F(IniFileTest, TurkishTextIsStoredAsWindows1254) {
    IniFile ini(file());
    ASSERT_TRUE(ini.writeString(QStringLiteral("Ayarlar"), QStringLiteral("Kullanıcı"),
                                QStringLiteral("İğneada Şık")));
    ASSERT_TRUE(ini.writeBool(QStringLiteral("Ayarlar"), QStringLiteral("ParolaHatırla"), true));
    EXPECT_EQ(okuBaytlar(ini.path()), QByteArray("[Ayarlar]\r\nKullan\xFD"
                                                 "c\xFD=\xDD\xF0neada \xDE\xFDk\r\nParolaHat\xFDrla=1\r\n"));
    EXPECT_EQ(ini.readString(QStringLiteral("AYARLAR"), QStringLiteral("KULLANICI"), QString()),
              QStringLiteral("İğneada Şık"));
}

// A file that starts with the UTF-8 byte order mark stays UTF-8 with the mark. This holds for the
// edited line and for the added key.
TEST_F(IniFileTest, AFileSavedAsUtf8WithByteOrderMarkStaysUtf8) {
    const QByteArray before =
        QByteArray("\xEF\xBB\xBF[Database]\r\n") + QStringLiteral("Kullanıcı=Çağrı\r\n").toUtf8();
    ASSERT_TRUE(yazBaytlar(file(), before));
    IniFile ini(file());
    EXPECT_EQ(ini.readString(QStringLiteral("DATABASE"), QStringLiteral("KULLANICI"), QString()),
              QStringLiteral("Çağrı"));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Database"), QStringLiteral("Kullanıcı"), QStringLiteral("Şule")));
    ASSERT_TRUE(
        ini.writeString(QStringLiteral("Database"), QStringLiteral("ParolaHatırla"), QStringLiteral("1")));
    EXPECT_EQ(okuBaytlar(file()), QByteArray("\xEF\xBB\xBF[Database]\r\n") +
                                      QStringLiteral("Kullanıcı=Şule\r\nParolaHatırla=1\r\n").toUtf8());
}
