/*
 * Carries out the login without dialogs. GirisAyarlariniOku and GirisBilgileriniYaz move the
 * dialog's values between the settings file and the remembered-password store. GirisYap reconnects
 * the shared WardenOturum connection, stores the other-code titles and calls KullaniciyiDogrula.
 * KullaniciyiDogrula looks up the user and has GirisDurumunuOlustur build the state from program
 * and group permissions. The state becomes the session's only on full success. installBatchLogin
 * hands WardenBatch the same login, a whoami command and a per-command permission check.
 */
#include "Giris.h"

#include "Ayarlar.h"
#include "Baglan.h"
#include "HatirlananParola.h"
#include "IslemYetkileri.h"
#include "WardenBatch.h"

#include <QStringList>
#include <cstdio>

GirisAyarlari GirisAyarlariniOku(AyarDosyasi& a) {
    GirisAyarlari g;
    g.baglanti = wardenDbParams(a);
    g.kullanici = a.metin(Ayar::Kullanici);
    g.parolaHatirla = a.mantik(Ayar::ParolaHatirla);
    // The stored password is read only while the box is on; otherwise parola stays empty.
    if (g.parolaHatirla) g.parola = HatirlananParola(a).oku();
    g.otoLogin = a.mantik(Ayar::OtoLogin);
    return g;
}

void GirisBilgileriniYaz(AyarDosyasi& a, const QString& kullanici, bool parolaHatirla,
                         const QString& parola) {
    a.yaz(Ayar::Kullanici, kullanici);
    HatirlananParola hp(a);
    // Turning the box off erases any remembered password instead of leaving it stored.
    if (parolaHatirla)
        hp.yaz(parola);
    else
        hp.sil();
    a.yaz(Ayar::ParolaHatirla, parolaHatirla);
}

bool VeritabaniAyarlariGecerli(const QString& sunucu, const QString& veritabani, const QString& kullanici,
                               const QString& parola, const QString& portMetni, int* port) {
    // A field holding only spaces counts as empty.
    if (sunucu.trimmed().isEmpty() || veritabani.trimmed().isEmpty() || kullanici.trimmed().isEmpty() ||
        parola.trimmed().isEmpty())
        return false;
    bool ok = false;
    const int p = portMetni.trimmed().toInt(&ok);
    // "0", "-5", "abc" and "" are all rejected. *port is written only on success, and a null port
    // is allowed.
    if (!ok || p <= 0) return false;
    if (port) *port = p;
    return true;
}

GirisMesaji GirisHataMesaji(GirisHatasi h) {
    switch (h) {
    case GirisHatasi::Baglanti:
        return {
            QStringLiteral("Veritabanına Bağlantı Kurulamadı"),
            QStringLiteral("Veritabanına bağlantı kurulamadı.\nKullanıcı adı ya da parolayı yanlış girmiş "
                           "olabilirsiniz.\nYa da Ayarlar.ini dosyasındaki bağlantı ayarları yanlış girilmiş "
                           "olabilir.\nLütfen kontrol ediniz.")};
    case GirisHatasi::KullaniciYok:
        return {QString(), QStringLiteral("Kullanıcı bulunamadı...")};
    case GirisHatasi::ParolaHatali:
        return {QString(), QStringLiteral("Parola Hatalı...")};
    case GirisHatasi::Yok:
        break;
    }
    // Reached for Yok and for any value outside the enum: empty caption and text.
    return {};
}

bool GirisDurumunuOlustur(const Db& db, const QSqlRecord& r, GirisDurumu* d, QString* hata) {
    GirisDurumu yeni;
    yeni.kullaniciId = r.value(QStringLiteral("ID")).toInt();
    yeni.kullaniciAdi = r.value(QStringLiteral("Adi")).toString().left(30);
    yeni.gruplamaTipi = r.value(QStringLiteral("YetkiGruplamaTipi")).toInt();
    yeni.gruplaraTamYetkili = r.value(QStringLiteral("GruplaraTamYetkili")).toInt();
    if (!ProgramYetkileriniYukle(db, r.value(QStringLiteral("ProgramYetkisi")).toString(), &yeni.program,
                                 hata))
        return false;
    // A non-zero GruplaraTamYetkili takes the all-personnel query and leaves the group table
    // empty. Otherwise the groups of the user's grouping are resolved.
    if (yeni.gruplaraTamYetkili != 0) {
        yeni.personelSorgusu = TumPersonelSorgusu();
    } else {
        GrupYetkiSonucu g;
        if (!GrupYetkileriniCoz(db, yeni.kullaniciId, yeni.gruplamaTipi, &g, hata)) return false;
        yeni.islemYetkiTablo = g.tablo;
        yeni.personelSorgusu = g.personelSorgusu;
    }
    // The caller's *d is written only here, so after any failure it keeps its previous contents.
    yeni.girisYapildi = true;
    *d = yeni;
    return true;
}

GirisHatasi KullaniciyiDogrula(const Db& db, const QString& kullanici, const QString& parola, GirisDurumu* d,
                               QString* hata) {
    QSqlQuery q = db.query();
    // The name is a bound value. A failing statement is reported as a connection failure.
    if (!db.exec(q, QStringLiteral("select * from kullanicilar where Adi=?"), {kullanici}, hata))
        return GirisHatasi::Baglanti;
    // No row means the user is unknown; if several rows share the name, only the first is checked.
    if (!q.next()) return GirisHatasi::KullaniciYok;
    // The shared table keeps the password as the attendance program writes it: plain text,
    // compared exactly (case-sensitive). It is never logged or shown.
    if (q.value(QStringLiteral("Parola")).toString() != parola) return GirisHatasi::ParolaHatali;
    if (!GirisDurumunuOlustur(db, q.record(), d, hata)) return GirisHatasi::Baglanti;
    return GirisHatasi::Yok;
}

GirisHatasi GirisYap(const DbParams& baglanti, bool tamGuncelle, bool dolulukKontrol,
                     const QString& kullanici, const QString& parola, QString* hata) {
    Db& db = WardenOturum::db();
    // Closes any earlier connection before Baglan connects again with the given parameters.
    db.close();
    BaglanSecenekleri secenek;
    secenek.tamirEt = tamGuncelle;
    secenek.dolulukKontrol = dolulukKontrol;
    BaglanSonucu sonuc;
    if (!Baglan(db, baglanti, secenek, sonuc)) {
        if (hata) *hata = sonuc.hata;
        return GirisHatasi::Baglanti;
    }
    // The titles are stored before the user check, so they change even when the user or password
    // is then rejected.
    WardenOturum::digerKodBasliklariAyarla(
        {sonuc.digerKodBasliklari[0], sonuc.digerKodBasliklari[1], sonuc.digerKodBasliklari[2]});
    GirisDurumu d;
    const GirisHatasi h = KullaniciyiDogrula(db, kullanici, parola, &d, hata);
    // Only a full success replaces the session's login state; a rejected attempt leaves the
    // previous one in place.
    if (h == GirisHatasi::Yok) WardenOturum::girisAyarla(d);
    return h;
}

namespace WardenApp {
namespace {
// "whoami": the login state the batch login built, one line each.
int whoami(const QStringList&) {
    // Full program permission prints "tam yetkili" instead of the column list. A group-limited
    // user gets the ids of groups whose PersonelGor is 1, or "yok" when there are none.
    const GirisDurumu& g = WardenOturum::giris();
    QStringList izinli;
    for (const ProgramYetkiTanimi& t : programYetkiTanimlari())
        if (g.izinVar(QLatin1String(t.kolon))) izinli << QLatin1String(t.kolon);
    std::printf("kullanıcı %s (no %d)\n", g.kullaniciAdi.toLocal8Bit().constData(), g.kullaniciId);
    std::printf("program yetkileri: %s\n",
                g.program.tamYetkili() ? "tam yetkili" : izinli.join(QLatin1Char(',')).toLocal8Bit().constData());
    if (g.gruplaraTamYetkili != 0) {
        std::printf("personel grupları: tümü\n");
    } else {
        QStringList gorunur;
        for (const IslemYetkiSatiri& s : g.islemYetkiTablo.satirlar())
            if (s.deger(QStringLiteral("PersonelGor")) == 1) gorunur << QString::number(s.id);
        std::printf("personel grupları (gruplama %d): %s\n", g.gruplamaTipi,
                    gorunur.isEmpty() ? "yok" : gorunur.join(QLatin1Char(',')).toLocal8Bit().constData());
    }
    return 0;
}
} // namespace

void installBatchLogin() {
    // The guard adds whoami only once across repeated calls, while the two hooks are passed to
    // WardenBatch again on every call.
    static bool komutlarEklendi = false;
    if (!komutlarEklendi) {
        komutlarEklendi = true;
        WardenBatch::addCommandProvider([](std::vector<WardenBatch::Command>& list) {
            list.push_back(
                {QStringLiteral("whoami"),
                 QStringLiteral("whoami            --user/--password denetlenir, kullanıcının yetkileri yazılır"),
                 true, whoami});
        });
    }
    WardenBatch::setLoginHook([](const QString& user, const QString& password, QString* error) {
        HatirlananParola::kasaKullanimi(false); // batch runs never touch the keyring
        AyarDosyasi ayarlar;
        const DbParams p = wardenDbParams(ayarlar);
        QString ayrinti;
        // Batch login never repairs the schema (tamGuncelle false); the fullness check comes from
        // the settings file.
        const GirisHatasi h =
            GirisYap(p, false, ayarlar.mantik(Ayar::DolulukKontrol), user, password, &ayrinti);
        switch (h) {
        case GirisHatasi::Yok:
            return true;
        case GirisHatasi::Baglanti:
            *error = QStringLiteral("%2:%3 sunucusundaki %1 veritabanına bağlanılamadı: %4")
                         .arg(p.database, p.host)
                         .arg(p.port)
                         .arg(ayrinti);
            return false;
        case GirisHatasi::KullaniciYok:
            *error = QStringLiteral("giriş reddedildi: böyle bir kullanıcı yok");
            return false;
        case GirisHatasi::ParolaHatali:
            *error = QStringLiteral("giriş reddedildi: parola hatalı");
            return false;
        }
        // Reached only for a value outside the enum, which is treated as a refusal.
        return false;
    });
    WardenBatch::setPermissionHook([](const QString& komut, const QStringList& args, QString* error) {
        // An unknown command or sub-command is refused as a usage error rather than run. The trim
        // drops the trailing space when there is no argument.
        const IslemYetkisi* y = komutunIslemi(komut, args);
        if (!y) {
            // A sub-command the table does not know (a mistyped "transfer rn"), or a command
            // missing from the table: it never runs unchecked.
            *error = (komut + QLatin1Char(' ') + args.value(0)).trimmed() +
                     QStringLiteral(": bilinmeyen alt komut ya da yetki tanımı yok (komutları warden help listeler)");
            return int(WardenBatch::KullanimHatasi);
        }
        // 0 lets the command run. Otherwise islemReddi's text is returned with the Yetkisiz code.
        if (islemIzinli(WardenOturum::giris(), QLatin1String(y->islem))) return 0;
        *error = islemReddi(WardenOturum::giris(), *y);
        return int(WardenBatch::Yetkisiz);
    });
}
} // namespace WardenApp
