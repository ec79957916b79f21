// harvester [--dir DIR] [COMMAND ...]
// The standalone log collector: its window, or one batch command (see HarvesterKomutlari.h).
#include "HarvesterKomutlari.h"
#include "THarvesterForm.h"
#include "Terminaller.h"
#include "TurkceArayuz.h"
#include "core/KomutSatiri.h"
#include "core/ProgramFolder.h"
#include "core/Surum.h"

#include <QApplication>
#include <QTextStream>

#include <cstring>
#include <memory>

namespace {
// Only a command line without a command (besides --dir) opens the window.
bool komutVar(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--dir") == 0) {
            ++i;
            continue;
        }
        if (std::strncmp(argv[i], "--dir=", 6) == 0) continue;
        return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv) {
    QStringList hamArgumanlar;
    for (int i = 1; i < argc; ++i) hamArgumanlar << QString::fromLocal8Bit(argv[i]);
    if (const auto kod = KomutSatiri::yardimVeyaSurum(hamArgumanlar, QStringLiteral("harvester"),
                                                      HarvesterKomutlari::yardim()))
        return *kod;
    const bool batch = komutVar(argc, argv);
    std::unique_ptr<QCoreApplication> app =
        batch ? std::make_unique<QCoreApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    QTextStream out(stdout), err(stderr);
    if (!ProgramFolder::takeFromArguments(args)) {
        err << "harvester: --dir bir klasör ister" << Qt::endl;
        return 2;
    }
    // An installed site keeps Harvester's files in their own folder inside the program folder,
    // where Warden's downloads put Harvester's backups too.
    if (!ProgramFolder::given()) {
        const QString kurulu = ProgramFolder::installedFolder(QCoreApplication::applicationDirPath());
        if (!kurulu.isEmpty()) ProgramFolder::set(kurulu + QStringLiteral("/Harvester"));
    }
    SurumBilgisiKaydet(QStringLiteral("Harvester"));
    QCoreApplication::setApplicationName(QStringLiteral("Norvasta Harvester"));
    Terminaller terminaller;
    if (batch) return HarvesterKomutlari::calistir(args, out, err, terminaller);

    TurkceArayuz::kur(*static_cast<QApplication*>(app.get()));
    THarvesterForm form(terminaller);
    form.FormCreate();
    form.show();
    return QApplication::exec();
}
