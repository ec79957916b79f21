#pragma once

// Registers the transfer screens with the main window: TransferAC (the staging screen) and
// TransferAyarAC (its settings dialog).
namespace TransferEkranlari {
void kaydet();
}
