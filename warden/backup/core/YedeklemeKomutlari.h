#pragma once

// Batch commands of the backup: backup [FILE], restore FILE, autobackup --once (all need a login).
// Safe to call more than once.
namespace YedeklemeKomutlari {
void kaydet();
}
