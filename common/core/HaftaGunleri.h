#pragma once
#include <QString>
#include <QStringList>

// The days of the week as the weekly plan tables hold them (one column per day: Pazartesi, Sali,
// Carsamba, Persembe, Cuma, Cumartesi, Pazar) and as screens name them. Numbered as
// QDate::dayOfWeek: Monday 1 ... Sunday 7.
namespace HaftaGunleri {
const QStringList& kolonlar();    // column names, Monday first
const QStringList& adlar();       // "Pazartesi", "Salı", "Çarşamba", ...
QString kolon(int qtGunu);        // "" outside 1..7
QString ad(int qtGunu);           // "" outside 1..7
} // namespace HaftaGunleri
