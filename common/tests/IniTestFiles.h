#pragma once
#include <QByteArray>
#include <QFile>
#include <QString>
#include <sys/stat.h>

// Small byte-level helpers for the settings-file tests.
inline bool yazBaytlar(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

inline QByteArray okuBaytlar(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Bytes that are no text at all, the same on every run.
inline QByteArray copBaytlar(int size) {
    QByteArray b;
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b += static_cast<char>(x & 0xFF);
    }
    return b;
}

// Permission bits of a file (0600 ...), -1 when it cannot be examined.
inline int dosyaKipi(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? static_cast<int>(st.st_mode & 0777) : -1;
}
