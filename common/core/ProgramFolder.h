#pragma once
#include <QString>
#include <QStringList>

// The program folder: where Ayarlar.ini, Log.ini, Dosyalar/, Raporlar/ ... live.
// Every program takes "--dir DIR"; without it the folder of the executable is used.
namespace ProgramFolder {
// Removes "--dir DIR" (or "--dir=DIR") from args and sets the folder; returns false when
// "--dir" has no value or names something that is not a folder (error() says which). Call once
// at start, before anything reads settings.
bool takeFromArguments(QStringList& args);
QString error(); // why the last takeFromArguments failed, one line naming the argument
void set(const QString& dir);
QString path();                        // absolute, without trailing slash
QString file(const QString& relative); // path() + "/" + relative ('\\' turned into '/')
} // namespace ProgramFolder
