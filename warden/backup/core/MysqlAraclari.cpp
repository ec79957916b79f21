/*
 * Finds the dump and client tools and prepares what they run with: connection arguments, the
 * quoted password in an owner-only option file, and a command line for display with the password
 * masked. SecenekDosyasi::yaz must succeed before arguman() names a usable file. The file sits in
 * a temporary folder that is removed when the object is destroyed.
 */
#include "MysqlAraclari.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {
const char* const SecenekOneki = "--defaults-extra-file=";

// A tool under the program folder's mysql/bin comes before any on PATH. In each place the names
// are tried in order, so the MariaDB name wins, and the result is empty when neither place has
// one.
QString aracBul(const QString& programKlasoru, const QStringList& adlar) {
    const QDir bin(QDir(programKlasoru).filePath(QStringLiteral("mysql/bin")));
    for (const QString& ad : adlar) {
        const QFileInfo f(bin.filePath(ad));
        if (f.isFile() && f.isExecutable()) return f.absoluteFilePath();
    }
    for (const QString& ad : adlar) {
        const QString yol = QStandardPaths::findExecutable(ad);
        if (!yol.isEmpty()) return yol;
    }
    return {};
}
} // namespace

MysqlAraclari MysqlAraclari::bul(const QString& programKlasoru) {
    MysqlAraclari a;
    a.dump = aracBul(programKlasoru, {QStringLiteral("mariadb-dump"), QStringLiteral("mysqldump")});
    a.istemci = aracBul(programKlasoru, {QStringLiteral("mariadb"), QStringLiteral("mysql")});
    return a;
}

SecenekDosyasi::SecenekDosyasi() = default;
SecenekDosyasi::~SecenekDosyasi() = default;

// Wraps the value in double quotes, escaping backslash, quote and control characters as option
// files read them, e.g. a"b becomes "a\"b".
QString secenekDegeri(const QString& deger) {
    QString s = deger;
    s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    s.replace(QLatin1Char('"'), QStringLiteral("\\\""));
    s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    s.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    s.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

bool SecenekDosyasi::yaz(const QString& parola, QString* hata) {
    // QTemporaryDir makes the folder 0700; the file itself is created 0600 before anything is in it.
    m_klasor = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/warden-yedek-XXXXXX"));
    if (!m_klasor->isValid()) {
        *hata = QStringLiteral("geçici klasör oluşturulamadı: ") + m_klasor->errorString();
        return false;
    }
    m_yol = m_klasor->filePath(QStringLiteral("baglanti.cnf"));
    QFile f(m_yol);
    // NewOnly fails when the file already exists, so an existing file is never reused.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner)) {
        *hata = QStringLiteral("seçenek dosyası oluşturulamadı: ") + f.errorString();
        return false;
    }
    const QByteArray icerik = "[client]\npassword=" + secenekDegeri(parola).toUtf8() + "\n";
    // A short write or a failed flush is treated as failure, so the tool never reads a partial
    // password line.
    if (f.write(icerik) != icerik.size() || !f.flush()) {
        *hata = QStringLiteral("seçenek dosyası yazılamadı: ") + f.errorString();
        return false;
    }
    return true;
}

QString SecenekDosyasi::arguman() const { return QLatin1String(SecenekOneki) + m_yol; }

// The password is not among these arguments; it reaches the tool only through the option file.
QStringList baglantiArgumanlari(const DbParams& p) {
    return {QStringLiteral("--host=") + p.host, QStringLiteral("--port=") + QString::number(p.port),
            QStringLiteral("--user=") + p.user, QStringLiteral("--default-character-set=utf8mb4")};
}

QString komutSatiri(const QString& program, const QStringList& argumanlar) {
    // The masked -p*** stands where the password would appear, and arguments with spaces are
    // quoted for readability only; the result is text for display.
    QStringList parcalar{program, QStringLiteral("-p***")};
    for (const QString& a : argumanlar)
        parcalar << (a.contains(QLatin1Char(' ')) ? QLatin1Char('"') + a + QLatin1Char('"') : a);
    return parcalar.join(QLatin1Char(' '));
}
