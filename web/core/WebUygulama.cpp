/*
 * Turns each parsed HTTP request into a response. isle routes by path and method: the two static
 * files are served without a session, while the three pages require a session cookie before any
 * database work. Pages read through one connection that baglantiHazir opens lazily; the muster
 * list is also cached per visibility in m_listeler and refreshed on ArkaPlanDb's own connection.
 * With parca=1 a page returns only its content for the page script; otherwise it returns the full
 * frame. Logins go through Oturumlar for throttling and tokens, and each one leaves an audit row.
 */
#include "WebUygulama.h"

#include "Clock.h"
#include "Giris.h"
#include "HareketKisi.h"
#include "Iceridekiler.h"
#include "IslemKaydi.h"
#include "IzinliPersonel.h"
#include "Sayfalar.h"

#include <QFile>
#include <QSqlQuery>

namespace {
// The session cookie's name: read in isle, girisSayfasi and cikis, and written by cerez.
const QByteArray CerezAdi = "oturum";
constexpr const char* GirisIslemi = "Web Giriş";
constexpr const char* RetIslemi = "Web Giriş Reddi";

HttpYanit html(int durum, const QByteArray& govde) {
    HttpYanit y;
    y.durum = durum;
    y.govde = govde;
    return y;
}

// Paths with ":/" come from the Qt resource system; a missing resource gives a 404.
HttpYanit statik(const QString& kaynak, const QByteArray& tur) {
    QFile f(kaynak);
    if (!f.open(QIODevice::ReadOnly)) return HttpYanit::hata(404, QStringLiteral("Bulunamadı"));
    HttpYanit y;
    y.tur = tur;
    y.govde = f.readAll();
    y.ekle("Cache-Control", "no-cache");   // not personal; revalidated so that an update shows at once
    return y;
}

// Only the exact value "1" counts; any other value, or no value, gives the full page.
bool parcaMi(const HttpIstek& r) { return r.parametre(QStringLiteral("parca")) == QLatin1String("1"); }
} // namespace

// qMax keeps the idle limit at one minute or more, so a zero or negative setting cannot expire
// sessions at once; m_arkaPlan gets the same parameters for its own connection.
WebUygulama::WebUygulama(const DbParams& baglanti, int bostaDakika, bool tls)
    : m_baglanti(baglanti), m_db(QStringLiteral("warden-web")), m_oturumlar(qMax(bostaDakika, 1)), m_tls(tls),
      m_arkaPlan(baglanti) {
    m_db.setFailover(true);
}

bool WebUygulama::baglantiHazir(QString* hata) {
    if (m_db.isOpen()) return true;
    // A lost server is tried again at most every two seconds, not by every phone's refresh.
    const qint64 simdi = Clock::current().monotonicMs();
    // m_sonDeneme 0 means no attempt yet. Example: after a failed attempt at 10 000 ms, a request
    // at 11 500 gets the error without trying, and one at 12 000 tries again.
    if (m_sonDeneme != 0 && simdi - m_sonDeneme < 2000) {
        *hata = QStringLiteral("veritabanına bağlanılamıyor");
        return false;
    }
    m_sonDeneme = simdi;
    return m_db.open(m_baglanti, hata);
}

QByteArray WebUygulama::cerez(const QByteArray& jeton, bool sil) const {
    // HttpOnly keeps the token out of page script and SameSite=Strict keeps it off cross-site
    // requests; Secure is added only with TLS, because a browser would not return a Secure cookie
    // over plain HTTP.
    QByteArray c = CerezAdi + '=' + jeton + "; Path=/; HttpOnly; SameSite=Strict";
    if (m_tls) c += "; Secure";
    // An empty value with Max-Age=0 makes the browser drop the cookie at logout.
    if (sil) c += "; Max-Age=0";
    return c;
}

void WebUygulama::denetimKaydi(const GirisDurumu* g, const QString& kullanici, const char* islem, const QString& aciklama) {
    // The audit trail takes the process's identity: the web user of this request.
    IslemKaydi::kimlikAyarla({g ? g->kullaniciId : 0, (g ? g->kullaniciAdi : kullanici).left(30), QStringLiteral("warden-web")});
    QString hata;
    // For a rejected login g is null, so the identity is the typed name (cut to 30) with id 0 and
    // the row's key is empty; a failed write is only logged and does not change the response.
    if (!IslemKaydi::kaydet(m_db, QString::fromUtf8(islem), QStringLiteral("kullanicilar"),
                            g ? QString::number(g->kullaniciId) : QString(), {}, aciklama.left(255), &hata))
        qWarning("warden-web: işlem kaydı yazılamadı: %s", qPrintable(hata));
}

HttpYanit WebUygulama::veritabaniHatasi(const QString& hata) {
    qWarning("warden-web: veritabanı: %s", qPrintable(hata));
    // Passes false for bilgi's login-link flag.
    return html(503, Sayfalar::bilgi(QStringLiteral("Veritabanına ulaşılamıyor"),
                                     QStringLiteral("Veriler şu an okunamıyor; birkaç saniye sonra yeniden denenecek."), false));
}

HttpYanit WebUygulama::isle(const HttpIstek& r) {
    const bool get = r.yontem == "GET";
    const bool post = r.yontem == "POST";
    // Checked before any session lookup, so the login page can load its script and style.
    if (r.yol == QLatin1String("/app.js") || r.yol == QLatin1String("/stil.css")) {
        if (!get) return HttpYanit::hata(405, QStringLiteral("Yöntem desteklenmiyor"));
        return r.yol == QLatin1String("/app.js") ? statik(QStringLiteral(":/web/app.js"), "text/javascript; charset=utf-8")
                                                 : statik(QStringLiteral(":/web/stil.css"), "text/css; charset=utf-8");
    }
    if (r.yol == QLatin1String("/giris")) {
        if (get) return girisSayfasi(r);
        if (post) return girisYap(r);
        return HttpYanit::hata(405, QStringLiteral("Yöntem desteklenmiyor"));
    }
    if (r.yol == QLatin1String("/cikis")) {
        if (!get && !post) return HttpYanit::hata(405, QStringLiteral("Yöntem desteklenmiyor"));
        return cikis(r);
    }
    // Any other path gives 404 before the method is checked, so a POST to an unknown path gets
    // 404, not 405.
    const bool sayfa = r.yol == QLatin1String("/") || r.yol == QLatin1String("/iceridekiler") ||
                       r.yol == QLatin1String("/hareketler") || r.yol == QLatin1String("/kapilar");
    if (!sayfa) return HttpYanit::hata(404, QStringLiteral("Bulunamadı"));
    if (!get) return HttpYanit::hata(405, QStringLiteral("Yöntem desteklenmiyor"));

    // Without a valid session the database is never touched.
    const Oturumlar::Oturum* o = m_oturumlar.bul(r.cerez(CerezAdi), Clock::current().now());
    if (!o) {
        // The refresh of an open page learns that the session is gone and goes to the login itself.
        if (parcaMi(r)) return HttpYanit::hata(401, QStringLiteral("Oturum yok"));
        return HttpYanit::yonlendir("/giris", 303);
    }
    const GirisDurumu g = o->giris;   // a copy: the session may go while the page is built
    // The root goes to İçeridekiler when that permission exists; otherwise it goes to Online
    // Hareketler, which checks no permission here.
    if (r.yol == QLatin1String("/"))
        return HttpYanit::yonlendir(g.izinVar(QStringLiteral("Iceridekiler")) ? "/iceridekiler" : "/hareketler", 303);
    if (r.yol == QLatin1String("/iceridekiler")) return iceridekiler(r, g);
    if (r.yol == QLatin1String("/hareketler")) return hareketler(r, g);
    return kapilar(r, g);
}

HttpYanit WebUygulama::girisSayfasi(const HttpIstek& r) {
    // A user who is already logged in is sent to the root, which forwards by permission.
    if (m_oturumlar.bul(r.cerez(CerezAdi), Clock::current().now())) return HttpYanit::yonlendir("/", 303);
    return html(200, Sayfalar::giris({}, {}));
}

HttpYanit WebUygulama::girisYap(const HttpIstek& r) {
    // The name is trimmed and cut to 64 characters; the password is used exactly as sent.
    const QString kullanici = r.formAlani(QStringLiteral("kullanici")).trimmed().left(64);
    const QString parola = r.formAlani(QStringLiteral("parola"));
    const QString adres = r.adres.toString();
    const QDateTime simdi = Clock::current().now();
    if (kullanici.isEmpty()) return html(400, Sayfalar::giris({}, QStringLiteral("Kullanıcı adını yazınız.")));
    // Waiting is enforced before the password is even looked at.
    if (const int bekle = m_oturumlar.bekleme(adres, kullanici, simdi); bekle > 0) {
        // Retry-After carries the same number of seconds as the message.
        HttpYanit y = html(429, Sayfalar::giris(kullanici, QStringLiteral("Çok fazla hatalı deneme. %1 saniye sonra yeniden deneyiniz.").arg(bekle)));
        y.ekle("Retry-After", QByteArray::number(bekle));
        return y;
    }
    QString hata;
    // The database is reached only after the throttle lets the attempt through.
    if (!baglantiHazir(&hata)) return veritabaniHatasi(hata);
    GirisDurumu g;
    const GirisHatasi sonuc = KullaniciyiDogrula(m_db, kullanici, parola, &g, &hata);
    // A connection failure returns 503 and is neither counted as a failed attempt nor audited.
    if (sonuc == GirisHatasi::Baglanti) return veritabaniHatasi(hata);
    const QString kaynak = QStringLiteral("web, %1").arg(adres);
    if (sonuc != GirisHatasi::Yok) {
        // Counted against both address and name, which bekleme reads on the next attempt.
        m_oturumlar.basarisiz(adres, kullanici, simdi);
        denetimKaydi(nullptr, kullanici, RetIslemi,
                     kaynak + (sonuc == GirisHatasi::KullaniciYok ? QStringLiteral(": kullanıcı yok") : QStringLiteral(": parola hatalı")));
        // One message for both: the page does not tell which names exist.
        return html(401, Sayfalar::giris(kullanici, QStringLiteral("Kullanıcı adı ya da parola hatalı.")));
    }
    m_oturumlar.basarili(adres, kullanici);
    denetimKaydi(&g, kullanici, GirisIslemi, kaynak);
    HttpYanit y = HttpYanit::yonlendir("/", 303);
    // ac issues a token for this GirisDurumu; the redirect to the root then forwards by
    // permission.
    y.ekle("Set-Cookie", cerez(m_oturumlar.ac(g, simdi), false));
    return y;
}

HttpYanit WebUygulama::cikis(const HttpIstek& r) {
    // Runs with whatever cookie came, even none; the browser's cookie is deleted in every case.
    m_oturumlar.kapat(r.cerez(CerezAdi));
    HttpYanit y = HttpYanit::yonlendir("/giris", 303);
    y.ekle("Set-Cookie", cerez({}, true));
    return y;
}

HttpYanit WebUygulama::sayfaYaniti(const HttpIstek& r, const QByteArray& tamSayfa, const QString& icerik) {
    return html(200, parcaMi(r) ? icerik.toUtf8() : tamSayfa);
}

WebUygulama::Liste* WebUygulama::iceridekilerListesi(const GirisDurumu& g, QString* hata) {
    const PersonelErisimi erisim = PersonelErisimi::girisDurumundan(g);
    const bool ziyaretciler = g.izinVar(QStringLiteral("ZiyaretciTakip"));
    // Cache key: the PersonelGor person condition plus "|Z" or "|-". Users with the same condition
    // and the same visitor permission share one reading; a visitor-permitted and a non-permitted
    // user with the same condition get separate entries.
    const QString anahtar = erisim.personelKosulu(QStringLiteral("PersonelGor")) + (ziyaretciler ? QStringLiteral("|Z") : QStringLiteral("|-"));
    const qint64 simdi = Clock::current().monotonicMs();
    // Readings of visibilities that nobody asked for lately go.
    for (auto e = m_listeler.begin(); e != m_listeler.end();)
        e = simdi - e->zaman > 60000 ? m_listeler.erase(e) : std::next(e);
    // The lambda captures copies, so it can also run on the background connection independently of
    // this request.
    const auto oku = [erisim, ziyaretciler](const Db& db, Liste* l, QString* hata) {
        Iceridekiler::Secenek s;
        s.simdi = Clock::current().now();
        s.ziyaretciler = ziyaretciler;
        if (!Iceridekiler::listele(db, erisim, s, &l->kisiler, hata, &l->alanlar)) return false;
        // Its age counts from when the reading ended: a slow reading is not stale on arrival.
        l->zaman = Clock::current().monotonicMs();
        l->simdi = s.simdi;
        return true;
    };
    auto it = m_listeler.find(anahtar);
    if (it != m_listeler.end()) {
        const qint64 yas = simdi - it->zaman;
        // Example: a reading at t=0 is served as is at 500 ms; at 1 200 it is still served and a
        // refresh starts if ArkaPlanDb is idle; at 16 000, if nothing has replaced it, the request
        // reads it anew below. mesgul keeps to one refresh at a time.
        if (yas >= ListeOmruMs && !m_arkaPlan.mesgul()) {
            auto yeni = std::make_shared<Liste>();
            // Shared between the work and the completion lambdas; a failed refresh inserts
            // nothing, so the old reading is served until AzamiYasMs.
            auto sonuc = std::make_shared<bool>(false);
            m_arkaPlan.calistir(
                [oku, yeni, sonuc](Db* db, const QString& baglantiHatasi) {
                    QString e = baglantiHatasi;
                    *sonuc = db && oku(*db, yeni.get(), &e);
                    if (!*sonuc) qWarning("warden-web: içeridekiler okunamadı: %s", qPrintable(e));
                    return *sonuc;
                },
                [this, anahtar, yeni, sonuc] {
                    // Replaces the entry for this key, including its icerikler, so contents are
                    // rebuilt from the new reading.
                    if (*sonuc) m_listeler.insert(anahtar, *yeni);
                });
        }
        if (yas < AzamiYasMs) return &*it;
    }
    // With no entry, or one too old, the reading is done on the request's own connection; on
    // failure this returns null with *hata, and any old entry stays.
    if (!baglantiHazir(hata)) return nullptr;
    Liste l;
    if (!oku(m_db, &l, hata)) return nullptr;
    return &*m_listeler.insert(anahtar, l);
}

HttpYanit WebUygulama::iceridekiler(const HttpIstek& r, const GirisDurumu& g) {
    // The permission is checked before anything is read.
    if (!g.izinVar(QStringLiteral("Iceridekiler")))
        return html(403, Sayfalar::bilgi(QStringLiteral("Yetkiniz yok"), QStringLiteral("İçeridekiler listesini görme yetkiniz yok."), false));
    QString hata;
    Liste* l = iceridekilerListesi(g, &hata);
    if (!l) return veritabaniHatasi(hata);
    bool ok = false;
    // A missing or non-numeric bolge means TumTesis.
    int bolge = r.parametre(QStringLiteral("bolge")).toInt(&ok);
    if (!ok) bolge = Iceridekiler::TumTesis;
    const QString ad = r.parametre(QStringLiteral("ad")).left(64);
    // The phones of one reading mostly ask the same: the content is made once per area and name.
    const QString parcaAnahtari = QString::number(bolge) + QLatin1Char('|') + ad;
    auto parca = l->icerikler.find(parcaAnahtari);
    if (parca == l->icerikler.end()) {
        // Past 200 distinct filters in one reading the whole cache is dropped instead of growing;
        // every typed name adds a key.
        if (l->icerikler.size() > 200) l->icerikler.clear();
        parca = l->icerikler.insert(parcaAnahtari, Sayfalar::iceridekilerIcerik(l->kisiler, l->alanlar, bolge, ad, l->simdi));
    }
    const QString icerik = *parca;
    // A refresh skips building the frame and the filter form.
    if (parcaMi(r)) return sayfaYaniti(r, {}, icerik);
    return sayfaYaniti(r, Sayfalar::cerceve(QStringLiteral("İçeridekiler"), Sayfalar::Sekme::Iceridekiler, g.kullaniciAdi,
                                            Sayfalar::iceridekilerSuzgeci(l->alanlar, bolge, ad), icerik),
                       icerik);
}

HttpYanit WebUygulama::hareketler(const HttpIstek& r, const GirisDurumu& g) {
    QString hata;
    if (!baglantiHazir(&hata)) return veritabaniHatasi(hata);
    QList<HareketLogSatiri> satirlar;
    // Not cached: each request reads the latest HareketSayisi rows directly.
    if (!SonHareketLoglari(m_db, PersonelErisimi::girisDurumundan(g), g.izinVar(QStringLiteral("ZiyaretciTakip")),
                           HareketSayisi, &satirlar, &hata))
        return veritabaniHatasi(hata);
    const QString icerik = Sayfalar::hareketlerIcerik(satirlar, Clock::current().now());
    if (parcaMi(r)) return sayfaYaniti(r, {}, icerik);
    return sayfaYaniti(r, Sayfalar::cerceve(QStringLiteral("Online Hareketler"), Sayfalar::Sekme::Hareketler, g.kullaniciAdi, {}, icerik),
                       icerik);
}

HttpYanit WebUygulama::kapilar(const HttpIstek& r, const GirisDurumu& g) {
    QString hata;
    if (!baglantiHazir(&hata)) return veritabaniHatasi(hata);
    QList<Sayfalar::Terminal> terminaller;
    {
        // The terminals Gatekeeper serves, with the state it writes for each connection.
        QSqlQuery q = m_db.query();
        // The left join keeps terminals that have no door group, with an empty door name; columns
        // 0, 1, 3, 2 fill no, adi, kapiAdi, durum.
        if (!m_db.exec(q, QStringLiteral("select c.CihazNo, c.Adi, c.Durum, g.KapiAdi from access_cihazlar c left join "
                                         "access_kapi_gruplari g on g.id=c.KapiGrupID order by c.CihazNo"),
                       {}, &hata))
            return veritabaniHatasi(hata);
        while (q.next())
            terminaller.append({q.value(0).toInt(), q.value(1).toString(), q.value(3).toString(), q.value(2).toInt()});
    }
    QList<Sayfalar::Panel> paneller;
    // A missing gatekeeper_durum table is not an error; tabloVar passes its absence on to
    // kapilarIcerik.
    const bool tabloVar = m_db.scalar(QStringLiteral("select count(*) from information_schema.TABLES where "
                                                     "TABLE_SCHEMA=database() and TABLE_NAME='gatekeeper_durum'"),
                                      {}, &hata)
                              .toInt() > 0;
    // An error is detected by a non-empty hata, because a failed scalar would also convert to 0.
    if (!hata.isEmpty()) return veritabaniHatasi(hata);
    if (tabloVar) {
        QSqlQuery q = m_db.query();
        // Silence is computed with the database server's now(), so the web host's clock does not
        // skew it.
        if (!m_db.exec(q, QStringLiteral("select Bilgisayar, Panel, Guncelleme, timestampdiff(second, Guncelleme, now()), "
                                         "CevrimdisiKarar, Cevrimdisi, GoruntuYasi, BekleyenKayit from gatekeeper_durum "
                                         "order by Bilgisayar, Panel"),
                       {}, &hata))
            return veritabaniHatasi(hata);
        while (q.next()) {
            Sayfalar::Panel p;
            p.bilgisayar = q.value(0).toString();
            p.panel = q.value(1).toString();
            p.guncelleme = q.value(2).toDateTime();
            p.sessizlik = q.value(3).toLongLong();
            p.cevrimdisiKarar = q.value(4).toInt() != 0;
            p.cevrimdisi = q.value(5).toInt() != 0;
            // A null snapshot age becomes -1, Panel's value for no snapshot.
            p.goruntuYasi = q.value(6).isNull() ? -1 : q.value(6).toInt();
            p.bekleyen = q.value(7).toInt();
            paneller.append(p);
        }
    }
    const QString icerik = Sayfalar::kapilarIcerik(terminaller, paneller, tabloVar, Clock::current().now());
    if (parcaMi(r)) return sayfaYaniti(r, {}, icerik);
    return sayfaYaniti(r, Sayfalar::cerceve(QStringLiteral("Kapılar"), Sayfalar::Sekme::Kapilar, g.kullaniciAdi, {}, icerik), icerik);
}
