#pragma once

// The batch commands' entries in the audit trail: every command that needs a login and may
// change something is recorded after it ran (command line without the login options, exit code).
// Commands that only read (whoami, reports, the muster list, the backup dump, a clock read) are
// not, nor restore, which records its own row when it succeeded.
#include <QString>
#include <QStringList>

namespace IslemKaydiKomutlari {
void kaydet();
// True for the commands recorded (the command name and its arguments).
bool kaydedilir(const QString& komut, const QStringList& args);
}
