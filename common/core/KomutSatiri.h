#pragma once
#include <QString>
#include <QStringList>
#include <optional>

// --help and --version, the same on every program: the help text and "program (Norvasta) 1.2.3"
// go to standard output and the program ends with 0, before any window or database is touched.
namespace KomutSatiri {
QString surumSatiri(const QString& program);
// Looks at the program's own options ("--dir DIR" is skipped; with komutlar, only those before
// the first command word, since the rest belong to the command). Returns the exit code when
// --help/-h or --version was among them, otherwise nothing.
std::optional<int> yardimVeyaSurum(const QStringList& args, const QString& program, const QString& yardim,
                                   bool komutlar = true);
// Where the program's own options hold "--version" (the rule of yardimVeyaSurum) the version
// line is printed and 0 returned; for programs whose help text lives elsewhere.
std::optional<int> surum(const QStringList& args, const QString& program);
// True when a command's own arguments ask for its help.
bool yardimIstendi(const QStringList& komutArgumanlari);
} // namespace KomutSatiri
