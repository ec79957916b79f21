/*
 * Registers the batch commands schedule and mail-test, and the single-message sender used by the
 * report window. Each command builds a ZamanlanmisGorevler over the session database and the
 * OtoMail settings file. With --once it runs one pass and turns the pass's failure count into the
 * exit status. With --daemon it runs the Qt event loop until a signal flag is seen. mail-test
 * delivers one row without changing its date. Result lines go to stdout, and usage and error lines
 * go to stderr.
 */
#include "ZamanlamaKomutlari.h"

#include "GirisDurumu.h"
#include "WardenBatch.h"
#include "ZamanlamaBaglantilariKur.h"
#include "EpostaMesaji.h"
#include "SmtpIstemci.h"
#include "Clock.h"

#ifdef WARDEN_SCHEDULE_HAS_REPORTS
#include "RaporMail.h"
#endif

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <csignal>
#include <cstdio>

namespace ZamanlamaKomutlari {
namespace {
// This is written only from the signal handlers and read by the watchdog timer; an atomic bool
// lets the handler set it without any Qt call inside the handler.
std::atomic<bool> g_dur{false};

void satirYaz(FILE* f, const QString& s) {
    std::fputs(s.toLocal8Bit().constData(), f);
    std::fputc('\n', f);
    // Each line is flushed so that anything following the daemon's output sees the line at once,
    // not when the buffer fills.
    std::fflush(f);
}

int daemon(ZamanlanmisGorevler& g) {
    QObject::connect(&g, &ZamanlanmisGorevler::gunlukSatiri, [](const QString& s) { satirYaz(stdout, s); });
    // The handlers only set the flag; the loop is quit by the 200 ms watchdog below, so exit
    // follows a signal within about one watchdog interval.
    std::signal(SIGTERM, [](int) { g_dur = true; });
    std::signal(SIGINT, [](int) { g_dur = true; });
    QTimer bekci;
    QObject::connect(&bekci, &QTimer::timeout, [] {
        if (g_dur) QCoreApplication::quit();
    });
    bekci.start(200);
    satirYaz(stdout, QStringLiteral("schedule: çalışıyor (%1); SIGTERM durdurur").arg(g.dosya().yol()));
    g.baslat();
    QCoreApplication::exec();
    // The timer is stopped after exec returns, so no further pass can start while the process
    // shuts down.
    g.durdur();
    satirYaz(stdout, QStringLiteral("schedule: durduruldu"));
    return 0;
}

int schedule(const QStringList& args) {
    // The argument list must be exactly one of the two flags; extra arguments, both flags or none
    // lead to the usage line and status 2.
    const bool once = args == QStringList{QStringLiteral("--once")};
    const bool surekli = args == QStringList{QStringLiteral("--daemon")};
    if (!once && !surekli) {
        satirYaz(stderr, QStringLiteral("warden: schedule için --once ya da --daemon gerekir"));
        return 2;
    }
    ZamanlanmisGorevler g(WardenOturum::db(), OtoMailDosyasi(), ZamanlamaBaglantilariKur(WardenOturum::db()));
    if (surekli) return daemon(g);
    const QStringList satirlar = g.pas();
    for (const QString& s : satirlar) satirYaz(stdout, s);
    if (satirlar.isEmpty()) satirYaz(stdout, QStringLiteral("schedule: zamanı gelen görev yok"));
    // Since pas stops right after a failed kilitAl, lines without the lock can only be the standby
    // notice; status 1 says nothing ran.
    if (!satirlar.isEmpty() && !g.kilitTutuluyor()) return 1;   // another scheduler of this folder runs
    // The status comes from what the pass counted, not from the wording of its lines.
    return g.sonPasHatalari() > 0 ? 1 : 0;
}

int mailTest(const QStringList& args) {
    bool ok = false;
    // Any count other than one skips the parse and leaves ok false, as does a non-numeric id, so
    // both lead to status 2.
    const int id = args.size() == 1 ? args[0].toInt(&ok) : 0;
    if (!ok) {
        satirYaz(stderr, QStringLiteral("warden: mail-test bir zamanlanmış raporun numarasını ister"));
        return 2;
    }
    ZamanlanmisGorevler g(WardenOturum::db(), OtoMailDosyasi(), ZamanlamaBaglantilariKur(WardenOturum::db()));
    QString hata;
    const RaporTeslimi::Sonuc s = g.testMaili(id, &hata);
    // testMaili fills hata only when the row cannot be read; failures for single recipients come
    // back in s.hatalar instead.
    if (!hata.isEmpty()) {
        satirYaz(stderr, QStringLiteral("warden: ") + hata);
        return 1;
    }
    // The arg calls fill %1 first and %2 second, so the served count goes into %1 and the
    // addressed count into %2.
    satirYaz(stdout, QStringLiteral("mail-test: %2 alıcıdan %1 alıcıya gönderildi").arg(s.sunulan.size()).arg(s.adresli));
    for (const QString& h : s.hatalar) satirYaz(stderr, QStringLiteral("mail-test: ") + h);
    return s.tamam() ? 0 : 1;
}
} // namespace

bool tekMesajGonder(const QString& adres, const QString& konu, const QString& html, QString* hata) {
    // The settings are read from the file on every call, so a saved change applies to the next
    // message.
    const OtoMailAyarlari a = OtoMailDosyasi().oku(Clock::current().now().date());
    // A server name made only of whitespace counts as unset, and then no client is built.
    if (a.sunucu.trimmed().isEmpty()) {
        *hata = QStringLiteral("E-posta sunucusu ayarlanmamış (Zamanlanmış Görevler, Mail Ayarları).");
        return false;
    }
    SmtpIstemci istemci({a.sunucu, a.portNumarasi(), a.kullanici, a.parola, a.ssl, a.caDosyasi});
    const EpostaMesaji m{a.kimden, adres, konu, html, Clock::current().now()};
    // On failure, the client's own error text is passed up to the caller.
    if (istemci.gonder(a.kimden, adres, m.olustur())) return true;
    *hata = istemci.hata();
    return false;
}

void kaydet() {
#ifdef WARDEN_SCHEDULE_HAS_REPORTS
    // "E-Posta Gönder" of the report window goes through the same client, one message per address.
    RaporMailGondericiAyarla(tekMesajGonder);
#endif
    WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
        list.push_back({QStringLiteral("schedule"),
                        QStringLiteral("schedule --once|--daemon  zamanlanmış transferler ve rapor e-postaları "
                                       "(bir tur, ya da SIGTERM gelene kadar)"),
                        true, schedule});
        list.push_back({QStringLiteral("mail-test"),
                        QStringLiteral("mail-test NO      NO'lu zamanlanmış raporu şimdi gönderir (gönderim tarihi değişmez)"),
                        true, mailTest});
    });
}
} // namespace ZamanlamaKomutlari
