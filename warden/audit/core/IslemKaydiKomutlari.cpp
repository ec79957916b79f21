/*
 * Writes an audit row for each finished batch command that may change data. kaydet installs one
 * observer on WardenBatch. After each command the observer skips exit code 2, any command
 * kaydedilir rejects, and any run without a login. Otherwise it writes a Komut row whose text is
 * the command, its arguments and its exit code, and prints the error on stderr if that write
 * fails.
 */
#include "IslemKaydiKomutlari.h"

#include "GirisDurumu.h"
#include "IslemKaydi.h"
#include "WardenBatch.h"

#include <cstdio>

namespace IslemKaydiKomutlari {

bool kaydedilir(const QString& komut, const QStringList& args) {
    static const QStringList saltOkunur = {QStringLiteral("whoami"),  QStringLiteral("report"),
                                           QStringLiteral("personnel-report"), QStringLiteral("muster"),
                                           QStringLiteral("compute"), QStringLiteral("mail-test"),
                                           QStringLiteral("backup"), QStringLiteral("restore")};   // restore records itself
    if (saltOkunur.contains(komut)) return false;
    // clock counts only when --set is among its arguments; a bare clock run returns false.
    if (komut == QLatin1String("clock")) return args.contains(QStringLiteral("--set"));
    return true;
}

void kaydet() {
    // The static flag makes every later call return at once, so the observer is installed only
    // once.
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    WardenBatch::setCommandObserver([](const QString& komut, const QStringList& args, int kod) {
        if (kod == 2 || !kaydedilir(komut, args)) return;   // 2: refused before it began
        const GirisDurumu& g = WardenOturum::giris();
        if (!g.girisYapildi) return;
        QString e;
        const QString aciklama = QStringLiteral("warden %1%2 (çıkış kodu %3)")
                                     .arg(komut, args.isEmpty() ? QString() : QLatin1Char(' ') + args.join(QLatin1Char(' ')))
                                     .arg(kod);
        if (!IslemKaydi::kaydet(WardenOturum::db(), QString::fromUtf8(IslemKaydi::Komut), QString(), QString(), {}, aciklama, &e))
            std::fputs(QStringLiteral("warden: işlem kaydı yazılamadı: %1\n").arg(e).toLocal8Bit().constData(), stderr);
    });
}

} // namespace IslemKaydiKomutlari
