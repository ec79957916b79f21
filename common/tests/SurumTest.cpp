/*
 * Tests the version and process helpers: FileVersion comes from the compiled-in SUITE_VERSION, a
 * registered description comes back for a path, and a key that was never set gives an empty
 * string. ProgramCalisiyorMu must find the running test program by name, ignoring case and an
 * added ".EXE", and must reject an unknown or empty name.
 */
#include "core/Surum.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

TEST(Surum, VersionDataIsCompiledInAndDescriptionRegistered) {
    EXPECT_EQ(SurumBilgisiAl(QString(), QStringLiteral("FileVersion")), QStringLiteral(SUITE_VERSION));
    SurumBilgisiKaydet(QStringLiteral("Gatekeeper Geçiş Paneli"));
    EXPECT_EQ(SurumBilgisiAl(QStringLiteral("/x/gatekeeper"), QStringLiteral("FileDescription")),
              QStringLiteral("Gatekeeper Geçiş Paneli"));
    EXPECT_EQ(SurumBilgisiAl(QString(), QStringLiteral("CompanyName")), QString());
}

TEST(Surum, ProgramCalisiyorMuFindsThisProcessWithoutCase) {
    // /proc/self/exe links to this test's own executable, so its file name is a program that is
    // certainly running; this step only works on Linux.
    const QString self = QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    ASSERT_FALSE(self.isEmpty());
    for (const QString& name : {self, self.toUpper(), self + QStringLiteral(".EXE")})
        EXPECT_TRUE(ProgramCalisiyorMu(name)) << name.toStdString();
    EXPECT_FALSE(ProgramCalisiyorMu(QStringLiteral("no-such-program-4711")));
    EXPECT_FALSE(ProgramCalisiyorMu(QString()));
}
