/*
 * Registers three batch commands with WardenBatch and implements them on top of the backup engine.
 * Each command checks its arguments, builds a Calistirici that sends the engine's log to standard
 * output, starts one operation and waits for it through bekle. Exit codes are 0 on success, 1 for
 * a failed or refused operation, and 2 for wrong usage. restore asks its question before the
 * engine is built, and autobackup runs the automatic check once instead of on a timer.
 */
#include "YedeklemeKomutlari.h"

#include "Ayarlar.h"
#include "Clock.h"
#include "GirisDurumu.h"
#include "OtoYedekleme.h"
#include "WardenBatch.h"
#include "YedekAyarlari.h"
#include "YedekDosyaAdlari.h"
#include "YedeklemeMetinleri.h"
#include "YedeklemeMotoru.h"

#include <QDir>
#include <cstdio>
#include <unistd.h>

namespace {

// Flushes after each line so that every line appears at once, even when the stream goes to a pipe
// or a file.
void yaz(FILE* f, const QString& metin) {
    std::fputs(metin.toUtf8().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}

int kullanim(const QString& kullanim) {
    yaz(stderr, QStringLiteral("warden: kullanım: warden [--dir KLASÖR] --user AD --password-file DOSYA ") + kullanim);
    return 2;
}

// The engine on the logged-in connection, its log on standard output.
struct Calistirici {
    // Built on the session connection that WardenOturum holds.
    YedeklemeMotoru motor{WardenOturum::db()};
    Calistirici() {
        QObject::connect(&motor, &YedeklemeMotoru::logSatiri, [](const QString& s) { yaz(stdout, s); });
    }
    // Blocks until the started operation ends; on failure it prints the given reason to stderr and
    // returns exit code 1.
    int sonuc(const QString& ne) {
        if (motor.bekle()) return 0;
        yaz(stderr, QStringLiteral("warden: %1").arg(ne));
        return 1;
    }
};

int backup(const QStringList& args) {
    // Accepts no argument or one file name; a single argument starting with "--" counts as wrong
    // usage.
    if (args.size() > 1 || (args.size() == 1 && args[0].startsWith(QLatin1String("--"))))
        return kullanim(QStringLiteral("backup [DOSYA]"));
    Calistirici c;
    QString dosya;
    if (args.isEmpty()) {
        AyarDosyasi ayarlar;
        const QString klasor = yedekKlasoru(ayarlar);
        QDir().mkpath(klasor);
        dosya = YedekDosyaAdi::klasorde(klasor, YedekDosyaAdi::elle(c.motor.veritabani(), Clock::current().now()));
    } else {
        // A relative path is resolved against the current directory, so the engine gets an
        // absolute file path.
        dosya = QDir::current().absoluteFilePath(args[0]);
    }
    c.motor.yedekAl(dosya);
    return c.sonuc(QStringLiteral("yedek alınamadı"));
}

// The one question before the database is overwritten: --yes answers it; otherwise it is asked
// on the terminal, and without a terminal (a script, a pipe) the restore is refused rather than
// assumed.
bool onaylandi(const QString& dosya, bool evet) {
    if (evet) return true;
    if (!::isatty(STDIN_FILENO)) {
        yaz(stderr, QStringLiteral("warden: geri yükleme onaylanmadı: %1 için --yes verin (standart girdi bir uçbirim "
                                   "değil, soru sorulamıyor).")
                        .arg(dosya));
        return false;
    }
    std::fputs((YedeklemeMetni::geriYuklemeOnayi(dosya) + QStringLiteral(" [e/H] ")).toUtf8().constData(), stdout);
    std::fflush(stdout);
    char satir[64] = {};
    // End of input counts as no. Only "e" or "evet" confirm, in any case and with surrounding
    // spaces; the buffer keeps at most 63 bytes.
    if (!std::fgets(satir, sizeof satir, stdin)) return false;
    const QString cevap = QString::fromUtf8(satir).trimmed().toLower();
    if (cevap == QStringLiteral("e") || cevap == QStringLiteral("evet")) return true;
    yaz(stderr, QStringLiteral("warden: geri yükleme yapılmadı."));
    return false;
}

int restore(QStringList args) {
    // --yes may appear anywhere and more than once; every copy is removed before the remaining
    // argument is checked.
    const bool evet = args.removeAll(QStringLiteral("--yes")) > 0;
    if (args.size() != 1 || args[0].startsWith(QLatin1String("--")))
        return kullanim(QStringLiteral("restore DOSYA [--yes]"));
    const QString dosya = QDir::current().absoluteFilePath(args[0]);
    if (!onaylandi(dosya, evet)) return 1;
    Calistirici c;
    AyarDosyasi ayarlar;
    // The configured backup folder is passed together with the file to restore.
    c.motor.geriYukle(dosya, yedekKlasoru(ayarlar));
    return c.sonuc(QStringLiteral("geri yükleme başarısız"));
}

int autobackup(const QStringList& args) {
    if (args != QStringList{QStringLiteral("--once")}) return kullanim(QStringLiteral("autobackup --once"));
    Calistirici c;
    OtoYedekleme oto(c.motor);
    // Only Gerekmiyor returns at once. Mesgul, Ertelendi and Basladi all go on to sonuc, which
    // waits on the engine and reports its result.
    if (oto.kontrolEt() == OtoYedekleme::Sonuc::Gerekmiyor) {
        yaz(stdout, QStringLiteral("autobackup: zamanı gelmedi (ya da kapalı)"));
        return 0;
    }
    return c.sonuc(QStringLiteral("otomatik yedek alınamadı"));
}

} // namespace

namespace YedeklemeKomutlari {
// The static flag makes repeated calls register the provider only once.
void kaydet() {
    static bool kayitli = false;
    if (kayitli) return;
    kayitli = true;
    // The provider appends the three commands whenever WardenBatch builds its list; each one has
    // its third field set to true.
    WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
        list.push_back({QStringLiteral("backup"),
                        QStringLiteral("backup [DOSYA]    veritabanının yedeği DOSYA'ya (verilmezse yedek klasörüne "
                                       "<db>_yedek_<tarih>_<saat>.dat)"),
                        true, backup});
        list.push_back({QStringLiteral("restore"),
                        QStringLiteral("restore DOSYA [--yes] önce güvenlik yedeği, sonra yedeği bütün olarak yükler "
                                       "(--yes: soru sorulmaz; uçbirim yoksa gerekir)"),
                        true, restore});
        list.push_back({QStringLiteral("autobackup"),
                        QStringLiteral("autobackup --once zamanı geldiyse otomatik yedeği şimdi alır"), true, autobackup});
    });
}
} // namespace YedeklemeKomutlari
