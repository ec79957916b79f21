#pragma once
#include "Db.h"

#include <QDir>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// Pieces the backup tests share: the state of a database to compare, a program folder with
// Ayarlar.ini pointing at the test database, and small file helpers.
namespace YedekTest {

// CHECKSUM TABLE of every table but the audit trail, by table name: equal maps mean equal data.
QMap<QString, QString> saglamaToplamlari(const Db& db);

QByteArray oku(const QString& yol);
bool yaz(const QString& yol, const QByteArray& icerik, bool calistirilabilir = false);

// Every file under `klasor` (recursive).
QStringList dosyalar(const QString& klasor);

// A program folder made current (ProgramFolder::set) with an Ayarlar.ini for `p`; mysql/bin is
// created only by the tests that bring their own tools.
class ProgramKlasoru {
public:
    explicit ProgramKlasoru(const DbParams& p);
    QString yol() const { return m_klasor.path(); }
    QString dosya(const QString& ad) const { return m_klasor.filePath(ad); }
    QString ayar(const QString& anahtar) const;
    void ayarYaz(const QString& anahtar, const QString& deger);

private:
    // Named apart from the test program, whose name may be a part of the server password.
    QTemporaryDir m_klasor{QDir::tempPath() + QStringLiteral("/yedek-klasor-XXXXXX")};
};

} // namespace YedekTest
