#include "WardenBatch.h"

#include <cstdio>

// initdb and schema: connect with [Database] of Ayarlar.ini, create and upgrade the schema.
void WardenBatch::addSchemaCommands(std::vector<Command>& list) {
    list.push_back({QStringLiteral("initdb"), QStringLiteral("initdb [--demo]   create the database and its tables"),
                    false, [](const QStringList&) {
                        std::fputs("warden: initdb is not built yet\n", stderr);
                        return 1;
                    }});
    list.push_back({QStringLiteral("schema"), QStringLiteral("schema [--repair] upgrade (and repair) the schema"),
                    false, [](const QStringList&) {
                        std::fputs("warden: schema is not built yet\n", stderr);
                        return 1;
                    }});
}
