// warden-web [--dir DIR] [--port N] [--http]
// The read-only web view for security staff: the muster list, the live monitor and the doors'
// state, behind Warden's logins, over TLS.
#include "HttpSunucu.h"
#include "Sertifika.h"
#include "WebUygulama.h"

#include "core/Ayarlar.h"
#include "core/KomutSatiri.h"
#include "core/ProgramFolder.h"
#include "core/Surum.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTextStream>

namespace {
// Usage line; it opens the help text and is printed alone to stderr, with exit code 2, for an
// argument the loop below does not know.
const char* const kKullanim = "kullanım: warden-web [--dir KLASÖR] [--port NO] [--http]";

// The usage line followed by the options and the Ayarlar.ini [Web] keys; main hands it to the help
// and version check before any other argument handling.
QString yardim() {
    return QString::fromUtf8(kKullanim) + QStringLiteral(
        "\n"
        "Güvenlik görevlileri için salt okunur web görünümü: içeridekiler listesi, çevrim içi hareketler\n"
        "ve kapıların durumu; Warden kullanıcılarıyla giriş, TLS üzerinden.\n"
        "\n"
        "  --dir KLASÖR   program klasörü (Ayarlar.ini); kurulu sistemde varsayılan /var/lib/norvasta,\n"
        "                 yoksa programın kendi klasörü\n"
        "  --port NO      [Web] Port yerine bu port\n"
        "  --http         TLS'siz düz HTTP; yalnız [Web] Adres bir geri döngü adresiyken (127.0.0.1, ::1)\n"
        "  --help         bu yardım\n"
        "  --version      sürüm\n"
        "\n"
        "Ayarlar.ini [Web]: Adres (varsayılan 0.0.0.0), Port (8443), Sertifika ve Anahtar (PEM dosyaları;\n"
        "boşken program klasöründe warden-web.crt/.key ilk açılışta kendinden imzalı yapılır),\n"
        "OturumDakika (boşta kalan oturumun kapanması, 15). Veritabanı bağlantısı [Database] bölümünden.");
}

// Writes "warden-web: " and the message to stderr and returns kod, so a caller can write return
// hata(...); 1 is used for runtime failures and 2 for argument errors.
int hata(const QString& s, int kod = 1) {
    QTextStream(stderr) << "warden-web: " << s << Qt::endl;
    return kod;
}
} // namespace

int main(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
    // When the arguments ask for help or version, the returned code ends the program here, before
    // any folder or settings work.
    if (const auto kod = KomutSatiri::yardimVeyaSurum(args, QStringLiteral("warden-web"), yardim(), false)) return *kod;
    // False means --dir came without a folder; this exits with 2, like the other argument errors.
    if (!ProgramFolder::takeFromArguments(args)) return hata(QStringLiteral("--dir bir klasör ister"), 2);
    bool duz = false;
    int port = -1;
    // Each remaining argument must be --http or --port followed by a value; anything else,
    // including a --port that is last with no value after it, prints the usage line and exits 2.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--http")) {
            duz = true;
        } else if (args[i] == QLatin1String("--port") && i + 1 < args.size()) {
            bool ok = false;
            // ++i takes the value as well. 0 is accepted: listen then takes a port the system
            // chooses, and the startup line reports it through serverPort().
            port = args[++i].toInt(&ok);
            if (!ok || port < 0 || port > 65535) return hata(QStringLiteral("--port 0-65535 arası bir sayı ister"), 2);
        } else {
            QTextStream(stderr) << QString::fromUtf8(kKullanim) << Qt::endl;
            return 2;
        }
    }
    // Argument errors above exit before the application object exists and before the settings file
    // is read.
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Norvasta Warden Web"));
    SurumBilgisiKaydet(QStringLiteral("Warden Web"));

    AyarDosyasi ayarlar;
    if (const AyarDosyasiDurumu d = ayarlar.durum(); !d.hata.isEmpty()) return hata(d.hata);
    const QString adresMetni = ayarlar.metin(Ayar::Web_Adres).trimmed();
    QHostAddress adres;
    // Adres must be a literal IP address; a host name fails setAddress and stops startup with code
    // 1.
    if (!adres.setAddress(adresMetni)) return hata(QStringLiteral("[Web] Adres bir IP adresi değil: %1").arg(adresMetni));
    // -1 means no --port was given, so [Web] Port from the settings applies.
    if (port < 0) port = ayarlar.sayi(Ayar::Web_Port);
    // Checked after the address is parsed, so with the default all-interfaces address --http
    // always exits 2.
    if (duz && !adres.isLoopback())
        return hata(QStringLiteral("--http yalnız geri döngü adresinde (127.0.0.1, ::1) açılır; [Web] Adres %1").arg(adresMetni), 2);

    // The last argument tells the application whether TLS is in use.
    WebUygulama uygulama(wardenDbParams(ayarlar), ayarlar.sayi(Ayar::Web_OturumDakika), !duz);
    // The handler keeps a reference to uygulama; locals are destroyed in reverse order, so sunucu
    // goes before the uygulama it calls.
    HttpSunucu sunucu([&uygulama](const HttpIstek& r) { return uygulama.isle(r); });
    if (!duz) {
        Sertifika::Sonuc s;
        QString e;
        // Configured certificate and key paths, trimmed, plus the program folder; per the help
        // text, empty paths make a self-signed pair there. On failure e holds the reason and the
        // exit code is 1.
        if (!Sertifika::hazirla(ayarlar.metin(Ayar::Web_Sertifika).trimmed(), ayarlar.metin(Ayar::Web_Anahtar).trimmed(),
                                ProgramFolder::path(), &s, &e))
            return hata(e);
        sunucu.setTls(s.yapilandirma);
        QTextStream out(stdout);
        if (s.yeniYapildi) out << "warden-web: kendinden imzalı sertifika yapıldı: " << s.sertifikaYolu << Qt::endl;
        // Printed on every TLS start, whether the certificate is new or not.
        out << "warden-web: sertifika parmak izi (SHA-256) " << s.parmakIzi << Qt::endl;
    }
    // Listening comes before the database connection, so an unreachable database does not stop the
    // server from starting.
    if (!sunucu.listen(adres, quint16(port)))
        return hata(QStringLiteral("%1:%2 dinlenemiyor: %3").arg(adresMetni).arg(port).arg(sunucu.errorString()));
    QString e;
    // A failed connection is only reported: hata's return value is ignored here, and startup goes
    // on.
    if (!uygulama.db().open(wardenDbParams(ayarlar), &e))
        hata(QStringLiteral("veritabanına bağlanılamadı (istek geldikçe yeniden denenecek): %1").arg(e), 0);
    // An IPv6 address is put in brackets so the URL stays valid, e.g. ::1 becomes [::1]; an IPv4
    // address is printed as it is.
    const QString host = adres.protocol() == QAbstractSocket::IPv6Protocol ? QLatin1Char('[') + adres.toString() + QLatin1Char(']')
                                                                           : adres.toString();
    // WebSunucusu::baslat waits for this line and reads the scheme and port from it, so its
    // wording is what the test harness matches.
    QTextStream(stdout) << "warden-web: " << (duz ? "http" : "https") << "://" << host << ':' << sunucu.serverPort()
                        << "/ dinleniyor" << Qt::endl;
    return app.exec();
}
