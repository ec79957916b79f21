/*
 * Makes the schedule's pure decisions, with no timers or files: it parses a slot's fixed time,
 * decides whether a transfer starts at a given moment, and cuts a program path down to its file
 * name.
 */
#include "ZamanlamaPlani.h"

namespace ZamanlamaPlani {

QTime sabitSaat(const QString& metin) {
    const QTime t = QTime::fromString(metin.trimmed(), QStringLiteral("H:mm"));
    // "0:00" also parses to midnight and is treated as a slot switched off, so midnight itself can
    // never be scheduled.
    if (!t.isValid() || (t.hour() == 0 && t.minute() == 0)) return {};
    return t;
}

TransferKarari transferKarari(const OtoMailAyarlari& a, const QDateTime& sonTransfer, const QDateTime& simdi) {
    TransferKarari k;
    const QDate bugun = simdi.date();
    for (int i = 0; i < OtoMailAyarlari::ZamanSayisi; ++i) {
        const QTime t = sabitSaat(a.zaman[i]);
        if (!t.isValid() || simdi.time() < t) continue;
        // A slot dated today or later has already fired. For example, at 09:00 an 08:00 slot dated
        // today is skipped, while one dated yesterday fires.
        if (a.tarih[i].isValid() && a.tarih[i] >= bugun) continue;
        k.baslat = true;
        k.isaretle << i + 1;
    }
    // The period is checked only when no slot fired. With periyot 15 and sonTransfer at 10:00,
    // 10:15:00 does not start a transfer, but 10:15:01 does.
    if (!k.baslat && a.aktarimPeriyot && a.periyot > 0 && simdi > sonTransfer.addSecs(qint64(a.periyot) * 60)) {
        k.baslat = true;
        k.periyottan = true;
    }
    return k;
}

QString programAdi(const QString& aktarimProgrami) {
    QString yol = aktarimProgrami.trimmed();
    yol.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Without any slash, lastIndexOf gives -1 and mid(0) keeps the whole text; for example
    // "C:\x\prog.exe" gives "prog.exe".
    return yol.mid(yol.lastIndexOf(QLatin1Char('/')) + 1);
}

} // namespace ZamanlamaPlani
