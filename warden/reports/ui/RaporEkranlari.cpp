/*
 * Registers "RaporAC" to open the report form modally over the given parent until it closes.
 */
#include "RaporEkranlari.h"

#include "EkranKayit.h"
#include "TRaporForm.h"

namespace RaporEkranlari {
void kaydet() {
    EkranKaydet(QStringLiteral("RaporAC"), [](QWidget* parent) {
        TRaporForm f(parent);
        f.exec();
    });
}
} // namespace RaporEkranlari
