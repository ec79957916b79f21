#pragma once
#include <QString>

class QTextDocument;

// A report's HTML on A4 pages through Qt's printer. The page orientation follows the document:
// a report whose HTML asks for "size: A4 landscape" prints landscape.
namespace RaporPdf {
bool yatayMi(const QString& html);
// Writes the PDF; false with *hata when the file cannot be written. Needs a QGuiApplication.
bool yaz(const QString& html, const QString& dosya, QString* hata = nullptr);
} // namespace RaporPdf
