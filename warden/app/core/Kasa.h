#pragma once
#include <QString>

// The desktop keyring (qtkeychain), for secrets that must not sit in a settings file: the
// remembered login password, the SMTP password. Every entry lives under the service
// "Norvasta Warden" with a key naming the secret and the program folder, so two program folders
// on one desktop keep their own secrets. Each call waits at most 5 s, so a dead bus cannot hang
// the program.
namespace Kasa {

// True when the keyring is built in, a session bus is set and it is not switched off for the
// process (batch runs and tests switch it off to keep to the files).
bool kullanilabilir();
void kullanim(bool acik);

// The key of a secret of this program folder: ad + "@" + the folder.
QString anahtar(const QString& ad);

bool oku(const QString& anahtar, QString* deger);
bool yaz(const QString& anahtar, const QString& deger);
bool sil(const QString& anahtar);

} // namespace Kasa
