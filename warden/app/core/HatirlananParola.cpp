/*
 * Reads, writes and forgets the remembered login password through Kasa, falling back to the
 * settings file's Parola key. Every write empties the store it did not use, and m_kasada records
 * which store the last call used.
 */
#include "HatirlananParola.h"

#include "Ayarlar.h"
#include "Kasa.h"

namespace {
// The key the remembered login password has always used in the keyring.
QString anahtar() {
    return Kasa::anahtar(QStringLiteral("Parola"));
}
} // namespace

HatirlananParola::HatirlananParola(AyarDosyasi& ayarlar) : m_ayarlar(ayarlar) {}

bool HatirlananParola::kasaKullanilabilir() {
    return Kasa::kullanilabilir();
}

void HatirlananParola::kasaKullanimi(bool acik) {
    Kasa::kullanim(acik);
}

QString HatirlananParola::oku() {
    QString parola;
    m_kasada = Kasa::oku(anahtar(), &parola);
    return m_kasada ? parola : m_ayarlar.metin(Ayar::Parola);
}

void HatirlananParola::yaz(const QString& parola) {
    m_kasada = Kasa::yaz(anahtar(), parola);
    m_ayarlar.yaz(Ayar::Parola, m_kasada ? QString() : parola);
}

void HatirlananParola::sil() {
    m_kasada = false;
    m_ayarlar.yaz(Ayar::Parola, QString());
    // The file is emptied before the keyring is asked, so the file is cleared even when the
    // keyring delete fails or is not tried.
    Kasa::sil(anahtar());
}
