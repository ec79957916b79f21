#pragma once
#include <QString>

class QWebEngineView;
class QWidget;

// Print preview (and from it the printer) through the browser engine, on the pages the document
// declares: the same pages as its PDF.
void RaporOnizle(QWebEngineView* gorunum, const QString& html, const QString& baslik, QWidget* parent);

// The same for a document that no window shows: it is laid out in a hidden view first. False
// with *hata when the engine cannot load it.
bool RaporBelgesiniOnizle(const QString& html, const QString& baslik, QWidget* parent, QString* hata);
