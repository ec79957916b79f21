#pragma once
#include <QList>
#include <QPair>
#include <QString>

class Db;

// Every program user by name: id and Adi (for the choosers of report recipients).
QList<QPair<int, QString>> KullaniciListesi(const Db& db, QString* hata = nullptr);
