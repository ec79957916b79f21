/*
 * Carries out the database work of the visit record. It lists visits, reads and writes one
 * ziyaretler row and its per-terminal permission rows, and lends or returns cards in kartlar.
 * Kaydet, CikisYap, KaydetVeCikisYap and Sil take a ZiyaretIzi of the visit, its related card rows
 * and its permission rows before writing. That trail is handed to IslemKaydi afterwards, even when
 * a step failed. Kaydet reads ZiyaretCalismaDurumu: a ziyaretNo of -5 means the terminal rows are
 * inserted instead of updated, and hatirlananKart decides whether the card moved. Each statement
 * runs on its own, so a failure leaves the earlier steps in place.
 */
#include "Ziyaret.h"

#include "Clock.h"
#include "Db.h"
#include "IslemKaydi.h"
#include "IzinliPersonel.h"

#include <QScopeGuard>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// An invalid QDateTime becomes a null QVariant typed as QDateTime, so an empty start or end is
// bound as NULL instead of an invalid date.
QVariant tarihDegeri(const QDateTime& t) {
    return t.isValid() ? QVariant(t) : QVariant(QMetaType(QMetaType::QDateTime));
}

// An invalid time is written as 00:00:00, so each terminal row always gets a full HH:mm:ss text.
QString saatMetni(const QTime& t) {
    return (t.isValid() ? t : QTime(0, 0)).toString(QStringLiteral("HH:mm:ss"));
}

// Takes either a QTime from the driver or a text whose first eight characters parse as HH:mm:ss,
// such as "09:00:00"; a null or unparsable value gives bos.
QTime saatOku(const QVariant& v, const QTime& bos) {
    if (v.isNull()) return bos;
    if (v.metaType().id() == QMetaType::QTime) return v.toTime();
    const QTime t = QTime::fromString(v.toString().left(8), QStringLiteral("HH:mm:ss"));
    return t.isValid() ? t : bos;
}

// Columns 0–3 are the terminal number, the permission and the time window. A missing start falls
// back to 00:00 and a missing end to 23:59. The list is cleared only after the query succeeds, so
// a failed read leaves the caller's list as it was.
bool listeOku(const Db& db, const QString& sql, const QVariantList& binds, QList<ZiyaretCihazi>& liste,
              QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, binds, hata)) return false;
    liste.clear();
    while (q.next()) {
        ZiyaretCihazi c;
        c.cihazNo = q.value(0).toInt();
        c.izin = q.value(1).toInt();
        c.basla = saatOku(q.value(2), QTime(0, 0));
        c.bitis = saatOku(q.value(3), QTime(23, 59));
        liste << c;
    }
    return true;
}

// The same thirteen values, in column order, serve both statements; an update adds the id for its
// where clause. An insert stores lastInsertId in z.id and returns false when no positive id comes
// back.
bool ziyaretYaz(const Db& db, Ziyaret& z, QString* hata) {
    const QVariantList degerler{z.kartNo,     tarihDegeri(z.basla), tarihDegeri(z.bitis), z.kartIade,
                                z.aciklama,   z.cikisDurum,         z.ziyaretciAdi,       z.kimlikNo,
                                z.plakaNo,    z.ziyaretciFirma,     z.telefon,            z.ziyaretciSayisi,
                                z.ziyaretEdilen};
    if (z.id > 0) {
        QVariantList b = degerler;
        b << z.id;
        return db.run(QStringLiteral("update ziyaretler set KartNo=?, Basla=?, Bitis=?, KartIade=?, Aciklama=?, "
                                     "CikisDurum=?, ZiyaretciAdi=?, KimlikNo=?, PlakaNo=?, ZiyaretciFirma=?, "
                                     "Telefon=?, ZiyaretciSayisi=?, ZiyaretEdilen=? where id=?"),
                      b, hata);
    }
    QSqlQuery q = db.query();
    if (!db.exec(q,
                 QStringLiteral("insert into ziyaretler (KartNo, Basla, Bitis, KartIade, Aciklama, CikisDurum, "
                                "ZiyaretciAdi, KimlikNo, PlakaNo, ZiyaretciFirma, Telefon, ZiyaretciSayisi, "
                                "ZiyaretEdilen) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                 degerler, hata))
        return false;
    z.id = q.lastInsertId().toInt();
    return z.id > 0;
}

// A visit, the cards it holds or names and its terminal permissions as they were before a
// change: what the change did to them goes to the audit trail. The cards are followed by their
// rows, so a card given back is seen as changed, not gone.
QString kartKosulu(const Db& db, int ziyaretId, const QStringList& kartNolari) {
    // Selects the card rows lent to the visit and the rows of up to two card numbers. An unsaved
    // visit binds -1, so no ZiyaretID matches it. A failed or empty result gives "0=1", a clause
    // that matches nothing, so no card rows are followed.
    QStringList idler;
    QSqlQuery q = db.query();
    if (db.exec(q, QStringLiteral("select id from kartlar where ZiyaretID=? or KartNo in (?, ?)"),
                {ziyaretId > 0 ? ziyaretId : -1, kartNolari.value(0), kartNolari.value(1)}))
        while (q.next()) idler << QString::number(q.value(0).toLongLong());
    return idler.isEmpty() ? QStringLiteral("0=1") : QStringLiteral("id in (%1)").arg(idler.join(QLatin1Char(',')));
}

// Holds three trails taken when the object is built: the visit row, the card rows chosen by
// kartKosulu, and the visit's terminal permission rows. For an unsaved visit the visit and
// permission trails come from the yeni variants, so kaydet must be given the id that the save
// produced.
class ZiyaretIzi {
public:
    // A visit not saved yet (id 0) has nothing before.
    ZiyaretIzi(const Db& db, int id, const QStringList& kartNolari)
        : m_ziyaret(id > 0 ? IslemKaydi::satirIzi(db, QStringLiteral("ziyaretler"), id)
                           : IslemKaydi::yeniSatirIzi(db, QStringLiteral("ziyaretler"))),
          m_kartlar(db, QStringLiteral("kartlar"), QStringLiteral("id"), kartKosulu(db, id, kartNolari), {}),
          m_yetkiler(id > 0 ? IslemKaydi::Iz(db, QStringLiteral("ziyaretci_gecisyetkileri"), QStringLiteral("id"),
                                             QStringLiteral("ZiyaretID=?"), {id})
                            : IslemKaydi::Iz::yeni(db, QStringLiteral("ziyaretci_gecisyetkileri"), QStringLiteral("id"),
                                                   QStringLiteral("ZiyaretID=?"))) {}
    // The card trail gets no id, because its rows were fixed by id when it was built; the other
    // two trails need the final visit id.
    void kaydet(int id) {
        m_ziyaret.kaydet({id});
        m_kartlar.kaydet();
        m_yetkiler.kaydet({id});
    }

private:
    IslemKaydi::Iz m_ziyaret, m_kartlar, m_yetkiler;
};

} // namespace

namespace ZiyaretIslem {

QString ListeSorgusu() {
    // The left joins keep visits whose person or company row is missing; the case expressions then
    // give an empty name instead of a text built from nulls.
    return QStringLiteral(
        "select z.id, z.CikisDurum, z.KartNo, z.ZiyaretciAdi, z.Basla, z.Bitis, "
        "case when p.id is null then '' else concat(coalesce(p.Adi,''),'  ',coalesce(p.Soyadi,'')) end "
        "as ZiyaretEdilenAdi, "
        "case when p.id is null then '' else concat(coalesce(p.Adi,''),' ',coalesce(p.Soyadi,'')) end "
        "as ZiyaretEdilenPersonel, "
        "z.KartIade, s.Adi as Firma, z.Aciklama, z.KimlikNo, z.PlakaNo, z.ZiyaretciFirma, z.Telefon, "
        "z.ZiyaretciSayisi, z.ZiyaretEdilenDepartman, date_format(z.Basla,'%Y-%m-%d') as BaslaGun "
        "from ziyaretler as z left join personel as p on p.id=z.ZiyaretEdilen "
        "left join sirketler as s on s.id=z.ZiyaretEdilenFirma "
        "order by z.Basla desc, z.id desc");
}

// q is replaced with a fresh query from db before it runs, so any earlier query the caller had in
// q is discarded.
bool ListeAc(const Db& db, QSqlQuery& q, QString* hata) {
    q = db.query();
    return db.exec(q, ListeSorgusu(), {}, hata);
}

Ziyaret YeniZiyaret() {
    Ziyaret z;
    const QDateTime simdi = Clock::current().now();
    // The time is rebuilt from the hour and minute alone, so seconds and milliseconds drop:
    // 10:15:42 becomes 10:15:00.
    z.basla = QDateTime(simdi.date(), QTime(simdi.time().hour(), simdi.time().minute()));
    return z;
}

bool YeniCihazListesi(const Db& db, QList<ZiyaretCihazi>& liste, QString* hata) {
    // Every terminal comes back with permission 0 and a full-day window from literal columns;
    // listeOku then parses these like stored ones.
    return listeOku(db,
                    QStringLiteral("Select CihazNo, 0 as IzinDurum, '00:00:00' as BaslaSaat, '23:59:00' as BitisSaat "
                                   "from access_cihazlar order by CihazNo"),
                    {}, liste, hata);
}

bool CihazListesi(const Db& db, int ziyaretId, QList<ZiyaretCihazi>& liste, QString* hata) {
    return listeOku(db,
                    QStringLiteral("select CihazNo, IzinDurum, BaslaSaat, BitisSaat from ziyaretci_gecisyetkileri "
                                   "where ZiyaretID=? group by CihazNo order by CihazNo"),
                    {ziyaretId}, liste, hata);
}

bool ZiyaretEdilebilirKisiler(const Db& db, const PersonelErisimi& erisim, QList<ZiyaretEdilenKisi>& liste,
                              QString* hata) {
    QSqlQuery q = db.query();
    // The where clause comes entirely from erisim's condition for PersonelGor with the "p."
    // prefix, so only permitted persons are listed.
    if (!db.exec(q,
                 QStringLiteral("select p.id, p.Adi, p.Soyadi, p.Kurum, p.Departman, s.Adi, d.Adi from personel p "
                                "left join sirketler s on s.id=p.Kurum left join departmanlar d on d.id=p.Departman "
                                "where ") +
                     erisim.personelKosulu(QStringLiteral("PersonelGor"), QStringLiteral("p.")),
                 {}, hata))
        return false;
    liste.clear();
    while (q.next())
        liste << ZiyaretEdilenKisi{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(),
                                   q.value(3).toInt(), q.value(4).toInt(), q.value(5).toString(),
                                   q.value(6).toString()};
    return true;
}

// Example: firma 3, departman 0 and ziyaretEdilen 8 keep every person of company 3 plus person 8.
// With ziyaretEdilen 0 only the company and department test applies.
QList<ZiyaretEdilenKisi> KisileriDaralt(const QList<ZiyaretEdilenKisi>& liste, int firma, int departman,
                                        int ziyaretEdilen) {
    QList<ZiyaretEdilenKisi> l;
    for (const ZiyaretEdilenKisi& k : liste)
        if (((firma == 0 || firma == k.kurum) && (departman == 0 || departman == k.departman)) ||
            (ziyaretEdilen != 0 && k.id == ziyaretEdilen))
            l << k;
    return l;
}

namespace {
bool kodAdlari(const Db& db, const QString& sql, QList<KodAdi>& liste, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, sql, {}, hata)) return false;
    liste.clear();
    while (q.next()) liste << KodAdi{q.value(0).toInt(), q.value(1).toString()};
    return true;
}
} // namespace

bool Firmalar(const Db& db, QList<KodAdi>& liste, QString* hata) {
    return kodAdlari(db, QStringLiteral("select id, Adi from sirketler order by Adi"), liste, hata);
}

bool Departmanlar(const Db& db, QList<KodAdi>& liste, QString* hata) {
    return kodAdlari(db, QStringLiteral("select id, Adi from departmanlar order by Adi"), liste, hata);
}

bool CihazAdlari(const Db& db, QList<KodAdi>& liste, QString* hata) {
    return kodAdlari(db, QStringLiteral("select CihazNo, Adi from access_cihazlar order by CihazNo"), liste, hata);
}

// Returns false with a not-found message when no row matches. Otherwise z is reset and each field
// is filled from the record by column name. Aciklama is read as bytes and decoded as UTF-8.
bool Oku(const Db& db, int ziyaretId, Ziyaret& z, QString* hata) {
    QSqlQuery q = db.query();
    if (!db.exec(q, QStringLiteral("select * from ziyaretler where id=?"), {ziyaretId}, hata)) return false;
    if (!q.next()) {
        if (hata) *hata = QStringLiteral("Ziyaret kaydı bulunamadı: %1").arg(ziyaretId);
        return false;
    }
    const QSqlRecord r = q.record();
    auto metin = [&](const char* ad) { return r.value(QString::fromLatin1(ad)).toString(); };
    auto sayi = [&](const char* ad) { return r.value(QString::fromLatin1(ad)).toInt(); };
    z = Ziyaret{};
    z.id = sayi("id");
    z.kartNo = metin("KartNo");
    z.basla = r.value(QStringLiteral("Basla")).toDateTime();
    z.bitis = r.value(QStringLiteral("Bitis")).toDateTime();
    z.cikisDurum = sayi("CikisDurum");
    z.kartIade = sayi("KartIade");
    z.ziyaretciAdi = metin("ZiyaretciAdi");
    z.kimlikNo = metin("KimlikNo");
    z.plakaNo = metin("PlakaNo");
    z.ziyaretciFirma = metin("ZiyaretciFirma");
    z.telefon = metin("Telefon");
    z.ziyaretciSayisi = sayi("ZiyaretciSayisi");
    z.ziyaretEdilen = sayi("ZiyaretEdilen");
    z.aciklama = QString::fromUtf8(r.value(QStringLiteral("Aciklama")).toByteArray());
    return true;
}

bool KartSecilebilir(const Ziyaret& z) {
    return z.cikisDurum == 0;
}

void HepsineIzin(QList<ZiyaretCihazi>& liste, int izin) {
    for (auto& c : liste) c.izin = izin;
}

void IzinleriTersle(QList<ZiyaretCihazi>& liste) {
    // (izin + 1) % 2 turns 0 into 1 and 1 into 0; a value outside these, such as 2, becomes 1.
    for (auto& c : liste) c.izin = (c.izin + 1) % 2;
}

namespace {
// The order is: reopen if needed, clear the end of an open visit, write the visit, move the card,
// then write the terminal rows. A terminal step needs z.id, so the visit is written before it.
bool kaydetIzsiz(const Db& db, ZiyaretCalismaDurumu& durum, Ziyaret& z, QList<ZiyaretCihazi>& cihazlar, QString* hata) {
    // A closed visit whose end was cleared is reopened and takes its card again if it is free.
    if (z.cikisDurum != 0 && !z.bitis.isValid() && z.id > 0) {
        z.cikisDurum = 0;
        z.kartIade = 0;
        // The card is taken back only while its ZiyaretID is 0, so a card lent to another visit
        // after the exit stays with that visit.
        if (!z.kartNo.isEmpty() &&
            !db.run(QStringLiteral("update kartlar set Durum=1, ZiyaretID=? where KartNo=? and ZiyaretID=0"),
                    {z.id, z.kartNo}, hata))
            return false;
    }
    // An open visit never keeps an end, so any end on it is cleared before the row is written.
    if (z.cikisDurum == 0) z.bitis = QDateTime();
    if (!ziyaretYaz(db, z, hata)) return false;

    // The card moves only when the number differs from the remembered one. The new card is then
    // marked lent to this visit whatever its current ZiyaretID.
    if (durum.hatirlananKart != z.kartNo) {
        // The old card goes back only while it is still lent to this visit.
        if (!durum.hatirlananKart.isEmpty() &&
            !db.run(QStringLiteral("update kartlar set Durum=0, ZiyaretID=0 where KartNo=? and ZiyaretID=?"),
                    {durum.hatirlananKart, z.id}, hata))
            return false;
        if (!z.kartNo.isEmpty() &&
            !db.run(QStringLiteral("update kartlar set Durum=1, ZiyaretID=? where KartNo=?"), {z.id, z.kartNo}, hata))
            return false;
    }

    // A ziyaretNo of -5 marks the first save: one row is inserted per listed terminal, and the
    // list is re-read so cihazlar holds the stored rows. Later saves update rows matched by
    // terminal and visit, so they change only rows that already exist.
    if (durum.ziyaretNo == -5) {
        durum.ziyaretNo = z.id;
        for (const auto& c : cihazlar) {
            if (!db.run(QStringLiteral("insert into ziyaretci_gecisyetkileri (ZiyaretID, CihazNo, IzinDurum, "
                                       "BaslaSaat, BitisSaat) values (?,?,?,?,?)"),
                        {z.id, c.cihazNo, c.izin, saatMetni(c.basla), saatMetni(c.bitis)}, hata))
                return false;
        }
        if (!CihazListesi(db, z.id, cihazlar, hata)) return false;
    } else {
        durum.ziyaretNo = z.id;
        for (const auto& c : cihazlar) {
            if (!db.run(QStringLiteral("update ziyaretci_gecisyetkileri set IzinDurum=?, BaslaSaat=?, BitisSaat=? "
                                       "where (CihazNo=?) and (ZiyaretID=?)"),
                        {c.izin, saatMetni(c.basla), saatMetni(c.bitis), c.cihazNo, z.id}, hata))
                return false;
        }
    }
    // After this the remembered card equals the card just written, so the next save moves a card
    // only if it changes again.
    durum.hatirlananKart = z.kartNo;
    return true;
}
} // namespace

bool Kaydet(const Db& db, ZiyaretCalismaDurumu& durum, Ziyaret& z, QList<ZiyaretCihazi>& cihazlar, QString* hata) {
    // The trail is built before any write and gets both the remembered card and the new one, so
    // card rows released and taken by this save are both followed.
    ZiyaretIzi iz(db, z.id, {durum.hatirlananKart, z.kartNo});
    const bool ok = kaydetIzsiz(db, durum, z, cihazlar, hata);
    // Runs after a failed save too, so steps already done by kaydetIzsiz are recorded.
    iz.kaydet(z.id);   // a save that stopped halfway leaves what it did, and that is recorded
    return ok;
}

bool CikisYap(const Db& db, int ziyaretId, Ziyaret* sonuc, QString* hata) {
    Ziyaret z;
    if (!Oku(db, ziyaretId, z, hata)) return false;
    // The end comes from the stored row, so an end already stored is kept; only an empty end takes
    // Clock's current time.
    if (!z.bitis.isValid()) z.bitis = Clock::current().now();
    ZiyaretIzi iz(db, ziyaretId, {z.kartNo});
    // The guard records the trail on every return below, including the failing ones.
    const auto izle = qScopeGuard([&] { iz.kaydet(ziyaretId); });
    if (!db.run(QStringLiteral("update ziyaretler set CikisDurum=1, KartIade=1, Bitis=? where id=?"),
                {tarihDegeri(z.bitis), ziyaretId}, hata))
        return false;
    // The card is released only where its ZiyaretID still equals this visit; a card lent elsewhere
    // in the meantime keeps its holder.
    if (!z.kartNo.isEmpty() &&
        !db.run(QStringLiteral("update kartlar set Durum=0, ZiyaretID=0 where KartNo=? and ZiyaretID=?"),
                {z.kartNo, ziyaretId}, hata))
        return false;
    // When sonuc is given it is re-read, so the caller sees CikisDurum 1, KartIade 1 and the
    // stored end.
    return sonuc ? Oku(db, ziyaretId, *sonuc, hata) : true;
}

bool KaydetVeCikisYap(const Db& db, ZiyaretCalismaDurumu& durum, Ziyaret& z, QList<ZiyaretCihazi>& cihazlar,
                      QString* hata) {
    const QDateTime yazilanBitis = z.bitis;   // the save empties the end of an open visit
    if (!Kaydet(db, durum, z, cihazlar, hata)) return false;
    // Example: an open visit with a typed end of 12:00 is stored by Kaydet with a NULL end. This
    // update writes 12:00 back under its own trail, and CikisYap then keeps 12:00 instead of using
    // the current time.
    if (yazilanBitis.isValid()) {
        IslemKaydi::Iz iz = IslemKaydi::satirIzi(db, QStringLiteral("ziyaretler"), z.id);
        if (!db.run(QStringLiteral("update ziyaretler set Bitis=? where id=?"), {yazilanBitis, z.id}, hata)) return false;
        iz.kaydet();
    }
    return CikisYap(db, z.id, &z, hata);
}

bool Sil(const Db& db, int ziyaretId, QString* hata) {
    // The trail gets no card numbers, so it follows only card rows whose ZiyaretID is this visit,
    // which are exactly the rows released below.
    ZiyaretIzi iz(db, ziyaretId, {});
    const auto izle = qScopeGuard([&] { iz.kaydet(ziyaretId); });
    if (!db.run(QStringLiteral("delete from ziyaretler where id=?"), {ziyaretId}, hata)) return false;
    return db.run(QStringLiteral("update kartlar set Durum=0, ZiyaretID=0 where ZiyaretID=?"), {ziyaretId}, hata);
}

} // namespace ZiyaretIslem
