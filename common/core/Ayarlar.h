#pragma once
#include "Db.h"
#include "IniFile.h"
#include "ProgramFolder.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <array>

// Every key of Ayarlar.ini, with its section, type and default, in one table. Code reads and
// writes the file only through these entries (AyarDosyasi below), never through literals.
enum class AyarTipi { Metin, Sayi, Mantik };

struct AyarTanimi {
    const char* bolum;   // section (UTF-8)
    const char* anahtar; // key as the program spells it (UTF-8; matched without case)
    AyarTipi tip;
    const char* varsayilan;    // default as text ("1"/"0" for booleans)
    bool olustur;              // read-or-create: a missing key gets its default written
    const char* kullanan = ""; // which programs read it
    bool gizli = false;        // holds a secret: the file is kept owner-only (0600) after writing

    QString bolumAdi() const { return QString::fromUtf8(bolum); }
    QString anahtarAdi() const { return QString::fromUtf8(anahtar); }
    QString varsayilanMetin() const { return QString::fromUtf8(varsayilan); }
};

// The database password a fresh installation uses until the administrator sets another one.
// Defined once; it is the default of PassWord, password and Parola.
inline constexpr const char* VarsayilanVeritabaniParolasi = "147";

namespace Ayar {
// [Database]
extern const AyarTanimi HostName, UserName;
extern const AyarTanimi Warden_Database;     // "access"
extern const AyarTanimi Gatekeeper_Database; // "personel"
extern const AyarTanimi PassWord;            // Warden's spelling
extern const AyarTanimi password;            // Gatekeeper's spelling of the same key
extern const AyarTanimi Port;                // Warden writes this spelling
extern const AyarTanimi port;                // Gatekeeper's spelling of the same key
extern const AyarTanimi Kullanici, ParolaHatirla, Parola, OtoLogin;

// [RovereZavidad]
extern const AyarTanimi Izinsizleri_Kaydet, Izinli_sesi, Izinsiz_sesi, Tetik_Suresi, pespesegecisaraligi,
    PespeseGecisCihaz, OzelIzinYasaklasin, CihazlariKapat, HareketSilLimit, HareketSilSayi,
    Rovere_KartNoUzunluk, DolulukKontrol, AccessGrupTipi, ZamanKaynak, ZamanSaniye, CevrimdisiKarar, KapiOnceAcilir, CevrimdisiAzamiSaat, Cikislar, Sifreyle_Gecis,
    Parmakla_Gecis, Kartla_Gecis, Yuzle_Gecis, Sifreyle_Gecis2, Parmakla_Gecis2, Kartla_Gecis2, Yuzle_Gecis2,
    ElleKapiAc, TabloTazele, FormGenislik, FormYukseklik, Tetik_Tipi;

// [Ayarlar]
extern const AyarTanimi Transfer, TransferCihazTip, AktarimProgrami, AktarimDosyasi, GirisSTR, CikisSTR,
    AktarimFormat, TabloKayit, Ayarlar_KartNoUzunluk, AktarimdanSonraSil, FaceDurumTip, TumPersonel,
    TestButon, FormEkGenislik, FormEkYukesklik, YedekKlasor, YedekPeriyot, OtoYedek, SonYedeklemeTarihi,
    YedeklemeSaati, KayitDosyasi, Format;

// [MolaTakip]
extern const AyarTanimi MolaTakip, MolaTakipGrupTip;

// [Web] (warden-web): listening address and port, certificate and key files (empty: a
// self-signed pair made at first start in the program folder), idle minutes of a session.
extern const AyarTanimi Web_Adres, Web_Port, Web_Sertifika, Web_Anahtar, Web_OturumDakika;

// Every entry above, in the order of the sections.
const QList<const AyarTanimi*>& tumu();
} // namespace Ayar

// What stands in the way of using a settings file, in texts that name the file. A missing file
// is no problem (every key has its default). hata: the file cannot serve as settings (a folder,
// unreadable, binary or no line of the profile layout) and a program must not go on with the
// defaults as if nothing were wrong. uyarilar: it can be used, but a line is not understood or
// a password in it can be read by others.
struct AyarDosyasiDurumu {
    QString hata;
    QStringList uyarilar;
    bool sorunsuz() const { return hata.isEmpty() && uyarilar.isEmpty(); }
};
AyarDosyasiDurumu ayarDosyasiDurumu(const QString& yol);
// What a batch run that needs the database says when the settings file does not exist (instead
// of failing to reach the default server): the file and what to write into it.
QString ayarDosyasiYokMetni(const QString& yol);

// Typed access to one settings file. Each call reads the file afresh (programs sharing a folder
// see each other's writes). Reading never fails: a missing or unreadable value yields the
// default. Keys marked olustur are read-or-create: a missing key gets its default written.
class AyarDosyasi {
public:
    // The first time a process opens a file that has a problem, the problem goes to the log
    // (stderr), so every program reports it even before it shows a window.
    explicit AyarDosyasi(const QString& path = ProgramFolder::file(QStringLiteral("Ayarlar.ini")));

    AyarDosyasiDurumu durum() const { return ayarDosyasiDurumu(m_ini.path()); }

    QString metin(const AyarTanimi& a);
    int sayi(const AyarTanimi& a);
    bool mantik(const AyarTanimi& a);
    // Writes the value as the key's type wants it (booleans "1"/"0"); false when the file
    // cannot be written. Writing a secret key leaves the file owner-only.
    bool yaz(const AyarTanimi& a, const QVariant& deger);

    IniFile& ini() { return m_ini; }
    QString klasor() const; // folder of the file

private:
    void olusturGerekirse(const AyarTanimi& a);
    IniFile m_ini;
};

// "1,3,5"-style list of the attendance-state codes that mean exit. At most the first three
// values are used; a value that is missing, does not parse or is negative keeps the default
// (1, 3, 5) in its place.
std::array<int, 3> CikislarCoz(const QString& metin);
std::array<int, 3> cikislar(AyarDosyasi& d);

// Refused passes are recorded too only when Izinsizleri_Kaydet holds exactly "1".
bool izinsizleriKaydet(AyarDosyasi& d);

// Harvester's output file: the program folder plus "Hareketler.txt" when the key is missing or
// empty; an empty value is written back with that path.
QString kayitDosyasi(AyarDosyasi& d);

// Connection parameters from section Database, as each program reads them.
DbParams wardenDbParams(AyarDosyasi& d);
DbParams gatekeeperDbParams(AyarDosyasi& d);
// Warden's database settings dialog writes these keys (HostName, UserName, Database, PassWord, Port).
bool wardenDbParamsYaz(AyarDosyasi& d, const DbParams& p);
