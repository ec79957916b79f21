/*
 * Decides identification events one at a time. GecisKontrolEt filters repeats and picks the
 * source: the database through vt, or the offline snapshot when the connection is known lost and
 * the snapshot is ready. It then runs kararVer, which takes the cardless, person (fullness, dates,
 * special permission, group authorization, anti-passback) or visitor path. Reads go through sorgu
 * and ilk, which count statements and refuse the database once kopuk is set. Writes go through
 * komut, which on the database only collects them; after the decision they are sent as one
 * package, deferred, or kept waiting, and the terminal feedback goes out before or after them
 * according to kapiOnceAcilir. The repeat memory, kopuk, the waiting and deferred packages and the
 * statement counter persist between decisions.
 */
#include "GecisMotoruIc.h"

#include "core/Clock.h"
#include "core/HaftaGunleri.h"
#include "core/Metin.h"
#include "core/SqlRunner.h"

#include <QElapsedTimer>

using namespace GecisSorgulari;

namespace {
// Card text of an event without an enrolment number; kararVer sends such events straight to
// KartsizGecisYaz.
const QString KartsizMetin = QStringLiteral("?????");
const QString TanimsizPersonelAdi = QStringLiteral("Tanımsız Personel");
const QString TanimsizZiyaretciAdi = QStringLiteral("Tanımsız Ziyaretçi");
constexpr int KartNoGenislik = 20;  // stored card number kept by a decision
constexpr int IsimGenislik = 40;    // Adi + " " + Soyadi
constexpr int ZiyaretciAdiGenislik = 30;
constexpr int DolguSiniri = 10;     // zero-padded retries stop at this many characters

// An empty or zero date reads as none.
QDate tarihDegeri(const QVariant& v) {
    // A value QVariant cannot turn into a date is read from its first ten characters as ISO
    // yyyy-MM-dd, so a datetime text keeps its date part; anything else becomes an invalid date,
    // which personelYolu treats as no limit.
    if (v.isNull()) return {};
    const QDate d = v.toDate();
    return d.isValid() ? d : QDate::fromString(v.toString().left(10), Qt::ISODate);
}
} // namespace

// ---------------------------------------------------------------------------------------------
GecisMotoru::Ic::Ic(Db& db_, const GecisAyarlari& ayarlar_)
    : db(db_), ayarlar(ayarlar_), vt(db_), sonZaman(QDate(1899, 12, 31), QTime(0, 0)) {
    // A feedback task holds a thread for the terminal's round trips (its display pause waits in
    // `ekranlar`); enough threads that a busy site never waits for a free one.
    havuz.setMaxThreadCount(512);
    havuz.setStackSize(256 * 1024);
}

// Only the first lost-server failure acts: it marks the connection lost and calls the handler
// once. Later failures return at once because kopuk is already set, and error numbers
// BaglantiKoptuMu does not class as a lost server change nothing here.
void GecisMotoru::Ic::hataBak(int hataNo) {
    if (kopuk || !BaglantiKoptuMu(hataNo)) return;
    kopukIsaretle();
    if (koptu) koptu();
}

void GecisMotoru::Ic::kopukIsaretle() {
    kopuk = true;
    // Rows of opened doors not sent yet wait with the others (journaled where the site decides
    // offline).
    for (Paket& p : std::exchange(ertelenen, {})) bekleyeAl(std::move(p));
}

// With no source, or on the database while the connection is known lost, a read answers as failed
// and is not counted. Before a database read, deferred rows that would change its answer are
// written first; if that write loses the server, the read fails too.
std::optional<GecisSatirlari> GecisMotoru::Ic::sorgu(Tur tur, const QVariantList& binds, const QString& kolon) {
    if (!kaynak || (kaynak == &vt && kopuk)) return std::nullopt;
    if (kaynak == &vt && !ertelenen.empty() && ertelenenDegistirir(tur, binds)) {
        ertelenenleriYaz();
        if (kopuk) return std::nullopt;
    }
    ++sqlSayaci;
    auto satirlar = kaynak->oku(tur, binds, kolon);
    if (!satirlar && kaynak == &vt) hataBak(vt.sonHataNo());
    return satirlar;
}

// A failed statement and an empty answer both give nullopt, so callers cannot tell them apart.
std::optional<GecisSatiri> GecisMotoru::Ic::ilk(Tur tur, const QVariantList& binds, const QString& kolon) {
    auto satirlar = sorgu(tur, binds, kolon);
    if (!satirlar || satirlar->empty()) return std::nullopt;
    return std::move(satirlar->front());
}

// Without a source, or on a lost database, the write is dropped. Kinds for which kararTablosu is
// true get the decision key appended as their last value. On the database the write is only queued
// in yazilacak and is not counted here; on the snapshot it runs at once and its result is not
// checked.
void GecisMotoru::Ic::komut(Tur tur, const QVariantList& binds) {
    if (!kaynak || (kaynak == &vt && kopuk)) return;
    QVariantList b = binds;
    if (kararTablosu(tur)) b << kararNo;
    if (kaynak == &vt) {
        yazilacak.push_back({tur, std::move(b)});
        return;
    }
    ++sqlSayaci;
    kaynak->yaz(tur, b);
}

// The text as given is tried first. Only a positive integer is then retried, starting unpadded and
// adding one leading zero per try until the text reaches DolguSiniri characters; "0", a negative
// value or a non-numeric text stops after the first try.
std::optional<GecisSatiri> GecisMotoru::Ic::kartlaBul(Tur tur, const QString& kart, const QString& kolon) {
    if (auto s = ilk(tur, {kart}, kolon)) return s;
    bool ok = false;
    const qint64 sayi = kart.toLongLong(&ok);
    if (!ok || sayi <= 0) return std::nullopt;
    // 004711 is tried as 4711, 04711, 004711, ... up to 0000004711.
    QString metin = QString::number(sayi);
    for (;;) {
        if (auto s = ilk(tur, {metin}, kolon)) return s;
        if (metin.size() >= DolguSiniri) return std::nullopt;
        metin.prepend(QLatin1Char('0'));
    }
}

// A repeat needs the same card and terminal, and the event time minus the interval must fall
// before the remembered time. For example, with an interval of 5, a remembered 10:00:00 and an
// event at 10:00:04, 09:59:59 < 10:00:00 makes it a repeat. A repeat does not update the memory,
// so the window counts from the last accepted event; the initial 1899 time and terminal -1 let the
// first event through.
bool GecisMotoru::Ic::tekrarMi(const QString& kart, int cihazNo, const QDateTime& zaman) {
    if (kart == sonKart && cihazNo == sonCihaz && zaman.addSecs(-ayarlar.pespeseGecisAraligi) < sonZaman)
        return true;
    sonKart = kart.left(KartNoGenislik);
    sonCihaz = cihazNo;
    sonZaman = zaman;
    return false;
}

// The terminal row is read before the person, so direction and door group are known on every path.
// A terminal direction of 3 is replaced by the direction of the key the event carried. A card not
// found among the persons, even after the zero-padding retries, goes to the visitor path.
void GecisMotoru::Ic::kararVer(Durum& d, const QString& grupKolon) {
    if (d.kartMetni == KartsizMetin) return KartsizGecisYaz(d, TanimsizPersonelAdi, SonucKodu::TanimsizPersonel);
    cihazOku(d);
    if (d.yon == 3) d.yon = d.tusYonu;
    if (auto kisi = kartlaBul(Personel, d.kartMetni, grupKolon))
        personelYolu(d, *kisi);
    else
        ziyaretciYolu(d);
}

void GecisMotoru::Ic::cihazOku(Durum& d) {
    // With the fullness check on, the terminal statement also returns the fullness switch and the
    // full flag in columns 4 and 5. An unknown terminal leaves the defaults: direction 1, door
    // group -1 and no anti-passback.
    const Tur tur = ayarlar.dolulukKontrol ? CihazDoluluk : Cihaz;
    if (auto r = ilk(tur, {d.cihazNo})) {
        const GecisSatiri& q = *r;
        d.yon = q.value(1).toInt();
        d.kapiGrup = q.value(2).toInt();
        d.antiPassBack = q.value(3).toInt();
        if (ayarlar.dolulukKontrol) {
            d.doluluk = q.value(4).toInt();
            d.dolu = q.value(5).toInt();
        }
    }
}

void GecisMotoru::Ic::personelYolu(Durum& d, const GecisSatiri& q) {
    // Person columns: 0 id, 1 card number, 2 first name, 3 surname, 4 entry date, 5 exit date, 6
    // group.
    d.personelId = q.value(0).toInt();
    d.kartNo = q.value(1).toString().left(KartNoGenislik);
    const QDate girisTarihi = tarihDegeri(q.value(4));
    const QDate cikisTarihi = tarihDegeri(q.value(5));
    d.isim = (q.value(2).toString() + QLatin1Char(' ') + q.value(3).toString()).left(IsimGenislik);
    d.grupId = q.value(6).toInt();

    auto ret = [&](int kod) { PersonelGecisYaz(d, d.personelId, d.kartNo, d.isim, kod, -1, 0, false); };
    // A full door refuses only entries (direction 1), and only when the terminal has fullness
    // control on and is marked full.
    if (d.doluluk == 1 && d.dolu == 1 && d.yon == 1) return ret(SonucKodu::KapiDolu);
    // Exit dates earlier than 1900-01-09 count as no exit date; the entry date only needs to be
    // valid to apply.
    const bool cikisVar = cikisTarihi.isValid() && cikisTarihi >= QDate(1900, 1, 9);
    if ((girisTarihi.isValid() && d.tarih < girisTarihi) || (cikisVar && d.tarih > cikisTarihi))
        return ret(SonucKodu::TarihHatasi);
    // The special permission is consulted first; group authorization runs only when the special
    // permission did not write a result.
    if (ozelIzin(d)) return;
    grupYetkisi(d);
}

bool GecisMotoru::Ic::ozelIzin(Durum& d) {
    const QString kolon = yetkiKolonu(d.indeks);
    // Matches a permission for this terminal, person, date and time; the column selected by the
    // identification index supplies the allowed flag (value 1) and the use limit (value 2).
    const auto r = ilk(OzelIzin, {d.cihazNo, d.tarihMetni, d.tarihMetni, d.saatMetni, d.saatMetni, d.personelId}, kolon);
    if (!r) return false;
    const int id = r->value(0).toInt();
    const int sag = r->value(1).toInt();
    const int adet = r->value(2).toInt();

    auto yaz = [&](int kod, bool izinli) {
        PersonelGecisYaz(d, d.personelId, d.kartNo, d.isim, kod, id, 1, izinli);
        return true;
    };
    auto apbIle = [&] { return AntiPassBackUygun(d) ? yaz(SonucKodu::Izinli, true) : yaz(SonucKodu::AntiPassBack, false); };
    const bool yasakla = ayarlar.ozelIzinYasaklasin == 1;
    // A permission that does not allow this identification refuses with 11 plus the index only
    // when OzelIzinYasaklasin is 1; otherwise the group authorization decides.
    if (sag != 1) {
        if (yasakla) return yaz(SonucKodu::KapiDolu + d.indeks, false);
    } else if (adet == 0) {
        // A limit of 0 means unlimited uses, so only anti-passback can refuse.
        return apbIle();
    } else {
        int kullanilan = -1;
        // A failed count read leaves -1, which counts as used up. With a limit of 3, 2 uses pass
        // on to anti-passback; 3 uses refuse with HakYok when OzelIzinYasaklasin is 1, otherwise
        // the group authorization decides.
        if (const auto sayi = ilk(OzelIzinSayi, {id})) kullanilan = sayi->value(0).toInt();
        if (kullanilan >= 0 && kullanilan < adet) return apbIle();
        if (yasakla) return yaz(SonucKodu::HakYok, false);
    }
    // Remembered so that a later group refusal carries this permission's id as its plan.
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
    const auto yetki = ilk(Yetki, {d.cihazNo, d.grupId, ayarlar.accessGrupTipi}, gun);
    if (!yetki || yetki->value(sagSutun).toInt() != 1)
        return yaz(SonucKodu::KapiDolu + d.indeks, d.ozel == Durum::Denendi ? d.ozelId : 0, false);
    const bool tamYetkili = yetki->value(1).toInt() == 1;
    const bool muaf = yetki->value(6).toInt() == 1;
    const int profil = yetki->value(7).toInt();

    auto gecebilir = [&] { return muaf || AntiPassBackUygun(d); };
    // Full authorization skips the time profile. NoAntiPassBack exempts the group from the
    // anti-passback check on every granting branch below.
    if (tamYetkili) return gecebilir() ? yaz(SonucKodu::Izinli, -1, true) : yaz(SonucKodu::AntiPassBack, -1, false);

    // The day column read above names the time profile; its window covering the current time is
    // searched.
    const auto pencereSatiri = ilk(GunDetay, {profil, d.saatMetni, d.saatMetni});
    if (!pencereSatiri) {
        // No window covers the time: a special permission that matched without deciding turns this
        // into HakYok under its id, otherwise the result is YetkiYok.
        if (d.ozel == Durum::Denendi) return yaz(SonucKodu::HakYok, d.ozelId, false);
        return yaz(SonucKodu::YetkiYok, -1, false);
    }
    const int pencere = pencereSatiri->value(0).toInt();
    const int adet = pencereSatiri->value(1).toInt();
    if (adet == 0)
        return gecebilir() ? yaz(SonucKodu::Izinli, pencere, true) : yaz(SonucKodu::AntiPassBack, -1, false);

    // A failed count read keeps -1 and refuses. With a limit of 2, 1 earlier use passes on to
    // anti-passback, and 2 refuse with HakYok.
    int kullanilan = -1;
    if (const auto sayi = ilk(PencereSayi, {d.tarihMetni, d.cihazNo, pencere, d.personelId}))
        kullanilan = sayi->value(0).toInt();
    if (kullanilan < 0 || kullanilan >= adet) return yaz(SonucKodu::HakYok, pencere, false);
    gecebilir() ? yaz(SonucKodu::Izinli, pencere, true) : yaz(SonucKodu::AntiPassBack, pencere, false);
}

bool GecisMotoru::Ic::AntiPassBackUygun(Durum& d) {
    // A terminal without anti-passback always passes.
    if (d.antiPassBack == 0) return true;
    const auto satirlar = sorgu(AntiPassBack, {d.kapiGrup, d.personelId});
    if (!satirlar) return true;  // a failed query lets the person pass
    // The last pass's direction in this door group must differ from this event's direction. With
    // no earlier pass it is 0, so the first pass always goes through; after an entry (1), a second
    // entry is refused.
    const int sonYon = satirlar->empty() ? 0 : satirlar->front().value(6).toInt();
    return sonYon != d.yon;
}

void GecisMotoru::Ic::ziyaretciYolu(Durum& d) {
    // A card found in neither the person nor the card table is written as an unknown person under
    // the card text as received.
    const auto kart = kartlaBul(Kart, d.kartMetni);
    if (!kart)
        return PersonelGecisYaz(d, 0, d.kartMetni, TanimsizPersonelAdi, SonucKodu::TanimsizPersonel, -1, 0, false);
    // Column 2 of the card row is the visit; the visit must be open at the event's date and time.
    const int ziyaretId = kart->value(2).toInt();
    const auto ziyaret = ilk(Ziyaret, {d.tarihMetni + QLatin1Char(' ') + d.saatMetni, ziyaretId});
    if (!ziyaret) {
        // No open visit: visit id 0 means an unknown visitor; otherwise the visit exists but not
        // at this hour, and it is written with an empty name.
        if (ziyaretId == 0) return ZiyaretciGecisYaz(d, 0, TanimsizZiyaretciAdi, SonucKodu::TanimsizZiyaretci, false);
        return ZiyaretciGecisYaz(d, ziyaretId, QStringLiteral(""), SonucKodu::ZiyaretSaatiDisinda, false);
    }
    const QString isim = ziyaret->value(1).toString().left(ZiyaretciAdiGenislik);
    const auto izin = sorgu(ZiyaretYetki, {ziyaretId, d.cihazNo, d.saatMetni, d.saatMetni});
    // A failed ZiyaretYetki read counts as no permission and refuses with YetkiYok.
    const bool izinli = izin && !izin->empty();
    ZiyaretciGecisYaz(d, ziyaretId, isim, izinli ? SonucKodu::Izinli : SonucKodu::YetkiYok, izinli);
}

// ---------------------------------------------------------------------------------------------
GecisMotoru::GecisMotoru(Db& db, GecisAyarlari ayarlar)
    : m_ayarlar(std::move(ayarlar)) {
    // Ic keeps a reference to m_ayarlar, so changes made through setAyarlar reach later decisions.
    m_ic = std::make_unique<Ic>(db, m_ayarlar);
}

GecisMotoru::~GecisMotoru() {
    // Display pauses are waited for before the pool, because an ending pause hands its restore to
    // the pool.
    m_ic->ekranlar.bekle(-1);
    m_ic->havuz.waitForDone();
}

void GecisMotoru::setAyarlar(const GecisAyarlari& ayarlar) { m_ayarlar = ayarlar; }

// kayitNumarasi stays empty on this path.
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
    // Decisions whose writes a lost server cut off go in first, in their order.
    if (!ic.kopuk && !ic.bekleyenler.empty()) ic.bekleyenleriYaz();
    const qint64 sayacBasi = ic.sqlSayaci;
    QElapsedTimer sure;
    sure.start();
    // An event without a valid time is dated by the clock.
    const QDateTime zaman = istek.gecisZamani.isValid() ? istek.gecisZamani : Clock::current().now();

    // bos keeps only the event's fields, so a decision redone on the snapshot starts from a clean
    // state.
    Ic::Durum bos;
    bos.sonuc.cihazNo = istek.cihazNo;
    bos.sonuc.gecisZamani = zaman;
    // A repeat picks no source, writes nothing and sends no feedback.
    if (ic.tekrarMi(istek.kartMetni, istek.cihazNo, zaman)) return bos.sonuc;  // karar == false

    bos.kartMetni = istek.kartMetni;
    bos.cihazNo = istek.cihazNo;
    bos.girisDurumu = istek.girisDurumu;
    bos.tusYonu = tusYonu(istek.girisDurumu);
    bos.indeks = tanimaIndeksi(istek.dogrulamaYontemi);
    bos.tarih = zaman.date();
    bos.tarihMetni = TarihMetni(zaman);
    bos.saatMetni = SaatMetni(zaman);
    const QString grupKolon = grupKolonu(m_ayarlar.accessGrupTipi);

    // The snapshot may decide when it is set and either no readiness callback was given or the
    // callback says yes.
    auto yedekHazir = [&ic] { return ic.yedek && (!ic.yedekHazir || ic.yedekHazir()); };
    Ic::Durum d = bos;
    // With no source every read fails and every write is dropped, so the decision still runs and
    // returns its result. Each decision gets a fresh key before its writes are collected.
    ic.kaynak = !ic.kopuk ? static_cast<GecisKaynagi*>(&ic.vt) : yedekHazir() ? ic.yedek : nullptr;
    ic.kararNo = ic.yeniKararNo();
    ic.yazilacak.clear();
    ic.kararVer(d, grupKolon);
    if (ic.kaynak == &ic.vt && ic.kopuk) {
        // The database went away while this decision read: nothing of it was sent. The snapshot
        // decides it again from the start when it may.
        ic.yazilacak.clear();
        if (yedekHazir()) {
            d = bos;
            ic.kaynak = ic.yedek;
            ic.kararVer(d, grupKolon);
        }
    }
    // The read time includes a decision redone on the snapshot.
    d.sonuc.okumaNs = sure.nsecsElapsed();
    bool acildi = false;
    if (ic.kaynak == &ic.vt && !ic.yazilacak.empty()) {
        // Written before the door opens, unless the site opens it first; either way before the
        // next event is decided, so that its reads see these rows. Cut off by a lost server, the
        // writes wait (journaled where the site decides offline) and go in once, under this
        // decision's key.
        if (m_ayarlar.kapiOnceAcilir && d.sonuc.karar) {
            ic.CihazaGonder(d, d.sonuc.izinli, d.sonuc.kartNo, d.sonuc.isim);
            acildi = true;
        }
        Ic::Paket p{ic.kararNo, std::exchange(ic.yazilacak, {})};
        // Deferred only when the door opens first and the pass tables take transactions; otherwise
        // the package is sent now, and if the server is lost it waits in bekleyenler.
        if (m_ayarlar.kapiOnceAcilir && ic.islemli())
            ic.ertele(std::move(p));
        else if (!ic.paketYaz(p, false))
            ic.bekleyeAl(std::move(p));
    }
    if (ic.kaynak && ic.kaynak == ic.yedek) {
        d.sonuc.cevrimdisi = true;
        // Journaled before the door opens; a decision that could not be kept opens nothing.
        if (!ic.yedek->kararBitti()) {
            d.sonuc.izinli = false;
            d.sonuc.gecisDurumu = 2;
            d.sonuc.kod = SonucKodu::IzinVerilmedi;
            d.sonuc.gunlukHatasi = true;
        }
    }
    d.sonuc.yazmaNs = sure.nsecsElapsed() - d.sonuc.okumaNs;
    // Cleared so that any statement outside a decision is refused by sorgu and komut.
    ic.kaynak = nullptr;
    // Feedback goes out after the writes unless the door was already opened first; filtered
    // repeats send nothing.
    if (d.sonuc.karar && !acildi) ic.CihazaGonder(d, d.sonuc.izinli, d.sonuc.kartNo, d.sonuc.isim);
    d.sonuc.sqlSayisi = int(ic.sqlSayaci - sayacBasi);
    return d.sonuc;
}

int GecisMotoru::tanimaIndeksi(int dogrulamaYontemi) const {
    // The first slot whose configured code equals the method wins, and slots 4..7 give the same
    // indices as 0..3. For example, a match on slot 6 gives index 2; no match at all gives the
    // password index.
    static constexpr int indeksler[8] = {0, 1, 2, 3, 0, 1, 2, 3};
    for (int i = 0; i < 8; ++i)
        if (m_ayarlar.dogrulamaKodlari[size_t(i)] == dogrulamaYontemi) return indeksler[i];
    return GecisTipi::Sifre;
}

int GecisMotoru::tusYonu(int girisDurumu) const {
    // A state above 255 never counts as an exit; states listed in cikislar give exit (2), every
    // other state gives entry (1).
    if (girisDurumu <= 255)
        for (int kod : m_ayarlar.cikislar)
            if (kod == girisDurumu) return 2;
    return 1;
}

// A null target removes the terminal's entry.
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

bool GecisMotoru::waitForFeedback(int msecs) {
    QElapsedTimer sure;
    sure.start();
    // A restore the display pause started goes to the pool: wait for the pool, then for the
    // pauses, then for the pool again.
    const auto kalan = [&] { return msecs < 0 ? -1 : int(qMax<qint64>(0, msecs - sure.elapsed())); };
    return m_ic->havuz.waitForDone(msecs) && m_ic->ekranlar.bekle(kalan()) && m_ic->havuz.waitForDone(kalan());
}

qint64 GecisMotoru::sqlSayaci() const { return m_ic->sqlSayaci; }

void GecisMotoru::resetStatements() {
    m_ic->vt.unut();
    // Resetting the table engine makes islemli find it again on the next connection.
    m_ic->motorTuru = -1;   // another server, perhaps converted since
}

int GecisMotoru::bekleyenYaziSayisi() const { return int(m_ic->bekleyenler.size()); }

int GecisMotoru::ertelenenSayisi() const { return int(m_ic->ertelenen.size()); }

void GecisMotoru::ertelenenleriYaz() { m_ic->ertelenenleriYaz(); }

void GecisMotoru::bekleyenleriYaz() { m_ic->bekleyenleriYaz(); }

// An empty readiness callback means the snapshot is always ready.
void GecisMotoru::setCevrimdisiKaynak(GecisKaynagi* kaynak, std::function<bool()> hazir) {
    m_ic->yedek = kaynak;
    m_ic->yedekHazir = std::move(hazir);
}

bool GecisMotoru::baglantiKopuk() const { return m_ic->kopuk; }

void GecisMotoru::setBaglantiKopuk(bool kopuk) {
    // Only a change to lost moves the deferred packages to the waiting ones; the koptu handler is
    // not called from here.
    if (kopuk && !m_ic->kopuk)
        m_ic->kopukIsaretle();
    else
        m_ic->kopuk = kopuk;
}

void GecisMotoru::setBaglantiKoptu(std::function<void()> bildir) { m_ic->koptu = std::move(bildir); }
