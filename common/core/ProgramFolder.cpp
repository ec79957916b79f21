#include "ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& folder() {
    static QString f;
    return f;
}
} // namespace

bool ProgramFolder::takeFromArguments(QStringList& args) {
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir")) {
            if (i + 1 >= args.size()) return false;
            set(args[i + 1]);
            args.remove(i, 2);
            return true;
        }
        if (args[i].startsWith(QLatin1String("--dir="))) {
            set(args[i].mid(6));
            args.remove(i);
            return true;
        }
    }
    return true;
}

void ProgramFolder::set(const QString& dir) { folder() = QDir(dir).absolutePath(); }

QString ProgramFolder::path() {
    if (folder().isEmpty()) {
        const QString app = QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                         : QDir::currentPath();
        folder() = QDir(app).absolutePath();
    }
    return folder();
}

QString ProgramFolder::file(const QString& relative) {
    QString rel = relative;
    rel.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path() + QLatin1Char('/') + rel;
}
