#pragma once
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QVariant>

class Db;

// A movement added by hand on the personnel screen: the person, the manual flag, today's date and
// the time of the current minute (seconds 00). simdi comes from the settable clock.
QHash<QString, QVariant> ElleHareketDegerleri(int personelId, const QDateTime& simdi);

// "Tabloyu Temizle" of the movements monitor: empties the log for every user.
bool HareketLoglariniTemizle(const Db& db, QString* hata = nullptr);
