/*
 * Turns report HTML into per-table cell lists and into plain-text lines, using one regex pass over
 * the tags. oku() walks the tags in document order and feeds the text between them to an Okuyucu,
 * which tracks the open block, cell and row and the table nesting depth. Only outer tables (depth
 * 1) record rows; tags of a nested table only add blanks to the open outer cell. The content of
 * style, script, title, svg and head elements is skipped. HtmlTablolari() and HtmlDuzMetin() run
 * the same pass and keep its tables or its lines; entities are decoded as each block or cell is
 * closed.
 */
#include "HtmlMetni.h"

#include <QHash>
#include <QRegularExpression>

QString HtmlVarliklariCoz(const QString& metin) {
    // Without an '&' there can be no entity, so the scan is skipped.
    if (!metin.contains(QLatin1Char('&'))) return metin;
    static const QHash<QString, QString> adlar = {
        {QStringLiteral("amp"), QStringLiteral("&")},   {QStringLiteral("lt"), QStringLiteral("<")},
        {QStringLiteral("gt"), QStringLiteral(">")},    {QStringLiteral("quot"), QStringLiteral("\"")},
        {QStringLiteral("apos"), QStringLiteral("'")},  {QStringLiteral("nbsp"), QStringLiteral(" ")},
        {QStringLiteral("bull"), QStringLiteral("•")},  {QStringLiteral("middot"), QStringLiteral("·")},
    };
    static const QRegularExpression varlik(QStringLiteral("&(#x[0-9a-fA-F]+|#[0-9]+|[a-zA-Z]+);"));
    QString sonuc;
    qsizetype son = 0;
    for (auto it = varlik.globalMatch(metin); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        sonuc += QStringView(metin).mid(son, m.capturedStart() - son);
        const QString ad = m.captured(1);
        QString yerine = m.captured(0);
        // "&#x41;" parses hex 41 and "&#65;" parses decimal 65, both giving 'A'. A zero,
        // unparsable or out-of-range code, or a name not in the table such as "&copy;", leaves the
        // entity text as written.
        if (ad.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) || ad.startsWith(QLatin1Char('#'))) {
            bool ok = false;
            const uint kod = ad.startsWith(QLatin1String("#x"), Qt::CaseInsensitive) ? ad.mid(2).toUInt(&ok, 16)
                                                                                     : ad.mid(1).toUInt(&ok, 10);
            if (ok && kod > 0 && kod <= 0x10FFFF) {
                const char32_t c = kod;
                // fromUcs4 turns a code above 0xFFFF into a surrogate pair, so the result may hold
                // two UTF-16 units.
                yerine = QString::fromUcs4(&c, 1);
            }
        } else if (adlar.contains(ad)) {
            yerine = adlar.value(ad);
        }
        sonuc += yerine;
        son = m.capturedEnd();
    }
    // Appends the text after the last entity, or the whole input when the pattern found nothing.
    return sonuc + metin.mid(son);
}

namespace {
// One pass over the tags: text between them goes to the open cell or the open block.
struct Okuyucu {
    QList<HtmlTablo> tablolar;
    QStringList satirlar;   // plain-text lines
    int tabloDerinligi = 0;
    // satirBaslikMi stays true until a td opens in the current row, so it marks a row made only of
    // th cells.
    bool hucreAcik = false, satirAcik = false, satirBaslikMi = true;
    QString hucre, blok;
    QStringList satir;

    static QString sade(const QString& s) { return HtmlVarliklariCoz(s).simplified(); }

    void blokBitir() {
        const QString t = sade(blok);
        if (!t.isEmpty()) satirlar << t;
        blok.clear();
    }
    void hucreBitir() {
        if (!hucreAcik) return;
        satir << sade(hucre);
        hucre.clear();
        hucreAcik = false;
    }
    void satirBitir() {
        hucreBitir();
        if (!satirAcik) return;
        satirAcik = false;
        // Only outer-table rows are stored. A tr that held no cells adds neither a table row nor a
        // text line.
        if (tabloDerinligi != 1 || tablolar.isEmpty()) return;
        HtmlTablo& t = tablolar.last();
        if (satir.isEmpty()) return;
        // The header count grows only while every stored row so far was a header row. A th-only
        // row that follows a td row is stored but not counted.
        if (satirBaslikMi && t.baslikSatiri == t.satirlar.size()) ++t.baslikSatiri;
        t.satirlar << satir;
        QStringList dolu;
        for (const QString& h : satir) dolu << h;
        while (!dolu.isEmpty() && dolu.last().isEmpty()) dolu.removeLast();
        if (!dolu.isEmpty()) satirlar << dolu.join(QStringLiteral(" | "));
        satir.clear();
    }

    // Text between outer-table tags outside any cell, and text of a nested table outside an open
    // cell, is dropped.
    void metin(const QString& s) {
        if (hucreAcik) hucre += s;
        else if (tabloDerinligi == 0) blok += s;
    }

    void etiket(const QString& ad, bool kapanis) {
        static const QStringList bloklar = {QStringLiteral("p"),  QStringLiteral("div"), QStringLiteral("h1"),
                                            QStringLiteral("h2"), QStringLiteral("h3"),  QStringLiteral("h4"),
                                            QStringLiteral("li"), QStringLiteral("ul"),  QStringLiteral("ol"),
                                            QStringLiteral("body"), QStringLiteral("pre")};
        if (ad == QLatin1String("table")) {
            if (!kapanis) {
                if (tabloDerinligi == 0) {
                    blokBitir();
                    tablolar << HtmlTablo{};
                } else {
                    // A nested table opening inside a cell only separates words; its text then
                    // joins the outer cell.
                    hucre += QLatin1Char(' ');
                }
                ++tabloDerinligi;
            } else if (tabloDerinligi > 0) {
                if (tabloDerinligi == 1) {
                    // Closing the outer table ends its last row even without </tr>, then adds a
                    // blank line after the table.
                    satirBitir();
                    satirlar << QString();
                }
                --tabloDerinligi;
            }
        } else if (tabloDerinligi == 1 && ad == QLatin1String("tr")) {
            // Both <tr> and </tr> end the previous row, so a missing </tr> loses nothing.
            satirBitir();
            if (!kapanis) {
                satirAcik = true;
                satirBaslikMi = true;
            }
        } else if (tabloDerinligi == 1 && (ad == QLatin1String("td") || ad == QLatin1String("th"))) {
            hucreBitir();
            if (!kapanis) {
                // A cell without a preceding <tr> opens the row itself.
                if (!satirAcik) {
                    satirAcik = true;
                    satirBaslikMi = true;
                }
                hucreAcik = true;
                if (ad == QLatin1String("td")) satirBaslikMi = false;
            }
        } else if (ad == QLatin1String("br")) {
            // Inside a cell, <br> becomes a blank. Outside tables it also ends the current line.
            metin(QStringLiteral(" "));
            if (tabloDerinligi == 0) blokBitir();
        } else if (bloklar.contains(ad) && tabloDerinligi == 0) {
            blokBitir();
            // Closing a heading or a paragraph adds a blank line after it; other block tags only
            // break the line.
            if (kapanis && (ad.startsWith(QLatin1Char('h')) || ad == QLatin1String("p"))) satirlar << QString();
        } else if (tabloDerinligi > 0 && hucreAcik) {
            hucre += QLatin1Char(' ');   // inline tags inside a cell may separate words
        }
    }
};

// Tags whose content is no text of the document.
const QStringList& sessizler() {
    static const QStringList l = {QStringLiteral("style"), QStringLiteral("script"), QStringLiteral("title"),
                                  QStringLiteral("svg"), QStringLiteral("head")};
    return l;
}

Okuyucu oku(const QString& html) {
    // Group 1 holds the slash of a closing tag and group 2 the tag name. Comments and <!...>
    // declarations match without group 2 and are skipped.
    static const QRegularExpression etiketler(QStringLiteral("<(/?)([a-zA-Z][a-zA-Z0-9]*)\\b[^>]*>|<!--.*?-->|<![^>]*>"),
                                              QRegularExpression::DotMatchesEverythingOption);
    Okuyucu o;
    qsizetype son = 0;
    QString sessiz;   // inside a tag whose content is skipped
    for (auto it = etiketler.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // Text before each tag is dropped while inside a skipped element.
        if (sessiz.isEmpty()) o.metin(html.mid(son, m.capturedStart() - son));
        son = m.capturedEnd();
        const QString ad = m.captured(2).toLower();
        if (ad.isEmpty()) continue;   // comment or doctype
        const bool kapanis = !m.captured(1).isEmpty();
        if (!sessiz.isEmpty()) {
            // Nesting is not counted: the first closing tag of that name ends the skipped region.
            if (kapanis && ad == sessiz) sessiz.clear();
            continue;
        }
        // A self-closed <svg/> opens no skipped region, since no closing tag would end it.
        if (!kapanis && sessizler().contains(ad) && !m.captured(0).endsWith(QLatin1String("/>"))) {
            sessiz = ad;
            continue;
        }
        o.etiket(ad, kapanis);
    }
    if (sessiz.isEmpty()) o.metin(html.mid(son));
    while (o.tabloDerinligi > 0) o.etiket(QStringLiteral("table"), true);
    o.blokBitir();
    return o;
}
} // namespace

QList<HtmlTablo> HtmlTablolari(const QString& html) { return oku(html).tablolar; }

QString HtmlDuzMetin(const QString& html) {
    const QStringList satirlar = oku(html).satirlar;
    QStringList sonuc;
    for (const QString& s : satirlar) {
        // Leading blank lines and runs of blank lines collapse here, and trailing ones are removed
        // below. The result always ends with a newline, so empty input gives "\n".
        if (s.isEmpty() && (sonuc.isEmpty() || sonuc.last().isEmpty())) continue;   // one blank line at most
        sonuc << s;
    }
    while (!sonuc.isEmpty() && sonuc.last().isEmpty()) sonuc.removeLast();
    return sonuc.join(QLatin1Char('\n')) + QLatin1Char('\n');
}
