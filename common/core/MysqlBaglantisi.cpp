#include "MysqlBaglantisi.h"

#include "Db.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <mysql.h>

st_mysql* mysqlBaglantisi(const Db& db) {
    const QSqlDatabase d = db.database();
    if (!d.isOpen() || !d.driver()) return nullptr;
    const QVariant h = d.driver()->handle();
    // Compared by type, not by name: the driver's meta type is named after the struct (st_mysql*).
    if (!h.isValid() || h.metaType() != QMetaType::fromType<MYSQL*>()) return nullptr;
    return *static_cast<MYSQL* const*>(h.constData());
}
