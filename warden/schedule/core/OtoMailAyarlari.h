#pragma once
#include <QDate>
#include <QString>
#include <array>

// The settings of the scheduled tasks, file Dosyalar/OtoMail.ini of the program folder
// (Windows-1254 profile file; dates "dd.mm.yyyy", times "hh:mm").
//
//   [Mail]      OtoRapor, SMTP_Server, SMTP_User, SMTP_Password, SMTP_Port, Kimden, SSL_Durum, Baslik,
//               CA_Dosyasi (a CA certificate file for a mail server with a site's own certificate)
//   [Transfer]  OtoTransfer, AktarimPeriyot, Periyot, Parametre, Zaman1..Zaman10, Tarih1..Tarih10
//   [PdfEki]    <row id>=1  the row's mails carry the report as a PDF attachment as well (the
//               row's "Raporu PDF olarak da ekle" box in "Zamanlanmış Rapor Kaydı")
// (The recipients already served by an incomplete delivery are kept in the database, beside the
// schedule row: TeslimDurumu.h.)
//
// The SMTP password is a secret: it lives in the desktop keyring when one is reachable, otherwise
// in SMTP_Password of this file, which is then kept owner-only (0600); never both.
struct OtoMailAyarlari {
    static constexpr int ZamanSayisi = 10;

    // Mail
    bool otoRapor = false;
    QString sunucu;
    QString kullanici;
    QString parola;
    QString port = QStringLiteral("587");
    QString kimden;
    bool ssl = false;
    QString baslik = QStringLiteral("Norvasta Rapor");
    QString caDosyasi;

    // Transfer
    bool otoTransfer = false;
    bool aktarimPeriyot = false;
    int periyot = 0;   // minutes
    QString parametre;
    std::array<QString, ZamanSayisi> zaman;   // "hh:mm"; "00:00" switches the slot off
    std::array<QDate, ZamanSayisi> tarih;     // the day the slot with the same number last fired

    // The port as a number; 25 when the text is not one.
    int portNumarasi() const;
};

class OtoMailDosyasi {
public:
    // Dosyalar/OtoMail.ini of the program folder unless a path is given.
    explicit OtoMailDosyasi(QString yol = QString());
    const QString& yol() const { return m_yol; }

    // Reads every value; a value that cannot be read takes its default, an unreadable date today.
    OtoMailAyarlari oku(const QDate& bugun) const;

    // "Kaydet ve Kapat": writes the values in their order, then reads the dates back (default
    // yesterday) and writes them again in the file's date format; the dates read go to a.tarih.
    // False (and *hata) when the file cannot be written.
    bool yaz(OtoMailAyarlari& a, const QDate& bugun, QString* hata = nullptr) const;

    // Writes the last-fired date of one slot (1..10) at once.
    bool tarihYaz(int numara, const QDate& tarih) const;


    // Whether the mails of row `id` carry the report's PDF.
    bool pdfEki(int id) const;
    bool pdfEkiYaz(int id, bool ek) const;

    static QString tarihMetni(const QDate& d);   // dd.mm.yyyy
    static QDate tarihOku(const QString& metin); // invalid when it is not one

private:
    QString parolaOku() const;
    bool parolaYaz(const QString& parola) const;

    QString m_yol;
};
