/*
 * Fills the PHP engine's global variables for a report and drives the runs. RaporuCalistir reads
 * the script header, runs the attendance computation first when the header asks for it, then
 * clears the variables, fills them, runs the script and clears them again. GenelRaporal builds the
 * identity from its arguments, resolves group permissions when needed and always computes. It then
 * adds the general variables and runs through RunMailPHP without clearing. Because a repeated
 * variable name keeps its first place, the order of the VarEkle calls sets the order of the
 * variable list.
 */
#include "RaporCalistir.h"

#include "RaporBasligi.h"
#include "RaporKatalogu.h"
#include "RaporSaat.h"

#include "Clock.h"
#include "GenelAyarlar.h"
#include "GirisDurumu.h"

// Any nonzero gruplaraTamYetkili counts as access to all groups.
RaporKimligi OturumKimligi() {
    const GirisDurumu& g = WardenOturum::giris();
    RaporKimligi k;
    k.kullaniciId = g.kullaniciId;
    k.tumGruplar = g.gruplaraTamYetkili != 0;
    k.grupTipi = g.gruplamaTipi;
    k.yetkiler = g.islemYetkiTablo;
    return k;
}

namespace {
// The variables both runs share, from pbargoster to the database connection.
void ortakDegiskenler(PhpMotoru& m, const RaporKimligi& k, const DbParams& b, int molaEkSure, bool molaVar) {
    m.VarEkleBoolean(QStringLiteral("pbargoster"), false);
    m.VarEkle(QStringLiteral("userid"), k.kullaniciId);
    m.VarEkle(QStringLiteral("tumgruplar"), k.tumGruplar ? 1 : 0);
    m.VarEkle(QStringLiteral("gruptip"), k.grupTipi);
    m.VarEkle(QStringLiteral("cpkartno"), 1);
    m.VarEkle(QStringLiteral("cpsicilno"), 1);
    // The general run leaves this out, so there it exists only if an earlier fill left it in the
    // list.
    if (molaVar) m.VarEkle(QStringLiteral("mola_ek_sure"), molaEkSure);
    m.VarEkle(QStringLiteral("genelhareket_fontsize"), 8);
    m.VarEkleSTR(QStringLiteral("genelhareket_fonttip"), QStringLiteral("Arial"));
    m.VarEkle(QStringLiteral("sayfa_genislik"), 700);
    m.VarEkle(QStringLiteral("elle_mudahale_goster"), 0);
    m.VarEkle(QStringLiteral("cihazlari_goster"), 0);
    m.VarEkle(QStringLiteral("gecgelme_erkencikma_goster"), 1);
    m.VarEkle(QStringLiteral("fazla_mesaileri_goster"), 1);
    m.VarEkle(QStringLiteral("personel_gruptip"), 0);
    // The connection details, the password included, reach the script as plain text variables.
    m.VarEkleSTR(QStringLiteral("db_host"), b.host);
    m.VarEkleSTR(QStringLiteral("db_name"), b.database);
    m.VarEkleSTR(QStringLiteral("db_user"), b.user);
    m.VarEkleSTR(QStringLiteral("db_pass"), b.password);
}

// Our additions after the fixed list: the server's port, for a server that is not on 3306, and
// today (the program's clock), after which the reports show no day as absent or worked.
void portEkle(PhpMotoru& m, const DbParams& b) {
    m.VarEkle(QStringLiteral("db_port"), b.port);
    // The date is taken from the program's clock at the moment the variables are filled and
    // formatted by RaporSaat::tarih.
    m.VarEkleSTR(QStringLiteral("bugun"), RaporSaat::tarih(Clock::current().now().date()));
}

// simdi is read from the program's clock when the settings are built. An empty secim means every
// person.
HesapAyarlari hesapAyarlari(const QDate& bas, const QDate& bit, const QString& secim, const RaporKimligi& k) {
    HesapAyarlari a;
    a.baslangic = bas;
    a.bitis = bit;
    a.secim = secim;
    a.kullaniciId = k.kullaniciId;
    a.tumGruplar = k.tumGruplar;
    a.grupTipi = k.grupTipi;
    a.yetkiler = k.yetkiler;
    a.simdi = Clock::current().now();
    return a;
}

void sonucuTamamla(RaporSonucu* r) {
    // An error set earlier, such as a failed computation, is kept. Otherwise the engine's own
    // description is used, which is empty on success.
    if (r->hata.isEmpty() && !r->php.basarili()) r->hata = r->php.aciklama();
}
} // namespace

void EtkilesimliDegiskenleriEkle(PhpMotoru& m, const RaporSecimi& s, const RaporKimligi& k, const DbParams& b,
                                 int molaEkSure) {
    // These three come first in the list, followed by bordro_alanlari, the parameter objects and
    // then the common set.
    m.VarEkle(QStringLiteral("sonlandir"), 0);
    m.VarEkle(QStringLiteral("bar_durum"), 13780);
    m.VarEkle(QStringLiteral("bar_max"), 100);
    if (s.bordroVar) m.VarEkleSTR(QStringLiteral("bordro_alanlari"), s.bordroAlanlari.trimmed());
    // If a parameter object's name matches a fixed variable added later, the later call replaces
    // its value but the variable keeps this earlier place in the list.
    for (const auto& n : s.nesneler) m.VarEkleSTR(n.first, n.second);
    ortakDegiskenler(m, k, b, molaEkSure, true);
    // When tumPersonel is set, gelen is empty whatever the selection holds.
    m.VarEkleSTR(QStringLiteral("gelen"), s.tumPersonel ? QString() : s.gelen);
    m.VarEkle(QStringLiteral("aylik"), s.aylik ? 1 : 0);
    m.VarEkleSTR(QStringLiteral("baslangic"), RaporSaat::tarih(s.baslangic));
    m.VarEkleSTR(QStringLiteral("bitis"), RaporSaat::tarih(s.bitis));
    m.VarEkleSTR(QStringLiteral("orderby"), QStringLiteral("KartNo"));
    portEkle(m, b);
}

void GenelDegiskenleriEkle(PhpMotoru& m, const QDate& bas, const QDate& bit, const RaporKimligi& k, const DbParams& b) {
    ortakDegiskenler(m, k, b, 0, false);
    m.VarEkleSTR(QStringLiteral("gelen"), QString());
    m.VarEkleSTR(QStringLiteral("baslangic"), RaporSaat::tarih(bas));
    m.VarEkleSTR(QStringLiteral("bitis"), RaporSaat::tarih(bit));
    m.VarEkleSTR(QStringLiteral("orderby"), QStringLiteral("KartNo"));
    portEkle(m, b);
}

RaporSonucu RaporuCalistir(const Db& db, const QString& dosya, const RaporSecimi& secim, const RaporKimligi& kimlik,
                           const PhpMotoru::Ayarlar& ayarlar) {
    RaporSonucu r;
    PhpMotoru& m = PhpMotoru::tek();
    const RaporBasligi baslik = RaporBasligiOku(dosya);
    // If the computation fails, the function returns with hesaplandi true and a prefixed hata. The
    // script never runs, and the variable list is left untouched.
    if (baslik.hesapla) {
        r.hesaplandi = true;
        if (!RaporHesapla(db, hesapAyarlari(secim.baslangic, secim.bitis, secim.tumPersonel ? QString() : secim.gelen, kimlik),
                          &r.hesap, &r.hata)) {
            r.hata = QStringLiteral("Puantaj hesabı yapılamadı: ") + r.hata;
            return r;
        }
    }
    // Clearing before the fill keeps leftovers of an earlier fill out of this run. Clearing after
    // the run keeps this run's values, credentials included, out of the engine.
    m.degiskenleriTemizle();
    // MolaTakipEkSure is read from the settings with 10 as its default.
    EtkilesimliDegiskenleriEkle(m, secim, kimlik, db.nodeParams(), AyarOkuInt(db, QStringLiteral("MolaTakipEkSure"), 10));
    r.php = m.calistir(dosya, ayarlar);
    m.degiskenleriTemizle();
    sonucuTamamla(&r);
    return r;
}

RaporSonucu GenelRaporal(const Db& db, const QString& programKlasoru, const QString& tabanAd, int kullaniciId,
                         const QDate& bas, const QDate& bit, int grupTipi, bool tumGruplar) {
    RaporSonucu r;
    RaporKimligi k;
    k.kullaniciId = kullaniciId;
    k.tumGruplar = tumGruplar;
    k.grupTipi = grupTipi;
    // With access to all groups the permission table stays empty. Otherwise a failed resolution
    // returns with hata set and hesaplandi still false.
    if (!tumGruplar) {
        GrupYetkiSonucu yetki;
        if (!GrupYetkileriniCoz(db, kullaniciId, grupTipi, &yetki, &r.hata)) return r;
        k.yetkiler = yetki.tablo;
    }
    r.hesaplandi = true;
    // The computation covers every person (empty selection), within the recipient's visibility.
    if (!RaporHesapla(db, hesapAyarlari(bas, bit, QString(), k), &r.hesap, &r.hata)) {
        r.hata = QStringLiteral("Puantaj hesabı yapılamadı: ") + r.hata;
        return r;
    }
    // The list is not cleared before this fill or after the run, so values from earlier fills stay
    // unless they are replaced.
    GenelDegiskenleriEkle(PhpMotoru::tek(), bas, bit, k, db.nodeParams());
    RaporSonucu calisma = RunMailPHP(RaporDosyasi(programKlasoru, 20, tabanAd));
    r.php = calisma.php;
    // The run's own hata replaces the field; it was empty here, because the computation succeeded.
    r.hata = calisma.hata;
    return r;
}

RaporSonucu RunMailPHP(const QString& dosya) {
    RaporSonucu r;
    // Uses the default settings: 300 CPU seconds, 20 MiB of output and no callbacks.
    r.php = PhpMotoru::tek().calistir(dosya);
    sonucuTamamla(&r);
    return r;
}
