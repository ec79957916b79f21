#pragma once
#include <QString>
#include <stdexcept>

class Db;

// Get-or-create access to the shared key/value table genel_ayarlar. Statement failures
// propagate as SqlFailure so that the connect step reports the connection as failed.
struct SqlFailure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

QString AyarOkuSTR(const Db& db, const QString& alan, const QString& varsayilan);
int AyarOkuInt(const Db& db, const QString& alan, int varsayilan);
