#pragma once

class Db;
struct st_mysql;   // the client library's MYSQL

// The client library's connection under Qt's MySQL driver, for the statements that call the
// library directly on the program's own connection; null when `db` is not open on that driver.
st_mysql* mysqlBaglantisi(const Db& db);
