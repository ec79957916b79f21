#include "GecisMotoruIc.h"

#include "core/Clock.h"
#include "core/GrupTurleri.h"
#include "core/HaftaGunleri.h"
#include "core/Metin.h"
#include "core/SqlRunner.h"

using namespace GecisSorgulari;

namespace {
const QString KartsizMetin = QStringLiteral("?????");
const QString TanimsizPersonelAdi = QStringLiteral("Tanımsız Personel");
const QString TanimsizZiyaretciAdi = QStringLiteral("Tanımsız Ziyaretçi");
constexpr int KartNoGenislik = 20;  // stored card number kept by a decision
constexpr int IsimGenislik = 40;    // Adi + " " + Soyadi
constexpr int ZiyaretciAdiGenislik = 30;
constexpr int DolguSiniri = 10;     // zero-padded retries stop at this many characters

// An empty or zero date reads as none.
QDate tarihDegeri(const QVariant& v) {
    if (v.isNull()) return {};
    const QDate d = v.toDate();
    return d.isValid() ? d : QDate::fromString(v.toString().left(10), Qt::ISODate);
}

// Personnel column of the configured grouping; an unknown setting groups by department.
QString grupKolonu(int accessGrupTipi) {
    const GrupTuru* tur = GrupTurleri::accessTipi(accessGrupTipi);
    return QString::fromLatin1((tur ? tur : &GrupTurleri::Departman)->personelKolonu);
}
} // namespace

// ---------------------------------------------------------------------------------------------
GecisMotoru::Ic::Ic(Db& db_, const GecisAyarlari& ayarlar_)
    : db(db_), ayarlar(ayarlar_), sonZaman(QDate(1899, 12, 31), QTime(0, 0)) {
    // Each feedback task holds its terminal for about a second; enough threads that a busy site
    // never waits for a free one.
    havuz.setMaxThreadCount(512);
    havuz.setStackSize(256 * 1024);
}

HazirSorgu& GecisMotoru::Ic::hazir(Tur tur, const QString& kolon) {
    auto& yer = hazirlar[{int(tur), kolon}];
    if (!yer) yer = std::make_unique<HazirSorgu>(db, metin(tur, kolon));
    return *yer;
}

void GecisMotoru::Ic::hataBak(const HazirSorgu& h) {
    if (kopuk || !BaglantiKoptuMu(h.sonHataNo())) return;
    kopuk = true;
    if (koptu) koptu();
}

int GecisMotoru::Ic::sorgu(Tur tur, const QVariantList& binds, const QString& kolon) {
    if (kopuk) return -1;
    ++sqlSayaci;
    HazirSorgu& h = hazir(tur, kolon);
    const int n = h.ac(binds);
    if (n < 0) hataBak(h);
    return n;
}

void GecisMotoru::Ic::komut(Tur tur, const QVariantList& binds) {
    if (kopuk) return;
    ++sqlSayaci;
    HazirSorgu& h = hazir(tur);
    if (h.calistir(binds) < 0) hataBak(h);
}

bool GecisMotoru::Ic::kartlaBul(Tur tur, const QString& kart, const QString& kolon) {
    auto bulundu = [&](const QString& metin) {
        return sorgu(tur, {metin}, kolon) > 0 && hazir(tur, kolon).q().next();
    };
    if (bulundu(kart)) return true;
    bool ok = false;
    const qint64 sayi = kart.toLongLong(&ok);
    if (!ok || sayi <= 0) return false;
    // 004711 is tried as 4711, 04711, 004711, ... up to 0000004711.
    QString metin = QString::number(sayi);
    for (;;) {
        if (bulundu(metin)) return true;
        if (metin.size() >= DolguSiniri) return false;
        metin.prepend(QLatin1Char('0'));
    }
}

bool GecisMotoru::Ic::tekrarMi(const QString& kart, int cihazNo, const QDateTime& zaman) {
    if (kart == sonKart && cihazNo == sonCihaz && zaman.addSecs(-ayarlar.pespeseGecisAraligi) < sonZaman)
        return true;
    sonKart = kart.left(KartNoGenislik);
    sonCihaz = cihazNo;
    sonZaman = zaman;
    return false;
}

void GecisMotoru::Ic::cihazOku(Durum& d) {
    const Tur tur = ayarlar.dolulukKontrol ? CihazDoluluk : Cihaz;
    if (sorgu(tur, {d.cihazNo}) > 0) {
        QSqlQuery& q = hazir(tur).q();
        if (q.next()) {
            d.yon = q.value(1).toInt();
            d.kapiGrup = q.value(2).toInt();
            d.antiPassBack = q.value(3).toInt();
            if (ayarlar.dolulukKontrol) {
                d.doluluk = q.value(4).toInt();
                d.dolu = q.value(5).toInt();
            }
        }
    }
    hazir(tur).kapat();
}

void GecisMotoru::Ic::personelYolu(Durum& d) {
    const QString grupKolon = grupKolonu(ayarlar.accessGrupTipi);
    QSqlQuery& q = hazir(Personel, grupKolon).q();
    d.personelId = q.value(0).toInt();
    d.kartNo = q.value(1).toString().left(KartNoGenislik);
    const QDate girisTarihi = tarihDegeri(q.value(4));
    const QDate cikisTarihi = tarihDegeri(q.value(5));
    d.isim = (q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString()).left(IsimGenislik);
    d.grupId = q.value(6).toInt();
    hazir(Personel, grupKolon).kapat();

    auto ret = [&](int kod) { PersonelGecisYaz(d, d.personelId, d.kartNo, d.isim, kod, -1, 0, false); };
    if (d.doluluk == 1 && d.dolu == 1 && d.yon == 1) return ret(SonucKodu::KapiDolu);
    const bool cikisVar = cikisTarihi.isValid() && cikisTarihi >= QDate(1900, 1, 9);
    if ((girisTarihi.isValid() && d.tarih < girisTarihi) || (cikisVar && d.tarih > cikisTarihi))
        return ret(SonucKodu::TarihHatasi);
    if (ozelIzin(d)) return;
    grupYetkisi(d);
}

bool GecisMotoru::Ic::ozelIzin(Durum& d) {
    const QString kolon = yetkiKolonu(d.indeks);
    if (sorgu(OzelIzin, {d.cihazNo, d.tarihMetni, d.tarihMetni, d.saatMetni, d.saatMetni, d.personelId}, kolon) <= 0)
        return false;
    QSqlQuery& q = hazir(OzelIzin, kolon).q();
    if (!q.next()) return false;
    const int id = q.value(0).toInt();
    const int sag = q.value(1).toInt();
    const int adet = q.value(2).toInt();
    hazir(OzelIzin, kolon).kapat();

    auto yaz = [&](int kod, bool izinli) {
        PersonelGecisYaz(d, d.personelId, d.kartNo, d.isim, kod, id, 1, izinli);
        return true;
    };
    auto apbIle = [&] { return AntiPassBackUygun(d) ? yaz(SonucKodu::Izinli, true) : yaz(SonucKodu::AntiPassBack, false); };
    const bool yasakla = ayarlar.ozelIzinYasaklasin == 1;
    if (sag != 1) {
        if (yasakla) return yaz(SonucKodu::KapiDolu + d.indeks, false);
    } else if (adet == 0) {
        return apbIle();
    } else {
        int kullanilan = -1;
        if (sorgu(OzelIzinSayi, {id}) > 0 && hazir(OzelIzinSayi).q().next())
            kullanilan = hazir(OzelIzinSayi).q().value(0).toInt();
        hazir(OzelIzinSayi).kapat();
        if (kullanilan >= 0 && kullanilan < adet) return apbIle();
        if (yasakla) return yaz(SonucKodu::HakYok, false);
    }
    d.ozel = Durum::Denendi;
    d.ozelId = id;
    return false;
}

void GecisMotoru::Ic::grupYetkisi(Durum& d) {
    // An invalid date (day 0) reads the Monday column.
    const QString gun = HaftaGunleri::kolon(qMax(1, d.tarih.dayOfWeek()));
    auto yaz = [&](int kod, int planId, bool izinli) {
        PersonelGecisYaz(d, d.personelId, d.kartNo, d.isim, kod, planId, 0, izinli);
    };
    // Columns: CihazNo, TamYetkili, GrupID, ParmakYetki, KartYetki, SifreYetki, NoAntiPassBack, day.
    const int sagSutun = d.indeks == GecisTipi::Kart ? 4 : d.indeks == GecisTipi::Sifre ? 5 : 3;
    // A failed statement leaves no query behind: take it only after a row was read.
    const bool satirVar =
        sorgu(Yetki, {d.cihazNo, d.grupId, ayarlar.accessGrupTipi}, gun) > 0 && hazir(Yetki, gun).q().next();
    if (!satirVar || hazir(Yetki, gun).q().value(sagSutun).toInt() != 1) {
        hazir(Yetki, gun).kapat();
        return yaz(SonucKodu::KapiDolu + d.indeks, d.ozel == Durum::Denendi ? d.ozelId : 0, false);
    }
    QSqlQuery& q = hazir(Yetki, gun).q();
    const bool tamYetkili = q.value(1).toInt() == 1;
    const bool muaf = q.value(6).toInt() == 1;
    const int profil = q.value(7).toInt();
    hazir(Yetki, gun).kapat();

    auto gecebilir = [&] { return muaf || AntiPassBackUygun(d); };
    if (tamYetkili) return gecebilir() ? yaz(SonucKodu::Izinli, -1, true) : yaz(SonucKodu::AntiPassBack, -1, false);

    if (sorgu(GunDetay, {profil, d.saatMetni, d.saatMetni}) <= 0 || !hazir(GunDetay).q().next()) {
        hazir(GunDetay).kapat();
        if (d.ozel == Durum::Denendi) return yaz(SonucKodu::HakYok, d.ozelId, false);
        return yaz(SonucKodu::YetkiYok, -1, false);
    }
    const int pencere = hazir(GunDetay).q().value(0).toInt();
    const int adet = hazir(GunDetay).q().value(1).toInt();
    hazir(GunDetay).kapat();
    if (adet == 0)
        return gecebilir() ? yaz(SonucKodu::Izinli, pencere, true) : yaz(SonucKodu::AntiPassBack, -1, false);

    int kullanilan = -1;
    if (sorgu(PencereSayi, {d.tarihMetni, d.cihazNo, pencere, d.personelId}) > 0 && hazir(PencereSayi).q().next())
        kullanilan = hazir(PencereSayi).q().value(0).toInt();
    hazir(PencereSayi).kapat();
    if (kullanilan < 0 || kullanilan >= adet) return yaz(SonucKodu::HakYok, pencere, false);
    gecebilir() ? yaz(SonucKodu::Izinli, pencere, true) : yaz(SonucKodu::AntiPassBack, pencere, false);
}

bool GecisMotoru::Ic::AntiPassBackUygun(Durum& d) {
    if (d.antiPassBack == 0) return true;
    const int satir = sorgu(AntiPassBack, {d.kapiGrup, d.personelId});
    if (satir < 0) return true;  // a failed query lets the person pass
    QSqlQuery& q = hazir(AntiPassBack).q();
    const int sonYon = satir > 0 && q.next() ? q.value(6).toInt() : 0;
    hazir(AntiPassBack).kapat();
    return sonYon != d.yon;
}

void GecisMotoru::Ic::ziyaretciYolu(Durum& d) {
    if (!kartlaBul(Kart, d.kartMetni)) {
        hazir(Kart).kapat();
        return PersonelGecisYaz(d, 0, d.kartMetni, TanimsizPersonelAdi, SonucKodu::TanimsizPersonel, -1, 0, false);
    }
    const int ziyaretId = hazir(Kart).q().value(2).toInt();
    hazir(Kart).kapat();
    const int satir = sorgu(Ziyaret, {d.tarihMetni + QLatin1Char(' ') + d.saatMetni, ziyaretId});
    if (satir <= 0 || !hazir(Ziyaret).q().next()) {
        hazir(Ziyaret).kapat();
        if (ziyaretId == 0) return ZiyaretciGecisYaz(d, 0, TanimsizZiyaretciAdi, SonucKodu::TanimsizZiyaretci, false);
        return ZiyaretciGecisYaz(d, ziyaretId, QStringLiteral(""), SonucKodu::ZiyaretSaatiDisinda, false);
    }
    const QString isim = hazir(Ziyaret).q().value(1).toString().left(ZiyaretciAdiGenislik);
    hazir(Ziyaret).kapat();
    const bool izinli = sorgu(ZiyaretYetki, {ziyaretId, d.cihazNo, d.saatMetni, d.saatMetni}) > 0;
    hazir(ZiyaretYetki).kapat();
    ZiyaretciGecisYaz(d, ziyaretId, isim, izinli ? SonucKodu::Izinli : SonucKodu::YetkiYok, izinli);
}

// ---------------------------------------------------------------------------------------------
GecisMotoru::GecisMotoru(Db& db, GecisAyarlari ayarlar)
    : m_ayarlar(std::move(ayarlar)) {
    m_ic = std::make_unique<Ic>(db, m_ayarlar);
}

GecisMotoru::~GecisMotoru() { m_ic->havuz.waitForDone(); }

void GecisMotoru::setAyarlar(const GecisAyarlari& ayarlar) { m_ayarlar = ayarlar; }

GecisSonucu GecisMotoru::GecisKontrolEt(const QString& kartMetni, int cihazNo, int dogrulamaYontemi,
                                        const QDateTime& gecisZamani, int girisDurumu) {
    GecisIstegi istek;
    istek.kartMetni = kartMetni;
    istek.cihazNo = cihazNo;
    istek.dogrulamaYontemi = dogrulamaYontemi;
    istek.gecisZamani = gecisZamani;
    istek.girisDurumu = girisDurumu;
    return GecisKontrolEt(istek);
}

GecisSonucu GecisMotoru::GecisKontrolEt(const GecisIstegi& istek) {
    Ic& ic = *m_ic;
    const qint64 sayacBasi = ic.sqlSayaci;
    const QDateTime zaman = istek.gecisZamani.isValid() ? istek.gecisZamani : Clock::current().now();

    Ic::Durum d;
    d.sonuc.cihazNo = istek.cihazNo;
    d.sonuc.gecisZamani = zaman;
    if (ic.tekrarMi(istek.kartMetni, istek.cihazNo, zaman)) return d.sonuc;  // karar == false

    d.kartMetni = istek.kartMetni;
    d.cihazNo = istek.cihazNo;
    d.girisDurumu = istek.girisDurumu;
    d.indeks = tanimaIndeksi(istek.dogrulamaYontemi);
    d.tarih = zaman.date();
    d.tarihMetni = TarihMetni(zaman);
    d.saatMetni = SaatMetni(zaman);

    if (istek.kartMetni == KartsizMetin) {
        ic.KartsizGecisYaz(d, TanimsizPersonelAdi, SonucKodu::TanimsizPersonel);
    } else {
        ic.cihazOku(d);
        if (d.yon == 3) d.yon = tusYonu(istek.girisDurumu);
        if (ic.kartlaBul(Personel, istek.kartMetni, grupKolonu(m_ayarlar.accessGrupTipi)))
            ic.personelYolu(d);
        else
            ic.ziyaretciYolu(d);
    }
    d.sonuc.sqlSayisi = int(ic.sqlSayaci - sayacBasi);
    return d.sonuc;
}

int GecisMotoru::tanimaIndeksi(int dogrulamaYontemi) const {
    static constexpr int indeksler[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i)
        if (m_ayarlar.dogrulamaKodlari[size_t(i)] == dogrulamaYontemi) return indeksler[i];
    return GecisTipi::Sifre;
}

int GecisMotoru::tusYonu(int girisDurumu) const {
    if (girisDurumu <= 255)
        for (int kod : m_ayarlar.cikislar)
            if (kod == girisDurumu) return 2;
    return 1;
}

void GecisMotoru::setFeedback(int cihazNo, std::shared_ptr<TerminalFeedback> hedef) {
    if (hedef)
        m_ic->hedefler[cihazNo] = std::move(hedef);
    else
        m_ic->hedefler.erase(cihazNo);
}

void GecisMotoru::removeFeedback(int cihazNo) { m_ic->hedefler.erase(cihazNo); }

std::shared_ptr<TerminalFeedback> GecisMotoru::feedback(int cihazNo) const {
    const auto it = m_ic->hedefler.find(cihazNo);
    return it == m_ic->hedefler.end() ? nullptr : it->second;
}

bool GecisMotoru::waitForFeedback(int msecs) { return m_ic->havuz.waitForDone(msecs); }

qint64 GecisMotoru::sqlSayaci() const { return m_ic->sqlSayaci; }

void GecisMotoru::resetStatements() { m_ic->hazirlar.clear(); }

bool GecisMotoru::baglantiKopuk() const { return m_ic->kopuk; }

void GecisMotoru::setBaglantiKopuk(bool kopuk) { m_ic->kopuk = kopuk; }

void GecisMotoru::setBaglantiKoptu(std::function<void()> bildir) { m_ic->koptu = std::move(bildir); }
