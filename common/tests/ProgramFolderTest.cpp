/*
 * Checks how ProgramFolder finds its folder. installedFolder maps an executable folder ending in
 * usr/bin to the matching var/lib/norvasta, but only when usr/share/norvasta exists beside that
 * usr. Otherwise it returns an empty string. The folder counts as given only after set or a --dir
 * argument.
 */
#include "core/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

// An installed site is recognised from the executable's folder alone, also below a scratch root.
TEST(ProgramFolderTest, InstalledFolderOnlyForTheBinFolderOfAPackage) {
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString r = root.path();
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("kurulu/usr/bin")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("kurulu/usr/share/norvasta")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("paketsiz/usr/bin")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("opt/bin")));
    ASSERT_TRUE(QDir(r).mkpath(QStringLiteral("opt/share/norvasta")));
    struct Case {
        const char* exeDir;
        const char* expected; // below root; "" for none
    };
    const Case cases[] = {
        {"kurulu/usr/bin", "kurulu/var/lib/norvasta"},
        {"kurulu/usr/bin/", "kurulu/var/lib/norvasta"},
        {"paketsiz/usr/bin", ""},   // no norvasta share folder: a copied tree, not a package
        {"opt/bin", ""},            // not a /usr/bin
        {"kurulu/usr", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exeDir);
        // Results are built from the scratch root: with root /tmp/x, the first case expects
        // /tmp/x/kurulu/var/lib/norvasta. The trailing slash in the second case gives the same
        // answer.
        const QString expected = *c.expected ? r + QLatin1Char('/') + QLatin1String(c.expected) : QString();
        EXPECT_EQ(ProgramFolder::installedFolder(r + QLatin1Char('/') + QLatin1String(c.exeDir)), expected);
    }
}

TEST(ProgramFolderTest, GivenOnlyAfterDirOrSet) {
    // The folder setting is global, so the earlier value is saved and put back at the end. set
    // with an empty string clears it, which makes given() false.
    const QString onceki = ProgramFolder::given() ? ProgramFolder::path() : QString();
    ProgramFolder::set(QString());
    EXPECT_FALSE(ProgramFolder::given());
    QStringList args{QStringLiteral("--dir"), QDir::tempPath(), QStringLiteral("initdb")};
    // takeFromArguments returns true when --dir is present, and path() then holds the absolute
    // form of the folder that follows it.
    ASSERT_TRUE(ProgramFolder::takeFromArguments(args));
    EXPECT_TRUE(ProgramFolder::given());
    EXPECT_EQ(ProgramFolder::path(), QDir(QDir::tempPath()).absolutePath());
    ProgramFolder::set(onceki);
}
