#include "GirisDurumu.h"

#include "IslemKaydi.h"

#include "Db.h"

#include <QCoreApplication>

namespace WardenOturum {
namespace {
GirisDurumu& durum() {
    static GirisDurumu d;
    return d;
}
QStringList& basliklar() {
    static QStringList b = {QStringLiteral("Diğer Kod 1"), QStringLiteral("Diğer Kod 2"),
                            QStringLiteral("Diğer Kod 3")};
    return b;
}
} // namespace

Db& db() {
    // Lives until the end of the process; the connection is closed when the application object
    // goes away, before the SQL driver does.
    static Db* d = [] {
        auto* yeni = new Db(QStringLiteral("warden"));
        yeni->setFailover(true);   // a lost server of the list: go on with the next that answers
        if (QCoreApplication::instance()) qAddPostRoutine([] { db().close(); });
        return yeni;
    }();
    return *d;
}

const GirisDurumu& giris() {
    return durum();
}
void girisAyarla(const GirisDurumu& d) {
    durum() = d;
    // Every change recorded from now on names this user.
    IslemKaydi::kimlikAyarla({d.kullaniciId, d.kullaniciAdi, QStringLiteral("Warden")});
}
void girisTemizle() {
    durum() = GirisDurumu{};
    IslemKaydi::kimlikAyarla({0, QString(), QStringLiteral("Warden")});
}

const QStringList& digerKodBasliklari() {
    return basliklar();
}
QString digerKodBasligi(int n) {
    return n >= 1 && n <= 3 ? basliklar().at(n - 1) : QString();
}
void digerKodBasliklariAyarla(const QStringList& b) {
    if (b.size() == 3) basliklar() = b;
}
} // namespace WardenOturum
