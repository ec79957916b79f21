#pragma once
// The 3-node cluster scripts/test starts for the tests labelled "cluster" (WARDEN_TEST_CLUSTER_*):
// the nodes' addresses, a node's own connection, kill -9 and restart of a node, and the programs
// run as processes against it.
#include "core/Db.h"

#include <QProcess>
#include <QString>
#include <QStringList>

namespace Kume {

bool var();                        // false: not run against a cluster (the test skips)
int dugumSayisi();
DbParams dugum(int i);             // node i (1-based) alone, no database chosen
// The list with node `ilk` first and the others after it in order ("n2,n3,n1").
QString liste(int ilk = 1);
bool oldur(int i);                 // kill -9 of node i (returns once it is gone)
bool baslat();                     // starts every node that is not running (joins the cluster)

// Waits for node i to apply what was committed elsewhere so far (a read there sees it).
bool esitle(const Db& db);

// A program folder's Ayarlar.ini pointing at a database through a server list, for Warden and
// Gatekeeper alike.
bool ayarlarYaz(const QString& klasor, const QString& liste, const DbParams& p);

// A program of the build (SUITE_BIN_DIR) with its standard output collected.
class Program {
public:
    Program(const QString& ad, const QStringList& argumanlar);
    ~Program();
    QString cikti();              // what it has printed so far
    int bitir(int ms = 120000);   // waits for its end; its exit code (-1: killed or hung)
    QString hata() { return QString::fromUtf8(m_p.readAllStandardError()); }

private:
    QProcess m_p;
    QString m_cikti;
};

} // namespace Kume
