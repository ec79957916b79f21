#pragma once
#include <QByteArray>
#include <QString>
#include <functional>

class Db;

// The client library under Qt's MySQL driver, called directly on the bulk steps of the processing
// run, where QSqlQuery's work per value costs more than the server's work per row.
namespace IstemciApisi {

// Runs a select and hands each row to `satir` as it arrives (nothing is stored first): the fields
// as UTF-8 bytes with their lengths, null fields as nullptr. `satir` must not use the connection.
// Other drivers get the same rows through QSqlQuery. False with *hata when the select failed.
using Satir = std::function<void(const char* const* alanlar, const unsigned long* uzunluklar)>;
bool oku(const Db& db, const QString& sql, int kolonSayisi, const Satir& satir, QString* hata);

enum class Yukleme {
    Tamam,
    Yok,   // local loading is not allowed by the client or the server (or not a MySQL connection): nothing written
    Hata,
};
// Runs `sql`, a LOAD DATA LOCAL INFILE statement, with `veri` as the file's content. The client
// serves these bytes only and never reads a file, whatever name the server asks for. *satir gets
// the rows the server loaded. A deadlock (the statement was rolled back whole) is tried again.
Yukleme yukle(const Db& db, const QString& sql, const QByteArray& veri, qulonglong* satir, QString* hata);

} // namespace IstemciApisi
