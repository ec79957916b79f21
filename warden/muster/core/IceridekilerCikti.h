#pragma once
#include "Iceridekiler.h"

// The muster list into a file: HTML (the printable page), PDF (through the report engine) or CSV.
namespace IceridekilerCikti {
enum Bicim { Html, Pdf, Csv };
bool yaz(const QList<Iceridekiler::Kisi>& liste, const QDateTime& simdi, Bicim bicim, const QString& hedef,
         QString* hata);
} // namespace IceridekilerCikti
