#pragma once
#include "BellekTablosu.h"
#include "CardTerminal.h"

#include <QString>
#include <QStringList>

// A user as Harvester keeps it in Data/Personel.PDT.
struct PersonelKaydi {
    int recId = 0;
    quint32 personelNo = 0;   // enrolment number on the terminals (the key)
    quint32 kartNo = 0;       // card number, unsigned 32-bit
    int yetki = 0;            // terminal privilege 0..3
    int sifre = 0;            // password sent with the templates
    int izinDurum = 1;        // 1: enabled on the terminal
    int secim = 1;            // 1: selected
    bool operator==(const PersonelKaydi&) const = default;
};

// One entry of a terminal's user list (one per user and backup number).
struct TerminalKullanici {
    quint32 personelNo = 0;
    quint32 kartNo = 0;
    int yetki = 0;
    int sifre = 0;
    int izinDurum = 0;
    int backupInt = 0;
    int secim = 1;
};

// The user table, saved as a whole to Data/Personel.PDT.
class PersonelTablosu : public BellekTablosu<PersonelKaydi> {
public:
    explicit PersonelTablosu(QObject* parent = nullptr);

    static constexpr int DosyaSurumu = 1;
    static const char* const DosyaBicimi;   // "Harvester.Personel"

    // Creates the file (empty table) when missing, then loads it. A damaged file is refused
    // (hata says why and where its copy went) and the table stays empty.
    bool yukle(const QString& yol, QString* hata = nullptr);
    bool kaydet(QString* hata = nullptr);
    QString dosyaYolu() const { return m_yol; }

    int satirBul(quint32 personelNo) const;   // -1 when absent
    int ekle(PersonelKaydi p);                // assigns recId

private:
    QString m_yol;
    bool m_reddedildi = false;
    QString m_yazmaEngeli;   // set while a refused file without a copy is in place
    int m_sonRecId = 0;
};

// The terminal user list (memory only) of "Cihazdaki Personeller".
class TerminalKullaniciTablosu : public BellekTablosu<TerminalKullanici> {
public:
    explicit TerminalKullaniciTablosu(QObject* parent = nullptr);
};

// Fingerprint files Data/Parmak-<enrolment number>-<finger>.Piz: 354 lines, one decimal integer each.
namespace ParmakDosyasi {
QString yol(const QString& dataKlasoru, quint32 personelNo, int parmak);
bool yaz(const QString& yol, const FingerTemplate& sablon, QString* hata);
// A line that is not an integer counts as 0; a file without exactly 354 lines is refused.
bool oku(const QString& yol, FingerTemplate& sablon, QString* hata);
} // namespace ParmakDosyasi

// Moving users between terminals and the local files. The terminal must be connected.
namespace PersonelAktarimi {

// Reads the terminal's user list (SetTerminalActive 0, LoadUserList, FetchUser..., SetTerminalActive 1).
// A list the terminal did not hand out to its end sets *eksik to ListeEksik (the rows read are kept).
QList<TerminalKullanici> listeOku(CardTerminal& t, int m, QString* eksik = nullptr);
extern const char* const ListeEksik;

struct Sonuc {
    int kullanici = 0;      // users copied or sent
    int sablon = 0;         // templates written to files or to the terminal
    QStringList hatalar;    // per user and finger
};

// Copies the selected entries: the user row is updated or added, the template written to its
// file. A template the terminal did not deliver leaves an existing file untouched.
Sonuc bilgisayaraKopyala(CardTerminal& t, int m, const QList<TerminalKullanici>& liste, PersonelTablosu& tablo,
                         const QString& dataKlasoru);

// Sends every selected user's template files (fingers 0..9) with the user's privilege and
// password. A user without template files is not sent.
Sonuc cihazaGonder(CardTerminal& t, int m, const PersonelTablosu& tablo, const QString& dataKlasoru);

} // namespace PersonelAktarimi
