#pragma once
#include <QByteArray>
#include <QString>

// A report's PDF from a process without a GUI application (batch commands, the scheduled mail):
// the browser engine runs in the helper program warden-pdf next to this program, which lays the
// document out on the pages its @page rule declares. `baslik` is the PDF's title when the
// document has no <title>.
bool RaporPdfYaz(const QString& html, const QString& hedef, const QString& baslik, QString* hata);
bool RaporPdfUret(const QString& html, const QString& baslik, QByteArray* pdf, QString* hata);

// The helper program; by default warden-pdf in the folder of this program.
void RaporPdfProgramiAyarla(const QString& yol);
