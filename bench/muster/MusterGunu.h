#pragma once
// The large day of the muster benchmarks: KISI persons in 3 departments, GECIS allowed passes
// today through 4 door groups (entries and exits alternating, a third of the persons end the day
// inside), GECMIS passes of the 60 days before and 40 visitors inside.
#include "Db.h"

#include <QDate>
#include <QStringList>
#include <cstdio>

inline bool musterGunuKur(Db& db, const QDate& bugun, int kisi, int gecis, int gecmis) {
    QString e;
    const QStringList kurulum = {
        QStringLiteral("insert into access_kapi_gruplari (id, KapiAdi) values (1, 'Ana Giriş'), (2, 'Fabrika'), (3, 'Depo'), (4, 'Ofis')"),
        QStringLiteral("insert into access_cihazlar (CihazNo, Adi, KapiGrupID, GirisCikisDurum) values "
                       "(1, 'G1', 1, 1), (2, 'C1', 1, 2), (3, 'G2', 2, 1), (4, 'C2', 2, 2), (5, 'G3', 3, 1), (6, 'GC4', 4, 0)"),
        QStringLiteral("insert into departmanlar (id, Adi) values (1, 'Üretim'), (2, 'Depo'), (3, 'İdari')"),
        QStringLiteral("create temporary table rakam (d int)"),
        QStringLiteral("insert into rakam values (0),(1),(2),(3),(4),(5),(6),(7),(8),(9)"),
        QStringLiteral("create temporary table sayi (n int primary key)"),
        // 0 .. 999,999 from six digits
        QStringLiteral("insert into sayi select a.d + 10*b.d + 100*c.d + 1000*d.d + 10000*e.d + 100000*f.d from rakam a, rakam b, "
                       "rakam c, rakam d, rakam e, rakam f"),
        QStringLiteral("insert into personel (id, KartNo, Adi, Soyadi, Departman) select n + 1, lpad(n + 1, 8, '0'), "
                       "concat('Ad', n), concat('Soyad', n), 1 + n % 3 from sayi where n < %1").arg(kisi),
        // Each person's passes alternate entry and exit through the door groups in time order; a
        // third of the persons end the day inside.
        QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, GirisCikisDurum) "
                       "select 1 + n % %1, '%3', sec_to_time(floor(n / %1) * floor(80000 / (%2 / %1 + 1)) + n % 60), 1, 1, "
                       "1 + (floor(n / %1) div 2) % 4, if(floor(n / %1) % 2 = 0 or (n % %1) % 3 = 0 and floor(n / %1) = "
                       "floor((%2 - 1 - n % %1) / %1), 1, 2) from sayi where n < %2")
            .arg(kisi)
            .arg(gecis)
            .arg(bugun.toString(Qt::ISODate)),
        QStringLiteral("insert into access_hareketler (PersonelID, Tarih, Saat, GirisIzin, CihazID, KapiID, GirisCikisDurum) "
                       "select 1 + n % %1, '%2' - interval 1 + n % 60 day, sec_to_time(n % 86400), 1, 1, 1 + n % 4, 1 + n % 2 "
                       "from sayi where n < %3")
            .arg(kisi)
            .arg(bugun.toString(Qt::ISODate))
            .arg(gecmis),
        QStringLiteral("insert into ziyaretler (id, KartNo, ZiyaretciAdi, ZiyaretEdilen, CikisDurum) select n + 1, concat('Z', n), "
                       "concat('Ziyaretçi ', n), n + 1, 0 from sayi where n < 40"),
        QStringLiteral("insert into ziyaretci_hareket (ZiyaretID, KartNo, Tarih, Saat, IzinDurum, CihazNo, KapiID, GirisCikis) "
                       "select n + 1, concat('Z', n), '%1', '09:00:00', 1, 1, 1, 1 from sayi where n < 40")
            .arg(bugun.toString(Qt::ISODate)),
    };
    for (const QString& sql : kurulum)
        if (!db.run(sql, {}, &e)) {
            std::fprintf(stderr, "setup: %s\n%s\n", qPrintable(e), qPrintable(sql));
            return false;
        }
    return true;
}
