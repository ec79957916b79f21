#pragma once
#include <QString>
#include <QStringList>

class Db;

// A database that lacks the tables every database of this system holds (the users and the
// permission tables) is not a new one and not a whole one: a restore cut short (by an older
// program, by hand), or tables dropped by mistake. The schema upgrade must not "repair" it by
// creating empty tables where the data was: that would hide the loss. It stops instead and
// says how to recover. A database without any table is new and is left to the upgrade.

// The key tables that are missing; empty when the database is whole or has no table at all.
// Throws SqlFailure when the table list cannot be read.
QStringList eksikTemelTablolar(const Db& db);

// The message for the user: what is missing and how to get the data back.
QString eksikVeritabaniMesaji(const QString& veritabani, const QStringList& eksik);
