#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

// A Windows profile file (Ayarlar.ini, Log.ini, Program.ini ...) in Windows-1254 bytes (a file
// that starts with a UTF-8 byte order mark, as some editors save it, is taken as UTF-8).
// Section and key names match case-insensitively (Turkish letters included). Reading never
// fails and never creates the file: anything unreadable yields the default. Writing a key
// creates file, section and key as needed and leaves every other line byte for byte as it was.
// Each call reads the file afresh, so several programs sharing one folder see each other's writes.
class IniFile {
public:
    explicit IniFile(QString path);
    const QString& path() const { return m_path; }

    bool hasKey(const QString& section, const QString& key) const;
    QString readString(const QString& section, const QString& key, const QString& def) const;
    int readInt(const QString& section, const QString& key, int def) const;    // unparsable: def
    bool readBool(const QString& section, const QString& key, bool def) const; // int != 0; unparsable: def
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Return false when the file cannot be written (the caller decides whether to show it).
    bool writeString(const QString& section, const QString& key, const QString& value);
    bool writeInt(const QString& section, const QString& key, int value);
    bool writeBool(const QString& section, const QString& key, bool value);
    bool removeKey(const QString& section, const QString& key);
    // Makes the file readable and writable by its owner only (0600), creating it empty when
    // missing; for files about to hold a secret. Writes keep the permissions the file has.
    bool restrictToOwner();

    // The form in which names are compared: case folded the Turkish way, so that I, ı, İ and i
    // are one letter ("Kullanıcı" matches "KULLANICI", "password" matches "PASSWORD").
    static QString foldName(const QString& name);

private:
    QString m_path;
};
