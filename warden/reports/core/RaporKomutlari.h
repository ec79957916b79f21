#pragma once

// Batch commands of the reports (all need --user/--password):
//   compute --from D --to D [--persons "('11','12')"]
//   report NAME --from D --to D (--persons L | --all) [--monthly] [--set VAR=VALUE]... --out FILE [--pdf]
//   personnel-report [--persons L] --out FILE
namespace RaporKomutlari {
void kaydet();
}
