/*
 * Keeps process-wide registries: screen openers by command name, the screen that opens each
 * command, openers of per-person screens, and two callback lists run after login and on window
 * activation. Each registry is a function-local static built on first use, so registration from
 * any translation unit works whatever the initialisation order. EkranAc and KisiEkraniAc copy the
 * opener before calling it. EkranAc also refuses when the session database is not open, while
 * KisiEkraniAc does no such check.
 */
#include "EkranKayit.h"

#include "Db.h"
#include "GirisDurumu.h"
#include "MessageBoxes.h"

#include <QHash>
#include <vector>

const char* const EkranYokMetni = "Bu ekran bu sürümde henüz kullanılamıyor.";
const char* const BaglantiYokMetni =
    "Veritabanı bağlantısı yok, bu ekran açılamaz. Dosya → Kullanıcı Değiştir ile yeniden giriş yapın.";

namespace {
// A function-local static is constructed on first call, so EkranKaydet works even when it is
// called during another file's static initialisation.
QHash<QString, EkranAcici>& kayitlar() {
    static QHash<QString, EkranAcici> k;
    return k;
}
QHash<QString, QString>& acanlar() {
    static QHash<QString, QString> k;
    return k;
}
std::vector<std::function<void(QWidget*)>>& girisSonrasi() {
    static std::vector<std::function<void(QWidget*)>> v;
    return v;
}
std::vector<std::function<void(QWidget*)>>& aktiflesince() {
    static std::vector<std::function<void(QWidget*)>> v;
    return v;
}
} // namespace

void EkranKaydet(const QString& komut, EkranAcici ac, const QString& acanEkran) {
    kayitlar().insert(komut, std::move(ac));
    // An empty acanEkran removes any earlier entry, so registering again without it makes the
    // command a main-window screen once more.
    if (acanEkran.isEmpty()) acanlar().remove(komut);
    else acanlar().insert(komut, acanEkran);
}

QString ekraniAcan(const QString& komut) { return acanlar().value(komut); }

bool EkranKayitli(const QString& komut) {
    return kayitlar().contains(komut);
}

QStringList kayitliEkranlar() {
    // QHash keys come out in no fixed order; sorting makes the list stable.
    QStringList l = kayitlar().keys();
    l.sort();
    return l;
}

bool EkranAc(const QString& komut, QWidget* parent) {
    const auto it = kayitlar().constFind(komut);
    // A registered but empty function gets the notice here, even though EkranKayitli reports the
    // command as registered.
    if (it == kayitlar().constEnd() || !*it) {
        MessageBoxes::information(parent, QStringLiteral("Bilgi"), QString::fromUtf8(EkranYokMetni));
        return false;
    }
    // This check comes after the registration check, so an unbuilt screen shows the not-available
    // notice even when there is no connection.
    if (!WardenOturum::db().isOpen()) {
        MessageBoxes::warning(parent, QString::fromUtf8(MessageBoxes::ConfirmCaption), QString::fromUtf8(BaglantiYokMetni));
        return false;
    }
    const EkranAcici ac = *it; // a copy: the opener may register further screens
    ac(parent);
    return true;
}

namespace {
QHash<QString, KisiEkraniAcici>& kisiKayitlari() {
    static QHash<QString, KisiEkraniAcici> k;
    return k;
}
} // namespace

void KisiEkraniKaydet(const QString& komut, KisiEkraniAcici ac) { kisiKayitlari().insert(komut, std::move(ac)); }

bool KisiEkraniKayitli(const QString& komut) { return kisiKayitlari().contains(komut); }

bool KisiEkraniAc(const QString& komut, QWidget* parent, int personelId) {
    const auto it = kisiKayitlari().constFind(komut);
    if (it == kisiKayitlari().constEnd() || !*it) {
        MessageBoxes::information(parent, QStringLiteral("Bilgi"), QString::fromUtf8(EkranYokMetni));
        return false;
    }
    const KisiEkraniAcici ac = *it;
    ac(parent, personelId);
    return true;
}

void GirisSonrasiKaydet(std::function<void(QWidget*)> is) {
    girisSonrasi().push_back(std::move(is));
}

// Runs the callbacks in registration order, each with the main window.
void GirisSonrasiCalistir(QWidget* anaForm) {
    for (const auto& is : girisSonrasi())
        is(anaForm);
}

void AktiflesinceKaydet(std::function<void(QWidget*)> is) {
    aktiflesince().push_back(std::move(is));
}

void AktiflesinceCalistir(QWidget* anaForm) {
    for (const auto& is : aktiflesince())
        is(anaForm);
}
