/*
 * Collects the recipient addresses of a report mail and sends the mail through one sender callback
 * shared by the whole process. KullaniciMailAdresleri reads user addresses from the database by an
 * id list. DigerAdresler splits the typed text. RaporMailAdresleri merges the two lists and drops
 * case-insensitive duplicates. The sender lives in a function-local static, so
 * RaporMailGondericiAyarla must run before RaporMailGonder can send anything; until then
 * RaporMailAyarli is false and sending fails with MailAyarliDegilMetni.
 */
#include "RaporMail.h"

#include "Db.h"

#include <QRegularExpression>
#include <QSqlQuery>

const char* const MailAyarliDegilMetni =
    "E-posta gönderimi ayarlanmamış. Raporu kaydedip e-posta programınızla gönderebilirsiniz.";

namespace {
// Built on first use, so reading it before any setter gives an empty std::function, which tests
// false.
RaporMailGonderici& gonderici() {
    static RaporMailGonderici g;
    return g;
}
} // namespace

QStringList KullaniciMailAdresleri(const Db& db, const QString& liste) {
    QStringList adresler;
    if (liste.trimmed().isEmpty() || liste == QStringLiteral("Hiçbiri")) return adresler;
    QVariantList idler;
    QStringList yer;
    // Parts that are not integers are skipped, so "1;x;3" binds ids 1 and 3 with the placeholders
    // "?,?".
    for (const QString& p : liste.split(QRegularExpression(QStringLiteral("[;,]")), Qt::SkipEmptyParts)) {
        bool ok = false;
        const int id = p.trimmed().toInt(&ok);
        if (ok) idler << id, yer << QStringLiteral("?");
    }
    // No integer part means no statement at all, which avoids an "in ()" clause.
    if (idler.isEmpty()) return adresler;
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select MailAdres from kullanicilar where ID in (%1) order by Adi").arg(yer.join(QLatin1Char(','))),
                 idler))
        return adresler;
    while (q.next()) {
        const QString a = q.value(0).toString().trimmed();
        // Blank addresses and those without "@" are dropped; two users with the same address both
        // stay in the list.
        if (!a.isEmpty() && a.contains(QLatin1Char('@'))) adresler << a;
    }
    return adresler;
}

QStringList DigerAdresler(const QString& metin) {
    static const QRegularExpression ayirici(QStringLiteral("[;,\\s]+"));
    QStringList sonuc;
    for (const QString& a : metin.split(ayirici, Qt::SkipEmptyParts))
        if (!sonuc.contains(a, Qt::CaseInsensitive)) sonuc << a;
    return sonuc;
}

QStringList RaporMailAdresleri(const Db& db, const QString& kullaniciListesi, const QString& digerAdres) {
    QStringList a = KullaniciMailAdresleri(db, kullaniciListesi);
    for (const QString& d : DigerAdresler(digerAdres))
        if (!a.contains(d, Qt::CaseInsensitive)) a << d;
    return a;
}

void RaporMailGondericiAyarla(RaporMailGonderici g) { gonderici() = std::move(g); }
bool RaporMailAyarli() { return bool(gonderici()); }

bool RaporMailGonder(const QStringList& adresler, const QString& konu, const QString& html, QStringList* gonderilemeyen,
                     QString* hata) {
    if (!gonderici()) {
        *hata = QString::fromUtf8(MailAyarliDegilMetni);
        return false;
    }
    QStringList satirlar;
    for (const QString& a : adresler) {
        QString neden;
        // Each address is tried on its own; a failure only records the address and its reason,
        // then the loop moves on.
        if (gonderici()(a, konu, html, &neden)) continue;
        if (gonderilemeyen) *gonderilemeyen << a;
        satirlar << QStringLiteral("%1: %2").arg(a, neden);
    }
    // An empty address list also lands here and counts as success.
    if (satirlar.isEmpty()) return true;
    *hata = QStringLiteral("Rapor şu adreslere gönderilemedi:\n") + satirlar.join(QLatin1Char('\n'));
    return false;
}
