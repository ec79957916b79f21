#include "EksikVeritabani.h"

#include "Db.h"
#include "GenelAyarlar.h"

#include <QSet>
#include <QSqlQuery>

namespace {
const char* const TemelTablolar[] = {"kullanicilar", "yetki_program", "yetki_personel"};
} // namespace

QStringList eksikTemelTablolar(const Db& db) {
    QSqlQuery q = db.query();
    QString hata;
    if (!db.exec(q, QStringLiteral("Show tables"), {}, &hata)) throw SqlFailure(hata.toStdString());
    QSet<QString> var;
    while (q.next()) var.insert(q.value(0).toString().toLower());
    QStringList eksik;
    if (var.isEmpty()) return eksik;
    for (const char* t : TemelTablolar) {
        if (var.contains(QLatin1String(t))) continue;
        // The table list is read without locks: while a restore swaps the tables in (one RENAME
        // TABLE) it may show a name as gone. Opening the table waits for that statement to end.
        QSqlQuery yokla = db.query();
        if (!db.exec(yokla, QStringLiteral("select 1 from %1 limit 0").arg(QLatin1String(t)))) eksik << QLatin1String(t);
    }
    return eksik;
}

QString eksikVeritabaniMesaji(const QString& veritabani, const QStringList& eksik) {
    return QStringLiteral("%1 veritabanında %2 tablosu yok: veritabanı eksik (yarıda kalmış bir geri yükleme ya da "
                          "silinmiş tablolar). Eksik tablolar boş olarak oluşturulmadı. Veritabanını bir yedekten, "
                          "örneğin geri yüklemeden önce alınan %1_yedek_..._gerial.dat güvenlik yedeğinden, "
                          "MariaDB istemcisiyle geri yükleyin: mariadb %1 < DOSYA")
        .arg(veritabani, eksik.join(QStringLiteral(", ")));
}
