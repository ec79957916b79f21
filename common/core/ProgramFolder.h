#pragma once
#include <QString>
#include <QStringList>

// The program folder: where Ayarlar.ini, Log.ini, Dosyalar/, Raporlar/ ... live.
// Every program takes "--dir DIR". Without it an installed program (its executable in
// <root>/usr/bin next to <root>/usr/share/norvasta) uses <root>/var/lib/norvasta, anything else
// (a build tree, a copied folder) the folder of its executable.
namespace ProgramFolder {
// Removes "--dir DIR" (or "--dir=DIR") from args and sets the folder; returns false when
// "--dir" has no value or names something that is not a folder (error() says which). Call once
// at start, before anything reads settings.
bool takeFromArguments(QStringList& args);
QString error(); // why the last takeFromArguments failed, one line naming the argument
void set(const QString& dir);
QString path();                        // absolute, without trailing slash
QString file(const QString& relative); // path() + "/" + relative ('\\' turned into '/')
// The program folder of the installation an executable folder belongs to, or "" when that
// folder is not the bin folder of an installed package.
QString installedFolder(const QString& executableDir);
// True when the folder was given (--dir or set()) rather than derived from the executable.
bool given();
} // namespace ProgramFolder
