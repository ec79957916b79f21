// gatekeeper [--dir DIR] [--headless] [PANEL [NO ...]]
// The online access panel: its window, or with --headless the same service without windows.
#include "GatekeeperServis.h"
#include "Headless.h"
#include "PanelKomutSatiri.h"
#include "TekOrnek.h"
#include "TurkceArayuz.h"
#include "Tpanelform.h"
#include "core/ProgramFolder.h"
#include "core/Surum.h"

#include <QApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

int main(int argc, char** argv) {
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
    if (!ProgramFolder::takeFromArguments(args)) {
        QTextStream(stderr) << "gatekeeper: --dir needs a folder" << Qt::endl;
        return 2;
    }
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
