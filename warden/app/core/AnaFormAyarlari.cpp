/*
 * Builds the main window's start-up values from the settings file and reads the status bar titles
 * from an INI file, falling back to fixed defaults for missing keys. It keeps one process-wide
 * copy of the settings: ayarlarAyarla replaces it and ayarlar hands out a reference to it. It also
 * finds the help document or HTML page under the program folder's Dosyalar subfolder.
 * BelgeAcicisiVar asks xdg-mime whether the desktop has a default application for a file's MIME
 * type.
 */
#include "AnaFormAyarlari.h"

#include "Ayarlar.h"
#include "IniFile.h"
#include "Surum.h"

#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>

namespace {
// Parses the trimmed text and falls back when toInt fails: " 12 " gives 12, while "A1" or "" gives
// varsayilan.
int sayiVeyaVarsayilan(const QString& s, int varsayilan) {
    bool ok = false;
    const int n = s.trimmed().toInt(&ok);
    return ok ? n : varsayilan;
}
} // namespace

AnaFormAyarlari AnaFormAyarlariniOku(AyarDosyasi& d) {
    AnaFormAyarlari a;
    a.transfer = d.mantik(Ayar::Transfer);
    a.transferCihazTip = d.sayi(Ayar::TransferCihazTip);
    a.aktarimProgrami = d.metin(Ayar::AktarimProgrami);
    a.aktarimDosyasi = d.metin(Ayar::AktarimDosyasi);
    // The number is taken from the already cut text, so "12345678901" is kept as "1234567890" and
    // girisNo becomes 1234567890.
    a.girisStr = d.metin(Ayar::GirisSTR).left(10);
    // Falls back to 1 here and to 0 for cikisNo, the same values the struct starts with.
    a.girisNo = sayiVeyaVarsayilan(a.girisStr, 1);
    a.cikisStr = d.metin(Ayar::CikisSTR).left(10);
    a.cikisNo = sayiVeyaVarsayilan(a.cikisStr, 0);
    a.aktarimFormat = d.sayi(Ayar::AktarimFormat);
    a.tabloKayit = d.mantik(Ayar::TabloKayit);
    a.kartNoUzunluk = d.sayi(Ayar::Ayarlar_KartNoUzunluk);
    a.aktarimdanSonraSil = d.mantik(Ayar::AktarimdanSonraSil);
    a.faceDurumTip = d.sayi(Ayar::FaceDurumTip);
    a.accessGrupTipi = d.sayi(Ayar::AccessGrupTipi);
    a.dolulukKontrol = d.mantik(Ayar::DolulukKontrol);
    a.tumPersonel = d.mantik(Ayar::TumPersonel);
    a.tetikTipi = d.sayi(Ayar::Tetik_Tipi);
    a.zamanSaniye = d.sayi(Ayar::ZamanSaniye);
    a.molaTakip = d.sayi(Ayar::MolaTakip);
    a.molaTakipGrupTip = d.sayi(Ayar::MolaTakipGrupTip);
    a.testButon = d.sayi(Ayar::TestButon);
    return a;
}

ProgramBasliklari ProgramBasliklariniOku(const QString& yol) {
    const IniFile ini(yol);
    const QString b = QStringLiteral("Basliklar");
    ProgramBasliklari p;
    // Each key has its own fallback; the version falls back to the build's FileVersion.
    p.programBasligi = ini.readString(b, QStringLiteral("ProgramBasligi"), QStringLiteral("Norvasta Warden"));
    p.versiyon = ini.readString(b, QStringLiteral("Versiyon"),
                                SurumBilgisiAl(QString(), QStringLiteral("FileVersion")));
    p.firma = ini.readString(b, QStringLiteral("Firma"), QStringLiteral("Norvasta"));
    p.telefon = ini.readString(b, QStringLiteral("Telefon"), QString());
    return p;
}

namespace WardenOturum {
namespace {
// A function-local static created on first use. Until ayarlarAyarla is called it holds the struct
// defaults. References returned by ayarlar() see every later replacement.
AnaFormAyarlari& kopya() {
    static AnaFormAyarlari a;
    return a;
}
} // namespace
const AnaFormAyarlari& ayarlar() {
    return kopya();
}
void ayarlarAyarla(const AnaFormAyarlari& a) {
    kopya() = a;
}
} // namespace WardenOturum

QString YardimBelgesi(const QString& klasor) {
    // The array order decides which file wins when several exist, so the .doc names are tried
    // before the .pdf names.
    static const char* const adlar[] = {"YARDIM.doc", "Yardım.doc", "Yardım.pdf", "YARDIM.pdf"};
    for (const char* ad : adlar) {
        const QString yol = klasor + QStringLiteral("/Dosyalar/") + QString::fromUtf8(ad);
        if (QFileInfo::exists(yol)) return yol;
    }
    return {};
}

QString YardimSayfasi(const QString& klasor) {
    const QString yol = klasor + QStringLiteral("/Dosyalar/Yardım.htm");
    return QFileInfo::exists(yol) ? yol : QString();
}

bool BelgeAcicisiVar(const QString& yol) {
    // Without xdg-mime on PATH no process is started and the answer is false.
    const QString xdgMime = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (xdgMime.isEmpty()) return false;
    QProcess p;
    p.start(xdgMime, {QStringLiteral("query"), QStringLiteral("default"), QMimeDatabase().mimeTypeForFile(yol).name()});
    // Waits at most 5 seconds. On timeout it kills the process and waits again so QProcess is not
    // destroyed while its child still runs, then answers false.
    if (!p.waitForFinished(5000)) {
        p.kill();
        p.waitForFinished();
        return false;
    }
    // True only when xdg-mime exits with 0 and prints a non-blank default application.
    return p.exitCode() == 0 && !p.readAllStandardOutput().trimmed().isEmpty();
}
