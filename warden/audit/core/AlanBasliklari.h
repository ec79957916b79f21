#pragma once
#include <QString>

// The names the audit trail's screen shows for tables and fields: the captions the screens that
// write them use ("Diğer Kart No" for personel.KartNo2, "Kart Tanımları" for kartlar). A name
// without a caption of its own is spelled out ("IzinDurum" -> "Izin Durum"), never hidden.
namespace AlanBasliklari {

QString tablo(const QString& tablo);
QString alan(const QString& tablo, const QString& alan);

} // namespace AlanBasliklari
