/*
 * Copies the transfer settings out of the settings file into a TransferAyarlari value.
 */
#include "TransferAyarlari.h"

#include "Ayarlar.h"

#include <QDir>
#include <QFileInfo>

TransferAyarlari TransferAyarlari::oku(AyarDosyasi& d) {
    TransferAyarlari a;
    a.transferCihazTip = d.sayi(Ayar::TransferCihazTip);
    a.aktarimProgrami = d.metin(Ayar::AktarimProgrami);
    a.aktarimDosyasi = d.metin(Ayar::AktarimDosyasi);
    a.aktarimFormat = d.sayi(Ayar::AktarimFormat);
    // The entry and exit texts are cut to their first 10 characters.
    a.girisSTR = d.metin(Ayar::GirisSTR).left(10);
    a.cikisSTR = d.metin(Ayar::CikisSTR).left(10);
    a.tabloKayit = d.mantik(Ayar::TabloKayit);
    a.kartNoUzunluk = d.sayi(Ayar::Ayarlar_KartNoUzunluk);
    a.aktarimdanSonraSil = d.mantik(Ayar::AktarimdanSonraSil);
    a.faceDurumTip = d.sayi(Ayar::FaceDurumTip);
    a.programKlasoru = d.klasor();
    // A relative transfer file name is resolved against the program folder, and a blank one is
    // left as it is.
    if (!a.aktarimDosyasi.trimmed().isEmpty() && QFileInfo(a.aktarimDosyasi).isRelative())
        a.aktarimDosyasi = QDir(a.programKlasoru).filePath(a.aktarimDosyasi);
    return a;
}
