#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// Reading the text out of a report's HTML without a browser: the tables as rows of cell texts
// (the .xlsx export) and a plain-text rendering (the text part of a report mail). The reports
// are well-formed documents of our own scripts; this is no general HTML parser. Styles, scripts,
// the title and pictures (inline SVG) give no text; entities are decoded, blanks collapsed.
struct HtmlTablo {
    QList<QStringList> satirlar;   // every row of the table, its cells' texts
    int baslikSatiri = 0;          // the leading rows made of header cells (th) only
};

// The tables of the document that are not inside another table, in document order.
QList<HtmlTablo> HtmlTablolari(const QString& html);

// The document as plain text: headings and paragraphs on lines of their own, a table row per
// line with its cells separated by " | ", a blank line between blocks.
QString HtmlDuzMetin(const QString& html);

// "&amp;" -> "&", "&#252;" -> "ü", "&nbsp;" -> a blank ...
QString HtmlVarliklariCoz(const QString& metin);
