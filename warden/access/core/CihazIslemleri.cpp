/*
 * Applies the ban commands of the terminal list and checks terminal numbers for uniqueness. Each
 * ban takes an IslemKaydi trace of the affected access_cihazlar rows before its update, and saves
 * the trace only after the update succeeds, so a failed statement records nothing. CihazNoHatasi
 * returns a refusal text for the user rather than a bool, and an empty text when the number is
 * free.
 */
#include "CihazIslemleri.h"

#include "Db.h"
#include "IslemKaydi.h"

bool YasakMenusuVar(int tetikTipi) {
    // Relay types other than 3 and 4 get no ban menu.
    return tetikTipi == 3 || tetikTipi == 4;
}

bool CihaziYasakla(const Db& db, int satirId, QString* hata) {
    IslemKaydi::Iz iz = IslemKaydi::satirIzi(db, QStringLiteral("access_cihazlar"), satirId);
    if (!db.run(QStringLiteral("Update access_cihazlar set Yasakla=1 Where id=?"), {satirId}, hata)) return false;
    iz.kaydet();
    return true;
}

bool TumCihazlariYasakla(const Db& db, QString* hata) {
    // The condition "1=1" traces every row, matching the update that has no where clause.
    IslemKaydi::Iz iz(db, QStringLiteral("access_cihazlar"), QStringLiteral("id"), QStringLiteral("1=1"), {});
    if (!db.run(QStringLiteral("Update access_cihazlar set Yasakla=1"), {}, hata)) return false;
    iz.kaydet();
    return true;
}

QString CihazNoHatasi(const Db& db, const QVariant& cihazNo, int satirId, QString* hata) {
    bool sayi = false;
    // A non-integer such as "12a", or an empty cell, is refused before any query runs.
    const int no = cihazNo.toString().trimmed().toInt(&sayi);
    if (!sayi) return QStringLiteral("Cihaz numarası (Chz.No) bir tam sayı olmalıdır.");
    QString e;
    // id<>satirId leaves out the row being edited; a new row passes 0, so every existing row with
    // that number counts.
    const QVariant adet = db.scalar(QStringLiteral("select count(*) from access_cihazlar where CihazNo=? and id<>?"),
                                    {no, satirId}, &e);
    // A failed count is returned as the refusal text too, so a failed check never passes as a free
    // number.
    if (!e.isEmpty()) {
        if (hata) *hata = e;
        return e;
    }
    if (adet.toInt() > 0)
        return QStringLiteral("%1 numaralı cihaz zaten tanımlı. Her cihazın numarası (Chz.No) farklı olmalıdır.").arg(no);
    return {};
}
