#pragma once

// The report screens in the main window's registry: RaporAC opens "Raporlar".
namespace RaporEkranlari {
void kaydet();
}
