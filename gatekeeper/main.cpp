// gatekeeper [--dir DIR] [--headless] [PANEL [NO ...]]
// The online access panel: its window, or with --headless the same service without windows.
#include "GatekeeperServis.h"
#include "Headless.h"
#include "PanelKomutSatiri.h"
#include "TekOrnek.h"
#include "TurkceArayuz.h"
#include "Tpanelform.h"
#include "core/KomutSatiri.h"
#include "core/ProgramFolder.h"
#include "core/Surum.h"

#include <QApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {
const char* const kKullanim = "kullanım: gatekeeper [--dir KLASÖR] [--headless] [PANEL [NO ...]]";

QString yardim() {
    return QString::fromUtf8(kKullanim) + QStringLiteral(
        "\n"
        "Çevrim içi kapı paneli: terminallere bağlı kalır, her tanımayı veritabanına göre karara bağlar,\n"
        "kapıyı açar ve geçişi yazar.\n"
        "\n"
        "  --dir KLASÖR   program klasörü (Ayarlar.ini, Log.ini); kurulu sistemde varsayılan\n"
        "                 /var/lib/norvasta, yoksa programın kendi klasörü\n"
        "  --headless     penceresiz çalışır; her karar için bir satır yazar, SIGTERM/SIGINT ile biter\n"
        "  PANEL          panelin adı (aynı anda panel başına tek kopya çalışır)\n"
        "  NO ...         yalnız bu terminaller (en çok on); numarasız tüm terminaller\n"
        "  --help         bu yardım\n"
        "  --version      sürüm");
}

// Options other than the known ones are refused with the usage line instead of becoming a panel name.
bool bilinmeyenSecenek(const QStringList& args) {
    for (const QString& a : args)
        if (a.startsWith(QLatin1String("--")) && a != QLatin1String("--headless")) return true;
    return false;
}
} // namespace

int main(int argc, char** argv) {
    QStringList hamArgumanlar;
    for (int i = 1; i < argc; ++i) hamArgumanlar << QString::fromLocal8Bit(argv[i]);
    if (const auto kod = KomutSatiri::yardimVeyaSurum(hamArgumanlar, QStringLiteral("gatekeeper"), yardim(), false))
        return *kod;
    // A wrong command line is refused before any window system is needed.
    if (!ProgramFolder::takeFromArguments(hamArgumanlar)) {
        QTextStream(stderr) << "gatekeeper: --dir bir klasör ister" << Qt::endl;
        return 2;
    }
    if (bilinmeyenSecenek(hamArgumanlar)) {
        QTextStream(stderr) << QString::fromUtf8(kKullanim) << Qt::endl;
        return 2;
    }
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--headless") == 0) headless = true;
    std::unique_ptr<QCoreApplication> app =
        headless ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    // A stop request during the start-up is acted on once the service runs, and the instance
    // socket is removed on the way out.
    SinyalleriYakala();

    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    args.removeAll(QStringLiteral("--headless"));
    ProgramFolder::takeFromArguments(args); // checked before the application was made
    SurumBilgisiKaydet(QStringLiteral("Gatekeeper"));
    const PanelKomutSatiri komut = PanelKomutSatiri::coz(args);
    QCoreApplication::setApplicationName(QStringLiteral("Norvasta Gatekeeper"));

    // One copy per OS user, program folder and panel: two sites on one machine do not block each other.
    TekOrnek tek(komut.ornekBasligi(), ProgramFolder::path());
    if (!tek.sahiplen()) {
        QTextStream(stderr) << komut.ornekBasligi() << " zaten çalışıyor; öne getirildi." << Qt::endl;
        return 0;
    }

    GatekeeperServis servis(komut);
    if (!servis.baslat()) QTextStream(stderr) << servis.sonHata() << Qt::endl;
    if (headless) return HeadlessCalistir(servis);

    auto* gui = static_cast<QApplication*>(app.get());
    TurkceArayuz::kur(*gui);
    gui->setQuitOnLastWindowClosed(false);
    Tpanelform form(servis);
    SinyalleKapat(servis);
    QObject::connect(&tek, &TekOrnek::oneGetirIstendi, &form, &Tpanelform::oneGetir);
    QObject::connect(&servis, &GatekeeperServis::kapandi, gui, [] { QCoreApplication::exit(0); },
                     Qt::QueuedConnection);
    form.show();
    return QApplication::exec();
}
