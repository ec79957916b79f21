#pragma once
#include <QDate>
#include <QString>

class Db;

// A site's month of attendance data, generated: shifts (office hours, two shifts chosen by the
// first entry, a night shift across midnight, a previous-day night shift, rest days and a
// public holiday), weekly plans with a change inside the month, group and personal special
// plans, passes (missing sides, split night passes, passes near the window edge, second pairs),
// full-day and part-day leaves, payroll bands. Deterministic for a seed. Used by the tests that
// compare the two computation forms and by the benchmarks.
struct PuantajVerisiAyarlari {
    int kisiSayisi = 60;
    QDate baslangic = QDate(2026, 3, 1);
    QDate bitis = QDate(2026, 3, 31);
    unsigned tohum = 7;
};

// Fills an empty database that has the shared tables. False with *hata on a failed statement.
bool PuantajVerisiUret(const Db& db, const PuantajVerisiAyarlari& a, QString* hata);
