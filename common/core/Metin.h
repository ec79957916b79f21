#pragma once
#include <QDateTime>
#include <QString>

// Small date, time and text functions shared by all programs.
QString TarihMetni(const QDateTime& t); // "yyyy-MM-dd"
QString TarihMetni(const QDate& d);
QString SaatMetni(const QDateTime& t); // "HH:mm:ss"
QString SaatMetni(const QTime& t);
int DakikayaCevir(const QString& saatDakika); // "8:05" -> 485; -10000 when empty or not h:m
int DakikaOf(const QDateTime& t);             // hours * 60 + minutes
QString ParcaAl(const QString& text, const QString& separator, int n);
QString ParcaAl(const QString& text, const QString& sep1, const QString& sep2, int n);
int ParcaSayisi(const QString& text, const QString& separator);
