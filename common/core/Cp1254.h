#pragma once
#include <QByteArray>
#include <QString>

// Windows-1254 (Turkish) at the edge: settings files, record files, backup files.
namespace Cp1254 {
QString decode(const QByteArray& bytes);
// Characters with no Windows-1254 byte become '?'.
QByteArray encode(const QString& text);
} // namespace Cp1254
