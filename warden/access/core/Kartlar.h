#pragma once
#include <QList>
#include <QString>

class Db;
class QSqlQuery;

// Visitor card numbering: the lowest positive id not yet taken in the card pool.
int EnKucukBosKartId(const QList<int>& artanIdler);
// Reads the ids of Kartlar; -1 with *hata when the read fails.
int YeniKartId(const Db& db, QString* hata = nullptr);

// The card pool for the card choice ("ID", "Kart No", and Durum for its filter), by id.
bool KartListesiAc(const Db& db, QSqlQuery& q, QString* hata = nullptr);
