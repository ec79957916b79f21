/*
 * Holds the program folder for the whole process in a function-local static, filled from the
 * command line by takeFromArguments or directly by set. While it is empty, path() derives the
 * folder from the executable's location on every call, and file() builds each path from path(). A
 * refused --dir leaves its one-line reason in a second static that error() returns.
 */
#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& folder() {
    static QString f;
    return f;
}

QString& lastError() {
    static QString e;
    return e;
}

// A folder that exists, or one still to be made; a file or a device in its place is refused,
// since every settings read would silently fall back to the defaults.
bool acceptFolder(const QString& dir) {
    const QFileInfo fi(dir);
    if (dir.isEmpty()) {
        // An empty value, as in "--dir=", is refused.
        lastError() = QStringLiteral("--dir bir klasör ister");
        return false;
    }
    // A path that does not exist yet passes and is stored as given.
    if (fi.exists() && !fi.isDir()) {
        lastError() =
            QStringLiteral("--dir %1 bir klasör değil").arg(QDir::toNativeSeparators(fi.absoluteFilePath()));
        return false;
    }
    ProgramFolder::set(dir);
    return true;
}
} // namespace

bool ProgramFolder::takeFromArguments(QStringList& args) {
    lastError().clear();
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir")) {
            // A next argument starting with "--" counts as no value, so "--dir --help" fails
            // instead of naming a folder "--help".
            if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
                lastError() = QStringLiteral("--dir bir klasör ister");
                return false;
            }
            const QString dir = args[i + 1];
            args.remove(i, 2);
            // Only the first --dir is handled; any later one stays in args.
            return acceptFolder(dir);
        }
        if (args[i].startsWith(QLatin1String("--dir="))) {
            const QString dir = args[i].mid(6);
            args.remove(i);
            return acceptFolder(dir);
        }
    }
    return true;
}

QString ProgramFolder::error() {
    return lastError();
}

void ProgramFolder::set(const QString& dir) {
    // Made absolute against the current directory at the time of the call; an empty dir clears it,
    // so path() derives the folder again.
    folder() = dir.isEmpty() ? QString() : QDir(dir).absolutePath();
}

bool ProgramFolder::given() {
    return !folder().isEmpty();
}

QString ProgramFolder::installedFolder(const QString& executableDir) {
    // Relative to the bin folder, so that a package unpacked into a scratch root works as well.
    const QDir bin(QDir(executableDir).absolutePath());
    // For /x/usr/bin, with /x/usr/share/norvasta present, this gives /x/var/lib/norvasta.
    if (!bin.absolutePath().endsWith(QLatin1String("/usr/bin"))) return {};
    if (!QFileInfo(bin.filePath(QStringLiteral("../share/norvasta"))).isDir()) return {};
    return QDir::cleanPath(bin.filePath(QStringLiteral("../../var/lib/norvasta")));
}

QString ProgramFolder::path() {
    if (folder().isEmpty()) {
        // Without an application object applicationDirPath cannot be asked, so the current
        // directory is used.
        const QString app =
            QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QDir::currentPath();
        const QString installed = installedFolder(app);
        return installed.isEmpty() ? QDir(app).absolutePath() : installed;
    }
    return folder();
}

QString ProgramFolder::file(const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path() + QLatin1Char('/') + rel;
}
