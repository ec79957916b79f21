/*
 * Collects what the About dialog shows: the fixed program name, the build's version, a description
 * of the connected server when the connection is open, and a fixed list of libraries with their
 * licences.
 */
#include "Hakkinda.h"

#include "Db.h"
#include "Surum.h"

namespace {
// The libraries the program links from Debian, with the licence each is used under.
QList<KutuphaneLisansi> lisanslar() {
    // Builds a new copy of the fixed list on each call.
    return {
        {QStringLiteral("Qt 6 (Core, Gui, Widgets, Sql, Network, PrintSupport, WebEngine)"),
         QStringLiteral("GNU LGPL 3.0")},
        {QStringLiteral("Chromium (Qt WebEngine içinde)"), QStringLiteral("BSD 3 maddeli ve diğer açık kaynak lisansları")},
        {QStringLiteral("MariaDB Connector/C (Qt'nin MySQL sürücüsü)"), QStringLiteral("GNU LGPL 2.1 veya sonrası")},
        {QStringLiteral("QtKeychain"), QStringLiteral("BSD 3 maddeli")},
        {QStringLiteral("PHP 8.2 (gömülü, rapor betikleri)"), QStringLiteral("PHP Lisansı 3.01")},
        {QStringLiteral("libcurl (e-posta)"), QStringLiteral("curl lisansı (MIT/X türevi)")},
        {QStringLiteral("OpenSSL 3"), QStringLiteral("Apache 2.0")},
        {QStringLiteral("libxlsxwriter (Excel'e aktarım)"), QStringLiteral("BSD 2 maddeli")},
        {QStringLiteral("zlib"), QStringLiteral("zlib lisansı")},
    };
}
} // namespace

HakkindaBilgisi hakkindaBilgisi(const Db& db) {
    HakkindaBilgisi b;
    b.program = QStringLiteral("Norvasta Warden");
    b.surum = SurumBilgisiAl(QString(), QStringLiteral("FileVersion"));
    // A closed connection sends no query and is described as "bağlı değil".
    if (db.isOpen()) {
        const DbParams& p = db.params();
        const QString surum = db.scalar(QStringLiteral("select version()")).toString();
        b.sunucu = QStringLiteral("%1:%2, veritabanı %3").arg(p.host).arg(p.port).arg(p.database);
        // An empty version answer leaves only the host, port and database part, e.g. "db1:3307,
        // veritabanı x".
        if (!surum.isEmpty()) b.sunucu += QStringLiteral(" (%1)").arg(surum);
    } else {
        b.sunucu = QStringLiteral("bağlı değil");
    }
    b.lisanslar = lisanslar();
    return b;
}
