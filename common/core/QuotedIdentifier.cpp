/*
 * A backquote inside is doubled: a`b becomes `a``b`.
 */
#include "QuotedIdentifier.h"

QString quotedIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('`'), QLatin1String("``"));
    return QLatin1Char('`') + n + QLatin1Char('`');
}
