#pragma once
#include "OtoMailAyarlari.h"

#include <QDateTime>
#include <QList>

// When a scheduled transfer starts: the decision of one timer pass, free of timers and windows
// so that it can be checked against any "now".
struct TransferKarari {
    bool baslat = false;
    bool periyottan = false;   // started by the period, not by a fixed time
    QList<int> isaretle;       // fixed-time slots (1..10) that fired: their date becomes today
};

namespace ZamanlamaPlani {

// A fixed time "hh:mm"; invalid for "00:00" (the slot is off) and for text that is not a time.
QTime sabitSaat(const QString& metin);

// Fixed times in order 1..10: a slot fires when it is on, the time of day is at or after it and
// it last fired before today; the first one starts the transfer and every one that fired is
// marked. Without a fixed time, the period starts one when it is on and has passed since the
// last transfer.
TransferKarari transferKarari(const OtoMailAyarlari& a, const QDateTime& sonTransfer, const QDateTime& simdi);

// The file name of the external transfer program: the part after the last "\" or "/".
QString programAdi(const QString& aktarimProgrami);

} // namespace ZamanlamaPlani
