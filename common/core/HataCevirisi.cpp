/*
 * Rewrites known English error phrases from the system, the network and the database driver inside
 * a message into Turkish, using one ordered table of case-insensitive patterns. turkce() runs
 * every entry over the text, and each entry replaces all of its matches with its template after
 * filling in the captured groups. goster() calls turkce() and, only when the text changed, writes
 * the translated and original forms to Log.ini. That write happens under a mutex, through one
 * shared LogIni object that is reopened when its path differs.
 */
#include "HataCevirisi.h"

#include "Clock.h"
#include "LogIni.h"
#include "ProgramFolder.h"

#include <QDateTime>
#include <QMutex>
#include <QRegularExpression>
#include <memory>

namespace HataCevirisi {

namespace {

struct Ceviri {
    QRegularExpression kalip;
    QString yerine;   // may name the pattern's groups as \1, \2
};

// Built on the first call and shared afterwards. Entries run in list order, and each one works on
// the text already rewritten by the entries before it.
const QList<Ceviri>& ceviriler() {
    static const QList<Ceviri> liste = [] {
        const auto c = [](const char* kalip, const char* yerine) {
            return Ceviri{QRegularExpression(QString::fromUtf8(kalip), QRegularExpression::CaseInsensitiveOption),
                          QString::fromUtf8(yerine)};
        };
        return QList<Ceviri>{
            // Database server and driver (MariaDB/MySQL client library, Qt's QMYSQL driver).
            c("Can't connect to (?:MySQL )?server on '([^']*)' \\((\\d+)(?: \"[^\"]*\")?\\)",
              "'\\1' sunucusuna bağlanılamıyor (sunucu çalışmıyor ya da bağlantıyı kabul etmiyor; hata \\2)"),
            c("Can't connect to local (?:MySQL )?server through socket '([^']*)' \\((\\d+)(?: \"[^\"]*\")?\\)",
              "yerel sunucuya '\\1' soketinden bağlanılamıyor (hata \\2)"),
            c("Unknown (?:MySQL )?server host '([^']*)' \\((-?\\d+)(?: \"[^\"]*\")?\\)", "'\\1' adlı sunucu bulunamadı (hata \\2)"),
            c("Access denied for user '([^']*)'@'([^']*)' \\(using password: (?:YES|NO)\\)",
              "'\\1' veritabanı hesabına erişim reddedildi (hesap adı ya da parola yanlış, ya da \\2 bilgisayarına izin yok)"),
            c("Access denied for user '([^']*)'@'([^']*)' to database '([^']*)'",
              "'\\1' veritabanı hesabının '\\3' veritabanına izni yok"),
            c("Unknown database '([^']*)'", "'\\1' adlı veritabanı yok"),
            c("Lost connection to (?:MySQL )?server(?: during query)?", "sunucuyla bağlantı koptu"),
            c("(?:MySQL )?server has gone away", "sunucuyla bağlantı koptu"),
            c("Table '([^']*)' doesn't exist", "'\\1' tablosu yok"),
            c("Duplicate entry '([^']*)' for key '([^']*)'", "'\\1' değeri zaten var ('\\2' tekrar edemez)"),
            c("QMYSQL3?: Unable to connect", "(bağlantı kurulamadı)"),
            c("QMYSQL3?: Unable to execute query", "(komut çalıştırılamadı)"),
            c("QMYSQL3?: Unable to prepare statement", "(komut hazırlanamadı)"),
            c("QMYSQL3?: Unable to execute statement", "(komut çalıştırılamadı)"),
            c("QMYSQL3?: Unable to store statement results", "(sonuçlar alınamadı)"),
            c("QMYSQL3?: Unable to bind value", "(değer bağlanamadı)"),
            c("Driver not loaded", "veritabanı sürücüsü yüklenemedi"),
            // Files (strerror and QFile::errorString()).
            c("No such file or directory", "dosya ya da klasör yok"),
            c("Permission denied", "erişim izni yok"),
            c("No space left on device", "diskte yer kalmadı"),
            c("Disk quota exceeded", "disk kotası doldu"),
            c("Read-only file system", "dosya sistemi salt okunur"),
            c("Is a directory", "bu bir klasör, dosya değil"),
            c("Not a directory", "yolun bir parçası klasör değil"),
            c("File exists", "dosya zaten var"),
            c("File name too long", "dosya adı çok uzun"),
            c("Too many open files", "açık dosya sayısı sınırda"),
            c("Input/output error", "okuma/yazma (G/Ç) hatası"),
            // Network (strerror and QAbstractSocket::errorString()).
            c("Connection refused", "bağlantı reddedildi (o adreste dinleyen yok)"),
            c("Connection timed out", "bağlantı zaman aşımına uğradı"),
            c("Socket operation timed out", "bağlantı zaman aşımına uğradı"),
            c("Network is unreachable", "ağa ulaşılamıyor"),
            c("No route to host", "sunucuya ağ yolu yok"),
            c("Host not found", "sunucu bulunamadı"),
            c("Connection reset by peer", "bağlantı karşı taraftan kesildi"),
            c("The remote host closed the connection", "karşı taraf bağlantıyı kapattı"),
            c("Broken pipe", "bağlantı kesildi"),
            c("Unknown error", "bilinmeyen hata"),
        };
    }();
    return liste;
}

// Text between matches is copied unchanged, and the filled template takes the place of each match.
// Groups are substituted from the highest index down, so that \1 never replaces the start of \12:
// with 12 groups, going upward would turn \12 into group 1's text followed by "2".
QString uygula(const Ceviri& c, const QString& metin) {
    QString out;
    qsizetype son = 0;
    for (auto it = c.kalip.globalMatch(metin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        out += metin.mid(son, m.capturedStart() - son);
        QString y = c.yerine;
        for (int g = m.lastCapturedIndex(); g >= 1; --g) y.replace(QStringLiteral("\\%1").arg(g), m.captured(g));
        out += y;
        son = m.capturedEnd();
    }
    // No pattern can match an empty string, so son stays 0 only when nothing matched, and the
    // input comes back untouched.
    return son == 0 ? metin : out + metin.mid(son);
}

} // namespace

QString turkce(const QString& metin) {
    QString s = metin;
    for (const Ceviri& c : ceviriler()) s = uygula(c, s);
    return s;
}

QString goster(const QString& metin) {
    const QString t = turkce(metin);
    // Unchanged text never touches the log, so only translated messages cost a file write.
    if (t == metin) return t;
    // Serialises concurrent callers around the shared static log object.
    static QMutex kilit;
    QMutexLocker l(&kilit);
    static std::unique_ptr<LogIni> log;
    const QString yol = ProgramFolder::file(QStringLiteral("Log.ini"));
    // The path is looked up on every call. A new LogIni is built on first use or whenever the path
    // no longer equals the one the object was opened with.
    if (!log || log->yol() != yol) log = std::make_unique<LogIni>(yol);
    // The section name carries the time to the second, taken from Clock, and the keys keep both
    // the translation and the original wording.
    log->yaz(QStringLiteral("Hata ") + Clock::current().now().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")),
            {{QStringLiteral("Mesaj"), t}, {QStringLiteral("Orijinal"), metin}});
    return t;
}

} // namespace HataCevirisi
