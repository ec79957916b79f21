// Reading a report's HTML without a browser: tables as rows of cells, the plain-text rendering.
#include "HtmlMetni.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlMetni, TablesAndHeaderRows) {
    const QString html = QStringLiteral(
        "<html><head><title>Başlık</title><style>td { color: red; }</style></head><body>"
        "<h1>Günlük Geçiş Listesi</h1><p class=\"donem\">Dönem: 07.12.2026 &amp; sonrası</p>"
        "<div class=\"grafik\"><b>Saatlere göre</b><svg><text>07:00</text><rect/></svg></div>"
        "<table><thead><tr><th>Tarih</th><th>Saat</th><th>Kart&nbsp;No</th><th>1<br>Pzt</th></tr></thead><tbody>\n"
        "<tr><td>07.12.2026</td><td>07:30:00</td><td>000127</td><td><b>Ahmet</b> <i>Yılmaz</i></td></tr>\n"
        "<tr><td>08.12.2026</td><td>08:00:00 *</td><td>&#48;42</td><td>x<table><tr><td>iç</td></tr></table></td></tr>"
        "</tbody></table><p><b>2</b> geçiş listelendi.</p></body></html>");
    // The document mixes a head with title and style, an svg with text, entities, a br, and a
    // table nested in a cell.
    const QList<HtmlTablo> t = HtmlTablolari(html);
    ASSERT_EQ(t.size(), 1);   // the inner table belongs to its cell
    // The single thead row counts as the one header row.
    EXPECT_EQ(t[0].baslikSatiri, 1);
    // br and &nbsp; become single spaces and inline tags vanish. &#48;42 decodes to 042, and the
    // nested table's text joins its cell as "x iç".
    const QList<QStringList> beklenen = {
        {QStringLiteral("Tarih"), QStringLiteral("Saat"), QStringLiteral("Kart No"), QStringLiteral("1 Pzt")},
        {QStringLiteral("07.12.2026"), QStringLiteral("07:30:00"), QStringLiteral("000127"), QStringLiteral("Ahmet Yılmaz")},
        {QStringLiteral("08.12.2026"), QStringLiteral("08:00:00 *"), QStringLiteral("042"), QStringLiteral("x iç")},
    };
    EXPECT_EQ(t[0].satirlar, beklenen);

    // The title, the style rules and the svg's text are absent. Blocks are separated by blank
    // lines, and table rows become cells joined by " | ". The text ends with one newline.
    EXPECT_EQ(HtmlDuzMetin(html), QStringLiteral("Günlük Geçiş Listesi\n\nDönem: 07.12.2026 & sonrası\n\n"
                                                 "Saatlere göre\n"
                                                 "Tarih | Saat | Kart No | 1 Pzt\n"
                                                 "07.12.2026 | 07:30:00 | 000127 | Ahmet Yılmaz\n"
                                                 "08.12.2026 | 08:00:00 * | 042 | x iç\n\n"
                                                 "2 geçiş listelendi.\n"));
}

TEST(HtmlMetni, EntitiesAndOddInput) {
    const struct {
        const char* girdi;
        const char* beklenen;
    } varliklar[] = {
        {"a &amp; b", "a & b"}, {"&lt;td&gt;", "<td>"}, {"&#252;&#x15F;", "üş"}, {"&quot;x&quot;", "\"x\""},
        {"&bilinmeyen; &#0; &", "&bilinmeyen; &#0; &"},
    };
    for (const auto& v : varliklar)
        EXPECT_EQ(HtmlVarliklariCoz(QString::fromUtf8(v.girdi)), QString::fromUtf8(v.beklenen)) << v.girdi;
    // Broken documents end without a crash and keep their text.
    EXPECT_EQ(HtmlTablolari(QStringLiteral("<table><tr><td>a<td>b")).value(0).satirlar,
              (QList<QStringList>{{QStringLiteral("a"), QStringLiteral("b")}}));
    // Stray closing tags and comments are dropped. The words around the comment are joined by one
    // space.
    EXPECT_EQ(HtmlDuzMetin(QStringLiteral("</td></tr></table>düz <!-- yorum --> metin")), QStringLiteral("düz metin\n"));
    // Even empty input gives a single newline.
    EXPECT_EQ(HtmlDuzMetin(QString()), QStringLiteral("\n"));
}

} // namespace
