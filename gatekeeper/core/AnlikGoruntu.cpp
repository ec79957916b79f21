/*
 * Holds an in-memory copy of the access tables read below and answers the pass-decision statement
 * kinds from it without the database. yukle fills it with one query per table and then replays
 * recent granted passes to build the latest pass per person and device, plus the use counters.
 * hareketleriTazele adds passes with higher ids later on. Writes made during a decision are queued
 * by yaz; kararBitti first hands them to the offline journal, if one is set, and only then applies
 * them to the copy. kaydet and oku store and restore the copy as a file with a signature and a
 * SHA-256 digest, and dizinle rebuilds the card indexes after every fill.
 */
#include "AnlikGoruntu.h"

#include "CevrimdisiGunluk.h"
#include "DosyaYaz.h"
#include "core/Clock.h"
#include "core/Db.h"
#include "core/HaftaGunleri.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>

using namespace GecisSorgulari;

namespace {
// Four-byte signature at the start of the file. oku rejects any file that does not begin with it.
constexpr char DosyaImzasi[4] = {'N', 'V', 'G', '2'};   // NVG1 had no checksum
// The digest sits right after the signature, so the body starts at byte 4 + 32 = 36.
constexpr qsizetype OzetUzunluk = 32;          // SHA-256
// Only granted passes dated within this many days before today are replayed by yukle.
constexpr int GecmisGun = 31;                   // passes read back for anti-passback
// hareketIsle adds the running m_yerelId to this base. When date and time are equal, the id
// tie-break in the ordering of gecisEkle then ranks offline passes after loaded ones.
constexpr qint64 YerelIdBasi = 10'000'000'000; // above any database id: offline passes are newest

// Column positions of the load statements below.
namespace C { enum { No, Yon, KapiGrup, BaglantiTipi, IPPort, IpAdres, Secim, Baudrate, SeriPortNo, MakineNo, Protokol, Parola }; }
namespace K { enum { Id, Apb, DolulukKontrol, DoluMu }; }
namespace P { enum { Id, KartNo, Adi, Soyadi, Giris, Cikis, Grup }; }
namespace O { enum { Id, Cihaz, Tarihinden, Tarihine, Basla, Bitis, Personel, Parmak, Kart, Sifre, Adet }; }
namespace Y { enum { Cihaz, Tam, Grup, Parmak, Kart, Sifre, NoApb, GunBasi, GrupTipi = GunBasi + 7 }; }
namespace G { enum { Id, GunId, Basla, Bitis, Adet }; }
namespace Z { enum { Id, KartNo, Adi, Basla }; }
namespace ZY { enum { Ziyaret, Cihaz, Izin, Basla, Bitis }; }

// The comparable text of a date, time or date-time value as the server compares them with a
// text; a zero date reads as zeros, SQL NULL (a null time) as none.
QString tarihAnahtari(const QVariant& v) {
    // An invalid date becomes "0000-00-00" rather than an empty key, so it sorts before every real
    // date.
    if (v.userType() == QMetaType::QDate) {
        const QDate d = v.toDate();
        return d.isValid() ? d.toString(Qt::ISODate) : QStringLiteral("0000-00-00");
    }
    if (v.userType() == QMetaType::QDateTime) {
        const QDateTime t = v.toDateTime();
        return t.isValid() ? t.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QStringLiteral("0000-00-00 00:00:00");
    }
    // A null time gives a null QString, which arada treats as a missing bound and never matches.
    if (v.userType() == QMetaType::QTime) return v.isNull() ? QString() : v.toTime().toString(QStringLiteral("HH:mm:ss"));
    return v.isNull() ? QString() : v.toString();
}
// True when deger lies between basla and bitis, bounds included, compared as text. This orders
// correctly because the keys are fixed-width ISO texts, e.g. "08:00:00" ≤ "08:05:00" ≤ "17:00:00".
// A missing bound gives false.
bool arada(const QVariant& basla, const QString& deger, const QVariant& bitis) {
    const QString b = tarihAnahtari(basla), s = tarihAnahtari(bitis);
    return !b.isNull() && !s.isNull() && b <= deger && s >= deger;
}
// Card numbers compare as the server's text columns do: case and trailing blanks aside.
QString kartAnahtari(const QString& s) {
    // Only trailing blanks are removed before lowercasing: "AB12  " becomes "ab12", while leading
    // blanks stay.
    qsizetype n = s.size();
    while (n > 0 && s.at(n - 1) == QLatin1Char(' ')) --n;
    return s.left(n).toLower();
}
bool esit(const QVariant& sutun, const QVariant& bagli) {
    // Compares as 64-bit integers; a null on either side never matches, as with SQL = against
    // NULL.
    return !sutun.isNull() && !bagli.isNull() && sutun.toLongLong() == bagli.toLongLong();
}
QVariant tarihDegeri(const QVariant& v) {
    // Text is parsed as an ISO date; other types pass through. Text that does not parse becomes an
    // invalid date, which tarihAnahtari turns into zeros.
    return v.userType() == QMetaType::QString ? QVariant(QDate::fromString(v.toString(), Qt::ISODate)) : v;
}
QVariant saatDegeri(const QVariant& v) {
    // Same as tarihDegeri for times in HH:mm:ss text.
    return v.userType() == QMetaType::QString ? QVariant(QTime::fromString(v.toString(), QStringLiteral("HH:mm:ss"))) : v;
}
QString pencereAnahtari(const QVariant& tarih, qint64 cihaz, qint64 plan, qint64 personel) {
    // Key of a per-window counter: date|device|plan|person, e.g. "2026-03-05|3|12|40". gecisEkle
    // and PencereSayi both build it here, so a date given as text and one given as QDate give the
    // same key.
    return QStringLiteral("%1|%2|%3|%4").arg(tarihAnahtari(tarihDegeri(tarih))).arg(cihaz).arg(plan).arg(personel);
}

// Runs the statement forward-only and copies each row into a list of its column values. hedef is
// cleared only after exec succeeds, so a failed statement leaves it as it was, with hata filled by
// Db::exec.
bool satirlar(const Db& db, const QString& sql, const QVariantList& binds, QList<QVariantList>& hedef, QString* hata) {
    QSqlQuery q = db.query();
    q.setForwardOnly(true);
    if (!db.exec(q, sql, binds, hata)) return false;
    hedef.clear();
    const int n = q.record().count();
    while (q.next()) {
        QVariantList s;
        s.reserve(n);
        for (int i = 0; i < n; ++i) s << q.value(i);
        hedef << s;
    }
    return true;
}
} // namespace

// Builds into the local y and assigns it to *this only after every query has succeeded, so a
// failure keeps the current snapshot. The journal pointer is carried over from the old object.
bool AnlikGoruntu::yukle(const Db& db, const QString& grupKolon, bool doluluk, QString* hata) {
    AnlikGoruntu y;
    y.m_grupKolon = grupKolon;
    const QDate bugun = Clock::current().now().date();
    // The seven day columns are listed in order 1..7, so they land at Y::GunBasi to GunBasi+6,
    // followed by GrupTipi.
    const QString gunler = HaftaGunleri::kolon(1) + QStringLiteral(", ") + HaftaGunleri::kolon(2) + QStringLiteral(", ") +
                           HaftaGunleri::kolon(3) + QStringLiteral(", ") + HaftaGunleri::kolon(4) + QStringLiteral(", ") +
                           HaftaGunleri::kolon(5) + QStringLiteral(", ") + HaftaGunleri::kolon(6) + QStringLiteral(", ") +
                           HaftaGunleri::kolon(7);
    QList<QVariantList> gecisler, ozelSayilar;
    // The && chain stops at the first failing query. Special permissions are kept from yesterday
    // on. When doluluk is false, the door-group query selects constant zeros in place of the
    // occupancy columns.
    const bool ok =
        satirlar(db, QStringLiteral("select CihazNo, GirisCikisDurum, KapiGrupID, BaglantiTipi, IPPort, IpAdres, Secim, "
                                    "Baudrate, SeriPortNo, MakineNo, Protokol, Parola from access_cihazlar order by CihazNo, id"),
                 {}, y.m_cihazlar, hata) &&
        satirlar(db, doluluk ? QStringLiteral("select id, AntiPassBack, DolulukKontrol, DoluMu from access_kapi_gruplari")
                             : QStringLiteral("select id, AntiPassBack, 0, 0 from access_kapi_gruplari"),
                 {}, y.m_kapiGruplari, hata) &&
        satirlar(db, QStringLiteral("select id, KartNo, Adi, Soyadi, GirisTarihi, CikisTarihi, %1 from personel order by id")
                         .arg(grupKolon),
                 {}, y.m_personel, hata) &&
        satirlar(db, QStringLiteral("select id, CihazId, Tarihinden, Tarihine, BaslaSaat, BitisSaat, PersonelID, "
                                    "ParmakYetki, KartYetki, SifreYetki, Adet from access_ozel_izinler "
                                    "where Tarihine>=? order by id"),
                 {bugun.addDays(-1).toString(Qt::ISODate)}, y.m_ozelIzinler, hata) &&
        satirlar(db, QStringLiteral("select CihazNo, TamYetkili, GrupID, ParmakYetki, KartYetki, SifreYetki, "
                                    "NoAntiPassBack, %1, GrupTipi from access_kapi_yetkileri order by id")
                         .arg(gunler),
                 {}, y.m_yetkiler, hata) &&
        satirlar(db, QStringLiteral("select id, GunID, Basla, Bitis, Adet from access_gun_detay order by id"), {},
                 y.m_gunDetay, hata) &&
        satirlar(db, QStringLiteral("select id, KartNo, ZiyaretID from kartlar order by id"), {}, y.m_kartlar, hata) &&
        satirlar(db, QStringLiteral("select ID, KartNo, ZiyaretciAdi, Basla from ziyaretler where CikisDurum='0' order by ID"),
                 {}, y.m_ziyaretler, hata) &&
        satirlar(db, QStringLiteral("select ZiyaretID, CihazNo, IzinDurum, BaslaSaat, BitisSaat "
                                    "from ziyaretci_gecisyetkileri where IzinDurum='1' order by id"),
                 {}, y.m_ziyaretYetkileri, hata) &&
        // Granted uses of the running special permissions over their whole life.
        satirlar(db, QStringLiteral("select GirisPlanID, count(*) from access_hareketler where GirisPlanTip='1' and "
                                    "GirisIzin='1' and GirisPlanID in (select id from access_ozel_izinler where "
                                    "Tarihine>=?) group by GirisPlanID"),
                 {bugun.addDays(-1).toString(Qt::ISODate)}, ozelSayilar, hata) &&
        satirlar(db, QStringLiteral("select max(id) from access_hareketler"), {}, gecisler, hata);
    if (!ok) return false;
    // max(id) on an empty table is NULL, which becomes 0.
    y.m_sonHareketId = gecisler.value(0).value(0).toLongLong();
    // Lifetime counts of granted special-plan uses, keyed by plan id.
    for (const QVariantList& s : ozelSayilar) y.m_ozelSayilari[s.value(0).toInt()] = s.value(1).toLongLong();
    // Recent granted passes: the latest per person and terminal, and today's per window.
    if (!satirlar(db, QStringLiteral("select id, PersonelID, Tarih, Saat, CihazID, GirisCikisDurum, GirisPlanTip, "
                                     "GirisPlanID from access_hareketler where GirisIzin='1' and Tarih>=? and id<=? "
                                     "order by id"),
                  {bugun.addDays(-GecmisGun).toString(Qt::ISODate), y.m_sonHareketId}, gecisler, hata))
        return false;
    // gecisEkle also increments m_ozelSayilari for each special-plan pass it replays. Those passes
    // are already in the lifetime counts, so the table is saved here and restored below to avoid
    // counting them twice. The query is bounded by id ≤ max id, so passes stored after that read
    // are picked up by hareketleriTazele and not twice.
    const QHash<int, qint64> ozelTaban = y.m_ozelSayilari;
    for (const QVariantList& g : gecisler)
        y.gecisEkle(g[0].toLongLong(), g[1].toInt(), g[2], g[3], g[4].toInt(), g[5].toInt(), g[6].toInt(), g[7].toInt());
    y.m_ozelSayilari = ozelTaban;   // counted over the whole life above
    y.m_alinma = Clock::current().now();
    // The card indexes point into m_personel and m_kartlar, so they are built only after those
    // lists are final.
    y.dizinle();
    y.m_gunluk = m_gunluk;
    *this = std::move(y);
    return true;
}

bool AnlikGoruntu::hareketleriTazele(const Db& db, QString* hata) {
    // The time is taken before the query, so m_alinma never claims a moment later than the data
    // that was read.
    const QDateTime okunma = Clock::current().now();
    QList<QVariantList> yeni;
    if (!yeniHareketleriOku(db, m_sonHareketId, &yeni, hata)) return false;
    hareketleriEkle(yeni, okunma);
    return true;
}

// Reads every pass above sonId, refused ones included, with GirisIzin appended as column 8 so the
// caller can tell them apart.
bool AnlikGoruntu::yeniHareketleriOku(const Db& db, qint64 sonId, QList<QVariantList>* yeni, QString* hata) {
    return satirlar(db, QStringLiteral("select id, PersonelID, Tarih, Saat, CihazID, GirisCikisDurum, GirisPlanTip, "
                                       "GirisPlanID, GirisIzin from access_hareketler where id>? order by id"),
                    {sonId}, *yeni, hata);
}

// Rows arrive in ascending id order. Every row advances m_sonHareketId, so refused passes are not
// read again, but only granted rows (column 8 equal to 1) are replayed.
void AnlikGoruntu::hareketleriEkle(const QList<QVariantList>& yeni, const QDateTime& okunma) {
    for (const QVariantList& g : yeni) {
        // A full load that replaced the snapshot meanwhile may hold these already.
        if (g[0].toLongLong() <= m_sonHareketId) continue;
        m_sonHareketId = g[0].toLongLong();
        if (g[8].toInt() == 1)
            gecisEkle(g[0].toLongLong(), g[1].toInt(), g[2], g[3], g[4].toInt(), g[5].toInt(), g[6].toInt(),
                      g[7].toInt());
    }
    // The snapshot time only moves forward, even if an older read finishes last.
    if (okunma > m_alinma) m_alinma = okunma;
}

// Keeps, for each person and device, the pass with the greatest (date text, time text, id). Then
// it counts the pass: plan type 1 per special plan, plan type 0 per window key, and any other plan
// type is not counted.
void AnlikGoruntu::gecisEkle(qint64 id, int personel, const QVariant& tarih, const QVariant& saat, int cihaz, int yon,
                             int planTip, int planId) {
    // The time as the database answers the anti-passback statement: its text.
    const QVariant t = tarihDegeri(tarih), s = tarihAnahtari(saatDegeri(saat));
    // operator[] inserts an empty entry when the pair is new, which the isEmpty check below then
    // fills with the candidate.
    QVariantList& son = m_sonGecis[{personel, cihaz}];
    const auto sira = [](const QVariantList& g) {
        return std::make_tuple(tarihAnahtari(g.value(1)), tarihAnahtari(g.value(2)), g.value(0).toLongLong());
    };
    // Stored as id, date, time text, direction, which is the order the AntiPassBack answer reads
    // back.
    const QVariantList aday{id, t, s, yon};
    if (son.isEmpty() || sira(aday) > sira(son)) son = aday;
    if (planTip == 1) ++m_ozelSayilari[planId];
    else if (planTip == 0) ++m_pencereSayilari[pencereAnahtari(t, cihaz, planId, personel)];
}

// Maps each normalized card number to the row indexes that carry it; several rows may share a
// card. It must run again whenever m_personel or m_kartlar change.
void AnlikGoruntu::dizinle() {
    m_personelKart.clear();
    m_kartKart.clear();
    for (int i = 0; i < m_personel.size(); ++i) m_personelKart[kartAnahtari(m_personel[i][P::KartNo].toString())] << i;
    for (int i = 0; i < m_kartlar.size(); ++i) m_kartKart[kartAnahtari(m_kartlar[i][1].toString())] << i;
}

// Device rows in a fixed column order. value() on the last two yields invalid variants, rather
// than an out-of-range access, when a row is shorter.
QList<QVariantList> AnlikGoruntu::kanalSatirlari() const {
    QList<QVariantList> l;
    for (const QVariantList& c : m_cihazlar)
        l << QVariantList{c[C::No], c[C::BaglantiTipi], c[C::IPPort], c[C::IpAdres], c[C::Secim], c[C::Baudrate],
                          c[C::SeriPortNo], c[C::MakineNo], c.value(C::Protokol), c.value(C::Parola)};
    return l;
}

// ---------------------------------------------------------------------------------------------
// The statement kinds, answered with the predicates of their texts (GecisSorgulari.cpp).

std::optional<GecisSatirlari> AnlikGoruntu::oku(Tur tur, const QVariantList& b, const QString& kolon) {
    // Returns nullopt when the snapshot cannot answer: an unhandled kind, another group column, or
    // an unknown day column. An empty r means the statement matched no rows.
    GecisSatirlari r;
    switch (tur) {
    // Joins the device with the number in bind 0 to its door group. CihazDoluluk also appends the
    // group's two occupancy columns.
    case Cihaz:
    case CihazDoluluk:
        for (const QVariantList& c : m_cihazlar) {
            if (!esit(c[C::No], b.value(0))) continue;
            for (const QVariantList& k : m_kapiGruplari) {
                if (!esit(k[K::Id], c[C::KapiGrup])) continue;
                GecisSatiri s{c[C::No], c[C::Yon], c[C::KapiGrup], k[K::Apb]};
                if (tur == CihazDoluluk) s << k[K::DolulukKontrol] << k[K::DoluMu];
                r.push_back(s);
            }
        }
        break;
    case Personel:
        // Only the group column that was loaded can be answered; the name comparison ignores case.
        if (kolon.compare(m_grupKolon, Qt::CaseInsensitive) != 0) return std::nullopt;   // not in the snapshot
        for (int i : m_personelKart.value(kartAnahtari(b.value(0).toString()))) {
            const QVariantList& p = m_personel[i];
            r.push_back({p[P::Id], p[P::KartNo], p[P::Adi], p[P::Soyadi], p[P::Giris], p[P::Cikis], p[P::Grup]});
        }
        break;
    case OzelIzin: {
        // kolon picks the permission column; any name other than KartYetki or SifreYetki selects
        // the finger permission.
        const int sag = kolon == QLatin1String("KartYetki") ? O::Kart : kolon == QLatin1String("SifreYetki") ? O::Sifre : O::Parmak;
        // Binds used: 0 device, 1 date, 3 time, 5 person. The date and the time must each lie
        // within the permission's ranges.
        const QString tarih = b.value(1).toString(), saat = b.value(3).toString();
        for (const QVariantList& o : m_ozelIzinler)
            if (esit(o[O::Cihaz], b.value(0)) && arada(o[O::Tarihinden], tarih, o[O::Tarihine]) &&
                arada(o[O::Basla], saat, o[O::Bitis]) && esit(o[O::Personel], b.value(5)))
                r.push_back({o[O::Id], o[sag], o[O::Adet]});
        break;
    }
    case OzelIzinSayi:
        // A plan without granted uses answers 0.
        r.push_back({QVariant(m_ozelSayilari.value(b.value(0).toInt()))});
        break;
    case Yetki: {
        // Finds the day number 1..7 whose column name matches kolon. That day's value sits at
        // GunBasi + gun - 1, e.g. day 3 is column 9.
        int gun = 1;
        while (gun <= 7 && HaftaGunleri::kolon(gun).compare(kolon, Qt::CaseInsensitive) != 0) ++gun;
        if (gun > 7) return std::nullopt;
        for (const QVariantList& y : m_yetkiler)
            if (esit(y[Y::Cihaz], b.value(0)) && esit(y[Y::Grup], b.value(1)) && esit(y[Y::GrupTipi], b.value(2)))
                r.push_back({y[Y::Cihaz], y[Y::Tam], y[Y::Grup], y[Y::Parmak], y[Y::Kart], y[Y::Sifre], y[Y::NoApb],
                             y[Y::GunBasi + gun - 1]});
        break;
    }
    case GunDetay:
        // Time periods of the day id in bind 0 that contain the time in bind 1.
        for (const QVariantList& g : m_gunDetay)
            if (esit(g[G::GunId], b.value(0)) && arada(g[G::Basla], b.value(1).toString(), g[G::Bitis]))
                r.push_back({g[G::Id], g[G::Adet]});
        break;
    case PencereSayi:
        // The key is built as in gecisEkle, and a window without passes answers 0.
        r.push_back({QVariant(m_pencereSayilari.value(pencereAnahtari(b.value(0), b.value(1).toLongLong(),
                                                                      b.value(2).toLongLong(), b.value(3).toLongLong())))});
        break;
    case AntiPassBack: {
        // The latest granted pass of the person at any terminal of the door group.
        const QVariantList* son = nullptr;
        int sonCihaz = 0;
        for (const QVariantList& c : m_cihazlar) {
            if (!esit(c[C::KapiGrup], b.value(0))) continue;
            const auto it = m_sonGecis.constFind({b.value(1).toInt(), c[C::No].toInt()});
            if (it == m_sonGecis.constEnd()) continue;
            const auto sira = [](const QVariantList& g) {
                return std::make_tuple(tarihAnahtari(g.value(1)), tarihAnahtari(g.value(2)), g.value(0).toLongLong());
            };
            if (!son || sira(*it) > sira(*son)) {
                son = &*it;
                sonCihaz = c[C::No].toInt();
            }
        }
        if (son)
            r.push_back({son->value(0), b.value(1).toInt(), son->value(1), son->value(2), 1, sonCihaz, son->value(3),
                         b.value(0).toInt()});
        break;
    }
    case Kart:
        // Whole card rows for the normalized card number.
        for (int i : m_kartKart.value(kartAnahtari(b.value(0).toString()))) r.push_back(m_kartlar[i]);
        break;
    case Ziyaret: {
        // Open visits with id bind 1 whose start, as text, is not after bind 0.
        const QString an = b.value(0).toString();
        for (const QVariantList& z : m_ziyaretler)
            if (esit(z[Z::Id], b.value(1)) && tarihAnahtari(z[Z::Basla]) <= an) r.push_back({z[Z::KartNo], z[Z::Adi]});
        break;
    }
    case ZiyaretYetki:
        // Granted rights of visit bind 0 at device bind 1 whose time window contains bind 2.
        for (const QVariantList& y : m_ziyaretYetkileri)
            if (esit(y[ZY::Ziyaret], b.value(0)) && esit(y[ZY::Cihaz], b.value(1)) && y[ZY::Izin].toInt() == 1 &&
                arada(y[ZY::Basla], b.value(2).toString(), y[ZY::Bitis]))
                r.push_back({y[ZY::Izin]});
        break;
    default:
        return std::nullopt;
    }
    return r;
}

// Applies one write to the snapshot. A HareketYaz with bind 3 equal to 1 (granted) records the
// pass under a new local id; binds 0 person, 1 date, 2 time, 4 device, 6 direction, 7 plan type, 8
// plan id. A DolulukYaz sets the occupancy of door group bind 1 to bind 0.
void AnlikGoruntu::hareketIsle(Tur tur, const QVariantList& b) {
    if (tur == HareketYaz && b.value(3).toInt() == 1)
        gecisEkle(++m_yerelId + YerelIdBasi, b.value(0).toInt(), b.value(1), b.value(2), b.value(4).toInt(),
                  b.value(6).toInt(), b.value(7).toInt(), b.value(8).toInt());
    if (tur == DolulukYaz)
        for (QVariantList& k : m_kapiGruplari)
            if (esit(k[K::Id], b.value(1))) k[K::DoluMu] = b.value(0);
}

// Only queues the write; nothing changes in the snapshot until kararBitti.
bool AnlikGoruntu::yaz(Tur tur, const QVariantList& binds) {
    m_bekleyen << qMakePair(int(tur), binds);
    return true;
}

// Drains the queue and puts first an entry carrying the snapshot's age in seconds. With a journal,
// the whole batch is handed over at once; if that fails, false is returned and the drained writes
// are dropped without being applied. Without a journal they are applied directly.
bool AnlikGoruntu::kararBitti() {
    auto yazilacak = std::exchange(m_bekleyen, {});
    yazilacak.prepend(qMakePair(int(CevrimdisiGunluk::GoruntuYasi),
                                QVariantList{m_alinma.secsTo(Clock::current().now())}));
    if (m_gunluk && !yazilacak.isEmpty() && !m_gunluk->ekle(yazilacak)) return false;
    for (const auto& [tur, binds] : yazilacak) hareketIsle(Tur(tur), binds);
    return true;
}

// ---------------------------------------------------------------------------------------------
// Disk form

bool AnlikGoruntu::kaydet(const QString& dosya, QString* hata) const { return dosyayaYaz(dosya, diskBicimi(), hata); }

// The fields are written in a fixed order with a fixed stream version, and oku reads them back in
// the same order. A change here needs the same change there. The indexes and m_yerelId are not
// stored.
QByteArray AnlikGoruntu::diskBicimi() const {
    QByteArray govde;
    QDataStream s(&govde, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_4);
    s << m_alinma << m_grupKolon << m_cihazlar << m_kapiGruplari << m_personel << m_ozelIzinler << m_yetkiler
      << m_gunDetay << m_kartlar << m_ziyaretler << m_ziyaretYetkileri << m_sonGecis << m_pencereSayilari
      << m_ozelSayilari << m_sonHareketId;
    // Signature, the body's SHA-256, the body: a file changed by a single byte is never used.
    return QByteArray(DosyaImzasi, 4) + QCryptographicHash::hash(govde, QCryptographicHash::Sha256) + govde;
}

bool AnlikGoruntu::dosyayaYaz(const QString& dosya, const QByteArray& veri, QString* hata) {
    return DosyaYaz::guvenli(dosya, veri, hata);
}

// On an open failure, hata gets the file error and bozuk stays false. Any check failure after that
// sets bozuk, and in both cases the current snapshot is kept.
bool AnlikGoruntu::oku(const QString& dosya, QString* hata, bool* bozuk) {
    if (bozuk) *bozuk = false;
    QFile f(dosya);
    if (!f.open(QIODevice::ReadOnly)) {
        if (hata) *hata = f.errorString();
        return false;
    }
    const QByteArray veri = f.readAll();
    // A file of only 36 bytes has an empty body and fails the size check.
    const qsizetype bas = 4 + OzetUzunluk;
    const QByteArray govde = veri.mid(bas);
    bool ok = veri.size() > bas && veri.startsWith(QByteArray(DosyaImzasi, 4)) &&
              veri.mid(4, OzetUzunluk) == QCryptographicHash::hash(govde, QCryptographicHash::Sha256);
    AnlikGoruntu y;
    if (ok) {
        QDataStream s(govde);
        s.setVersion(QDataStream::Qt_6_4);
        s >> y.m_alinma >> y.m_grupKolon >> y.m_cihazlar >> y.m_kapiGruplari >> y.m_personel >> y.m_ozelIzinler >>
            y.m_yetkiler >> y.m_gunDetay >> y.m_kartlar >> y.m_ziyaretler >> y.m_ziyaretYetkileri >> y.m_sonGecis >>
            y.m_pencereSayilari >> y.m_ozelSayilari >> y.m_sonHareketId;
        // A body that decodes but leaves bytes unread, or has an invalid snapshot time, counts as
        // damaged too.
        ok = s.status() == QDataStream::Ok && s.atEnd() && y.m_alinma.isValid();
    }
    if (!ok) {
        if (hata) *hata = QStringLiteral("%1: anlık görüntü bozuk; kullanılmadı.").arg(dosya);
        if (bozuk) *bozuk = true;
        return false;
    }
    // The indexes are not part of the file, so they are rebuilt before the snapshot is taken over.
    y.dizinle();
    y.m_gunluk = m_gunluk;
    *this = std::move(y);
    return true;
}
