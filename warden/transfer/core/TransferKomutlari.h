#pragma once

// The batch commands of the transfer: transfer import, transfer run, download, face-download,
// transfer scheduled.
namespace TransferKomutlari {
void kaydet();
}
