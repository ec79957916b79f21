#include "TransferKomutlari.h"

namespace TransferKomutlari {
void kaydet() {}
}
