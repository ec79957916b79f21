/*
 * Helpers shared by the backup tests. saglamaToplamlari turns a database into a map of table name
 * to CHECKSUM TABLE value, so a test can take the map before and after an operation and compare
 * the two. oku, yaz and dosyalar wrap single-file reads and writes and a recursive file listing.
 * ProgramKlasoru makes a temporary folder the current program folder and writes the test
 * database's connection into its Ayarlar.ini, so code that reads its settings from the program
 * folder connects to that database.
 */
#include "YedekTestOrtami.h"

#include "IniFile.h"
#include "ProgramFolder.h"

#include <QDirIterator>
#include <QFile>
#include <QSqlQuery>
#include <QVariant>

namespace YedekTest {

QMap<QString, QString> saglamaToplamlari(const Db& db) {
    QMap<QString, QString> sonuc;
    QSqlQuery tablolar = db.query();
    // If Show tables fails, the result is an empty map.
    if (!db.exec(tablolar, QStringLiteral("Show tables"))) return sonuc;
    QStringList adlar;
    while (tablolar.next()) adlar << tablolar.value(0).toString();
    adlar.removeAll(QStringLiteral("islem_kayitlari"));   // a restore adds its own row to the trail
    for (const QString& ad : adlar) {
        QSqlQuery q = db.query();
        // CHECKSUM TABLE returns a row of (table, checksum), so column 1 is the value. A table
        // whose query fails or returns no row is left out of the map.
        if (db.exec(q, QStringLiteral("CHECKSUM TABLE `%1`").arg(ad)) && q.next()) sonuc.insert(ad, q.value(1).toString());
    }
    return sonuc;
}

QByteArray oku(const QString& yol) {
    QFile f(yol);
    // An unreadable file gives an empty array, the same as an empty file.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool yaz(const QString& yol, const QByteArray& icerik, bool calistirilabilir) {
    QFile f(yol);
    // A short write counts as a failure, so the caller never gets true for a partly written file.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(icerik) != icerik.size()) return false;
    f.close();
    // Permissions are set after close, as owner read, write and execute, so a script written here
    // can be started as a tool.
    if (calistirilabilir)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return true;
}

QStringList dosyalar(const QString& klasor) {
    QStringList l;
    // QDir::Hidden also lists dot files, so a hidden leftover such as a temporary dump still shows
    // up.
    QDirIterator it(klasor, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) l << it.next();
    return l;
}

ProgramKlasoru::ProgramKlasoru(const DbParams& p) {
    // This is set before the ini is written, so everything that later asks ProgramFolder::path()
    // sees this folder.
    ProgramFolder::set(m_klasor.path());
    IniFile ini(dosya(QStringLiteral("Ayarlar.ini")));
    ini.writeString(QStringLiteral("Database"), QStringLiteral("HostName"), p.host);
    ini.writeInt(QStringLiteral("Database"), QStringLiteral("Port"), p.port);
    ini.writeString(QStringLiteral("Database"), QStringLiteral("UserName"), p.user);
    ini.writeString(QStringLiteral("Database"), QStringLiteral("PassWord"), p.password);
    ini.writeString(QStringLiteral("Database"), QStringLiteral("Database"), p.database);
    // The file now holds the server password, so it is limited to its owner.
    ini.restrictToOwner();
}

QString ProgramKlasoru::ayar(const QString& anahtar) const {
    // Returns "<yok>" for an absent key, so a missing setting is told apart from one written as
    // empty. This reads the "Ayarlar" section, not the "Database" section the constructor fills.
    return IniFile(dosya(QStringLiteral("Ayarlar.ini"))).readString(QStringLiteral("Ayarlar"), anahtar, QStringLiteral("<yok>"));
}

void ProgramKlasoru::ayarYaz(const QString& anahtar, const QString& deger) {
    IniFile(dosya(QStringLiteral("Ayarlar.ini"))).writeString(QStringLiteral("Ayarlar"), anahtar, deger);
}

} // namespace YedekTest
