#pragma once
#include "TestDatabase.h"

#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <ostream>

// Readable QString values in test failures.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A small site for the transfer tests: door groups 1 and 2, terminals 1 (group 1), 2 (group 2)
// and 3 (group 99, which does not exist), persons with cards of every padding kind.
namespace TransferTestVerisi {

// Persons: 1 KartNo 12345, 2 KartNo2 0067890, 3 KartNo A1234, 4 KartNo 123456789012,
// 5 KartNo 000042 (the padded enrolment number of a terminal record), 6 KartNo 5.
bool kur(const Db& db, QString* hata);

// Stages one row as the sources do.
bool sahnele(const Db& db, const QString& kart, const QString& tarih, const QString& saat, const QString& cihaz,
             const QString& gc);

// Every row of a table as text, ordered by its id (column list fixed by the caller).
QStringList satirlar(const Db& db, const QString& sql);
QStringList gecisler(const Db& db);     // access_hareketler
QStringList bekleyenler(const Db& db);  // access_transfer

} // namespace TransferTestVerisi

// The card terminal a download test runs against: our own protocol (terminal-sim kind "card"),
// which keeps a delivered flag, or the terminals' own protocol over TCP or UDP (kind "zk"), which
// keeps none (the row's mark says what is new then).
struct SimTuru {
    const char* tur;
    int protokol;   // access_cihazlar.Protokol
    bool bayrakli() const { return protokol == 0; }
};
inline void PrintTo(const SimTuru& t, std::ostream* os) { *os << t.tur << " protocol " << t.protokol; }
inline std::string turAdi(const ::testing::TestParamInfo<SimTuru>& i) {
    return i.param.protokol == 0 ? "Kendi" : i.param.protokol == 1 ? "ZkTcp" : "ZkUdp";
}
inline auto simTurleri() { return ::testing::Values(SimTuru{"card", 0}, SimTuru{"zk", 1}, SimTuru{"zk", 2}); }
