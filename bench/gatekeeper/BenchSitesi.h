#pragma once
#include "KanalOrtami.h"

// The site both Gatekeeper benchmarks measure: `n` online terminals and KisiSayisi persons (cards
// IlkKart..) with full rights at each.
namespace BenchSitesi {
constexpr int KisiSayisi = 500;
constexpr int IlkKart = 100000;

inline void kur(KanalOrtami& o, int n) {
    for (int no = 1; no <= n; ++no) o.cihazEkle(no);
    o.calistir(QStringLiteral("insert into personel (KartNo, Adi, Soyadi, GirisTarihi, Departman) "
                              "select seq, 'Kişi', concat('No ', seq), '2000-01-01', 5 from seq_%1_to_%2")
                   .arg(IlkKart)
                   .arg(IlkKart + KisiSayisi - 1));
    o.calistir(QStringLiteral("insert into access_kapi_yetkileri (CihazNo, TamYetkili, GrupID, GrupTipi, KartYetki) "
                              "select seq, 1, 5, 3, 1 from seq_1_to_%1")
                   .arg(n));
}
} // namespace BenchSitesi
