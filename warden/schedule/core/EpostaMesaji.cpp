/*
 * Builds a complete MIME e-mail message as bytes from the EpostaMesaji fields: sender, recipient,
 * subject, date, HTML body and attachments. karakterSeti picks ISO-8859-9 when every text fits it,
 * and UTF-8 otherwise. olustur then encodes the headers with baslikKodla and puts a plain-text
 * body from HtmlDuzMetin and the HTML body, both quoted-printable, inside multipart/alternative.
 * When there are attachments, it wraps that part and the base64 attachment parts in an outer
 * multipart/mixed. The EpostaKodlama helpers are plain functions without shared state, and
 * boundaries and the Message-ID come from fresh UUIDs on each call.
 */
#include "EpostaMesaji.h"

#include "HtmlMetni.h"

#include <QRegularExpression>
#include <QTimeZone>
#include <QUuid>

namespace EpostaKodlama {
namespace {
// The six places where ISO-8859-9 differs from Latin-1.
struct Fark {
    char16_t harf;
    unsigned char bayt;
};
constexpr Fark kFarklar[] = {{u'Ğ', 0xD0}, {u'İ', 0xDD}, {u'Ş', 0xDE}, {u'ğ', 0xF0}, {u'ı', 0xFD}, {u'ş', 0xFE}};

// Returns the single ISO-8859-9 byte for a character, or -1 when it has none. The table's letters
// map to their bytes; anything above 0xFF has no byte; a Latin-1 code point that equals a table
// byte is taken by another letter in ISO-8859-9. Every other character keeps its code point.
int bayt(QChar c) {
    for (const Fark& f : kFarklar)
        if (c.unicode() == f.harf) return f.bayt;
    const ushort u = c.unicode();
    if (u > 0xFF) return -1;
    for (const Fark& f : kFarklar)
        if (u == f.bayt) return -1;   // Latin-1 letters (Ð, Ý, Þ, ð, ý, þ) that ISO-8859-9 lacks
    return u;
}

const char kHex[] = "0123456789ABCDEF";

void hexEkle(QByteArray& out, unsigned char b) {
    out += '=';
    out += kHex[b >> 4];
    out += kHex[b & 15];
}

QByteArray kodla(const QString& metin, const QByteArray& karakterSeti) {
    // Any set other than exactly "UTF-8" is encoded as ISO-8859-9.
    return karakterSeti == "UTF-8" ? metin.toUtf8() : iso88599(metin);
}
} // namespace

// True only when every character has an ISO-8859-9 byte; an empty string counts as fitting.
bool iso88599Uyar(const QString& metin) {
    for (QChar c : metin)
        if (bayt(c) < 0) return false;
    return true;
}

QByteArray iso88599(const QString& metin) {
    QByteArray out;
    out.reserve(metin.size());
    for (QChar c : metin) {
        const int b = bayt(c);
        // Characters without a byte become '?', so callers check iso88599Uyar first when they need
        // an exact encoding.
        out += char(b < 0 ? '?' : b);
    }
    return out;
}

QByteArray quotedPrintable(const QByteArray& veri) {
    QByteArray out;
    out.reserve(veri.size() * 11 / 10 + 16);
    int satir = 0;
    auto ekle = [&](const QByteArray& parca) {
        // The limit is 75 so that the "=" of a soft break still fits in 76 characters. An escape
        // like "=3D" is added as one piece and never split across a break.
        if (satir + parca.size() > 75) {   // soft break: "=" ends the line at 76 characters
            out += "=\r\n";
            satir = 0;
        }
        out += parca;
        satir += parca.size();
    };
    for (qsizetype i = 0; i < veri.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(veri[i]);
        // Both LF and CRLF in the input become CRLF, and the line counter restarts. A lone CR is
        // not a line end and is escaped below.
        const bool satirSonu = b == '\n' || (b == '\r' && i + 1 < veri.size() && veri[i + 1] == '\n');
        if (satirSonu) {
            if (b == '\r') ++i;
            out += "\r\n";
            satir = 0;
            continue;
        }
        // Blanks at a line's end would be removed by mail servers: encode them there.
        const bool sonaKadarBosluk = (b == ' ' || b == '\t') &&
                                     (i + 1 == veri.size() || veri[i + 1] == '\n' || veri[i + 1] == '\r');
        QByteArray parca;
        // Example: "a=b" becomes "a=3Db", and "x \n" becomes "x=20" followed by CRLF. Tabs are
        // left as they are unless they end a line.
        if (b == '=' || b > 126 || (b < 32 && b != '\t') || sonaKadarBosluk)
            hexEkle(parca, b);
        else
            parca += char(b);
        ekle(parca);
    }
    return out;
}

QByteArray baslikKodla(const QString& metin, const QByteArray& karakterSeti) {
    // Text of printable ASCII that contains no "=?" goes out unencoded. Anything else becomes
    // Q-encoded words.
    bool duz = !metin.contains(QLatin1String("=?"));
    for (QChar c : metin)
        if (c.unicode() < 32 || c.unicode() > 126) duz = false;
    if (duz) return metin.toLatin1();

    // One encoded word per at most 75 characters; a character is never split between two.
    const QByteArray bas = "=?" + karakterSeti + "?Q?";
    QByteArray out, kelime = bas;
    for (QChar c : metin) {
        QByteArray parca;
        // Each character is encoded separately, so all of its bytes land in the same piece and a
        // multi-byte character never straddles two encoded words.
        const QByteArray baytlar = kodla(QString(c), karakterSeti);
        for (char ch : baytlar) {
            const unsigned char b = static_cast<unsigned char>(ch);
            // In a Q word a space becomes '_'. Only letters, digits and !*+-/ stay literal, and
            // everything else, including '_' and '?', becomes =XX.
            if (b == ' ')
                parca += '_';
            else if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                     b == '!' || b == '*' || b == '+' || b == '-' || b == '/')
                parca += char(b);
            else
                hexEkle(parca, b);
        }
        // The 2 accounts for the closing "?=". A full word is closed and continued on a folded
        // header line that starts with a space.
        if (kelime.size() + parca.size() + 2 > 75) {
            out += kelime + "?=\r\n ";
            kelime = bas;
        }
        kelime += parca;
    }
    return out + kelime + "?=";
}

QByteArray rfc2822Tarih(const QDateTime& t) {
    static const char* const gunler[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static const char* const aylar[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // offsetFromUtc is in seconds, so fark is in minutes. Example: 10800 seconds gives 180, which
    // is written "+0300".
    const int fark = t.offsetFromUtc() / 60;
    const QDate d = t.date();
    const QTime s = t.time();
    return QStringLiteral("%1, %2 %3 %4 %5:%6:%7 %8%9%10")
        .arg(QLatin1String(gunler[d.dayOfWeek() - 1]))
        .arg(d.day(), 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(aylar[d.month() - 1]))
        .arg(d.year())
        .arg(s.hour(), 2, 10, QLatin1Char('0'))
        .arg(s.minute(), 2, 10, QLatin1Char('0'))
        .arg(s.second(), 2, 10, QLatin1Char('0'))
        .arg(fark < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(qAbs(fark) / 60, 2, 10, QLatin1Char('0'))
        .arg(qAbs(fark) % 60, 2, 10, QLatin1Char('0'))
        .toLatin1();
}
QByteArray base64Satirlari(const QByteArray& veri) {
    const QByteArray b = veri.toBase64();
    QByteArray out;
    out.reserve(b.size() + b.size() / 76 * 2 + 2);
    // Lines of 76 base64 characters, each ending in CRLF. Example: 100 bytes give 136 characters,
    // written as one line of 76 and one of 60.
    for (qsizetype i = 0; i < b.size(); i += 76) out += b.mid(i, 76) + "\r\n";
    return out;
}
} // namespace EpostaKodlama

namespace {
// An attachment's file name: plain ASCII as it is, otherwise an RFC 2231 parameter (UTF-8,
// percent-encoded) beside an RFC 2047 word for clients that only read that.
QByteArray dosyaAdiParametresi(const char* ad, const QString& dosyaAdi) {
    bool duz = true;
    for (QChar c : dosyaAdi)
        if (c.unicode() < 32 || c.unicode() > 126 || c == QLatin1Char('"') || c == QLatin1Char('\\')) duz = false;
    // A plain ASCII name without quote or backslash is written quoted, for example
    // name="rapor.pdf". Any other name is written as name*=UTF-8'' followed by the percent-encoded
    // UTF-8 bytes.
    if (duz) return QByteArray(ad) + "=\"" + dosyaAdi.toLatin1() + "\"";
    return QByteArray(ad) + "*=UTF-8''" + dosyaAdi.toUtf8().toPercentEncoding();
}
// The reports declare UTF-8 in a meta tag; a body sent in another character set says so there
// too, or a client that trusts the tag shows the Turkish letters garbled.
QString htmlKarakterSetiyle(const QString& html, const QByteArray& karakterSeti) {
    static const QRegularExpression meta(QStringLiteral("(<meta\\b[^>]*\\bcharset\\s*=\\s*[\"']?)utf-8"),
                                         QRegularExpression::CaseInsensitiveOption);
    QString sonuc = html;
    // Only "utf-8" inside a meta tag's charset attribute is replaced; the captured prefix is kept
    // through \1.
    return sonuc.replace(meta, QStringLiteral("\\1") + QString::fromLatin1(karakterSeti));
}
} // namespace

QByteArray EpostaMesaji::karakterSeti() const {
    // The plain-text form is checked as well, because it is sent as its own part in the same
    // character set. One character outside ISO-8859-9 in any field switches the whole message to
    // UTF-8.
    const bool uyar = EpostaKodlama::iso88599Uyar(konu) && EpostaKodlama::iso88599Uyar(html) &&
                      EpostaKodlama::iso88599Uyar(HtmlDuzMetin(html)) && EpostaKodlama::iso88599Uyar(kimden) &&
                      EpostaKodlama::iso88599Uyar(kime);
    return uyar ? QByteArrayLiteral("ISO-8859-9") : QByteArrayLiteral("UTF-8");
}

QByteArray EpostaMesaji::olustur() const {
    using namespace EpostaKodlama;
    const QByteArray cs = karakterSeti();
    // The boundaries start with "=_". Quoted-printable output only has '=' before two hex digits
    // or a line break, and base64 never contains '_', so no body can contain a boundary.
    auto sinirYap = [] { return "=_warden_" + QUuid::createUuid().toByteArray(QUuid::Id128); };
    const QByteArray alternatif = sinirYap();
    const int at = kimden.indexOf(QLatin1Char('@'));
    // The Message-ID domain is whatever follows the first '@' in the sender, or warden.local when
    // there is no '@'.
    const QByteArray alan = at >= 0 ? kimden.mid(at + 1).trimmed().toLatin1() : QByteArrayLiteral("warden.local");
    // For ISO-8859-9 the HTML's meta charset is rewritten first, so the declared set matches the
    // bytes sent.
    const QByteArray govde = cs == "UTF-8" ? html.toUtf8() : iso88599(htmlKarakterSetiyle(html, cs));
    const QString duz = HtmlDuzMetin(html);
    const QByteArray duzGovde = cs == "UTF-8" ? duz.toUtf8() : iso88599(duz);

    QByteArray m;
    m += "From: " + baslikKodla(kimden, cs) + "\r\n";
    m += "Reply-To: " + baslikKodla(kimden, cs) + "\r\n";
    m += "To: " + baslikKodla(kime, cs) + "\r\n";
    m += "Date: " + rfc2822Tarih(tarih) + "\r\n";
    m += "Message-ID: <" + QUuid::createUuid().toByteArray(QUuid::Id128) + "@" + alan + ">\r\n";
    m += "Subject: " + baslikKodla(konu, cs) + "\r\n";
    m += "X-Priority: 3\r\n";
    m += "MIME-Version: 1.0\r\n";
    QByteArray karisik;
    // With attachments, the alternative part is nested as the first part of a multipart/mixed.
    // Without attachments it is the top-level body.
    if (!ekler.isEmpty()) {
        karisik = sinirYap();
        m += "Content-Type: multipart/mixed;\r\n boundary=\"" + karisik + "\"\r\n";
        m += "\r\n";
        m += "--" + karisik + "\r\n";
    }
    m += "Content-Type: multipart/alternative;\r\n boundary=\"" + alternatif + "\"\r\n";
    m += "\r\n";
    m += "--" + alternatif + "\r\n";
    // The plain part comes before the HTML part; in multipart/alternative the last part is the one
    // clients prefer.
    m += "Content-Type: text/plain; charset=\"" + cs + "\"\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    m += quotedPrintable(duzGovde) + "\r\n";
    m += "--" + alternatif + "\r\n";
    m += "Content-Type: text/html; charset=\"" + cs + "\"\r\n";
    m += "Content-Transfer-Encoding: quoted-printable\r\n\r\n";
    m += quotedPrintable(govde) + "\r\n";
    m += "--" + alternatif + "--\r\n";
    if (!ekler.isEmpty()) {
        for (const Ek& e : ekler) {
            // Each attachment gets its own part, carrying its MIME type and its name in both
            // Content-Type and Content-Disposition.
            m += "\r\n--" + karisik + "\r\n";
            m += "Content-Type: " + e.tur + ";\r\n " + dosyaAdiParametresi("name", e.dosyaAdi) + "\r\n";
            m += "Content-Transfer-Encoding: base64\r\n";
            m += "Content-Disposition: attachment;\r\n " + dosyaAdiParametresi("filename", e.dosyaAdi) + "\r\n\r\n";
            m += base64Satirlari(e.veri);
        }
        m += "--" + karisik + "--\r\n";
    }
    return m;
}
