#pragma once
#include <QString>
#include <functional>

class Db;

// The storage engine of the tables: MyISAM by default, InnoDB by choice (survives a server crash
// without a repair; the only engine a database cluster replicates). The statements do not depend
// on it: every create statement is written for MyISAM and takes the database's engine here.

// "MyISAM" or "InnoDB" for any spelling of them; empty for anything else.
QString tabloMotoruAdi(const QString& ad);

// True when the server is a node of a database cluster (wsrep on); false outside one or when
// the server has no such variable.
bool kumeDugumu(const Db& db);

// The engine the database's tables are on: that of personel, otherwise of the first table;
// MyISAM for a database without tables.
QString veritabaniMotoru(const Db& db);

// A create statement or script with each ENGINE=MyISAM clause set to motor.
QString motorla(const QString& sql, const QString& motor);

// Converts every table of the database that is not on motor yet, one table after the other; each
// table is converted whole or stays as it was (the server converts a table in one atomic step).
// satir receives one line per table. Stops with *hata (Turkish) at the first table that cannot be
// converted, e.g. because another program holds it busy. Converting a cluster node's tables to
// MyISAM is refused: the cluster would no longer replicate them.
bool MotoraDonustur(const Db& db, const QString& motor, const std::function<void(const QString&)>& satir,
                    QString* hata);
