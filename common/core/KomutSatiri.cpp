/*
 * Answers --help and --version the same way in every program: the arguments are scanned, the text
 * goes to standard output through yaz, and exit code 0 is returned, or nothing when neither option
 * was found. The value after "--dir" is stepped over, so a folder named "--help" is never taken
 * for the option.
 */
#include "KomutSatiri.h"

#include <cstdio>

namespace {
void yaz(const QString& metin) {
    std::fputs(metin.toLocal8Bit().constData(), stdout);
    // A newline is added only when the text lacks one, and stdout is flushed so the text is out
    // even if the process ends at once.
    if (!metin.endsWith(QLatin1Char('\n'))) std::fputc('\n', stdout);
    std::fflush(stdout);
}
} // namespace

QString KomutSatiri::surumSatiri(const QString& program) {
    return QStringLiteral("%1 (Norvasta) %2").arg(program, QStringLiteral(SUITE_VERSION));
}

std::optional<int> KomutSatiri::yardimVeyaSurum(const QStringList& args, const QString& program,
                                                const QString& yardim, bool komutlar) {
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == QLatin1String("--dir")) {
            ++i;
            continue;
        }
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            yaz(yardim);
            return 0;
        }
        if (a == QLatin1String("--version")) {
            yaz(surumSatiri(program));
            return 0;
        }
        if (komutlar && !a.startsWith(QLatin1Char('-'))) break; // a command word: the rest is the command's
    }
    return std::nullopt;
}

bool KomutSatiri::yardimIstendi(const QStringList& komutArgumanlari) {
    return komutArgumanlari.contains(QStringLiteral("--help")) || komutArgumanlari.contains(QStringLiteral("-h"));
}

std::optional<int> KomutSatiri::surum(const QStringList& args, const QString& program) {
    QStringList secenekler;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--dir")) {
            ++i;
            continue;
        }
        // surum always stops at the first word without a leading '-', as yardimVeyaSurum does when
        // komutlar is true.
        if (!args[i].startsWith(QLatin1Char('-'))) break;
        if (args[i] == QLatin1String("--version")) {
            yaz(surumSatiri(program));
            return 0;
        }
    }
    return std::nullopt;
}
