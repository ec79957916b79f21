/*
 * Builds the web view's HTML as strings. bas writes the shared head, and cerceve wraps a tab's
 * heading, top block and content in the navigation and logout form. giris and bilgi make the
 * standalone pages. The *Icerik functions render the three tabs' content from the lists they
 * receive and the current time, and iceridekilerSuzgeci builds the area and name filter. Names,
 * messages and user input pass through h; ust and icerik go into cerceve as ready markup.
 */
#include "Sayfalar.h"

#include "AccessMetinleri.h"

#include <QHash>
#include <QLocale>

namespace Sayfalar {

namespace {
// toHtmlEscaped escapes quotes as well as <, > and &, so the result fits both text and
// double-quoted attribute values.
QString h(const QString& s) { return s.toHtmlEscaped(); }

// /app.js and /stil.css are the only external files, which matches the Content-Security-Policy
// that yanitBaytlari sends.
QString bas(const QString& baslik) {
    return QStringLiteral(
               "<!DOCTYPE html><html lang=\"tr\"><head><meta charset=\"utf-8\">"
               "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">"
               "<title>%1 — Warden</title><link rel=\"stylesheet\" href=\"/stil.css\">"
               "<script src=\"/app.js\" defer></script></head>")
        .arg(h(baslik));
}

QString saat(const QDateTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

// For example, 45 gives "45 sn", 125 gives "2 dk", 3725 gives "1 sa 2 dk" and 90000 gives "1 gün".
// The divisions truncate, and smaller units are dropped.
QString sure(qint64 sn) {
    if (sn < 60) return QStringLiteral("%1 sn").arg(sn);
    if (sn < 3600) return QStringLiteral("%1 dk").arg(sn / 60);
    if (sn < 86400) return QStringLiteral("%1 sa %2 dk").arg(sn / 3600).arg(sn % 3600 / 60);
    return QStringLiteral("%1 gün").arg(sn / 86400);
}

// An empty filter matches everyone. Lower-casing uses the Turkish locale, so "I" becomes "ı" and
// "İ" becomes "i". The filter is a substring of "adi soyadi kartNo", so "Ali Yıl" or part of a
// card number matches.
bool adUyar(const Iceridekiler::Kisi& k, const QString& ad) {
    if (ad.isEmpty()) return true;
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QString aranan = tr.toLower(ad.simplified());
    const QString metin = tr.toLower(k.adi + QLatin1Char(' ') + k.soyadi + QLatin1Char(' ') + k.kartNo);
    return metin.contains(aranan);
}
} // namespace

// sekmeBag marks the current tab with aria-current. The title is escaped both in the head and in
// h1, and ust sits raw between the heading and main.
QByteArray cerceve(const QString& baslik, Sekme sekme, const QString& kullanici, const QString& ust,
                   const QString& icerik) {
    const auto sekmeBag = [sekme](Sekme s, const char* yol, const char* ad) {
        return QStringLiteral("<a href=\"%1\"%2>%3</a>")
            .arg(QLatin1String(yol), s == sekme ? QStringLiteral(" aria-current=\"page\"") : QString(),
                 QString::fromUtf8(ad));
    };
    QString s = bas(baslik);
    s += QStringLiteral("<body><header><nav>") + sekmeBag(Sekme::Iceridekiler, "/iceridekiler", "İçeridekiler") +
         sekmeBag(Sekme::Hareketler, "/hareketler", "Hareketler") + sekmeBag(Sekme::Kapilar, "/kapilar", "Kapılar") +
         QStringLiteral("</nav><form method=\"post\" action=\"/cikis\" class=\"cikis\"><span class=\"kim\">%1</span>"
                        "<button type=\"submit\">Çıkış</button></form></header>")
             .arg(h(kullanici));
    s += QStringLiteral("<h1>%1</h1>").arg(h(baslik)) + ust;
    s += QStringLiteral("<main id=\"icerik\" aria-live=\"polite\">") + icerik + QStringLiteral("</main></body></html>");
    return s.toUtf8();
}

// The user name typed earlier is put back, escaped, in the value attribute; the password field
// gets no value.
QByteArray giris(const QString& kullanici, const QString& hata) {
    QString s = bas(QStringLiteral("Giriş"));
    s += QStringLiteral("<body class=\"giris\"><main><h1>Warden</h1>");
    if (!hata.isEmpty()) s += QStringLiteral("<p class=\"hata\" role=\"alert\">%1</p>").arg(h(hata));
    s += QStringLiteral(
             "<form method=\"post\" action=\"/giris\">"
             "<label>Kullanıcı <input name=\"kullanici\" autocomplete=\"username\" required value=\"%1\"></label>"
             "<label>Parola <input name=\"parola\" type=\"password\" autocomplete=\"current-password\" required></label>"
             "<button type=\"submit\">Giriş</button></form></main></body></html>")
             .arg(h(kullanici));
    return s.toUtf8();
}

// The link back to /giris is added only when girisBaglantisi is set.
QByteArray bilgi(const QString& baslik, const QString& metin, bool girisBaglantisi) {
    QString s = bas(baslik) + QStringLiteral("<body class=\"giris\"><main><h1>%1</h1><p>%2</p>").arg(h(baslik), h(metin));
    if (girisBaglantisi) s += QStringLiteral("<p><a href=\"/giris\">Giriş sayfası</a></p>");
    s += QStringLiteral("</main></body></html>");
    return s.toUtf8();
}

// The option whose id equals bolge is marked selected; when bolge is not in alanlar, no option is
// marked.
QString iceridekilerSuzgeci(const QList<QPair<int, QString>>& alanlar, int bolge, const QString& ad) {
    QString s = QStringLiteral("<form class=\"suzgec\" method=\"get\" action=\"/iceridekiler\"><label>Bölge <select name=\"bolge\">");
    for (const auto& [id, adi] : alanlar)
        s += QStringLiteral("<option value=\"%1\"%2>%3</option>")
                 .arg(id)
                 .arg(id == bolge ? QStringLiteral(" selected") : QString(), h(adi));
    s += QStringLiteral("</select></label><label>Ad <input name=\"ad\" type=\"search\" value=\"%1\" "
                        "autocomplete=\"off\"></label><button type=\"submit\">Süz</button></form>")
             .arg(h(ad));
    return s;
}

QString iceridekilerIcerik(const QList<Iceridekiler::Kisi>& liste, const QList<QPair<int, QString>>& alanlar,
                           int bolge, const QString& ad, const QDateTime& simdi) {
    // Counts of every area from the one list (as the screen counts them), whatever area is shown.
    QHash<int, QPair<int, int>> sayilar;   // area -> (inside, of them without an exit reader)
    // The counts use the whole list, so they do not change with the name filter.
    for (const Iceridekiler::Kisi& k : liste) {
        auto& p = sayilar[k.bolge];
        ++p.first;
        if (k.cikisiBilinmeyen) ++p.second;
    }
    QString s = QStringLiteral("<p class=\"zaman\">%1 itibarıyla</p><ul class=\"sayilar\">").arg(saat(simdi));
    for (const auto& [id, adi] : alanlar) {
        // value() gives (0, 0) for an area with nobody in it. People in areas missing from alanlar
        // are counted but never shown.
        const auto p = sayilar.value(id);
        // %2 is used twice: once in the link and once in data-sayi.
        s += QStringLiteral("<li%1><a href=\"/iceridekiler?bolge=%2\"><span>%3</span> <b data-sayi=\"%2\">%4</b>%5</a></li>")
                 .arg(id == bolge ? QStringLiteral(" class=\"secili\"") : QString(), QString::number(id), h(adi),
                      QString::number(p.first),
                      p.second ? QStringLiteral(" <small>(%1 çıkışı bilinmeyen)</small>").arg(p.second) : QString());
    }
    s += QStringLiteral("</ul>");
    QString satirlar;
    int n = 0;
    for (const Iceridekiler::Kisi& k : liste) {
        // Only the selected area and the name filter decide the rows; n counts the rows shown.
        if (k.bolge != bolge || !adUyar(k, ad)) continue;
        ++n;
        QString adSoyad = h((k.adi + QLatin1Char(' ') + k.soyadi).trimmed());
        // The visitor note is shown only when a host name is known.
        if (k.ziyaretci && !k.evSahibi.isEmpty()) adSoyad += QStringLiteral(" <small>(ziyaretçi, %1)</small>").arg(h(k.evSahibi));
        // The entry time is "HH:mm" for today and "dd.MM HH:mm" for earlier days.
        satirlar += QStringLiteral("<tr data-kisi=\"%1\"%2><td data-etiket=\"Ad Soyad\">%3%4</td><td data-etiket=\"Departman\">%5</td>"
                                   "<td data-etiket=\"Bölge\">%6</td><td data-etiket=\"Giriş\">%7</td></tr>")
                        .arg(k.anahtar(), k.cikisiBilinmeyen ? QStringLiteral(" class=\"bilinmeyen\"") : QString(), adSoyad,
                             k.cikisiBilinmeyen ? QStringLiteral(" <span class=\"rozet\">çıkışı bilinmeyen</span>") : QString(),
                             h(k.departman), h(k.bolgeAdi),
                             h(k.giris.toString(k.giris.date() == simdi.date() ? QStringLiteral("HH:mm")
                                                                                : QStringLiteral("dd.MM HH:mm"))));
    }
    // The rows are built apart from the table because the caption needs n first. The empty message
    // adds "bu adla " only when a name filter is set.
    if (n == 0) return s + QStringLiteral("<p class=\"bos\">Bu bölgede %1kimse yok.</p>").arg(ad.isEmpty() ? QString() : QStringLiteral("bu adla "));
    s += QStringLiteral("<table class=\"liste\"><caption>%1 kişi</caption><thead><tr><th>Ad Soyad</th><th>Departman</th>"
                        "<th>Bölge</th><th>Giriş</th></tr></thead><tbody>")
             .arg(n);
    return s + satirlar + QStringLiteral("</tbody></table>");
}

QString hareketlerIcerik(const QList<HareketLogSatiri>& satirlar, const QDateTime& simdi) {
    // The count is the size of the list passed in, however it was chosen.
    QString s = QStringLiteral("<p class=\"zaman\">%1 itibarıyla, son %2 karar</p>").arg(saat(simdi)).arg(satirlar.size());
    if (satirlar.isEmpty()) return s + QStringLiteral("<p class=\"bos\">Henüz karar yok.</p>");
    s += QStringLiteral("<table class=\"liste\"><thead><tr><th>Zaman</th><th>Sonuç</th><th>Kart / Kişi</th><th>Kapı</th>"
                        "</tr></thead><tbody>");
    for (const HareketLogSatiri& r : satirlar) {
        // Any gecisDurum other than 1 gives the row the class ret.
        const bool ret = r.gecisDurum != 1;
        // The texts come from the AccessMetin tables; an empty message adds no line, and neither
        // does an empty cevrimdisiNo.
        QString sonuc = h(AccessMetin::Metni(AccessMetin::GirisIzin(), r.gecisDurum));
        const QString mesaj = AccessMetin::Metni(AccessMetin::SonucMesaji(), r.durumMesaj);
        if (!mesaj.isEmpty()) sonuc += QStringLiteral("<br><small>%1</small>").arg(h(mesaj));
        if (!r.cevrimdisiNo.isEmpty()) sonuc += QStringLiteral("<br><small>%1</small>").arg(h(CevrimdisiKararMetni(r.cevrimdisiNo)));
        // When there is no device name, it falls back to "Cihaz" and the device number.
        QString kapi = h(r.cihazAdi.isEmpty() ? QStringLiteral("Cihaz %1").arg(r.cihaz) : r.cihazAdi);
        if (!r.kapiAdi.isEmpty()) kapi += QStringLiteral("<br><small>%1</small>").arg(h(r.kapiAdi));
        const QString yon = AccessMetin::Metni(AccessMetin::GirisCikis(), r.gcDurum);
        if (!yon.isEmpty()) kapi += QStringLiteral(" <small>%1</small>").arg(h(yon));
        // The time alone is shown for today; earlier rows get a "dd.MM " prefix.
        s += QStringLiteral("<tr data-id=\"%1\"%2><td data-etiket=\"Zaman\">%3</td><td class=\"sonuc\" data-etiket=\"Sonuç\">%4</td>"
                            "<td data-etiket=\"Kart / Kişi\">%5<br><small>%6</small></td><td data-etiket=\"Kapı\">%7</td></tr>")
                 .arg(QString::number(r.id), ret ? QStringLiteral(" class=\"ret\"") : QString(),
                      h(r.tarih == simdi.date() ? r.saat.toString(QStringLiteral("HH:mm:ss"))
                                                : r.tarih.toString(QStringLiteral("dd.MM ")) + r.saat.toString(QStringLiteral("HH:mm:ss"))),
                      sonuc, h(r.isim.isEmpty() ? QStringLiteral("—") : r.isim), h(r.kartNo), kapi);
    }
    return s + QStringLiteral("</tbody></table>");
}

QString kapilarIcerik(const QList<Terminal>& terminaller, const QList<Panel>& paneller, bool panelTablosuVar,
                      const QDateTime& simdi) {
    QString s = QStringLiteral("<p class=\"zaman\">%1 itibarıyla</p><h2>Terminaller</h2>").arg(saat(simdi));
    if (terminaller.isEmpty()) s += QStringLiteral("<p class=\"bos\">Tanımlı çevrim içi terminal yok.</p>");
    else {
        s += QStringLiteral("<table class=\"liste\"><thead><tr><th>Terminal</th><th>Kapı Grubu</th><th>Bağlantı</th></tr></thead><tbody>");
        for (const Terminal& t : terminaller) {
            // When the table has no text for t.durum, "Bilinmiyor" is shown; a durum of 2 gives
            // the row the class ret.
            const QString durum = AccessMetin::Metni(AccessMetin::CihazBaglanti(), t.durum);
            s += QStringLiteral("<tr data-terminal=\"%1\"%2><td data-etiket=\"Terminal\">%1 %3</td><td data-etiket=\"Kapı Grubu\">%4</td>"
                                "<td data-etiket=\"Bağlantı\">%5</td></tr>")
                     .arg(QString::number(t.no), t.durum == 2 ? QStringLiteral(" class=\"ret\"") : QString(), h(t.adi),
                          h(t.kapiAdi), h(durum.isEmpty() ? QStringLiteral("Bilinmiyor") : durum));
        }
        s += QStringLiteral("</tbody></table>");
    }
    s += QStringLiteral("<h2>Gatekeeper panelleri</h2>");
    // A missing panel table and an empty panel list show the same message.
    if (!panelTablosuVar || paneller.isEmpty())
        return s + QStringLiteral("<p class=\"bos\">Hiçbir panel durum bildirmedi.</p>");
    s += QStringLiteral("<table class=\"liste\"><thead><tr><th>Panel</th><th>Durum</th><th>Anlık görüntü</th><th>Yazılmayı bekleyen</th>"
                        "</tr></thead><tbody>");
    for (const Panel& p : paneller) {
        // A panel reports every five seconds while it reaches the database; silence means it
        // does not (or does not run), and with offline decisions on it may be deciding alone.
        const bool sessiz = p.sessizlik > 20;
        QString durum;
        // Silence is checked first, so a silent panel shows how long ago it reported, whatever its
        // last cevrimdisi flag says.
        if (sessiz)
            durum = QStringLiteral("%1 önce bildirdi: veritabanına ulaşamıyor ya da çalışmıyor%2")
                        .arg(sure(p.sessizlik), p.cevrimdisiKarar ? QStringLiteral(" (çevrimdışı karar verebilir)") : QString());
        else if (p.cevrimdisi)
            durum = QStringLiteral("Çevrimdışı karar veriyor");
        else
            durum = p.cevrimdisiKarar ? QStringLiteral("Çevrim içi (çevrimdışı karar açık)") : QStringLiteral("Çevrim içi");
        // The name is the computer alone, or "computer / panel" when a panel name is set.
        const QString ad = p.panel.isEmpty() ? p.bilgisayar : p.bilgisayar + QStringLiteral(" / ") + p.panel;
        // A negative goruntuYasi means no snapshot and shows "yok"; silent and offline panels are
        // given the class ret.
        s += QStringLiteral("<tr%1><td data-etiket=\"Panel\">%2</td><td data-etiket=\"Durum\">%3</td><td data-etiket=\"Anlık görüntü\">%4</td>"
                            "<td data-etiket=\"Yazılmayı bekleyen\">%5</td></tr>")
                 .arg(sessiz || p.cevrimdisi ? QStringLiteral(" class=\"ret\"") : QString(), h(ad), h(durum),
                      h(p.goruntuYasi < 0 ? QStringLiteral("yok") : sure(p.goruntuYasi) + QStringLiteral(" önce alındı")),
                      QString::number(p.bekleyen));
    }
    return s + QStringLiteral("</tbody></table>");
}

} // namespace Sayfalar
