#pragma once
#include <QString>

// The common operating-system, network and database-driver messages (file not found, permission,
// disk full, connection refused, unknown host, wrong account, lost server ...) arrive in English
// inside our Turkish lines. turkce() puts the Turkish in their place and leaves everything else
// of the line as it is; a text it does not know stays unchanged.
namespace HataCevirisi {

QString turkce(const QString& metin);

// turkce(); when it changed the text, the original goes to Log.ini of the program folder (section
// "Hata <time>", keys Mesaj and Orijinal), so nothing the system said is lost.
QString goster(const QString& metin);

} // namespace HataCevirisi
