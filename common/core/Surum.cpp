#include "Surum.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
QString& aciklama() {
    static QString d;
    return d;
}

QString dosyaOku(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromLocal8Bit(f.readAll());
}

// The names under which a process can be known: its short name, its program file and the
// first word of its command line.
QStringList surecAdlari(const QString& pid) {
    const QString dir = QStringLiteral("/proc/") + pid;
    QStringList names;
    names << dosyaOku(dir + QStringLiteral("/comm")).trimmed();
    names << QFileInfo(QFile::symLinkTarget(dir + QStringLiteral("/exe"))).fileName();
    const QString cmdline = dosyaOku(dir + QStringLiteral("/cmdline"));
    names << QFileInfo(cmdline.section(QChar(0), 0, 0)).fileName();
    return names;
}

bool ayniAd(const QString& surecAdi, const QString& aranan) {
    if (surecAdi.isEmpty()) return false;
    if (surecAdi.compare(aranan, Qt::CaseInsensitive) == 0) return true;
    // The kernel keeps at most 15 characters of the short name.
    return surecAdi.size() == 15 && aranan.startsWith(surecAdi, Qt::CaseInsensitive);
}
} // namespace

void SurumBilgisiKaydet(const QString& description) {
    aciklama() = description;
}

QString SurumBilgisiAl(const QString& programPath, const QString& name) {
    Q_UNUSED(programPath);
    if (name.compare(QLatin1String("FileVersion"), Qt::CaseInsensitive) == 0)
        return QStringLiteral(SUITE_VERSION);
    if (name.compare(QLatin1String("FileDescription"), Qt::CaseInsensitive) == 0) return aciklama();
    return {};
}

bool ProgramCalisiyorMu(const QString& imageName) {
    // Windows image names carry ".exe"; the programs here have none.
    QString aranan = imageName.trimmed();
    if (aranan.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive)) aranan.chop(4);
    if (aranan.isEmpty()) return false;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        if (pid.isEmpty() || !pid[0].isDigit()) continue;
        for (const QString& ad : surecAdlari(pid))
            if (ayniAd(ad, aranan) || ayniAd(ad, imageName.trimmed())) return true;
    }
    return false;
}
