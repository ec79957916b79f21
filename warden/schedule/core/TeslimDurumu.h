#pragma once
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>

class Db;

// The delivery state of each scheduled report row, kept in the database beside the row (table
// zamanlanmis_rapor_teslim, one row per report id), so that it survives a settings folder that
// cannot be written, a restart, and is seen by every machine that shares the database:
//
//   Sunulanlar / Gun   the recipients already served on that day by a delivery that did not
//                      reach everybody: a retry does not mail them again
//   Sahip / SahipBitis the scheduler that has claimed the row to send it now, and until when
//                      the claim holds (a scheduler that died mid-delivery frees it then)
//   Deneme / SonrakiDeneme  failed deliveries in a row and the time before which the row is not
//                      tried again (the back-off)
//
// A claim is one UPDATE whose WHERE holds only while the claim is free: of two schedulers only
// one sees a changed row. No table or session locks, so it also holds on a Galera cluster.
namespace TeslimDurumu {

constexpr int TalepSuresiDakika = 30;   // how long a claim holds without being released

struct Durum {
    QDate gun;
    QList<int> sunulanlar;       // served on `gun`
    int deneme = 0;              // failed deliveries in a row
    QDateTime sonrakiDeneme;     // invalid: at once
};

// Creates the table when it is missing, with the engine of zamanlanmis_raporlar.
bool hazirla(const Db& db, QString* hata);

enum class Talep { Alindi, Baskasinda, Bekliyor, Hata };

// Claims row `id` for `sahip` at `simdi`; Alindi with the row's state in *durum. Baskasinda:
// another scheduler holds it; Bekliyor: its back-off has not run out (*durum tells until when).
Talep talepEt(const Db& db, int id, const QString& sahip, const QDateTime& simdi, Durum* durum, QString* hata);

// Releases the claim and writes the state (the served list of the day, failures, next try).
bool birak(const Db& db, int id, const QString& sahip, const Durum& durum, QString* hata);

// Whether row `id` of zamanlanmis_raporlar is still due on `gun` (another scheduler may have
// delivered it between the reading of the due rows and the claim).
bool halaBekliyor(const Db& db, int id, const QDate& gun, QString* hata);

// A name for one scheduler: host, process and a random part.
QString yeniSahip();

} // namespace TeslimDurumu
