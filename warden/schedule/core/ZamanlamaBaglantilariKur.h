#pragma once
#include "ZamanlanmisGorevler.h"

class Db;

// The scheduled tasks' links to the report run and the transfer of this build, over the given
// connection: the general report run of the report subsystem for each recipient, and the
// scheduled transfer start with the processing after an external transfer program.
// Parts that are not built stay empty (the tasks then report them missing).
ZamanlamaBaglantilari ZamanlamaBaglantilariKur(Db& db);
