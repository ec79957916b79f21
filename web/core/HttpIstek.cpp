/*
 * Cuts HTTP/1.1 requests out of a connection's byte buffer and turns answers back into bytes. oku
 * takes one request off the front of the buffer and checks the request line, each header line and
 * Content-Length. It returns Eksik when more bytes are needed, Hatali with the status to send, or
 * Tamam with a filled HttpIstek. The HttpIstek accessors then read headers, cookies, query
 * parameters and urlencoded form fields from the raw bytes it stored. yanitBaytlari writes an
 * HttpYanit with the shared protective headers and the reason phrase from durumMetni.
 */
#include "HttpIstek.h"

#include <QUrl>
#include <QUrlQuery>

#include <cstring>

namespace {
// An empty name is not a token. The c != 0 test is needed because strchr would otherwise match the
// terminating NUL of the symbol list.
bool simge(const QByteArray& s) {   // an RFC 9110 token
    if (s.isEmpty()) return false;
    for (char c : s) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        (c != 0 && std::strchr("!#$%&'*+-.^_`|~", c) != nullptr);
        if (!ok) return false;
    }
    return true;
}

// "+" must become a space before parsing, because QUrlQuery leaves it as is; a literal plus
// arrives as %2B and survives the step. For example, "ad=Ali+Veli" gives "Ali Veli". A missing
// name gives an empty string, and a repeated name gives its first value.
QString formDegeri(const QByteArray& ham, const QString& ad) {
    QByteArray b = ham;
    b.replace('+', ' ');
    const QUrlQuery q(QString::fromUtf8(b));
    return q.queryItemValue(ad, QUrl::FullyDecoded);
}
} // namespace

// The match is exact and names were stored in lower case, so callers must pass a lower-case name.
// The first header with that name wins, and a missing header gives an empty array.
QByteArray HttpIstek::baslik(const QByteArray& adKucuk) const {
    for (const auto& [ad, deger] : basliklar)
        if (ad == adKucuk) return deger;
    return {};
}

QString HttpIstek::parametre(const QString& ad) const { return formDegeri(sorgu, ad); }
QString HttpIstek::formAlani(const QString& ad) const { return formDegeri(govde, ad); }

// Scans every Cookie header and each ";"-separated pair in it. Pieces without "=" or with an empty
// name are skipped. For "a=1; b=2" and ad "b", the result is "2".
QByteArray HttpIstek::cerez(const QByteArray& ad) const {
    for (const auto& [b, deger] : basliklar) {
        if (b != "cookie") continue;
        for (const QByteArray& parca : deger.split(';')) {
            const QByteArray p = parca.trimmed();
            const qsizetype esit = p.indexOf('=');
            if (esit > 0 && p.left(esit) == ad) return p.mid(esit + 1);
        }
    }
    return {};
}

// The test is a substring match on the lower-cased value, so "keep-alive, close" closes too.
// HTTP/1.1 stays open unless the header says close.
bool HttpIstek::baglantiKapansin() const {
    const QByteArray b = baslik("connection").toLower();
    if (b.contains("close")) return true;
    return http10 && !b.contains("keep-alive");
}

HttpYanit HttpYanit::yonlendir(const QByteArray& yer, int durum) {
    HttpYanit y;
    y.durum = durum;
    y.ekle("Location", yer);
    return y;
}

HttpYanit HttpYanit::hata(int durum, const QString& metin) {
    HttpYanit y;
    y.durum = durum;
    y.tur = "text/plain; charset=utf-8";
    y.govde = metin.toUtf8() + '\n';
    return y;
}

// Codes not listed still get a non-empty phrase, so the status line keeps its three parts.
QByteArray durumMetni(int durum) {
    switch (durum) {
    case 200: return "OK";
    case 302: return "Found";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 408: return "Request Timeout";
    case 411: return "Length Required";
    case 413: return "Content Too Large";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 503: return "Service Unavailable";
    case 505: return "HTTP Version Not Supported";
    default: return "Status";
    }
}

namespace HttpOkuyucu {

Sonuc oku(QByteArray& tampon, HttpIstek* istek, int* hataDurumu) {
    // Blank lines before a request are allowed (RFC 9112 2.2).
    while (tampon.startsWith("\r\n")) tampon.remove(0, 2);
    // The head ends at the first blank line. Until one arrives, the buffer may grow only up to
    // AzamiBaslik; after that the answer is 431.
    const qsizetype son = tampon.indexOf("\r\n\r\n");
    if (son < 0) {
        if (tampon.size() > AzamiBaslik) {
            *hataDurumu = 431;
            return Sonuc::Hatali;
        }
        return Sonuc::Eksik;
    }
    // A complete head is also refused when it is too long, counting its closing CRLFCRLF.
    if (son + 4 > AzamiBaslik) {
        *hataDurumu = 431;
        return Sonuc::Hatali;
    }
    *hataDurumu = 400;
    // Every line with its CR; the split leaves an empty piece after the last LF.
    QList<QByteArray> satirlar = tampon.left(son + 2).split('\n');
    // For example, "GET / HTTP/1.1\r\nHost: x\r\n" gives "GET / HTTP/1.1\r", "Host: x\r" and "",
    // and the empty last piece is dropped here.
    satirlar.removeLast();
    HttpIstek r;
    {
        if (!satirlar.first().endsWith('\r')) return Sonuc::Hatali;
        const QByteArray ilk = satirlar.first().chopped(1);
        const QList<QByteArray> p = ilk.split(' ');
        // A double space yields an extra empty piece, so "GET  / HTTP/1.1" fails the three-piece
        // test with 400.
        if (p.size() != 3 || !simge(p[0]) || p[1].isEmpty()) return Sonuc::Hatali;
        // Only 1.0 and 1.1 are accepted. Other versions get 505 when they start with "HTTP/", and
        // 400 otherwise.
        if (p[2] == "HTTP/1.0") r.http10 = true;
        else if (p[2] != "HTTP/1.1") {
            *hataDurumu = p[2].startsWith("HTTP/") ? 505 : 400;
            return Sonuc::Hatali;
        }
        r.yontem = p[0];
        r.hedef = p[1];
        // Only origin-form targets pass; absolute URLs and "*" get 400. Control characters,
        // spaces, DEL and non-ASCII bytes are refused as well.
        if (!r.hedef.startsWith('/')) return Sonuc::Hatali;
        for (char c : r.hedef)
            if (uchar(c) <= 0x20 || uchar(c) >= 0x7f) return Sonuc::Hatali;
        const qsizetype soru = r.hedef.indexOf('?');
        const QByteArray hamYol = soru < 0 ? r.hedef : r.hedef.left(soru);
        r.sorgu = soru < 0 ? QByteArray() : r.hedef.mid(soru + 1);
        // Only the path is decoded. The query stays raw so that parametre decodes each field
        // separately, and an encoded "&" or "=" inside a value does not split it.
        r.yol = QUrl::fromPercentEncoding(hamYol);
    }
    for (qsizetype i = 1; i < satirlar.size(); ++i) {
        QByteArray s = satirlar[i];
        if (!s.endsWith('\r')) return Sonuc::Hatali;   // bare LF
        s.chop(1);
        if (s.startsWith(' ') || s.startsWith('\t')) return Sonuc::Hatali;   // obsolete line folding
        const qsizetype iki = s.indexOf(':');
        // The name before the first colon must be a token, so an empty name or a space before the
        // colon fails. The value is trimmed and the name lower-cased for baslik.
        if (iki <= 0 || !simge(s.left(iki))) return Sonuc::Hatali;
        r.basliklar.append({s.left(iki).toLower(), s.mid(iki + 1).trimmed()});
    }
    // HTTP/1.1 requires Host; an HTTP/1.0 request may leave it out.
    if (r.http10 == false && r.baslik("host").isEmpty()) return Sonuc::Hatali;
    if (!r.baslik("transfer-encoding").isEmpty()) {
        // Chunked bodies are not needed by any page; refusing them keeps the body rule simple.
        *hataDurumu = 501;
        return Sonuc::Hatali;
    }
    qint64 uzunluk = 0;
    bool uzunlukVar = false;
    for (const auto& [ad, deger] : r.basliklar) {
        if (ad != "content-length") continue;
        bool ok = false;
        for (char c : deger)
            if (c < '0' || c > '9') return Sonuc::Hatali;
        // The digit check runs first, so a sign or inner space gives 400. More than 12 digits
        // counts as too large (413) without any conversion. Repeated Content-Length headers must
        // agree, or the answer is 400.
        const qint64 u = deger.size() > 12 ? -1 : deger.toLongLong(&ok);
        if (u < 0) {
            *hataDurumu = 413;
            return Sonuc::Hatali;
        }
        if (!ok || (uzunlukVar && u != uzunluk)) return Sonuc::Hatali;
        uzunluk = u;
        uzunlukVar = true;
    }
    if (uzunluk > AzamiGovde) {
        *hataDurumu = 413;
        return Sonuc::Hatali;
    }
    // A POST without a length is refused with 411; any other method without a length has an empty
    // body.
    if (r.yontem == "POST" && !uzunlukVar) {
        *hataDurumu = 411;
        return Sonuc::Hatali;
    }
    // While the body is still arriving, the buffer is left untouched and the next call parses the
    // head again. Bytes are removed only on success, so a pipelined next request stays at the
    // front.
    if (tampon.size() < son + 4 + uzunluk) return Sonuc::Eksik;
    r.govde = tampon.mid(son + 4, uzunluk);
    tampon.remove(0, son + 4 + uzunluk);
    *istek = r;
    *hataDurumu = 0;
    return Sonuc::Tamam;
}

} // namespace HttpOkuyucu

// The shared headers come before the handler's own. HSTS is sent only over TLS. Cache-Control
// defaults to no-store unless the handler set one, compared case-insensitively. Content-Length
// comes from the body, so keep-alive clients can find the end of the answer.
QByteArray yanitBaytlari(const HttpYanit& y, bool tls, bool kapat) {
    QByteArray b = "HTTP/1.1 " + QByteArray::number(y.durum) + ' ' + durumMetni(y.durum) + "\r\n";
    const auto satir = [&b](const QByteArray& ad, const QByteArray& deger) { b += ad + ": " + deger + "\r\n"; };
    satir("Content-Type", y.tur);
    satir("Content-Length", QByteArray::number(y.govde.size()));
    // No inline script or style anywhere: the pages load /app.js and /stil.css only.
    satir("Content-Security-Policy",
          "default-src 'none'; script-src 'self'; style-src 'self'; img-src 'self'; connect-src 'self'; "
          "form-action 'self'; frame-ancestors 'none'; base-uri 'none'");
    satir("X-Content-Type-Options", "nosniff");
    satir("Referrer-Policy", "no-referrer");
    satir("X-Frame-Options", "DENY");
    if (tls) satir("Strict-Transport-Security", "max-age=31536000");
    bool onbellekVar = false;
    for (const auto& [ad, deger] : y.basliklar) {
        if (ad.compare("Cache-Control", Qt::CaseInsensitive) == 0) onbellekVar = true;
        satir(ad, deger);
    }
    if (!onbellekVar) satir("Cache-Control", "no-store");
    if (kapat) satir("Connection", "close");
    b += "\r\n";
    b += y.govde;
    return b;
}
