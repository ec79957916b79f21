#pragma once
#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

// The report script host: one embedded PHP engine per process, one request per script. Scripts
// see the registered variables as plain global text variables; what they print is collected,
// with progress markers ("<?---45---") taken out and handed to a callback.
//
// Only this class touches the engine; nothing above the reports core includes a PHP header.
// Runs are on the calling (user-interface) thread and are not reentrant.

struct PhpHatasi {
    QString tur;     // "Fatal error", "Warning", "Parse error", "Notice", otherwise "Unknown error"
    QString mesaj;
    QString dosya;
    int satir = 0;
    QString metin() const;   // "Warning: message in file on line 3"
};

struct PhpSonucu {
    enum Durum { Tamam, DosyaYok, MotorYok, Hata, SureAsildi, CiktiSiniri, Iptal };
    Durum durum = Tamam;
    QByteArray cikti;            // printed text without the markers (UTF-8)
    QList<PhpHatasi> hatalar;    // every reported error, in order
    int parcaSayisi = 0;         // output chunks received
    bool basarili() const { return durum == Tamam; }
    // What happened, for the user: empty on success.
    QString aciklama() const;
};

class PhpMotoru {
public:
    // The engine of this process (started on first use).
    static PhpMotoru& tek();

    // Script variables: names are trimmed; adding a name again replaces its value in place.
    void VarEkleSTR(const QString& ad, const QString& deger);
    void VarEkle(const QString& ad, qint64 deger);
    void VarEkleBoolean(const QString& ad, bool deger);   // "True" / "False"
    void degiskenleriTemizle();
    QList<QPair<QString, QString>> degiskenler() const { return m_degiskenler; }

    struct Ayarlar {
        int zamanSiniriSn = 300;                 // CPU seconds per run (0: none)
        qint64 ciktiSiniri = 20 * 1024 * 1024;   // bytes of printed text
        int hataRaporlama = 32767;                // error_reporting of the run (E_ALL)
        std::function<void()> parcaSonrasi;      // after every chunk (the window handles its events)
        std::function<void(int)> ilerleme;       // a marker moved the bar to this position
    };
    // Runs the script file. Errors inside the script are printed into the output by the engine
    // and listed in the result; a fatal error, the time limit, the output limit or a cancel end
    // the run, never the program.
    PhpSonucu calistir(const QString& dosya, const Ayarlar& ayarlar);
    PhpSonucu calistir(const QString& dosya) { return calistir(dosya, Ayarlar()); }

    // Asks the running script to stop at its next statement ("İptal"); its text is discarded.
    void iptal();
    bool calisiyor() const { return m_calisiyor; }

    // A chunk is a progress marker when, trimmed of blanks, it begins with "<?---"; its value
    // is the part after it up to the next "---", 0 when that is not a whole number.
    static bool isaretMi(const QByteArray& parca, int* deger);

private:
    PhpMotoru() = default;
    bool baslat(QString* hata);

    QList<QPair<QString, QString>> m_degiskenler;
    bool m_basladi = false;
    bool m_calisiyor = false;
};
