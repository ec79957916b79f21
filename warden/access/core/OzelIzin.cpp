/*
 * Checks a special permission's two dates and its terminal, and builds a single refusal text that
 * names each missing field in a fixed order: start date, end date, terminal.
 */
#include "OzelIzin.h"

#include <QDate>
#include <QStringList>

namespace {
// A date counts only when it is non-null, converts to a valid QDate and falls after year 1900; any
// other value is reported as missing.
bool tarihVar(const QVariant& v) {
    return !v.isNull() && v.toDate().isValid() && v.toDate().year() > 1900;
}
} // namespace

QString OzelIzinEksigi(const QVariant& tarihinden, const QVariant& tarihine, const QVariant& cihazId) {
    QStringList eksik;
    if (!tarihVar(tarihinden)) eksik << QStringLiteral("\"Tarihinden\"");
    if (!tarihVar(tarihine)) eksik << QStringLiteral("\"Tarihine\"");
    // A null terminal id, or one that converts to zero or less, is reported as missing.
    if (cihazId.isNull() || cihazId.toInt() <= 0) eksik << QStringLiteral("\"Cihaz\"");
    if (eksik.isEmpty()) return {};
    return QStringLiteral("Özel izin kaydedilmedi: %1 girilmelidir.").arg(eksik.join(QStringLiteral(", ")));
}
