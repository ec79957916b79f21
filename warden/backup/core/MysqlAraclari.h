#pragma once
#include "Db.h"

#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

// The MySQL command-line tools: from the program folder's mysql/bin/ when they are there,
// otherwise from the system (PATH). Empty when not found.
struct MysqlAraclari {
    QString dump;      // mariadb-dump / mysqldump
    QString istemci;   // mariadb / mysql

    static MysqlAraclari bul(const QString& programKlasoru);
};

// An owner-only option file in a private temporary folder that gives the tools the password,
// so that it never appears on a command line. Removed with the object.
class SecenekDosyasi {
public:
    SecenekDosyasi();
    ~SecenekDosyasi();
    SecenekDosyasi(const SecenekDosyasi&) = delete;
    SecenekDosyasi& operator=(const SecenekDosyasi&) = delete;

    // Writes [client] password=...; false (with *hata) when the file cannot be made.
    bool yaz(const QString& parola, QString* hata);
    QString yol() const { return m_yol; }
    QString arguman() const;   // --defaults-extra-file=PATH (it must come first)

private:
    std::unique_ptr<QTemporaryDir> m_klasor;
    QString m_yol;
};

// The value of an option-file line: quoted, with backslash and quote escaped.
QString secenekDegeri(const QString& deger);

// Arguments that connect a tool to the database of `p` (without the password).
QStringList baglantiArgumanlari(const DbParams& p);

// The command as the log shows it; "-p***" stands for the password the option file gives.
QString komutSatiri(const QString& program, const QStringList& argumanlar);
