#pragma once
// CPU seconds used by this process and by the database server, for benchmarks on a loaded
// machine: wall time there mostly measures the other loads, the CPU time the work itself.
#include "Db.h"

#include <QFile>
#include <QStringList>
#include <QVariant>
#include <unistd.h>

struct CpuZamani {
    double istemci = 0, sunucu = 0;   // seconds
    CpuZamani operator-(const CpuZamani& o) const { return {istemci - o.istemci, sunucu - o.sunucu}; }
};

// utime + stime of a process, in seconds (0 when it cannot be read).
inline double islemCpu(qint64 pid) {
    QFile f(pid > 0 ? QStringLiteral("/proc/%1/stat").arg(pid) : QStringLiteral("/proc/self/stat"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> p = s.mid(s.lastIndexOf(')') + 2).split(' ');   // fields from the 3rd on
    if (p.size() < 13) return 0;
    return double(p[11].toLongLong() + p[12].toLongLong()) / double(sysconf(_SC_CLK_TCK));
}

// The server's process id, from its pid file (the server runs on this machine).
inline qint64 sunucuPid(const Db& db) {
    QFile f(db.scalar(QStringLiteral("select @@pid_file")).toString());
    return f.open(QIODevice::ReadOnly) ? f.readAll().trimmed().toLongLong() : 0;
}

inline CpuZamani cpuSimdi(qint64 sunucu) { return {islemCpu(0), sunucu > 0 ? islemCpu(sunucu) : 0}; }
