#pragma once
#include <QList>
#include <QString>

class Db;

// Visitor card numbering: the lowest positive id not yet taken in the card pool.
int EnKucukBosKartId(const QList<int>& artanIdler);
// Reads the ids of Kartlar; -1 with *hata when the read fails.
int YeniKartId(const Db& db, QString* hata = nullptr);
