/*
 * Runs the built warden program as a child process and checks what the command line is refused for
 * before any command does work. The cases cover unknown options and commands, bad program folders,
 * two password sources, and settings files that are folders, binary, unrecognised, unreadable or
 * readable by others. Each case checks the exit status and a fragment of the output.
 */
#include "WardenProcess.h"

#include <unistd.h>

// What the command line accepts before any command runs: unknown words, the program folder and
// the settings file.
using namespace CliTest;

namespace {
// Without a display: a window opened by mistake would abort the program.
QProcessEnvironment headless() {
    // With the display variables removed, a mistaken attempt to open a window fails the run
    // instead of showing one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QLatin1String(v));
    return env;
}

Result run(const QStringList& args) {
    QProcess p;
    p.setProcessEnvironment(headless());
    p.start(wardenProgram(), args);
    // Closing standard input at once makes a command that reads it, such as one given "--password
    // -", see end of input instead of waiting.
    p.closeWriteChannel();
    Result r;
    // A run still going after 60 seconds returns the default Result; a crash reports exit code -1.
    if (!p.waitForFinished(60000)) return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
} // namespace

TEST(WardenCommandLine, UnknownWordsAreOneLineAndExitTwo) {
    // The empty regular file gives a --dir path that exists but is not a folder.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("dosya")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QString d = dir.path();
    struct Case {
        QStringList args;
        const char* says;
    };
    // Example: "--dir d --password P --password-file F whoami" fails in takeOptions on the two
    // password sources before the command lookup, so whoami need not exist and F is never opened.
    const Case cases[] = {
        {{QStringLiteral("--bogus")}, "bilinmeyen seçenek --bogus"},
        {{QStringLiteral("frobnicate")}, "bilinmeyen komut frobnicate"},
        {{QStringLiteral("--dir")}, "--dir bir klasör ister"},
        {{QStringLiteral("--dir"), d, QStringLiteral("--user"), QStringLiteral("U"),
          QStringLiteral("--password"), QStringLiteral("P"), QStringLiteral("transferr")},
         "bilinmeyen komut transferr"},
        {{QStringLiteral("--dir"), d, QStringLiteral("--user"), QStringLiteral("U")}, "bir komut gerekir"},
        {{QStringLiteral("--dir"), d, QStringLiteral("--user")}, "--user bir değer ister"},
        {{QStringLiteral("--dir"), file.fileName()}, "bir klasör değil"},
        {{QStringLiteral("--dir"), d, QStringLiteral("--password"), QStringLiteral("P"),
          QStringLiteral("--password-file"), QStringLiteral("F"), QStringLiteral("whoami")},
         "tek bir yoldan"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        const Result r = run(c.args);
        EXPECT_EQ(r.exitCode, 2) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << show(r);
        // Besides exit 2, each refusal must be exactly one line on stderr.
        EXPECT_EQ(r.err.trimmed().count(QLatin1Char('\n')), 0) << show(r);
    }
    const Result help = run({QStringLiteral("help")});
    EXPECT_EQ(help.exitCode, 0) << show(help);
    EXPECT_TRUE(help.out.contains(QStringLiteral("--password-file"))) << show(help);
}

TEST(WardenCommandLine, ABadSettingsFileIsNamedInsteadOfUsingTheDefaults) {
    struct Case {
        const char* name;
        std::function<bool(const QString& path)> make;
        int exitCode;
        const char* says;
    };
    // Builds a maker that writes the given bytes to the path and succeeds only if all of them were
    // written.
    auto bytes = [](const QByteArray& b) {
        return [b](const QString& path) {
            QFile f(path);
            return f.open(QIODevice::WriteOnly) && f.write(b) == b.size();
        };
    };
    const Case cases[] = {
        {"a folder", [](const QString& path) { return QDir().mkpath(path); }, 1, "bir klasör"},
        {"binary",
         bytes(QByteArray("\x7f"
                          "ELF\x02\x01\x01\0\0\0\0",
                          11) +
               QByteArray(64, '\0')),
         1, "ikili veri"},
        {"no line of the layout", bytes("this is not\nwhat a settings file holds\n"), 1, "hiçbir satırı"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Folder folder;
        const QString ini = folder.file(QStringLiteral("Ayarlar.ini"));
        // The folder's own settings file is removed first, so each case's maker creates the path
        // afresh.
        ASSERT_TRUE(QFile::remove(ini));
        ASSERT_TRUE(c.make(ini));
        const Result r = folder.warden({QStringLiteral("schema")});
        EXPECT_EQ(r.exitCode, c.exitCode) << show(r);
        EXPECT_TRUE(r.err.contains(QDir::toNativeSeparators(QFileInfo(ini).absoluteFilePath()))) << show(r);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.says))) << show(r);
        // The absence of localhost:3306 shows that the run stopped instead of connecting with
        // default settings.
        EXPECT_FALSE(r.err.contains(QStringLiteral("localhost:3306"))) << show(r);
    }
    if (::geteuid() != 0) { // root reads any file
        Folder folder;
        const QString ini = folder.file(QStringLiteral("Ayarlar.ini"));
        // Write-only for the owner makes the file unreadable, which must end with exit 1 and
        // "okunamıyor".
        ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::WriteOwner));
        const Result r = folder.warden({QStringLiteral("schema")});
        EXPECT_EQ(r.exitCode, 1) << show(r);
        EXPECT_TRUE(r.err.contains(QStringLiteral("okunamıyor"))) << show(r);
    }
}

TEST(WardenCommandLine, APasswordOthersCanReadIsWarnedAbout) {
    Folder folder;
    const QString ini = folder.file(QStringLiteral("Ayarlar.ini"));
    // The folder's settings file as created gives no chmod 600 warning.
    const Result quiet = folder.warden({QStringLiteral("initdb")});
    ASSERT_EQ(quiet.exitCode, 0) << show(quiet);
    EXPECT_FALSE(quiet.err.contains(QStringLiteral("chmod 600"))) << show(quiet);

    // Making the file readable by group and others must produce a warning that names the path,
    // while schema still exits 0.
    ASSERT_TRUE(QFile::setPermissions(ini, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                               QFileDevice::ReadGroup | QFileDevice::ReadOther));
    const Result warned = folder.warden({QStringLiteral("schema")});
    EXPECT_EQ(warned.exitCode, 0) << show(warned); // a warning, not a refusal
    EXPECT_TRUE(warned.err.contains(QStringLiteral("chmod 600"))) << show(warned);
    EXPECT_TRUE(warned.err.contains(QFileInfo(ini).absoluteFilePath())) << show(warned);
}
