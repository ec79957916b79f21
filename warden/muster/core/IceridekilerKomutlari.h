#pragma once

// The batch command of the muster list:
//   warden … muster [--area N] [--since HH:MM] --out FILE [--pdf|--csv]
// one row per person inside (area, card, name, surname, department, entry time); HTML by
// default, a PDF with --pdf, CSV (UTF-8) with --csv. Needs the Iceridekiler permission.
namespace IceridekilerKomutlari {
void kaydet();
}
