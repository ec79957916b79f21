#pragma once
#include <QString>

class AyarDosyasi;

// The remembered login password ("Parolayı hatırla"). It is a secret: it goes into the desktop
// keyring when one is reachable (a session bus and a secret service), otherwise into the key
// Parola of Ayarlar.ini, which is then kept owner-only (0600). Whichever store is used, the
// other is emptied, so the password lives in one place only and never in the file when the
// keyring took it. Moving between the two needs nothing from the user: the next login with the
// box ticked writes to the store that is reachable at that moment.
class HatirlananParola {
public:
    explicit HatirlananParola(AyarDosyasi& ayarlar);

    // The remembered password: the keyring entry when there is one, otherwise the file's Parola
    // (with its default when the key is missing).
    QString oku();
    // Remembers the password (keyring when reachable, otherwise the file).
    void yaz(const QString& parola);
    // Forgets it: the file's Parola becomes empty and the keyring entry is deleted.
    void sil();

    // Where the last oku/yaz found or put the password.
    bool kasadaMi() const { return m_kasada; }

    // The keyring is tried only when it is built in, a session bus is set and it is not switched
    // off for the process (batch runs and tests switch it off to keep to the file).
    static bool kasaKullanilabilir();
    static void kasaKullanimi(bool acik);

private:
    AyarDosyasi& m_ayarlar;
    bool m_kasada = false;
};
