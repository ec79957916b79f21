/*
 * Holds the fixed table of result codes and their labels, and answers the label for a code by a
 * linear search of that table.
 */
#include "SonucKodlari.h"

namespace SonucKodlari {

const QList<QPair<int, QString>>& etiketler() {
    // This function-local static is built once, on the first call; every caller gets a reference
    // to the same list.
    static const QList<QPair<int, QString>> l{
        {1, QStringLiteral("Geçiş İzni Verildi")},
        {2, QStringLiteral("İzin verilmedi")},
        {3, QStringLiteral("Kapıdan Geçiş Yetkisi Yok")},
        {4, QStringLiteral("Yeterli Geçiş Hakkı Yok")},
        {5, QStringLiteral("Tanımsız Personel")},
        {6, QStringLiteral("Anti Pass Back ")},
        {9, QStringLiteral("Tarih hatası")},
        {10, QStringLiteral("Tanımsız Cihaz")},
        {11, QStringLiteral("Kapı Dolu")},
        {12, QStringLiteral("Parmak İzi ile Geçiş Yetkisi Yok")},
        {13, QStringLiteral("Kart ile Geçiş Yetkisi Yok")},
        {14, QStringLiteral("Yüz ile Geçiş Yetkisi Yok")},
        {15, QStringLiteral("Ziyaret Saati Dışında Giriş")},
        {16, QStringLiteral("Tanımsız Ziyaretçi")},
    };
    return l;
}

QString etiket(int kod) {
    for (const auto& [k, metin] : etiketler())
        if (k == kod) return metin;
    // A code missing from the table, such as 0, 7 or 8, gives an empty string.
    return {};
}

} // namespace SonucKodlari
