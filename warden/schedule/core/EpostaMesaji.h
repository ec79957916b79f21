#pragma once
#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

// One report mail as it goes on the wire (RFC 5322 / MIME): multipart/alternative with a plain-text
// rendering of the report (text/plain) and the report's HTML (text/html), both quoted-printable,
// so a client that shows no HTML (or a phone's preview) still shows the report's rows. With
// attachments (the report's PDF) that pair is the first part of a multipart/mixed and every
// attachment follows in base64. The character set
// is ISO-8859-9 when every text of the message fits it (Turkish letters do), otherwise UTF-8, so
// no character is ever replaced by "?". The subject is an RFC 2047 encoded word; Date and
// Message-ID are set here because the SMTP library adds neither.
struct EpostaMesaji {
    QString kimden;   // sender and reply-to
    QString kime;
    QString konu;
    QString html;
    QDateTime tarih;
    struct Ek {
        QString dosyaAdi;    // "Aylık Puantaj.pdf"
        QByteArray tur;      // "application/pdf"
        QByteArray veri;
    };
    QList<Ek> ekler;

    QByteArray olustur() const;
    // The character set olustur() chooses for this message.
    QByteArray karakterSeti() const;
};

namespace EpostaKodlama {
// True when the text can be written in ISO-8859-9.
bool iso88599Uyar(const QString& metin);
QByteArray iso88599(const QString& metin);   // only for texts that fit
QByteArray quotedPrintable(const QByteArray& veri);
// An RFC 2047 "Q" encoded word (or the text itself when it is plain ASCII without specials).
QByteArray baslikKodla(const QString& metin, const QByteArray& karakterSeti);
// "Mon, 07 Dec 2026 08:00:00 +0300"
QByteArray rfc2822Tarih(const QDateTime& t);
// Base64 in lines of 76 characters (CRLF).
QByteArray base64Satirlari(const QByteArray& veri);
} // namespace EpostaKodlama
