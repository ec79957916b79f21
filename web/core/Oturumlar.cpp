/*
 * Keeps login sessions in a hash keyed by the SHA-256 of each token, and counts failed logins per
 * address and per user name. ac and basarisiz first call temizle, which drops idle sessions and
 * counters untouched for an hour. bul renews a session's last access on each hit. bekleme reports
 * the longer of the two counters' waits, say sets a counter's wait, and basarili removes both
 * counters.
 */
#include "Oturumlar.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace {
QByteArray ozet(const QByteArray& jeton) { return QCryptographicHash::hash(jeton, QCryptographicHash::Sha256); }
}

QByteArray Oturumlar::ac(const GirisDurumu& giris, const QDateTime& simdi) {
    temizle(simdi);
    if (m_oturumlar.size() >= AzamiOturum) {
        // The least recently used session gives way.
        auto eski = std::min_element(m_oturumlar.begin(), m_oturumlar.end(),
                                     [](const Oturum& a, const Oturum& b) { return a.sonErisim < b.sonErisim; });
        m_oturumlar.erase(eski);
    }
    quint32 ham[8];
    // 8 × 32 random bits from the system generator become 43 base64url characters without padding,
    // well within the 64 characters that bul accepts.
    QRandomGenerator::system()->fillRange(ham);
    const QByteArray jeton =
        QByteArray(reinterpret_cast<const char*>(ham), sizeof ham).toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    m_oturumlar.insert(ozet(jeton), {giris, simdi});
    return jeton;
}

const Oturumlar::Oturum* Oturumlar::bul(const QByteArray& jeton, const QDateTime& simdi) {
    // Empty or overlong cookie values are refused before any hashing.
    if (jeton.isEmpty() || jeton.size() > 64) return nullptr;
    auto it = m_oturumlar.find(ozet(jeton));
    if (it == m_oturumlar.end()) return nullptr;
    // An expired session is removed on lookup; exactly reaching the idle limit counts as expired,
    // as in temizle.
    if (it->sonErisim.secsTo(simdi) >= qint64(m_bostaDakika) * 60) {
        m_oturumlar.erase(it);
        return nullptr;
    }
    it->sonErisim = simdi;
    return &*it;
}

void Oturumlar::kapat(const QByteArray& jeton) { m_oturumlar.remove(ozet(jeton)); }

int Oturumlar::bekleme(const QString& adres, const QString& kullanici, const QDateTime& simdi) const {
    qint64 en = 0;
    for (const QString& a : {adresAnahtari(adres), kullaniciAnahtari(kullanici)}) {
        const auto it = m_sayaclar.constFind(a);
        if (it != m_sayaclar.cend() && it->serbest.isValid()) en = std::max(en, simdi.secsTo(it->serbest));
    }
    return int(std::max<qint64>(en, 0));
}

void Oturumlar::say(const QString& anahtar, const QDateTime& simdi) {
    Sayac& s = m_sayaclar[anahtar];
    // A counter untouched for more than an hour starts again from zero.
    if (s.son.isValid() && s.son.secsTo(simdi) > 3600) s = Sayac();
    ++s.hata;
    s.son = simdi;
    if (s.hata >= SerbestDeneme) {
        // With SerbestDeneme 3: the 3rd failure gives us=1, a 2 s wait; the 4th gives 4 s; the
        // 10th gives 256 s. From the 11th on, 512 is capped to AzamiBekleme (300). Capping us at 9
        // keeps the shift small.
        const int us = std::min(s.hata - SerbestDeneme + 1, 9);
        s.serbest = simdi.addSecs(std::min(1 << us, AzamiBekleme));
    }
}

void Oturumlar::basarisiz(const QString& adres, const QString& kullanici, const QDateTime& simdi) {
    temizle(simdi);
    say(adresAnahtari(adres), simdi);
    say(kullaniciAnahtari(kullanici), simdi);
}

void Oturumlar::basarili(const QString& adres, const QString& kullanici) {
    m_sayaclar.remove(adresAnahtari(adres));
    m_sayaclar.remove(kullaniciAnahtari(kullanici));
}

void Oturumlar::temizle(const QDateTime& simdi) {
    // Bounded memory: old counters and expired sessions go whenever something is added.
    for (auto it = m_sayaclar.begin(); it != m_sayaclar.end();)
        it = it->son.secsTo(simdi) > 3600 ? m_sayaclar.erase(it) : std::next(it);
    for (auto it = m_oturumlar.begin(); it != m_oturumlar.end();)
        it = it->sonErisim.secsTo(simdi) >= qint64(m_bostaDakika) * 60 ? m_oturumlar.erase(it) : std::next(it);
}
