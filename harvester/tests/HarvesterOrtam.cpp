/*
 * Sets up a test fixture that gives each harvester test its own temporary program folder, talks to
 * a simulator process and cleans up afterwards. SetUp must run before anything else, because it
 * points the program folder at the temporary directory. baslat starts one simulated terminal per
 * device and writes a device table that reaches them over loopback. The remaining helpers send
 * simulator commands, read files from the folder and write settings to Ayarlar.ini.
 */
#include "HarvesterOrtam.h"

#include "CoreApp.h"
#include "HarvesterOrtami.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QFile>

void HarvesterOrtam::SetUp() {
    ensureCoreApp();
    ASSERT_TRUE(klasor.isValid());
    ProgramFolder::set(klasor.path());
    terminal.setTimeoutMs(2000);
    terminaller.setTimeoutMs(2000);
}

void HarvesterOrtam::TearDown() {
    terminal.CloseLink();
    terminaller.kapat();
    sim.stop();
}

// The simulator and the device table both number devices 1..cihazSayisi, so sim.port(n) matches
// device n.
void HarvesterOrtam::baslat(int cihazSayisi, const QString& tur, int protokol) {
    QList<QPair<int, QString>> liste;
    for (int n = 1; n <= cihazSayisi; ++n) liste.append({n, tur});
    ASSERT_TRUE(sim.start(liste)) << sim.lastError().toStdString();
    CihazTablosu t;
    // The result is ignored; a missing file loads as an empty list, and the new rows are appended
    // to it.
    t.yukle(HarvesterOrtami::cihazlarDosyasi());
    for (int n = 1; n <= cihazSayisi; ++n) {
        Cihaz c = yeniCihaz(n);
        c.ipAdres = QStringLiteral("127.0.0.1");
        c.port = sim.port(n);
        c.protokol = protokol;
        t.ekle(c);
    }
    ASSERT_TRUE(t.kaydet());
}

void HarvesterOrtam::komut(const QString& satir) {
    const SimProcess::Reply r = sim.command(satir);
    ASSERT_TRUE(r.ok) << satir.toStdString() << ": " << r.text.toStdString();
}

void HarvesterOrtam::kayitEkle(int no, const QString& kayitNo, int dogrulama, const QString& zaman) {
    // For example, kayitEkle(2, "004711", 1, t) sends "log 2 004711 1 t" to the simulator.
    komut(QStringLiteral("log %1 %2 %3 %4").arg(no).arg(kayitNo).arg(dogrulama).arg(zaman));
}

QString HarvesterOrtam::yol(const QString& goreli) const { return klasor.filePath(goreli); }

QByteArray HarvesterOrtam::dosya(const QString& goreli) const {
    QFile f(yol(goreli));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void HarvesterOrtam::ayarYaz(const QString& anahtar, const QString& deger) {
    IniFile(yol(QStringLiteral("Ayarlar.ini"))).writeString(QStringLiteral("Ayarlar"), anahtar, deger);
}
