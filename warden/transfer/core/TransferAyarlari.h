#pragma once
#include <QString>

class AyarDosyasi;

// The [Ayarlar] keys of the transfer, read together from the settings file.
struct TransferAyarlari {
    int transferCihazTip = 2;      // 0 card/fingerprint terminals, 1 face terminals, 2 external program
    QString aktarimProgrami;
    QString aktarimDosyasi;
    int aktarimFormat = 1;         // 1 Standart, 2 Promag TR510, 3 Moonwell MW-305
    QString girisSTR = QStringLiteral("1");
    QString cikisSTR = QStringLiteral("0");
    bool tabloKayit = true;
    int kartNoUzunluk = 6;
    bool aktarimdanSonraSil = true;
    int faceDurumTip = 1;

    static TransferAyarlari oku(AyarDosyasi& d);
    // The folder of the settings file: the program folder.
    QString programKlasoru;
};
