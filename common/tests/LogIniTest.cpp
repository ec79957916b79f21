// Log.ini: appended without rewriting, a failure in the same second replaces the entry before it,
// moved to Log.ini.1 when full, owner-only.
#include "core/Cp1254.h"
#include "core/IniFile.h"
#include "core/LogIni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {
QByteArray oku(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
LogIni::Anahtarlar girdi(const QString& sql, int kod) {
    return {{QStringLiteral("Sql_Text"), sql}, {QStringLiteral("HataKodu"), QString::number(kod)}};
}
} // namespace

TEST(LogIniTest, AppendsAndReplacesTheEntryOfTheSameSecond) {
    QTemporaryDir d;
    const QString yol = d.filePath(QStringLiteral("Log.ini"));
    // Lines of another writer, without a final line break, stay byte for byte.
    const QByteArray once = "[eski]\r\nSql_Text=select 1";
    {
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(once);
    }
    LogIni log(yol);
    struct Adim {
        const char* bolum;
        const char* sql;
        QStringList bolumler;   // sections afterwards
    } const adimlar[] = {
        {"14.12.2026 09:00:00", "select Çağrı", {"eski", "14.12.2026 09:00:00"}},
        {"14.12.2026 09:00:00", "insert ikinci uzun metin", {"eski", "14.12.2026 09:00:00"}},
        {"14.12.2026 09:00:00", "x", {"eski", "14.12.2026 09:00:00"}},
        {"14.12.2026 09:00:01", "update", {"eski", "14.12.2026 09:00:00", "14.12.2026 09:00:01"}},
    };
    for (const Adim& a : adimlar) {
        SCOPED_TRACE(a.sql);
        ASSERT_TRUE(log.yaz(QString::fromLatin1(a.bolum), girdi(QString::fromUtf8(a.sql), 2013)));
        const QByteArray b = oku(yol);
        EXPECT_TRUE(b.startsWith(once + "\r\n"));
        EXPECT_EQ(IniFile(yol).sections(), a.bolumler);
        EXPECT_EQ(IniFile(yol).readString(QString::fromLatin1(a.bolum), QStringLiteral("Sql_Text"), {}),
                  QString::fromUtf8(a.sql));
    }
    EXPECT_EQ(IniFile(yol).readString(QStringLiteral("14.12.2026 09:00:00"), QStringLiteral("Sql_Text"), {}),
              QStringLiteral("x"));
    EXPECT_TRUE(oku(yol).endsWith("[14.12.2026 09:00:01]\r\nSql_Text=update\r\nHataKodu=2013\r\n"));
    EXPECT_FALSE(oku(yol).contains(Cp1254::encode(QStringLiteral("Çağrı")))) << "replaced";

    // Another writer appended meanwhile: the same second no longer replaces anything of it.
    {
        QFile f(yol);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write("[baska]\r\nSql_Text=y\r\n");
    }
    ASSERT_TRUE(log.yaz(QStringLiteral("14.12.2026 09:00:01"), girdi(QStringLiteral("z"), 0)));
    EXPECT_TRUE(oku(yol).contains("[baska]\r\nSql_Text=y\r\n[14.12.2026 09:00:01]\r\nSql_Text=z"));
}

TEST(LogIniTest, OwnerOnlyAndMovedAsideWhenFull) {
    QTemporaryDir d;
    const QString yol = d.filePath(QStringLiteral("Log.ini"));
    LogIni log(yol, 200);
    int sn = 0;
    auto yaz = [&] {
        return log.yaz(QStringLiteral("14.12.2026 09:00:%1").arg(sn++, 2, 10, QLatin1Char('0')),
                       girdi(QStringLiteral("select * from personel where KartNo='004711'"), 2006));
    };
    ASSERT_TRUE(yaz());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(yol).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    for (int i = 0; i < 20; ++i) ASSERT_TRUE(yaz());
    EXPECT_LE(QFileInfo(yol).size(), 200);
    EXPECT_GT(QFileInfo(yol).size(), 0);
    EXPECT_LE(QFileInfo(yol + QStringLiteral(".1")).size(), 200);
    EXPECT_EQ(::stat(QFile::encodeName(yol).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // The newest entry is in Log.ini, the one before it in Log.ini.1 or Log.ini.
    EXPECT_TRUE(IniFile(yol).sections().contains(QStringLiteral("14.12.2026 09:00:20")));

    // A directory where the file should be: false, nothing thrown.
    QTemporaryDir d2;
    ASSERT_TRUE(QDir().mkpath(d2.filePath(QStringLiteral("Log.ini"))));
    EXPECT_FALSE(LogIni(d2.filePath(QStringLiteral("Log.ini"))).yaz(QStringLiteral("a"), girdi(QStringLiteral("b"), 1)));
}
