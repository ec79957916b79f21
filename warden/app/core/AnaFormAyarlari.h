#pragma once
#include <QString>

class AyarDosyasi;

// The start-up settings of Warden, read once when the main window is created. The kept keys
// (Transfer ... FaceDurumTip) are read-or-create, so a first start writes them with their
// defaults. Screens read these copies; a change of the file takes effect at the next start.
struct AnaFormAyarlari {
    bool transfer = false;
    int transferCihazTip = 2;
    QString aktarimProgrami;
    QString aktarimDosyasi;
    QString girisStr = QStringLiteral("1"); // first 10 characters
    int girisNo = 1;                        // the same as a number (1 when not a number)
    QString cikisStr = QStringLiteral("0");
    int cikisNo = 0;
    int aktarimFormat = 1;
    bool tabloKayit = true;
    int kartNoUzunluk = 6;
    bool aktarimdanSonraSil = true;
    int faceDurumTip = 1;
    int accessGrupTipi = 3;
    bool dolulukKontrol = false;
    bool tumPersonel = true;
    int tetikTipi = 1;
    int zamanSaniye = 0;
    int molaTakip = 0;
    int molaTakipGrupTip = 3;
    int testButon = 0;
    // Extra width/height of every screen; used only where the platform asks for it (never here).
    int formEkGenislik = 0;
    int formEkYukseklik = 0;
};

AnaFormAyarlari AnaFormAyarlariniOku(AyarDosyasi& ayarlar);

// Titles file Dosyalar/Program.ini, section Basliklar.
struct ProgramBasliklari {
    QString programBasligi; // main window caption
    QString versiyon;       // status bar panel 2 ("Versiyon : " + value)
    QString firma;          // panel 3
    QString telefon;        // panel 4
};
ProgramBasliklari ProgramBasliklariniOku(const QString& programIniYolu);

namespace WardenOturum {
const AnaFormAyarlari& ayarlar();
void ayarlarAyarla(const AnaFormAyarlari& a);
} // namespace WardenOturum

// The help document of the program folder: Dosyalar/YARDIM.doc, Dosyalar/Yardım.doc,
// Dosyalar/Yardım.pdf, Dosyalar/YARDIM.pdf, the first that exists; "" when none does.
QString YardimBelgesi(const QString& programKlasoru);
// The HTML source of the guide (Dosyalar/Yardım.htm), which the program shows itself when no
// program on this computer opens the document; "" when it is missing.
QString YardimSayfasi(const QString& programKlasoru);
// Whether this computer has a program for the file's kind (the desktop's default application for
// its MIME type, by xdg-mime); without one, opening the file would do nothing visible.
bool BelgeAcicisiVar(const QString& yol);
