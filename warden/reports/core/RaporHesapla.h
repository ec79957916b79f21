#pragma once
#include "GrupYetkileri.h"

#include <QDate>
#include <QDateTime>
#include <QString>

class Db;

// The attendance day computation: one RaporPersonelGun row per person and day and one
// RaporPersonelHareket row per pass, for the report scripts to lay out.
//
// Rows are keyed by KullaniciID (the user the report is made for): a run replaces that user's
// rows of earlier runs, so a script reading "where KullaniciID=$userid" sees the current
// run only, and two users computing at once never see each other's rows. RaporID starts at 1
// in every run and is unique only together with KullaniciID.
struct HesapAyarlari {
    QDate baslangic, bitis;
    QString secim;              // picker result "('11','12')"; empty: every person
    int kullaniciId = 0;        // the rows' owner and the user whose visibility applies
    bool tumGruplar = true;     // all-groups flag
    int grupTipi = 0;           // permission grouping 1..7
    IslemYetkiTablo yetkiler;   // group permission table (used without the all-groups flag)
    // Now, by the program's clock: a day without passes whose shift has not ended by then is
    // written as running (Durum "SÜRÜYOR"), not as absent. Null: every day has ended.
    QDateTime simdi;
};

struct HesapSonucu {
    int gunSatiri = 0;
    int hareketSatiri = 0;
    int raporId = 0;   // (day, person) pairs visited
    // Where the time of a run went, in milliseconds (filled by the fast form): checking the
    // tables and reading the persons, reading the period's rows, deciding the days, bringing the
    // user's rows to the new ones (reading, comparing, writing).
    struct Sureler {
        double hazirlik = 0, okuma = 0, hesap = 0, yazma = 0;
    } sure;
    // What the fast form did to the user's rows of the run before (day and pass rows together):
    // rows found equal and kept, overwritten, inserted, deleted.
    struct Yazim {
        int ayni = 0, guncellenen = 0, eklenen = 0, silinen = 0;
    } yazim;
};

// The fast form: reads the period's rows in a few statements, decides every day in memory and
// writes in batches only the rows that differ from the user's rows of the run before (the
// table ends as the reference form leaves it, rows in the same id order). False with *hata when
// a statement fails (rows written before stay).
bool RaporHesapla(const Db& db, const HesapAyarlari& a, HesapSonucu* sonuc = nullptr, QString* hata = nullptr);

// The reference form: a statement per step, one insert per row. Kept to prove the fast form.
bool RaporHesaplaAdimAdim(const Db& db, const HesapAyarlari& a, HesapSonucu* sonuc = nullptr,
                          QString* hata = nullptr);

// The ids of a picker result "('11','12')" (quotes optional); false when a member is not a
// whole number. "('')" is a selection of nobody.
bool SecimIdleri(const QString& secim, QList<int>* idler);
